#include "app/program/ProgramParts.h"

#include "app/program/App.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "link/gui/TransmitWindow.h"
#include "prefswindow/EepromLink.h"
#include "prefswindow/PrefsHooks.h"
#include "prefswindow/gui/PreferencesWindow.h"

// The preferences window from the menu, and what its OK refreshes: the
// palette's robot-type selector and every open code window.
void InstallPreferences(App& app) {
    app.registerTool(QStringLiteral("FilePreferences"), [] { prefswindow::PreferencesWindow::Open(); });
    auto& hooks = prefswindow::PrefsHooks::instance();
    hooks.refreshPalette = [] {
        if (TransmitWindow* palette = TransmitWindow::instance()) palette->SetSelectRobotTypeBB();
    };
    hooks.refreshCodeWindows = [] {
        for (CodeWindow* w : CodeWindowRegistry::instance().open()) {
            if (!w || !w->RobotPane) continue;
            robotview::RobotViewPane& pane = *w->RobotPane;
            // The selector's rows come back checked on the window's own type.
            pane.MakeSeleRobotTypeBB();
            pane.SetZeroPic();
            pane.ResetNewROBOT();
        }
    };
    hooks.showForZero = [](int type, bool typeMenu, bool editMode) {
        if (const auto& show = PaletteTools::instance().showForZero) show(type, typeMenu, editMode);
    };
    hooks.eepromLink = []() -> std::unique_ptr<prefswindow::EepromLink> {
        TransmitWindow* palette = TransmitWindow::instance();
        if (!palette) return nullptr;
        return std::make_unique<prefswindow::EngineEepromLink>(palette->engine());
    };
}
