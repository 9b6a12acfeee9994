#pragma once
// The Edit menu over a window's text fields, used as a user uses it: each
// field the user can click into is clicked, given text where it is empty,
// a part of its text selected by a double click (and the keys), then Copy
// and Select All chosen from the window's own menu bar. What went wrong is
// returned, a line each.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include "app/widgets/MenuBar.h"

namespace editmenucheck {

inline QString selectedText(QWidget* field) {
    if (auto* l = qobject_cast<QLineEdit*>(field)) return l->selectedText();
    return static_cast<QPlainTextEdit*>(field)->textCursor().selectedText();
}
inline QString wholeText(QWidget* field) {
    if (auto* l = qobject_cast<QLineEdit*>(field)) return l->text();
    return static_cast<QPlainTextEdit*>(field)->toPlainText();
}
inline bool readOnly(QWidget* field) {
    if (auto* l = qobject_cast<QLineEdit*>(field)) return l->isReadOnly();
    return static_cast<QPlainTextEdit*>(field)->isReadOnly();
}

// The window's text fields a user can click into (those inside pop-up menus
// and number boxes are parts of those controls).
inline QList<QWidget*> TextFields(QWidget* window) {
    QList<QWidget*> fields;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w)) continue;
        if (!w->isVisible() || !w->isEnabled() || w->window() != window) continue;
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
        fields << w;
    }
    return fields;
}

// Opens the Edit menu by a click on its title and chooses `item` in it; an
// item that is disabled is not chosen.
inline QString ChooseEditItem(KV7MenuBar* bar, const QString& item) {
    QMenu* edit = bar->menuNamed(QStringLiteral("EditMenu"));
    QAction* action = bar->item(item);
    if (!edit || !action) return QStringLiteral("no Edit menu or no ") + item;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
    if (!QTest::qWaitForWindowExposed(edit)) return QStringLiteral("the Edit menu did not open");
    if (!action->isEnabled()) {
        edit->close();
        return item + QStringLiteral(" is disabled");
    }
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(action).center());
    return {};
}

inline QStringList EditMenuFaults(QWidget* window, const QString& name) {
    QStringList faults;
    auto fault = [&](QWidget* field, const QString& what) {
        // Fields without a name are told apart by their place in the window.
        const QPoint at = field->mapTo(window, QPoint(0, 0));
        faults << QStringLiteral("%1 / %2 %3 at %4,%5: %6")
                      .arg(name, QString::fromLatin1(field->metaObject()->className()), field->objectName())
                      .arg(at.x())
                      .arg(at.y())
                      .arg(what);
    };
    KV7MenuBar* bar = window->findChild<KV7MenuBar*>();
    if (!bar) return {name + QStringLiteral(": no menu bar")};
    const QList<QWidget*> fields = TextFields(window);
    if (fields.isEmpty()) return {name + QStringLiteral(": no text field")};
    for (QWidget* field : fields) {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        if (wholeText(field).size() < 3 && !readOnly(field)) QTest::keyClicks(field, QStringLiteral("G6A 100"));
        if (wholeText(field).size() < 3) continue;
        // A double click on the first word selects it, read-only or not.
        QWidget* area = qobject_cast<QPlainTextEdit*>(field) ? static_cast<QPlainTextEdit*>(field)->viewport() : field;
        const int firstLine = qobject_cast<QPlainTextEdit*>(field) ? field->fontMetrics().height() / 2 + 4 : field->height() / 2;
        QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(8, firstLine));
        if (selectedText(field) == wholeText(field) && !readOnly(field)) {
            // One word: its last character, by the keys.
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
        }
        const QString part = selectedText(field);
        if (part.isEmpty() || part == wholeText(field)) {
            fault(field, QStringLiteral("a double click selects \"%1\"").arg(part));
            continue;
        }
        QApplication::clipboard()->setText(QStringLiteral("before"));
        if (const QString f = ChooseEditItem(bar, QStringLiteral("EditCopy")); !f.isEmpty()) fault(field, f);
        else if (QApplication::clipboard()->text() != part)
            fault(field, QStringLiteral("Copy gave \"%1\", not \"%2\"").arg(QApplication::clipboard()->text(), part));
        if (const QString f = ChooseEditItem(bar, QStringLiteral("EditSelectAll")); !f.isEmpty()) fault(field, f);
        else if (selectedText(field).replace(QChar::ParagraphSeparator, QLatin1Char('\n')) != wholeText(field))
            fault(field, QStringLiteral("Select All selected \"%1\"").arg(selectedText(field)));
    }
    return faults;
}

}  // namespace editmenucheck
