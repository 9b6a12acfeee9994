// Runs on the model in a code window of the started program, driven as a
// user drives them: the Play, Stop buttons and the 3D view clicked with the
// mouse; what the running program reads and what the window shows.
#include "app/program/StartedProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTest>

#include "app/core/PreferClass.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/StatusLine.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "model3d/roboMODEL.h"
#include "scene/Picking.h"
#include "scene/gl/SceneView.h"
#include "ViewPointer.h"

namespace {

// A point of the view on the robot (its body, when the view shows it whole).
QPoint PointOnTheModel(robotview::RobotViewPane& pane) {
    const scene::SceneView& view = *pane.RoboSpace();
    const scene::Space3D& space = *pane.logic().space();
    const int x = view.width() / 2;
    for (int y = 0; y < view.height(); ++y) {
        const auto hit = scene::Pick(space, scene::CameraRay(space, x, y, view.width(), view.height()));
        if (hit.object && robotview::JointOfPart(*pane.logic().mRobo, hit.object.get()) >= 0) return {x, y};
    }
    return {-1, -1};
}

// A picture button reacts to a release inside it, away from its first row and column.
void Click(MyPicBtnClass* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

class SimulationRun : public StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        window = NewWindow();
        ASSERT_NE(window, nullptr);
        pane = window->RobotPane;
        ASSERT_NE(pane, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    rbSrcPlayerClass& player() { return pane->simulation().player(); }
    // Play clicked, then the check and the start it leads to.
    void Play(const QStringList& lines) {
        window->SetEditorText(lines.join(QLatin1Char('\r')));
        Click(pane->SrcPlayCV);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsBuilding(); }, 20000)) << "the check ends";
    }
    // The value of the program's first variable, once the running program has read it.
    bool FirstVariableBecomes(int value) {
        return QTest::qWaitFor([&] { return player().mVarValue.size() > 1 && player().mVarValue.at(1) == value; }, 20000);
    }

    CodeWindow* window = nullptr;
    robotview::RobotViewPane* pane = nullptr;
};

TEST_F(SimulationRun, PressingTheModelDuringARunTouchesTheSensorInsteadOfPosingIt) {
    Play({"'<--DRENNIX TOUCH SENSOR AD 3-->", "DIM A AS BYTE", "L1:", "A = AD(3)", "GOTO L1"});
    ASSERT_EQ(player().mStatus, 2) << "the program runs";
    ASSERT_TRUE(FirstVariableBecomes(255)) << "not touched";
    scene::SceneView* view = pane->RoboSpace();
    ASSERT_NE(view, nullptr);
    const QPoint onTheModel = PointOnTheModel(*pane);
    ASSERT_GE(onTheModel.y(), 0);
    const QString message = window->MsgST->text();

    QTest::mousePress(view, Qt::LeftButton, {}, onTheModel);
    EXPECT_TRUE(FirstVariableBecomes(0)) << "touched while the button is down";
    EXPECT_EQ(window->MsgST->text(), message) << "the press is the sensor's, not a pick";
    QTest::mouseRelease(view, Qt::LeftButton, {}, onTheModel);
    EXPECT_TRUE(FirstVariableBecomes(255)) << "released";

    // Stopped: a press is the posing press again and leaves the sensor alone.
    Click(pane->SrcStopCV);
    ASSERT_EQ(player().mStatus, 0);
    QTest::mousePress(view, Qt::LeftButton, {}, onTheModel);
    QTest::mouseRelease(view, Qt::LeftButton, {}, onTheModel);
    EXPECT_NE(window->MsgST->text(), message) << "the press showed the point it hit";
    EXPECT_EQ(player().mVarValue.at(1), 255);
}

// The touch press kept the place of the last posing press, and the drag
// stepped the body from there: a few pixels flung it across the view.
TEST_F(SimulationRun, ATouchPressMovedByAFewPixelsLeavesTheModelWhereItStands) {
    using namespace viewpointer;
    scene::SceneView* view = pane->RoboSpace();
    ASSERT_NE(view, nullptr);
    // A posing press on the arm, far from the body, before the run.
    const QPoint arm = PixelOfJoint(pane, 12);
    ASSERT_GE(arm.x(), 0);
    Hover(view, arm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->mouse().mDownN == 12; }, 20000));
    QTest::mousePress(view, Qt::LeftButton, {}, arm);
    QTest::mouseRelease(view, Qt::LeftButton, {}, arm);

    Play({"'<--DRENNIX TOUCH SENSOR AD 3-->", "DIM A AS BYTE", "L1:", "A = AD(3)", "GOTO L1"});
    ASSERT_EQ(player().mStatus, 2) << "the program runs";
    ASSERT_TRUE(FirstVariableBecomes(255));
    const QPoint body = PixelOfJoint(pane, 24);
    ASSERT_GE(body.x(), 0);
    Hover(view, body);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->mouse().mDownN == 24; }, 20000));
    const roboMODEL& robo = *pane->logic().mRobo;
    const auto pose = [&] {
        QList<double> values{robo.mBodyPos.X, robo.mBodyPos.Y, robo.mBodyPos.Z};
        for (const auto& joint : robo.mMotor) values << joint->GetAngle();
        return values;
    };
    const QList<double> before = pose();

    QTest::mousePress(view, Qt::LeftButton, {}, body);
    EXPECT_TRUE(FirstVariableBecomes(0)) << "touched";
    for (const QPoint step : {QPoint(2, 0), QPoint(3, 2), QPoint(3, 4)}) DragTo(view, body + step);
    QTest::mouseRelease(view, Qt::LeftButton, {}, body + QPoint(3, 4));
    EXPECT_TRUE(FirstVariableBecomes(255)) << "released";
    EXPECT_EQ(pose(), before) << "a touch press poses nothing";
}

// A walking program on the model redrew it at every step of its moves,
// about 94 times a second, where the display shows 60 frames.
TEST_F(SimulationRun, APlayingProgramDrawsTheModelAtMostOncePerDisplayRefresh) {
    scene::SceneView* view = pane->RoboSpace();
    ASSERT_NE(view, nullptr);
    Play({"SPEED 15", "L1:", "MOVE G6A,100,76,145,93,100", "MOVE G6A,60,110,100,120,60", "GOTO L1"});
    ASSERT_EQ(player().mStatus, 2) << "the program runs";
    const roboMODEL& robo = *pane->logic().mRobo;
    const double start = robo.mMotor[0]->GetAngle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return robo.mMotor[0]->GetAngle() != start; }, 20000)) << "the model moves";
    const int before = view->framesDrawn();
    QElapsedTimer clock;
    clock.start();
    int moves = 0;
    double angle = robo.mMotor[0]->GetAngle();
    while (clock.elapsed() < 1500) {
        QTest::qWait(1);
        if (robo.mMotor[0]->GetAngle() != angle) ++moves;
        angle = robo.mMotor[0]->GetAngle();
    }
    const double seconds = double(clock.elapsed()) / 1000;
    const int frames = view->framesDrawn() - before;
    Click(pane->SrcStopCV);
    EXPECT_GT(frames, 0) << "the moving model is drawn";
    EXPECT_LE(frames, int(seconds * view->pacer().refreshRate()) + 1) << moves << " moves seen in " << seconds << " s";
}

// What a refused Play leaves: one result-list row that names the line in
// front, as the build's rows do, and leads there on a double click; the
// player stopped and the stopped buttons; no dialog.
void ExpectRefusedWithTheRowOfLine(CodeWindow* window, robotview::RobotViewPane* pane, int line) {
    ASSERT_EQ(window->InfoLB->count(), 1);
    const QString row = window->InfoLB->item(0)->text();
    EXPECT_TRUE(row.startsWith(QString::number(line) + QStringLiteral("Line: "))) << row.toStdString();
    EXPECT_FALSE(row.contains(QStringLiteral(" in line "))) << "the line stands in front, as in the build's rows";
    EXPECT_TRUE(window->StopNumST->isVisible());
    EXPECT_EQ(window->StopNumST->text(), ":1");

    const rbSrcPlayerClass& player = pane->simulation().player();
    EXPECT_EQ(player.mStatus, 0);
    EXPECT_EQ(player.Mode, rbSrcPlayerClass::TimerMode::Off);
    EXPECT_TRUE(pane->SrcPlayCV->isVisible());
    EXPECT_FALSE(pane->SrcPauseCV->isVisible());
    EXPECT_FALSE(pane->SrcUnpauseCV->isVisible());
    EXPECT_FALSE(pane->SrcStepCV->isVisible());
    EXPECT_EQ(pane->SrcPlayCV->toolTip(), "Start simulation... (F5)");
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty()) << "no dialog: the result list says it";

    // The row leads to its line like the build's rows: selected, then double-clicked.
    QListWidgetItem* item = window->InfoLB->item(0);
    const QRect at = window->InfoLB->visualItemRect(item);
    QTest::mouseClick(window->InfoLB->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(window->InfoLB->viewport(), Qt::LeftButton, {}, at.center());
    const QTextCursor selected = window->DataEF->textCursor();
    EXPECT_EQ(window->DataEF->document()->findBlock(selected.selectionStart()).blockNumber() + 1, line);
}

// The sum in line 4 lacks its operand: the check refuses the source, and
// Play runs nothing. (Which state Stop keeps after a refused check is left
// to the pane's own tests.)
TEST_F(SimulationRun, PlayOnASourceTheCheckRefusesRunsNothingAndListsWhy) {
    Play({"DIM A AS BYTE", "A = 1", "IF A = 1 THEN", "A = 1 +", "END IF", "END"});
    ExpectRefusedWithTheRowOfLine(window, pane, 4);
}

// The check passed a source that the player then could not read: Play showed
// Pause over a run that never started. No source of today's language gets
// that far, so the player's start stands in with such a refusal.
TEST_F(SimulationRun, PlayOnASourceThePlayerCannotReadShowsWhyAndStopsInsteadOfShowingPause) {
    QString started;
    pane->simulation().startPlayer = [&](rbSrcPlayerClass& p, const QString& source) {
        started = source;
        p.mParseError = QStringLiteral("The motor group cannot be read in line 3");
        return false;
    };
    Play({"DIM A AS BYTE", "A = 1", "MOVE G6A,100,100,100,100,100", "END"});
    EXPECT_EQ(started, window->EditorText()) << "the check passed and the player got the text";
    ExpectRefusedWithTheRowOfLine(window, pane, 3);
    EXPECT_TRUE(window->InfoLB->item(0)->text().endsWith(QStringLiteral("The motor group cannot be read")));
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    window->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/robotview-play-refused.png"));
}

}  // namespace
