#include "terminal/gui/ToolWindowParts.h"

#include "app/gui/MenuBar.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>

namespace terminal {

namespace {

QLineEdit* focusedField(const QWidget* window) {
    return window ? qobject_cast<QLineEdit*>(window->focusWidget()) : nullptr;
}

}  // namespace

QWidget* FixedToolWindow(QWidget* window, MenuTarget* target, const QString& title, QSize content,
                         KV7MenuBar** bar) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* menus = new KV7MenuBar(target, window);
    const int barHeight = menus->sizeHint().height();
    window->setFixedSize(content.width(), content.height() + barHeight);
    menus->setGeometry(0, 0, content.width(), barHeight);
    auto* form = new QWidget(window);
    form->setGeometry(0, barHeight, content.width(), content.height());
    if (bar) *bar = menus;
    return form;
}

void UseEditMenuAsContextMenu(QLineEdit* field, KV7MenuBar* bar) {
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(field, &QWidget::customContextMenuRequested, field, [field, bar](const QPoint& at) {
        // The items act on the focused field: the click gives it the focus.
        field->setFocus(Qt::MouseFocusReason);
        if (QMenu* edit = bar->menuNamed(QStringLiteral("EditMenu"))) edit->exec(field->mapToGlobal(at));
    });
}

void FieldEditItems(const QWidget* window, QSet<QString>& enabled) {
    QLineEdit* f = focusedField(window);
    if (!f) return;
    const bool selection = f->hasSelectedText();
    if (f->isUndoAvailable()) enabled.insert(QStringLiteral("EditUndo"));
    if (f->isRedoAvailable()) enabled.insert(QStringLiteral("EditRedo"));
    if (selection) enabled << QStringLiteral("EditCut") << QStringLiteral("EditCopy") << QStringLiteral("EditClear");
    if (!QApplication::clipboard()->text().isEmpty()) enabled.insert(QStringLiteral("EditPaste"));
    if (!f->text().isEmpty()) enabled.insert(QStringLiteral("EditSelectAll"));
}

bool FieldEditAction(const QWidget* window, const QString& name) {
    QLineEdit* f = focusedField(window);
    if (!f) return false;
    if (name == QLatin1String("EditUndo")) f->undo();
    else if (name == QLatin1String("EditRedo")) f->redo();
    else if (name == QLatin1String("EditCut")) f->cut();
    else if (name == QLatin1String("EditCopy")) f->copy();
    else if (name == QLatin1String("EditPaste")) f->paste();
    else if (name == QLatin1String("EditClear")) f->del();
    else if (name == QLatin1String("EditSelectAll")) f->selectAll();
    else return false;
    return true;
}

}  // namespace terminal
