#pragma once
// A window the user can minimise can always be brought back from the
// program: the Window menu of every window lists it, and its entry brings
// it forward restored (ShowInFront). The user can minimise any window: a
// window manager offers it for a window without a minimise box too (from
// its window menu or a key), and some windows have a minimise button of
// their own. A code window lists itself, with its document's folder; every
// other window is listed under its title from the moment the program shows
// it until it is closed or hidden. Modal dialogs are not listed: while one
// runs, no other window's menu opens.
#include <functional>

class QWidget;

// From now on; `hasCommand` names the windows the Window menu reaches by a
// command of its own (the palette, the snapshot list), which are not
// listed again. The program calls it once, at start-up.
void ListEveryWindowInTheWindowMenu(std::function<bool(const QWidget*)> hasCommand);
