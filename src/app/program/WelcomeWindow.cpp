/*
 * Draws a borderless-looking white panel with a backdrop, logo and texts, and uses it either as a
 * start-up splash or as an about box. In start-up mode ShowAsWelcome arms a timer and enters the
 * modal loop; each tick of Timer1_Action does one piece of work, shows its status and arms the
 * next, until a last tick accepts the dialog. mWelcome separates the two modes: while it is set,
 * clicks, Escape and close requests are refused, so the steps cannot be cut short.
 */
#include "app/program/WelcomeWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>

#include "app/widgets/MyPicBtnClass.h"
#include "platform/Localization.h"
#include "platform/SpecialFolders.h"

QString WelcomeWindow::kBasicSet() {
    return KV7_TEXT("WelcomeWindow.kKV7Basicの基本設定を行っています", "KV7Basic is basic set...");
}
QString WelcomeWindow::kCharacter() {
    return KV7_TEXT("WelcomeWindow.k文字に関する設定を行っています", "It sets it concerning the character...");
}
QString WelcomeWindow::kInitFile() {
    return KV7_TEXT("WelcomeWindow.k初期設定ファイルを読込んでいます", "The initialization file is read...");
}
QString WelcomeWindow::kCommandReference() {
    return KV7_TEXT("WelcomeWindow.kコマンドリファレンスを作成しています", "The command reference is made....");
}
QString WelcomeWindow::kFinished() { return KV7_TEXT("WelcomeWindow.k完了", "Finished"); }
QString WelcomeWindow::kAbout() {
    return KV7_TEXT("WelcomeWindow.kAbout",
                    "KV7Basic writes, checks and sends the programs that make your humanoid robot move.");
}

namespace {
QImage resourcePicture(const QString& name) {
    // Each picture is read from disk once per run. One that fails to load is kept as a null image
    // and not tried again; PictureCanvas then draws nothing.
    static QHash<QString, QImage> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.insert(name, QImage(platform::SpecialFolders::resource(name)));
    return it.value();
}

class PictureCanvas : public QWidget {
public:
    PictureCanvas(const QImage& picture, QWidget* parent) : QWidget(parent), mPicture(picture) {
        // Lets clicks fall through to the window, whose mousePressEvent closes the about box. The
        // labels do the same.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void paintEvent(QPaintEvent*) override {
        if (mPicture.isNull()) return;
        QPainter p(this);
        p.drawImage(0, 0, mPicture);
    }
    QImage mPicture;
};

QLabel* label(QWidget* parent, const QRect& r, int points, bool bold, bool italic, bool multiLine) {
    auto* l = new QLabel(parent);
    l->setGeometry(r);
    QFont f = l->font();
    // The layout is in points of a 72-dpi screen: one point per pixel.
    f.setPixelSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    l->setFont(f);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(multiLine);
    // Fixed black, because the window behind is always painted white, whatever the desktop's
    // colours.
    l->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}
}  // namespace

WelcomeWindow::WelcomeWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("KV7Basic"));
    setFixedSize(500, 300);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* canvas1 = new PictureCanvas(resourcePicture(QStringLiteral("kv7.bmp")), this);
    // The canvas starts left of and above the window, so the visible part begins at column 342 and
    // row 30 of the picture. It ends at x = -342 + 740 = 398, leaving the right side white. Being
    // the first child, it lies beneath the texts.
    canvas1->setGeometry(-342, -30, 740, 332);
    // Single-shot, so a slow step cannot make ticks pile up; Timer1_Action starts it again when it
    // has finished.
    Timer1.setSingleShot(true);
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &WelcomeWindow::Timer1_Action);
    auto* staticText2 = label(this, QRect(235, 224, 245, 56), 10, true, false, true);
    staticText2->setText(KV7_TEXT("WelcomeWindow.kContact",
                                  "kv7basic@example.org\nhttps://kv7basic.example.org/\n"
                                  "Copyright (C) 2026 the KV7Basic authors.\nAll rights reserved."));
    msg = label(this, QRect(190, 182, 290, 32), 10, true, false, true);
    msg->setObjectName(QStringLiteral("msg"));
    msg->clear();
    auto* staticText3 = label(this, QRect(190, 114, 290, 48), 12, false, false, true);
    staticText3->setText(kAbout());
    auto* staticText4 = label(this, QRect(397, 82, 120, 20), 16, true, true, false);
    staticText4->setText(KV7_TEXT("WelcomeWindow.kVersion", "ver %1").arg(QCoreApplication::applicationVersion()));
    // The logo shows only within its mask, over the white window and the backdrop.
    const QImage logo = ApplyMask(resourcePicture(QStringLiteral("KV7BasicLogoPic.bmp")),
                                  resourcePicture(QStringLiteral("KV7BasicLogoMsk.bmp")));
    auto* canvas2 = new PictureCanvas(logo, this);
    canvas2->setGeometry(200, 0, 300, 80);
}

void WelcomeWindow::ShowAsWelcome(const Steps& steps) {
    mSteps = steps;
    mWelcome = true;
    mStep = 0;
    // Clock and step counter are set before the timer starts, as the first tick reads both. The
    // ticks arrive inside exec().
    mClock.start();
    Timer1.start();
    exec();
}

void WelcomeWindow::Timer1_Action() {
    mTickTimes << mClock.elapsed();
    // Steps 0 to 4 take five ticks; the sixth finds mStep at 5 and closes. mClosing goes first, so
    // that closeEvent lets the window go.
    if (mStep >= 5) {
        mClosing = true;
        accept();
        return;
    }
    const int step = mStep;
    // There are four steps but five texts: the bound keeps step 4, "Finished", from reading past
    // mSteps. An empty function is skipped and its status still shown.
    if (step < 4 && mSteps[step]) mSteps[step]();
    static const std::array<QString (*)(), 5> texts = {kBasicSet, kCharacter, kInitFile, kCommandReference, kFinished};
    ++mStep;
    msg->setText(texts[step]());
    // Shown at once, not at the next update of the window.
    msg->repaint();
    mStatusAfterTick << msg->text();
    if (step == 4) Timer1.setInterval(500);
    // Runs before the timer is started again, so time spent in the callback does not shorten the
    // next wait.
    if (mAfterTick) mAfterTick(step);
    Timer1.start();
}

void WelcomeWindow::mousePressEvent(QMouseEvent* e) {
    if (!mWelcome) accept();
    QDialog::mousePressEvent(e);
}

void WelcomeWindow::reject() {
    if (!mWelcome) QDialog::reject();
}

void WelcomeWindow::closeEvent(QCloseEvent* e) {
    // QDialog's own handler would call reject(), which is also refused in start-up mode; ignoring
    // the event here keeps the window up until the last tick.
    if (mWelcome && !mClosing) e->ignore();
    else QDialog::closeEvent(e);
}
