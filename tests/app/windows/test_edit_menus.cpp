// The Edit menu over the text fields of the tool windows: with a part of a
// field's text selected, Copy and Select All on the window's own menu bar
// are enabled and act on that field, as the user chooses them.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include "app/windows/ProgramWindows.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "link/gui/TransmitWindow.h"
#include "terminal/gui/TerminalWindow.h"

using namespace programwindows;

namespace {

QString selectedText(QWidget* field) {
    if (auto* l = qobject_cast<QLineEdit*>(field)) return l->selectedText();
    return static_cast<QPlainTextEdit*>(field)->textCursor().selectedText();
}
QString wholeText(QWidget* field) {
    if (auto* l = qobject_cast<QLineEdit*>(field)) return l->text();
    return static_cast<QPlainTextEdit*>(field)->toPlainText();
}
bool readOnly(QWidget* field) {
    if (auto* l = qobject_cast<QLineEdit*>(field)) return l->isReadOnly();
    return static_cast<QPlainTextEdit*>(field)->isReadOnly();
}

// The window's text fields a user can click into (those inside pop-up menus
// and number boxes are parts of those controls).
QList<QWidget*> TextFields(QWidget* window) {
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
QString ChooseEditItem(KV7MenuBar* bar, const QString& item) {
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

QStringList EditMenuFaults(QWidget* window, const QString& name) {
    QStringList faults;
    auto fault = [&](QWidget* field, const QString& what) {
        faults << QStringLiteral("%1 / %2 %3: %4")
                      .arg(name, QString::fromLatin1(field->metaObject()->className()), field->objectName(), what);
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

class EditMenuTest : public ProgramWindowsTest {
protected:
    static QStringList NoLook(QWidget*, const QString&) { return {}; }
};

TEST_F(EditMenuTest, CopyAndSelectAllActOnTheFocusedFieldOfEveryToolWindow) {
    QWidget* p = palette();
    ASSERT_NE(p, nullptr);
    QStringList faults = Open(QStringLiteral("Command reference"), Menu(p, QStringLiteral("HelpShowCommandList")), EditMenuFaults);

    faults += Open(QStringLiteral("Music editor"), Menu(p, QStringLiteral("EditMusic")), EditMenuFaults);
    faults += Open(QStringLiteral("Terminal"), Menu(p, QStringLiteral("ControllerTerminal")), EditMenuFaults, true);
    terminal::TerminalWindow* term = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<terminal::TerminalWindow*>(w); t && t->isVisible()) term = t;
    ASSERT_NE(term, nullptr);
    faults += Open(QStringLiteral("Number converter"), Click(term->CalcUtilBB), EditMenuFaults);
    faults += Open(QStringLiteral("BlueSMiRF panel"), Click(term->SMiRfUtilBB), EditMenuFaults);
    faults += Open(QStringLiteral("RBT-001 terminal"), Click(term->RbtUtilBB), EditMenuFaults);
    term->close();

    faults += Open(QStringLiteral("Code window"), Menu(p, QStringLiteral("FileNew")), NoLook, true);
    auto* code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    ASSERT_NE(code, nullptr);
    faults += Open(QStringLiteral("Find"), Click(code->FindCnv), EditMenuFaults);
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

}  // namespace
