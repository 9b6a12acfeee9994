// The snapshot list in the whole program: "Show Snaplist" opens it, and a
// double click inserts into the editor of the code window activated since
// the list opened, and into none before that or after that window closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/core/SnapPoseModule.h"
#include "app/core/WindowRegistry.h"
#include "app/gui/App.h"
#include "app/gui/DiplomaticWindow.h"
#include "app/gui/ProgramParts.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"
#include "snapshots/SnapshotPicture.h"
#include "snapshots/gui/SnaplistWindow.h"

using platform::SpecialFolders;

namespace {

const QString kPose = QStringLiteral("MOVE G6A,100,76,145,93,100,100");

class SnapshotWiring : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto kind : {SpecialFolders::Preferences, SpecialFolders::Documents, SpecialFolders::Pictures})
            SpecialFolders::setOverride(kind, mHome.path());
        platform::recordingUiSink().reset();
        InstallProgramParts(mApp);
        mApp.mBeforeDisclaimer = [](DiplomaticWindow& d) {
            QTimer::singleShot(0, &d, [&d] { d.PushButton1->click(); });
        };
        ASSERT_EQ(mApp.Event_Open(), -1);
        SnapPoseModule::gSnapPoseFolder = mHome.filePath("KV7Snap");
        QDir().mkpath(SnapPoseModule::gSnapPoseFolder);
        ASSERT_TRUE(snapshots::SaveAsJPEG(QDir(SnapPoseModule::gSnapPoseFolder).filePath("1.jpg"),
                                          QImage(64, 64, QImage::Format_RGB32), kPose, 80));
    }
    void TearDown() override {
        platform::recordingUiSink().answers = {2, 2, 2};  // Don't Save
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
        for (const auto& w : windows)
            if (w && !w->parentWidget()) delete w.data();
        SpecialFolders::clearOverrides();
    }
    CodeWindow* NewWindow() {
        EXPECT_TRUE(mApp.menuAction(QStringLiteral("FileNew"), -1));
        auto* w = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void Activate(QWidget* w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static void DoubleClickFirstRow(snapshots::SnaplistWindow& list) {
        list.slb->setCurrentRow(0);
        emit list.slb->itemDoubleClicked(list.slb->item(0));
    }

    QTemporaryDir mHome;
    App mApp;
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
