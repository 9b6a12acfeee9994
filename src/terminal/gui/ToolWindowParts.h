#pragma once
// What the modem panel and the byte converter share: a window of fixed size
// under its menu bar, and one-line fields whose context menu is the menu
// bar's Edit menu, its items acting on the window's focused field as the
// same items from the menu bar do.
#include <QSet>
#include <QSize>
#include <QString>

class KV7MenuBar;
class MenuTarget;
class QLineEdit;
class QWidget;

namespace terminal {

// Makes `window` a non-resizable window without a zoom button, closed for
// good when closed, with its menu bar on top and `content` pixels below it:
// the widget returned, where the form goes.
QWidget* FixedToolWindow(QWidget* window, MenuTarget* target, const QString& title, QSize content,
                         KV7MenuBar** bar);

void UseEditMenuAsContextMenu(QLineEdit* field, KV7MenuBar* bar);
// For a window's MenuTarget: the Edit items it can carry out now, and doing one.
void FieldEditItems(const QWidget* window, QSet<QString>& enabled);
bool FieldEditAction(const QWidget* window, const QString& name);

}  // namespace terminal
