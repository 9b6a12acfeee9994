/*
 * Turns a zoom ratio, picture size, canvas size and scroll positions into a layout, then uses that
 * layout for painting and for pointer mapping. ComputePicLayout runs first: RenderDisplay draws
 * into its rectangle, and MapToPicture needs the zoomed size and offset of the same layout, or
 * clicks land beside the drawn pixels. The channel filter and the pick-up square work on picture
 * pixels and know nothing of the zoom. Nothing here keeps state.
 */
#include "simpanels/PicView.h"

#include <QPainter>
#include <algorithm>

namespace simpanels {

// The match is exact, so a ratio that is not in the table yields none. At either end the step
// stays put: 4 going up returns 4.
std::optional<double> RatioStep(double current, bool up) {
    const int n = int(kRatioList.size()) - 1;
    for (int i = 0; i <= n; ++i) {
        if (kRatioList[size_t(i)] == current) return kRatioList[size_t(up ? std::min(i + 1, n) : std::max(i - 1, 0))];
    }
    return std::nullopt;
}

// Dividing by 100 here, instead of using a literal, is what makes "33.3%" equal the table's third
// step. Text that is no number gives 0.
double MenuRatio(const QString& itemText) {
    QString t = itemText;
    t.remove(QLatin1Char('%'));
    return t.trimmed().toDouble() / 100;
}

namespace {
// One direction of the layout: maximum, position and offset.
void LayoutAxis(double zoomed, int canvas, int pos, int& max, int& outPos, double& offset) {
    // An overhang of less than one pixel truncates to 0 and counts as not scrolling. A zoomed
    // width of 400 in a canvas of 500 gives max 0 and offset -50; 1600 gives max 1100, and an old
    // position of 1200 becomes 1100.
    max = int(std::max(0.0, zoomed - canvas));
    offset = -std::max(0.0, (canvas - zoomed) / 2);
    if (max != 0) {
        outPos = std::clamp(pos, 0, max);
        offset = outPos;
    } else {
        outPos = 0;
    }
}
}  // namespace

PicLayout ComputePicLayout(double ratio, QSize picture, QSize canvas, int hPos, int vPos) {
    PicLayout l;
    l.width = ratio * picture.width();
    l.height = ratio * picture.height();
    LayoutAxis(l.width, canvas.width(), hPos, l.hMax, l.hPos, l.left);
    LayoutAxis(l.height, canvas.height(), vPos, l.vMax, l.vPos, l.top);
    // Negating the offset turns it into a canvas position: -50 draws from column 50, a scroll of
    // 1100 from column -1100.
    l.draw = QRect(int(-l.left), int(-l.top), int(l.width), int(l.height));
    return l;
}

double MapToPicture(int viewPos, int canvasExtent, double zoomedExtent, double offset, double ratio) {
    if (!(ratio > 0)) return -1;
    // With zoomed 400, canvas 500, offset -50 and ratio 0.5, view positions 50 to 450 are accepted
    // and map to 0 to 800.
    const int limit = int(std::min(double(canvasExtent), zoomedExtent - offset));
    if (viewPos >= -offset && viewPos <= limit) return (viewPos + offset) / ratio;
    return -1;
}

QImage RenderDisplay(const QImage& picture, const PicLayout& layout, QSize canvas, double ratio) {
    QImage dic(canvas, QImage::Format_RGB32);
    dic.fill(kMarginGrey);
    // A canvas squeezed to nothing gets no picture to paint on.
    if (dic.isNull() || picture.isNull() || layout.draw.isEmpty()) return dic;
    QPainter p(&dic);
    p.setRenderHint(QPainter::SmoothPixmapTransform, ratio < 1);
    // The painter scales only what falls inside the canvas, so a strong zoom
    // of a large picture costs no more than the canvas.
    p.drawImage(QRectF(layout.draw), picture);
    return dic;
}

QImage FilterChannels(const QImage& source, const ChannelFactors& f, bool gray) {
    QImage out = source.convertToFormat(QImage::Format_RGB32);
    if (out.isNull()) return out;
    const int shown = int(f[0] + f[1] + f[2]);
    if (!gray && shown == 3) return out;
    const int w = out.width();
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            if (gray) {
                // A single channel is shown at full level, since weighting would darken it: red
                // 200 stays 200, not 60. With all three, (100, 50, 200) gives 30 + 29.5 + 22, cut
                // to 81.
                int v;
                if (shown == 1)
                    v = int(r * f[0] + g * f[1] + b * f[2]);
                else
                    v = int((r * 0.3) * f[0] + (g * 0.59) * f[1] + (b * 0.11) * f[2]);
                row[x] = qRgb(v, v, v);
            } else {
                row[x] = qRgb(int(r * f[0]), int(g * f[1]), int(b * f[2]));
            }
        }
    }
    return out;
}

QPoint PickUpOrigin(double x, double y, double size) {
    return QPoint(int(x - size / 2), int(y - size / 2));
}

QImage PickUpSquare(const QImage& source, double x, double y, double size) {
    if (source.isNull()) return QImage();
    const int side = int(size);
    if (side <= 0) return QImage();
    QImage out(side, side, QImage::Format_RGB32);
    out.fill(Qt::black);
    const QPoint o = PickUpOrigin(x, y, size);
    QPainter p(&out);
    // The picture is shifted by the negated origin, so an origin of -3 leaves three black columns
    // at the left.
    p.drawImage(-o, source);
    return out;
}

}  // namespace simpanels
