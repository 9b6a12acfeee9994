#pragma once
// The arithmetic of the zoomable picture view: zoom steps, where the zoomed
// picture lies in the canvas (centred or scrolled), pointer-to-picture
// mapping, the channel and grey filter and the pick-up square. Every
// real-to-whole step drops the fraction, as the view's users expect of
// picture coordinates.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

namespace simpanels {

// The zoom steps, ascending. The third is the double 33.3 / 100 gives (not
// the double nearest 0.333): the menu's "33.3%" must land on a step, and
// steps are matched exactly.
inline constexpr std::array<double, 11> kRatioList{0.125, 0.25, 0.33299999999999996, 0.5, 0.667, 1,
                                                   1.2,   1.5,  2,                   3,   4};

// The ratio one step up or down from `current`; none when `current` is not a step.
std::optional<double> RatioStep(double current, bool up);
// A zoom menu entry ("66.7%") as a ratio: its text without "%", divided by 100.
double MenuRatio(const QString& itemText);

// One rebuild's geometry. Offsets are into the zoomed picture: the scroll
// position when that direction scrolls, otherwise minus the centring margin.
struct PicLayout {
    double width = 0, height = 0;  // zoomed size in display pixels
    int hMax = 0, vMax = 0;        // scroll-bar maxima
    int hPos = 0, vPos = 0;        // scroll positions after the rebuild
    double left = 0, top = 0;
    QRect draw;                    // where the zoomed picture goes in the canvas
};
// hPos/vPos are the bars' positions before the rebuild; a position beyond a
// new maximum becomes the maximum, as a scroll bar keeps it.
PicLayout ComputePicLayout(double ratio, QSize picture, QSize canvas, int hPos, int vPos);

// A canvas coordinate as a picture coordinate, or -1 outside the shown
// picture; both bounds are inclusive, so the far edge maps to the size itself.
double MapToPicture(int viewPos, int canvasExtent, double zoomedExtent, double offset, double ratio);

// The display picture: canvas-sized, margin grey, the picture drawn scaled
// into `layout.draw` (nearest neighbour when enlarging, smooth when reducing).
QImage RenderDisplay(const QImage& picture, const PicLayout& layout, QSize canvas, double ratio);
inline constexpr QRgb kMarginGrey = 0xff888888;  // RGB(136, 136, 136)
inline constexpr QRgb kEmptyGrey = 0xffaaaaaa;   // RGB(170, 170, 170)

// Channel factors: 1 shown, 0 suppressed; index 0 red, 1 green, 2 blue.
using ChannelFactors = std::array<double, 3>;
// The filtered copy of `source` (24-bit, opaque). Grey with one channel:
// that channel is the level; grey otherwise: 0.3 R + 0.59 G + 0.11 B of the
// shown channels; colour: suppressed channels become 0.
QImage FilterChannels(const QImage& source, const ChannelFactors& factors, bool gray);

// Top-left corner of a pick-up square of `size` around picture point (x, y).
QPoint PickUpOrigin(double x, double y, double size);
// The square cut from `source`; its part outside the picture is black. Null
// for a null source.
QImage PickUpSquare(const QImage& source, double x, double y, double size);

}  // namespace simpanels
