// The keyboard works where the work is: every window opens with the focus in
// The keyboard works where the work is: every window opens with the focus in
// its first input field (a source window: its editor), Tab leads to every
// control and on from each; in a dialog that has a Cancel button, Escape
// cancels and Return presses the accepting button beside Cancel, or the
// button the keyboard is on.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "app/widgets/TabKeys.h"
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

QPushButton* CancelButton(QWidget* w) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->window() == w && b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("Cancel"))
            return b;
    return nullptr;
}

// The button that accepts the dialog sits beside Cancel: the nearest push
// button on its right in its row (OK, Start), else on its left, else the
// one above it in its column (Go).
QPushButton* AcceptingButton(QWidget* w, QPushButton* cancel) {
    const auto at = [w](QWidget* b) { return QRect(b->mapTo(w, QPoint(0, 0)), b->size()); };
    const QRect c = at(cancel);
    QPushButton* right = nullptr;
    QPushButton* left = nullptr;
    QPushButton* above = nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (b == cancel || b->window() != w || !b->isVisible()) continue;
        const QRect r = at(b);
        if (qAbs(r.center().x() - c.center().x()) * 2 <= c.width() && r.bottom() <= c.top() &&
            (!above || r.bottom() > at(above).bottom()))
            above = b;
        if (qAbs(r.center().y() - c.center().y()) * 2 > c.height()) continue;
        if (r.left() >= c.right() && (!right || r.left() < at(right).left())) right = b;
        if (r.right() <= c.left() && (!left || r.right() > at(left).right())) left = b;
    }
    return right ? right : left ? left : above;
}

// Escape typed where the focus is, as the user types it, must close a
// dialog that has a Cancel button.
QStringList EscapeFaults(QWidget* w, const QString& name) {
    if (!CancelButton(w)) return {};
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

// The check itself: a scroll area that takes Tab besides the controls of
// its form, showing no focus, is found.
TEST(TabCheck, AScrollAreaThatIsAStopBesideItsControlsIsFound) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "a stop of its own" : "no stop");
        QWidget window;
        window.resize(300, 200);
        auto* first = new QLineEdit(&window);
        first->setGeometry(10, 10, 100, 22);
        auto* area = new QScrollArea(&window);
        area->setGeometry(10, 40, 200, 100);
        auto* form = new QWidget;
        form->resize(180, 200);
        (new QLineEdit(form))->setGeometry(10, 10, 100, 22);
        area->setWidget(form);
        window.show();
        // Set after the show: the program's start-up, run earlier in this
        // process, sets it as the area is polished.
        area->setFocusPolicy(stop ? Qt::StrongFocus : Qt::NoFocus);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        const QStringList faults = windowrules::TabFaults(&window);
        EXPECT_EQ(faults.size(), stop ? 1 : 0) << Lines(faults);
    }
}

// The check itself: a table that Tab goes round inside is found, and
// Ctrl+Tab leads on past a text area that keeps Tab for typing, as the
// program's start-up makes it do.
TEST(TabCheck, AControlThatTabNeverLeavesIsFound) {
    KeepTabLeadingOn();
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

QString Describe(QWidget* w) {
    QString d = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) d += QLatin1Char(' ') + w->objectName();
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) d += QStringLiteral(" \"%1\"").arg(b->text());
    return d;
}

// The controls of a dialog the keyboard can be in, apart from its push
// and tool buttons: fields, pop-ups, lists, spin boxes, sliders, check boxes.
QList<QWidget*> KeyboardFields(QWidget* w) {
    QList<QWidget*> fields;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->window() != w || !c->isVisibleTo(w) || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus)) continue;
        if (qobject_cast<QPushButton*>(c) || qobject_cast<QToolButton*>(c)) continue;
        // A pop-up's or a spin box's own line stands for it.
        if (qobject_cast<QLineEdit*>(c) && (qobject_cast<QComboBox*>(c->parentWidget()) ||
                                            qobject_cast<QAbstractSpinBox*>(c->parentWidget())))
            continue;
        fields << c;
    }
    return fields;
}

// The keyboard put into `w`: the widget keys then go to, which is `w` or a
// part of it (an editable pop-up's line).
QWidget* Typed(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus)) ? focus : w;
}

bool MultiLine(QWidget* w) {
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w)) return !e->isReadOnly();
    return false;
}
int LineCount(QWidget* w) {
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->blockCount();
    if (auto* e = qobject_cast<QTextEdit*>(w)) return e->document()->blockCount();
    return 0;
}

// Counts the Return presses that reach the dialog itself, where it presses
// its default button, and keeps them from going further.
class ReturnCatcher : public QObject {
public:
    explicit ReturnCatcher(QWidget* dialog) : mDialog(dialog) { dialog->installEventFilter(this); }
    ~ReturnCatcher() override {
        if (mDialog) mDialog->removeEventFilter(this);
    }
    int caught = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != mDialog || e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        ++caught;
        return true;
    }

private:
    QPointer<QWidget> mDialog;
};

// In a dialog with a Cancel button, Return typed where the keyboard is, as
// the user types it, presses the accepting button beside Cancel: from every
// field, pop-up, list and spin box the key reaches the dialog (a multi-line
// field makes a new line instead), and there it presses the accepting
// button. With the keyboard on Cancel, Return presses Cancel, not the
// accepting button; that is tried on the dialog opened again.
QStringList ReturnFaults(QWidget* w, const QString& name) {
    QPushButton* cancel = CancelButton(w);
    if (!cancel) return {};
    QPushButton* accepting = AcceptingButton(w, cancel);
    if (!accepting) return {name + QStringLiteral(": no accepting button beside Cancel")};
    if (!Activate(w)) return {name + QStringLiteral(": never active")};
    QPointer<QWidget> guard(w);
    QStringList faults;
    QSignalSpy accepted(accepting, &QAbstractButton::clicked);
    QSignalSpy cancelled(cancel, &QAbstractButton::clicked);
    const QString acceptCaption = accepting->text();
    if (ProgramWindowsTest::Round().round > 0) {
        QTest::keyClick(Typed(cancel), Qt::Key_Return);
        if (cancelled.isEmpty() || !accepted.isEmpty())
            faults << name + QStringLiteral(": Return with the keyboard on Cancel pressed %1")
                                 .arg(accepted.isEmpty() ? QStringLiteral("nothing") : QLatin1Char('"') + acceptCaption + QLatin1Char('"'));
        return faults;
    }
    ProgramWindowsTest::Round().again = true;
    const QList<QWidget*> fields = KeyboardFields(w);
    // Where the user types Return: in the field the keyboard is in as the
    // dialog opens, else in its first one-line field.
    QWidget* start = QApplication::focusWidget();
    if (!fields.contains(start) || MultiLine(start)) start = nullptr;
    for (QWidget* f : fields)
        if (!start && !MultiLine(f)) start = f;
    {
        ReturnCatcher catcher(w);
        for (QWidget* field : fields) {
            if (!guard) return faults << name + QStringLiteral(": closed by Return before it reached the dialog");
            const int lines = LineCount(field), before = catcher.caught;
            QTest::keyClick(Typed(field), Qt::Key_Return);
            const bool reached = catcher.caught > before;
            if (MultiLine(field)) {
                if (reached || LineCount(field) != lines + 1)
                    faults << name + QStringLiteral(": Return in the text field %1 made no new line").arg(Describe(field));
            } else if (!reached) {
                faults << name + QStringLiteral(": Return in %1 did not reach the dialog").arg(Describe(field));
            }
        }
    }
    if (!guard) return faults << name + QStringLiteral(": closed by Return before it reached the dialog");
    if (!accepted.isEmpty() || !cancelled.isEmpty())
        faults << name + QStringLiteral(": Return in a field pressed a button on its way");
    // The accepting button is pressed where it can be: a dialog waiting for a
    // choice (a line number to go to) accepts nothing yet.
    if (!accepting->isEnabled()) return faults;
    QWidget* target = start ? start : w;
    accepted.clear();
    QTest::keyClick(Typed(target), Qt::Key_Return);
    if (accepted.isEmpty() || !cancelled.isEmpty())
        faults << name + QStringLiteral(": Return in %1 did not press \"%2\"").arg(target == w ? QStringLiteral("the dialog") : Describe(target), acceptCaption);
    return faults;
}

// The check itself: a dialog whose Return does nothing, a field that keeps
// Return from the dialog and a Cancel button that Return passes by are found.
TEST(ReturnCheck, ADialogThatReturnDoesNotAcceptIsFound) {
    class Swallowing : public QLineEdit {
    protected:
        void keyPressEvent(QKeyEvent* e) override {
            QLineEdit::keyPressEvent(e);
            e->accept();
        }
    };
    const struct {
        const char* name;
        bool okDefault, swallow, cancelAutoDefault;
        int faultsAtFirst, faultsOnCancel;
    } cases[] = {
        {"OK the default", true, false, true, 0, 0},
        {"no default button", false, false, false, 1, 1},
        {"a field that keeps Return", true, true, true, 2, 0},
        {"Cancel passes Return on", true, false, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round : {0, 1}) {
            QDialog d;
            d.resize(300, 140);
            QLineEdit* field = c.swallow ? new Swallowing : new QLineEdit;
            field->setParent(&d);
            field->setGeometry(10, 10, 200, 22);
            auto* notes = new QPlainTextEdit(&d);
            notes->setGeometry(10, 40, 200, 50);
            auto* cancel = new QPushButton(QStringLiteral("Cancel"), &d);
            cancel->setGeometry(100, 100, 80, 24);
            auto* ok = new QPushButton(QStringLiteral("OK"), &d);
            ok->setGeometry(190, 100, 80, 24);
            for (QPushButton* b : {ok, cancel}) b->setAutoDefault(false);
            ok->setDefault(c.okDefault);
            cancel->setAutoDefault(c.cancelAutoDefault);
            QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
            QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            ProgramWindowsTest::Round() = {round, false};
            const QStringList faults = ReturnFaults(&d, QStringLiteral("dialog"));
            EXPECT_EQ(faults.size(), round == 0 ? c.faultsAtFirst : c.faultsOnCancel) << Lines(faults);
            EXPECT_EQ(ProgramWindowsTest::Round().again, round == 0);
        }
    }
    ProgramWindowsTest::Round() = {};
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
        // The page is read before Cancel and OK: on from the lists, Tab
        // reaches a control of the page first; a page made after the window
        // came after OK.
        for (QListWidget* list : prefs->SelLb) {
            for (int row = 0; row < list->count(); ++row) {
                list->setFocus(Qt::TabFocusReason);
                QTest::keyClick(list, Qt::Key_Home);
                for (int down = 0; down < row; ++down) QTest::keyClick(list, Qt::Key_Down);
                const QString page = list->currentItem() ? list->currentItem()->text() : QString::number(row);
                prefs->SelLb[1]->setFocus(Qt::TabFocusReason);
                QTest::keyClick(prefs->SelLb[1], Qt::Key_Tab);
                QWidget* next = QApplication::focusWidget();
                if (!next || !prefs->PageArea->isAncestorOf(next))
                    found << page + QStringLiteral(": Tab from the lists goes to ") +
                                 (next ? QString::fromLatin1(next->metaObject()->className()) : QStringLiteral("nothing")) +
                                 QStringLiteral(", not to the page");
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

TEST_F(FocusTest, ReturnPressesTheAcceptingButtonOfEveryDialogThatHasACancelButton) {
    const QStringList faults = OpenEveryWindow(ReturnFaults);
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
