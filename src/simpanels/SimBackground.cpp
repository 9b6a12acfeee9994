/*
 * Keeps the background picture with its mask and placement, and builds a fresh 3D object from them
 * whenever it is sent to the target's view. SetPicture or FollowFrame supplies the picture,
 * SetToSimBack puts it into the space, and WriteBack returns it with the field values. Each access
 * to the view goes through Space, which checks that the owner is still alive.
 */
#include "simpanels/SimBackground.h"

#include "model3d/TextValue.h"
#include "platform/NumberFormat.h"
#include "scene/Scene.h"

#include <algorithm>

namespace simpanels {

double FieldValue(const QString& text) { return robo3D::LeadingNumber(text); }

std::optional<double> ScaleValue(const QString& text) {
    const std::optional<double> v = robo3D::LeadingNumberIfAny(text);  // none too for one past a double
    if (!v) return std::nullopt;
    // "0" becomes 0.1 and "1000" becomes 100, while text without a number stays none so the caller
    // can keep its old scale.
    return std::clamp(*v, kLeastScale, kMostScale);
}

QString FieldText(double value) { return platform::RealToText(value); }

QString StepFieldText(const QString& text, double step, bool up) {
    // Text without a number steps from 0. The result is not limited here: a scale of 1 stepped
    // down by 1 gives 0, which ScaleValue later raises to 0.1.
    return FieldText(FieldValue(text) + (up ? step : -step));
}

QImage OpaqueMask(const QImage& picture) {
    if (picture.isNull()) return QImage();
    QImage mask(picture.size(), QImage::Format_RGB32);
    mask.fill(Qt::black);
    return mask;
}

std::shared_ptr<scene::Object3D> MakeBackgroundObject(const QImage& picture, const QImage& mask, double scale,
                                                       double x, double y, double z) {
    auto obj = std::make_shared<scene::Object3D>();
    obj->AddShapePictureWithMask(picture, mask, 1.0, -1);
    obj->Yaw(kBackgroundYaw);
    obj->ScaleVector() = scene::Vector3D{scale, scale, scale};
    obj->SetPosition({x, y, z});
    return obj;
}

void SimBackground::SetPicture(const QImage& picture) {
    mPic = picture;
    mMsk = OpaqueMask(picture);
}

std::shared_ptr<scene::Space3D> SimBackground::Space() const {
    // The owner is checked before the callback is called, because the callback belongs to a window
    // that may have closed.
    if (!target.alive() || !target.space) return nullptr;
    return target.space();
}

bool SimBackground::SetToSimBack() {
    if (mPic.isNull()) return false;
    // A scale of 0 or below would flatten or mirror the picture.
    if (!(mScale > 0)) return false;
    const std::shared_ptr<scene::Space3D> space = Space();
    if (!space) return false;
    space->Background = MakeBackgroundObject(mPic, mMsk, mScale, mPosX, mPosY, double(mPosZ));
    space->Update();
    return true;
}

std::optional<bool> SimBackground::FloorVisible() const {
    const std::shared_ptr<scene::Space3D> space = Space();
    // An empty view has no item 0 to ask, hence none and not false.
    if (!space || space->Objects()->Count() == 0) return std::nullopt;
    return space->Objects()->Item(0)->Visible;
}

void SimBackground::ShowFloor(bool visible) {
    const std::shared_ptr<scene::Space3D> space = Space();
    if (!space || space->Objects()->Count() == 0) return;
    space->Objects()->Item(0)->Visible = visible;
    space->Update();
}

bool SimBackground::FollowFrame(const QImage& frame, double frameTimeMs) {
    // A still picture, a null frame or the time already taken ends here, so polling the same frame
    // repeatedly costs no rebuild.
    if (mType != 1 || frame.isNull() || frameTimeMs == mMoviePos) return false;
    // The mask is plain black, so it depends only on the size and can serve every following frame
    // of equal dimensions.
    const bool resized = frame.size() != mMsk.size();
    mPic = frame;
    if (resized) mMsk = OpaqueMask(frame);
    mMoviePos = frameTimeMs;
    SetToSimBack();
    return true;
}

void SimBackground::WriteBack(const QString& scaleText, const QString& xText, const QString& yText) const {
    if (mPic.isNull() || !target.alive() || !target.writeBack) return;
    // An unreadable scale falls back to mScale, whereas an unreadable position becomes 0.
    target.writeBack(mPic, ScaleValue(scaleText).value_or(mScale), FieldValue(xText), FieldValue(yText));
}

}  // namespace simpanels
