#pragma once
// The zero-value control: 57 x 17 with a lowering zone at its left end and a
// raising zone at its right end, stepping one servo's zero value within 80
// to 120; the linked label over its middle shows the value. The keyboard
// steps it as the mouse does: Left and Down lower it by one, Right and Up
// raise it, Page Down and Page Up by ten, within the same limits; a frame
// shows where the focus is. In edit mode a press and drag move the control
// and its label instead, and keys only beep.
#include <QImage>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace servosetup {

class UpdownArrowClass : public QWidget {
    Q_OBJECT
public:
    explicit UpdownArrowClass(QWidget* parent = nullptr);

    // The backdrop "UpdownArrow.bmp", read once and shared by every control.
    static const QImage& ArrowPicture();

    void SetStaticText(QLabel* label);
    void SetEnabled(bool enabled);
    void SetEnable() { SetEnabled(true); }
    QString StringValue() const { return QString::number(mValue); }
    void SetPosition(int x, int y);
    int Value() const { return mValue; }
    void setValue(int v);

    // A press at (x, y) in the control's pixels; true when taken.
    bool MouseDown(int x, int y);
    // One step of `delta` from the value shown, as a click in a zone makes
    // it: none past the limit it heads for, and never beyond it.
    void Step(int delta);
    void MouseDrag(int x, int y);

    QPointer<QLabel> mNZST;
    bool mEditMode = false;
    int mDx = 0;
    int mDy = 0;

    static constexpr int kMinValue = 80;
    static constexpr int kMaxValue = 120;
    static constexpr int kZoneWidth = 15;
    static constexpr int kPageStep = 10;

signals:
    void EVENT_ZERO_CHANGE(int value);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    int mValue = 0;
};

}  // namespace servosetup
