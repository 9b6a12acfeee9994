#pragma once
// The simulation background's logic: the picture behind the robot with its
// scale and position, the fields' number texts and arrow steps, the
// background object built for the 3D view, the floor switch, the movie
// frame follower's rule and the write-back to the window that asked.
#include <QImage>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace scene {
class Object3D;
class Space3D;
}  // namespace scene

namespace simpanels {

// The code window's view that the background goes into, and where the
// values go back. `owner` is that window's part; once it is gone nothing
// reaches the view or the write-back any more.
struct BackgroundTarget {
    QPointer<QObject> owner;
    std::function<std::shared_ptr<scene::Space3D>()> space;
    std::function<void(const QImage& picture, double scale, double x, double y)> writeBack;
    bool alive() const { return !owner.isNull(); }
};

// The arrows' steps by index: ScaleUD, then PosXUD and PosYUD.
inline constexpr std::array<double, 3> kScaleSteps{1, 0.1, 0.01};
inline constexpr std::array<double, 3> kPosSteps{10, 1, 0.1};
inline constexpr double kBackgroundYaw = 3.14;  // not pi: the turn the picture has always had
inline constexpr int kBackgroundZ = 500;

// A field's number: its leading number, 0 when it starts with none.
double FieldValue(const QString& text);
// The scale the picture stands at: beyond these it shrinks out of sight or
// passes the view's depth and vanishes (a scale of 1000 shows nothing, and
// at 0.01 a picture of 450 pixels is a dot).
inline constexpr double kLeastScale = 0.1;
inline constexpr double kMostScale = 100;  // a picture of 40 pixels already fills the view
// The scale field's value: its leading number kept within those, or none for
// a text without a number, which keeps the scale it had.
std::optional<double> ScaleValue(const QString& text);
// A number as a field shows it ("1.01", "-10").
QString FieldText(double value);
// The field's text one step up or down.
QString StepFieldText(const QString& text, double step, bool up);

// The picture's mask: its size, all black (all opaque).
QImage OpaqueMask(const QImage& picture);
// The background object: the picture as a picture shape, turned by
// kBackgroundYaw, scaled and placed at (x, y, z).
std::shared_ptr<scene::Object3D> MakeBackgroundObject(const QImage& picture, const QImage& mask, double scale,
                                                       double x, double y, double z);

class SimBackground {
public:
    double mPosX = 0, mPosY = 0, mScale = 1.0;
    QImage mMsk, mPic;
    int mType = 0;         // 0 still picture, 1 movie
    double mMoviePos = 0;  // start (ms) of the movie frame taken last
    int mPosZ = kBackgroundZ;
    BackgroundTarget target;

    // A new picture with its opaque mask.
    void SetPicture(const QImage& picture);
    // Builds the background into the target's view; false (and nothing
    // changed) without a picture, a live target or a scale above 0.
    bool SetToSimBack();
    // The floor (the first object of the view) and its visibility; none
    // without a live target or an object.
    std::optional<bool> FloorVisible() const;
    void ShowFloor(bool visible);
    // The movie frame follower: takes the frame when its time differs from
    // the last one's; a new mask only when the size changed. True when the
    // background was rebuilt.
    bool FollowFrame(const QImage& frame, double frameTimeMs);
    // Hands the picture and the field values back to the target; nothing
    // without a picture or once the target is gone.
    void WriteBack(const QString& scaleText, const QString& xText, const QString& yText) const;

private:
    std::shared_ptr<scene::Space3D> Space() const;
};

}  // namespace simpanels
