// The robot frame of a real code window under a display: the model drawn
// in the view with the button row, drawing only on change, the pose menu,
// the floor hidden, the snapshot picture, the robot-type menu and the hooks
// of other tools' windows.
#include "model3d/model/ModelTestSupport.h"

#include "app/gui/MyPicBtnClass.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/robotview/gui/RobotViewHooks.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "platform/UiSink.h"
#include "scene/gl/SceneView.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using robotview::RobotViewHooks;
using robotview::RobotViewPane;

namespace {

void Save(const QImage& img, const QString& name) {
    QDir().mkpath(KV7_TEST_OUTPUT);
    img.save(QStringLiteral(KV7_TEST_OUTPUT "/") + name);
}

// Pixels of the picture that are neither the sky colour nor near white.
int ModelPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qAbs(qRed(p) - 0xC8) + qAbs(qGreen(p) - 0xC8) + qAbs(qBlue(p) - 0xFF) > 40) ++n;
        }
    return n;
}

class RobotPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        modeltest::ResetConfiguration();
        robo3D::gDefaultRoboType = 0;
        platform::recordingUiSink().reset();
        RobotViewHooks::instance() = RobotViewHooks{};
        CodeWindowServices::instance() = CodeWindowServices{};
        window = new CodeWindow;
        ASSERT_TRUE(window->OpenRoboDoc());
        pane = window->RobotPane;
        ASSERT_NE(pane, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(100);
    }
    void TearDown() override {
        platform::recordingUiSink().answers = {2};  // Don't Save
        window->close();
        QApplication::processEvents();
        RobotViewHooks::instance() = RobotViewHooks{};
    }
    void Caret(int line, int column = 0) {
        window->DataEF->setSelection(window->DataEF->lineStart(line) + column, 0);
        QTest::qWait(30);  // the pose timer and the redraw it asks for
    }
    int Frames() const { return pane->RoboSpace()->framesDrawn(); }
    double Joint(int c) const { return pane->logic().mRobo->mMotor[size_t(c)]->GetAngle(); }

    CodeWindow* window = nullptr;
    RobotViewPane* pane = nullptr;
};

TEST_F(RobotPaneTest, ModelAndButtonsInTheRobotFrame) {
    EXPECT_EQ(window->centralWidget()->size(), QSize(780, 640));
    EXPECT_EQ(pane->parentWidget(), window->SpaceFrame);
    EXPECT_EQ(pane->FootGroundingBB->text(), "R");
    EXPECT_EQ(pane->FootGroundingBB->toolTip(), "Right foot grounding...");
    for (QWidget* w : std::initializer_list<QWidget*>{pane->FootGroundingBB, pane->GndCnv, pane->ViewSettingBB,
                                                      pane->PoseBB, pane->GndCnv1, pane->SavePoseCB, pane->BodyPosBtn,
                                                      pane->ZeroSelBB})
        EXPECT_TRUE(w->isVisible()) << w->toolTip().toStdString();
    // Beside the zero-point button, also after the window grew.
    window->resize(900, 700);
    QTest::qWait(50);
    EXPECT_EQ(pane->ZeroSelBB->pos(), window->ZeroBtn->pos() + QPoint(33, 20));
    window->resize(780, 640 + window->menuBar()->height());
    QTest::qWait(100);
    const QImage shot = window->grab().toImage();
    Save(shot, "robotview-codewindow-780x640.png");
    const QImage frame = window->SpaceFrame->grab().toImage();
    EXPECT_GT(ModelPixels(frame), 2000) << "the robot is drawn in the view";
}

TEST_F(RobotPaneTest, DrawsOnlyOnChange) {
    QStringList lines;
    for (int i = 0; i < 20; ++i) lines << QStringLiteral("DELAY %1").arg(i);
    lines << QStringLiteral("MOVE G6A,100,76,145,93,100,100");
    window->SetEditorText(lines.join(QLatin1Char('\r')));
    QTest::qWait(100);
    int before = Frames();
    QTest::qWait(1000);
    EXPECT_EQ(Frames(), before) << "an idle second draws nothing";
    for (int line = 0; line < 20; ++line) Caret(line);
    QTest::qWait(50);
    EXPECT_EQ(Frames(), before) << "lines without MOVE or directive draw nothing";
    Caret(20);
    for (int column = 1; column < 20; ++column) Caret(20, column);
    QTest::qWait(50);
    EXPECT_LE(Frames(), before + 1);
    EXPECT_DOUBLE_EQ(Joint(1), 76);
}

TEST_F(RobotPaneTest, PoseMenuOpenAndFloorHidden) {
    QImage menuShot;
    QStringList items;
    QTimer::singleShot(300, [&] {
        auto* menu = pane->PoseBB->menu();
        for (QAction* a : menu->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        menuShot = window->screen()->grabWindow(0).toImage();
        menu->close();
    });
    pane->PoseBB->showMenu();
    Save(menuShot, "robotview-pose-menu.png");
    EXPECT_EQ(items, QStringList({"Standard Pose", "Base Position", "-", "Left > Right", "G6A > G6D", "G6B > G6C",
                                  "Right > Left", "G6D > G6A", "G6C > G6B"}));

    const int withFloor = ModelPixels(pane->DoGetPicture(200, 200));
    pane->logic().ViewSettingBB_Action(robotview::RobotView::kHideFloor);
    QTest::qWait(50);
    Save(window->SpaceFrame->grab().toImage(), "robotview-floor-hidden.png");
    const QImage picture = pane->DoGetPicture(200, 200);
    EXPECT_EQ(picture.size(), QSize(200, 200));
    EXPECT_EQ(picture.format(), QImage::Format_RGB888);
    EXPECT_GT(ModelPixels(picture), 500) << "the model is still drawn";
    EXPECT_LT(ModelPixels(picture), withFloor) << "the floor is gone";
}

TEST_F(RobotPaneTest, RobotTypeMenuChoosesTheTypeOfThisWindowAndNewOnes) {
    QTimer::singleShot(200, [&] {
        QMenu* m = pane->ZeroSelBB->menu();
        ASSERT_EQ(m->actions().size(), 4);
        m->actions()[2]->trigger();
        m->close();
    });
    pane->ZeroSelBB->showMenu();
    EXPECT_EQ(robo3D::gDefaultRoboType, 2);
    EXPECT_EQ(window->mRoboType, 2);
    EXPECT_EQ(window->DataEF->roboType(), 2);
    EXPECT_EQ(pane->FootGroundingBB->text(), "R");
    for (int c = 0; c < 24; ++c) EXPECT_DOUBLE_EQ(Joint(c), robo3D::gDefaultPose[2][size_t(c)]) << c;
}

TEST_F(RobotPaneTest, ToolWindowsThroughHooksAndABeepWithout) {
    auto& beeps = platform::recordingUiSink().beeps;
    for (MyPicBtnClass* b : {pane->BodyPosBtn, pane->SavePoseCB}) emit b->Action();
    pane->ViewSettingBB->menu()->aboutToShow();
    pane->ViewSettingBB->menu()->actions()[0]->trigger();
    EXPECT_EQ(beeps, 3);

    auto& hooks = RobotViewHooks::instance();
    QList<bool> places;
    bool open = false;
    hooks.positionWindowExists = [&] { return open; };
    hooks.positionWindowDoShow = [&](RobotViewPane& p, bool place) {
        EXPECT_EQ(&p, pane);
        places << place;
        open = true;
    };
    QImage shot;
    QString shotText;
    hooks.exportJPEGImage = [&](const QImage& picture, const QString& text) {
        shot = picture;
        shotText = text;
    };
    pane->mBckPicScale = 2;
    double bckScale = 0;
    hooks.showBckWin = [&](RobotViewPane&, const QImage&, double scale, double, double) { bckScale = scale; };
    emit pane->BodyPosBtn->Action();
    emit pane->BodyPosBtn->Action();
    EXPECT_EQ(places, QList<bool>({true, false}));
    emit pane->SavePoseCB->Action();
    EXPECT_EQ(shot.size(), QSize(200, 200));
    EXPECT_EQ(shotText, pane->logic().mRobo->GetMOVE(0));
    pane->ViewSettingBB->menu()->actions()[0]->trigger();
    EXPECT_EQ(bckScale, 2);
    EXPECT_EQ(beeps, 3);
}

TEST_F(RobotPaneTest, ButtonsWriteTheMoveLineAndTheDirectiveIntoTheEditor) {
    window->SetEditorText(QStringLiteral("MAIN:"));
    window->DataEF->setSelection(5, 0);
    emit pane->GndCnv1->Action();
    emit pane->GndCnv->Action();
    EXPECT_EQ(window->EditorText(), "MAIN:\r" + pane->logic().MoveLine() + "\r'<--FOOTGROUNDING RIGHT-->");
}

}  // namespace
