// The keyboard works where the work is: every window opens with the focus in
// its first input field (a source window: its editor), Tab leads to every
// control and on from each, and Escape cancels a dialog that has a Cancel
// button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include "app/windows/ProgramWindows.h"
#include "app/windows/WindowRules.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "platform/Choosers.h"
#include "prefswindow/gui/PreferencesWindow.h"
#include "platform/UiSink.h"

using namespace programwindows;
using windowrules::FocusFaults;

namespace {

// The check itself: the first field in reading order is the one expected.
TEST(FocusCheck, TheFocusAnywhereButOnTheFirstInputFieldIsFound) {
    QWidget window;
    window.resize(300, 200);
    auto* below = new QLineEdit(&window);
    below->setGeometry(10, 80, 100, 22);
    auto* right = new QLineEdit(&window);
    right->setGeometry(120, 10, 100, 22);
    auto* left = new QLineEdit(&window);
    left->setGeometry(10, 12, 100, 22);
    auto* choice = new QComboBox(&window);
    choice->setGeometry(10, 0, 100, 10);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(windowrules::FirstInputField(&window), left);
    for (QWidget* w : {static_cast<QWidget*>(below), static_cast<QWidget*>(right), static_cast<QWidget*>(choice)}) {
        w->setFocus();
        EXPECT_EQ(FocusFaults(&window).size(), 1) << w->metaObject()->className();
    }
    left->setFocus();
    EXPECT_TRUE(FocusFaults(&window).isEmpty()) << Lines(FocusFaults(&window));
}

// The window system activates a window it shows. The platform may call the
// window active before the application has taken the activation in and moved
// the focus there, so the wait is for the application's own active window.
bool Activate(QWidget* w) {
    const auto active = [w] { return QApplication::activeWindow() == w; };
    if (QTest::qWaitFor(active, 500)) return true;
    w->activateWindow();
    return QTest::qWaitFor(active, 20000);
}

bool IsPortDialog(QWidget* w) { return QString::fromLatin1(w->metaObject()->className()).endsWith(QLatin1String("PortSettingWindow")); }

QAbstractButton* CancelButton(QWidget* w) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("Cancel")) return b;
    return nullptr;
}

// Escape typed where the focus is, as the user types it, must close a
// dialog that has a Cancel button (the port dialog keeps its Escape inert).
QStringList EscapeFaults(QWidget* w, const QString& name) {
    if (!CancelButton(w) || IsPortDialog(w)) return {};
    if (!Activate(w)) return {name + QStringLiteral(": never active")};
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != w) target = w;
    QTest::keyClick(target, Qt::Key_Escape);
    if (!QTest::qWaitFor([w] { return !w->isVisible(); }, 2000)) return {name + QStringLiteral(": Escape left the dialog open")};
    return {};
}

// The check itself: a dialog whose Escape does nothing is found.
TEST(EscapeCheck, ADialogWithACancelButtonThatEscapeLeavesOpenIsFound) {
    class Stubborn : public QDialog {
    protected:
        void keyPressEvent(QKeyEvent* e) override {
            if (e->key() != Qt::Key_Escape) QDialog::keyPressEvent(e);
        }
    };
    for (bool stubborn : {false, true}) {
        SCOPED_TRACE(stubborn ? "Escape swallowed" : "plain dialog");
        std::unique_ptr<QDialog> d(stubborn ? new Stubborn : new QDialog);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), d.get());
        QObject::connect(cancel, &QPushButton::clicked, d.get(), &QDialog::reject);
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        EXPECT_EQ(EscapeFaults(d.get(), QStringLiteral("dialog")).size(), stubborn ? 1 : 0);
    }
}

// The check itself: a table that Tab goes round inside is found, and Tab
// past a text area that keeps Tab for typing leads on.
TEST(TabCheck, AControlThatTabNeverLeavesIsFound) {
    for (bool table : {false, true}) {
        SCOPED_TRACE(table ? "a table" : "a list");
        QWidget window;
        window.resize(300, 300);
        auto* first = new QLineEdit(&window);
        first->setGeometry(10, 10, 100, 22);
        auto* typing = new QPlainTextEdit(&window);
        typing->setGeometry(10, 40, 100, 40);
        QAbstractItemView* rows = nullptr;
        if (table) {
            auto* t = new QTableWidget(3, 1, &window);
            for (int r = 0; r < 3; ++r) t->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
            rows = t;
        } else {
            auto* l = new QListWidget(&window);
            l->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
            rows = l;
        }
        rows->setGeometry(10, 90, 100, 100);
        auto* ok = new QPushButton(QStringLiteral("OK"), &window);
        ok->setGeometry(10, 200, 80, 24);
        window.show();
        // A table keeps Tab to itself, as Qt makes it, even where the
        // program's start-up (run earlier in this process) takes Tab from
        // every table as it is polished for showing.
        if (table) rows->setTabKeyNavigation(true);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        const QStringList faults = windowrules::TabFaults(&window);
        EXPECT_EQ(faults.size(), table ? 1 : 0) << Lines(faults);
        if (table && !faults.isEmpty()) {
            EXPECT_TRUE(faults.first().contains(QStringLiteral("OK"))) << Lines(faults);
        }
        EXPECT_TRUE(typing->toPlainText().isEmpty()) << "Tab typed into the text area";
    }
}

class FocusTest : public ProgramWindowsTest {
protected:
    static QStringList Focus(QWidget* w, const QString& name) {
        QWidget* expected = nullptr;
        if (auto* code = qobject_cast<CodeWindow*>(w)) expected = code->DataEF;
        // A window without a field to type in (a progress window) has no
        // focus to place.
        if (!expected && !windowrules::FirstInputField(w)) return {};
        if (!Activate(w)) return {name + QStringLiteral(": never active")};
        QStringList faults;
        for (const QString& f : FocusFaults(w, expected)) faults << name + QStringLiteral(": ") + f;
        return faults;
    }
};

TEST_F(FocusTest, EveryWindowOpensWithTheFocusInItsFirstInputField) {
    const QStringList faults = OpenEveryWindow(Focus);
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

// The colour list of Preferences and every table kept Tab: it went round
// their rows, and the fields and buttons after them were out of reach.
TEST_F(FocusTest, TabReachesEveryControlOfEveryWindowAndLeavesEachAgain) {
    const QStringList faults = OpenEveryWindow([](QWidget* w, const QString& name) {
        // A window with one control or none (a progress window) has no Tab to lead.
        if (windowrules::TabStopCount(w) < 2) return QStringList();
        if (!Activate(w)) return QStringList{name + QStringLiteral(": never active")};
        QStringList found;
        for (const QString& f : windowrules::TabFaults(w)) found << name + QStringLiteral(": ") + f;
        return found;
    });
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

// Each page of Preferences, chosen by the keys in its list.
TEST_F(FocusTest, TabReachesEveryControlOfEveryPreferencesPage) {
    const QStringList faults = Open(QStringLiteral("Preferences"), Menu(palette(), QStringLiteral("FilePreferences")),
                                    [](QWidget* w, const QString& name) {
        auto* prefs = qobject_cast<prefswindow::PreferencesWindow*>(w);
        if (!prefs) return QStringList{name + QStringLiteral(": not the preferences")};
        EXPECT_TRUE(QTest::qWaitFor([prefs] { return prefs->InitialSettingFinished(); }, 20000));
        if (!Activate(w)) return QStringList{name + QStringLiteral(": never active")};
        QStringList found;
        for (QListWidget* list : prefs->SelLb) {
            for (int row = 0; row < list->count(); ++row) {
                list->setFocus(Qt::TabFocusReason);
                QTest::keyClick(list, Qt::Key_Home);
                for (int down = 0; down < row; ++down) QTest::keyClick(list, Qt::Key_Down);
                const QString page = list->currentItem() ? list->currentItem()->text() : QString::number(row);
                for (const QString& f : windowrules::TabFaults(w)) found << page + QStringLiteral(": ") + f;
            }
        }
        return found;
    });
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

TEST_F(FocusTest, EscapeCancelsEveryDialogThatHasACancelButton) {
    const QStringList faults = OpenEveryWindow(EscapeFaults);
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

// Text typed into a new or an opened source window goes into its editor:
// an "O" typed into the Source/Object pop-up switched to the object view.
TEST_F(FocusTest, TextTypedIntoANewOrOpenedCodeWindowGoesIntoTheEditorNotThePopUp) {
    const QString file = mHome.filePath(QStringLiteral("walk.bas"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("END\r\n");
    }
    const struct {
        const char* how;
        QString answer;
        const char* item;
        QString expected;
    } cases[] = {
        {"new", QString(), "FileNew", QStringLiteral("OUT 1,0")},
        {"opened", file, "FileOpen", QStringLiteral("OUT 1,0END")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (!c.answer.isEmpty()) TypeIntoNextFileDialog(c.answer);
        QObject* before = dazaRorirUtil::gCodeWinRef.front();
        Menu(palette(), QString::fromLatin1(c.item))();
        auto* code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
        ASSERT_NE(code, nullptr);
        ASSERT_NE(code, before);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(code));
        ASSERT_TRUE(Activate(code));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QStringLiteral("OUT 1,0"));
        EXPECT_EQ(code->DataEF->toPlainText().remove(QLatin1Char('\n')).remove(QLatin1Char('\r')), c.expected);
        EXPECT_TRUE(code->DataEF->isVisible()) << "still the source view";
        platform::recordingUiSink().answers << 2;  // Don't Save
        code->close();
    }
}

}  // namespace
