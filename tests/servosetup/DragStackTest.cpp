// The drag canvas's stack rules, headless: anchor modes, hit tests, the drag
// step's repaint rectangle and the pictures a repaint draws.
#include "servosetup/DragStack.h"

#include <gtest/gtest.h>

using namespace servosetup;

namespace {

DragPicRef add(DragStack& s, int w, int h, int x, int y) {
    auto p = std::make_shared<DragPic>();
    p->size = QSize(w, h);
    p->x = x;
    p->y = y;
    s.AddPic(p);
    return p;
}

TEST(DragStackTest, HitTestsByMode) {
    DragStack s;
    add(s, 57, 17, 10, 20);
    const struct {
        int x, y;
        bool hit;
    } mode0[] = {{10, 20, true}, {66, 36, true}, {67, 20, false}, {10, 37, false}, {9, 20, false}};
    for (const auto& c : mode0) EXPECT_EQ(s.PicHit(c.x, c.y) != nullptr, c.hit) << c.x << "," << c.y;

    // Mode 1: a transparent pixel of the upper picture lets the lower one be hit.
    DragStack m;
    m.mAline = 1;
    const DragPicRef below = add(m, 21, 21, 50, 50);
    const DragPicRef above = add(m, 21, 21, 50, 50);
    above->levels = QByteArray(21 * 21, '\0');
    above->levels[10 * 21 + 10] = char(255);  // one transparent pixel in the middle
    EXPECT_EQ(m.PicHit(51, 51), above);
    EXPECT_EQ(m.PicHit(50, 50), below);
    m.maskHitValue = 255;
    EXPECT_EQ(m.PicHit(50, 50), above);
    EXPECT_EQ(m.PicHit(60, 50), nullptr);  // |dx| must stay below half the width (10)
    EXPECT_EQ(m.PicHit(59, 59), above);

    m.mAline = 2;
    EXPECT_EQ(m.PicHit(45, 45), nullptr);
}

TEST(DragStackTest, LaterPictureWinsAndStackRules) {
    DragStack s;
    EXPECT_EQ(s.CountPics(), -1);
    const DragPicRef a = add(s, 20, 20, 0, 0);
    const DragPicRef b = add(s, 20, 20, 10, 10);
    EXPECT_EQ(s.PicHit(15, 15), b);
    s.AddPic(a);  // the same record again: still one entry
    EXPECT_EQ(s.CountPics(), 1);
    s.AddPic(std::make_shared<DragPic>(*a));  // equal fields, another record
    EXPECT_EQ(s.CountPics(), 2);

    DragStack full;
    for (int i = 0; i < 24; ++i) add(full, 5, 5, i * 10, 0);
    EXPECT_EQ(full.CountPics(), 23);
    // Without bring-to-front a press never changes the order.
    ASSERT_TRUE(full.MouseDown(31, 1));
    full.MouseDrag(41, 11);
    EXPECT_EQ(full.GetX(3), 40);
    EXPECT_EQ(full.GetY(3), 10);
    EXPECT_EQ(full.GetX(4), 40);
    EXPECT_EQ(full.Pics().at(3)->size.width(), 5);

    full.bringToFrontOnClick = true;
    const DragPicRef first = full.Pics().at(0);
    ASSERT_TRUE(full.MouseDown(1, 1));
    EXPECT_EQ(full.Pics().last(), first);
}

TEST(DragStackTest, DragStepRepaintsTheUnionOfOldAndNew) {
    const struct {
        int mode;
        QRect expected;
    } cases[] = {{0, QRect(10, 10, 87, 27)}, {1, QRect(-18, 2, 87, 27)}};
    for (const auto& c : cases) {
        DragStack s;
        s.mAline = c.mode;
        const DragPicRef p = add(s, 57, 17, 10, 10);
        const QPoint press = c.mode == 0 ? QPoint(12, 12) : QPoint(10, 10);
        ASSERT_TRUE(s.MouseDown(press.x(), press.y()));
        EXPECT_EQ(s.MouseDrag(press.x() + 30, press.y() + 10), c.expected) << "mode " << c.mode;
        EXPECT_EQ(p->x, 40);
        EXPECT_EQ(p->y, 20);
        EXPECT_TRUE(s.MouseDrag(press.x() + 30, press.y() + 10).isEmpty());  // same point: nothing
    }
    DragStack none;
    EXPECT_FALSE(none.MouseDown(5, 5));
    EXPECT_TRUE(none.MouseDrag(9, 9).isEmpty());
}

TEST(DragStackTest, ARepaintDrawsThePicturesThatMeetItBottomFirst) {
    DragStack s;
    const DragPicRef a = add(s, 10, 10, 0, 0);
    const DragPicRef b = add(s, 10, 10, 5, 0);
    const DragPicRef c = add(s, 10, 10, 30, 30);
    EXPECT_EQ(s.PicsMeeting(QRect(0, 0, 5, 20)), QList<DragPicRef>{a});
    EXPECT_EQ(s.PicsMeeting(QRect(4, 0, 2, 2)), (QList<DragPicRef>{a, b}));
    EXPECT_TRUE(s.PicsMeeting(QRect(15, 0, 15, 30)).isEmpty());  // touching is not meeting
    EXPECT_EQ(s.PicsMeeting(QRect(0, 0, 100, 100)), (QList<DragPicRef>{a, b, c}));
    EXPECT_TRUE(s.PicsMeeting(QRect()).isEmpty());
}

}  // namespace
