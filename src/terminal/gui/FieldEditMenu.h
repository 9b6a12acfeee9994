#pragma once
// The one-line fields of the modem panel and the byte converter: the menu
// bar's Edit menu pops up as their context menu, and its items act on the
// field of the window that has the focus, as the same items from the menu bar.
#include <QSet>
#include <QString>

class KV7MenuBar;
class QLineEdit;
class QWidget;

namespace terminal {

void UseEditMenuAsContextMenu(QLineEdit* field, KV7MenuBar* bar);
// For a window's MenuTarget: the Edit items it can carry out now, and doing one.
void FieldEditItems(const QWidget* window, QSet<QString>& enabled);
bool FieldEditAction(const QWidget* window, const QString& name);

}  // namespace terminal
