/*
 * Builds the controller palette, a small floating window of buttons, and turns clicks into
 * commands for the TransmitEngine it owns. Most controller buttons go through runCommand, which
 * starts an exchange, puts an immediate refusal in the status line and shows a box if the exchange
 * ends badly. The engine answers through signals and callbacks that wireEngine ties to the status
 * line, progress bar, buttons and log. Tools in other parts of the program are reached through the
 * hooks in PaletteTools, which may be empty. Construction runs form first, wiring second; closing
 * switches the game-pad relay off before the port is closed.
 */
#include "link/gui/TransmitWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include "app/core/MenuTable.h"
#include "app/core/MotorNames.h"
#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"
#include "app/widgets/MyPicBtnClass.h"
#include "link/ExchangeEnd.h"
#include "link/LinkBytes.h"
#include "link/SerialLink.h"
#include "link/TransmitEngine.h"
#include "link/gui/CntlrInfoWindow.h"
#include "link/gui/FormLayout.h"
#include "link/gui/PortSettingWindow.h"
#include "link/gui/ProgressShown.h"
#include "app/widgets/StatusLine.h"
#include "link/tools/PortChoice.h"
#include "model3d/robo3D.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/UiSink.h"
#include "app/widgets/WindowFront.h"

using namespace dazaRorirUtil;

namespace {

// The palette that instance() returns. The constructor sets it, and the destructor clears it if it
// still points to the object being destroyed.
TransmitWindow* gPalette = nullptr;

QString kコントローラー() { return KV7_TEXT("TransmitWindow.kコントローラー", "Controller"); }
QString k削除() { return KV7_TEXT("TransmitWindow.k削除", "Delete"); }
QString kCancelCaption() { return KV7_TEXT("TransmitWindow.kキャンセル", "Cancel"); }
QString kSelectRobotType() { return KV7_TEXT("TransmitWindow.kSelectRobotType", "Select Robot Type..."); }

// Index, picture, position and help tag of the nine controller buttons.
struct AccPortDef {
    // Serves both as the slot in AccPort and as the case number in AccPort_Action, so changing it
    // here means changing the switch, the help tags and the fixed uses of AccPort[5].
    int index;
    const char* picture;
    // size is the width. buildForm uses it as the height too when it is 24 and otherwise takes 32,
    // so the entry with 22 becomes a button 22 wide and 32 high.
    int left, top, size;
};
// Rows may stand in any order, but the indexes 0 to 8 must each occur once: later code uses the
// AccPort slots without testing for null.
constexpr AccPortDef kAccPorts[] = {
    {2, "RunAppBtn", 218, 8, 32},        {5, "Serialbtn", 590, 8, 32},   {0, "ClearBtn", 136, 8, 32},
    {3, "KillBtn24", 259, 12, 24},       {4, "infoBtn", 550, 8, 32},     {1, "RedoBtn", 177, 8, 32},
    {6, "UploadProgramBtn", 302, 8, 32}, {7, "zeroBtn2", 505, 8, 32},    {8, "ServoBtn", 480, 8, 22},
};

QString accPortHelpTag(int index) {
    switch (index) {
    case 0: return KV7_TEXT("TransmitWindow.kプログラムを削除する", "Delete Program...");
    case 1: return KV7_TEXT("TransmitWindow.kプログラムをリセットする", "Reset...");
    case 2: return KV7_TEXT("TransmitWindow.kプログラムを実行する", "Play...");
    case 3: return KV7_TEXT("TransmitWindow.kプログラムを停止する", "Stop");
    case 4: return KV7_TEXT("TransmitWindow.kコントローラーの情報を見る", "Controller Information...");
    case 5: return KV7_TEXT("TransmitWindow.kシリアル設定", "Serial Port Setting...");
    case 6: return KV7_TEXT("TransmitWindow.k転送されているプログラムを読み込みます", "Read the sent program....");
    case 7: return KV7_TEXT("TransmitWindow.kゼロ点を設定する", "Set Zero Point...");
    default: return KV7_TEXT("TransmitWindow.kサーボのDIRを設定する", "Set Servo DIR...");
    }
}

MyPicBtnClass* picButton(QWidget* parent, const char* picture, int left, int top, int w, int h,
                         const QString& helpTag) {
    return MakePicBtn(parent, QString::fromLatin1(picture), QRect(left, top, w, h), helpTag);
}

// An empty hook is passed over silently, unlike runTool, because the relay calls these on its own
// and not in answer to a button.
void runIfSet(const std::function<void()>& f) {
    if (f) f();
}

// Beeps for a window of another part of the program that this build lacks.
void runTool(const std::function<void()>& show) {
    if (show) show();
    else platform::Beep();
}

// Null until a document handler is installed, so callers test the result before using it.
PaletteDocuments* documents() { return PaletteTools::instance().documents; }

}  // namespace

// One shared set of hooks, made at the first call. Code that installs a hook and code that uses it
// must both come through here.
PaletteTools& PaletteTools::instance() {
    static PaletteTools tools;
    return tools;
}

QString TransmitWindow::kQuitCancel() {
    return KV7_TEXT("TransmitWindow.kQuitCancel",
                    "The quit of KV7Basic is stopped because there are some data not saved...");
}

// mLinkSettings is filled before the body runs because the engine is given its address. The object
// must stay at that address, and new values are assigned into it, as SyncLinkSettings does.
TransmitWindow::TransmitWindow(SerialLink* link, std::unique_ptr<PortLister> lister)
    : mLinkSettings(linktools::LinkSettingsOf(Pref())) {
    setObjectName(QStringLiteral("TransmitWindow"));
    mEngine = std::make_unique<TransmitEngine>(&mLinkSettings, link, std::move(lister));

    // The game-pad tools are looked up at each use: they may be installed
    // after the palette has opened.
    linktools::GamePadHooks hooks;
    // Without an installed hook the relay gets a null setting, and etxStart below likewise answers
    // false, so an absent tool looks like a failed start and not like a crash.
    hooks.selectSetting = []() -> std::shared_ptr<linktools::PadSetting> {
        const auto& f = PaletteTools::instance().gamePad.selectSetting;
        return f ? f() : nullptr;
    };
    hooks.etxStart = [] {
        const auto& f = PaletteTools::instance().gamePad.etxStart;
        return f && f();
    };
    hooks.etxStop = [] { runIfSet(PaletteTools::instance().gamePad.etxStop); };
    hooks.etxCloseWindow = [] { runIfSet(PaletteTools::instance().gamePad.etxCloseWindow); };
    hooks.dropInputManager = [] { runIfSet(PaletteTools::instance().gamePad.dropInputManager); };
    hooks.writeSettings = [] { Pref().WriteData(); };
    hooks.sendFrame = [this](const QByteArray& frame) {
        // The flag covers just the time inside the engine call. If lineLost arrives while it is
        // set, the port would not open for this frame and the engine has told the user; if it
        // arrives later, the handler below does the telling.
        mRelaySending = true;
        mEngine->NameTask(mEngine->Cmd_Excute(frame, true),
                          KV7_TEXT("TransmitWindow.kTaskGamePad", "sending the game pad's buttons and sticks"));
        mRelaySending = false;
    };
    mRelay = std::make_unique<linktools::RemoteRelay>(std::move(hooks));
    // The data-port relay sends whenever the pad changes: with the line gone
    // each frame would open the port again and ask the user again. A frame
    // whose port would not open has been told of by the engine; a line that
    // broke under a frame is told here, once.
    connect(mEngine.get(), &TransmitEngine::lineLost, this, [this](const QString& message) {
        // A lost line during an ordinary command, with no pad timer running, is not this handler's
        // business.
        if (!mRelay->padTimerRunning()) return;
        // Copied before the relay is switched off, so nothing done on the way can change the
        // answer.
        const bool told = mRelaySending;
        // Takes the same path as a click that releases the button, so the relay stops and the
        // picture goes up together. It comes before the box so that no further frame is sent while
        // the user reads.
        SetGamePadValueAndClick(false);
        if (told) return;
        MsgDlg(2, QStringLiteral("OK"), QString(), QString(),
               KV7_TEXT("TransmitWindow.kPadRelayEnded", "Game-pad control stopped: the controller cannot be reached."),
               message, QString());
    });

    // The order matters: wireEngine connects signals to MsgST, PrgPB and FoceClose, which exist
    // only after buildForm.
    buildForm();
    wireEngine();

    // Opening: the palette is the program's controller window from now on.
    try {
        gPalette = this;
        gTw = this;
        move(5, 45);
        AccPort[5]->setToolTip(portHelpTag());
    } catch (...) {
        // A failed step leaves the rest undone; the palette still opens.
    }
}

TransmitWindow::~TransmitWindow() {
    // The relay's sendFrame hook uses mEngine, so it is stopped here in the body, while the
    // members are still alive.
    mRelay->SwitchOff();
    // The comparison keeps a palette that is going away from clearing a pointer that another one
    // has since taken over.
    if (gTw == this) gTw = nullptr;
    if (gPalette == this) gPalette = nullptr;
}

TransmitWindow* TransmitWindow::instance() { return gPalette; }

QString TransmitWindow::portHelpTag() const {
    // The help tag's lines are CR-separated; a tooltip breaks at LF.
    return mEngine->PortInfoHelpTag().replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void TransmitWindow::buildForm() {
    setWindowTitle(kコントローラー());
    // The palette floats above the document windows, which open below it, as
    // a tool window of the program (not above other programs).
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    MenuBar1 = new KV7MenuBar(this, this);
    setMenuBar(MenuBar1);

    auto* form = new QWidget(this);
    form->setFixedSize(630, 64);
    linkgui::paintFormGrey(form);
    setCentralWidget(form);

    PrgPB = new QProgressBar(form);
    PrgPB->setGeometry(489, 48, 120, 12);
    PrgPB->setTextVisible(false);
    // In Qt a range of 0 to 0 means a busy bar without a known end. The real range comes with the
    // engine's progressChanged signal.
    PrgPB->setRange(0, 0);
    PrgPB->setValue(0);
    PrgPB->hide();
    // A progress bar has no click signal, so its mouse presses are caught in eventFilter and
    // passed to PrgPB_MouseDown.
    PrgPB->installEventFilter(this);

    MsgST = linkgui::place(new StatusLine(form), 10, 45, 315, 20, 10);
    MsgST->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    for (const AccPortDef& d : kAccPorts) {
        const int h = d.size == 24 ? 24 : 32;
        AccPort[d.index] = picButton(form, d.picture, d.left, d.top, d.size, h, accPortHelpTag(d.index));
        connect(AccPort[d.index], &MyPicBtnClass::Action, this, [this, i = d.index] { AccPort_Action(i); });
    }
    NewBtn = picButton(form, "NewDocBtn", 10, 8, 32, 32, MenuLocalizeModule::PlainText(QStringLiteral("kMenu_FileNew")));
    connect(NewBtn, &MyPicBtnClass::Action, this, &TransmitWindow::NewBtn_Action);
    OpenBtn =
        picButton(form, "OpenFileBtn", 50, 8, 32, 32, MenuLocalizeModule::PlainText(QStringLiteral("kMenu_FileOpen")));
    connect(OpenBtn, &MyPicBtnClass::Action, this, &TransmitWindow::OpenBtn_Action);
    FoceClose = picButton(form, "Deletesmall", 611, 45, 16, 16, KV7_TEXT("TransmitWindow.k強制切断", "Force Disconnect..."));
    // Stays hidden until the engine sends forceCloseVisibleChanged.
    FoceClose->hide();
    connect(FoceClose, &MyPicBtnClass::Action, this, &TransmitWindow::FoceClose_Action);

    PrgST = linkgui::label(form, QString(), 360, 46, 117, 20, Qt::AlignRight, 10);

    RemWin = picButton(form, "IRRemoconBtn", 407, 8, 13, 32, kIRRemocon());
    connect(RemWin, &MyPicBtnClass::Action, this, [] { runTool(PaletteTools::instance().showIRRemote); });
    RSCtrBtn = picButton(form, "PSPad1", 366, 8, 32, 32, kGamePad());
    // As a toggle the button keeps its state in Value, which ClickGamePadButton reads as the state
    // being asked for.
    RSCtrBtn->Toggle = true;
    connect(RSCtrBtn, &MyPicBtnClass::Action, this, &TransmitWindow::ClickGamePadButton);
    RCBtn = picButton(form, "propo32", 429, 8, 32, 32, QStringLiteral("RC"));
    connect(RCBtn, &MyPicBtnClass::Action, this, [] { runTool(PaletteTools::instance().showStickPad); });

    ZeroSelBB = new QToolButton(form);
    ZeroSelBB->setGeometry(84, 28, 12, 12);
    ZeroSelBB->setPopupMode(QToolButton::InstantPopup);
    ZeroSelBB->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ZeroSelBB->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #808080; background: #F4F4F4; }"
                                            "QToolButton:focus { border: 2px solid palette(highlight); }"
                                            "QToolButton::menu-indicator { image: none; }"));
    ZeroSelBB->setToolTip(kSelectRobotType());
    // The menu must be there before SetSelectRobotTypeBB, which fills it through ZeroSelBB->menu()
    // without a null test.
    ZeroSelBB->setMenu(new QMenu(ZeroSelBB));
    SetSelectRobotTypeBB();

    // Every button is reached by Tab, left to right as they stand, the
    // force-disconnect button below them last; Space presses the one with
    // the focus frame.
    QWidget* previous = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{
             NewBtn, OpenBtn, ZeroSelBB, AccPort[0], AccPort[1], AccPort[2], AccPort[3], AccPort[6], RSCtrBtn, RemWin,
             RCBtn, AccPort[8], AccPort[7], AccPort[4], AccPort[5], FoceClose}) {
        w->setFocusPolicy(Qt::StrongFocus);
        // setTabOrder links two widgets at a time, so the list is chained pair by pair; the first
        // widget has no predecessor to link to.
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
    NewBtn->setFocus();  // the first in reading order has the keyboard when the palette opens

    // Holds the window at the size its fixed 630 by 64 form and menu bar need, so the user cannot
    // resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TransmitWindow::wireEngine() {
    TransmitEngine* e = mEngine.get();
    connect(e, &TransmitEngine::statusChanged, MsgST, &StatusLine::setStatus);
    connect(e, &TransmitEngine::readBackEnded, this, [this](bool ok, const QString& message) {
        // A successful read needs nothing here, since the code itself arrives through
        // mOnProgramRead.
        if (ok) return;
        sayFailure(message);
        // The box waits for the event loop so that the engine's signal has returned before a
        // dialog opens. With this as context, the call is dropped if the palette is destroyed
        // first.
        QTimer::singleShot(0, this, [message] { failureBox(message); });
    });
    connect(e, &TransmitEngine::progressChanged, this, [this](int value, int maximum, const QString& label) {
        linkgui::ShowProgress(*PrgPB, value, maximum);
        PrgST->setText(label);
    });
    connect(e, &TransmitEngine::progressVisibleChanged, this, [this](bool visible) {
        // A command has started: the traffic log begins anew.
        if (visible && mEngine->CurrentExchange() != mLoggedExchange) {
            // Remembering the exchange keeps the log when the bar is hidden and shown again within
            // one command: with 7 logged, a second show for 7 leaves the log alone and a show for
            // 8 clears it.
            mLoggedExchange = mEngine->CurrentExchange();
            mLog.clear();
        }
        PrgPB->setVisible(visible);
        PrgST->setVisible(visible);
        if (!visible) PrgST->clear();
    });
    connect(e, &TransmitEngine::controllerButtonsEnabled, this, [this](bool enabled) {
        // Stops at 7 on purpose of scope: button 8 opens the servo direction tool and sends
        // nothing from here, so it keeps its state while the others are switched.
        for (int i = 0; i <= 7; ++i) AccPort[i]->SetEnable(enabled);
    });
    connect(e, &TransmitEngine::forceCloseVisibleChanged, FoceClose, &QWidget::setVisible);
    // What the engine notices on the line is kept, not shown: it asks nothing
    // of the user, who reads refusals and failures in the status line.
    connect(e, &TransmitEngine::diagnostic, this, [this](const QString& line) { mLog.SetLog(line); });
    connect(e, &TransmitEngine::settingsChanged, this, [this] {
        // Copies from the link settings into the preferences before they are written.
        // SyncLinkSettings goes the other way, so calling it before this step would lose the
        // change.
        linktools::StoreLinkSettings(mLinkSettings, Pref());
        Pref().WriteData();
        AccPort[5]->setToolTip(portHelpTag());
    });
    e->mShowPortSettings = [this] { ShowPortSettings(); };
    e->mOnControllerInformation = [](const QByteArray& c, const QByteArray& s, const QByteArray& p) {
        CntlrInfoWindow::OpenWithData(c, s, p);
    };
    e->mOnProgramRead = [this](const QByteArray& code) { openProgram(code); };
}

// ---------------------------------------------------------------------------
// Buttons

void TransmitWindow::AccPort_Action(int index) {
    switch (index) {
    case 0: {
        platform::Beep();
        const int answer = MsgDlg(3, k削除(), kCancelCaption(), QString(),
                                  KV7_TEXT("TransmitWindow.kコントローラーに送られたプログラムを削除します",
                                           "The program sent by the controller is deleted"),
                                  KV7_TEXT("TransmitWindow.k削除しますか", "Do you delete it?"), k削除());
        // An answer of 0 means the user declined, and nothing has been sent yet.
        if (answer == 0) return;
        runCommand(QByteArrayLiteral("DELETE"));  // the engine makes the delete block
        break;
    }
    case 1: runCommand(QByteArrayLiteral("RESET")); break;
    case 2: runCommand(QByteArrayLiteral("RUN")); break;
    case 3: runCommand(QByteArrayLiteral("STOP")); break;
    case 4: runCommand(QByteArrayLiteral("CONTROLER_INFORMATION")); break;
    case 5: ShowPortSettings(); break;
    case 6:
        platform::Beep();
        // Goes to the engine directly, not through runCommand: the outcome comes back through
        // readBackEnded and mOnProgramRead, so a box from runCommand would be a second one.
        mEngine->MyCmd_GET_PROGRAM_CODE();
        break;
    case 7: showZeroWindow(); break;
    case 8: runTool(PaletteTools::instance().showServoDirection); break;
    default: break;
    }
}

void TransmitWindow::showZeroWindow() {
    if (const auto& show = PaletteTools::instance().showForZero) show(robo3D::gDefaultRoboType, true, false);
    else platform::Beep();
}

void TransmitWindow::NewBtn_Action() {
    // Exceptions are stopped here because Qt does not support them leaving a slot.
    try {
        if (PaletteDocuments* d = documents()) d->NewDocument(robo3D::gDefaultRoboType);
        else platform::Beep();
    } catch (...) {
        platform::Log::error(QStringLiteral("Action of NewBtn"), QStringLiteral("TransmitWindow"));
    }
}

void TransmitWindow::OpenBtn_Action() {
    if (const auto& open = PaletteTools::instance().openDocument) open();
    else platform::Beep();
}

void TransmitWindow::openProgram(const QByteArray& code) {
    // Code read from the controller is opened with the robot type now chosen in the selector.
    if (PaletteDocuments* d = documents()) d->OpenObjectCode(code, robo3D::gDefaultRoboType);
    else platform::Beep();
}

void TransmitWindow::FoceClose_Action() {
    mEngine->RbPortClose(true);
    // Hidden at once, without waiting for the engine's signal, so it cannot be pressed twice.
    FoceClose->hide();
}

bool TransmitWindow::PrgPB_MouseDown(Qt::KeyboardModifiers modifiers) {
    // Joins the modifiers stored in the click with the keys held right now, so Shift counts if
    // either source reports it. A click without Shift does nothing.
    if ((modifiers | QGuiApplication::queryKeyboardModifiers()) & Qt::ShiftModifier) mEngine->RbPortClose(false);
    return false;
}

bool TransmitWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PrgPB && event->type() == QEvent::MouseButtonPress) {
        PrgPB_MouseDown(static_cast<QMouseEvent*>(event)->modifiers());
        return true;  // the bar takes no further part in this click
    }
    return QMainWindow::eventFilter(watched, event);
}

void TransmitWindow::ShowPortSettings() {
    PortSettingWindow::ShowModal(this);
    AccPort[5]->setToolTip(portHelpTag());
}

void TransmitWindow::PortSettingsChosen(const std::optional<SerialPortInfo>& port) {
    // The settings are taken over first and the port second, because the help tag built last reads
    // from the engine. Without a port the engine keeps the one it has.
    SyncLinkSettings();
    if (port) mEngine->mSerialPort = port;
    AccPort[5]->setToolTip(portHelpTag());
}

void TransmitWindow::SyncLinkSettings() { mLinkSettings = linktools::LinkSettingsOf(Pref()); }

// ---------------------------------------------------------------------------
// Robot-type selector

void TransmitWindow::SetSelectRobotTypeBB() {
    QMenu* menu = ZeroSelBB->menu();
    // Clearing also deletes the actions the menu owns, and their connections with them, so the
    // list can be rebuilt without doubled rows or calls.
    menu->clear();
    // A type that is not valid is shown as row 0, but gDefaultRoboType itself is left as it was
    // until the user picks a row.
    const int chosen = robo3D::ValidRoboType(robo3D::gDefaultRoboType) ? robo3D::gDefaultRoboType : 0;
    for (int t = 0; t < robo3D::kRoboTypeCount; ++t) {
        QAction* a = menu->addAction(robo3D::gRoboName[t]);
        a->setCheckable(true);
        a->setChecked(t == chosen);
        connect(a, &QAction::triggered, this, [this, t] { ZeroSelBB_Action(t); });
    }
    ZeroSelBB->setToolTip(robo3D::gRoboName[chosen]);
}

void TransmitWindow::ZeroSelBB_Action(int row) {
    if (!robo3D::ValidRoboType(row)) return;
    robo3D::gDefaultRoboType = row;
    const QList<QAction*> actions = ZeroSelBB->menu()->actions();
    // Qt flips a checkable action when it is clicked, so picking the row that is already ticked
    // would untick it. Setting every row again leaves exactly the chosen one ticked.
    for (int i = 0; i < actions.size(); ++i) actions[i]->setChecked(i == row);
    ZeroSelBB->setToolTip(robo3D::gRoboName[row]);
    Pref().WriteData();
}

// ---------------------------------------------------------------------------
// Game pad

void TransmitWindow::ClickGamePadButton() {
    const auto showReleased = [this] {
        RSCtrBtn->Value = false;
        RSCtrBtn->Over = true;
        RSCtrBtn->mPic = RSCtrBtn->mUp;
        RSCtrBtn->update();
    };
    // Value must already hold the new state on entry; SetGamePadValueAndClick sets it by hand for
    // that reason.
    if (RSCtrBtn->Value) {
        RSCtrBtn->mPic = RSCtrBtn->mDwn;
        RSCtrBtn->update();
        // The button is drawn pressed before the relay starts, and is put back up with Value false
        // if the start is refused, so picture and relay agree.
        if (!mRelay->SwitchOn()) {
            showReleased();
            return;
        }
        RSCtrBtn->Over = false;
    } else {
        mRelay->SwitchOff();
        showReleased();
    }
}

// ---------------------------------------------------------------------------
// What the rest of the program calls

void TransmitWindow::RbCmdSend(const QString& command, const QByteArray& data) {
    // Command names must fit Latin-1; other characters would be lost in this conversion.
    runCommand(command.toLatin1(), data);
}

void TransmitWindow::runCommand(const QByteArray& name, const QByteArray& data, Teller asker) {
    const quint64 id = mEngine->RbCmdSend(name, data);
    // Catches an exchange that had failed by the time RbCmdSend returned. One still under way is
    // left to the callback below.
    sayIfEnded(id);
    linktools::WhenExchangeEnds(*mEngine, id, [asker = std::move(asker)](bool ok, const QString& message) {
        // The asker is called on success as well as failure. Returning true means it has told the
        // user itself; on false, or with no asker, a failure gets the box.
        const bool told = asker && asker(ok, message);
        if (!told && !ok) failureBox(message);
    });
}

void TransmitWindow::SendProgram(const QByteArray& block, Teller done) {
    runCommand(QByteArrayLiteral("TRANSMITION"), block, std::move(done));
}

QString TransmitWindow::BusyReason() const { return mEngine->BusyReason(); }

// The status line holds one short line; a failure of a command the user
// started is read whole in a box. An empty message has had its box already.
void TransmitWindow::failureBox(const QString& message) {
    if (message.isEmpty()) return;
    MsgDlg(2, QStringLiteral("OK"), QString(), QString(), message, QString(), kコントローラー());
}

void TransmitWindow::sayIfEnded(quint64 id) {
    if (mEngine->State(id) == TransmitEngine::ExchangeState::Failed) sayFailure(mEngine->FailureMessage(id));
}

void TransmitWindow::sayFailure(const QString& message) {
    // Failures on the line have said so already (status line and log).
    if (message.isEmpty() || MsgST->text() == message) return;
    platform::Beep();
    MsgST->setStatus(message);
    mLog.SetLog(message);
}

void TransmitWindow::Cmd_Excute(const QByteArray& bytes, bool closeAfter, const QString& task) {
    // The exchange id that the engine returns ties the task text to this exchange. No box or
    // status message is added here, unlike in runCommand.
    mEngine->NameTask(mEngine->Cmd_Excute(bytes, closeAfter), task);
}

void TransmitWindow::Cmd_DirectValue(int value, bool closeAfter, const QString& task) {
    mEngine->NameTask(mEngine->Cmd_DirectValue(value, closeAfter), task);
}

void TransmitWindow::WhenLineLost(QObject* context, std::function<void(const QString& message)> lost) {
    // The context is needed as receiver, since Qt drops the connection when it is destroyed, and
    // an empty function would throw when called.
    if (!context || !lost) return;
    connect(mEngine.get(), &TransmitEngine::lineLost, context, std::move(lost));
}

void TransmitWindow::MyCmd_GET_PROGRAM_CODE() { mEngine->MyCmd_GET_PROGRAM_CODE(); }

void TransmitWindow::SetGamePadValueAndClick(bool value) {
    RSCtrBtn->Value = value;
    ClickGamePadButton();
}

void TransmitWindow::ShowPalette() {
    ShowInFront(this);
}

bool TransmitWindow::menuAction(const QString& name, int) {
    if (name == QLatin1String("ControllerZeroPointSetting")) {
        showZeroWindow();
        return true;
    }
    return false;
}

void TransmitWindow::enableMenuItems(QSet<QString>& enabled) {
    // Entries are added and none removed, because the set is shared with other contributors; this
    // one is offered while the palette is the active window.
    if (isActiveWindow()) enabled.insert(QStringLiteral("ControllerZeroPointSetting"));
}

// ---------------------------------------------------------------------------
// Activation and closing

void TransmitWindow::changeEvent(QEvent* e) {
    // Activation decides whether the button can be pressed, while the engine decides whether it is
    // seen.
    if (e->type() == QEvent::ActivationChange) FoceClose->SetEnable(isActiveWindow());
    QMainWindow::changeEvent(e);
}

// Returns true when the close must not go on, after telling the user why. The test for unsaved
// work is handed over as a function for RefusePaletteClose to use.
bool TransmitWindow::Event_CancelClose(bool appQuitting) {
    const bool refuse =
        linktools::RefusePaletteClose(appQuitting, [] {
            // Without the code windows installed there is nothing to lose.
            const PaletteDocuments* d = documents();
            return d && d->AnyUnsaved();
        });
    if (refuse) {
        platform::Beep();
        MsgDlg(0, QString(), QString(), QString(), kQuitCancel(), QString(), QString());
    }
    return refuse;
}

// A user's close with a quit hook passes here twice: the first event is ignored and starts the
// Quit, and the Quit's own close is not spontaneous, so it gets past the second test to the
// shutdown below.
void TransmitWindow::closeEvent(QCloseEvent* e) {
    // A close from the window system is the user's; the program's own closes
    // (closing every window on quit) are part of quitting.
    if (!mClosed && Event_CancelClose(!e->spontaneous())) {
        e->ignore();
        return;
    }
    // The user's close ends the program, so it is the Quit: every other
    // window asks its question while the palette stays, and a Cancel leaves
    // it all as it was. The Quit closes the palette last, which it cannot
    // do from inside this close: it runs once the close is over.
    if (!mClosed && e->spontaneous() && PaletteTools::instance().quit) {
        e->ignore();
        QTimer::singleShot(0, this, [] {
            // The hook is looked up again because it may have been removed between the close and
            // this call.
            if (const auto& quit = PaletteTools::instance().quit) quit();
        });
        return;
    }
    e->accept();
    if (mClosed) return;
    // Set before quit(), which may close windows again; a repeated close is then accepted without
    // a second shutdown.
    mClosed = true;
    if (gTw == this) gTw = nullptr;
    // The relay stops before the port closes, since a later frame would open the port again.
    mRelay->SwitchOff();
    mEngine->RbPortClose(false);
    QApplication::quit();
}
