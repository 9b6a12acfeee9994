#pragma once
// How wide a window must be for the window manager to show its title whole:
// the title in the bold system font, beside the window menu and the three
// buttons that common window managers draw at its sides. A narrower window
// gets its title cut ("R...", "KV...ic").
#include <QString>

class QFont;

// The frame width `title` needs, measured in `font` made bold.
int TitleBarWidth(const QString& title, const QFont& font);
