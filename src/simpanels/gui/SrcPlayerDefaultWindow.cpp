/*
 * Builds the port panel and answers a running program's port reads and writes straight from its
 * check boxes, so there is no second copy of the port state to keep in step. A single port goes
 * through MapPort with the current texts of the selectable fields, and the kind and index that
 * come back pick the box; byte access goes to the numbered boxes directly. Signals connected at
 * the end of the constructor keep the value labels and greyed ports current. The button page is
 * held in mTxNum, and Instance runs Event_Open after construction to caption the buttons.
 */
#include "simpanels/gui/SrcPlayerDefaultWindow.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "app/widgets/UpDownArrows.h"
#include "gamepad/rbPadModule.h"
#include "platform/Localization.h"
#include "simpanels/gui/FormControls.h"
#include "app/widgets/WindowFront.h"

namespace simpanels {

// The window deletes itself on close, which sets this pointer to null, so the next Instance call
// builds a fresh panel.
QPointer<SrcPlayerDefaultWindow> SrcPlayerDefaultWindow::sInstance;

QString SrcPlayerDefaultWindow::kSimulationDefaultValue() {
    return KV7_TEXT("SrcPlayerDefaultWindow.kSimulationDefaultValue", "Simulation Default Value");
}
QString SrcPlayerDefaultWindow::kDigitalPort() { return KV7_TEXT("SrcPlayerDefaultWindow.kDigitalPort", "Digital Port"); }
QString SrcPlayerDefaultWindow::kAnalogPort() {
    return KV7_TEXT("SrcPlayerDefaultWindow.kAnalogPort", "Analog/Digital Port");
}
QString SrcPlayerDefaultWindow::kRXPort() { return KV7_TEXT("SrcPlayerDefaultWindow.kRXPort", "RX Port"); }
QString SrcPlayerDefaultWindow::kTXPort() { return KV7_TEXT("SrcPlayerDefaultWindow.kTXPort", "TX Port"); }

SrcPlayerDefaultWindow* SrcPlayerDefaultWindow::Instance() {
    if (!sInstance) {
        sInstance = new SrcPlayerDefaultWindow();
        // The constructor leaves the TX buttons blank. They need captions before the first click,
        // because the click sends the caption's number.
        sInstance->Event_Open();
    }
    return sInstance;
}

SrcPlayerDefaultWindow* SrcPlayerDefaultWindow::Existing() { return sInstance; }

void SrcPlayerDefaultWindow::ShowPanel() {
    ShowInFront(Instance());
}

namespace {
constexpr int kDigitalColumnLeft[5] = {20, 70, 120, 170, 230};  // ports 32..39 beside the analog rows

QCheckBox* MakeCheck(QWidget* parent, const QString& caption, const QRect& geometry) {
    auto* cb = new QCheckBox(caption, parent);
    SetTextSize(cb, 10);
    cb->setGeometry(geometry);
    return cb;
}
}  // namespace

SrcPlayerDefaultWindow::SrcPlayerDefaultWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setWindowTitle(kSimulationDefaultValue());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(630, 270);

    // Every control gets its initial state before any handler is connected,
    // so building the form runs none; the dependent states are set here.
    mStaticText1 = MakeLabel(this, kDigitalPort(), QRect(20, 10, 160, 20), 12);
    for (int i = 0; i < kDigitalPorts; ++i) {
        // Port 35 goes to column 35 / 8 = 4 and row 35 % 8 = 3, so x is 230 and y is 30 + 75 =
        // 105.
        mDigtalCB[size_t(i)] =
            MakeCheck(this, QString::number(i), QRect(kDigitalColumnLeft[i / 8], 30 + 25 * (i % 8), 40, 20));
        // Ports 38 and 39 share their numbers with analog rows 6 and 7, which are ticked before
        // ADCB_Action is connected, so they are greyed here.
        mDigtalCB[size_t(i)]->setEnabled(i != 38 && i != 39);
    }
    // Row 6 starts at 255 and row 7 is disabled. The label gets its first text here because
    // valueChanged has no handler yet.
    auto makeAnalogRow = [this](int i) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setGeometry(320, 32 + 25 * i, 100, 22);
        s->setRange(0, 255);
        s->setSingleStep(1);
        s->setPageStep(20);
        s->setTracking(true);
        s->setValue(i == 6 ? 255 : 0);
        s->setEnabled(i != 7);
        mADSlider[size_t(i)] = s;
        auto* a = new UpDownArrows(this);
        a->setGeometry(429, 27 + 25 * i, 13, 23);
        a->setEnabled(i != 7);
        mADArrow[size_t(i)] = a;
        mADST[size_t(i)] = MakeLabel(this, i == 6 ? QStringLiteral("255") : QStringLiteral("0"),
                                     QRect(454, 30 + 25 * i, 40, 20), 11);
        mADST[size_t(i)]->setEnabled(i != 7);
    };
    // Creation order is also Qt's default tab order, so moving this call changes how the keyboard
    // walks through the form.
    makeAnalogRow(0);
    for (int i = 0; i < kAnalogPorts; ++i) {
        mADCB[size_t(i)] = MakeCheck(this, QString::number(i), QRect(280, 30 + 25 * i, 35, 20));
        const bool fixedAnalog = i >= 6;
        mADCB[size_t(i)]->setChecked(fixedAnalog);
        mADCB[size_t(i)]->setEnabled(!fixedAnalog);
    }
    mStaticText3 = MakeLabel(this, kAnalogPort(), QRect(230, 10, 160, 20), 12);
    for (int i = 1; i < kAnalogPorts; ++i) makeAnalogRow(i);
    for (int k = 0; k < kSelectablePorts; ++k) {
        mDigSelCB[size_t(k)] = MakeCheck(this, QString(), QRect(20 + 72 * k, 237, 20, 20));
        // The text is read anew at each port request, so editing it redirects the box without any
        // signal.
        auto* ef = new QLineEdit(k == 0 ? QStringLiteral("52") : QString(), this);
        SetTextSize(ef, 11);
        ef->setGeometry(45 + 72 * k, 237, 35, 22);
        mDigSelEF[size_t(k)] = ef;
    }
    mSeparator1 = new QFrame(this);
    mSeparator1->setFrameShape(QFrame::VLine);
    mSeparator1->setFrameShadow(QFrame::Sunken);
    mSeparator1->setGeometry(490, 0, 4, 270);
    mRxST = MakeLabel(this, kRXPort(), QRect(504, 10, 77, 20), 12);
    // Four buttons to a row: button 5 is in column 1, row 1, at x 537, y 53. Each is one pixel
    // larger than the step, so neighbouring edges overlap.
    for (int i = 0; i < kTxButtons; ++i)
        mTxBB[size_t(i)] = MakeBevel(this, QString(), QRect(510 + 27 * (i % 4), 33 + 20 * (i / 4), 28, 21), 11);
    mNumBB = MakeBevel(this, QStringLiteral("32-63"), QRect(532, 204, 60, 22), 11);
    mTxST = MakeLabel(this, kTXPort(), QRect(504, 238, 115, 20), 12);

    // Code writes raise these signals too, so the labels and greyed ports
    // follow the simulation host's writes as they follow the user.
    for (int i = 0; i < kAnalogPorts; ++i) {
        // The row index is captured by value because the loop variable is gone by the time a
        // signal arrives.
        connect(mADSlider[size_t(i)], &QSlider::valueChanged, this, [this, i] { ADSlider_ValueChanged(i); });
        connect(mADArrow[size_t(i)], &UpDownArrows::Up, this, [this, i] { ADArrow_Up(i); });
        connect(mADArrow[size_t(i)], &UpDownArrows::Down, this, [this, i] { ADArrow_Down(i); });
        connect(mADCB[size_t(i)], &QCheckBox::toggled, this, [this, i] { ADCB_Action(i); });
    }
    for (int i = 0; i < kTxButtons; ++i) connect(mTxBB[size_t(i)], &QPushButton::clicked, this, [this, i] { TxBB_Action(i); });
    connect(mNumBB, &QPushButton::clicked, this, &SrcPlayerDefaultWindow::NumBB_Action);
}

namespace {
template <typename T, size_t N>
T* At(const std::array<T*, N>& a, int i) {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    return i >= 0 && i < int(N) ? a[size_t(i)] : nullptr;
}
}  // namespace

QCheckBox* SrcPlayerDefaultWindow::DigtalCB(int i) const { return At(mDigtalCB, i); }
QCheckBox* SrcPlayerDefaultWindow::ADCB(int i) const { return At(mADCB, i); }
QSlider* SrcPlayerDefaultWindow::ADSlider(int i) const { return At(mADSlider, i); }
UpDownArrows* SrcPlayerDefaultWindow::ADArrow(int i) const { return At(mADArrow, i); }
QLabel* SrcPlayerDefaultWindow::ADST(int i) const { return At(mADST, i); }
QCheckBox* SrcPlayerDefaultWindow::DigSelCB(int k) const { return At(mDigSelCB, k); }
QLineEdit* SrcPlayerDefaultWindow::DigSelEF(int k) const { return At(mDigSelEF, k); }
QPushButton* SrcPlayerDefaultWindow::TxBB(int i) const { return At(mTxBB, i); }

QCheckBox* SrcPlayerDefaultWindow::PortBox(int port) const {
    std::array<QString, kSelectablePorts> entries;
    for (int k = 0; k < kSelectablePorts; ++k) entries[size_t(k)] = mDigSelEF[size_t(k)]->text();
    const PortRef ref = MapPort(port, entries);
    switch (ref.kind) {
    case PortRef::Digital: return DigtalCB(ref.index);
    case PortRef::Selectable: return DigSelCB(ref.index);
    // A null box makes DigitalPortIN return 0 and DigitalPortOUT do nothing.
    case PortRef::None: break;
    }
    return nullptr;
}

// Greying has no effect here: a disabled box still reports its tick, and a write still changes it.
int SrcPlayerDefaultWindow::DigitalPortIN(int port) const {
    const QCheckBox* box = PortBox(port);
    return box && box->isChecked() ? 1 : 0;
}

void SrcPlayerDefaultWindow::DigitalPortOUT(int port, int value) {
    // Zero and negative values both clear the port.
    if (QCheckBox* box = PortBox(port)) box->setChecked(value > 0);
}

int SrcPlayerDefaultWindow::DigitalPortByteIN(int byte) const {
    if (!ByteInRange(byte)) return 0;
    int result = 0;
    // The lowest port is bit 0: with only ports 8 and 10 ticked, byte 1 reads 1 + 4 = 5.
    for (int i = 0; i < 8; ++i)
        if (mDigtalCB[size_t(8 * byte + i)]->isChecked()) result |= 1 << i;
    return result;
}

void SrcPlayerDefaultWindow::DigitalPortByteOUT(int byte, int value) {
    if (!ByteInRange(byte)) return;
    for (int i = 0; i < 8; ++i) mDigtalCB[size_t(8 * byte + i)]->setChecked(ByteBit(value, i));
}

void SrcPlayerDefaultWindow::SetTxBtn() {
    // With mTxNum at 32 the captions run 32, 33, 34 and so on.
    for (int i = 0; i < kTxButtons; ++i) mTxBB[size_t(i)]->setText(QString::number(mTxNum + i));
    mNumBB->setText(NumBBCaption(mTxNum));
}

void SrcPlayerDefaultWindow::ADSlider_ValueChanged(int i) {
    mADST[size_t(i)]->setText(QString::number(mADSlider[size_t(i)]->value()));
}

// The slider clamps to 0..255, so a step past either end changes nothing and raises no signal.
void SrcPlayerDefaultWindow::ADArrow_Up(int i) { mADSlider[size_t(i)]->setValue(mADSlider[size_t(i)]->value() + 1); }
void SrcPlayerDefaultWindow::ADArrow_Down(int i) { mADSlider[size_t(i)]->setValue(mADSlider[size_t(i)]->value() - 1); }

void SrcPlayerDefaultWindow::ADCB_Action(int i) {
    // Analog row i and digital port 32 + i are one port: ticking row 2 greys port 34, whose own
    // tick is kept.
    mDigtalCB[size_t(32 + i)]->setEnabled(!mADCB[size_t(i)]->isChecked());
}

// The value comes from the caption, so it follows the page: button 3 on the page starting at 32
// sends 35.
void SrcPlayerDefaultWindow::TxBB_Action(int i) { rbPadModule::SetResult(mTxBB[size_t(i)]->text().toInt()); }

void SrcPlayerDefaultWindow::NumBB_Action() {
    // The page must advance first, since SetTxBtn takes its captions from mTxNum.
    mTxNum = NextTxPage(mTxNum);
    SetTxBtn();
}

void SrcPlayerDefaultWindow::Event_Open() {
    mTxNum = 0;
    SetTxBtn();
}

}  // namespace simpanels
