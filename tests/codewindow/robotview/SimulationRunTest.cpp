// Runs on the model in a code window of the started program, driven as a
// user drives them: the Play, Stop buttons and the 3D view clicked with the
// mouse; what the running program reads and what the window shows.
#include "app/program/StartedProgram.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QRegularExpression>
#include <QTest>

#include "app/core/PreferClass.h"
#include "app/widgets/MyPicBtnClass.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "model3d/roboMODEL.h"
#include "scene/Picking.h"
#include "scene/gl/SceneView.h"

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

// The sum in line 4 lacks its operand: the check refuses the source, and
// Play runs nothing and shows why in the result list, not a Pause button.
// (Which state Stop keeps after a refused check is left to the pane's own
// tests.)
TEST_F(SimulationRun, PlayOnASourceThePlayerCannotReadShowsWhyAndStopsInsteadOfShowingPause) {
    Play({"DIM A AS BYTE", "A = 1", "IF A = 1 THEN", "A = 1 +", "END IF", "END"});
    ASSERT_EQ(window->InfoLB->count(), 1);
    const QString row = window->InfoLB->item(0)->text();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^([34])Line: \\S")).match(row);
    EXPECT_TRUE(m.hasMatch()) << row.toStdString();
    EXPECT_FALSE(row.contains(QStringLiteral(" in line "))) << "the line stands in front, as in the build's rows";
    EXPECT_TRUE(window->StopNumST->isVisible());
    EXPECT_EQ(window->StopNumST->text(), ":1");

    EXPECT_EQ(player().mStatus, 0);
    EXPECT_EQ(player().Mode, rbSrcPlayerClass::TimerMode::Off);
    EXPECT_TRUE(pane->SrcPlayCV->isVisible());
    EXPECT_FALSE(pane->SrcPauseCV->isVisible());
    EXPECT_FALSE(pane->SrcUnpauseCV->isVisible());
    EXPECT_FALSE(pane->SrcStepCV->isVisible());
    EXPECT_EQ(pane->SrcPlayCV->toolTip(), "Start simulation...");
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty()) << "no dialog: the result list says it";
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    window->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/robotview-play-refused.png"));

    // The row leads to its line like the build's rows: selected, then double-clicked.
    QListWidgetItem* item = window->InfoLB->item(0);
    const QRect at = window->InfoLB->visualItemRect(item);
    QTest::mouseClick(window->InfoLB->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(window->InfoLB->viewport(), Qt::LeftButton, {}, at.center());
    const QTextCursor selected = window->DataEF->textCursor();
    EXPECT_EQ(window->DataEF->document()->findBlock(selected.selectionStart()).blockNumber() + 1, m.captured(1).toInt());
}

}  // namespace
