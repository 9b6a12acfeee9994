#include "app/widgets/TitleBar.h"

#include <QFont>
#include <QFontMetrics>

namespace {
// Room the window manager's title bar takes beside the title: its window
// menu and three buttons, at the sizes common window managers draw them.
constexpr int kTitleBarRoom = 150;
}  // namespace

int TitleBarWidth(const QString& title, const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + kTitleBarRoom;
}
