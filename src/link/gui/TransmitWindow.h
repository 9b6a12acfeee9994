#pragma once
// The controller palette: the program's main window and the one owner of the
// controller's serial port. A strip of picture buttons over the command
// engine, with the status line, the progress display, the robot-type
// selector, the remote-control buttons and the close guard. The protocol is
// the engine's; this window only starts commands and shows their state.
#include <QMainWindow>
#include <functional>
#include <memory>

#include "app/core/ControllerPalette.h"
#include "app/widgets/MenuBar.h"
#include "link/LinkSettings.h"
#include "link/SerialLink.h"
#include "link/gui/PaletteDocuments.h"
#include "app/widgets/StatusLine.h"
#include "link/tools/PaletteLog.h"
#include "link/tools/RemoteRelay.h"

class MyPicBtnClass;
class QLabel;
class QProgressBar;
class QToolButton;
class TransmitEngine;

// Windows of other parts of the program that the palette opens. A window
// that is not installed in this build answers with a beep.
struct PaletteTools {
    // Zero-point window: robot picture type, picture selector shown, edit mode.
    std::function<void(int, bool, bool)> showForZero;
    std::function<void()> showServoDirection;
    std::function<void()> showStickPad;
    std::function<void()> showIRRemote;
    // Game-pad window and ETX/ERX responder (sendFrame and writeSettings are
    // the palette's own).
    linktools::GamePadHooks gamePad;
    // The open dialog for documents (the program installs the application's).
    std::function<void()> openDocument;
    // New and read-back documents, and the close guard's question.
    PaletteDocuments* documents = nullptr;
    // The program's Quit: every window's question first, the palette closed
    // last. The close box runs it; empty: the close box closes the palette.
    std::function<void()> quit;
    static PaletteTools& instance();
};

class TransmitWindow : public QMainWindow, public MenuTarget, public dazaRorirUtil::IControllerPalette {
    Q_OBJECT
public:
    // Without `link` the engine uses the serial port; without `lister`, the
    // system's port list.
    explicit TransmitWindow(SerialLink* link = nullptr, std::unique_ptr<PortLister> lister = nullptr);
    ~TransmitWindow() override;
    // The open palette, or nullptr.
    static TransmitWindow* instance();

    TransmitEngine& engine() { return *mEngine; }

    // --- IControllerPalette ---
    void RbCmdSend(const QString& command, const QByteArray& data) override;
    // Told how a command ended; answers whether it told the user.
    using Teller = std::function<bool(bool ok, const QString& message)>;
    void SendProgram(const QByteArray& block, Teller done) override;
    QString BusyReason() const override;
    void Cmd_Excute(const QByteArray& bytes, bool closeAfter, const QString& task) override;
    void Cmd_DirectValue(int value, bool closeAfter, const QString& task) override;
    void MyCmd_GET_PROGRAM_CODE() override;
    void SetGamePadValueAndClick(bool value) override;
    void ShowPalette() override;
    void WhenLineLost(QObject* context, std::function<void(const QString& message)> lost) override;

    // --- MenuTarget ---
    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;

    // --- handlers, by the names the program knows them ---
    void AccPort_Action(int index);
    void NewBtn_Action();
    void OpenBtn_Action();
    void FoceClose_Action();
    // A click on the progress bar: with Shift it ends the running command.
    bool PrgPB_MouseDown(Qt::KeyboardModifiers modifiers);
    void ZeroSelBB_Action(int row);
    void SetSelectRobotTypeBB();
    void ClickGamePadButton();
    // True to refuse the close.
    bool Event_CancelClose(bool appQuitting);
    // The port dialog (modal); afterwards the port button's help tag.
    void ShowPortSettings();
    // The port dialog's OK: the chosen port object and the new settings.
    void PortSettingsChosen(const std::optional<SerialPortInfo>& port);
    // Takes the program settings' link values again.
    void SyncLinkSettings();

    void SetLog(const QByteArray& read, const QByteArray& written) { mLog.SetLog(read, written); }
    void SetLog(const QString& text) { mLog.SetLog(text); }
    const QString& mZelLog() const { return mLog.text(); }

    linktools::RemoteRelay& relay() { return *mRelay; }
    LinkSettings& linkSettings() { return mLinkSettings; }

    // --- controls ---
    QProgressBar* PrgPB = nullptr;
    StatusLine* MsgST = nullptr;
    QLabel* PrgST = nullptr;
    MyPicBtnClass* AccPort[9] = {};
    MyPicBtnClass* NewBtn = nullptr;
    MyPicBtnClass* OpenBtn = nullptr;
    MyPicBtnClass* FoceClose = nullptr;
    MyPicBtnClass* RemWin = nullptr;
    MyPicBtnClass* RSCtrBtn = nullptr;
    MyPicBtnClass* RCBtn = nullptr;
    QToolButton* ZeroSelBB = nullptr;
    KV7MenuBar* MenuBar1 = nullptr;

    static QString kQuitCancel();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void wireEngine();
    void openProgram(const QByteArray& code);
    void showZeroWindow();
    QString portHelpTag() const;
    // A command of the palette's own that ended at once (no port chosen, a
    // refusal) says why in the status line and the log, unless it has.
    void sayIfEnded(quint64 id);
    void sayFailure(const QString& message);
    // Starts a command the user asked for; its failure is told in a box,
    // unless `asker` (the window that asked) has told it.
    void runCommand(const QByteArray& name, const QByteArray& data = QByteArray(), Teller asker = {});
    static void failureBox(const QString& message);

    LinkSettings mLinkSettings;
    std::unique_ptr<TransmitEngine> mEngine;
    std::unique_ptr<linktools::RemoteRelay> mRelay;
    linktools::TrafficLog mLog;
    quint64 mLoggedExchange = 0;
    bool mClosed = false;
    bool mRelaySending = false;  // a game-pad frame is being handed to the engine
};
