#include "app/program/ProgramParts.h"

#include "app/program/App.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/robotview/gui/RobotViewHooks.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "model3d/roboMODEL.h"
#include "snapshots/SnapshotExport.h"
#include "snapshots/gui/PoseShotNameWindow.h"
#include "snapshots/gui/SnaplistWindow.h"
#include "snapshots/gui/SnapshotTools.h"

// The pose snapshots joined to the code windows: the robot view's snapshot
// button, the naming dialog's pose buttons on the front window's model, and
// the snapshot list following the front window's editor.
void InstallSnapshots(App& app) {
    snapshots::InstallShutterSound();
    SnapPoseModule::SetSnapshotNamer(snapshots::PoseShotNameWindow::NameSnapshot);
    robotview::RobotViewHooks::instance().exportJPEGImage = SnapPoseModule::DoExpotJPEGImage;
    snapshots::PoseShotNameWindow::poseRenderer() = [](int grounding, const QString& pose, const QSize& size) {
        CodeWindow* w = CodeWindowRegistry::instance().front();
        if (!w || !w->RobotPane || !w->RobotPane->logic().mRobo) return QImage();
        robotview::RobotViewPane& pane = *w->RobotPane;
        // Through the pane, so the window's grounding button shows it too.
        pane.ChangeFootGrounding(grounding);
        pane.logic().mRobo->MOVE(pose);
        return pane.DoGetPicture(size.width(), size.height());
    };

    app.registerTool(QStringLiteral("WindowShowSnaplist"), [] { snapshots::SnaplistWindow::ShowSnaplist(); });
    auto& services = CodeWindowServices::instance();
    services.windowActivated = [](CodeWindow& w) {
        if (auto* list = snapshots::SnaplistWindow::existing()) list->SetEf(w.DataEF, w.DataEF);
    };
    services.windowClosed = [](CodeWindow& w) {
        if (auto* list = snapshots::SnaplistWindow::existing()) list->ClearEf(w.DataEF);
    };
}
