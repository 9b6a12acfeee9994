// The snapshot list in the whole program: "Show Snaplist" opens it, and a
// double click inserts into the editor of the code window activated since
// the list opened, and into none before that or after that window closed.
#include "StartedProgram.h"

#include <QDir>
#include <QTest>

#include "app/core/SnapPoseModule.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "snapshots/SnapshotPicture.h"
#include "snapshots/gui/SnaplistWindow.h"

namespace {

const QString kPose = QStringLiteral("MOVE G6A,100,76,145,93,100,100");

class SnapshotWiring : public StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        SnapPoseModule::gSnapPoseFolder = mHome.filePath("KV7Snap");
        QDir().mkpath(SnapPoseModule::gSnapPoseFolder);
        ASSERT_TRUE(snapshots::SaveAsJPEG(QDir(SnapPoseModule::gSnapPoseFolder).filePath("1.jpg"),
                                          QImage(64, 64, QImage::Format_RGB32), kPose, 80));
    }
    static void Activate(QWidget* w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static void DoubleClickFirstRow(snapshots::SnaplistWindow& list) {
        list.slb->setCurrentRow(0);
        emit list.slb->itemDoubleClicked(list.slb->item(0));
    }
};

TEST_F(SnapshotWiring, DoubleClickFollowsTheCodeWindowActivatedSinceTheListOpened) {
    CodeWindow* first = NewWindow();
    CodeWindow* second = NewWindow();
    first->show();
    second->show();
    Activate(first);

    platform::recordingUiSink().reset();
    mApp.menuAction(QStringLiteral("WindowShowSnaplist"), -1);
    auto* list = snapshots::SnaplistWindow::existing();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
    ASSERT_EQ(list->slb->count(), 1);
    DoubleClickFirstRow(*list);  // no code window activated since: nothing
    EXPECT_EQ(first->DataEF->text(), "");

    Activate(second);
    second->DataEF->replaceSelection(QStringLiteral("WAIT\rEND"));
    second->DataEF->setSelection(5, 0);
    DoubleClickFirstRow(*list);
    EXPECT_EQ(second->DataEF->text(), "WAIT\r" + kPose + "END");
    EXPECT_EQ(first->DataEF->text(), "");

    platform::recordingUiSink().answers = {2};  // Don't Save
    ASSERT_TRUE(second->close());
    DoubleClickFirstRow(*list);  // its window is gone, and no other came to the front
    EXPECT_EQ(list->Ef(), nullptr);
    EXPECT_EQ(first->DataEF->text(), "");

    Activate(first);
    DoubleClickFirstRow(*list);
    EXPECT_EQ(first->DataEF->text(), kPose);
}

}  // namespace
