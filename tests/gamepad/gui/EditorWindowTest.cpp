// The game-pad editor on SDL's virtual pad: the element list with live
// values, a rule added, set and saved byte for byte, the test line, the rule
// group's fields, Del, the close prompt, and the editor without any device.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <sys/resource.h>

#include "PadTestSupport.h"
#include "gamepad/GameInput.h"
#include "gamepad/gui/GamePadControlWindow.h"
#include "gamepad/gui/GamePadEditorWindow.h"
#include "gamepad/rbPadMgrClass.h"
#include "support/EditMenuCheck.h"
#include "support/FileSizeLimit.h"
#include "support/controller/LinkTestUtil.h"

using namespace gamepad;
using namespace padtest;

namespace {

// Drives the editor window against a virtual pad and checks its widgets, the files it writes and
// the messages caught by the recording sink. Most tests write any setting file first, call open(),
// build a rule with addRule() and read it back with ruleRow(). Pad changes made with press() are
// looked at after a hand-run Timer1_Action(), so those checks don't wait for the timer. The window
// is a shared instance: PadTest::TearDown deletes what a test leaves behind, and a test that needs
// a second window must get rid of the first one itself.
class EditorTest : public PadTest {
protected:
    GamePadEditorWindow& open() {
        // A test that expects an entry in LoadPM has to write its setting file before this call.
        // The device check is an EXPECT because gtest's ASSERT macros can't be used in a function
        // that returns a value.
        GamePadEditorWindow* w = GamePadEditorWindow::Instance();
        EXPECT_EQ(w->DevicePop->currentText(), kPadName);
        return *w;
    }
    // Adds a rule for element row `row` and sets it from the fields given.
    static void addRule(GamePadEditorWindow& w, int row, const QString& variable, const QString& number) {
        // The order matters: the selected row decides which element Add takes, Add fills the
        // rule's fields, and Set then writes the edited fields into the rule.
        w.ElementLB->selectRow(row);
        w.AddBB->click();
        w.VarEF->setCurrentText(variable);
        w.NumEF->setText(number);
        w.SetPB->click();
    }
    // The five cells are element, value, variable, mask and number, in the order PadRuleRow takes
    // them. A row that doesn't exist gives an empty list, so a caller that indexes the result must
    // know the row is there.
    static QStringList ruleRow(GamePadEditorWindow& w, int row) {
        QStringList cells;
        QTreeWidgetItem* item = w.PadLB->topLevelItem(row);
        for (int c = 0; c < 5 && item; ++c) cells << item->text(c);
        return cells;
    }
};

TEST_F(EditorTest, AddSetAndSaveWriteTheSettingByteForByte) {
    GamePadEditorWindow& w = open();
    EXPECT_EQ(w.windowTitle(), "Game Pad Editor[*]");
    // Seven rows are 2 axes, 4 buttons and 1 hat, in that order. Button 1 is therefore row 2 + 1 =
    // 3, the row used in most of these tests.
    ASSERT_EQ(w.ElementLB->rowCount(), 7);
    EXPECT_EQ(w.ElementLB->item(3, 1)->text(), "Button 1");
    EXPECT_EQ(w.ElementLB->item(3, 2)->text(), "0");
    EXPECT_TRUE(w.AddBB->isEnabled()) << "row 0 is selected";
    // The name field is locked while there is no rule, even though it already proposes a name.
    EXPECT_FALSE(w.FileEF->isEnabled());
    EXPECT_EQ(w.FileEF->text(), "0001");
    EXPECT_FALSE(w.mState.mDirty) << "a new window is clean";
    EXPECT_EQ(w.SavePB->text(), "Save");

    // The press changes only SDL's virtual button; the live value in column 2 is read after the
    // tick below.
    press(1, true);
    w.Timer1_Action();
    EXPECT_EQ(w.ElementLB->item(3, 2)->text(), "1");

    addRule(w, 3, QStringLiteral("RCIN(1)"), QStringLiteral("10"));
    // The first cell joins the element's row number and its label. The mask is 0 because addRule()
    // leaves that field alone.
    EXPECT_EQ(ruleRow(w, 0), (QStringList{"3: Button 1", "1", "RCIN(1)", "0", "10"}));
    EXPECT_EQ(w.DirectlyPM->currentText(), "Fixed");
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_FALSE(w.DevicePop->isEnabled()) << "the rules belong to this device";
    w.FileEF->setText(QStringLiteral("drive"));
    // Running the tick by hand brings the buttons up to date with the new name before SavePB is
    // read.
    w.Timer1_Action();
    ASSERT_TRUE(w.SavePB->isEnabled());
    w.SavePB->click();

    // The path is built from the Documents override, the pad's name as a folder, and the typed
    // name with .txt added.
    const QString saved = mHome.filePath(QStringLiteral("Tavisk Utilities/KV7/GamePad/KV7 Test Pad/drive.txt"));
    // The whole file is compared with a stored one, so a change in order, spacing or line ends of
    // the format fails here.
    EXPECT_EQ(readFile(saved), readFile(QStringLiteral(KV7_TEST_DATA "/gamepad/drive.txt")));
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_FALSE(w.SavePB->isEnabled());
    EXPECT_FALSE(w.mState.mDirty);
    EXPECT_TRUE(sink().messages.isEmpty());

    // The test reads the saved file and follows the pad.
    w.ResCB->setChecked(true);
    // mRPM is set exactly while the test runs, so it serves as the sign of on and off.
    ASSERT_TRUE(w.mRPM);
    w.Timer1_Action();
    // Button 1 is still down from the press above, so the rule's value 1 matches and RCIN(1) gets
    // its number 10. After the release nothing matches and the variable reads 0.
    EXPECT_EQ(w.ResCB->text(), "RCIN(1)=10  ");
    press(1, false);
    w.Timer1_Action();
    EXPECT_EQ(w.ResCB->text(), "RCIN(1)=0  ");
    w.ResCB->setChecked(false);
    EXPECT_FALSE(w.mRPM);
    w.Timer1_Action();
    EXPECT_EQ(w.ResCB->text(), "RCIN(1)=0  ") << "the last text stands";

    w.show();
    ASSERT_TRUE(w.grab().save(shotPath("gamepad_editor.png")));
}

// A new account has no Documents folder: the save makes it with the rest.
TEST_F(EditorTest, SaveMakesTheDocumentsFolderWhenHomeHasNone) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    // qgetenv() gives an empty array both for an unset variable and for an empty one, so whether
    // it was set has to be remembered apart.
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    // On a Linux desktop user-dirs.dirs in this folder can name another Documents folder. Pointing
    // it into the new home keeps the real account's choice out of the test.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    // Takes the place of the folder that SetUp had set, so that Documents is worked out from HOME.
    // The two asserts below make sure that it lies in the new home and doesn't exist yet.
    platform::SpecialFolders::setOverride(platform::SpecialFolders::Documents, QString());
    const QString documents = home.filePath(QStringLiteral("Documents"));
    ASSERT_EQ(platform::SpecialFolders::path(platform::SpecialFolders::Documents), documents);
    ASSERT_FALSE(QFileInfo::exists(documents));

    GamePadEditorWindow& w = open();
    addRule(w, 3, QStringLiteral("RCIN(1)"), QStringLiteral("10"));
    w.FileEF->setText(QStringLiteral("drive"));
    w.Timer1_Action();
    ASSERT_TRUE(w.SavePB->isEnabled());
    QTest::mouseClick(w.SavePB, Qt::LeftButton);
    const QString saved = documents + QStringLiteral("/Tavisk Utilities/KV7/GamePad/KV7 Test Pad/drive.txt");
    // The results go into locals here and are judged once the environment is back, since the
    // variables belong to the whole process and later tests read them too.
    const bool written = QFileInfo::exists(saved);
    const qsizetype messages = sink().messages.size();

    qputenv("HOME", oldHome);
    if (hadConfig) qputenv("XDG_CONFIG_HOME", oldConfig);
    else qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(written) << saved.toStdString();
    EXPECT_EQ(messages, 0) << "no failure to report";
    EXPECT_FALSE(w.mState.mDirty);
}

TEST_F(EditorTest, TestingBeforeAnySaveBeepsAndStaysOff) {
    GamePadEditorWindow& w = open();
    w.ResCB->setChecked(true);
    // The box unticks itself: the test works from the saved file, and this window has neither
    // saved nor loaded one.
    EXPECT_FALSE(w.ResCB->isChecked());
    EXPECT_FALSE(w.mRPM);
    EXPECT_EQ(sink().beeps, 1);
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_EQ(sink().messages[0].message, "Need save...");
}

TEST_F(EditorTest, SelectingARuleShowsItsFieldsAndSetWritesThemBack) {
    // Rules 0 and 2 share RCIN(2) with a rule for RCIN(1) between them, which the mask check
    // further down relies on. The three rules also cover a direct number, a value with a range and
    // a plain one.
    const QString file = writeSetting(
        QStringLiteral("rules.txt"),
        {{"0: Axis 0", "1", "RCIN(2)", "0", "D8"}, {"1: Axis 1", "10 - 3", "RCIN(1)", "0", "12"},
         {"2: Button 0", "1", "RCIN(2)", "0", "1"}});
    GamePadEditorWindow& w = open();
    ASSERT_EQ(w.LoadPM->count(), 1);
    // Loading by path fills the name field with the file's base name and leaves the window
    // unchanged, so closing now would not ask.
    w.LoadGamePadSet(file);
    EXPECT_EQ(w.FileEF->text(), "rules");
    EXPECT_FALSE(w.mState.mDirty);
    ASSERT_EQ(w.PadLB->topLevelItemCount(), 3);
    EXPECT_EQ(w.VarEF->count(), 30);
    EXPECT_EQ(w.VarEF->itemText(9), "ETX \"A\"");

    w.PadLB->setCurrentItem(w.PadLB->topLevelItem(0));
    // A number cell of D8 is shown as a mode in DirectlyPM, and the number field is locked while
    // that mode holds.
    EXPECT_EQ(w.DirectlyPM->currentText(), "Directly (8bit)");
    EXPECT_EQ(w.NumEF->text(), "D8");
    EXPECT_FALSE(w.NumEF->isEnabled());
    EXPECT_TRUE(w.PadGB->isEnabled());

    w.PadLB->setCurrentItem(w.PadLB->topLevelItem(1));
    EXPECT_EQ(w.DirectlyPM->currentText(), "Fixed");
    EXPECT_TRUE(w.NumEF->isEnabled());
    // The cell "10 - 3" is split at the dash: 10 goes to ValEF, 3 to RangEF, and RangCB is ticked.
    // Set has to join them to the same text again, or a rule would change just by being confirmed.
    EXPECT_TRUE(w.RangCB->isChecked());
    EXPECT_TRUE(w.RangEF->isEnabled());
    EXPECT_EQ(w.ValEF->text(), "10");
    EXPECT_EQ(w.RangEF->text(), "3");
    w.SetPB->click();
    EXPECT_EQ(ruleRow(w, 1)[1], "10 - 3");

    // The "x" button and the modes.
    for (const auto& [in, out] : {std::pair{"3", "252"}, {"300", "211"}, {"D", "255"}, {"-1", "0"}}) {
        // The button replaces the number by 255 minus its low byte. 3 gives 252; 300 has the low
        // byte 44 and gives 211; -1 has the low byte 255 and gives 0. The letter D counts as 0 and
        // gives 255.
        w.NumEF->setText(QString::fromLatin1(in));
        w.BevelButton1->click();
        EXPECT_EQ(w.NumEF->text(), QString::fromLatin1(out)) << in;
    }
    w.DirectlyPM->setCurrentIndex(kDirectly);
    // Choosing the direct mode overwrites the number with D. Going back to Fixed does not restore
    // the earlier number, which was 0 after the loop, but starts at 1.
    EXPECT_EQ(w.NumEF->text(), "D");
    EXPECT_FALSE(w.NumEF->isEnabled());
    w.DirectlyPM->setCurrentIndex(kFixed);
    EXPECT_EQ(w.NumEF->text(), "1");

    // A mask on one "RCIN(2)" rule reaches every rule of that variable only.
    w.PadLB->setCurrentItem(w.PadLB->topLevelItem(0));
    w.FreeEF->setCurrentText(QStringLiteral("255"));
    // The mask belongs to the variable, not to the single rule, so one Set changes rows 0 and 2
    // together.
    w.SetPB->click();
    EXPECT_EQ(ruleRow(w, 0)[3], "255");
    EXPECT_EQ(ruleRow(w, 1)[3], "0");
    EXPECT_EQ(ruleRow(w, 2)[3], "255");
    EXPECT_TRUE(w.mState.mDirty);

    // Del: the last, the first, the only one.
    w.PadLB->setCurrentItem(w.PadLB->topLevelItem(2));
    w.DelBB->click();
    // With the last of three rules gone the selection steps back from 2 to 1. Both mRules.selected
    // and the tree's current item have to follow, as they are separate records of the same choice.
    EXPECT_EQ(w.mRules.selected, 1);
    EXPECT_EQ(w.PadLB->currentItem(), w.PadLB->topLevelItem(1));
    w.PadLB->setCurrentItem(w.PadLB->topLevelItem(0));
    w.DelBB->click();
    EXPECT_EQ(ruleRow(w, 0)[0], "1: Axis 1") << "the row that moved up";
    // Deleting the first rule keeps index 0 selected, which now names the rule that moved up, so
    // another Del works without a new click.
    EXPECT_EQ(w.mRules.selected, 0);
    w.DelBB->click();
    EXPECT_EQ(w.PadLB->topLevelItemCount(), 0);
    // With no rule left the fields, Del and the file name are locked, and the device can be chosen
    // again because no rule is tied to it.
    EXPECT_FALSE(w.PadGB->isEnabled());
    EXPECT_FALSE(w.DelBB->isEnabled());
    EXPECT_FALSE(w.FileEF->isEnabled());
    EXPECT_TRUE(w.DevicePop->isEnabled());
}

// A setting chosen from the load menu and a rule clicked, as the user does;
// then the Edit menu over each field of the rule.
TEST_F(EditorTest, TheEditMenuCopiesAndSelectsInTheFocusedField) {
    writeSetting(QStringLiteral("rules.txt"), {{"1: Axis 1", "10 - 3", "RCIN(1)", "0", "12"}});
    GamePadEditorWindow& w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.LoadPM->count(), 1);
    QTest::mouseClick(w.LoadPM, Qt::LeftButton);
    QAbstractItemView* choices = w.LoadPM->view();
    // The popup's list is a window of its own, and keys sent before it is exposed could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(choices->window()));
    // The list takes a click only after the double-click time; keys at once.
    QTest::keyClick(choices, Qt::Key_Down);
    QTest::keyClick(choices, Qt::Key_Return);
    ASSERT_EQ(w.FileEF->text(), "rules");
    ASSERT_EQ(w.PadLB->topLevelItemCount(), 1);
    // visualItemRect() is in viewport coordinates, so the click has to go to the viewport and not
    // to the tree itself.
    QTest::mouseClick(w.PadLB->viewport(), Qt::LeftButton, {}, w.PadLB->visualItemRect(w.PadLB->topLevelItem(0)).center());
    // The setting was chosen for this: a range and a plain number make both fields editable, so
    // the menu check can reach them.
    ASSERT_TRUE(w.RangEF->isEnabled() && w.NumEF->isEnabled());
    const QStringList faults = editmenucheck::EditMenuFaults(&w, QStringLiteral("Game pad editor"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(EditorTest, ALoadedSettingClosesWithoutAskingAndAVanishedFileBeeps) {
    const QString file = writeSetting(QStringLiteral("drive.txt"), {{"3: Fire", "1", "RCIN(1)", "", "10"}});
    GamePadEditorWindow& w = open();
    ASSERT_EQ(w.LoadPM->count(), 1);
    w.LoadPM->setCurrentIndex(0);
    // The handler is called directly, so it runs even where the index was 0 already.
    w.LoadPM_Change();
    EXPECT_EQ(w.ElementLB->item(3, 1)->text(), "Button 1") << "the file's label";
    // The rule keeps its own name Fire although the element's label is Button 1, and the blank
    // mask arrives as 0.
    EXPECT_EQ(ruleRow(w, 0), (QStringList{"3: Fire", "1", "RCIN(1)", "0", "10"}));
    EXPECT_FALSE(w.DevicePop->isEnabled());
    EXPECT_TRUE(w.FileEF->isEnabled());
    EXPECT_FALSE(w.isWindowModified());
    QFile::remove(file);
    // Loading a file that is gone gives one beep and no message, and leaves the rules of the
    // earlier load in place.
    w.LoadPM_Change();
    EXPECT_EQ(sink().beeps, 1);
    EXPECT_EQ(w.PadLB->topLevelItemCount(), 1) << "nothing changes";
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(sink().messages.isEmpty()) << "no question after a load";
}

// The test of a damaged file shows the note of the editor's load again.
TEST_F(EditorTest, TestingADamagedFileShowsTheLoadsNote) {
    const QString file = writeSetting(QStringLiteral("drive.txt"), {{"3: Button 1", "1", "RCIN(1)", "0", "10"}});
    // The file holds number and mask as one pair, here 10/0. Only the mask is spoilt, so the rest
    // of the rule can still be read.
    ASSERT_TRUE(replaceInFile(file, "10/0", "10/zero"));
    GamePadEditorWindow& w = open();
    w.show();
    ASSERT_EQ(w.LoadPM->count(), 1);
    ASSERT_TRUE(chooseRow(w.LoadPM, 0));
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_EQ(sink().messages[0].explanation, "line 28: the mask \"zero\" is not a number");
    QTest::mouseClick(w.ResCB, Qt::LeftButton, {}, QPoint(6, w.ResCB->height() / 2));  // on its box
    ASSERT_TRUE(w.ResCB->isChecked());
    ASSERT_TRUE(w.mRPM);
    // Ticking the box reads the file anew, so the same note comes a second time with the same
    // text.
    ASSERT_EQ(sink().messages.size(), 2);
    EXPECT_EQ(sink().messages[1].message, sink().messages[0].message);
    EXPECT_EQ(sink().messages[1].explanation, sink().messages[0].explanation);
    w.Timer1_Action();
    // The rule survives its unreadable mask. Its variable is listed, with 0 because the button is
    // up.
    EXPECT_EQ(w.ResCB->text(), "RCIN(1)=0  ") << "what could be read is tested";
}

// The test line evaluated and wrote out every variable of the setting 40
// times a second, a core kept busy, and ran past the window's edge.
TEST_F(EditorTest, TestingALargeSettingEvaluatesOnlyTheLineItShows) {
    // Each rule has a variable of its own, V0 to V19999, so the result line would hold 20000
    // entries if it were written in full. The button stays up, so each of them is 0.
    QList<PadRuleRow> rules;
    for (int i = 0; i < 20000; ++i)
        rules.append({QStringLiteral("3: Button 1"), QStringLiteral("1"), QStringLiteral("V%1").arg(i),
                      QStringLiteral("0"), QString::number(i)});
    writeSetting(QStringLiteral("large.txt"), rules);
    GamePadEditorWindow& w = open();
    w.show();
    ASSERT_TRUE(chooseRow(w.LoadPM, 0));
    ASSERT_EQ(w.PadLB->topLevelItemCount(), 20000);
    QTest::mouseClick(w.ResCB, Qt::LeftButton, {}, QPoint(6, w.ResCB->height() / 2));
    ASSERT_TRUE(w.mRPM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ResCB->text().startsWith(QStringLiteral("V0=0  V1=0  ")); }, 20000));

    // The process's processor time over one second of the test running.
    const auto cpuMs = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        // User and system time are added, in milliseconds: seconds times 1000 plus microseconds
        // divided by 1000.
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
    };
    const double before = cpuMs();
    // An event loop lets the window's own timer run during the second; a plain sleep would block
    // it and measure nothing.
    QEventLoop second;
    QTimer::singleShot(1000, &second, &QEventLoop::quit);
    second.exec();
    // 250 ms in one second is a quarter of one core.
    EXPECT_LT(cpuMs() - before, 250.0) << "processor time in one second of testing";

    const QFontMetrics metrics(w.ResCB->font());
    EXPECT_LE(metrics.horizontalAdvance(w.ResCB->text()), w.ResCB->width()) << "one line, cut at the box";
    EXPECT_TRUE(w.rect().contains(w.ResCB->geometry()));
    ASSERT_TRUE(w.grab().save(shotPath("gamepad_editor_large_test.png")));
    QElapsedTimer untick;
    untick.start();
    // The click handles the untick before it returns, so the elapsed time covers stopping the test
    // of all 20000 rules.
    QTest::mouseClick(w.ResCB, Qt::LeftButton, {}, QPoint(6, w.ResCB->height() / 2));
    EXPECT_FALSE(w.mRPM);
    EXPECT_LT(untick.elapsed(), 300);
}

// A result past 32 bits was taken as typed and read as the nearest 32-bit
// value when tested.
TEST_F(EditorTest, TheResultFieldRefusesANumberPast32Bits) {
    GamePadEditorWindow& w = open();
    w.show();
    addRule(w, 3, QStringLiteral("RCIN(1)"), QStringLiteral("10"));
    ASSERT_TRUE(w.NumEF->isEnabled());
    // A key that would take the number out of range is refused and the earlier digits stay. Nine
    // nines fit and the tenth does not; 214748364 fits and a following 8 gives 2147483648, one too
    // many. With a minus sign the same digits are the lowest allowed number, and only the 9 after
    // them is refused.
    const struct { const char* typed; const char* kept; } cases[] = {
        {"99999999999", "999999999"},
        {"2147483648", "214748364"},
        {"2147483647", "2147483647"},
        {"-2147483648", "-2147483648"},
        {"-21474836489", "-2147483648"},
    };
    for (const auto& c : cases) {
        w.NumEF->selectAll();
        QTest::keyClick(w.NumEF, Qt::Key_Delete);
        // The digits are sent as keys because setText() on a QLineEdit doesn't ask a validator.
        QTest::keyClicks(w.NumEF, QString::fromLatin1(c.typed));
        EXPECT_EQ(w.NumEF->text(), QString::fromLatin1(c.kept)) << c.typed;
    }
}

// File > Close was disabled in the editor.
TEST_F(EditorTest, FileCloseClosesTheEditorAndAsksAboutChanges) {
    GamePadEditorWindow& w = open();
    w.show();
    addRule(w, 3, QStringLiteral("RCIN(1)"), QStringLiteral("10"));
    // The menu's enabled states are brought up to date by refresh(), so it comes before the item
    // is looked at.
    w.mMenuBar->refresh();
    QAction* close = w.mMenuBar->item(QStringLiteral("FileClose"));
    ASSERT_TRUE(close->isEnabled());
    sink().answers = {0};  // Cancel
    close->trigger();
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_EQ(sink().messages[0].message, "Save it ?");
    EXPECT_TRUE(w.isVisible());
    sink().answers = {2};  // No
    close->trigger();
    // The closed window is deleted through a posted event. Sending it here makes Current() null at
    // once, and w must not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GamePadEditorWindow::Current(), nullptr);
}

TEST_F(EditorTest, SetKeepsAnElementNameThatHoldsTheSeparator) {
    GamePadEditorWindow& w = open();
    w.ElementLB->item(2, 1)->setText(QStringLiteral("Fire: left"));
    EXPECT_FALSE(w.mState.mDirty) << "renaming is no change";
    w.ElementLB->selectRow(2);
    w.AddBB->click();
    // Only the first separator divides row number and name: "2: Fire: left" is element 2 with the
    // name "Fire: left". Splitting at the last one would cut the name.
    EXPECT_EQ(w.NameEF->text(), "Fire: left");
    w.SetPB->click();
    EXPECT_EQ(ruleRow(w, 0)[0], "2: Fire: left");

    // File > Save, enabled with Save.
    w.FileEF->setText(QStringLiteral("names"));
    w.Timer1_Action();
    // First the tick updates Save, then refresh() carries that state to the menu; the other way
    // round the menu would show the old state.
    w.mMenuBar->refresh();
    ASSERT_TRUE(w.mMenuBar->item(QStringLiteral("FileSave"))->isEnabled());
    w.mMenuBar->choose(QStringLiteral("FileSave"));
    const QByteArray saved = readFile(QDir(padFolder()).filePath(QStringLiteral("names.txt")));
    // The labels are written in element order, so the renamed element 2 stands directly before
    // Button 1, element 3.
    EXPECT_TRUE(saved.contains("ElementName\nFire: left\nElementName\nButton 1\n")) << saved.data();
    EXPECT_TRUE(saved.contains("PadName\n2: Fire: left\n"));
    w.mMenuBar->refresh();
    EXPECT_FALSE(w.mMenuBar->item(QStringLiteral("FileSave"))->isEnabled());
}

TEST_F(EditorTest, EditingANamePausesTheRefresh) {
    GamePadEditorWindow& w = open();
    w.show();
    ASSERT_TRUE(w.Timer1->isActive());
    w.ElementLB->editItem(w.ElementLB->item(3, 1));
    // The refresh stands still while a name is being edited and must start again afterwards, or
    // the live values would stay frozen.
    EXPECT_FALSE(w.Timer1->isActive());
    QWidget* editor = w.ElementLB->indexWidget(w.ElementLB->model()->index(3, 1));
    ASSERT_TRUE(editor);
    // The cell's editor opens with its text selected, so typing replaces "Button 1" instead of
    // adding to it.
    QTest::keyClicks(editor, QStringLiteral("Fire"));
    QTest::keyClick(editor, Qt::Key_Return);  // the view ends the edit on its next round
    EXPECT_TRUE(kv7test::WaitFor([&] { return w.Timer1->isActive(); }, 20000));
    EXPECT_EQ(w.ElementLB->item(3, 1)->text(), "Fire");
    EXPECT_FALSE(w.mState.mDirty) << "renaming is no change";
}

TEST_F(EditorTest, ClosingWithChangesAsks) {
    struct Case {
        const char* what;
        int answer;          // 0 Cancel, 1 Yes, 2 No
        QString name;
        bool fullDisk;
        bool staysOpen;
        bool written;
        int messages;        // besides the question
    };
    const Case cases[] = {
        {"Cancel keeps", 0, "drive", false, true, false, 0},
        {"No discards", 2, "drive", false, false, false, 0},
        {"Yes saves", 1, "drive", false, false, true, 0},
        {"Yes without a name", 1, "", false, true, false, 1},
        {"Yes with a leading dot", 1, ".drive", false, true, false, 1},
        {"Yes with a slash", 1, "a/b", false, true, false, 1},
        {"Yes when the file cannot be written", 1, "drive", true, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case that saves leaves drive.txt behind, so it is removed before each round;
        // otherwise c.written would be judged on an older file.
        QFile::remove(QDir(padFolder()).filePath(QStringLiteral("drive.txt")));
        sink().reset();
        GamePadEditorWindow& w = open();
        w.show();
        addRule(w, 3, QStringLiteral("RCIN(1)"), QStringLiteral("10"));
        w.FileEF->setText(c.name);
        sink().answers = {c.answer};
        bool closed = false;
        {
            std::optional<testsupport::FileSizeLimit> limit;
            // The limit lasts only for the inner block. It holds for the whole process, so it has
            // to be lifted before anything else is written.
            if (c.fullDisk) limit.emplace(1);
            closed = w.close();  // also the path of a quit: each window is asked to close
        }
        EXPECT_EQ(!closed, c.staysOpen);
        ASSERT_GE(sink().messages.size(), 1);
        EXPECT_EQ(sink().messages[0].message, "Save it ?");
        EXPECT_EQ(sink().messages[0].actionCaption, "Yes");
        EXPECT_EQ(sink().messages[0].alternateCaption, "No");
        EXPECT_EQ(sink().beeps, 1);
        // One message is the question itself; a save that fails after Yes adds one with the
        // reason.
        EXPECT_EQ(sink().messages.size(), 1 + c.messages);
        EXPECT_EQ(QFile::exists(QDir(padFolder()).filePath(QStringLiteral("drive.txt"))), c.written);
        if (c.staysOpen) {
            EXPECT_TRUE(w.mState.mDirty);
            // Closing this window would ask again, so it is deleted directly. The next round needs
            // a new window from Instance().
            delete &w;
        } else {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(GamePadEditorWindow::Current(), nullptr);
            EXPECT_FALSE(rbPadModule::gGIM) << "closing drops the shared devices";
        }
    }
}

TEST_F(EditorTest, WithoutAnyDeviceTheListsStayEmpty) {
    auto none = std::make_shared<FakeManager>();
    // The factory has to be in place before the first window asks for devices, and it is static,
    // so it is reset at the end for the tests that follow.
    GameInputManager::SetFactory([none] { return none; });
    GamePadEditorWindow* w = GamePadEditorWindow::Instance();
    EXPECT_EQ(w->DevicePop->count(), 0);
    EXPECT_EQ(w->ElementLB->rowCount(), 0);
    EXPECT_EQ(w->LoadPM->count(), 0);
    EXPECT_FALSE(w->AddBB->isEnabled());
    EXPECT_FALSE(w->ResCB->isEnabled());
    w->Timer1_Action();
    // The button is disabled, but its handler is called all the same: it must cope with having no
    // element to take.
    w->AddBB_Action();
    EXPECT_EQ(w->PadLB->topLevelItemCount(), 0);
    GamePadControlWindow control;
    EXPECT_EQ(control.DevicePop->count(), 0);
    EXPECT_EQ(control.LoadPM->count(), 0);
    EXPECT_FALSE(control.StartPB->isEnabled());
    // Start's handler likewise must leave mRPM unset when there is neither a device nor a setting.
    control.StartPB_Action();
    EXPECT_FALSE(control.mRPM);
    GameInputManager::SetFactory(nullptr);
}

// Save wrote over a setting that another program had changed since the
// editor loaded it, without a word.
TEST_F(EditorTest, SavingOverASettingChangedOnDiskAsksFirst) {
    const QString file = writeSetting(QStringLiteral("drive.txt"), {{"3: Fire", "1", "RCIN(1)", "", "10"}});
    GamePadEditorWindow& w = open();
    ASSERT_TRUE(chooseRow(w.LoadPM, 0));
    addRule(w, 3, QStringLiteral("RCIN(2)"), QStringLiteral("20"));
    writeSetting(QStringLiteral("drive.txt"), {{"3: Fire", "1", "RCIN(9)", "", "90"}});
    // Keeps the other program's version, so that the refused save can be shown to have left each
    // byte of it.
    const QByteArray outside = readFile(file);
    w.Timer1_Action();
    ASSERT_TRUE(w.SavePB->isEnabled());
    sink().answers = {0};  // Keep the File
    QTest::mouseClick(w.SavePB, Qt::LeftButton);
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_EQ(sink().messages[0].message, "\"drive.txt\" was changed by another program since this window read it.");
    EXPECT_EQ(readFile(file), outside);
    EXPECT_TRUE(w.isWindowModified());
    sink().answers = {1};  // Overwrite
    QTest::mouseClick(w.SavePB, Qt::LeftButton);
    // The second save asks once more: keeping the file does not count as having accepted the
    // change on disk.
    EXPECT_EQ(sink().messages.size(), 2);
    EXPECT_TRUE(readFile(file).contains("RCIN(2)"));
    EXPECT_FALSE(w.isWindowModified());
}

}  // namespace
