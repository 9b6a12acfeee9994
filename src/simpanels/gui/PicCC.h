#pragma once
// A zoomable, scrollable view of one picture: centred when smaller than its
// canvas, scrolled when larger; shows chosen colour channels or grey, maps
// the pointer back to picture coordinates and cuts squares out of the
// unfiltered picture. The background window previews its picture in one.
#include <QImage>
#include <QString>
#include <QWidget>
#include <vector>

#include "simpanels/PicView.h"

class QMenu;
class QScrollBar;

namespace simpanels {

class PicCC : public QWidget {
    Q_OBJECT
public:
    explicit PicCC(QWidget* parent = nullptr);

    // A new picture (required; a null one is ignored) and, when it came from
    // a file, that file. Scroll positions go to 0; ratio and channels stay.
    void SetPicture(const QImage& picture, const QString& file = QString());
    double Ratio() const { return mRatio; }
    // A ratio of 0 or below, or not finite, is ignored.
    void SetRatio(double ratio);
    void RatioUpDown(bool up);
    void ChangeColor(bool red, bool green, bool blue, bool gray);
    // 0 without a picture.
    int OrgWidth() const;
    int OrgHeight() const;
    // -1 outside the shown picture.
    double GetMousePosX(int x) const;
    double GetMousePosY(int y) const;
    // Null without a picture.
    QImage PickUpPicture(double x, double y, double size) const;
    QImage ClonePicture() const;
    QString File() const { return mFile; }

    void ResizePicture();
    void DrawPicture();
    void ColorPicture();

    // For owners and tests.
    QWidget* cv() const { return mCanvas; }
    QScrollBar* vb() const { return mVb; }
    QScrollBar* hb() const { return mHb; }
    const QImage& DisplayPicture() const { return mDic; }
    const QImage& FilteredPicture() const { return mPic; }
    double Left() const { return mLeft; }
    double Top() const { return mTop; }
    // The wheel in display pixels (what a notch turns into).
    void ScrollBy(int dx, int dy);
    // The context menu, and what choosing one of its items does.
    QMenu* MakeMenu(QWidget* parent);
    void ApplyMenuChoice(const QString& itemText);

    QString mName;
    // An overlay over the filtered picture, with its mask (black opaque).
    QImage mSpp, mSpm;
    const std::array<double, 11>& mRatioList = kRatioList;

    static constexpr int kNotchPixels = 20;  // one wheel notch scrolls this far

signals:
    // The pointer over a pixel of the picture and that pixel's unfiltered colour.
    void MousePosition(int x, int y, QRgb color);

protected:
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMenu(const QPoint& globalPos);
    void BarChanged();
    void PointerMoved(const QPoint& viewPos);
    void LayoutChildren();

    QWidget* mCanvas = nullptr;
    QScrollBar* mVb = nullptr;
    QScrollBar* mHb = nullptr;
    QString mFile;
    QImage mOrg, mPic, mDic;
    double mRatio = 1.0;
    double mWidth = 0, mHeight = 0;
    double mLeft = 0, mTop = 0;
    bool mScrollSetting = false;
    ChannelFactors mRGB{1.0, 1.0, 1.0};
    bool mGray = false;
    int mPrevMousePosX = 0, mPrevMousePosY = 0;
};

}  // namespace simpanels
