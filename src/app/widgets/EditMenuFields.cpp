/*
 * Lets the Edit menu act on text fields. Right-clicking a field opens the bar's Edit menu, one
 * function reports which Edit items the focused field can take now, and another carries one out.
 * Both look the field up afresh from the window's focus widget, so nothing is remembered between
 * the calls.
 */
#include "app/widgets/EditMenuFields.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "app/widgets/MenuBar.h"

namespace {

// What the Edit items need of a field, for either kind of field.
struct Field {
    // At most one of the two pointers is set. The getters below test line first and otherwise use
    // text unchecked, so they may be called only once operator bool has said yes.
    QLineEdit* line = nullptr;
    QPlainTextEdit* text = nullptr;
    explicit operator bool() const { return line || text; }
    bool readOnly() const { return line ? line->isReadOnly() : text->isReadOnly(); }
    bool selection() const { return line ? line->hasSelectedText() : text->textCursor().hasSelection(); }
    bool empty() const { return line ? line->text().isEmpty() : text->document()->isEmpty(); }
    bool undo() const { return line ? line->isUndoAvailable() : text->document()->isUndoAvailable(); }
    bool redo() const { return line ? line->isRedoAvailable() : text->document()->isRedoAvailable(); }
};

Field focusedField(const QWidget* window) {
    // focusWidget() is the window's own record of its focused child, so it still names the field
    // while an open menu holds the keyboard.
    QWidget* w = window ? window->focusWidget() : nullptr;
    // An editable combo box keeps the focus for its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) return {combo->lineEdit(), nullptr};
    return {qobject_cast<QLineEdit*>(w), qobject_cast<QPlainTextEdit*>(w)};
}

}  // namespace

void UseEditMenuAsContextMenu(QWidget* field, KV7MenuBar* bar) {
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(field, &QWidget::customContextMenuRequested, field, [field, bar](const QPoint& at) {
        // The items act on the focused field: the click gives it the focus.
        field->setFocus(Qt::MouseFocusReason);
        // The focus must be set before this, as the bar works out the enabled items from it when
        // the menu is about to show.
        if (QMenu* edit = bar->menuNamed(QStringLiteral("EditMenu"))) edit->exec(field->mapToGlobal(at));
    });
}

void FieldEditItems(const QWidget* window, QSet<QString>& enabled) {
    const Field f = focusedField(window);
    if (!f) return;
    const bool selection = f.selection();
    if (selection) enabled.insert(QStringLiteral("EditCopy"));
    if (!f.empty()) enabled.insert(QStringLiteral("EditSelectAll"));
    if (f.readOnly()) return;
    if (f.undo()) enabled.insert(QStringLiteral("EditUndo"));
    if (f.redo()) enabled.insert(QStringLiteral("EditRedo"));
    // Without a selection, del() in a one-line field would delete the character after the cursor,
    // so Clear is offered only with one.
    if (selection) enabled << QStringLiteral("EditCut") << QStringLiteral("EditClear");
    if (!QApplication::clipboard()->text().isEmpty()) enabled.insert(QStringLiteral("EditPaste"));
}

bool FieldEditAction(const QWidget* window, const QString& name) {
    const Field f = focusedField(window);
    if (!f) return false;
    if (name == QLatin1String("EditCopy")) {
        if (f.line) f.line->copy();
        else f.text->copy();
        return true;
    }
    if (name == QLatin1String("EditSelectAll")) {
        if (f.line) f.line->selectAll();
        else f.text->selectAll();
        return true;
    }
    // Copy and Select All are done by now, as they leave the text alone. A read-only field refuses
    // the rest, and false reports the item as not handled.
    if (f.readOnly()) return false;
    if (name == QLatin1String("EditUndo")) f.line ? f.line->undo() : f.text->undo();
    else if (name == QLatin1String("EditRedo")) f.line ? f.line->redo() : f.text->redo();
    else if (name == QLatin1String("EditCut")) f.line ? f.line->cut() : f.text->cut();
    else if (name == QLatin1String("EditPaste")) f.line ? f.line->paste() : f.text->paste();
    else if (name == QLatin1String("EditClear")) f.line ? f.line->del() : f.text->textCursor().removeSelectedText();
    else return false;
    return true;
}
