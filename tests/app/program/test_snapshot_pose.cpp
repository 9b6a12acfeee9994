// The naming dialog's pose buttons on a real code window: they re-pose the
// front window's model with their grounding and render it anew; with no
// code window nothing changes.
#include "StartedProgram.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "codewindow/robotview/gui/RobotViewPane.h"
#include "model3d/roboMODEL.h"
#include "snapshots/gui/PoseShotNameWindow.h"

using snapshots::PoseShotNameWindow;

namespace {

// One leg lifted, so where the model stands depends on the grounded foot.
const QString kPose = QStringLiteral("MOVE G24,100,40,170,150,100,100,100,30,80,100,100,100,100,30,80,100,100,100,"
                                     "100,76,145,93,100,100");

int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

class SnapshotPose : public StartedProgram {
protected:
    // Opens the dialog on the picture and the pose, selects the whole pose,
    // and runs `during`.
    void Run(const QImage& start, const std::function<void(PoseShotNameWindow&)>& during) {
        QImage picture = start;
        QString name = QStringLiteral("pose"), text = kPose;
        PoseShotNameWindow dialog;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.CodeEF->selectAll();
            during(dialog);
            dialog.reject();
        });
        dialog.SetFileName(picture, name, text);
    }
};

TEST_F(SnapshotPose, PoseButtonsReposeTheFrontWindowsModelAndRenderIt) {
    CodeWindow* code = NewWindow();
    ASSERT_NE(code, nullptr);
    code->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(code));
    robotview::RobotViewPane* pane = code->RobotPane;
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->logic().mRobo, nullptr);
    const QImage start = pane->DoGetPicture(200, 200);
    ASSERT_FALSE(start.isNull()) << "no OpenGL";
    Run(start, [&](PoseShotNameWindow& d) {
        ASSERT_TRUE(d.PoseBB[0]->isEnabled());
        d.PoseBB[0]->click();  // R
        EXPECT_EQ(pane->logic().mRobo->mGrounding, roboMODEL::kRight);
        const QImage right = d.mPic;
        EXPECT_EQ(right.size(), QSize(200, 200));
        EXPECT_GT(DifferentPixels(right, start), 100);  // the lifted leg
        d.PoseBB[1]->click();  // F
        EXPECT_EQ(pane->logic().mRobo->mGrounding, roboMODEL::kFree);
        EXPECT_GT(DifferentPixels(d.mPic, right), 100);
        d.PoseBB[2]->click();  // L
        EXPECT_EQ(pane->logic().mRobo->mGrounding, roboMODEL::kLeft);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.Timer1.isActive(); }, 20000)) << "the preview is drawn";
        EXPECT_EQ(d.mNamePic.size(), QSize(200, 200));
        d.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/snapshot_naming_dialog_posed.png"));
    });
}

TEST_F(SnapshotPose, WithoutACodeWindowThePoseButtonsChangeNothing) {
    QImage start(200, 200, QImage::Format_RGB32);
    start.fill(Qt::darkGreen);
    Run(start, [&](PoseShotNameWindow& d) {
        d.PoseBB[1]->click();
        EXPECT_EQ(d.mPic, start);
        EXPECT_FALSE(d.Timer1.isActive() && d.mPic != start);
    });
}

}  // namespace
