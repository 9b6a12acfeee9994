/*
 * Shows what an EtxErxResponder is doing and ties the life of its port to the life of the window.
 * The constructor builds the controls and connects the responder's signals to the handlers that
 * update them; Start then opens the port before anything is shown. The window ends through
 * CloseWindow, through a close by the program or through a lost line, and the last two also turn
 * the palette's game-pad switch off. These paths can run into one another, so they share
 * mMayClose, which marks a close already decided.
 */
#include "remote/gui/ETXERXControlWindow.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <QCoreApplication>
#include <QTimer>
#include <QLabel>
#include <QToolButton>

#include "app/core/ControllerPalette.h"
#include "app/core/PreferClass.h"
#include "app/widgets/ShapeControl.h"
#include "link/gui/FormLayout.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/UiSink.h"
#include "remote/gui/ETXERXSettingWindow.h"

using linkgui::label;
using linkgui::place;

namespace remote {

namespace {
// Becomes null by itself when the closed window is deleted, so Instance builds a new window and
// Existing returns nullptr without any reset here.
QPointer<ETXERXControlWindow> gWindow;

void makeBold(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}
}  // namespace

ETXERXControlWindow* ETXERXControlWindow::Instance() {
    if (!gWindow) gWindow = new ETXERXControlWindow;
    return gWindow;
}

ETXERXControlWindow* ETXERXControlWindow::Existing() { return gWindow; }

ETXERXControlWindow::ETXERXControlWindow() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ETX, ERX"));
    // Floating over every window, no close button: only the game-pad switch
    // closes it. Its title strip is its own, so no frame adds buttons.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    setFixedSize(160, 55 + kTitleHeight);

    TitleST = label(this, windowTitle(), 4, 0, 134, kTitleHeight, Qt::AlignLeft, 10);
    makeBold(TitleST);
    TitleST->setAttribute(Qt::WA_TransparentForMouseEvents);  // the strip drags the window
    // Ends at x 158 and covers rows 1 to 14 of the 16-pixel strip, which leaves the border line
    // drawn by paintEvent uncovered.
    MinimiseBB = place(new QToolButton(this), 142, 1, 16, kTitleHeight - 2, 9);
    MinimiseBB->setText(QStringLiteral("\u2013"));
    MinimiseBB->setToolTip(KV7_TEXT("ETXERXControlWindow.kMinimise", "Minimise"));
    MinimiseBB->setAutoRaise(true);
    MinimiseBB->setFocusPolicy(Qt::NoFocus);
    connect(MinimiseBB, &QToolButton::clicked, this, [this] { showMinimized(); });

    auto* body = new QWidget(this);
    // The controls below count y from the lower edge of the title strip, so a change of
    // kTitleHeight moves them all together.
    body->setGeometry(0, kTitleHeight, 160, 55);
    PortNameST = label(body, KV7_TEXT("ETXERXControlWindow.kPortName", "Port Name"), 5, 3, 150, 16, Qt::AlignLeft, 10);
    BaudST = label(body, KV7_TEXT("ETXERXControlWindow.kBaudRate", "Baud Rate"), 5, 18, 100, 16, Qt::AlignLeft, 10);
    RawResST = label(body, QString(), 113, 18, 43, 16, Qt::AlignRight, 10);
    ConnectOval = place(new ShapeControl(ShapeControl::Oval, body), 6, 37, 10, 10);
    ConnectOval->setBorderColor(Qt::black);
    ConnectOval->setBorderWidth(1);
    ConnectOval->setFillColor(kLampStart);
    // The pointing finger over the lamp, the arrow elsewhere.
    ConnectOval->setCursor(Qt::PointingHandCursor);
    TRShowBB = place(new QToolButton(body), 22, 35, 25, 14, 9);
    TRShowBB->setText(QStringLiteral("ON"));
    TRShowBB->setCheckable(true);
    makeBold(TRShowBB);
    ResST = label(body, QString(), 55, 37, 100, 16, Qt::AlignLeft, 11);
    makeBold(ResST);
    ResST->hide();

    // Has to be set before Start, which asks for a port through it when none is stored.
    mResponder.showPortDialog = [this] { ETXERXSettingWindow::ShowModal(this); };
    connect(&mResponder, &EtxErxResponder::answered, this, &ETXERXControlWindow::ShowResult);
    connect(&mResponder, &EtxErxResponder::rawReceived, this, &ETXERXControlWindow::RawResST_Update);
    connect(&mResponder, &EtxErxResponder::lampChanged, this, &ETXERXControlWindow::Lamp_Update);
    connect(&mResponder, &EtxErxResponder::lineLost, this, &ETXERXControlWindow::LineLost);
    // The responder is the context object because it is a member and is destroyed before the child
    // widgets: the connection ends with it, and the lamp cannot call it afterwards.
    connect(ConnectOval, &ShapeControl::MouseDown, &mResponder, [this] { mResponder.ConnectOval_MouseDown(); });
}

// When the responder cannot open a port, the window stays built but hidden, and the caller gets
// rid of it with CloseWindow.
bool ETXERXControlWindow::Start() {
    if (!mResponder.Start()) return false;
    show();
    raise();
    // Read only now: Start may have shown the port dialog, which changes the stored port and rate.
    PortNameST->setText(EtxErxPortLabel(dazaRorirUtil::Pref()));
    BaudST->setText(KV7_TEXT("ETXERXControlWindow.kBaud", "Baud: %1bps").arg(mResponder.OpenBaudRate()));
    return true;
}

void ETXERXControlWindow::Stop() { CloseWindow(); }

// The flag must be set before close(), because closeEvent runs inside that call and would
// otherwise take the path that turns the switch off.
void ETXERXControlWindow::CloseWindow() {
    mResponder.RbPortClose();
    mMayClose = true;
    close();
}

// The order of the tests matters: a close already decided passes first, then one from the window
// system is refused, and what remains is the program's own close.
void ETXERXControlWindow::closeEvent(QCloseEvent* e) {
    if (mMayClose) {
        e->accept();
        return;
    }
    // The user cannot close it: the game-pad switch does.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    // The program's own close, as when it quits: the switch goes off (which
    // stops the responder), and the port is closed in any case.
    mMayClose = true;
    // mMayClose is already set here, so if the switch comes back through Stop and CloseWindow, it
    // is not turned off a second time.
    if (dazaRorirUtil::gTw) dazaRorirUtil::gTw->SetGamePadValueAndClick(false);
    mResponder.RbPortClose();
    e->accept();
}

// Only rows 0 to 15 start a drag. The window system carries out the move, so no move or release
// handler is needed; windowHandle() is null until the native window exists.
void ETXERXControlWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && e->position().y() < kTitleHeight && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(e);
}

void ETXERXControlWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), kTitleHeight), palette().color(QPalette::Mid));
    p.setPen(palette().color(QPalette::Dark));
    // A one-pixel outline reaches one pixel past the rectangle's width and height. For the 160 by
    // 71 window the reduced rectangle puts the lines on column 159 and row 70, the last visible
    // ones.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Everything the message needs, the title included, is copied into m before the window closes. The
// timer hangs on qApp and holds its own copy, so the message still appears after this window is
// deleted.
void ETXERXControlWindow::LineLost(const QString& detail) {
    const auto& port = dazaRorirUtil::Pref().mETxERxPortInfo;
    platform::MessageRequest m;
    m.icon = 2;
    m.actionCaption = QStringLiteral("OK");
    const QString portName = port ? port->mName : QString();
    m.message = KV7_TEXT("ETXERXControlWindow.kLineLost", "The line to the robot on %1 was lost; ETX/ERX has stopped.")
                    .arg(portName);
    // The system's words ("Inappropriate ioctl for device") go to the Log.
    m.explanation = KV7_TEXT("ETXERXControlWindow.kLineLostHow",
                             "Check that the robot's serial cable and its adapter are plugged in, then switch "
                             "ETX/ERX on again.");
    platform::Log::SetLog(QStringLiteral("ETX/ERX line on %1 failed: %2").arg(portName, detail));
    m.title = windowTitle();
    if (dazaRorirUtil::gTw) dazaRorirUtil::gTw->SetGamePadValueAndClick(false);
    // Still false when there is no palette or its switch did not lead to CloseWindow.
    // WA_DeleteOnClose deletes from the event loop, so the member can be read here even after a
    // close.
    if (!mMayClose) CloseWindow();  // shown without the switch
    // Shown from the event loop once the window has gone: it is not its own.
    QTimer::singleShot(0, qApp, [m] { platform::UiSink::current().message(m); });
}

// The ON button is looked at only here, so pressing or releasing it shows or hides the line with
// the next answer, not at once. While it is off, the text is not updated either.
void ETXERXControlWindow::ShowResult() {
    ResST->setVisible(TRShowBB->isChecked());
    if (ResST->isVisibleTo(this)) {
        ResST->setText(QStringLiteral("%1: %2 / %3")
                           .arg(mResponder.mCount)
                           .arg(mResponder.CmdText())
                           .arg(mResponder.mRx));
    }
}

void ETXERXControlWindow::RawResST_Update(int value) { RawResST->setText(QString::number(value)); }

// The hue 0.3 is green at full saturation, and the value sets the brightness between 0 and 1: 0
// gives black, 0.5 a half-bright green.
void ETXERXControlWindow::Lamp_Update(double value) { ConnectOval->setFillColor(QColor::fromHsvF(0.3f, 1, value)); }

}  // namespace remote
