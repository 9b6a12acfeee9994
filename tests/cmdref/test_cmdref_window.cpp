// The command reference window: opening, the page, editing and the anchors.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "CmdRefTestSupport.h"
#include "app/widgets/MenuBar.h"
#include "cmdref/RbDB.h"
#include "cmdref/gui/RbCmdRfcWin.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

using namespace cmdref;

namespace {

// Seeds four commands. MOVE fills every part and belongs to one model only, while the other three
// have just a name and a class, so the tests can tell a full page from a bare one.
class CommandWindow : public cmdreftest::Folders {
protected:
    void SetUp() override {
        // The base class runs first because it creates the res folder that the seed is written
        // into.
        cmdreftest::Folders::SetUp();
        CommandRecord move = cmdreftest::Named(QStringLiteral("MOVE"), QStringLiteral("Motor"));
        move.abstract = QStringLiteral("Moves servos");
        move.mrc2000 = false;
        move.structure = QStringLiteral("MOVE group, angles");
        move.explanation = QStringLiteral("Sets the angles.");
        move.exsample = QStringLiteral("MOVE G6A,100 ' pose");
        cmdreftest::MakeSeed(seedPath(), {cmdreftest::Named(QStringLiteral("WAIT"), QStringLiteral("Flow")),
                                          cmdreftest::Named(QStringLiteral("DELAY"), QStringLiteral("Flow")),
                                          cmdreftest::Named(QStringLiteral("BEEP"), QStringLiteral("Flow")), move});
    }
    void TearDown() override {
        // The window has to go before the base class closes the database, since it works on that
        // database while it exists.
        if (RbCmdRfcWin::isOpen()) delete RbCmdRfcWin::instance();
        cmdreftest::Folders::TearDown();
    }
    // Opens the database along with the window, so tests may use RbDB::database() from here on.
    // The wait matters for the checks on visibility, geometry and mouse clicks, which need a
    // window that is really on screen.
    RbCmdRfcWin* open() {
        RbDB::OpenRbDBWindow();
        EXPECT_TRUE(RbCmdRfcWin::isOpen());
        RbCmdRfcWin* w = RbCmdRfcWin::instance();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    QStringList listed(RbCmdRfcWin* w) {
        QStringList names;
        for (int i = 0; i < w->CommandLB->topLevelItemCount(); ++i) names << w->CommandLB->topLevelItem(i)->text(0);
        return names;
    }
    // An empty string means that no row is selected.
    QString selectedName(RbCmdRfcWin* w) {
        const auto items = w->CommandLB->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text(0);
    }
    // New, Edit, Delete, Save enabled; edit view shown.
    QString state(RbCmdRfcWin* w) {
        // The result reads like 1100 page: New and Edit can be pressed, Delete and Save cannot,
        // and the reference page is showing. isVisible is also false while the window itself is
        // hidden, so the last word says something only about an open window.
        auto on = [](QPushButton* b) { return b->isEnabled() ? '1' : '0'; };
        return QStringLiteral("%1%2%3%4 %5")
            .arg(on(w->NewCmd))
            .arg(on(w->EditCmd))
            .arg(on(w->DeleteCmd))
            .arg(on(w->SaveCmd))
            .arg(w->ReferenceGroupBox->isVisible() ? QStringLiteral("edit") : QStringLiteral("page"));
    }
};

TEST_F(CommandWindow, OpensOnTheFirstCommandWithTintedRowsAndKeepsItsAnchors) {
    RbCmdRfcWin* w = open();
    EXPECT_EQ(w->CommandLB->headerItem()->text(0), QStringLiteral("Command"));
    // The list keeps the order in which the seed was stored and does not sort by name.
    EXPECT_EQ(listed(w), (QStringList{"WAIT", "DELAY", "BEEP", "MOVE"}));
    EXPECT_EQ(selectedName(w), QStringLiteral("WAIT"));
    EXPECT_TRUE(w->CmdEF->isVisible());
    EXPECT_FALSE(w->ReferenceGroupBox->isVisible());
    EXPECT_TRUE(w->CmdEF->toPlainText().startsWith(QStringLiteral("Flow")));
    EXPECT_FALSE(w->StatCommandNumber->text().isEmpty()) << "the fields hold the command shown";
    EXPECT_EQ(w->NameEF->text(), QStringLiteral("WAIT"));
    EXPECT_FALSE(w->PushButton1->isVisible());
    EXPECT_EQ(state(w), QStringLiteral("1100 page")) << "browsing with the first row selected";

    // Row 3 is MOVE, the one command limited to a single model. The move also takes the selection
    // off row 0, whose tint is sampled below and must not lie under the selection colour.
    w->selectRow(3);
    EXPECT_TRUE(w->CmdEF->toPlainText().contains(QStringLiteral("DA-Z3000 Model only")));
    EXPECT_EQ(w->NameEF->text(), QStringLiteral("MOVE"));
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    // The picture is only kept for people to look at; no check depends on it.
    const QImage shot = w->grab().toImage();
    shot.save(QStringLiteral(KV7_TEST_OUTPUT "/cmdref_window.png"));
    // Row 0 is tinted, row 1 is not.
    const QRect row0 = w->CommandLB->visualItemRect(w->CommandLB->topLevelItem(0));
    const QRect row1 = w->CommandLB->visualItemRect(w->CommandLB->topLevelItem(1));
    const QImage list = w->CommandLB->viewport()->grab().toImage();
    // Sampled two pixels inside the right edge, at half the row's height, to stay clear of the
    // name drawn at the left.
    EXPECT_EQ(list.pixelColor(row0.right() - 2, row0.center().y()), QColor(0xED, 0xF3, 0xFE));
    EXPECT_NE(list.pixelColor(row1.right() - 2, row1.center().y()), QColor(0xED, 0xF3, 0xFE));

    // The distance from the content's bottom right corner is measured before the window shrinks.
    // Save must keep it, so the same sum is repeated after the resize.
    const QPoint saveFromRight(w->content()->width() - w->SaveCmd->x(), w->content()->height() - w->SaveCmd->y());
    w->resize(w->minimumSize());
    ASSERT_EQ(w->minimumWidth(), 500);
    // The window system may carry out a resize later, so both sizes are waited for before any
    // geometry is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->size() == w->minimumSize(); }, 20000));
    // Shorter than its fields need, the window scrolls them, laid out at
    // the least size they keep.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->content()->size() == w->content()->minimumSize(); }, 20000))
        << w->content()->width() << "x" << w->content()->height();
    EXPECT_GT(w->content()->height(), w->height());
    // The expected rectangles are written for a content 570 high, and dy is the difference to the
    // actual height. With a content of 600, dy is 30: the list is 554 high and the New button sits
    // at 566.
    const int dy = w->content()->height() - 570;
    EXPECT_EQ(w->CommandLB->geometry(), QRect(0, 0, 160, 524 + dy));
    // The content is 119 narrower than the width these numbers were written for. The list keeps
    // its 160, the page takes the whole loss and shrinks from 439 to 320, and the controls to the
    // right move left by 119.
    EXPECT_EQ(w->CmdEF->geometry(), QRect(172, 42, 439 - 119, 477 + dy));
    EXPECT_EQ(QPoint(w->content()->width() - w->SaveCmd->x(), w->content()->height() - w->SaveCmd->y()), saveFromRight);
    EXPECT_EQ(w->NewCmd->geometry(), QRect(20, 536 + dy, 69, 20));
    EXPECT_EQ(w->BevelButton1->x(), 585 - 119);
    EXPECT_EQ(w->Mrc3000CB->x(), 480 - 119);
}

TEST_F(CommandWindow, NewEditSaveAndDeleteFollowTheButtonTable) {
    RbCmdRfcWin* w = open();
    QTest::mouseClick(w->NewCmd, Qt::LeftButton);
    // A new command is not stored yet, so there is nothing to edit or delete and Save is the only
    // button left.
    EXPECT_EQ(state(w), QStringLiteral("0001 edit"));
    EXPECT_TRUE(w->NameEF->text().isEmpty());
    EXPECT_TRUE(w->Mrc3000CB->isChecked() && w->Mrc2000CB->isChecked());
    // The apostrophe takes the name through insert, update, the question before deleting and the
    // delete itself, where SQL put together from text would break.
    QTest::keyClicks(w->NameEF, QStringLiteral("A'B"));
    QTest::mouseClick(w->SaveCmd, Qt::LeftButton);
    EXPECT_EQ(selectedName(w), QStringLiteral("A'B"));
    EXPECT_EQ(state(w), QStringLiteral("1100 page"));
    EXPECT_TRUE(w->NameEF->isReadOnly());

    QTest::mouseClick(w->EditCmd, Qt::LeftButton);
    // Editing a stored command allows Delete as well, and Edit stays enabled; New is off until the
    // edit ends.
    EXPECT_EQ(state(w), QStringLiteral("0111 edit"));
    w->AbstractEF->setFocus();
    QTest::keyClicks(w->AbstractEF, QStringLiteral("quoted"));
    QTest::mouseClick(w->SaveCmd, Qt::LeftButton);
    EXPECT_EQ(selectedName(w), QStringLiteral("A'B"));
    EXPECT_EQ(w->AbstractEF->toPlainText(), QStringLiteral("quoted"));
    EXPECT_TRUE(w->CmdEF->toPlainText().contains(QStringLiteral("quoted")));

    QTest::mouseClick(w->EditCmd, Qt::LeftButton);
    // The answer must be set before the click, because the question is asked and answered while
    // the click is being handled.
    platform::recordingUiSink().answers = {0};  // Cancel
    QTest::mouseClick(w->DeleteCmd, Qt::LeftButton);
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_EQ(platform::recordingUiSink().messages[0].message,
              QStringLiteral("Are you sure you want to delete the selected command \"A'B\"?"));
    EXPECT_EQ(state(w), QStringLiteral("0111 edit"));
    EXPECT_EQ(listed(w).size(), 5);

    platform::recordingUiSink().answers = {1};  // Delete
    QTest::mouseClick(w->DeleteCmd, Qt::LeftButton);
    EXPECT_FALSE(listed(w).contains(QStringLiteral("A'B")));
    EXPECT_TRUE(w->CommandLB->selectedItems().isEmpty());
    EXPECT_TRUE(w->CmdEF->toPlainText().isEmpty());
    // Deleting selects no other row, so only New is left: there is no command that Edit could
    // open.
    EXPECT_EQ(state(w), QStringLiteral("1000 page"));
    // Counts in the table itself, since a row could vanish from the list and still be stored.
    QSqlQuery q(RbDB::database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM DAZARORIR_COMMAND")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
}

// Counts stored rows regardless of what the search field lets the list show. The database must be
// open when this is called.
int CommandCount() {
    QSqlQuery q(RbDB::database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM DAZARORIR_COMMAND")));
    EXPECT_TRUE(q.next());
    return q.value(0).toInt();
}

TEST_F(CommandWindow, EditRightAfterOpeningEditsTheShownCommandInsteadOfABlankOne) {
    RbCmdRfcWin* w = open();
    ASSERT_EQ(selectedName(w), QStringLiteral("WAIT"));
    // No row has been clicked yet; the window selected WAIT by itself. Edit has to work on that
    // record with its id, since a save without the id would insert a fifth row instead of changing
    // the first.
    QTest::mouseClick(w->EditCmd, Qt::LeftButton);
    EXPECT_EQ(state(w), QStringLiteral("0111 edit"));
    EXPECT_EQ(w->NameEF->text(), QStringLiteral("WAIT"));
    EXPECT_EQ(w->ClassifyEF->text(), QStringLiteral("Flow"));
    w->AbstractEF->setFocus();
    QTest::keyClicks(w->AbstractEF, QStringLiteral("Waits"));
    QTest::mouseClick(w->SaveCmd, Qt::LeftButton);
    EXPECT_EQ(CommandCount(), 4) << "updated, not inserted";
    EXPECT_EQ(listed(w), (QStringList{"WAIT", "DELAY", "BEEP", "MOVE"}));
    EXPECT_EQ(selectedName(w), QStringLiteral("WAIT"));
    EXPECT_EQ(w->AbstractEF->toPlainText(), QStringLiteral("Waits"));
    EXPECT_EQ(w->ClassifyEF->text(), QStringLiteral("Flow"));
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
}

// Edit, a change to the Explanation, Edit again: the second Edit took the
// changed fields as the new start, so a search or another command dropped
// the change without a question. The start stays the stored command.
TEST_F(CommandWindow, ASecondEditDroppedTheChangesWithoutAQuestion) {
    for (const char* leave : {"search", "another command"}) {
        SCOPED_TRACE(leave);
        RbCmdRfcWin* w = open();
        platform::recordingUiSink().reset();
        ASSERT_EQ(selectedName(w), QStringLiteral("WAIT"));
        QTest::mouseClick(w->EditCmd, Qt::LeftButton);
        w->ExplanationEF->setFocus();
        QTest::keyClicks(w->ExplanationEF, QStringLiteral("Waits a while."));
        // Edit is still enabled during an edit, so it can be pressed twice. The typed text must go
        // on counting as a change against the stored command.
        QTest::mouseClick(w->EditCmd, Qt::LeftButton);
        EXPECT_EQ(state(w), QStringLiteral("0111 edit"));
        platform::recordingUiSink().answers = {0};  // Cancel
        if (QLatin1String(leave) == QLatin1String("search"))
            QTest::keyClicks(w->CommandSearchFor, QStringLiteral("B"));
        else
            QTest::mouseClick(w->CommandLB->viewport(), Qt::LeftButton, {},
                              w->CommandLB->visualItemRect(w->CommandLB->topLevelItem(1)).center());
        // One typed letter or one click must lead to exactly one question.
        ASSERT_EQ(platform::recordingUiSink().messages.size(), 1) << "no question";
        EXPECT_EQ(platform::recordingUiSink().messages[0].message,
                  QStringLiteral("Do you want to save your changes to the command \"WAIT\"?"));
        EXPECT_EQ(state(w), QStringLiteral("0111 edit"));
        // The click on DELAY must not move the selection once the question is cancelled, or the
        // list would name one command while the fields hold another.
        EXPECT_EQ(selectedName(w), QStringLiteral("WAIT"));
        EXPECT_EQ(w->ExplanationEF->toPlainText(), QStringLiteral("Waits a while."));
        // The change is dropped, so WAIT is stored without an explanation when the second round
        // starts. Were it saved, the text typed there would be added to the old one and the
        // comparison would fail.
        platform::recordingUiSink().answers = {2};  // Don't Save
        w->close();
        // If the window object outlives close, it is deleted here, so that the next round opens a
        // new one.
        if (RbCmdRfcWin::isOpen()) delete RbCmdRfcWin::instance();
    }
}

TEST_F(CommandWindow, SaveWithAnEmptyOrBlankNameIsRefusedWithAMessage) {
    RbCmdRfcWin* w = open();
    QTest::mouseClick(w->NewCmd, Qt::LeftButton);
    QTest::mouseClick(w->SaveCmd, Qt::LeftButton);
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_EQ(platform::recordingUiSink().messages[0].message, QStringLiteral("The command needs a name."));
    EXPECT_EQ(state(w), QStringLiteral("0001 edit")) << "still writing the new command";
    EXPECT_EQ(CommandCount(), 4);

    // Three spaces count as no name. The class is typed as well, to show that a refused save
    // leaves the other fields as they are.
    QTest::keyClicks(w->NameEF, QStringLiteral("   "));
    w->ClassifyEF->setFocus();
    QTest::keyClicks(w->ClassifyEF, QStringLiteral("kept"));
    QTest::mouseClick(w->SaveCmd, Qt::LeftButton);
    // The sink is not reset in this test, so the count keeps growing: 1 and 2 for the refused
    // saves, 3 for the question on leaving the new command, 4 for the refused change to DELAY.
    EXPECT_EQ(platform::recordingUiSink().messages.size(), 2);
    EXPECT_EQ(CommandCount(), 4);
    EXPECT_EQ(w->ClassifyEF->text(), QStringLiteral("kept"));

    // Emptying the name of a stored command is refused as well. (Leaving
    // the new command drops it when asked.)
    platform::recordingUiSink().answers = {2};
    QTest::mouseClick(w->CommandLB->viewport(), Qt::LeftButton, {},
                      w->CommandLB->visualItemRect(w->CommandLB->topLevelItem(1)).center());
    ASSERT_EQ(selectedName(w), QStringLiteral("DELAY"));
    EXPECT_EQ(platform::recordingUiSink().messages.size(), 3);
    QTest::mouseClick(w->EditCmd, Qt::LeftButton);
    w->NameEF->setFocus();
    w->NameEF->selectAll();
    QTest::keyClick(w->NameEF, Qt::Key_Delete);
    QTest::mouseClick(w->SaveCmd, Qt::LeftButton);
    EXPECT_EQ(platform::recordingUiSink().messages.size(), 4);
    // DELAY is still listed under its old name, so the emptied name did not reach the database.
    EXPECT_EQ(listed(w), (QStringList{"WAIT", "DELAY", "BEEP", "MOVE"}));
}

TEST_F(CommandWindow, ASavedCommandHiddenByTheSearchClearsTheSearchAndIsSelected) {
    RbCmdRfcWin* w = open();
    QTest::keyClicks(w->CommandSearchFor, QStringLiteral("B"));
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("BEEP")});
    QTest::mouseClick(w->NewCmd, Qt::LeftButton);
    // MOVEX has no B in it, so the search for B would leave it out of the list. It could not be
    // selected there, and therefore the save has to empty the search field first.
    QTest::keyClicks(w->NameEF, QStringLiteral("MOVEX"));
    QTest::mouseClick(w->SaveCmd, Qt::LeftButton);
    EXPECT_TRUE(w->CommandSearchFor->text().isEmpty());
    EXPECT_EQ(selectedName(w), QStringLiteral("MOVEX"));
}

TEST_F(CommandWindow, ARefusedSaveKeepsWhatWasTyped) {
    RbCmdRfcWin* w = open();
    QSqlQuery q(RbDB::database());
    // The trigger makes every insert fail while reading still works. The save therefore passes the
    // check for a name and is refused by the database itself.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON DAZARORIR_COMMAND "
                                      "BEGIN SELECT RAISE(ABORT, 'read only'); END")));
    QTest::mouseClick(w->NewCmd, Qt::LeftButton);
    QTest::keyClicks(w->NameEF, QStringLiteral("NEWCMD"));
    QTest::mouseClick(w->SaveCmd, Qt::LeftButton);
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_TRUE(platform::recordingUiSink().messages[0].message.startsWith(QStringLiteral("Database Error: ")));
    // The window stays in the state for a new command, so the user can press Save again without
    // typing anything anew.
    EXPECT_EQ(state(w), QStringLiteral("0001 edit"));
    EXPECT_EQ(w->NameEF->text(), QStringLiteral("NEWCMD"));
    EXPECT_EQ(listed(w).size(), 4);
}

TEST_F(CommandWindow, AtItsMinimumSizeEveryFieldOfACommandKeepsAReadableHeight) {
    RbCmdRfcWin* w = open();
    QTest::mouseClick(w->EditCmd, Qt::LeftButton);
    w->resize(w->minimumSize());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->size() == w->minimumSize(); }, 20000));
    // A two-line abstract shows whole.
    w->AbstractEF->setFocus();
    // Whatever the field holds is selected, so the typing replaces it and the text is exactly two
    // lines.
    w->AbstractEF->selectAll();
    QTest::keyClicks(w->AbstractEF, QStringLiteral("Waits for the given time"));
    QTest::keyClick(w->AbstractEF, Qt::Key_Return);
    QTest::keyClicks(w->AbstractEF, QStringLiteral("in milliseconds"));
    // A maximum of 0 means that there is nothing to scroll to, so both lines fit.
    EXPECT_EQ(w->AbstractEF->verticalScrollBar()->maximum(), 0) << "the abstract's second line is cut";
    const struct {
        const char* name;
        QPlainTextEdit* field;
        // The number of text lines the field must have room for at the window's least size.
        int lines;
    } fields[] = {{"Abstract", w->AbstractEF, 2},
                  {"Structure", w->StructureEF, 3},
                  {"Explanation", w->ExplanationEF, 3},
                  {"Example", w->ExsampleEF, 3}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        // The viewport is the area inside the frame, so borders do not count as room for text.
        // With a line spacing of 15 pixels, a field for three lines needs at least 45.
        EXPECT_GE(f.field->viewport()->height(), f.lines * f.field->fontMetrics().lineSpacing());
        // geometry is relative to a widget's parent, so this comparison holds only while the
        // fields and the group box share one.
        EXPECT_TRUE(w->ReferenceGroupBox->geometry().contains(f.field->geometry()));
        for (const auto& other : fields)
            if (other.field != f.field) EXPECT_FALSE(f.field->geometry().intersects(other.field->geometry())) << other.name;
    }
}

// Writing a command, then a keystroke in the search field or closing the
// window: the user is asked whether to store the changes; Cancel keeps
// writing, Don't Save drops them, Save stores them.
TEST_F(CommandWindow, AnEditIsNotDroppedWithoutAQuestionByASearchOrAClose) {
    // The values are the button numbers that the recording sink gives as its answer.
    enum Answer { Cancel = 0, Save = 1, DontSave = 2 };
    const struct {
        const char* leave;
        Answer answer;
    } cases[] = {{"search", Cancel}, {"search", DontSave}, {"search", Save},
                 {"close", Cancel},  {"close", DontSave},  {"close", Save}};
    for (const auto& c : cases) {
        const bool search = QLatin1String(c.leave) == QLatin1String("search");
        SCOPED_TRACE(std::string(c.leave) + " " + std::to_string(c.answer));
        RbCmdRfcWin* w = open();
        platform::recordingUiSink().reset();
        QTest::mouseClick(w->NewCmd, Qt::LeftButton);
        QTest::keyClicks(w->NameEF, QStringLiteral("SERVO"));
        platform::recordingUiSink().answers = {c.answer};
        // Closing may delete the window. The guard turns null in that case, while w would point at
        // freed memory, so the guard is tested first wherever w is used later in the round.
        QPointer<RbCmdRfcWin> guard(w);
        if (search) {
            // A single letter, because each further keystroke could ask again and the check below
            // expects one question.
            QTest::keyClicks(w->CommandSearchFor, QStringLiteral("W"));
        } else {
            KV7MenuBar* bar = w->findChild<KV7MenuBar*>();
            ASSERT_NE(bar, nullptr);
            bar->refresh();
            bar->item(QStringLiteral("FileClose"))->trigger();
            // An object given to deleteLater disappears only when this event is delivered. Sending
            // it here lets the guard show at once whether the window is gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_EQ(platform::recordingUiSink().messages.size(), 1) << "no question";
        EXPECT_EQ(platform::recordingUiSink().messages[0].actionCaption, QStringLiteral("Save"));
        if (c.answer == Cancel) {
            ASSERT_TRUE(guard && w->isVisible());
            EXPECT_EQ(state(w), QStringLiteral("0001 edit"));
            EXPECT_EQ(w->NameEF->text(), QStringLiteral("SERVO"));
            // On Cancel the typed W must not stay in the field, since the list was not searched
            // for it.
            EXPECT_TRUE(w->CommandSearchFor->text().isEmpty());
        } else {
            // After a search the window must still exist and be visible. After a close it may be
            // either deleted or hidden; both count as closed.
            EXPECT_EQ(!guard || !w->isVisible(), !search);
            if (guard && search) EXPECT_EQ(w->CommandSearchFor->text(), QStringLiteral("W"));
        }
        if (guard) {
            // In the Cancel rounds the new command is still being written, so closing the window
            // asks again and needs an answer of its own.
            platform::recordingUiSink().answers = {DontSave};
            w->close();
        }
        if (RbCmdRfcWin::isOpen()) delete RbCmdRfcWin::instance();
        // Called again so that the table can be read even if the database was closed together with
        // the window.
        RbDB::Initialize();
        // The seed has four commands, and only the answer Save adds SERVO as the fifth.
        EXPECT_EQ(CommandCount(), c.answer == Save ? 5 : 4);
        QSqlQuery q(RbDB::database());
        // The user's file lasts through all six rounds, so SERVO is taken out again to let the
        // next one start from four commands.
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM DAZARORIR_COMMAND WHERE Name = 'SERVO'")));
        RbDB::Close();
    }
}

}  // namespace
