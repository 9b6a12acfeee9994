#pragma once
// The program's picture button: one source picture whose left half is the
// image and right half the mask gives four looks, computed once per SetPic:
// normal, pressed (each colour halved), hover (brightness x 1.2) and
// disabled (no saturation). A release inside the button (not on its first
// row or column) is a click; a toggle button flips Value first. A window
// that gives its buttons the Tab focus has Space press the focused one.
#include <QImage>
#include <QWidget>

struct PicBtnLooks {
    QImage up, dwn, ovr, dis;
};
// The four looks of a source picture, each half its width, masked by its right half.
PicBtnLooks ComputePicBtnLooks(const QImage& source);
// The pixel rules, on opaque RGB.
QRgb PressedPixel(QRgb p);
QRgb HoverPixel(QRgb p);
QRgb DisabledPixel(QRgb p);
// image with the mask applied: black opaque, white transparent.
QImage ApplyMask(const QImage& image, const QImage& mask);
// The picture for a control of w x h without a picture of its own: a rounded
// outline beside its filled shape as the mask.
QImage DefaultPicBtnPicture(int w, int h);
// A button picture from the resources folder ("SaveFilebtn" -> SaveFilebtn.bmp); null when missing.
QImage LoadButtonPicture(const QString& name);

class MyPicBtnClass;
class QPainter;
// Where the keyboard is on a control that draws itself (a picture button,
// a zero value): a frame in the highlight colour, two pixels wide so it
// reads over any picture. Drawn last, while the control has the focus.
void DrawFocusFrame(QPainter& painter, const QWidget& control);

// A form's picture button: the named resource picture (the default picture
// when it is missing), placed and with its help tag. The looks are made at
// once, so the button is drawn also in a grab of a window not yet shown.
MyPicBtnClass* MakePicBtn(QWidget* parent, const QString& picture, const QRect& geometry, const QString& helpTag);

class MyPicBtnClass : public QWidget {
    Q_OBJECT
public:
    // backdrop: the picture the form gives; null for the default picture.
    explicit MyPicBtnClass(const QImage& backdrop = QImage(), QWidget* parent = nullptr);

    void SetPic(const QImage& picture);
    void SetEnable(bool enabled);

    bool Toggle = false;
    bool Over = true;
    bool Value = false;
    QImage mUp, mOvr, mDwn, mPic, BtnPic, mDis;

    // The look on screen now (resting or transient), for tests.
    const QImage& shownLook() const { return mTransient ? *mTransient : mPic; }

signals:
    void Action();
    void Open();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void press();
    void openOnce();
    bool mOpened = false;
    QImage mBackdrop;
    const QImage* mTransient = nullptr;
};
