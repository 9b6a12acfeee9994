/*
 * Fills the hooks through which the program's parts reach each other, so that code windows,
 * palette, simulator panels and settings need not call one another directly. InstallProgramParts
 * does the whole job once on the App object; the two helpers before it cover the simulated ports
 * and the source player. Little happens at installation: the slots hold lambdas that look up the
 * palette, front window or panel when they are called. Callbacks kept beyond a call hold windows
 * by QPointer, because the user may close one in the meantime.
 */
#include "app/program/ProgramParts.h"

#include "app/core/SimVarFeed.h"
#include "app/program/App.h"
#include "app/program/PaletteWiring.h"
#include "music/gui/MusicWindow.h"
#include "bodysettings/gui/PositionWindow.h"
#include "music/player/MusicBoxNotes.h"
#include "cmdref/gui/RbCmdRfcWin.h"
#include "app/core/WindowRegistry.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowHost.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/robotview/gui/RobotViewHooks.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "compiler/frontend/rbDataClass.h"
#include "decompiler/VorplexMotion.h"
#include "link/gui/TestWindow.h"
#include "link/gui/TransmitWindow.h"
#include "model3d/Robo3DPrefsHook.h"
#include "monitor/gui/ADINControlWindow.h"
#include "remote/IRRemModule.h"
#include "remote/KV7ControllerRCPreferClass.h"
#include "remote/gui/EtxErxInstall.h"
#include "remote/gui/PropoWindow.h"
#include "remote/gui/RemoconWindow.h"
#include "platform/UiSink.h"
#include "simpanels/SpeechQOR.h"
#include "simpanels/gui/KVSpeechRecogWindow.h"
#include "simpanels/gui/SimBckWindow.h"
#include "simpanels/gui/SimPanels.h"
#include "simpanels/gui/SrcPlayerDefaultWindow.h"
#include "app/widgets/OnScreen.h"
#include "app/widgets/TabKeys.h"
#include "app/widgets/WindowEntries.h"
#include "servosetup/KV7ZeroPreferClass.h"
#include "servosetup/gui/ServoProgramWindow.h"
#include "servosetup/gui/ZeroPictures.h"
#include "servosetup/gui/ZeroWindow.h"
#include "snapshots/gui/SnaplistWindow.h"
#include "app/widgets/WindowFront.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QIcon>
#include <QListWidget>
#include <QPointer>
#include <QLabel>
#include <QSlider>

namespace {
// Adapts the Vorplex file import to the application's importer interface, passing on only the text
// of the result.
class MotionImporter : public dazaRorirUtil::IMotionImporter {
public:
    QString GetDazaRorirMotionData(const QString& path) override {
        return motion::ImportVorplexFile(path).text;
    }
};

// The simulated controller of every code window reads and writes the one
// port panel (made when first needed) and opens the speech-recognition panel.
void InstallSimulatedPorts() {
    using simpanels::SrcPlayerDefaultWindow;
    auto& sim = robotview::RobotViewHooks::instance().simTools;
    // A port without a slider reads as 0, and a write to it below is dropped, so a program using
    // such a port still runs on.
    sim.adSlider = [](int port) {
        const QSlider* s = SrcPlayerDefaultWindow::Instance()->ADSlider(port);
        return s ? s->value() : 0;
    };
    sim.setAdSlider = [](int port, int value) {
        if (QSlider* s = SrcPlayerDefaultWindow::Instance()->ADSlider(port)) s->setValue(value);
    };
    // Only ever ticks the box; nothing here clears it again.
    sim.tickAdCheckBox = [](int port) {
        if (QCheckBox* b = SrcPlayerDefaultWindow::Instance()->ADCB(port)) b->setChecked(true);
    };
    sim.digitalIn = [](int port) { return SrcPlayerDefaultWindow::Instance()->DigitalPortIN(port); };
    sim.digitalOut = [](int port, int value) { SrcPlayerDefaultWindow::Instance()->DigitalPortOUT(port, value); };
    sim.digitalByteIn = [](int byte) { return SrcPlayerDefaultWindow::Instance()->DigitalPortByteIN(byte); };
    sim.digitalByteOut = [](int byte, int value) { SrcPlayerDefaultWindow::Instance()->DigitalPortByteOUT(byte, value); };
    sim.showTxText = [](const QString& text) { SrcPlayerDefaultWindow::Instance()->TxST()->setText(text); };
    sim.showSpeechRecognition = [] { simpanels::KVSpeechRecogWindow::Instance(); };
    sim.remocon = [](int slot) { return remote::IRRemModule::REMOCON(slot); };
    auto& hooks = robotview::RobotViewHooks::instance();
    // Looks at the pointer itself instead of going through Shared(), which the two voice hooks
    // below use.
    hooks.speechExists = [] { return simpanels::SpeechModule::gSpeech != nullptr; };
    hooks.voiceNames = [] {
        simpanels::SpeechQOR& speech = simpanels::SpeechModule::Shared();
        QStringList names;
        // Voices are numbered from 1 but the list from 0: with three voices the loop asks for 1, 2
        // and 3, and voice 1 lands in row 0. Whoever turns a row back into a voice must add one.
        for (int i = 1; i <= speech.mVoiceCount; ++i) names << speech.GetVoiceName(i);
        return names;
    };
    hooks.setVoice = [](int voice) { simpanels::SpeechModule::Shared().SetVoice(voice); };
}

// Play checks the source first; the run then uses the window's result list
// and the transmit block of that check.
void InstallSourcePlayer() {
    auto& tools = CodeWindowServices::instance().tools;
    // The pane's callbacks are set before DoCheck, because Play may use them as soon as the check
    // reports back. They are set anew for each play, and each holds the window weakly, so one that
    // fires after the window has closed does nothing.
    tools.playSource = [](CodeWindow& w) {
        if (!w.RobotPane) return;
        QPointer<CodeWindow> win(&w);
        robotview::RobotViewPane& pane = *w.RobotPane;
        pane.clearResults = [win] {
            if (win) win->InfoLBClear();
        };
        pane.showResultRows = [win](const QStringList& rows) {
            if (win) win->InfoLB->addItems(rows);
        };
        pane.showPlayError = [win](const QString& reason, int line) {
            if (win) win->InfoLBShowError(reason, line);
        };
        // Read when the player asks, not copied now: at this point the check has not yet produced
        // the block for this run. A closed window gives an empty one.
        pane.simHost().transmitBlock = [win] { return win ? win->Data().mTrs : QByteArray(); };
        // Play starts from the check's completion, with the error flag of that check. Window and
        // pane are tested again, as either may be gone by then.
        w.DoCheck([win] {
            if (win && win->RobotPane) win->RobotPane->Play(win->Data().mErrBoo);
        });
    };
    tools.stopSource = [](CodeWindow& w) {
        if (w.RobotPane) w.RobotPane->SrcPlyStop();
    };
    // A value goes to the code window in front at that moment and is dropped if there is none.
    // Note the order of the arguments, value before index.
    dazaRorirUtil::setSimVarValTarget([](int value, int index) {
        CodeWindow* w = CodeWindowRegistry::instance().front();
        if (w && w->RobotPane) w->RobotPane->SetSimVarVal(value, index);
    });
}
}  // namespace

void InstallProgramParts(App& app) {
    // Title bars and the task switcher show the program's icon; the desktop
    // file name ties its windows to the installed desktop entry.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/kv7basic.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("kv7basic"));
    onscreen::KeepEveryWindowOnScreen();
    KeepToolWindowsWithTheProgram();
    KeepTabLeadingOn();
    // The palette and the snapshot list have Window-menu commands of their own.
    ListEveryWindowInTheWindowMenu([](const QWidget* w) {
        // gTw is cast to QWidget so that the two pointers can be compared. It is read at each
        // call, so a palette made later is still recognised, and a null gTw matches no window.
        return w == dynamic_cast<const QWidget*>(dazaRorirUtil::gTw) || qobject_cast<const snapshots::SnaplistWindow*>(w);
    });
    music::InstallSourcePlayerMusic();
    // One function serves both the menu command and the code windows' music button; the latter
    // ignores which window asked.
    auto showMusic = [] {
        MusicWindow* w = MusicWindow::instance();
        ShowInFront(w);
    };
    app.registerTool(QStringLiteral("EditMusic"), showMusic);
    CodeWindowServices::instance().tools.musicEditor = [showMusic](CodeWindow&) { showMusic(); };
    robo3D::InstallPrefsHook();
    simpanels::InstallSimPanels();
    app.setDocumentHost(&InstallCodeWindows());
    // Through the opener, as every other open: a window that holds the file
    // already comes forward instead of a second one.
    CodeWindowServices::instance().openObjectFile = [&app](const QString& path) { app.opener().OpenRoboObject(path); };
    auto& tools = CodeWindowServices::instance().tools;
    tools.playSettings = [](CodeWindow&) { simpanels::SrcPlayerDefaultWindow::ShowPanel(); };
    tools.speak = [](CodeWindow&, const QString& text) { simpanels::SpeechModule::Speech(text); };
    InstallSimulatedPorts();
    robotview::RobotViewHooks::instance().showBckWin = [](robotview::RobotViewPane& pane, const QImage& picture,
                                                          double scale, double x, double y) {
        simpanels::BackgroundTarget target;
        target.owner = &pane;
        // The background window may outlive the pane it was opened for. Both callbacks therefore
        // go through this weak pointer: the space becomes null and a write-back is dropped once
        // the pane is gone.
        QPointer<robotview::RobotViewPane> p(&pane);
        target.space = [p] { return p ? p->logic().space() : nullptr; };
        // Hands picture, scale and position back together, so the pane never holds a new picture
        // with the old placement.
        target.writeBack = [p](const QImage& pic, double s, double px, double py) {
            if (!p) return;
            p->mBckPicPic = pic;
            p->mBckPicScale = s;
            p->mBckPicPosX = px;
            p->mBckPicPosY = py;
        };
        simpanels::SimBckWindow::ShowBckWin(target, picture, scale, x, y);
    };
    InstallSnapshots(app);
    InstallSourcePlayer();
    bodysettings::InstallBodySettings();
    // The controller palette is the main window; the test window is its tool.
    app.setPaletteFactory([] { return MakePalette(); });
    // Goes through App::instance() at the time of the click. Without an application object,
    // opening beeps and quitting does nothing.
    PaletteTools::instance().openDocument = [] {
        if (App* a = App::instance()) a->opener().FileOpen();
        else platform::Beep();
    };
    PaletteTools::instance().quit = [] {
        if (App* a = App::instance()) a->QuitProgram();
    };
    InstallTerminal(app);
    InstallPreferences(app);
    InstallGamePadTools();
    app.registerTool(QStringLiteral("ControllerTest"), [] { TestWindow::ShowWindow(); });
    app.registerTool(QStringLiteral("HelpShowCommandList"), [] { RbDB::OpenRbDBWindow(); });
    // Opens even without a palette and then gets a null engine, unlike the servo and zero-point
    // windows below, which stay closed because they take the engine by reference.
    app.registerTool(QStringLiteral("ControllerMenuADIN"), [] {
        TransmitWindow* palette = TransmitWindow::instance();
        monitor::ADINControlWindow::ShowWindow(palette ? &palette->engine() : nullptr);
    });
    CodeWindowServices::instance().tools.commandList = [](CodeWindow&) { RbDB::OpenRbDBWindow(); };
    // Works on the same hooks object that InstallGamePadTools has filled a few lines above.
    remote::InstallEtxErx(PaletteTools::instance().gamePad);
    PaletteTools::instance().showServoDirection = [] {
        if (TransmitWindow* palette = TransmitWindow::instance())
            servosetup::ServoProgramWindow::ShowModal(palette->engine(), palette);
    };
    PaletteTools::instance().showStickPad = [] { remote::PropoWindow::Show(); };
    PaletteTools::instance().showIRRemote = [] { remote::RemoconWindow::Show(); };
    app.registerTool(QStringLiteral("ControllerMenuIRRemocon"), [] { remote::RemoconWindow::Show(); });
    // Start-up step 0: the remote-control settings; a failure there only
    // leaves the stick pad on its defaults.
    App::addStartupInit([] {
        try {
            // The object is stored before it is read. If ReadData throws, gRCPrefer still points
            // to it, with whatever was set by then; only a failing constructor leaves the pointer
            // as it was.
            dazaRorirUtil::gRCPrefer = std::make_unique<remote::KV7ControllerRCPreferClass>();
            dazaRorirUtil::gRCPrefer->ReadData();
        } catch (...) {
        }
    });
    // Start-up step 0: the zero-point settings exist before any window can use them.
    App::addStartupInit([] {
        // The order matters: the pictures are loaded from the settings just read. Nothing is
        // caught here, so an exception goes on to whoever runs the start-up steps.
        dazaRorirUtil::gZeroPref = std::make_unique<servosetup::KV7ZeroPreferClass>();
        dazaRorirUtil::gZeroPref->ReadData();
        servosetup::ZeroPictures::instance().LoadAll(*dazaRorirUtil::gZeroPref);
    });
    // The preferences window reaches this slot too, through its own showForZero hook. That hook
    // looks the slot up when called, so it does not matter that InstallPreferences ran earlier.
    PaletteTools::instance().showForZero = [](int type, bool typeMenu, bool editMode) {
        if (TransmitWindow* palette = TransmitWindow::instance())
            servosetup::ZeroWindow::ShowForZero(palette->engine(), type, typeMenu, editMode, palette);
    };
    // Takes the robot type from the code window that asked and passes that window, not the
    // palette, as the last argument. The engine is still the palette's, so without a palette
    // nothing opens.
    CodeWindowServices::instance().tools.zeroPoint = [](CodeWindow& window) {
        if (TransmitWindow* palette = TransmitWindow::instance())
            servosetup::ZeroWindow::ShowForZero(palette->engine(), window.mRoboType, false, false, &window);
    };
    servosetup::ZeroWindow::FrontEditor() = []() -> editing::EditBuffer* {
        // The cast gives null both when no window is in front and when the front entry is not a
        // CodeWindow; either way there is no editor to offer.
        auto* front = dynamic_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
        return front ? front->DataEF : nullptr;
    };
    // Static because the application is given only its address and uses it after this function has
    // returned.
    static MotionImporter importer;
    app.setMotionImporter(&importer);
}
