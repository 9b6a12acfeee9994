#pragma once
// One way for the program's start-up to act on every window as it opens
// (kept on the screen, modal ones lifted above the floating ones): an event
// filter on the application that sees each window's show event.
#include <functional>

class QObject;
class QWidget;

// Calls `act` for every window (pop-up menus and help tags included) as the
// program shows it, from now on while the application lives. Returns the watcher, a
// child of the application; nullptr without one.
QObject* WatchWindowsShown(std::function<void(QWidget*)> act);
