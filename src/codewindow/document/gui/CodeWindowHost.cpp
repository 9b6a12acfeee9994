/*
 * Makes and lists code windows for the application, and fills the functions through which those
 * windows reach the rest of the program. Each open request creates a CodeWindow first and then
 * asks it to load, and the result of the load decides whether the window stays. The listing comes
 * from CodeWindowRegistry, with the front window moved ahead. InstallCodeWindows ties both
 * directions together: it returns one static host, and the service that opens object files calls
 * that same host.
 */
#include "codewindow/document/gui/CodeWindowHost.h"

#include <QDir>
#include <QFileInfo>

#include "app/core/ControllerPalette.h"
#include "app/core/MenuTable.h"
#include "app/core/RecentFiles.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "compiler/frontend/gui/ObjPrgWin.h"
#include "compiler/frontend/rbDataClass.h"
#include "model3d/robo3D.h"
#include "app/widgets/QtChoosers.h"
#include "app/widgets/WindowFront.h"

QString CodeWindowHost::askOpenFile(const QStringList& filters) {
    return QtChoosers::ask(nullptr, QtChoosers::Ask::Open, MenuLocalizeModule::PlainText(QStringLiteral("kMenu_FileOpen")),
                           QString(), filters.join(QStringLiteral(";;")));
}

// Works on its own copy of the list, so the registry keeps its order. With A, B and C open and B
// in front the result is B, A, C; with no front window the order stays as it was.
QList<QPair<QObject*, QString>> CodeWindowHost::openDocuments() {
    QList<QPair<QObject*, QString>> docs;
    QList<CodeWindow*> windows = CodeWindowRegistry::instance().open();
    if (CodeWindow* front = CodeWindowRegistry::instance().front()) {
        windows.removeAll(front);
        windows.prepend(front);
    }
    for (CodeWindow* w : windows) docs.append({w, w->HeldFile()});
    return docs;
}

void CodeWindowHost::bringToFront(QObject* window) {
    // The cast gives null for a null pointer or an object that is no widget, and the call then
    // does nothing.
    if (auto* w = qobject_cast<QWidget*>(window)) {
        ShowInFront(w);
    }
}

void CodeWindowHost::OpenRoboDoc(const QString& path, int roboType) {
    auto* w = new CodeWindow;
    // deleteLater leaves the deletion to the event loop, so calls still running on the window can
    // finish first.
    if (!w->OpenRoboDoc(path, roboType)) w->deleteLater();
}

void CodeWindowHost::OpenRoboObject(const QString& path, int roboType) {
    auto* w = new CodeWindow;
    if (!w->OpenRoboObject(path, roboType)) w->deleteLater();
}

void CodeWindowHost::NewImported(const QString& title, const QString& text, int roboType) {
    auto* w = new CodeWindow;
    // Title and text are set only after this call succeeds, so a window already due for deletion
    // is not filled.
    if (!w->OpenRoboDoc(QString(), roboType)) {
        w->deleteLater();
        return;
    }
    w->SetTitle(title);
    w->DataEF->doSetText(text);
}

dazaRorirUtil::IDocumentHost& InstallCodeWindows() {
    // Being static, the host outlives this call, which keeps the returned reference valid and lets
    // the object file lambda use it without a capture.
    static CodeWindowHost host;
    auto& svc = CodeWindowServices::instance();
    // The global is checked at each call, so a later change of the setting counts; an invalid type
    // becomes 0.
    svc.defaultRoboType = [] { return robo3D::ValidRoboType(robo3D::gDefaultRoboType) ? robo3D::gDefaultRoboType : 0; };
    svc.progressFactory = ObjPrgWin::factory();
    svc.saveDialog = [](CodeWindow* w, const QString& proposed, bool roboscript) {
        const QString filter = roboscript ? QStringLiteral("roboscript (*.rsf);;dazarorir (*.bas)")
                                          : QStringLiteral("dazarorir (*.bas)");
        // A saved document proposes its own folder; a new one the folder
        // chosen last, or the sources folder.
        const QString dir = w->Data().mFile.isEmpty() || w->Data().mTempFile
                                ? QString()
                                : QFileInfo(w->Data().mFile).absolutePath();
        return QtChoosers::ask(w, QtChoosers::Ask::Save, QString(), dir.isEmpty() ? proposed : QDir(dir).filePath(proposed),
                               filter);
    };
    svc.sendProgram = [](const QByteArray& block, CodeWindowServices::SendDone done) {
        // gTw is read when a send is asked for, so the palette may be created after this function
        // has run.
        if (dazaRorirUtil::gTw) dazaRorirUtil::gTw->SendProgram(block, std::move(done));
    };
    svc.controllerBusy = [] { return dazaRorirUtil::gTw ? dazaRorirUtil::gTw->BusyReason() : QString(); };
    svc.pushOpenRecent = [](const QString& path) { dazaRorirUtil::PushOpenRecent(path); };
    svc.putFirstInRecent = [](const QString& path) { dazaRorirUtil::PutFirstInOpenRecent(path); };
    svc.openObjectFile = [](const QString& path) { host.OpenRoboObject(path, robo3D::gDefaultRoboType); };
    svc.servoLimits = [](int type, int* min, int* max) {
        // Keeps the table index within rows 0 to 3: type 7 or -1 reads row 0. Both output arrays
        // need room for 24 values.
        const int t = type < 0 || type > 3 ? 0 : type;
        for (int i = 0; i < 24; ++i) {
            min[i] = robo3D::gDefaultLimitMin[t][i];
            max[i] = robo3D::gDefaultLimitMax[t][i];
        }
    };
    return host;
}
