// The "Value Edit" popup on the body-settings window: what it shows, how a
// typed, pasted or stepped value reaches the slider and the model after half
// a second, and that closing it applies a waiting edit.
#include "WindowFixture.h"

#include "app/widgets/UpDownArrows.h"
#include "bodysettings/gui/PositionEditWindow.h"

#include <QClipboard>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using bodysettings::PositionEditWindow;
using namespace bodytest;

namespace {

// Adds the popup's handling to the body window fixture. Existing() finds the current popup without
// a pointer kept here, so a test that has already closed it tears down the same way.
class ValueEdit : public BodyWindow {
protected:
    // The popup goes first: closing it applies a waiting edit, which needs the body window and its
    // model still in place.
    void TearDown() override {
        if (PositionEditWindow* e = PositionEditWindow::Existing()) e->close();
        Settle();
        BodyWindow::TearDown();
    }
    // Calls the label's key handler directly, so no focus is needed. EXPECT is used because ASSERT
    // works only in functions that return void.
    PositionEditWindow* Open(int index) {
        pw->NamePosST_KeyDown(index);
        PositionEditWindow* e = PositionEditWindow::Existing();
        EXPECT_NE(e, nullptr);
        return e;
    }
    // The old text is selected first so that the first key replaces it instead of adding to it.
    void Type(PositionEditWindow* e, const char* text) {
        e->NumEF->selectAll();
        QTest::keyClicks(e->NumEF, text);
    }
    // The apply that follows the last change has run.
    static bool Applied(PositionEditWindow* e) {
        // A single-shot timer turns inactive when it fires. This returns true at once if no change
        // armed the timer, so call it straight after an edit.
        return QTest::qWaitFor([e] { return !e->UpdateTimer.isActive(); }, 20000);
    }
};

TEST_F(ValueEdit, ShowsTheModelsValueAndPlacesItselfBesideTheRow) {
    CountingModel& m = Counting();
    m.mBodyPos.X = 12.3;
    m.mBodyAngle.Z = robo3D::getRadian(-30);
    // The counts start from here, so what was written during setup does not show up in the later
    // check for no writes.
    m.clear();
    // With room beside it on the screen.
    const QRect screen = pw->screen()->availableGeometry();
    pw->move(screen.topLeft() + QPoint(0, 40));
    // A window system may carry out a move later, and the popup's place is worked out from where
    // the window really is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pw->frameGeometry().topLeft() == screen.topLeft() + QPoint(0, 40); }, 20000));
    PositionEditWindow* e = Open(0);
    EXPECT_EQ(e->windowTitle(), "Value Edit");
    EXPECT_EQ(e->size(), QSize(160, 64));
    // The popup shows thousandths, finer than the slider's tenths.
    EXPECT_EQ(e->NumEF->text(), "12.300");
    EXPECT_FALSE(e->UpdateTimer.isActive()) << "the fill arms no apply";
    const QRect body = pw->geometry();
    EXPECT_EQ(e->geometry().left(), body.left() + body.width());
    // The popup's top lies 20 pixels above the row's value label, with the label's position first
    // mapped into the window.
    EXPECT_EQ(e->geometry().top(), body.top() + pw->PosST[0]->mapTo(pw, QPoint()).y() - 20);
    // Showing it again for another row refills the open popup. The angle returns to degrees on the
    // way, so -30 reads as "-30.000".
    e->ShowMe(pw, 5);
    EXPECT_EQ(e->NumEF->text(), "-30.000");
    // Longer than the 500 ms delay, so an apply armed by either fill would have written by now.
    Settle(600);
    EXPECT_EQ(m.writes(), 0);
    EXPECT_EQ(PositionEditWindow::Instance(), e) << "one popup at a time";
}

// Beside a body-settings window at the screen's right edge there is no
// room: the popup stays on the screen instead of opening past its edge.
TEST_F(ValueEdit, BesideABodyWindowAtTheScreensEdgeItOpensOnTheScreen) {
    const QRect screen = pw->screen()->availableGeometry();
    // QRect's right() is the last pixel inside, hence the + 1. With a screen from 0 to 1919 and a
    // frame 400 wide, x is 1520 and the frame ends at 1919.
    pw->move(screen.right() + 1 - pw->frameGeometry().width(), screen.top() + 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pw->frameGeometry().right() == screen.right(); }, 20000));
    QTest::keyClick(pw->NamePosST[0], Qt::Key_Return);
    PositionEditWindow* e = PositionEditWindow::Existing();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e));
    // The frame is compared, not just the client area, which is why the test first waits for the
    // popup to be exposed.
    EXPECT_TRUE(screen.contains(e->frameGeometry())) << e->frameGeometry().x() << "," << e->frameGeometry().y();
    EXPECT_EQ(e->size(), QSize(160, 64));
}

TEST_F(ValueEdit, AppliesTheExactValueHalfASecondAfterTheLastChange) {
    CountingModel& m = Counting();
    PositionEditWindow* e = Open(0);
    Type(e, "12.345");
    EXPECT_TRUE(e->UpdateTimer.isActive());
    EXPECT_TRUE(e->UpdateTimer.isSingleShot());
    EXPECT_EQ(e->UpdateTimer.interval(), 500);
    // Typing alone moves nothing; slider and model wait for the timer.
    EXPECT_EQ(Slider(0)->value(), 0);
    ASSERT_TRUE(Applied(e));
    // 12.345 is 123.45 steps, so slider and label settle on 12.3 while the model keeps the typed
    // value. The slider's rounded value must therefore not be the last one written to the model.
    EXPECT_EQ(Slider(0)->value(), 123);
    EXPECT_EQ(pw->PosST[0]->text(), "12.3");
    EXPECT_EQ(m.mBodyPos.X, 12.345);

    QGuiApplication::clipboard()->setText(QStringLiteral("1.23456"));
    e->NumEF->selectAll();
    QTest::keyClick(e->NumEF, Qt::Key_V, Qt::ControlModifier);
    // A pasted text is rounded to three decimals, and the model then receives the rounded 1.235.
    EXPECT_EQ(e->NumEF->text(), "1.235");
    ASSERT_TRUE(Applied(e));
    EXPECT_EQ(m.mBodyPos.X, 1.235);

    // Text without a whole part still counts as a number. Arrow 0 steps by one, from 0 to -1.
    e->NumEF->setText(QStringLiteral(".000"));
    emit e->uda[0]->Down();
    EXPECT_EQ(e->NumEF->text(), "-1.000");
    ASSERT_TRUE(Applied(e));
    EXPECT_EQ(Slider(0)->value(), -10);
    EXPECT_EQ(m.mBodyPos.X, -1);

    e->NumEF->setText(QStringLiteral("9.999"));
    // Arrow 3 steps by a thousandth, and the carry runs through to the whole part.
    emit e->uda[3]->Up();
    EXPECT_EQ(e->NumEF->text(), "10.000");

    // A lone minus is let through, since it begins a negative number. If it is still alone when
    // the timer fires, it counts as 0.
    Type(e, "-");
    EXPECT_EQ(e->NumEF->text(), "-");
    ASSERT_TRUE(Applied(e));
    EXPECT_EQ(m.mBodyPos.X, 0);
    EXPECT_EQ(Slider(0)->value(), 0);
}

TEST_F(ValueEdit, RotationsGoInAsRadiansAndClosingAppliesAWaitingEdit) {
    CountingModel& m = Counting();
    PositionEditWindow* e = Open(4);
    Type(e, "3.5");
    ASSERT_TRUE(e->UpdateTimer.isActive());
    // Close comes before the half second is over, so the value can only arrive through the closing
    // itself.
    e->ClosePB->click();
    Settle();
    EXPECT_EQ(PositionEditWindow::Existing(), nullptr);
    EXPECT_EQ(Slider(4)->value(), 35);
    EXPECT_DOUBLE_EQ(m.mBodyAngle.Y, robo3D::getRadian(3.5));
}

// By keyboard alone: Return in the value field, or on Close, ends the edit
// as Close does and applies the value typed; Return did nothing.
TEST_F(ValueEdit, ReturnInTheFieldOrOnCloseEndsTheEditAndAppliesIt) {
    CountingModel& m = Counting();
    const struct {
        const char* where;
        bool onClose;
        const char* typed;
        int slider;
    } rows[] = {{"in the field", false, "2.5", 25}, {"on Close", true, "-1.5", -15}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.where);
        PositionEditWindow* e = Open(4);
        // Keyboard focus and the Tab order need a window that is really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(e));
        Type(e, r.typed);
        QWidget* at = e->NumEF;
        if (r.onClose) {
            QTest::keyClick(e->NumEF, Qt::Key_Tab);
            at = QApplication::focusWidget();
            ASSERT_EQ(at, e->ClosePB) << "Tab leads from the field to Close";
        }
        QTest::keyClick(at, Qt::Key_Return);
        Settle();
        EXPECT_EQ(PositionEditWindow::Existing(), nullptr);
        EXPECT_EQ(Slider(4)->value(), r.slider);
        EXPECT_DOUBLE_EQ(m.mBodyAngle.Y, robo3D::getRadian(QString::fromLatin1(r.typed).toDouble()));
    }
}

TEST_F(ValueEdit, WithNoModelItShowsAndSetsOnlyTheSlider) {
    for (CodeWindow* w : {code.data()}) {
        // The reply is put in place before close(), so that a question asked while closing finds
        // it.
        platform::recordingUiSink().answers = {2};
        w->close();
    }
    // The body window lets go of the model some time after the close, so the test waits before it
    // relies on there being none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pw->mRobo() == nullptr; }, 20000));
    Slider(2)->setValue(-42);
    PositionEditWindow* e = Open(2);
    EXPECT_EQ(e->NumEF->text(), "-4.200");
    Type(e, "7.25");
    ASSERT_TRUE(Applied(e));
    // 7.25 is 72.5 steps and rounds up to 73. With no model to hold the exact value, 7.3 is what
    // remains.
    EXPECT_EQ(Slider(2)->value(), 73);
    EXPECT_EQ(pw->PosST[2]->text(), "7.3");
}

TEST_F(ValueEdit, PictureWithMotorSevenSelectedAndThePopupOpen) {
    Select(7);
    EXPECT_EQ(pw->MotorST->text(), "#7:");
    EXPECT_TRUE(pw->MotorSLD->isEnabled());
    Slider(0)->setValue(123);
    // The popup takes the focus from the field, which deselects the motor.
    EXPECT_TRUE(pw->MotorST->isEnabled());
    EXPECT_TRUE(pw->MotorLA->isEnabled());
    // This picture has to be taken before the popup opens, or it would show the motor deselected.
    const QImage body = pw->grab().toImage();
    PositionEditWindow* e = Open(0);
    Settle(30);
    const QImage popup = e->grab().toImage();
    // Wide enough for both pictures with 10 pixels between them, and as high as the taller one.
    QImage both(body.width() + popup.width() + 10, std::max(body.height(), popup.height()), QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter p(&both);
    p.drawImage(0, 0, body);
    p.drawImage(body.width() + 10, 0, popup);
    // The painter must let go of the image before it is saved.
    p.end();
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    EXPECT_TRUE(both.save(QStringLiteral(KV7_TEST_OUTPUT "/body_settings_motor7_value_edit.png")));
}

}  // namespace
