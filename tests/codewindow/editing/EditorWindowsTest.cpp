#include "app/widgets/MenuBar.h"
#include "codewindow/editing/gui/FindWindow.h"
#include "codewindow/editing/gui/GoToLineDialog.h"
#include "codewindow/editing/gui/SearchBox.h"
#include "codewindow/editing/gui/SourceEditor.h"

#include "platform/UiSink.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace editing;

namespace {

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::recordingUiSink().reset();
        gFind() = FindState{};
        editor.setSourceText(QStringLiteral("MOVE G6A,1\rmove g6b,2\rWAIT\rMove G6C,3"));
        gActiveFindTarget() = &editor;
        QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    }
    void TearDown() override {
        if (FindWindow* w = FindWindow::instance()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The editor holds `count` copies of `line`; Replace All of find by rep starts.
    FindWindow* startReplaceAll(int count, const char* line, const char* find, const char* rep) {
        editor.setSourceText(QStringList(count, QString::fromUtf8(line)).join(u'\r'));
        FindWindow* w = FindWindow::instance();
        w->findField()->setText(QString::fromUtf8(find));
        w->replaceField()->setText(QString::fromUtf8(rep));
        w->replaceAll();
        return w;
    }
    // The editor shown, the find window active beside it with `word` typed
    // into its find field; none when a window did not come.
    FindWindow* findWindowTyping(const char* word) {
        editor.resize(500, 300);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor)) return nullptr;
        FindWindow* w = FindWindow::instance();
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w)) return nullptr;
        w->findField()->setFocus();
        QTest::keyClicks(w->findField(), QString::fromUtf8(word));
        return w;
    }
    SourceEditor editor;
};

TEST_F(WindowsTest, FindWindowButtonsFollowTheState) {
    FindWindow* w = FindWindow::instance();
    w->show();
    EXPECT_FALSE(w->findButton()->isEnabled());
    EXPECT_FALSE(w->replaceAllButton()->isEnabled());
    QTest::keyClicks(w->findField(), QStringLiteral("move"));
    EXPECT_TRUE(w->findButton()->isEnabled());
    EXPECT_TRUE(w->replaceAllButton()->isEnabled());
    EXPECT_FALSE(w->replaceNextButton()->isEnabled());
    EXPECT_EQ(gFind().gFindWord, QStringLiteral("move"));
    EXPECT_EQ(gFind().gFindPos, 0);
    QTest::mouseClick(w->findButton(), Qt::LeftButton);
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("MOVE"));
    w->refreshButtons();
    EXPECT_TRUE(w->replaceNextButton()->isEnabled());
    QTest::keyClicks(w->replaceField(), QStringLiteral("POS"));
    QTest::mouseClick(w->replaceNextButton(), Qt::LeftButton);
    EXPECT_TRUE(editor.text().startsWith(QStringLiteral("POS G6A,1\rmove g6b")));
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("move"));
    w->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/find_window.png"));
    w->findNext();
    w->findNext();  // past the last hit: one beep, the search window cleared
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
    EXPECT_EQ(gFind().gFindWindow, nullptr);
    w->refreshButtons();
    EXPECT_FALSE(w->replaceNextButton()->isEnabled());
}

// The find window had no menu bar, so Close, Find and Find Next did nothing
// while it was in front.
TEST_F(WindowsTest, FindWindowMenuItemsWhileInFront) {
    FindWindow* w = FindWindow::instance();
    w->show();
    ASSERT_NE(w->menuBar(), nullptr);
    w->findField()->setText(QStringLiteral("g6"));
    EXPECT_TRUE(w->menuBar()->choose(QStringLiteral("EditFind")));
    EXPECT_EQ(editor.selStart(), 5);
    EXPECT_TRUE(w->menuBar()->choose(QStringLiteral("EditFindNext")));
    EXPECT_EQ(editor.selStart(), 16);
    gFind().gFindWindow = nullptr;  // no search window: Find Next starts again at the top
    EXPECT_TRUE(w->menuBar()->choose(QStringLiteral("EditFindNext")));
    EXPECT_EQ(editor.selStart(), 5);
    EXPECT_TRUE(w->menuBar()->choose(QStringLiteral("FileClose")));
    EXPECT_FALSE(w->isVisible());
}

// After a hit the code window came forward with the focus in its editor, so
// a second Return, meant for the find window, replaced the hit with a line
// break, and a third added another.
TEST_F(WindowsTest, ReturnInTheFindWindowGoesToTheNextHitAndNeverTypesOverIt) {
    const QString text = editor.text();
    FindWindow* w = findWindowTyping("move");
    ASSERT_NE(w, nullptr);
    // Each Return: the hit it selects; past the last one it beeps and the
    // next starts again from the top.
    const int hits[] = {0, 11, 27, 27, 0, 11};
    for (int hit : hits) {
        SCOPED_TRACE(hit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w->findField()) << "the keyboard stays in the find window";
        EXPECT_EQ(QApplication::activeWindow(), w);
        EXPECT_EQ(editor.text(), text);
        EXPECT_EQ(editor.selStart(), hit);
        EXPECT_EQ(editor.selLength(), 4);
    }
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
    // Return in the replacement field goes on as well; Replace / Next
    // replaces and shows the next hit without leaving the window either.
    w->replaceField()->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("POS"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(editor.selStart(), 27);
    w->refreshButtons();
    QTest::mouseClick(w->replaceNextButton(), Qt::LeftButton);
    EXPECT_EQ(editor.text(), QStringLiteral("MOVE G6A,1\rmove g6b,2\rWAIT\rPOS G6C,3"));
    EXPECT_EQ(QApplication::activeWindow(), w);
}

// Past the last hit the find window only beeped: the user could not tell
// that the next Return would start again at the top, nor that it had.
TEST_F(WindowsTest, TheFindWindowSaysWhenASearchPassesTheLastHitAndGoesRound) {
    FindWindow* w = findWindowTyping("move");
    ASSERT_NE(w, nullptr);
    const QString passed = QStringLiteral("Passed the last hit. Find starts again at the top.");
    const QString round = QStringLiteral("Passed the last hit: found again from the top.");
    const struct {
        int hit;
        QString note;
    } returns[] = {{0, ""}, {11, ""}, {27, ""}, {27, passed}, {0, round}, {11, ""}};
    for (const auto& r : returns) {
        SCOPED_TRACE(r.hit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(editor.selStart(), r.hit);
        EXPECT_EQ(w->noteLabel()->text(), r.note);
        EXPECT_TRUE(w->noteLabel()->isVisible());
    }
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);

    // Find Next given in the code window tells it here too, at the window's next tick.
    editor.findNext();
    editor.findNext();
    EXPECT_EQ(platform::recordingUiSink().beeps, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->noteLabel()->text() == passed; }, 20000));

    // A word that is not there at all, and a new word clears the note.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->findField()->setFocus();
    QTest::keyClick(w->findField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->findField(), QStringLiteral("JUMP"));
    EXPECT_EQ(w->noteLabel()->text(), QString());
    QTest::keyClick(w->findField(), Qt::Key_Return);
    EXPECT_EQ(w->noteLabel()->text(), QStringLiteral("Not found."));
    w->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/find_window_not_found.png"));
    EXPECT_TRUE(w->noteLabel()->geometry().intersected(w->rect()) == w->noteLabel()->geometry()) << "the note shows whole";
}

// After a click on Find the focus stood on the Find button, and every Return
// pressed it again: each started again from the top. Escape did nothing.
TEST_F(WindowsTest, ReturnAfterAClickOnFindGoesOnToTheNextHitAndEscapeCloses) {
    FindWindow* w = findWindowTyping("move");
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->findButton(), Qt::LeftButton);
    ASSERT_EQ(editor.selStart(), 0);
    for (QWidget* focus : {static_cast<QWidget*>(w->findButton()), static_cast<QWidget*>(w->replaceAllButton())}) {
        focus->setFocus(Qt::TabFocusReason);
        SCOPED_TRACE(focus->objectName().toStdString() + qobject_cast<QPushButton*>(focus)->text().toStdString());
        const int before = editor.selStart();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_GT(editor.selStart(), before) << "the next hit";
        EXPECT_EQ(editor.text(), QStringLiteral("MOVE G6A,1\rmove g6b,2\rWAIT\rMove G6C,3")) << "nothing replaced";
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(WindowsTest, ReplaceAllRunsInStepsAndEndsWithOneBeep) {
    FindWindow* w = startReplaceAll(500, "A x A", "a", "BA");
    QSignalSpy done(w, &FindWindow::replaceAllFinished);
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(done.at(0).at(0).toInt(), 1000);
    EXPECT_EQ(editor.text().count(QStringLiteral("BA x BA")), 500);
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
}

TEST_F(WindowsTest, EscapeCancelsReplaceAll) {
    FindWindow* w = startReplaceAll(2000, "a a", "a", "b");
    QSignalSpy done(w, &FindWindow::replaceAllFinished);
    QTest::qWait(1);
    QTest::keyClick(w, Qt::Key_Escape);
    ASSERT_TRUE(done.wait(10000));
    const int replaced = done.at(0).at(0).toInt();
    EXPECT_GT(replaced, 0);
    EXPECT_LT(replaced, 4000);
    EXPECT_EQ(editor.text().count(u'b'), replaced);
}

TEST_F(WindowsTest, GoToLineValidation) {
    QStringList lines;
    for (int i = 1; i <= 100; ++i) lines << QStringLiteral("line %1").arg(i);
    editor.setSourceText(lines.join(u'\r'));
    editor.resize(500, 300);
    editor.show();
    GoToLineDialog d(&editor);
    for (const char* bad : {"0", "-3", "abc", "", "12abc"}) {
        d.lineField()->setText(QString::fromUtf8(bad));
        EXPECT_FALSE(d.goButton()->isEnabled()) << bad;
    }
    d.lineField()->setText(QStringLiteral("40"));
    EXPECT_TRUE(d.goButton()->isEnabled());
    d.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/go_to_line.png"));
    QTest::mouseClick(d.goButton(), Qt::LeftButton);
    EXPECT_EQ(editor.selStart(), editor.lineStart(39));
    EXPECT_EQ(editor.firstVisibleLine(), 35);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(WindowsTest, SearchBoxListsHitsAndRemembersWords) {
    SearchBox box(&editor);
    QSignalSpy hits(&box, &SearchBox::hitsAdded);
    QSignalSpy finished(&box, &SearchBox::searchFinished);
    QSignalSpy cleared(&box, &SearchBox::resultsCleared);
    const auto searched = [&] { return QTest::qWaitFor([&] { return !box.searchPending(); }, 20000); };
    box.setEditText(QStringLiteral("m"));
    ASSERT_TRUE(searched());
    EXPECT_EQ(hits.count(), 0);
    EXPECT_EQ(finished.count(), 0) << "no count shown";
    EXPECT_FALSE(box.searchTimerActive());
    box.setEditText(QStringLiteral("mo"));
    ASSERT_TRUE(searched());
    ASSERT_EQ(hits.count(), 1);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.last().at(0).toInt(), 3);
    const QStringList rows = hits.last().at(0).toStringList();
    EXPECT_EQ(rows[1], QStringLiteral("2Line: move g6b,2"));
    EXPECT_EQ(hits.last().at(1).toStringList()[1], QStringLiteral("12/2"));
    EXPECT_TRUE(box.searchTimerActive());
    box.searchTimerTick();
    EXPECT_EQ(box.itemText(0), QStringLiteral("mo"));
    box.setEditText(QStringLiteral("MO"));
    ASSERT_TRUE(searched());
    box.searchTimerTick();
    EXPECT_EQ(box.count(), 5);  // the same word in other case is not added again
    box.clearText();
    ASSERT_TRUE(searched());
    EXPECT_GE(cleared.count(), 3);
    EXPECT_FALSE(box.searchTimerActive());
}

TEST_F(WindowsTest, SearchHitRowSelectsTheHitAndRecordsTheJump) {
    SearchBox box(&editor);
    QSignalSpy hits(&box, &SearchBox::hitsAdded);
    box.setEditText(QStringLiteral("g6c"));
    ASSERT_TRUE(hits.wait(20000));
    editor.setSelection(0, 0);
    ASSERT_TRUE(editor.jumpToSearchHit(hits.last().at(1).toStringList().at(0)));
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("G6C"));
    EXPECT_EQ(editor.history().entries(), (QList<int>{1, 4}));
    EXPECT_FALSE(editor.jumpToSearchHit(QStringLiteral("x")));
}

TEST_F(WindowsTest, SearchBoxFollowsEdits) {
    SearchBox box(&editor);
    box.setEditText(QStringLiteral("WAIT"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.searchPending(); }, 20000));
    QSignalSpy finished(&box, &SearchBox::searchFinished);
    editor.setSelection(0, 0);
    editor.replaceSelection(QStringLiteral("WAIT\r"));
    ASSERT_TRUE(finished.wait(20000));  // 500 ms after the edit
    EXPECT_EQ(finished.last().at(0).toInt(), 2);
}

// Each key in the search box of a long source searched and refilled the
// result list before the key itself was painted: at 100,000 lines a key
// took up to 163 ms to show. And the box completed a typed "mo" to "moVE"
// from its list, so the word searched was not the word typed.
TEST_F(WindowsTest, SearchBoxPaintsTheKeyBeforeItsSearchAndTheNewestKeyIsSearchedAlone) {
    QWidget window;
    auto* box = new SearchBox(&editor, &window);
    box->setGeometry(10, 10, 140, 24);
    window.resize(200, 60);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    // What the box showed on the screen each time it was painted, and what
    // it had painted when each search ran.
    struct Painted : QObject {
        QLineEdit* field = nullptr;
        QStringList texts;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) texts << field->text();
            return false;
        }
    } painted;
    painted.field = box->lineEdit();
    box->lineEdit()->installEventFilter(&painted);
    QStringList searchedAfter;
    QStringList searchedWords;
    QObject::connect(box, &SearchBox::searchFinished, &window, [&](int count) {
        searchedAfter << painted.texts.value(painted.texts.size() - 1);
        searchedWords << box->currentText() + QStringLiteral(":") + QString::number(count);
    });

    // Two keys before the first was painted or searched; the box completes
    // nothing, so what is searched is what was typed.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("mo"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->searchPending(); }, 20000));
    EXPECT_EQ(searchedWords, QStringList{QStringLiteral("mo:3")}) << "the newer key took the search over";
    EXPECT_EQ(searchedAfter, QStringList{QStringLiteral("mo")}) << "searched once the key was painted";

    QTest::keyClicks(box->lineEdit(), QStringLiteral("v"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->searchPending(); }, 20000));
    EXPECT_EQ(searchedWords.last(), QStringLiteral("mov:3"));
    EXPECT_EQ(searchedAfter.last(), QStringLiteral("mov"));

    // In a long source the search runs in slices; a key typed while it runs
    // ends it, and only the newest word is counted.
    editor.setSourceText(QStringList(50000, QStringLiteral("\tMOVE G6A,1")).join(u'\r'));
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    QSignalSpy slices(box, &SearchBox::hitsAdded);
    ASSERT_TRUE(slices.wait(20000));
    ASSERT_TRUE(box->searchPending()) << "the search of \"mo\" is under way";
    QTest::keyClicks(box->lineEdit(), QStringLiteral("v"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->searchPending(); }, 20000));
    EXPECT_EQ(searchedWords.mid(2), QStringList{QStringLiteral("mov:50000")});
    EXPECT_GT(slices.count(), 2) << "each slice listed its rows as it ended";
}

// The find window searched the editor that last had the focus, not the code
// window activated last, when the focus in that window stood elsewhere.
TEST_F(WindowsTest, FindSearchesTheWindowActivatedLast) {
    QWidget window;
    auto* other = new SourceEditor(&window);
    auto* box = new QLineEdit(&window);
    box->move(0, 200);
    other->setSourceText(QStringLiteral("WAIT\rMOVE G6A,1"));
    window.show();
    box->setFocus();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gActiveFindTarget() == other; }, 20000));
    FindWindow* w = FindWindow::instance();
    w->findField()->setText(QStringLiteral("move"));
    w->DoFindStart();
    EXPECT_EQ(other->textCursor().selectedText(), QStringLiteral("MOVE"));
    delete other;  // a closed editor leaves no find state behind
    EXPECT_EQ(gActiveFindTarget(), nullptr);
    EXPECT_EQ(gFind().gFindWindow, nullptr);
}

}  // namespace
