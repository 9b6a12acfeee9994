#include "compiler/frontend/gui/ObjPrgWin.h"

#include "platform/Localization.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

QString ObjPrgWin::k進行状況() { return KV7_TEXT("ObjPrgWin.k進行状況", "Status"); }

ObjPrgWin::ObjPrgWin(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mPrg(new QProgressBar(this)),
      mMsg(new QLabel(this)) {
    setWindowTitle(k進行状況());
    // Tall enough for the label under the bar (28 + 18), so its text is not cut.
    setFixedSize(300, 46);
    mPrg->setGeometry(10, 10, 280, 12);
    mPrg->setRange(0, 0);
    mPrg->setValue(0);
    mPrg->setTextVisible(false);
    // A Japanese font's line is 18 high; centred where the 16 of others were.
    mMsg->setGeometry(10, 28, 280, 18);
    mMsg->setText(KV7_TEXT("ObjPrgWin.kStatus", "Status..."));
    QFont font = mMsg->font();
    font.setPointSize(9);
    font.setBold(true);
    mMsg->setFont(font);
    mMsg->setWordWrap(true);
    mMsg->setTextInteractionFlags(Qt::NoTextInteraction);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void ObjPrgWin::setMaximum(int maximum) {
    mPrg->setRange(0, maximum);
    mPrg->setValue(std::min(mValue, maximum));
}

void ObjPrgWin::CountUp(const QString& text) {
    ++mValue;
    mPrg->setValue(std::min(mValue, mPrg->maximum()));
    // The caller keeps the main thread busy until its next slice, so paint now.
    mPrg->repaint();
    if (!text.isEmpty()) {
        mMsg->setText(text);
        mMsg->repaint();
    }
}

ObjPrgWin& ObjPrgWin::shared() {
    static ObjPrgWin* window = new ObjPrgWin;
    return *window;
}

BuildProgressFactory ObjPrgWin::factory() {
    return [] {
        auto* window = new ObjPrgWin;
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        // Owned by the build document through the pointer; the window is a
        // top-level widget, so deleting it with the last reference is safe.
        return std::shared_ptr<BuildProgress>(window, [](BuildProgress* p) {
            static_cast<ObjPrgWin*>(p)->deleteLater();
        });
    };
}
