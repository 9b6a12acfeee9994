// The common pages as a user meets them: each page built on its own over a
// session, driven through its controls, and photographed.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "app/program/App.h"
#include "app/widgets/ShapeControl.h"
#include "app/widgets/UpDownArrows.h"
#include "platform/UiSink.h"
#include "prefswindow/CommonFixture.h"
#include "prefswindow/CommonSession.h"
#include "prefswindow/gui/EditorTextPage.h"
#include "prefswindow/gui/HelpTagPage.h"
#include "prefswindow/gui/ModelSettingsPage.h"
#include "prefswindow/gui/PoseSnapshotPage.h"
#include "prefswindow/gui/PreferencesWindow.h"
#include "servosetup/KV7ZeroPreferClass.h"
#include "support/FixedWidth.h"
#include <QListWidget>
#include <QStackedWidget>

using namespace prefswindow;

namespace {

// The page is shown and the pending events are run first, so that layout and painting have settled
// before the grab. A failed save is reported but does not stop the calling test.
void saveShot(QWidget& page, const char* name) {
    page.show();
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    EXPECT_TRUE(page.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/%1.png").arg(QLatin1String(name))));
}

class CommonPagesTest : public CommonSettingsFixture {
protected:
    void SetUp() override {
        CommonSettingsFixture::SetUp();
        // Comes after the base set-up so that messages raised there do not count towards a test's
        // own.
        platform::recordingUiSink().reset();
    }
};

TEST_F(CommonPagesTest, EditorTextOffersFixedFontsForHexAndPreviewsSizesAndColours) {
    dazaRorirUtil::InitializeTextUtil();  // the fonts of this machine
    auto& pref = dazaRorirUtil::Pref();
    ASSERT_FALSE(TextUtilModule::gFontProp.isEmpty());
    // Set before the session is made, because the session takes its page values from the settings
    // when it is constructed.
    pref.mHexTextFont = TextUtilModule::gFontProp.first();
    CommonSession s;
    EditorTextPage page(s, mChoosers);
    EXPECT_EQ(page.size(), QSize(400, 360));
    for (int row = 0; row < page.HexFontsPopup->count(); ++row) {
        const QString family = page.HexFontsPopup->itemText(row);
        EXPECT_NE(family, "System");
        QFont f(family);
        f.setPointSize(12);
        const QFontMetrics m(f);
        // Ten of the narrowest letters are as wide as ten of the widest only in a fixed-width
        // face, so this catches a proportional font offered for hex.
        EXPECT_EQ(m.horizontalAdvance("iiiiiiiiii"), m.horizontalAdvance("MMMMMMMMMM")) << family.toStdString();
    }
    EXPECT_EQ(page.SyntaxColorLB->item(6, 0)->text(), "Variable");
    EXPECT_EQ(page.SampleEF->toPlainText(), HexSample());
    EXPECT_TRUE(page.SampleEF->isReadOnly());

    // Choosing the row fires the page's own handler. At size 24 the colour rows grow to 28, which
    // leaves 4 pixels beyond the text height.
    page.FontSizePopup->setCurrentIndex(page.FontSizePopup->findText("24"));
    EXPECT_EQ(page.SyntaxColorLB->rowHeight(0), 28);
    EXPECT_EQ(page.SyntaxColorLB->font().pixelSize(), 24);
    page.HexFontSizePopup->setCurrentIndex(page.HexFontSizePopup->findText("16"));
    EXPECT_EQ(page.SampleEF->font().pixelSize(), 16);

    const auto opening = s.pages.syntaxColor;
    // The choosers hand these out in order: a colour for row 8, then nullopt, which stands for a
    // cancelled dialog at row 2.
    mChoosers.colorAnswers = {0x00AA55, std::nullopt};
    page.SyntaxColorLB->selectRow(8);
    page.SyntaxColorLB_DoubleClick();
    // The whole table is compared, not just entry 8, so a colour written to the wrong row would
    // show. The value packs red, green and blue from high to low: 0x00AA55 is red 0x00, green
    // 0xAA, blue 0x55.
    auto expected = opening;
    expected[8] = 0x00AA55;
    EXPECT_EQ(s.pages.syntaxColor, expected);
    EXPECT_EQ(page.SyntaxColorLB->item(8, 0)->foreground().color(), QColor(0x00, 0xAA, 0x55));
    // The selection is dropped after a choice and after a cancel alike, so that the highlight does
    // not hide the row's own colour.
    EXPECT_TRUE(page.SyntaxColorLB->selectedItems().isEmpty());
    page.SyntaxColorLB->selectRow(2);
    page.SyntaxColorLB_DoubleClick();  // cancelled
    EXPECT_EQ(s.pages.syntaxColor, expected);
    EXPECT_TRUE(page.SyntaxColorLB->selectedItems().isEmpty());

    // Until this call the edits live in the session. It carries them into the settings, where row
    // 8 of the colour list is mTextNotice.
    s.SetChangeCommon();
    EXPECT_EQ(pref.mSrcTextSize, 24);
    EXPECT_EQ(pref.mHexTextSize, 16);
    EXPECT_EQ(pref.mTextNotice, 0x00AA55u);
    saveShot(page, "prefs_editor_text");
}

// The stored default font, which no Linux system has, was shown as chosen
// and the hex sample drew it in a proportional face.
TEST_F(CommonPagesTest, AFontThatIsNotInstalledShowsItsFixedWidthStandIn) {
    dazaRorirUtil::InitializeTextUtil();  // the fonts of this machine
    auto& pref = dazaRorirUtil::Pref();
    pref.mSrcTextFont = QStringLiteral("No Such Face Anywhere");
    pref.mHexTextFont = QStringLiteral("No Such Face Anywhere");
    const QString standIn = MissingFontFamily();
    ASSERT_TRUE(DrawsFixedWidth(QFont(standIn))) << standIn.toStdString();
    ASSERT_TRUE(TextUtilModule::gFontProp.contains(standIn)) << standIn.toStdString();
    PreferencesWindow w;
    w.Prepare();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QListWidget* common = w.SelLb[0];
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list widget itself.
    QTest::mouseClick(common->viewport(), Qt::LeftButton, {}, common->visualItemRect(common->item(0)).center());
    auto* page = dynamic_cast<EditorTextPage*>(w.shownPage());
    // The cast gives null when the click brought up another page, and the lines below dereference
    // the result.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->FontsPopup->currentText(), standIn);
    EXPECT_EQ(page->HexFontsPopup->currentText(), standIn);
    EXPECT_TRUE(DrawsFixedWidth(page->SampleEF->font())) << QFontInfo(page->SampleEF->font()).family().toStdString();
    // The absent name must not be added as a row either, since it could then be picked as if it
    // were installed.
    EXPECT_EQ(page->HexFontsPopup->findText(QStringLiteral("No Such Face Anywhere")), -1);
    saveShot(*page, "prefs_editor_text_missing_font");
    QTest::mouseClick(w.OkPB, Qt::LeftButton);
    EXPECT_EQ(pref.mSrcTextFont, "No Such Face Anywhere") << "kept as read";
    EXPECT_EQ(pref.mHexTextFont, "No Such Face Anywhere");
}

TEST_F(CommonPagesTest, HelpTagEditsReachTheSettingsOnOkNotOnCancel) {
    const auto& pref = dazaRorirUtil::Pref();
    // Copied by value before the loop, because pref is a reference and will show the new values
    // afterwards.
    const bool tag = pref.mMotorNumHelpTag, joint = pref.mMotorNumJointName, limit = pref.mMotorNumLimitValue;
    // The pass without OK comes first, and the toggles reveal a leak from it. If tag starts true
    // and the first pass wrote false, the second would turn it back to true, and the check for
    // !tag below would fail.
    for (const bool ok : {false, true}) {
        CommonSession s;
        HelpTagPage page(s);
        page.show();
        page.MotorNumDistanceXEF->selectAll();
        QTest::keyClicks(page.MotorNumDistanceXEF, "-5");
        page.MotorNumDistanceYEF->selectAll();
        QTest::keyClicks(page.MotorNumDistanceYEF, "18");
        // The click lands 8 pixels from the left at mid-height, on the indicator. The centre of a
        // wide check box can lie beyond its label, where a click does nothing.
        for (QCheckBox* box : {page.MotorNumHTCB, page.JointNameCB, page.LimitValueCB})
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        if (ok) {
            s.SetChangeCommon();
            saveShot(page, "prefs_help_tag");
        }
    }
    EXPECT_EQ(pref.mMotorNumDistanceX, -5);
    EXPECT_EQ(pref.mMotorNumDistanceY, 18);
    EXPECT_EQ(pref.mMotorNumHelpTag, !tag);
    EXPECT_EQ(pref.mMotorNumJointName, !joint);
    EXPECT_EQ(pref.mMotorNumLimitValue, !limit);
}

// 99999999999 was stored as 2147483647 and shown after a restart cut to
// "'483647" at the field's left edge.
TEST_F(CommonPagesTest, HelpTagOffsetIsLimitedToWhatItsFieldShowsWhole) {
    auto& pref = dazaRorirUtil::Pref();
    // The typed numbers are too large for a 32-bit int on either side of zero, so both ends of the
    // range are tried, and each must settle on its limit.
    for (const auto& [typed, stored] : {std::pair{"99999999999", kHelpTagDistanceMax},
                                        std::pair{"-99999999999", -kHelpTagDistanceMax}}) {
        {
            // The inner scope ends this page and session before the next ones are made, so what is
            // shown afterwards can come only from the stored settings.
            CommonSession s;
            HelpTagPage page(s);
            page.show();
            page.MotorNumDistanceXEF->selectAll();
            QTest::keyClicks(page.MotorNumDistanceXEF, typed);
            s.SetChangeCommon();
        }
        EXPECT_EQ(pref.mMotorNumDistanceX, stored) << typed;
        CommonSession again;
        HelpTagPage page(again);
        page.show();
        QLineEdit* field = page.MotorNumDistanceXEF;
        EXPECT_EQ(field->text(), QString::number(stored));
        // Asks the style for the rectangle inside the frame, which is the room the text really
        // has. The field's full width would be too generous.
        QStyleOptionFrame option;
        option.initFrom(field);
        const QRect inside = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), inside.width()) << "shown whole";
    }
    // Written straight into the settings, past the field and its limit, so here it is the session
    // that must cut the value down while reading it.
    pref.mMotorNumDistanceX = 2147483647;  // a settings file written before the limit
    CommonSession old;
    EXPECT_EQ(old.pages.distanceX, QString::number(kHelpTagDistanceMax));
}

// Until OK, a number past the limit stayed in its field as typed, shown cut
// at the left edge ("9999999" of 99999999999), and text that is no number
// stayed as typed ("abc") while OK stored another value.
TEST_F(CommonPagesTest, HelpTagOffsetIsShownAsItIsStoredOnceItsFieldIsLeft) {
    CommonSession s;
    HelpTagPage page(s);
    page.show();
    // The window must be exposed before keyboard focus can move between the fields, and it is the
    // loss of focus that this test depends on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Numbers past either limit become the limit, leading digits are kept from mixed text (12abc
    // gives 12), and text without a number, or none at all, gives 0. The two fields take turns, so
    // each row starts by entering a field that was left.
    const struct {
        QLineEdit* field;
        const char* typed;
        QString shown;
    } rows[] = {{page.MotorNumDistanceXEF, "99999999999", QString::number(kHelpTagDistanceMax)},
                {page.MotorNumDistanceYEF, "-99999999999", QString::number(-kHelpTagDistanceMax)},
                {page.MotorNumDistanceXEF, "-25", QStringLiteral("-25")},
                {page.MotorNumDistanceYEF, "abc", QStringLiteral("0")},
                {page.MotorNumDistanceXEF, "12abc", QStringLiteral("12")},
                {page.MotorNumDistanceYEF, "", QStringLiteral("0")}};
    for (const auto& r : rows) {
        r.field->setFocus();
        r.field->selectAll();
        // Clearing by key matters for the last row: typing an empty string sends no keys, so the
        // old text would otherwise stay in the field.
        QTest::keyClick(r.field, Qt::Key_Backspace);
        QTest::keyClicks(r.field, r.typed);
        QTest::keyClick(r.field, Qt::Key_Tab);  // left for the next field
        EXPECT_EQ(r.field->text(), r.shown) << r.typed;
    }
    // What OK stores is what the fields show.
    s.SetChangeCommon();
    // The last row for each field decides: 12abc left 12 in X, and the emptied Y holds 0.
    EXPECT_EQ(dazaRorirUtil::Pref().mMotorNumDistanceX, 12);
    EXPECT_EQ(dazaRorirUtil::Pref().mMotorNumDistanceY, 0);
}

TEST_F(CommonPagesTest, PoseSnapshotArrowsStopAtTheEndsAndFolderWaitsForOk) {
    const QString stored = SnapPoseModule::gSnapPoseFolder;
    CommonSession s;
    PoseSnapshotPage page(s, mChoosers);
    EXPECT_EQ(page.QualityST->text(), "75%");
    EXPECT_EQ(page.PoseSaveFolderEF->toPlainText(), stored);
    // Starting one step short of the end shows both the step and the stop: 99 goes to 100 on the
    // first Up, and the other two change nothing. Likewise 26 goes down to 25 and stays there.
    page.QualitySlider->setValue(99);
    for (int i = 0; i < 3; ++i) emit page.UpDownArrows1->Up();
    EXPECT_EQ(page.QualitySlider->value(), 100);
    EXPECT_EQ(page.QualityST->text(), "100%");
    page.QualitySlider->setValue(26);
    for (int i = 0; i < 3; ++i) emit page.UpDownArrows1->Down();
    EXPECT_EQ(page.QualityST->text(), "25%");

    // An empty path stands for a cancelled folder dialog, so the first click must leave the field
    // as it was and the second takes the new folder.
    mChoosers.fileAnswers = {QString(), mHome.filePath("chosen")};
    page.PushButton6->click();  // cancelled
    EXPECT_EQ(page.PoseSaveFolderEF->toPlainText(), stored);
    page.PushButton6->click();
    EXPECT_EQ(page.PoseSaveFolderEF->toPlainText(), mHome.filePath("chosen"));
    page.PushButton5->click();
    EXPECT_EQ(page.PoseSaveFolderEF->toPlainText(), mHome.filePath("pictures/KV7Snap"));
    // SetChangeCommon has not been called, so the global still holds the old folder although the
    // field has changed twice.
    EXPECT_EQ(SnapPoseModule::gSnapPoseFolder, stored);
    saveShot(page, "prefs_pose_snapshot");
}

TEST_F(CommonPagesTest, ModelSettingsSpeedsBracketAndFloor) {
    CommonSession s;
    ModelSettingsPage page(s, mChoosers);
    page.show();
    // Emits editingFinished by hand, since focus does not leave the field here, and returns the
    // text as the page has corrected it.
    auto type = [](QLineEdit* field, const char* text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        emit field->editingFinished();
        return field->text();
    };
    EXPECT_EQ(type(page.HighSpeedEF, "15"), "15");
    // The lowest speed is 10, so 9 is raised to it. The angle unit stops at 4 in the same way,
    // whether reached by typing 3 or by the Down arrow.
    EXPECT_EQ(type(page.HighSpeedEF, "9"), "10");
    EXPECT_EQ(type(page.AngleUnitEF, "3"), "4");
    emit page.LittleArrows1->Down();
    EXPECT_EQ(page.AngleUnitEF->text(), "4");
    emit page.LittleArrows1->Up();
    EXPECT_EQ(page.AngleUnitEF->text(), "5");

    EXPECT_EQ(page.BracketRT->cursor().shape(), Qt::PointingHandCursor);
    const bool ticked = page.HasBracketCB->isChecked();
    QTest::mouseClick(page.ColorOval[2], Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(page.BracketRT->fillColor(), QColor(0x1E, 0x4B, 0xBE));
    // Picking a colour repaints the bracket sample but must not switch the bracket itself on or
    // off.
    EXPECT_EQ(page.HasBracketCB->isChecked(), ticked);

    // The file entry is the last row, so it is found from the count and not by a fixed index.
    const int fileRow = page.PopupMenu1->count() - 1;
    EXPECT_EQ(page.PopupMenu1->itemText(fileRow), "Select 3DMF File...");
    EXPECT_EQ(page.PopupMenu1->currentIndex(), -1);
    // The corrupt file comes first: it must raise one message and leave the default floor name in
    // place. The valid file then goes through the same path and replaces the name.
    mChoosers.fileAnswers = {kCorruptFloor, kValidFloor};
    page.PopupMenu1_Change(fileRow);
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_EQ(page.FloorDataNameST->text(), robo3D::kDefaultFloorName);
    page.PopupMenu1_Change(fileRow);
    EXPECT_EQ(page.FloorDataNameST->text(), "my.3dmf");
    saveShot(page, "prefs_model_settings");
    // Going back to a built-in floor has to undo the file choice, or OK would still install the
    // file.
    page.PopupMenu1_Change(1);
    EXPECT_EQ(page.FloorDataNameST->text(), "Green Rect 50x50x1");
    EXPECT_FALSE(s.pages.use3DMF);

    s.SetChangeCommon();
    EXPECT_EQ(robo3D::gHighSpeed, 10);
    EXPECT_EQ(robo3D::gAngleUnit, 5);
    EXPECT_EQ(robo3D::gBracketColor, (robo3D::Color{0x1E, 0x4B, 0xBE}));
    // The valid file was chosen and then dropped before OK, so no copy of it may have been left in
    // the settings folder.
    EXPECT_FALSE(QFileInfo::exists(CommonSession::InstalledFloorPath()));
}

TEST_F(CommonPagesTest, WindowAppliesTheCommonPagesOnOkAndLeavesThemOnCancel) {
    dazaRorirUtil::gZeroPref = std::make_unique<servosetup::KV7ZeroPreferClass>();
    const QString storedFolder = SnapPoseModule::gSnapPoseFolder;
    const int storedX = dazaRorirUtil::Pref().mMotorNumDistanceX;
    // The window builds its pages itself, so the test cannot pass them its choosers as the tests
    // above do and installs them globally instead.
    platform::Choosers::install(&mChoosers);
    // Cancel runs first, while the settings still hold the values noted above. Running OK first
    // would change what the cancelled pass is compared with.
    for (const bool ok : {false, true}) {
        PreferencesWindow w;
        w.Prepare();
        w.show();
        auto* help = qobject_cast<HelpTagPage*>(w.Gb[1]);
        auto* snap = qobject_cast<PoseSnapshotPage*>(w.Gb[2]);
        auto* model = qobject_cast<ModelSettingsPage*>(w.Gb[3]);
        ASSERT_TRUE(help && snap && model && qobject_cast<EditorTextPage*>(w.Gb[0]));
        EXPECT_EQ(w.shownPage(), w.Gb[0]);
        help->MotorNumDistanceXEF->setText(QStringLiteral("-5"));
        snap->PushButton5->click();
        mChoosers.fileAnswers = {kValidFloor};
        model->PopupMenu1_Change(model->PopupMenu1->count() - 1);
        if (ok) {
            // Brings the model page to the front for the picture. The edits above were made on
            // pages that were not in front, and OK must collect those too.
            w.SelLb[0]->setCurrentRow(3);
            QApplication::processEvents();
            QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
            EXPECT_TRUE(w.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/prefs_window_model_settings.png")));
            w.OkPB->click();
        } else {
            w.CancelPB->click();
            EXPECT_EQ(dazaRorirUtil::Pref().mMotorNumDistanceX, storedX);
            EXPECT_EQ(SnapPoseModule::gSnapPoseFolder, storedFolder);
            EXPECT_EQ(robo3D::gFloorName, robo3D::kDefaultFloorName);
            EXPECT_FALSE(QFileInfo::exists(CommonSession::InstalledFloorPath()));
        }
    }
    // Taken out again because mChoosers belongs to the fixture and the global pointer would
    // outlive it.
    platform::Choosers::install(nullptr);
    EXPECT_EQ(dazaRorirUtil::Pref().mMotorNumDistanceX, -5);
    EXPECT_EQ(SnapPoseModule::gSnapPoseFolder, mHome.filePath("pictures/KV7Snap"));
    EXPECT_EQ(robo3D::gFloorName, "my.3dmf");
    // Compares contents and not just existence, so a truncated or altered copy of the chosen floor
    // would fail.
    EXPECT_EQ(bytesOf(CommonSession::InstalledFloorPath()), bytesOf(kValidFloor));
}

}  // namespace
