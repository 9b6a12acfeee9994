/*
 * Shows the zero-point angles in one column beside a framed picture, and moves the angles between
 * the list and the shared page data as plain text. ShowValues and CollectValues mirror each other
 * over pages.zero. The picture takes a separate path: SetZeroPic draws it from the picture store
 * by type number, and runs again once the editing hook returns.
 */
#include "prefswindow/gui/ZeroPointPage.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "platform/Localization.h"
#include "platform/UiSink.h"
#include "prefswindow/PrefsHooks.h"
#include "prefswindow/gui/PageParts.h"
#include "servosetup/gui/ZeroPictures.h"

namespace prefswindow {

namespace {

QString kMotorZeroPointPose() { return KV7_TEXT("PreferencesWindow.kMotorZeroPointPose", "Zero point pose:"); }
QString kEditZeroPic() { return KV7_TEXT("PreferencesWindow.kEditZeroPic", "Edit"); }

constexpr int kWell = 110;
// Leaves 5 pixels on each side of the centred picture: 110 - 10 = 100.
constexpr int kPictureSide = kWell - 10;

}  // namespace

ZeroPointPage::ZeroPointPage(PrefsSession& session, QWidget* parent) : QGroupBox(parent), mSession(session) {
    makeCaptioned(this, IndividualPageCaptions()[3]);
    pageLabel(this, kMotorZeroPointPose(), QRect(10, 18, 380, 16));
    zLb = std::make_unique<ServoLists>(this, QStringList{KV7_TEXT("PreferencesWindow.kAngle", "Angle")},
                                       ServoList::Cells::Text, 45, 18, 10, 36, 6);
    ZeroPicIW = new QLabel(this);
    ZeroPicIW->setGeometry(10, zLb->bottom() + 10, kWell, kWell);
    ZeroPicIW->setFrameShape(QFrame::Box);
    ZeroPicIW->setAlignment(Qt::AlignCenter);
    // The offset kWell - 26 lines up the lower edges of button and well: both end at zLb->bottom()
    // + 120.
    PushButton11 = pageButton(this, kEditZeroPic(), QRect(130, zLb->bottom() + 10 + kWell - 26, 80, 26));
    PushButton11->hide();  // as in the form: nothing offers it
    PushButton9 = pageButton(this, kInitBtn(), QRect(zLb->right() - 94, 326, 94, 26));
    connect(PushButton9, &QPushButton::clicked, this, &ZeroPointPage::PushButton9_Action);
    connect(PushButton11, &QPushButton::clicked, this, &ZeroPointPage::PushButton11_Action);
}

void ZeroPointPage::ShowValues(const IndividualPages& pages) {
    for (int ch = 0; ch < kServos; ++ch) zLb->setText(0, ch, pages.zero[ch]);
}

void ZeroPointPage::CollectValues(IndividualPages& pages) const {
    // Takes in a cell that is still being edited; the loop below would otherwise read its old
    // text.
    zLb->commitEditing();
    for (int ch = 0; ch < kServos; ++ch) pages.zero[ch] = zLb->text(0, ch);
}

void ZeroPointPage::SelectCell(int cell, int) { zLb->select(0, cell); }

// The type's picture scaled into a fresh 24-bit picture; a type without a
// usable one leaves the well empty.
void ZeroPointPage::SetZeroPic(int type) {
    const auto& pics = servosetup::ZeroPictures::instance().mPic;
    // A type outside the list, negative or too large, gives a null image and so ends like a
    // missing picture.
    const QImage source = type >= 0 && type < int(pics.size()) ? pics[size_t(type)] : QImage();
    if (source.isNull()) return ZeroPicIW->clear();
    QImage picture(kPictureSide, kPictureSide, QImage::Format_RGB888);
    // A new QImage starts with undefined pixels; white also shows through transparent parts of the
    // source.
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretches to the full square, so proportions are not kept: a 200 x 100 source becomes 100 x
    // 100.
    p.drawImage(picture.rect(), source);
    p.end();
    ZeroPicIW->setPixmap(QPixmap::fromImage(picture));
}

void ZeroPointPage::PushButton9_Action() {
    RunPreset(mSession, &PrefsSession::InitZeroPose);
}

void ZeroPointPage::PushButton11_Action() {
    const auto& show = PrefsHooks::instance().showForZero;
    if (!show) return platform::Beep();
    const int type = mSession.RoboType();
    show(type, false, true);
    SetZeroPic(type);  // the picture may have changed there
}

}  // namespace prefswindow
