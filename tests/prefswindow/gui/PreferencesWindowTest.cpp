// The preferences window's frame: lists and page area, the robot-type
// popup and its set-up tick, the names dialog, OK refreshing the palette and
// the code windows and saving, Cancel and the window manager's close.
#include "app/core/MotorNames.h"
#include "app/core/PreferClass.h"
#include "app/core/SnapPoseModule.h"
#include "app/program/App.h"
#include "app/program/ProgramParts.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "link/gui/TransmitWindow.h"
#include "model3d/Robo3DPrefer.h"
#include "model3d/Robo3DPrefsHook.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"
#include "prefswindow/PrefsSession.h"
#include "prefswindow/gui/DirectionLimitPages.h"
#include "prefswindow/gui/MotorInformationPage.h"
#include "prefswindow/gui/PreferencesWindow.h"
#include "prefswindow/gui/PrefsWindowFixture.h"
#include "prefswindow/gui/RobotNameWindow.h"
#include "servosetup/KV7ZeroPreferClass.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace prefswindow;
using platform::SpecialFolders;

// Drives the preferences window through its own widgets and checks what arrives in the robo3D
// settings, the palette, the code windows and the saved files. The fixture gives each test fresh
// settings, and tests that use the robot-type popup first wait for ready(), since a type chosen
// before the set-up tick is dropped. Edits reach the shared settings while the window is still
// open, so OK is tested for passing them on and Cancel for taking them back. PrintTo stays outside
// the unnamed namespace so that GoogleTest finds it beside QString and prints readable text on
// failure.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

// Creates the output folder first, because saving a picture does not create missing directories.
// The pictures are for looking at; no test here compares them.
void save(QWidget& w, const QString& name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    w.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/") + name);
}

// Marks a ticked entry with a trailing "*", so one list comparison checks texts, order and tick
// together: with type 1 chosen the second entry reads "Custom Type 1*".
QStringList menuTexts(QToolButton* b) {
    QStringList texts;
    for (QAction* a : b->menu()->actions()) texts << a->text() + (a->isChecked() ? "*" : "");
    return texts;
}

// Runs `step` on the names dialog once it is up.
void whenNamesDialogOpens(std::function<void(RobotNameWindow&)> step) {
    // Must be called before the action that opens the dialog: that action returns only once the
    // dialog has closed, so the step has to run from a timer inside the dialog's event loop.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step] {
        if (RobotNameWindow* d = RobotNameWindow::Current(); d && d->isVisible()) {
            // One call serves one dialog. The deletion is deferred because the timer is still
            // emitting its timeout signal here.
            poll->deleteLater();
            step(*d);
        }
    });
    poll->start(10);
}

class PreferencesWindowTest : public prefstest::PrefsWindowFixture {
protected:
    // The separator is a row with empty text, hence the "" between the types and "Edit Robot
    // Name..." in the expected list.
    QStringList rows(QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
        return r;
    }
};

TEST_F(PreferencesWindowTest, OpeningShowsTheEditorTextPageAndTheTickPutsThePopupOnTheFirstType) {
    // Opened without waiting for the tick, so that the state before it can be checked.
    PreferencesWindow& w = open();
    EXPECT_EQ(w.windowTitle(), "Preferences");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    // The form's page area, with room for the scroll bars of a page larger
    // than it; the window widens as far as a per-type page, no further.
    const int scrollBar = w.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With a scroll bar 16 pixels wide, for example, the scroll area is 416 x 376 and the window
    // 586 x 436, while the page area inside keeps its 400 x 360.
    EXPECT_EQ(w.PageScroll->geometry(), QRect(150, 5, 400 + scrollBar, 360 + scrollBar));
    EXPECT_EQ(w.size(), QSize(570 + scrollBar, 420 + scrollBar));
    EXPECT_EQ(w.PageArea->size(), QSize(400, 360));
    // 150 is the left edge of the page area and 20 the margin to its right. The height limit
    // equals the opening height, so from here the window can only grow sideways.
    EXPECT_EQ(w.maximumSize(), QSize(150 + w.Gbi[0]->width() + 20, w.height()));
    EXPECT_GT(w.Gbi[0]->width(), 400);
    EXPECT_EQ(w.SelLb[0]->count(), 4);
    EXPECT_EQ(w.SelLb[1]->count(), 5);
    EXPECT_EQ(w.SelLb[0]->currentRow(), 0);
    EXPECT_TRUE(w.SelLb[1]->selectedItems().isEmpty());
    EXPECT_EQ(w.shownPage(), w.Gb[0]);
    EXPECT_TRUE(w.OkPB->isDefault());
    EXPECT_FALSE(w.CancelPB->isDefault());
    EXPECT_TRUE(w.CancelPB->autoDefault()) << "Return with the keyboard on Cancel presses Cancel";
    EXPECT_EQ(rows(w.RoboPM), QStringList({"Default Type", "Custom Type 1", "Custom Type 2", "Custom Type 3", "",
                                           "Edit Robot Name..."}));
    auto* model = qobject_cast<QStandardItemModel*>(w.RoboPM->model());
    EXPECT_FALSE(model->item(4)->isEnabled());  // the separator
    // No row is chosen until the tick, so an early look at the popup shows no type.
    EXPECT_EQ(w.RoboPM->currentIndex(), -1);

    // A type chosen before the tick is ignored; the tick shows type 0.
    w.RoboPM->setCurrentIndex(2);
    // The popup's row moved to 2 but the window's type did not. The tick then puts the row back to
    // 0, so the two agree again.
    EXPECT_EQ(w.RoboType(), 0);
    ASSERT_TRUE(ready());
    EXPECT_EQ(w.RoboPM->currentIndex(), 0);
    EXPECT_EQ(w.RoboType(), 0);
    EXPECT_EQ(w.RoboPM->currentText(), "Default Type");
    save(w, QStringLiteral("prefswindow_frame.png"));
}

// A fixed 1051 x 420 window hung off a 1024 x 600 screen with OK out of
// reach, and no key pressed OK. Now the window shrinks to its left column
// and buttons, its pages scroll, a servo's column stays where it is from one
// per-type page to the next, and Return presses OK.
TEST_F(PreferencesWindowTest, AtItsSmallestThePagesScrollAndReturnPressesOk) {
    PreferencesWindow& w = open(true);
    w.resize(w.minimumSize());
    // A window manager may apply the new size later, so the geometry checks wait for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.size() == w.minimumSize(); }, 20000));
    EXPECT_LE(w.height(), 380);
    const QRect inside(QPoint(0, 0), w.size());
    EXPECT_TRUE(inside.contains(w.OkPB->geometry()) && inside.contains(w.CancelPB->geometry()));
    EXPECT_TRUE(inside.contains(w.SelLb[1]->geometry()));
    EXPECT_FALSE(w.SelLb[1]->geometry().intersects(w.CancelPB->geometry()));

    // Each per-type page by a click on its row; the column of servo 8 seen
    // at one place on every page, scrolled to the lists' right edge.
    const auto clickRow = [&](int row) {
        QTest::mouseClick(w.SelLb[1]->viewport(), Qt::LeftButton, {},
                          w.SelLb[1]->visualItemRect(w.SelLb[1]->item(row)).center());
    };
    clickRow(0);
    QScrollBar* across = w.PageScroll->horizontalScrollBar();
    // Without a scroll range every column would trivially stay in place and the comparisons below
    // would prove nothing.
    ASSERT_GT(across->maximum(), 0);
    QTest::keyClick(across, Qt::Key_End);
    // The column position is relative to the list's viewport; mapping it to the window gives the x
    // the user sees, including the page's scrolling.
    const auto column8 = [&](ServoList* list) {
        return list->viewport()->mapTo(&w, QPoint(list->columnViewportPosition(3), 0)).x();
    };
    // Taken after scrolling to the right edge; the other two pages must show their column at this
    // same x.
    const int seen = column8(dynamic_cast<MotorInformationPage*>(w.Gbi[0])->sLb->list(1));
    // Scrolling down leaves the x in `seen` valid and brings the lower buttons into the area
    // checked next.
    QTest::keyClick(w.PageScroll->verticalScrollBar(), Qt::Key_End);
    auto* init = dynamic_cast<MotorInformationPage*>(w.Gbi[0])->PushButton4;
    EXPECT_TRUE(w.PageScroll->geometry().contains(QRect(init->mapTo(&w, QPoint(0, 0)), init->size())))
        << "the buttons at the lists' right edge come into sight";
    clickRow(1);
    EXPECT_EQ(column8(dynamic_cast<DirectionPage*>(w.Gbi[1])->dLb->list(1)), seen);
    clickRow(2);
    EXPECT_EQ(column8(dynamic_cast<LimitPage*>(w.Gbi[2])->aLb->list(1)), seen);

    // Typing in a cell, Return ends the typing there; Return again presses OK.
    LimitPage* limits = dynamic_cast<LimitPage*>(w.Gbi[2]);
    ServoList* list = limits->aLb->list(0);
    list->setFocus();
    // List column 1 is index 0 in aLb->text and in the limit arrays, so this cell is read back as
    // text(0, 0) and gDefaultLimitMin[0][0].
    list->setCurrentCell(0, 1);
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Selected first so that "17" replaces the old value instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("17"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor may hand over its text only after the key event has returned, so the test waits
    // for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return limits->aLb->text(0, 0) == QLatin1String("17"); }, 20000));
    EXPECT_TRUE(w.isVisible());
    // Focus has left the closed editor, so this second Return gets through to the default button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(robo3D::gDefaultLimitMin[0][0], 17);
}

TEST_F(PreferencesWindowTest, ThePageShownIsTheOneChosenLastAndAClearedListTakesItsFirstRow) {
    PreferencesWindow& w = open();
    w.SelLb[1]->setCurrentRow(3);
    EXPECT_EQ(w.shownPage(), w.Gbi[3]);
    EXPECT_EQ(w.SelLb[0]->currentRow(), 0);  // still highlighted
    w.SelLb[0]->setCurrentRow(2);
    EXPECT_EQ(w.shownPage(), w.Gb[2]);
    EXPECT_EQ(w.SelLb[1]->selectedItems().first()->text(), "Zero point");
    // List 1 goes first because a page of list 0 is showing: clearing list 1 must switch to
    // Gbi[0], and clearing list 0 must then switch back to Gb[0]. Each round therefore has to
    // change the page.
    for (int l : {1, 0}) {
        w.SelLb[l]->clearSelection();
        ASSERT_EQ(w.SelLb[l]->selectedItems().size(), 1);
        EXPECT_EQ(w.SelLb[l]->selectedItems().first()->text(), l ? "Motor Information" : "Editor Text");
        EXPECT_EQ(w.shownPage(), l ? w.Gbi[0] : w.Gb[0]);
    }
}

TEST_F(PreferencesWindowTest, NamesDialogOkKeepsTheShownTypeCancelChangesNothingAndBlankIsRefused) {
    PreferencesWindow& w = open();
    ASSERT_TRUE(ready());
    // A type other than 0, so that falling back to the first row after the dialog would be
    // noticed.
    w.RoboPM->setCurrentIndex(2);
    ASSERT_EQ(w.RoboType(), 2);

    whenNamesDialogOpens([](RobotNameWindow& d) {
        EXPECT_EQ(d.size(), QSize(300, 202));
        EXPECT_EQ(d.windowTitle(), "Robot Name");
        EXPECT_EQ(d.mSelect, 2);
        d.RnEF[1]->setText("Changed");
        d.PushButton2->click();
    });
    // The edit row is a command, not a type: once the dialog closes, the popup must stand on row 2
    // again.
    w.RoboPM->setCurrentIndex(PreferencesWindow::kEditRoboNameRow);
    EXPECT_EQ(robo3D::gRoboName[1], "Custom Type 1");
    EXPECT_EQ(w.RoboPM->currentIndex(), 2);
    EXPECT_EQ(w.RoboType(), 2);

    whenNamesDialogOpens([](RobotNameWindow& d) {
        // Spaces alone count as blank. The refusal gives one message and leaves the dialog open
        // for another try.
        d.RnEF[3]->setText("  ");
        d.PushButton1->click();  // refused: stays open
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(platform::recordingUiSink().messages.size(), 1);
        save(d, QStringLiteral("prefswindow_names.png"));
        d.RnEF[3]->setText("Alpha");
        // Two types may share a name; only blank ones are refused.
        d.RnEF[0]->setText("Same");
        d.RnEF[1]->setText("Same");
        d.PushButton1->click();
    });
    w.RoboPM->setCurrentIndex(PreferencesWindow::kEditRoboNameRow);
    EXPECT_EQ(rows(w.RoboPM).mid(0, 4), QStringList({"Same", "Same", "Custom Type 2", "Alpha"}));
    EXPECT_EQ(w.RoboPM->currentIndex(), 2);
    EXPECT_EQ(w.RoboType(), 2);
    // The dialog's OK writes the shared names at once, before the window's own OK, so the window's
    // Cancel has something to undo.
    EXPECT_EQ(robo3D::gRoboName[3], "Alpha");

    // Cancel of the window brings the old names back.
    w.CancelPB->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(robo3D::gRoboName[0], "Default Type");
    EXPECT_EQ(robo3D::gRoboName[3], "Custom Type 3");
}

TEST_F(PreferencesWindowTest, EscapeAndTheWindowManagersCloseActAsCancel) {
    // Captured once for both rounds, so the second round also fails if the first left anything
    // behind.
    const IndividualState opening = IndividualState::Capture();
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        PreferencesWindow& w = open();
        ASSERT_TRUE(ready());
        dynamic_cast<MotorInformationPage*>(w.Gbi[0])->sLb->setText(0, 2, QStringLiteral("Edited"));
        // Leaving type 0 writes its edited page to the shared settings. Without this the final
        // comparison would hold even if Cancel restored nothing.
        w.RoboPM->setCurrentIndex(1);  // type 0 applied on leaving
        ASSERT_EQ(robo3D::gDefaultName[0][2], "Edited");
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(IndividualState::Capture(), opening);
    }
}

TEST_F(PreferencesWindowTest, OkRebuildsThePaletteAndEveryCodeWindowOnTheirOwnRowsAndSaves) {
    TransmitWindow palette;
    std::array<CodeWindow*, 2> code{new CodeWindow, new CodeWindow};
    std::array<std::shared_ptr<roboMODEL>, 2> model;
    // Two different types, neither of them 0, so a refresh that reset the windows or gave both the
    // same type would show.
    const int types[] = {1, 3};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(code[i]->OpenRoboDoc());
        code[i]->show();
        code[i]->RobotPane->logic().SetWindowRoboType(types[i]);
        // Holding the old model keeps its address in use, so a different pointer after OK proves
        // that a new one was built.
        model[i] = code[i]->RobotPane->logic().mRobo;
    }
    PreferencesWindow& w = open();
    ASSERT_TRUE(ready());
    whenNamesDialogOpens([](RobotNameWindow& d) {
        d.RnEF[3]->setText("Alpha");
        d.PushButton1->click();
    });
    w.RoboPM->setCurrentIndex(PreferencesWindow::kEditRoboNameRow);
    // Nothing outside the window sees the name before OK.
    EXPECT_EQ(menuTexts(code[0]->RobotPane->ZeroSelBB).value(3), "Custom Type 3");
    w.OkPB->click();
    EXPECT_FALSE(w.isVisible());
    // No message means that no file failed to save.
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
    const QStringList names{"Default Type", "Custom Type 1", "Custom Type 2", "Alpha"};
    for (int i = 0; i < 2; ++i) {
        QStringList expected = names;
        // The first window expects "Custom Type 1*", the second "Alpha*", as its own type 3 is the
        // renamed one.
        expected[types[i]] += "*";
        EXPECT_EQ(menuTexts(code[i]->RobotPane->ZeroSelBB), expected);
        EXPECT_EQ(code[i]->RobotPane->logic().mRoboType, types[i]);
        EXPECT_NE(code[i]->RobotPane->logic().mRobo, model[i]);  // rebuilt
        // The pane is the sole owner of its new model; the two windows do not share one.
        EXPECT_EQ(code[i]->RobotPane->logic().mRobo.use_count(), 1);
    }
    // The tick is dropped because only the name matters here, not which type the palette has
    // chosen.
    EXPECT_EQ(menuTexts(palette.ZeroSelBB).value(3).remove('*'), "Alpha");
    QFile model3D(robo3D::Model3DFolder() + "/" + robo3D::kModel3DFileName);
    ASSERT_TRUE(model3D.open(QIODevice::ReadOnly));
    EXPECT_TRUE(model3D.readAll().contains("Alpha"));
    // One answer for each code window closed below.
    platform::recordingUiSink().answers = {2, 2};  // Don't Save
    for (CodeWindow* c : code) c->close();
    QApplication::processEvents();
}

TEST_F(PreferencesWindowTest, OkWithAReadOnlySettingsFileNamesTheFilesNotWrittenAndStillCloses) {
    // Saves first so that the file exists and its removal can be asserted.
    ASSERT_TRUE(PrefsSession::SaveAll().isEmpty());
    const QString zero = dazaRorirUtil::gZeroPref->mFile;
    ASSERT_TRUE(QFile::remove(zero));
    // A folder with something in it now stands at the file's path, so the file can be neither
    // opened for writing nor renamed into place.
    ASSERT_TRUE(QDir().mkpath(zero + "/blocked"));  // cannot be replaced, even by root
    PreferencesWindow& w = open();
    ASSERT_TRUE(ready());
    w.OkPB->click();
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    const QString text = platform::recordingUiSink().messages[0].message;
    EXPECT_TRUE(text.contains("KV7Zero.Pref")) << text.toStdString();
    // Only the file that failed is named; the others were still written.
    EXPECT_FALSE(text.contains("KV7Basic.Pref"));
}

TEST_F(PreferencesWindowTest, ThePreferencesMenuItemOpensTheWindowModally) {
    bool seen = false;
    // Queued before the menu action, which blocks until the window closes. `seen` starts false, so
    // a timer that never ran fails the test too.
    QTimer::singleShot(50, [&] {
        PreferencesWindow* w = PreferencesWindow::Current();
        ASSERT_NE(w, nullptr);
        seen = w->isVisible() && w->isModal();
        w->CancelPB->click();
    });
    EXPECT_TRUE(app->menuAction(QStringLiteral("FilePreferences"), 0));
    EXPECT_TRUE(seen);
    EXPECT_EQ(PreferencesWindow::Current(), nullptr);
}

}  // namespace
