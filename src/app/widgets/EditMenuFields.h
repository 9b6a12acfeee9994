#pragma once
// Text fields whose context menu is the menu bar's Edit menu, its items
// acting on the window's focused field as the same items from the menu bar
// do. One-line fields and multi-line fields alike; read-only fields offer
// only what leaves their text as it is.
#include <QSet>
#include <QString>

class KV7MenuBar;
class QWidget;

// field: a QLineEdit or a QPlainTextEdit (the focused field may also be an
// editable QComboBox, whose line edit the items then act on).
void UseEditMenuAsContextMenu(QWidget* field, KV7MenuBar* bar);
// For a window's MenuTarget: the Edit items it can carry out now, and doing one.
void FieldEditItems(const QWidget* window, QSet<QString>& enabled);
bool FieldEditAction(const QWidget* window, const QString& name);
