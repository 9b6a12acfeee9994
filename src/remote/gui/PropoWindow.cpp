#include "remote/gui/PropoWindow.h"

#include "app/core/ControllerPalette.h"
#include "app/core/SimVarFeed.h"
#include "app/core/dazaRorirUtil.h"
#include "app/widgets/ShapeControl.h"
#include "platform/Localization.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"
#include "remote/KV7ControllerRCPreferClass.h"
#include "remote/gui/RCHelpTagWindow.h"
#include "app/widgets/WindowFront.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace remote {

namespace {

constexpr int kPollMs = 100;  // Timer1: the key clusters
constexpr int kLockMs = 100;  // Timer2: the least spacing of codes sent from the keyboard

// Button positions (top-left) by index, each cluster laid out like a stick.
constexpr QPoint kStickButtonAt[kRCButtons] = {{226, 65}, {226, 154}, {180, 110}, {270, 110}, {192, 76}, {258, 144},
                                       {258, 76}, {192, 144}, {52, 65},   {52, 154},  {6, 110},   {96, 110},
                                       {18, 76},  {84, 144},  {84, 76},   {18, 144},  {258, 17}};

QPointer<PropoWindow>& thePad() {
    static QPointer<PropoWindow> pad;
    return pad;
}

// A code button: a plain click sends its code; Alt-click (the Option-click of
// the pad's origin) or, because many window managers take Alt-click for
// moving windows, a right-click opens its help-tag dialog and sends nothing.
class StickButton : public QToolButton {
public:
    StickButton(QWidget* parent, std::function<void()> helpTag) : QToolButton(parent), mHelpTag(std::move(helpTag)) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        const bool altClick = e->button() == Qt::LeftButton && (e->modifiers() & Qt::AltModifier);
        if (e->button() == Qt::RightButton || altClick) {
            e->accept();
            mHelpTag();
            return;
        }
        QToolButton::mousePressEvent(e);
    }

private:
    std::function<void()> mHelpTag;
};

StickTargets padTargets() {
    StickTargets t;
    t.simulate = [](int value, int number) { dazaRorirUtil::SetSimVarVal(value, number); };
    t.directValue = [](int value) {
        if (dazaRorirUtil::gTw)
            dazaRorirUtil::gTw->Cmd_DirectValue(value, true, KV7_TEXT("PropoWindow.kTaskKey", "sending the PROPO key"));
    };
    return t;
}

}  // namespace

PropoWindow* PropoWindow::current() { return thePad(); }

PropoWindow* PropoWindow::Show() {
    if (!thePad()) {
        thePad() = new PropoWindow();
        thePad()->setAttribute(Qt::WA_DeleteOnClose);
    }
    PropoWindow* pad = thePad();
    ShowInFront(pad);
    return pad;
}

PropoWindow::PropoWindow()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      mLogic(padTargets()) {
    setWindowTitle(QStringLiteral("PROPO"));
    setFixedSize(300, 300);
    setFocusPolicy(Qt::StrongFocus);
    mBackdrop = QImage(platform::SpecialFolders::resource(QStringLiteral("propo300.bmp")));
    const auto* prefer = dazaRorirUtil::gRCPrefer.get();
    mLogic.mRemType = prefer ? prefer->mControllerType : 1;

    QFont bold = font();
    bold.setBold(true);
    // The codes are bold captions of 22-pixel buttons: a size at which the
    // widest ("112") still fits inside the button's edge.
    QFont caption = bold;
    int widest = 0;
    for (int code : kStickButtonCodes) widest = std::max(widest, code);
    while (caption.pointSize() > 6 && QFontMetrics(caption).horizontalAdvance(QString::number(widest)) > 22 - 4)
        caption.setPointSize(caption.pointSize() - 1);
    for (int i = 0; i < kRCButtons; ++i) {
        auto* b = new StickButton(this, [this, i] { StickBB_HelpTag(i); });
        b->setGeometry(QRect(kStickButtonAt[i], QSize(22, 22)));
        b->setText(QString::number(kStickButtonCodes[i]));
        b->setFont(caption);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QToolButton::clicked, this, [this, i] { StickBB_Action(i); });
        StickBB[i] = b;
        SetHelpTag(i);
    }

    TypeRB[1] = new QRadioButton(KV7_TEXT("PropoWindow.kSim", "Sim"), this);
    TypeRB[1]->setGeometry(6, 4, 60, 18);
    TypeRB[0] = new QRadioButton(QStringLiteral("COM"), this);
    TypeRB[0]->setGeometry(6, 22, 60, 18);
    for (int i = 0; i < 2; ++i) {
        TypeRB[i]->setFocusPolicy(Qt::NoFocus);
        // A type other than 0 or 1 leaves both unselected (and sends to the simulator).
        TypeRB[i]->setChecked(mLogic.mRemType == i);
        connect(TypeRB[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) TypeRB_Action(i);
        });
    }

    RoundRectangleMBS1 = new ShapeControl(ShapeControl::RoundRectangle, this);
    RoundRectangleMBS1->setGeometry(78, 236, 144, 32);
    RoundRectangleMBS1->setFillColor(Qt::white);
    RoundRectangleMBS1->setBorderColor(Qt::black);
    RoundRectangleMBS1->setBorderWidth(1);
    RoundRectangleMBS1->setCornerRadius(8);
    ValST = new QLabel(QStringLiteral("0"), RoundRectangleMBS1);
    ValST->setGeometry(22, 4, 100, 24);
    ValST->setAlignment(Qt::AlignCenter);
    ValST->setFont(bold);
    ValST->setStyleSheet(QStringLiteral("color: black;"));

    Timer1 = new QTimer(this);
    Timer1->setInterval(kPollMs);
    connect(Timer1, &QTimer::timeout, this, &PropoWindow::Timer1_Action);
    Timer2 = new QTimer(this);
    Timer2->setInterval(kLockMs);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, &PropoWindow::Timer2_Action);
    if (dazaRorirUtil::gTw) dazaRorirUtil::gTw->WhenLineLost(this, [this](const QString& message) { LineLost(message); });
}

void PropoWindow::showValue() { ValST->setText(mLogic.mValueText); }

void PropoWindow::SendNum(int code, int left, int right) {
    mLogic.SendNum(code, left, right);
    showValue();
}

void PropoWindow::SetHelpTag(int index) {
    if (index < 0 || index >= kRCButtons) return;
    if (dazaRorirUtil::gRCPrefer) StickBB[index]->setToolTip(StickHelpTag(*dazaRorirUtil::gRCPrefer, index));
    else StickBB[index]->setToolTip(QStringLiteral("( ") + DefaultRCKey(index) + QStringLiteral(" )"));
}

void PropoWindow::StickBB_Action(int index) {
    mLogic.Click(index);
    showValue();
}

// A change that did not reach the file is still in use; the user is told it
// will be gone at the next start.
static void writeSettings() {
    remote::KV7ControllerRCPreferClass& pref = *dazaRorirUtil::gRCPrefer;
    if (pref.WriteData()) return;
    dazaRorirUtil::MsgDlg(1, QString(), QString(), QString(),
                          KV7_TEXT("PropoWindow.kNotSaved", "The remote-control settings could not be saved."),
                          KV7_TEXT("PropoWindow.kNotSavedDetail",
                                   "The file \"%1\" could not be written. The change stays in use until the program ends.")
                              .arg(pref.mFile),
                          QString());
}

void PropoWindow::StickBB_HelpTag(int index) {
    if (!RCHelpTagWindow::ButtonHelpTag(index, this)) return;
    SetHelpTag(index);
    writeSettings();
}

void PropoWindow::TypeRB_Action(int index) {
    mLogic.mRemType = index;
    if (!dazaRorirUtil::gRCPrefer) return;
    dazaRorirUtil::gRCPrefer->mControllerType = index;
    writeSettings();
}

void PropoWindow::Timer1_Action() {
    if (mLogic.Poll()) {
        Timer2->start();
        showValue();
    }
}

void PropoWindow::Timer2_Action() { mLogic.Unlock(); }

void PropoWindow::LineLost(const QString& message) {
    if (!mLogic.LineLost()) return;
    dazaRorirUtil::MsgDlg(2, QStringLiteral("OK"), QString(), QString(),
                          KV7_TEXT("PropoWindow.kRepeatEnded", "The stick pad stopped sending: the controller cannot be reached."), message, windowTitle());
}

void PropoWindow::paintEvent(QPaintEvent*) {
    if (mBackdrop.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, mBackdrop);
}

// The clusters are physical keys: the scan code is the key's place on the
// keyboard whatever the layout, and no text is typed anywhere.
void PropoWindow::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() && isActiveWindow()) mLogic.KeyDown(event->nativeScanCode());
    event->accept();
}

void PropoWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) mLogic.KeyUp(event->nativeScanCode());
    event->accept();
}

void PropoWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            Timer1->start();
        } else {
            // A key released while another window had the keyboard never reaches us.
            Timer1->stop();
            mLogic.ClearKeys();
        }
    }
    QWidget::changeEvent(event);
}

}  // namespace remote
