#pragma once
// What the modem panel and the byte converter share: a window of its form's
// size under its menu bar, and (from the application's parts) fields whose
// context menu is the menu bar's Edit menu.
#include <QSize>
#include <QString>

#include "app/widgets/EditMenuFields.h"

class KV7MenuBar;
class MenuTarget;
class QWidget;

namespace terminal {

// Makes `window` a window without a zoom button, closed for good when
// closed, with its menu bar on top and `content` pixels below it: the widget
// returned, where the form goes. The window opens at the form's size and is
// never larger; on a screen too small for it (a laptop's, or at twice the
// scale) it can be smaller, down to half the form each way, and the form
// scrolls, laid out as it is. Where the menu bar needs more to show every
// menu, the window is that wide, even at its least size.
QWidget* ToolWindowForm(QWidget* window, MenuTarget* target, const QString& title, QSize content,
                        KV7MenuBar** bar);

}  // namespace terminal
