#pragma once
// A code window with the body-settings window bound to it through the
// robot pane's button, and a model that counts what is written into it.
#include "model3d/model/ModelTestSupport.h"

#include "bodysettings/gui/PositionWindow.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "app/widgets/MyPicBtnClass.h"
#include "platform/UiSink.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

namespace bodytest {

class CountingModel : public roboMODEL {
public:
    explicit CountingModel(std::shared_ptr<scene::Space3D> space)
        : roboMODEL(std::move(space), std::nullopt, -1, 100, false, false) {
        robo3D::ApplyRoboDefault(*this, 0);
    }
    void MOTOR(int channel, int value) override {
        ++motorWrites;
        lastMotor = channel;
        motorLog.push_back({channel, value});
        roboMODEL::MOTOR(channel, value);
    }
    void BODYPOSITION() override {
        ++bodyWrites;
        bodyLog.push_back(mBodyPos);
        roboMODEL::BODYPOSITION();
    }
    int writes() const { return motorWrites + bodyWrites; }
    void clear() {
        motorWrites = bodyWrites = 0;
        lastMotor = -1;
        motorLog.clear();
        bodyLog.clear();
    }
    int motorWrites = 0, bodyWrites = 0, lastMotor = -1;
    std::vector<std::pair<int, int>> motorLog;
    std::vector<scene::Vector3D> bodyLog;
};

inline void Settle(int ms = 0) {
    QTest::qWait(ms);
    QApplication::processEvents();
}

class BodyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        modeltest::ResetConfiguration();
        robo3D::gDefaultRoboType = 0;
        CodeWindowServices::instance() = CodeWindowServices{};
        bodysettings::InstallBodySettings();
        code = OpenCodeWindow();
        QTest::mouseClick(code->RobotPane->BodyPosBtn, Qt::LeftButton);
        pw = bodysettings::PositionWindow::Existing();
        ASSERT_NE(pw, nullptr);
        // Shown and in front, with the model read in.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pw, 20000));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !pw->RoboCheckTimer.isActive(); }, 20000));
    }
    void TearDown() override {
        if (pw) pw->close();
        for (CodeWindow* w : {code.data(), second.data()})
            if (w) {
                platform::recordingUiSink().answers = {2};
                w->close();
            }
        Settle();
    }
    static QPointer<CodeWindow> OpenCodeWindow() {
        auto* w = new CodeWindow;
        EXPECT_TRUE(w->OpenRoboDoc());
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, 20000));
        return w;
    }
    // The bound pane's model replaced by one that counts its writes.
    CountingModel& Counting() {
        auto& logic = code->RobotPane->logic();
        auto m = std::make_shared<CountingModel>(logic.space());
        counting = m.get();
        logic.mRobo = m;
        return *m;
    }
    roboMODEL& Model() { return *code->RobotPane->logic().mRobo; }
    // "Acqu": the model read into the controls when the check timer fires.
    void Acquire() {
        QSignalSpy fired(&pw->RoboCheckTimer, &QTimer::timeout);
        QTest::mouseClick(pw->BevelButton1, Qt::LeftButton);
        ASSERT_TRUE(fired.wait(20000));
    }
    // The window in front and field i clicked (24, the hidden field, takes
    // the focus as a click on the window's background leaves it).
    void Select(int i) {
        pw->activateWindow();
        QApplication::setActiveWindow(pw);
        if (i < bodysettings::PositionWindow::kHiddenMotor)
            QTest::mouseClick(Field(i), Qt::LeftButton);
        else
            QTest::mouseClick(pw->form(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 170));
        Settle();
    }
    // A wheel turn over the middle of `w` as the window system delivers it
    // (spontaneous, so it reaches the program's filter and the widget alike).
    static void WheelOver(QWidget* w, QPoint delta) {
        const QPointF at = QRectF(w->rect()).center();
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(w, &e);
    }
    // The pointer moved onto `w` through the window, as the window system
    // reports it (from the window's corner, as a pointer comes in); true once
    // Qt has it under the mouse.
    static bool PointAt(QWidget* w) {
        QWidget* top = w->window();
        QTest::mouseMove(top->windowHandle(), QPoint(1, 1));
        QTest::mouseMove(top->windowHandle(), w->mapTo(top, w->rect().center()));
        return QTest::qWaitFor([w] { return w->underMouse(); }, 20000);
    }
    // The middle of the slider's handle, in its own coordinates.
    static QPoint HandleOf(QSlider* s) {
        QStyleOptionSlider opt;
        opt.initFrom(s);
        opt.orientation = s->orientation();
        opt.minimum = s->minimum();
        opt.maximum = s->maximum();
        opt.sliderPosition = s->sliderPosition();
        opt.sliderValue = s->value();
        opt.subControls = QStyle::SC_All;
        return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s).center();
    }
    QLineEdit* Field(int i) { return pw->MotorEF[size_t(i)]; }
    QSlider* Slider(int i) { return pw->PosSLD[size_t(i)]; }
    void SavePicture(QWidget* w, const QString& name) {
        QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
        w->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/") + name);
    }

    QPointer<CodeWindow> code, second;
    QPointer<bodysettings::PositionWindow> pw;
    CountingModel* counting = nullptr;
};

}  // namespace bodytest
