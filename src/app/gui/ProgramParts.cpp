/*
 * Hands the optional modules to the App, one block for each build flag that is defined. Nothing is
 * shown here: the palette factory and the tool function are only stored and run later, so this has
 * to happen before App::Event_Open asks for the palette.
 */
#include "app/gui/ProgramParts.h"

#include "app/gui/App.h"

#ifdef KV7_HAVE_MODEL3D
#include "model3d/Robo3DPrefsHook.h"
#endif
#ifdef KV7_HAVE_CODEWINDOW
#include "codewindow/document/gui/CodeWindowHost.h"
#endif
#ifdef KV7_HAVE_MOTION_IMPORT
#include "decompiler/VorplexMotion.h"

namespace {
class MotionImporter : public dazaRorirUtil::IMotionImporter {
public:
    QString GetDazaRorirMotionData(const QString& path) override {
        VorplexMotionClass motion;
        motion.OpenFile(path);
        return motion.GetDazaRorirMotionData();
    }
};
}  // namespace
#endif
#ifdef KV7_HAVE_LINK_GUI
#include "link/gui/TestWindow.h"
#include "link/gui/TransmitWindow.h"
#endif

void InstallProgramParts(App& app) {
#ifdef KV7_HAVE_MODEL3D
    robo3D::InstallPrefsHook();
#endif
#ifdef KV7_HAVE_CODEWINDOW
    InstallCodeWindows(app);
#endif
#ifdef KV7_HAVE_LINK_GUI
    // The controller palette is the main window; the test window is its tool.
    app.setPaletteFactory([] { return new TransmitWindow(); });
    app.registerTool(QStringLiteral("ControllerTest"), [] { TestWindow::ShowWindow(); });
#endif
#ifdef KV7_HAVE_MOTION_IMPORT
    // Static, because the App is given only a pointer and the importer has to outlive this
    // function.
    static MotionImporter importer;
    app.setMotionImporter(&importer);
#else
    (void)app;
#endif
}
