#include "remote/gui/RemoconWindow.h"
#include "platform/Localization.h"

#include "app/core/ControllerPalette.h"
#include "app/core/SimVarFeed.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/TitleBar.h"
#include "platform/Localization.h"
#include "platform/SpecialFolders.h"
#include "app/widgets/WindowFront.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace remote {

namespace {

constexpr int kClearMs = 1000;  // the slots empty this long after a key
constexpr QSize kPadSize(133, 398);
constexpr int kSettingPointSize = 11;

// Key number: left, top, width and height over the remote's picture.
constexpr QRect kKeyRect[33] = {
    {},
    {21, 65, 26, 18},  {54, 65, 26, 18},  {86, 65, 26, 18},  {21, 89, 26, 18},  {54, 89, 26, 18},
    {86, 89, 26, 18},  {21, 116, 26, 18}, {54, 116, 26, 18}, {86, 116, 26, 18}, {54, 139, 26, 18},
    {50, 163, 34, 18}, {50, 200, 34, 18}, {87, 173, 18, 36}, {29, 173, 18, 36}, {29, 231, 21, 18},
    {86, 32, 24, 24},  {29, 274, 21, 18}, {29, 296, 21, 18}, {57, 39, 18, 18},  {86, 231, 21, 18},
    {57, 231, 21, 18}, {21, 139, 26, 18}, {86, 296, 21, 18}, {86, 139, 26, 18}, {24, 40, 18, 18},
    {50, 184, 34, 14}, {86, 274, 21, 18}, {29, 252, 21, 18}, {57, 252, 21, 18}, {86, 252, 21, 18},
    {57, 274, 21, 18}, {57, 296, 21, 18},
};

// The keys as a reader meets them: the top row, the digit block, the cross
// (above, left, centre, right, below) and the lower block, each left to right.
constexpr int kReadingOrder[32] = {25, 19, 16, 1,  2,  3,  4,  5,  6,  7,  8,  9,  22, 10, 24, 11,
                                   14, 26, 13, 12, 15, 21, 20, 28, 29, 30, 17, 31, 27, 18, 32, 23};

QPointer<RemoconWindow>& thePad() {
    static QPointer<RemoconWindow> pad;
    return pad;
}

}  // namespace

const QImage& IRRemocon400p() {
    static const QImage picture = [] {
        const QImage image(platform::SpecialFolders::resource(QStringLiteral("IRRemocon400p.bmp")));
        const QImage mask(platform::SpecialFolders::resource(QStringLiteral("IRRemocon400m.bmp")));
        if (image.isNull() || mask.isNull()) return image;
        return ApplyMask(image, mask);
    }();
    return picture;
}

RemoconWindow* RemoconWindow::current() { return thePad(); }

RemoconWindow* RemoconWindow::Show() {
    if (!thePad()) {
        thePad() = new RemoconWindow();
        thePad()->setAttribute(Qt::WA_DeleteOnClose);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = thePad()->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            thePad()->move(frame.topLeft());
        }
    }
    RemoconWindow* pad = thePad();
    ShowInFront(pad);
    return pad;
}

RemoconWindow::RemoconWindow()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      mLogic(RemoconTargets{
          [](int value, int number) { dazaRorirUtil::SetSimVarVal(value, number); },
          [](const QByteArray& frame) {
              if (dazaRorirUtil::gTw)
                  dazaRorirUtil::gTw->Cmd_Excute(frame, true,
                                                 KV7_TEXT("RemoconWindow.kTaskKey", "sending the Remocon key"));
          },
          [this] { ClearTimer->start(); },
      }) {
    setWindowTitle(KV7_TEXT("RemoconWindow.kTitle", "Remocon"));
    // The remote's own width leaves its title no room beside the window
    // manager's buttons ("R..."): the window is as wide as the title needs,
    // the remote in its middle.
    const int width = std::max(kPadSize.width(), TitleBarWidth(windowTitle(), font()));
    setFixedSize(width, kPadSize.height());
    Pad = new QWidget(this);
    Pad->setGeometry(QRect(QPoint((width - kPadSize.width()) / 2, 0), kPadSize));

    ClearTimer = new QTimer(this);
    ClearTimer->setInterval(kClearMs);
    ClearTimer->setSingleShot(true);
    connect(ClearTimer, &QTimer::timeout, this, &RemoconWindow::ClearTimer_Action);

    for (int k = 1; k <= 32; ++k) {
        auto* key = new MyPicBtnClass(QImage(), Pad);
        key->setGeometry(kKeyRect[k]);
        key->Over = true;
        key->Toggle = false;
        connect(key, &MyPicBtnClass::Open, this, [this, k] { IRRCnv_Open(k); });
        connect(key, &MyPicBtnClass::Action, this, [this, k] { IRRCnv_Action(k); });
        IRRCnv[k] = key;
    }
    // Tab walks the keys in reading order and Space presses the one with the
    // focus frame, so the remote is played without a mouse too.
    MyPicBtnClass* previous = nullptr;
    for (int k : kReadingOrder) {
        IRRCnv[k]->setFocusPolicy(Qt::StrongFocus);
        if (previous) setTabOrder(previous, IRRCnv[k]);
        previous = IRRCnv[k];
    }
    IRRCnv[kReadingOrder[0]]->setFocus();

    SettingST = new QLabel(Pad);
    SettingST->setGeometry(17, 329, 100, 48);
    QFont f = font();
    f.setBold(true);
    f.setPointSize(kSettingPointSize);
    SettingST->setFont(f);
    SettingST->setAlignment(Qt::AlignCenter);
    SettingST->setStyleSheet(QStringLiteral("color: white;"));
    SettingST->setToolTip(KV7_TEXT("RemoconWindow.kSettingHelp", "Right-Click, change variable number..."));
    SetSettingText();
}

void RemoconWindow::SetSettingText() {
    const QString text = mLogic.SetSettingText();
    // The label is as narrow as the remote's panel: a line that would be cut
    // ("Communication" in bold at 11 points) gets a smaller size instead.
    QFont f = SettingST->font();
    f.setPointSize(kSettingPointSize);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto widest = [&] {
        const QFontMetrics m(f);
        int w = 0;
        for (const QString& line : lines) w = std::max(w, m.horizontalAdvance(line));
        return w;
    };
    // The three lines must also fit the label's height.
    const auto tallest = [&] {
        const QFontMetrics m(f);
        return m.height() + int(lines.size() - 1) * m.lineSpacing();
    };
    while (f.pointSize() > 7 && (widest() > SettingST->width() || tallest() > SettingST->height()))
        f.setPointSize(f.pointSize() - 1);
    SettingST->setFont(f);
    SettingST->setText(text);
}

void RemoconWindow::IRRCnv_Open(int key) {
    IRRCnv[key]->setToolTip(QStringLiteral("#") + QString::number(key));
    if (mPic.isNull()) {
        // White image and white mask: the key draws nothing, the remote shows through.
        mPic = QImage(12, 6, QImage::Format_RGB32);
        mPic.fill(QColor(0xFF, 0xFF, 0xFF));
    }
    IRRCnv[key]->SetPic(mPic);
}

void RemoconWindow::IRRCnv_Action(int key) { mLogic.KeyAction(key); }

void RemoconWindow::ClearTimer_Action() { IRRemModule::Clear(); }

void RemoconWindow::ShowSettingMenu(const QPoint& globalPos) {
    QMenu menu(this);
    for (const char* entry : kRemoconMenu) {
        if (QLatin1String(entry) == QLatin1String("-")) menu.addSeparator();
        else menu.addAction(RemoconEntryText(QString::fromLatin1(entry)))->setData(QString::fromLatin1(entry));
    }
    const QAction* chosen = menu.exec(globalPos);
    if (chosen && mLogic.Choose(chosen->data().toString())) SetSettingText();
}

void RemoconWindow::paintEvent(QPaintEvent*) {
    const QImage& picture = IRRemocon400p();
    if (picture.isNull()) return;
    QPainter p(this);
    p.drawImage(Pad->pos(), picture);
}

// The menu key (or Shift+F10) opens the settings menu at the label that
// shows them; a contextual click opens it where the mouse is.
void RemoconWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() != QContextMenuEvent::Keyboard) return;
    ShowSettingMenu(SettingST->mapToGlobal(SettingST->rect().center()));
    event->accept();
}

void RemoconWindow::mousePressEvent(QMouseEvent* event) {
    // A contextual click: the secondary button, or Control with the primary one.
    const bool contextual = event->button() == Qt::RightButton ||
                            (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
    if (contextual) ShowSettingMenu(event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

}  // namespace remote
