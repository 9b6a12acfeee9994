// The drag canvas and the zero-value control as widgets: synthesized mouse
// events, the buffer, the label link and the click zones.
#include "platform/UiSink.h"
#include "servosetup/gui/DragCanvas.h"
#include "servosetup/gui/UpdownArrowClass.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace servosetup;

namespace {

QImage solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// The pictures are for looking at. The result of the save is ignored, so a failed save fails no
// test; mkpath is needed because QImage::save does not create folders.
void save(const QImage& image, const char* name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    image.save(QStringLiteral(KV7_TEST_OUTPUT "/") + QLatin1String(name));
}

// The colour changes from pixel to pixel, so a backdrop restored from the wrong offset shows up,
// which a plain colour would hide.
QImage gradient(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(200 + x % 50, 220, 150 + y % 100));
    return img;
}

TEST(DragCanvasWidgetTest, DragMovesOnePictureAndOnlyItsRectangleIsRepainted) {
    DragCanvas canvas;
    canvas.resize(300, 200);
    canvas.setBackdrop(gradient(300, 200));
    canvas.AddPicture(solid(30, 20, Qt::red), 20, 20);
    canvas.AddPicture(solid(30, 20, Qt::blue), 100, 50);
    canvas.AddPicture(solid(30, 20, Qt::darkGreen), 200, 100);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    // Taking the list empties it, so the paints from showing the window do not count towards the
    // drag.
    canvas.takeRepainted();
    const QImage before = canvas.grab().toImage();

    // The press lands 5, 5 inside the blue picture at 100, 50. The move of 30, 10 therefore brings
    // its corner to 130, 60, keeping the grab point under the mouse.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(105, 55));
    QTest::mouseMove(&canvas, QPoint(135, 65));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(135, 65));
    EXPECT_EQ(canvas.GetX(1), 130);
    EXPECT_EQ(canvas.GetY(1), 60);
    // One rectangle covers both the old place and the new one: 100 to 130 plus a width of 30 gives
    // 60 across, and 50 to 60 plus a height of 20 gives 30 down.
    EXPECT_EQ(canvas.takeRepainted(), QList<QRect>{QRect(100, 50, 60, 30)});
    const QImage after = canvas.grab().toImage();
    save(after, "servosetup_drag_canvas.png");
    EXPECT_EQ(after.pixelColor(140, 70), QColor(Qt::blue));
    EXPECT_EQ(after.pixelColor(102, 52), canvas.backdrop().pixelColor(102, 52));  // left behind
    EXPECT_EQ(after.pixelColor(25, 25), QColor(Qt::red));
    EXPECT_EQ(after.pixelColor(205, 105), QColor(Qt::darkGreen));
    // These strips lie outside the repainted rectangle, so they must match the earlier grab pixel
    // for pixel.
    EXPECT_EQ(after.copy(0, 0, 90, 200), before.copy(0, 0, 90, 200));  // the others unchanged
    EXPECT_EQ(after.copy(170, 0, 130, 200), before.copy(170, 0, 130, 200));

    // A press on empty canvas is not taken; a step to the same point repaints nothing.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(5, 190));
    // No picture lies under the press, so no drag begins and the move has nothing to carry.
    QTest::mouseMove(&canvas, QPoint(50, 150));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(50, 150));
    EXPECT_TRUE(canvas.takeRepainted().isEmpty());
    EXPECT_EQ(canvas.stack().Dragging(), nullptr);
    // This press does grab the red picture, but a step of zero must not cause a repaint.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(25, 25));
    QTest::mouseMove(&canvas, QPoint(25, 25));
    EXPECT_TRUE(canvas.takeRepainted().isEmpty());
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(25, 25));

    canvas.DeleteAllPic();
    // An emptied canvas gives -1 here, not 0, so a test for 0 would not find it empty.
    EXPECT_EQ(canvas.CountPics(), -1);
    const QImage bare = canvas.grab().toImage();
    save(bare, "servosetup_drag_canvas_bare.png");
    EXPECT_EQ(bare.pixelColor(25, 25), canvas.backdrop().pixelColor(25, 25));
    EXPECT_EQ(bare.pixelColor(140, 70), canvas.backdrop().pixelColor(140, 70));
}

TEST(DragCanvasWidgetTest, BufferFailureRecordsOneMessageAndDrawsNothing) {
    platform::recordingUiSink().reset();
    DragCanvas canvas;
    canvas.resize(100, 100);
    // A null image stands for a buffer that could not be made.
    canvas.mMakeBuffer = [](const QSize&) { return QImage(); };
    canvas.AddPicture(solid(10, 10, Qt::red), 1, 1);
    // The first attempt at a buffer comes from here, before any paint. Showing, grabbing and
    // repainting follow, yet the message must come once only.
    canvas.RefreshPic(canvas.stack().Pics().first());
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    canvas.grab();
    canvas.repaint();  // a second paint, drawn now, says nothing more
    EXPECT_EQ(platform::recordingUiSink().messages.size(), 1);
    // The failure also empties the stack, although a picture was added above.
    EXPECT_EQ(canvas.CountPics(), -1);
}

TEST(DragCanvasWidgetTest, RefreshBeforeTheFirstPaintMakesTheBuffer) {
    DragCanvas canvas;
    canvas.resize(50, 50);
    const DragPicRef p = canvas.AddPicture(solid(10, 10, Qt::red), 5, 5);
    // The canvas is never shown, so no paint event has made a buffer yet and this call has to make
    // it.
    canvas.RefreshPic(p);
    canvas.BringToFront(p);
    ASSERT_FALSE(canvas.buffer().isNull());
    EXPECT_EQ(canvas.buffer().pixelColor(6, 6), QColor(Qt::red));
}

TEST(DragCanvasWidgetTest, RedrawPaintsInsideTheRectangleOnly) {
    DragStack s;
    s.AddPic(MakeCanvasPic(solid(10, 10, Qt::red), 0, 0));
    s.AddPic(MakeCanvasPic(solid(10, 10, Qt::blue), 5, 0));
    // Black appears in neither the pictures nor the backdrop, so a pixel still black was not drawn
    // on.
    QImage buf = solid(40, 20, Qt::black);
    QPainter g(&buf);
    // The rectangle covers x 0 to 4 and the blue picture starts at x 5, so they do not meet. At 2,
    // 15, below the red picture, the white backdrop must show.
    RedrawCanvas(g, s, solid(40, 20, Qt::white), QRect(0, 0, 5, 20));  // meets the red one only
    // The painter must be finished with the image before its pixels are read.
    g.end();
    EXPECT_EQ(buf.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(buf.pixelColor(2, 15), QColor(Qt::white));
    EXPECT_EQ(buf.pixelColor(7, 2), QColor(Qt::black));  // the blue picture's place is left alone
    // Mask levels: 255 minus alpha; no alpha is opaque.
    QImage half = solid(2, 1, Qt::red);
    half.setPixel(1, 0, qRgba(0, 0, 0, 55));
    // Alpha 55 gives level 255 - 55 = 200.
    EXPECT_EQ(MakeCanvasPic(half, 0, 0)->level(1, 0), 200);
    // An image without an alpha channel gets an empty level array, not one of zeros, so code that
    // reads levels must allow for that.
    EXPECT_EQ(MakeCanvasPic(QImage(3, 3, QImage::Format_RGB32), 0, 0)->levels.size(), 0);
}

class ArrowTest : public ::testing::Test {
protected:
    // Links the label before placing the control, because SetPosition moves the label along with
    // it.
    void SetUp() override {
        arrow.SetStaticText(&label);
        arrow.SetPosition(0, 0);
    }
    // Declared first so that it is destroyed last: the arrow and the label then leave it before it
    // goes, and it never tries to delete child widgets that are members here.
    QWidget parent;
    UpdownArrowClass arrow{&parent};
    QLabel label{&parent};
};

TEST_F(ArrowTest, ClickZonesAndLimits) {
    // The left end steps down, the right end steps up and the middle does nothing, yet a press
    // there still counts as taken. The limits 80 and 120 stop only steps that lead away from the
    // range: 130 can go down to 129 and 50 up to 51, but neither moves further out.
    const struct {
        int start, x, y;
        bool taken;
        int value;
    } cases[] = {
        {100, 1, 1, true, 99},    {120, 56, 16, true, 120}, {80, 15, 8, true, 80},  {80, 42, 8, true, 81},
        {100, 0, 8, true, 100},   {100, 30, 8, true, 100},  {100, 5, 0, false, 100}, {100, 5, 17, false, 100},
        {130, 5, 8, true, 129},   {130, 50, 8, true, 130},  {50, 50, 8, true, 51},   {50, 5, 8, true, 50},
        {120, 10, 8, true, 119},
    };
    for (const auto& c : cases) {
        arrow.setValue(c.start);
        // Created after setValue, so it counts only signals caused by the click.
        QSignalSpy events(&arrow, &UpdownArrowClass::EVENT_ZERO_CHANGE);
        EXPECT_EQ(arrow.MouseDown(c.x, c.y), c.taken) << c.start << " @" << c.x << "," << c.y;
        EXPECT_EQ(arrow.Value(), c.value) << c.start << " @" << c.x << "," << c.y;
        EXPECT_EQ(label.text(), QString::number(c.value));
        if (c.value != c.start) {
            ASSERT_EQ(events.count(), 1);
            EXPECT_EQ(events.at(0).at(0).toInt(), c.value);
        } else {
            EXPECT_EQ(events.count(), 0);
        }
    }
}

// The 24 values took no keyboard focus: the keys step a value as a click
// in a zone does, within the same limits, ten at a time with Page Up and
// Page Down.
TEST_F(ArrowTest, KeysStepAsTheMouseDoes) {
    // A ten-step stops at the limit it would cross, so 115 gives 120, not 125. From outside, a
    // step towards the range is taken whole even if it does not reach it: 50 gives 60.
    const struct {
        int start;
        Qt::Key key;
        int value;
    } cases[] = {
        {100, Qt::Key_Right, 101},   {100, Qt::Key_Up, 101},      {100, Qt::Key_Left, 99},     {100, Qt::Key_Down, 99},
        {100, Qt::Key_PageUp, 110},  {100, Qt::Key_PageDown, 90}, {115, Qt::Key_PageUp, 120},  {85, Qt::Key_PageDown, 80},
        {120, Qt::Key_PageUp, 120},  {120, Qt::Key_Right, 120},   {80, Qt::Key_Down, 80},      {80, Qt::Key_PageDown, 80},
        {130, Qt::Key_Down, 129},    {130, Qt::Key_PageDown, 120}, {130, Qt::Key_Up, 130},     {50, Qt::Key_PageUp, 60},
        {50, Qt::Key_Left, 50},      {100, Qt::Key_Home, 100},
    };
    // The widget can take the keyboard focus only in a window that is shown.
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    arrow.setFocus();
    for (const auto& c : cases) {
        arrow.setValue(c.start);
        QSignalSpy events(&arrow, &UpdownArrowClass::EVENT_ZERO_CHANGE);
        QTest::keyClick(&arrow, c.key);
        EXPECT_EQ(arrow.Value(), c.value) << c.start << " key " << c.key;
        EXPECT_EQ(label.text(), QString::number(c.value));
        EXPECT_EQ(events.count(), c.value != c.start ? 1 : 0) << c.start << " key " << c.key;
    }
    // A frame shows where the focus is.
    const QImage focused = arrow.grab().toImage();
    arrow.clearFocus();
    // The value is the same in both grabs, so the difference must come from the focus.
    EXPECT_NE(arrow.grab().toImage(), focused);
    arrow.SetEnabled(false);
    arrow.setValue(100);
    QTest::keyClick(&arrow, Qt::Key_Right);
    EXPECT_EQ(arrow.Value(), 100) << "a disabled value does not step";
}

TEST_F(ArrowTest, StepsLabelPositionEnableAndEditMode) {
    arrow.setValue(100);
    for (int i = 0; i < 3; ++i) {
        // Goes through real mouse events, where the zone test calls MouseDown directly.
        QTest::mouseClick(&arrow, Qt::LeftButton, {}, QPoint(50, 8));
    }
    EXPECT_EQ(arrow.StringValue(), QStringLiteral("103"));
    EXPECT_EQ(label.text(), QStringLiteral("103"));
    arrow.SetPosition(100, 200);
    // The label sits 14 right of and 3 below the control's corner.
    EXPECT_EQ(label.pos(), QPoint(114, 203));
    EXPECT_EQ(arrow.pos(), QPoint(100, 200));
    arrow.SetEnabled(false);
    EXPECT_FALSE(label.isEnabled());
    EXPECT_FALSE(arrow.MouseDown(50, 8));
    // Needed for the rest of the test too, as a disabled control refuses the press in edit mode.
    arrow.SetEnable();
    EXPECT_TRUE(label.isEnabled());

    platform::recordingUiSink().reset();
    arrow.mEditMode = true;
    EXPECT_TRUE(arrow.MouseDown(5, 5));
    // The control moves by the distance from the press, 10 across and 5 down, and the label keeps
    // its offset.
    arrow.MouseDrag(15, 10);
    EXPECT_EQ(arrow.pos(), QPoint(110, 205));
    EXPECT_EQ(label.pos(), QPoint(124, 208));
    // The press at 5, 5 lies in the step-down zone, but in edit mode it must not change the value.
    EXPECT_EQ(arrow.Value(), 103);
    QTest::keyClick(&arrow, Qt::Key_A);
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
}

TEST(ArrowPictureTest, IsTheControlsSize) {
    // Matches the click area: 56, 16 is its last pixel, and a press at y 17 is already outside.
    EXPECT_EQ(UpdownArrowClass::ArrowPicture().size(), QSize(57, 17));
}

}  // namespace
