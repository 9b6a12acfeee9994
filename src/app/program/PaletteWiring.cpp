/*
 * Joins the controller palette to the code windows, the terminal and the game pad by filling
 * function slots and shared pointers that those parts read later. Documents asked for by the
 * palette come out as new code windows, and the editors' servo commands go out through the
 * palette's engine. The terminal's engine slot looks the palette up at each call, so it can be
 * filled before a palette exists and gives null without one.
 */
#include "app/program/PaletteWiring.h"

#include "btmodule/RbtModule.h"
#include "btmodule/gui/RbtTermWindow.h"

#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/editing/ServoLink.h"
#include "codewindow/editing/gui/EngineServoLink.h"
#include "link/TransmitEngine.h"
#include "app/program/App.h"
#include "gamepad/PadRelaySetting.h"
#include "gamepad/gui/GamePadControlWindow.h"
#include "gamepad/rbPadModule.h"
#include "link/gui/TestWindow.h"
#include "link/gui/TransmitWindow.h"
#include "terminal/gui/BinDecHexWin.h"
#include "terminal/gui/BlueSMiRFWindow.h"
#include "terminal/gui/TerminalWindow.h"


namespace {

// A new code window whose document takes `roboType`.
CodeWindow* newCodeWindow(int roboType) {
    auto* w = new CodeWindow;
    if (!w->OpenRoboDoc(QString(), roboType)) {
        // The half-made window has no parent to delete it, so it is handed to the event loop here
        // and callers see only null.
        w->deleteLater();
        return nullptr;
    }
    return w;
}

}  // namespace

bool CodeWindowOpener::NewDocument(int roboType) { return newCodeWindow(roboType) != nullptr; }

// The window gets its robot type first and the code second. The result tells only whether the
// window could be made.
bool CodeWindowOpener::OpenObjectCode(const QByteArray& code, int roboType) {
    CodeWindow* w = newCodeWindow(roboType);
    if (!w) return false;
    w->OpenObjectCode(code);
    return true;
}

bool CodeWindowOpener::AnyUnsaved() const { return CodeWindowRegistry::instance().anyDirty(); }

CodeWindowOpener& TheCodeWindowOpener() {
    // Made at the first call and kept until the program ends, so the address stored in
    // PaletteTools stays good.
    static CodeWindowOpener opener;
    return opener;
}

TransmitWindow* MakePalette() {
    // Set before the palette is constructed, so its constructor already finds the documents.
    PaletteTools::instance().documents = &TheCodeWindowOpener();
    auto* palette = new TransmitWindow();
    // A child of the engine: it goes with the engine it talks to.
    auto* servo = new editing::EngineServoLink(&palette->engine(), &palette->engine());
    editing::DefaultServoLink() = servo;
    // Clears the default only if it is still this link. When a second palette has installed its
    // own, the end of the first must not take that away. The pointer is only compared, never
    // followed.
    QObject::connect(servo, &QObject::destroyed, [servo] {
        if (editing::DefaultServoLink() == servo) editing::DefaultServoLink() = nullptr;
    });
    return palette;
}

void InstallTerminal(App& app) {
    terminal::ControllerEngine() = []() -> TransmitEngine* {
        TransmitWindow* palette = TransmitWindow::instance();
        return palette ? &palette->engine() : nullptr;
    };
    terminal::TerminalTools& tools = terminal::TerminalTools::instance();
    tools.showControllerTest = [] { TestWindow::ShowWindow(); };
    tools.showModemPanel = [](terminal::TerminalCore& t) { terminal::BlueSMiRFWindow::ShowFor(t); };
    tools.showConverter = [] { terminal::BinDecHexWin::ShowWindow(); };
    // The terminal asks only while it has no module window of its own.
    tools.showRbt = [](terminal::TerminalCore& t) {
        btmodule::RbtCmdLoad2();
        btmodule::RbtTermWindow::ShowRbtTermWindow(t);
    };
    app.registerTool(QStringLiteral("ControllerTerminal"), [] { terminal::TerminalWindow::OpenNew(); });
}

void InstallGamePadTools() {
    linktools::GamePadHooks& pad = PaletteTools::instance().gamePad;
    pad.selectSetting = []() -> std::shared_ptr<linktools::PadSetting> {
        std::shared_ptr<gamepad::rbPadMgrClass> mapping = gamepad::GamePadControlWindow::SelectSetting();
        // Stored before the null test, so a dialog that gives no mapping also drops the one that
        // was active.
        rbPadModule::gRPM = mapping;
        if (!mapping) return nullptr;
        return std::make_shared<gamepad::PadRelaySetting>(mapping);
    };
    pad.dropInputManager = [] {
        rbPadModule::gRPM.reset();
        rbPadModule::gGIM.reset();
    };
}
