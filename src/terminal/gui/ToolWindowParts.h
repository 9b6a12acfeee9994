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
// closed, with its menu bar on top and a form of `content` pixels below it
// that scrolls on a screen too small for it (ScrolledForm.h): the widget
// returned, where the form's controls go.
QWidget* ToolWindowForm(QWidget* window, MenuTarget* target, const QString& title, QSize content,
                        KV7MenuBar** bar);

}  // namespace terminal
