// The robot half of the code window without widgets: the pose follower,
// the grounding directives, the pose menu, the MOVE line, robot types and
// the view settings, on a headless space.
#include "model3d/model/ModelTestSupport.h"

#include "codewindow/editing/EditBuffer.h"
#include "codewindow/robotview/GroundingDirective.h"
#include "codewindow/robotview/RobotView.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

using robotview::RobotView;

namespace {

QString Cr(std::initializer_list<const char*> lines) {
    QStringList l;
    for (const char* s : lines) l << QString::fromUtf8(s);
    return l.join(QLatin1Char('\r'));
}

// Each test gets a fresh view on an empty space, already opened. The callbacks store what the view
// tells its buttons and menus, so a test can compare the model's state with what the user would
// see.
class RobotViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        modeltest::ResetConfiguration();
        robo3D::gDefaultRoboType = 0;
        platform::Log::clear();
        // The callbacks have to be in place before Open, because opening already reports
        // grounding, type and picture through them. The help tag is stored just when the view asks
        // for it, so it can lag behind the letter.
        view.controls.showGrounding = [this](int g, bool tip) {
            letter = robotview::GroundingLetter(g);
            if (tip) helpTag = robotview::GroundingHelpTag(g);
            ++groundingShown;
        };
        // The view must hold mInitRoboType up while it sets the menu from code. A menu that reacts
        // to being set would otherwise count as the user choosing a type.
        view.controls.showRoboType = [this](int t) {
            EXPECT_TRUE(view.mInitRoboType);
            menuType = t;
        };
        view.controls.setZeroPic = [this](int t) { zeroPic = t; };
        view.Open();
    }
    double Joint(int c) const { return view.mRobo->mMotor[size_t(c)]->GetAngle(); }
    // The caret on a line of the buffer, nothing selected.
    void Caret(editing::StringBuffer& b, int line) { b.setSelection(b.lineStart(line), 0); }

    RobotView view{std::make_shared<scene::Space3D>()};
    // The starting values differ from what Open should report (R, type 0, picture 0), so the
    // checks after opening fail if a callback was not called.
    QString letter = QStringLiteral("N"), helpTag;
    int groundingShown = 0, menuType = -1, zeroPic = -1;
};

TEST_F(RobotViewTest, OpensOnTheRightFootInTheStandardPoseAndTheButtonSaysSo) {
    EXPECT_EQ(view.mRoboType, 0);
    EXPECT_EQ(view.mGrounding, 1);
    EXPECT_EQ(view.mRobo->mGrounding, 1);
    EXPECT_EQ(letter, "R");
    EXPECT_EQ(helpTag, "Right foot grounding...");
    EXPECT_EQ(menuType, 0);
    EXPECT_EQ(zeroPic, 0);
    EXPECT_DOUBLE_EQ(view.mRobo->mCameraPos, -27);
    // The channel number is streamed into the failure message, since a bare pair of angles would
    // not tell which joint is off.
    for (int c = 0; c < 24; ++c) EXPECT_DOUBLE_EQ(Joint(c), robo3D::gDefaultPose[0][size_t(c)]) << c;
    EXPECT_TRUE(platform::Log::lines().isEmpty()) << platform::Log::lines().join('\n').toStdString();
}

TEST_F(RobotViewTest, ProgramWideTypeOutsideTheRangeOpensTypeZero) {
    // 7 lies outside the known types. The view must fall back to type 0 before the number is used
    // to pick a model or a pose.
    robo3D::gDefaultRoboType = 7;
    RobotView other(std::make_shared<scene::Space3D>());
    other.Open();
    EXPECT_EQ(other.mRoboType, 0);
    ASSERT_NE(other.mRobo, nullptr);
}

// The follower remembers what it last applied. It returns true when it had something new to apply
// and false when the caret is still on a line the model already shows.
TEST_F(RobotViewTest, FollowerPosesTheGroupOfTheMoveLineUnderTheCaret) {
    editing::StringBuffer b(Cr({"MAIN:", "MOVE G6A,100,76,145,93,100,100", "DELAY 10"}));
    Caret(b, 1);
    ASSERT_TRUE(view.PoseTimer_Action(b));
    // G6A covers channels 0 to 5, so the six numbers of the line map straight onto the first six
    // joints.
    const double want[6] = {100, 76, 145, 93, 100, 100};
    for (int c = 0; c < 6; ++c) EXPECT_DOUBLE_EQ(Joint(c), want[c]) << c;
    EXPECT_EQ(view.mGrounding, 1);
    // The caret moving inside the same line: nothing new to show.
    b.setSelection(b.lineStart(1) + 7, 0);
    EXPECT_FALSE(view.PoseTimer_Action(b));
    // Something else posed the model meanwhile: the line is applied again.
    view.PoseBB_Action(RobotView::kLeftToRight);
    // The caret has not moved since the last tick. What makes the line count again is that the
    // pose copy changed the model in between, so remembering the text alone would not be enough.
    EXPECT_TRUE(view.PoseTimer_Action(b));
}

TEST_F(RobotViewTest, LeftDirectiveRebuildsOnceAndNotOnTheNextTick) {
    editing::StringBuffer b(Cr({"'<--FOOTGROUNDING LEFT-->"}));
    // Opening has built the model and changed the space already, so both counters are compared
    // with their values from here and not with zero.
    const int builds = view.mRobo->mBuildCount;
    const quint64 revision = view.space()->Revision();
    ASSERT_TRUE(view.PoseTimer_Action(b));
    EXPECT_EQ(letter, "L");
    EXPECT_EQ(view.mGrounding, 2);
    EXPECT_EQ(view.mRobo->mGrounding, 2);
    EXPECT_EQ(view.mRobo->mBuildCount, builds + 1);
    EXPECT_GT(view.space()->Revision(), revision);
    // The grounding no longer changes: no rebuild and no redraw.
    b.setSelection(3, 0);
    const quint64 after = view.space()->Revision();
    // The return value is left open here. What matters is that a caret move within the same
    // directive costs neither a build nor a redraw.
    view.PoseTimer_Action(b);
    EXPECT_EQ(view.mRobo->mBuildCount, builds + 1);
    EXPECT_EQ(view.space()->Revision(), after);
}

TEST_F(RobotViewTest, FreeDirectiveTurnsTheBodyAndFreesTheFeet) {
    // The six fields are x, y, z and then three turns in degrees, and an empty field counts as 0.
    // The fourth field is 3, so the body turns about x by 3 degrees, stored as about 0.0524
    // radians.
    editing::StringBuffer b(Cr({"'<--FOOTGROUNDING FREE 0,0,0,3,,-->"}));
    ASSERT_TRUE(view.PoseTimer_Action(b));
    EXPECT_EQ(letter, "N");
    EXPECT_EQ(view.mGrounding, 0);
    EXPECT_EQ(view.mRobo->mGrounding, 0);
    EXPECT_NEAR(view.mRobo->mBodyAngle.X, robo3D::getRadian(3), 1e-12);
    EXPECT_DOUBLE_EQ(view.mRobo->mBodyAngle.Y, 0);
    EXPECT_DOUBLE_EQ(view.mRobo->mBodyPos.X, 0);
}

TEST_F(RobotViewTest, RightWinsOverFreeWhateverTheOrder) {
    // The view opens on the right foot, so it is set free first. Otherwise the checks below would
    // pass even if the directive were ignored.
    view.ChangeFootGrounding(0);
    editing::StringBuffer b(Cr({"'<--FOOTGROUNDING FREE 1,0,0,,,-->", "'<--FOOTGROUNDING RIGHT-->"}));
    b.setSelection(0, b.textLength());
    view.PoseTimer_Action(b);
    EXPECT_EQ(view.mGrounding, 1);
    EXPECT_EQ(letter, "R");
    EXPECT_DOUBLE_EQ(view.mRobo->mBodyPos.X, 0);  // the FREE body text is not read
}

TEST_F(RobotViewTest, ThirtySelectedLinesReadOnlyTheLastEleven) {
    QStringList lines;
    for (int i = 0; i < 30; ++i) lines << QStringLiteral("DELAY %1").arg(i);
    lines[5] = QStringLiteral("'<--FOOTGROUNDING LEFT-->");   // outside the last 11
    lines[25] = QStringLiteral("MOVE G6B,120,,,,,");            // inside them
    editing::StringBuffer b(lines.join(QLatin1Char('\r')));
    b.setSelection(0, b.textLength());
    ASSERT_TRUE(view.PoseTimer_Action(b));
    EXPECT_EQ(view.mGrounding, 1);
    EXPECT_DOUBLE_EQ(Joint(6), 120);
}

TEST_F(RobotViewTest, LinesWithoutMoveOrDirectiveChangeNothing) {
    editing::StringBuffer b(Cr({"DIM A AS BYTE", "", "A = 1"}));
    // An unchanged revision proves that neither the declaration, the blank line nor the assignment
    // touched the scene.
    const quint64 revision = view.space()->Revision();
    for (int line = 0; line < 3; ++line) {
        Caret(b, line);
        view.PoseTimer_Action(b);
    }
    EXPECT_EQ(view.space()->Revision(), revision);
}

// The turns are kept in degrees because the directive text shows degrees. The function under test
// takes radians, so the loop converts them first.
struct DirectiveCase {
    int grounding;
    scene::Vector3D pos, degrees;
    const char* text;
};

TEST(GroundingDirective, WrittenAndTidied) {
    // A zero position is written as 0 but a zero turn as an empty field. Turns are rounded to one
    // decimal before that choice: 12.36 becomes 12.4, and 0.04 becomes 0 and so leaves its field
    // empty. RIGHT and LEFT carry no numbers whatever the pose, and an unknown grounding gives an
    // empty string.
    const DirectiveCase cases[] = {
        {0, {0, 0, 0}, {3, 0, 0}, "'<--FOOTGROUNDING FREE 0,0,0,3,,-->"},
        {0, {1.5, 0, -2}, {0, 90, 0}, "'<--FOOTGROUNDING FREE 1.5,0,-2,,90,-->"},
        {0, {0.1, 0, 0}, {-2.5, 0.04, 12.36}, "'<--FOOTGROUNDING FREE 0.1,0,0,-2.5,,12.4-->"},
        {1, {1, 2, 3}, {4, 5, 6}, "'<--FOOTGROUNDING RIGHT-->"},
        {2, {}, {}, "'<--FOOTGROUNDING LEFT-->"},
        {3, {}, {}, ""},
    };
    for (const auto& c : cases) {
        const scene::Vector3D radians(robo3D::getRadian(c.degrees.X), robo3D::getRadian(c.degrees.Y),
                                      robo3D::getRadian(c.degrees.Z));
        EXPECT_EQ(robotview::FootGroundingDirective(c.grounding, c.pos, radians), QString::fromUtf8(c.text));
    }
}

TEST(GroundingDirective, SelectedWholeDirectiveIsReplacedInPlacePartOfOneGetsANewLine) {
    const QString rightLine = QStringLiteral("'<--FOOTGROUNDING RIGHT-->");
    const QString leftLine = QStringLiteral("'<--FOOTGROUNDING LEFT-->");
    {
        const QString lower = QStringLiteral("'<--footgrounding free 1,,,,,-->");
        editing::StringBuffer b("A\r" + lower + "\rB");
        // The selection starts at 2, just behind "A" and its return, and spans the directive
        // exactly. Lower case is still recognised, so the text is swapped without an extra line
        // break.
        b.setSelection(2, int(lower.size()));
        robotview::PutGroundingDirective(b, rightLine);
        EXPECT_EQ(b.text(), "A\r" + rightLine + "\rB");
    }
    {
        editing::StringBuffer b(QStringLiteral("A\r") + leftLine + QStringLiteral("\rB"));
        // Ten characters are not a whole directive. They are replaced like ordinary text by a
        // return plus the new directive, and the rest of the old one, from its character 10 on,
        // follows directly.
        b.setSelection(2, 10);
        robotview::PutGroundingDirective(b, rightLine);
        EXPECT_EQ(b.text(), "A\r\r" + rightLine + leftLine.mid(10) + "\rB");
    }
    // Both ends count: the closing arrow must be present, and nothing may stand before the opening
    // quote.
    EXPECT_FALSE(robotview::IsGroundingDirective(QStringLiteral("'<--FOOTGROUNDING RIGHT")));
    EXPECT_FALSE(robotview::IsGroundingDirective(QStringLiteral("x'<--FOOTGROUNDING RIGHT-->")));
}

TEST_F(RobotViewTest, GroundingCommandWritesTheFreeBodyOfTheModel) {
    view.ChangeFootGrounding(0);
    EXPECT_EQ(letter, "N");
    EXPECT_EQ(helpTag, "No grounding (Free)...");
    view.mRobo->BODYMOVE(QStringLiteral("1.5,0,-2,0,90,0"), false);
    editing::StringBuffer b(QStringLiteral("MOVE G6A,100,,,,,"));
    // The caret stands behind "MOVE ", so the return and the directive go in at index 5 and the
    // rest of the line follows without a break. The directive is made from the model's body, not
    // from the buffer's text.
    b.setSelection(5, 0);
    view.SetGrandingCommand(b);
    EXPECT_EQ(b.text(), "MOVE \r'<--FOOTGROUNDING FREE 1.5,0,-2,,90,-->G6A,100,,,,,");
}

TEST_F(RobotViewTest, InsertMoveDataSplitsTheLineAtTheCaret) {
    // Setting all 24 joints to 100 makes the generated line predictable. The insertion starts with
    // a return and ends without one, which is why B follows the last number directly.
    view.SetMotorAngle(QStringLiteral("MOVE G24") + QStringLiteral(",100").repeated(24));
    editing::StringBuffer b(QStringLiteral("AB"));
    b.setSelection(1, 0);
    view.InsertMoveData(b);
    EXPECT_EQ(b.text(), "A\rMOVE G24" + QStringLiteral(",100").repeated(24) + "B");
}

TEST_F(RobotViewTest, PoseCopiesDropTheFractionAndTouchOnlyTheirChannels) {
    // The fraction shows that the copy truncates: channel 3 goes to channel 15 as 112, where
    // rounding would give 113.
    view.mRobo->mMotor[3]->SetAngle(112.6);
    view.PoseBB_Action(RobotView::kLeftToRight);
    EXPECT_DOUBLE_EQ(Joint(15), 112);
    for (int c = 0; c < 12; ++c) EXPECT_DOUBLE_EQ(Joint(c + 12), int(Joint(c))) << c;

    QString move = QStringLiteral("MOVE G24");
    // Each channel gets its own value, 40 plus its number, so a copy from or to a wrong channel
    // shows. After the G6C copy channel 6 must hold 52, the value of channel 12, and channels
    // outside 6 to 11 keep their own.
    for (int c = 0; c < 24; ++c) move += QStringLiteral(",%1").arg(40 + c);
    view.SetMotorAngle(move);
    view.PoseBB_Action(RobotView::kG6CToG6B);
    for (int c = 0; c < 24; ++c) {
        const int want = c >= 6 && c < 12 ? 40 + c + 6 : 40 + c;
        EXPECT_DOUBLE_EQ(Joint(c), want) << c;
    }
}

TEST_F(RobotViewTest, BasePositionTurnsTheCameraAndStoresTheBodyAtTheOrigin) {
    // The body and the camera are moved away first, so the zeros below can come from the base
    // position command.
    view.mRobo->BODYMOVE(QStringLiteral("2,0,1,0,0,0"), false);
    view.mRobo->PanTiltCamera(0, 30);
    view.PoseBB_Action(RobotView::kBasePosition);
    EXPECT_DOUBLE_EQ(view.mRobo->mCameraPan, 0);
    EXPECT_DOUBLE_EQ(view.mRobo->mCameraTilt, 0);
    EXPECT_DOUBLE_EQ(view.mRobo->mCameraPos, -30);
    EXPECT_DOUBLE_EQ(view.mRobo->mBodyPos.X, 0);
    EXPECT_DOUBLE_EQ(view.mRobo->mBodyPos.Z, 0);
}

TEST_F(RobotViewTest, ChoosingATypeSetsTheProgramTypeAndRebuildsInItsStandardPose) {
    int changedTo = -1;
    view.controls.roboTypeChanged = [&](int t) { changedTo = t; };
    // The left foot and the hidden floor are states that a change of type must not carry over.
    // Without them the checks for right foot and visible floor would prove nothing.
    view.ChangeFootGrounding(2);
    view.ViewSettingBB_Action(RobotView::kHideFloor);
    ASSERT_FALSE(view.space()->Objects()->Item(0)->Visible);
    // Kept for comparison: choosing a type must put a new model in place, not pose the old one
    // again.
    const auto oldModel = view.mRobo;
    view.ZeroSelBB_Action(2);
    EXPECT_EQ(robo3D::gDefaultRoboType, 2);
    EXPECT_EQ(view.mRoboType, 2);
    EXPECT_EQ(changedTo, 2);
    EXPECT_EQ(menuType, 2);
    EXPECT_EQ(zeroPic, 2);
    EXPECT_NE(view.mRobo, oldModel);
    EXPECT_EQ(view.mGrounding, 1);
    EXPECT_EQ(view.mRobo->mGrounding, 1);
    EXPECT_EQ(letter, "R");
    for (int c = 0; c < 24; ++c) EXPECT_DOUBLE_EQ(Joint(c), robo3D::gDefaultPose[2][size_t(c)]) << c;
    // The new model brings its own floor, shown.
    EXPECT_EQ(view.space()->Objects()->Item(0), view.mRobo->mFloor);
    EXPECT_TRUE(view.space()->Objects()->Item(0)->Visible);
    // The old model's objects must have left the space. If they stayed, the count would be above
    // two.
    EXPECT_EQ(view.space()->Objects()->Count(), 2);
}

TEST_F(RobotViewTest, MenuValueSetFromCodeIsNotAChoice) {
    // This menu calls the choice handler while it is being set, as a control that fires on a
    // change from code would. It passes a 0 on as 3, so a 0 taken as a choice would leave 3 behind
    // as the program's type.
    view.controls.showRoboType = [this](int t) { view.ZeroSelBB_Action(t == 0 ? 3 : t); };
    robo3D::gDefaultRoboType = 1;
    view.SetRoboType();
    EXPECT_EQ(robo3D::gDefaultRoboType, 1);
    EXPECT_EQ(view.mRoboType, 1);
}

TEST_F(RobotViewTest, BackgroundSlotShowHideRemove) {
    EXPECT_EQ(view.space()->Background, nullptr);
    // With an empty background slot these items have nothing to show, hide or remove, and must
    // report false instead of reaching through the null pointer.
    for (int item : {1, 2, 3}) EXPECT_FALSE(view.ViewSettingBB_Action(item));  // nothing to act on
    view.space()->Background = std::make_shared<scene::Object3D>();
    view.ViewSettingBB_Action(RobotView::kHideBackground);
    EXPECT_FALSE(view.space()->Background->Visible);
    view.ViewSettingBB_Action(RobotView::kShowBackground);
    EXPECT_TRUE(view.space()->Background->Visible);
    // The camera is tilted so that the zero below shows that setting a background levels it.
    view.mRobo->PanTiltCamera(1, 20);
    EXPECT_TRUE(view.ViewSettingBB_Action(RobotView::kSetBackground));
    EXPECT_DOUBLE_EQ(view.mRobo->mCameraTilt, 0);
    view.ViewSettingBB_Action(RobotView::kRemoveBackground);
    EXPECT_EQ(view.space()->Background, nullptr);
}

TEST_F(RobotViewTest, SnapshotTextAndSizes) {
    editing::StringBuffer b(QStringLiteral("MOVE G6A,1,2,3,4,5,6"));
    // Without a selection the text comes from the model's present pose, although the buffer holds
    // a MOVE line of its own. With a selection it is the selected text.
    EXPECT_EQ(view.SnapshotText(b), view.mRobo->GetMOVE(0));
    b.setSelection(0, 4);
    EXPECT_EQ(view.SnapshotText(b), "MOVE");
    const int sizes[] = {400, 300, 256, 200, 128, 100, 64, 32, 0};
    // Menu entry 8 and an index below the list both give 0, so a caller has to treat 0 as no fixed
    // size.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(RobotView::SnapshotSize(i), sizes[i]) << i;
    EXPECT_EQ(RobotView::SnapshotSize(-1), 0);
}

}  // namespace
