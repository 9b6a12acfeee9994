/*
 * Provides a palette window that records and displays commands instead of sending them, and a
 * plain text window for documents. Both put themselves into program-wide registrations when built
 * and take themselves out when closed or destroyed. The palette is reached through gTw; the code
 * windows are reached through gCodeWinRef and gWindowMenu.
 */
#include "app/gui/StandIns.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/core/WindowRegistry.h"
#include "platform/Localization.h"

using namespace dazaRorirUtil;

StandInPalette::StandInPalette() {
    setWindowTitle(QStringLiteral("KV7Basic"));
    mBar = new KV7MenuBar(this, this);
    setMenuBar(mBar);
    mStatus = new QLabel(KV7_TEXT("TransmitWindow.kNoLink", "The controller link is not available in this build."), this);
    mStatus->setMargin(8);
    mStatus->setWordWrap(true);
    setCentralWidget(mStatus);
    resize(420, 90);
    move(5, 45);
    // From here on, callers that go through gTw reach this window.
    gTw = this;
}

StandInPalette::~StandInPalette() {
    // Cleared only if it still points here, so a palette installed later keeps its registration.
    if (gTw == this) gTw = nullptr;
}

// Keeps the command name in mCommands and shows it in the label; the data bytes are dropped.
void StandInPalette::RbCmdSend(const QString& command, const QByteArray&) {
    mCommands << command;
    mStatus->setText(command + QStringLiteral(": ") +
                     KV7_TEXT("TransmitWindow.kNoLink", "The controller link is not available in this build."));
}
void StandInPalette::MyCmd_GET_PROGRAM_CODE() { mCommands << QStringLiteral("GET_PROGRAM_CODE"); }
void StandInPalette::SetGamePadValueAndClick(bool value) {
    mCommands << (value ? QStringLiteral("GAMEPAD_ON") : QStringLiteral("GAMEPAD_OFF"));
}
void StandInPalette::ShowPalette() {
    show();
    raise();
    activateWindow();
}

void StandInPalette::closeEvent(QCloseEvent* e) {
    // The palette is the main window: closing it ends the program.
    if (gTw == this) gTw = nullptr;
    e->accept();
    QApplication::quit();
}

StandInCodeWindow::StandInCodeWindow(const QString& path, const QString& title, const QString& text) : mFile(path) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    mBar = new KV7MenuBar(this, this);
    setMenuBar(mBar);
    mText = new QPlainTextEdit(this);
    QString shown = text;
    // Text in memory ends its lines with CR, while the editor is given LF.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    mText->setPlainText(shown);
    setCentralWidget(mText);
    resize(600, 400);
    gCodeWinRef.append(this);
    gWindowMenu.add(this, title);
    connect(this, &QWidget::windowTitleChanged, this, [this](const QString& t) { gWindowMenu.setTitle(this, t); });
}

// Covers a window deleted without being closed; after a normal close both calls come a second
// time.
StandInCodeWindow::~StandInCodeWindow() {
    CloseThisWindow(this);
    gCodeWinRef.remove(this);
}

QString StandInCodeWindow::untitledTitle() {
    for (int n = 1;; ++n) {
        // Two digits is a minimum width: 1 gives Untitled01.bas and 100 gives Untitled100.bas.
        // With 01 and 03 open, the result is 02.
        const QString t = QStringLiteral("Untitled%1.bas").arg(n, 2, 10, QLatin1Char('0'));
        bool used = false;
        for (QObject* w : gCodeWinRef.open()) {
            if (auto* widget = qobject_cast<QWidget*>(w); widget && widget->windowTitle() == t) used = true;
        }
        if (!used) return t;
    }
}

bool StandInCodeWindow::menuAction(const QString& name, int) {
    if (name == QLatin1String("FileClose")) {
        close();
        return true;
    }
    return false;
}

void StandInCodeWindow::enableMenuItems(QSet<QString>& enabled) { enabled.insert(QStringLiteral("FileClose")); }

// Unregisters at once, because WA_DeleteOnClose deletes the object only later and the lists would
// name a closed window until then.
void StandInCodeWindow::closeEvent(QCloseEvent* e) {
    CloseThisWindow(this);
    gCodeWinRef.remove(this);
    e->accept();
}

void StandInCodeWindow::changeEvent(QEvent* e) {
    // The event also arrives when the window loses activation, hence the second test.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) gCodeWinRef.activate(this);
    QMainWindow::changeEvent(e);
}
