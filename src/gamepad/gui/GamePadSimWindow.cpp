/*
 * Shows a small window that, on a 25 ms timer, asks its feed for the mapping's next number, writes
 * it to the running program's variable 1 and displays it. SetPadMnager supplies the mapping and
 * starts the timer; until then the window is idle. The check box and the field only change the
 * feed's settings, which take effect at the next tick.
 */
#include "gamepad/gui/GamePadSimWindow.h"

#include "app/widgets/WindowFront.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "app/core/SimVarFeed.h"
#include "app/core/WindowRegistry.h"
#include "gamepad/rbPadMgrClass.h"
#include "platform/Localization.h"

namespace gamepad {

namespace {
constexpr int kFeedMs = 25;

QPointer<GamePadSimWindow>& theWindow() {
    static QPointer<GamePadSimWindow> w;
    return w;
}
}  // namespace

GamePadSimWindow* GamePadSimWindow::Instance() {
    if (!theWindow()) theWindow() = new GamePadSimWindow;
    return theWindow();
}

GamePadSimWindow* GamePadSimWindow::Current() { return theWindow(); }

GamePadSimWindow::GamePadSimWindow() : QWidget(nullptr, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(KV7_TEXT("GamePadSimWindow.kTitle", "GamePad Simulation"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(200, 84);

    ResLb = new QLabel(this);
    ResLb->setGeometry(20, 4, 160, 48);
    ResLb->setAlignment(Qt::AlignCenter);
    QFont bold = ResLb->font();
    bold.setBold(true);
    bold.setPixelSize(24);
    ResLb->setFont(bold);

    IgnoreCB = new QCheckBox(KV7_TEXT("GamePadSimWindow.kValueToIgnore", "Value to ignore"), this);
    IgnoreCB->setGeometry(14, 56, 120, 20);
    IgnoreCB->setChecked(true);
    IgnoreValEF = new QLineEdit(QStringLiteral("0"), this);
    IgnoreValEF->setGeometry(138, 55, 48, 22);

    // The signals are connected only afterwards, so the starting values have to be handed to the
    // feed by hand.
    mFeed.mIgnore = IgnoreCB->isChecked();
    mFeed.SetIgnoreText(IgnoreValEF->text());
    connect(IgnoreCB, &QCheckBox::toggled, this, [this](bool on) { mFeed.mIgnore = on; });
    connect(IgnoreValEF, &QLineEdit::textChanged, this, [this](const QString& t) { mFeed.SetIgnoreText(t); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(kFeedMs);
    connect(Timer1, &QTimer::timeout, this, &GamePadSimWindow::Timer1_Action);
}

// Calling it again while the feed runs swaps the mapping in the same window and restarts the
// interval.
void GamePadSimWindow::SetPadMnager(std::shared_ptr<rbPadMgrClass> mapping) {
    mRPM = std::move(mapping);
    Timer1->start();
    ShowInFront(this);  // with the focus in the value to ignore
}

void GamePadSimWindow::Timer1_Action() {
    const std::optional<int> v = mFeed.Tick(mRPM.get(), dazaRorirUtil::gCodeWinRef.front() != nullptr);
    // An empty result means there is nothing to send on this tick; variable and display keep their
    // last number.
    if (!v) return;
    dazaRorirUtil::SetSimVarVal(*v, 1);
    ResLb->setText(QString::number(*v));
}

}  // namespace gamepad
