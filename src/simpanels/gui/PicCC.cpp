/*
 * Displays one picture through a chain of images: mOrg is the untouched source, mPic the filtered
 * copy with its overlay, and mDic what is rendered for the canvas. ColorPicture rebuilds from mPic
 * onward, ResizePicture from the layout onward, and DrawPicture asks for the repaint; each calls
 * the next, so a change enters at the earliest step it affects. ResizePicture also stores the
 * layout that turns pointer positions back into picture coordinates. mScrollSetting marks bar
 * changes made by the code, which BarChanged must not answer with another render.
 */
#include "simpanels/gui/PicCC.h"
#include "platform/Localization.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "app/widgets/MyPicBtnClass.h"

namespace simpanels {

namespace {
constexpr int kBarSize = 16;
// The bars overlap the canvas by one pixel, so the canvas keeps all but 15.
constexpr int kBarStrip = 15;
constexpr int kDesignSize = 415;

QScrollBar* MakeBar(Qt::Orientation o, QWidget* parent) {
    auto* bar = new QScrollBar(o, parent);
    // A provisional range: the constructor's DrawPicture sets both maxima to 0, and ResizePicture
    // sets them from the layout once there is a picture.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setSingleStep(1);
    bar->setPageStep(20);
    bar->setTracking(true);
    return bar;
}
}  // namespace

PicCC::PicCC(QWidget* parent) : QWidget(parent) {
    mCanvas = new QWidget(this);
    mCanvas->setObjectName(QStringLiteral("cv"));
    mCanvas->setMouseTracking(true);
    // Qt does not clear the canvas before a paint, so the Paint branch of eventFilter has to cover
    // all of it.
    mCanvas->setAttribute(Qt::WA_OpaquePaintEvent);
    mCanvas->installEventFilter(this);
    mVb = MakeBar(Qt::Vertical, this);
    mVb->setObjectName(QStringLiteral("vb"));
    mHb = MakeBar(Qt::Horizontal, this);
    mHb->setObjectName(QStringLiteral("hb"));
    resize(kDesignSize, kDesignSize);
    LayoutChildren();
    connect(mVb, &QScrollBar::valueChanged, this, &PicCC::BarChanged);
    connect(mHb, &QScrollBar::valueChanged, this, &PicCC::BarChanged);
    setMouseTracking(true);
    DrawPicture();
}

void PicCC::LayoutChildren() {
    // A 415 by 415 view gives a 400 by 400 canvas with the bars starting at 400. Below 15 pixels
    // the size is held at 0 rather than going negative.
    const int cw = std::max(0, width() - kBarStrip), ch = std::max(0, height() - kBarStrip);
    mCanvas->setGeometry(0, 0, cw, ch);
    mVb->setGeometry(cw, 0, kBarSize, ch);
    mHb->setGeometry(0, ch, cw, kBarSize);
}

void PicCC::SetPicture(const QImage& picture, const QString& file) {
    if (picture.isNull()) return;
    mOrg = picture;
    mFile = file;
    if (!file.isEmpty()) {
        const QString name = file.section(QLatin1Char('/'), -1);
        // Cuts at the first dot: "a/b.c.png" gives "b".
        mName = name.section(QLatin1Char('.'), 0, 0);
    }
    // Without the flag, a bar that moves would make BarChanged render the old filtered picture at
    // the new position; ColorPicture renders once for both.
    mScrollSetting = true;
    mHb->setValue(0);
    mVb->setValue(0);
    mScrollSetting = false;
    ColorPicture();
}

void PicCC::SetRatio(double ratio) {
    // Written as a negation so that NaN, which fails the comparison, is refused too; isfinite
    // stops infinity.
    if (!(ratio > 0) || !std::isfinite(ratio)) return;
    mRatio = ratio;
    ResizePicture();
}

void PicCC::RatioUpDown(bool up) {
    if (const auto next = RatioStep(mRatio, up)) SetRatio(*next);
}

void PicCC::ChangeColor(bool red, bool green, bool blue, bool gray) {
    mRGB = {red ? 1.0 : 0.0, green ? 1.0 : 0.0, blue ? 1.0 : 0.0};
    mGray = gray;
    ColorPicture();
}

int PicCC::OrgWidth() const { return mOrg.width(); }
int PicCC::OrgHeight() const { return mOrg.height(); }

double PicCC::GetMousePosX(int x) const {
    if (mPic.isNull()) return -1;
    return MapToPicture(x, mCanvas->width(), mWidth, mLeft, mRatio);
}

double PicCC::GetMousePosY(int y) const {
    if (mPic.isNull()) return -1;
    return MapToPicture(y, mCanvas->height(), mHeight, mTop, mRatio);
}

QImage PicCC::PickUpPicture(double x, double y, double size) const { return PickUpSquare(mOrg, x, y, size); }

QImage PicCC::ClonePicture() const { return mOrg.copy(); }

void PicCC::ColorPicture() {
    if (mOrg.isNull()) return;
    // Built whole before it replaces the shown picture, so a paint in
    // between shows the previous one.
    QImage filtered = FilterChannels(mOrg, mRGB, mGray);
    // Filtering starts from mOrg each time, so channel changes do not pile up. mSpp and mSpm are
    // read at this step: after setting them, call ColorPicture to see the overlay.
    if (!mSpp.isNull()) {
        QPainter p(&filtered);
        p.drawImage(0, 0, mSpm.isNull() ? mSpp : ApplyMask(mSpp, mSpm));
    }
    mPic = filtered;
    ResizePicture();
}

void PicCC::ResizePicture() {
    if (mPic.isNull()) return;
    mScrollSetting = true;
    const QSize canvas = mCanvas->size();
    const PicLayout l = ComputePicLayout(mRatio, mPic.size(), canvas, mHb->value(), mVb->value());
    mWidth = l.width;
    mHeight = l.height;
    // Maximum before value: a scroll bar clamps its value to the range, so a larger new position
    // would be cut to the old maximum.
    mHb->setMaximum(l.hMax);
    mVb->setMaximum(l.vMax);
    mHb->setValue(l.hPos);
    mVb->setValue(l.vPos);
    mLeft = l.left;
    mTop = l.top;
    mDic = RenderDisplay(mPic, l, canvas, mRatio);
    DrawPicture();
    mScrollSetting = false;
}

void PicCC::DrawPicture() {
    if (mDic.isNull()) {
        // ResizePicture calls this with the flag already set, so the earlier value is put back
        // instead of false.
        const bool was = mScrollSetting;
        mScrollSetting = true;
        mVb->setValue(0);
        mVb->setMaximum(0);
        mHb->setValue(0);
        mHb->setMaximum(0);
        mScrollSetting = was;
    }
    mCanvas->update();
}

void PicCC::ScrollBy(int dx, int dy) {
    // Both bars move under the flag so that a diagonal scroll renders once. At 90 of 100, a dx of
    // 20 stops at 100.
    mScrollSetting = true;
    if (dx != 0) mHb->setValue(std::clamp(mHb->value() + dx, 0, mHb->maximum()));
    if (dy != 0) mVb->setValue(std::clamp(mVb->value() + dy, 0, mVb->maximum()));
    mScrollSetting = false;
    if (dx != 0 || dy != 0) ResizePicture();
}

void PicCC::BarChanged() {
    if (!mScrollSetting) ResizePicture();
}

void PicCC::resizeEvent(QResizeEvent*) {
    LayoutChildren();
    // A canvas squeezed to nothing leaves no display picture, but the picture
    // is still set: widened again, the view must show it.
    if (!mPic.isNull()) ResizePicture();
}

void PicCC::wheelEvent(QWheelEvent* e) {
    // A notch is 120 eighths of a degree; a touchpad reports pixels. Turning
    // the wheel towards the user scrolls down, as everywhere else.
    QPoint d = e->pixelDelta();
    // One notch towards the user is -120, which becomes -20 pixels; the sign change below makes it
    // 20 further down.
    if (d.isNull()) d = e->angleDelta() * kNotchPixels / 120;
    ScrollBy(-d.x(), -d.y());
    e->accept();
}

void PicCC::mouseMoveEvent(QMouseEvent* e) { PointerMoved(e->position().toPoint()); }

void PicCC::PointerMoved(const QPoint& viewPos) {
    const double px = GetMousePosX(viewPos.x()), py = GetMousePosY(viewPos.y());
    if (px != mPrevMousePosX || py != mPrevMousePosY) {
        if (mOrg.isNull()) return;
        const int ix = int(px), iy = int(py);
        // The inclusive far edge and -1 name no pixel.
        if (px >= 0 && py >= 0 && ix < mOrg.width() && iy < mOrg.height()) emit MousePosition(ix, iy, mOrg.pixel(ix, iy));
    }
    mPrevMousePosX = int(px);
    mPrevMousePosY = int(py);
}

bool PicCC::eventFilter(QObject* watched, QEvent* event) {
    if (watched != mCanvas) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter p(mCanvas);
        if (mDic.isNull())
            p.fillRect(mCanvas->rect(), QColor::fromRgb(kEmptyGrey));
        else
            p.drawImage(0, 0, mDic);
        return true;
    }
    case QEvent::ContextMenu:
        ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    case QEvent::MouseMove:
        PointerMoved(mCanvas->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()));
        return true;
    default:
        return false;
    }
}

QMenu* PicCC::MakeMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    // Each entry carries the choice ApplyMenuChoice takes; the zoom entries
    // read in the program's language.
    menu->addAction(KV7_TEXT("PicCC.kZoomIn", "Zoom In"))->setData(QStringLiteral("Zoom In"));
    menu->addAction(KV7_TEXT("PicCC.kZoomOut", "Zoom Out"))->setData(QStringLiteral("Zoom Out"));
    menu->addSeparator();
    QMenu* up = menu->addMenu(KV7_TEXT("PicCC.kUp", "Up %"));
    // The percent entries carry no data, so ShowMenu passes on their text, which MenuRatio must be
    // able to read.
    for (const char* t : {"100%", "120%", "150%", "200%", "300%", "400%"}) up->addAction(QString::fromLatin1(t));
    QMenu* down = menu->addMenu(KV7_TEXT("PicCC.kDown", "Down %"));
    for (const char* t : {"100%", "66.7%", "50%", "33.3%", "25%", "12.5%"}) down->addAction(QString::fromLatin1(t));
    return menu;
}

void PicCC::ApplyMenuChoice(const QString& itemText) {
    if (itemText == QLatin1String("Zoom In"))
        RatioUpDown(true);
    else if (itemText == QLatin1String("Zoom Out"))
        RatioUpDown(false);
    else
        SetRatio(MenuRatio(itemText));
}

void PicCC::ShowMenu(const QPoint& globalPos) {
    QMenu* menu = MakeMenu(this);
    const QAction* chosen = menu->exec(globalPos);
    // exec gives null when the menu is dismissed. The text is copied out before the delete, since
    // the actions go with the menu.
    const QString text = !chosen ? QString() : chosen->data().isValid() ? chosen->data().toString() : chosen->text();
    delete menu;
    if (!text.isEmpty()) ApplyMenuChoice(text);
}

}  // namespace simpanels
