// The picture button's looks and clicks, and the message dialog's answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/QtUiSink.h"
#include "platform/UiSink.h"

namespace {

// --- picture button ---------------------------------------------------------

QImage sourcePicture(QRgb a, QRgb b) {
    // 2 x 1 image pixels (a, b) and an opaque mask.
    QImage src(4, 1, QImage::Format_RGB32);
    // The left half holds the colours and the right half the mask, one mask pixel for each colour
    // pixel. PixelRules reads the result: the colour under black comes out with alpha 255, the one
    // under white with alpha 0.
    src.setPixel(0, 0, a);
    src.setPixel(1, 0, b);
    src.setPixel(2, 0, qRgb(0, 0, 0));
    src.setPixel(3, 0, qRgb(255, 255, 255));
    return src;
}

// The expected values follow three rules. Pressed halves each channel and rounds down, so 25 gives
// 12. Hover brightens by a fifth up to the limit of 255, so 100 gives 120 and 128 gives 154.
// Disabled puts the largest channel into all three, so (100, 50, 25) becomes a grey of 100.
TEST(PicBtnLooks, PixelRules) {
    struct Row {
        const char* what;
        QRgb in;
        QRgb pressed, hover, disabled;
    };
    const Row rows[] = {
        {"black stays black", qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {"white", qRgb(255, 255, 255), qRgb(127, 127, 127), qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {"red", qRgb(255, 0, 0), qRgb(127, 0, 0), qRgb(255, 0, 0), qRgb(255, 255, 255)},
        {"dark red", qRgb(128, 0, 0), qRgb(64, 0, 0), qRgb(154, 0, 0), qRgb(128, 128, 128)},
        {"mixed", qRgb(100, 50, 25), qRgb(50, 25, 12), qRgb(120, 60, 30), qRgb(100, 100, 100)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(PressedPixel(r.in), r.pressed);
        EXPECT_EQ(HoverPixel(r.in), r.hover);
        EXPECT_EQ(DisabledPixel(r.in), r.disabled);
    }
    // A picture of 4 x 1 pixels gives looks of 2 x 1, as the mask half is used up in the making.
    // White lands on the opaque pixel and red on the transparent one.
    const PicBtnLooks looks = ComputePicBtnLooks(sourcePicture(qRgb(255, 255, 255), qRgb(255, 0, 0)));
    ASSERT_EQ(looks.up.size(), QSize(2, 1));
    EXPECT_EQ(looks.dwn.pixel(0, 0), qRgba(127, 127, 127, 255));
    EXPECT_EQ(qAlpha(looks.dis.pixel(1, 0)), 0);  // white mask: transparent
    EXPECT_EQ(qRed(looks.dis.pixel(0, 0)), qGreen(looks.dis.pixel(0, 0)));
}

// Every press lands at (5, 5), so only the place of the release decides. For a 32 x 32 button, 1
// to 31 counts on both axes, while 0 and 32 do not.
TEST(PicBtn, AReleaseCountsOnlyInsideAndNotOnTheFirstRowOrColumn) {
    MyPicBtnClass btn(DefaultPicBtnPicture(32, 32));
    btn.Toggle = true;
    btn.show();
    int actions = 0;
    QObject::connect(&btn, &MyPicBtnClass::Action, [&] { ++actions; });
    struct Edge {
        QPoint at;
        bool click;
    };
    const Edge edges[] = {{{0, 5}, false}, {{5, 0}, false}, {{32, 5}, false}, {{5, 32}, false},
                          {{1, 1}, true},  {{31, 31}, true}};
    int clicks = 0;
    for (const Edge& e : edges) {
        QTest::mousePress(&btn, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&btn, Qt::LeftButton, {}, e.at);
        if (e.click) ++clicks;
        // Comparing the running totals after each release makes a failure name the point that
        // caused it, and also catches an Action raised by a release that must not count.
        EXPECT_EQ(actions, clicks) << e.at.x() << "," << e.at.y();
    }
    // The two accepted releases turn Value on and off again, so the clicks below start from false.
    EXPECT_FALSE(btn.Value);  // two flips
    QTest::mouseClick(&btn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(btn.Value);
    // In toggle mode the resting look follows Value: true rests on mUp and false on mDwn.
    EXPECT_EQ(btn.mPic, btn.mUp);
    QTest::mouseClick(&btn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(btn.mPic, btn.mDwn);
    btn.SetEnable(false);
    EXPECT_EQ(btn.mPic, btn.mDis);
    QTest::mouseClick(&btn, Qt::LeftButton, {}, QPoint(5, 5));
    // The two clicks while enabled add to the two from the table. The click on the disabled button
    // must add nothing, so the total stays at 4.
    EXPECT_EQ(actions, clicks + 2);
    btn.SetEnable(true);
    // Enabling puts mUp back; it does not bring back the mDwn that was showing before
    // SetEnable(false).
    EXPECT_EQ(btn.mPic, btn.mUp);
}

TEST(PicBtn, OpeningRaisesOpenOnceAndKeepsAPictureSetBefore) {
    const QImage pic = LoadButtonPicture(QStringLiteral("RunAppBtn"));
    ASSERT_FALSE(pic.isNull());
    QWidget form;
    MyPicBtnClass* set = MakePicBtn(&form, QStringLiteral("RunAppBtn"), QRect(0, 0, 32, 32), QString());
    // A null image together with a set geometry makes the button build its own picture when it
    // opens. The size must come from the 20 x 10 geometry: 40 x 10 for the picture with its mask
    // half, 20 x 10 for each look.
    auto* plain = new MyPicBtnClass(QImage(), &form);
    plain->setGeometry(40, 0, 20, 10);
    int opens = 0;
    QObject::connect(set, &MyPicBtnClass::Open, [&] { ++opens; });
    QObject::connect(plain, &MyPicBtnClass::Open, [&] { ++opens; });
    form.show();
    form.hide();
    form.show();
    // Two buttons with one Open each make 2. The hide and second show would make it 4 if Open were
    // raised on every show.
    EXPECT_EQ(opens, 2);
    // QImage compares unequal when formats differ in kind, so the loaded picture is first brought
    // to the format the button keeps.
    EXPECT_EQ(set->BtnPic, pic.convertToFormat(set->BtnPic.format()));
    // Without any picture: the default rounded picture, twice the width.
    EXPECT_EQ(plain->BtnPic.size(), QSize(40, 10));
    EXPECT_EQ(plain->mUp.size(), QSize(20, 10));
}

// shownLook() is compared here rather than mPic, because the look on screen can also depend on the
// pointer, which rests inside the button after the simulated click.
TEST(PicBtn, ToggleClickShowsTheNewStatesRestingLookNotTheHoverLook) {
    MyPicBtnClass btn(DefaultPicBtnPicture(32, 32));
    btn.Toggle = true;
    btn.show();
    QTest::mouseClick(&btn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(btn.Value);
    EXPECT_EQ(btn.shownLook(), btn.mUp);
    QTest::mouseClick(&btn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(btn.shownLook(), btn.mDwn);
    // A plain button shows its hover look after a click while the pointer stays.
    MyPicBtnClass push(DefaultPicBtnPicture(32, 32));
    push.show();
    QTest::mouseClick(&push, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(push.shownLook(), push.mOvr);
}

TEST(PicBtn, TheFourLooksOfAResourcePicture) {
    const QImage pic = LoadButtonPicture(QStringLiteral("RunAppBtn"));
    ASSERT_FALSE(pic.isNull());
    QWidget strip;
    strip.resize(4 * 40, 40);
    strip.setStyleSheet(QStringLiteral("background: white;"));
    QList<MyPicBtnClass*> buttons;
    // Each button is 32 pixels wide in a cell of 40, which leaves 4 pixels of white on either side
    // in the saved strip.
    for (int i = 0; i < 4; ++i) {
        auto* b = new MyPicBtnClass(pic, &strip);
        b->move(4 + 40 * i, 4);
        buttons << b;
    }
    strip.show();
    // mPic is written directly, without a mouse event, so the buttons need the update() calls
    // below to be painted anew before the grab.
    buttons[1]->mPic = buttons[1]->mDwn;
    buttons[2]->mPic = buttons[2]->mOvr;
    buttons[3]->SetEnable(false);
    for (auto* b : buttons) b->update();
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    strip.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/picbtn_looks.png"));
    EXPECT_EQ(buttons[0]->size(), QSize(32, 32));
    // The corners are outside the rounded mask.
    EXPECT_EQ(qAlpha(buttons[0]->mUp.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(buttons[0]->mUp.pixel(16, 16)), 255);
}

}  // namespace

// The answer is 1 for the action button, 2 for the alternate button and 0 for the cancel button.
// Escape and closing the window also give 0, whichever buttons the dialog has.
TEST(MessageDialog, AnswersPerWayOfClosing) {
    struct Row {
        const char* what;
        QString cancel, alternate;
        std::function<void(QMessageBox*)> act;
        int answer;
    } rows[] = {
        {"Escape on a one-button dialog", "", "", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, 0},
        {"closing a one-button dialog", "", "", [](QMessageBox* b) { b->close(); }, 0},
        {"its button", "", "", [](QMessageBox* b) { b->buttons().at(0)->click(); }, 1},
        {"Escape with a cancel button", "Cancel", "", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, 0},
        {"closing with a cancel button", "Cancel", "Other", [](QMessageBox* b) { b->close(); }, 0},
        {"Escape with an alternate button only", "", "Other",
         [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, 0},
        {"the alternate button", "Cancel", "Other",
         [](QMessageBox* b) {
             // The button is looked up by its caption because the order of buttons() is not the
             // order in which the captions were given.
             for (QAbstractButton* x : b->buttons())
                 if (x->text() == "Other") x->click();
         },
         2},
        {"the cancel button", "Cancel", "Other",
         [](QMessageBox* b) {
             for (QAbstractButton* x : b->buttons())
                 if (x->text() == "Cancel") x->click();
         },
         0},
    };
    QtUiSink sink;
    for (const Row& r : rows) {
        bool acted = false;
        // message() does not return until the dialog is closed, so the action must be queued
        // before the call. The timer then fires in the dialog's own event loop, while r and acted,
        // captured by reference, are still alive.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            acted = true;
            r.act(box);
        });
        platform::MessageRequest request;
        request.actionCaption = "OK";
        request.cancelCaption = r.cancel;
        request.alternateCaption = r.alternate;
        request.message = r.what;
        EXPECT_EQ(sink.message(request), r.answer) << r.what;
        // An answer of 0 alone could hide a row whose action never ran, so the flag must be set
        // too.
        EXPECT_TRUE(acted) << r.what;
    }
}

// A short message ("Stack error...") made a box so narrow that the window
// manager cut its title to "KV...ic".
TEST(MessageDialog, TheBoxIsWideEnoughForItsTitle) {
    struct Row {
        QString title, message;
        QString shown;
    } rows[] = {
        {"", "Stack error...", QGuiApplication::applicationDisplayName()},
        {"Simulation Default Value", "OK?", "Simulation Default Value"},
    };
    QtUiSink sink;
    for (const Row& r : rows) {
        QString title;
        int width = 0, needed = 0;
        // The box exists only while message() runs, so it is measured from inside its event loop
        // and then closed, which lets the call return. A title 150 pixels wide would need 150 + 96
        // = 246.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            title = box->windowTitle();
            width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            // The title and at least a window menu and three buttons of a title bar beside it.
            needed = QFontMetrics(bold).horizontalAdvance(title) + 4 * 24;
            box->close();
        });
        platform::MessageRequest request;
        request.icon = 2;
        request.title = r.title;
        request.message = r.message;
        sink.message(request);
        // If no message box was found, width and needed both stay 0 and the width check passes;
        // this title check is then the one that fails.
        EXPECT_EQ(title, r.shown);
        EXPECT_GE(width, needed) << r.shown.toStdString();
    }
}
