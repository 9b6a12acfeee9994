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
#include <QSlider>
#include <QTest>
#include <QWheelEvent>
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
        emit code->RobotPane->BodyPosBtn->Action();
        pw = bodysettings::PositionWindow::Existing();
        ASSERT_NE(pw, nullptr);
        Settle(150);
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
        Settle(30);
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
    // The window in front with the focus in field i, as a click would leave it.
    void Select(int i) {
        pw->activateWindow();
        QApplication::setActiveWindow(pw);
        Field(i)->setFocus();
        Settle();
    }
    void Wheel(QWidget* w, QPoint delta) {
        QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
    void Hover(int field) {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), Field(field)->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(Field(field), &e);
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
