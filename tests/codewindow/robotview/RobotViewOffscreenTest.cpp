// A code window on a platform without OpenGL: the robot frame still builds
// and its model follows the caret; nothing is drawn and nothing fails.
#include "model3d/model/ModelTestSupport.h"

#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "platform/Log.h"
#include "platform/UiSink.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// Runs the whole path from caret to pose timer to joint angle on a pane whose RoboSpace is null,
// so the model must not depend on the drawing view.
TEST(RobotViewOffscreen, ModelFollowsTheCaretWithoutAView) {
    modeltest::ResetConfiguration();
    robo3D::gDefaultRoboType = 0;
    platform::Log::clear();
    CodeWindowServices::instance() = CodeWindowServices{};
    auto* w = new CodeWindow;
    ASSERT_TRUE(w->OpenRoboDoc());
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    robotview::RobotViewPane* pane = w->RobotPane;
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->RoboSpace(), nullptr);
    w->SetEditorText(QStringLiteral("MOVE G6D,100,76,145,93,100,100"));
    w->DataEF->setSelection(3, 0);
    EXPECT_TRUE(pane->PoseTimer.isActive()) << "the caret's move starts the pose timer";
    // The wait keeps the event loop turning, which the timer needs in order to fire; the joints
    // are read only after it has stopped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->PoseTimer.isActive(); }, 20000));
    // The second value after G6D belongs to joint 19, as the second after G6A belongs to joint 1.
    EXPECT_DOUBLE_EQ(pane->logic().mRobo->mMotor[19]->GetAngle(), 76);
    // Without a view the snapshot is a null picture, not an error.
    EXPECT_TRUE(pane->DoGetPicture(200, 200).isNull());
    EXPECT_TRUE(platform::Log::lines().isEmpty()) << platform::Log::lines().join('\n').toStdString();
    // The edited text makes closing ask about saving, so the answer has to be in place before
    // close.
    platform::recordingUiSink().answers = {2};
    w->close();
    QApplication::processEvents();
}
