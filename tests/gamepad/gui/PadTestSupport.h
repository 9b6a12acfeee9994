#pragma once
// The game-pad windows' tests: SDL's virtual joystick "KV7 Test Pad" (2 axes,
// 4 buttons, 1 hat) attached for each test, a Documents folder of its own,
// the game-pad module and remembered choices back at their start values.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "app/core/EtxErxAccess.h"
#include "gamepad/VirtualPad.h"
#include "app/core/GamePadChoice.h"
#include "app/core/SimVarFeed.h"
#include "gamepad/PadSettingFile.h"
#include "gamepad/rbPadModule.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

namespace padtest {

inline const QString kPadName = QStringLiteral("KV7 Test Pad");

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Damages a setting file in place: the text `from` becomes `to`.
inline bool replaceInFile(const QString& path, const QByteArray& from, const QByteArray& to) {
    QByteArray data = readFile(path);
    if (!data.contains(from)) return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data.replace(from, to)) >= 0;
}

// Picks row `row` of a popup as the user does: a click opens its list, the
// keys move to the row and Return takes it (the list takes a click only after
// the double-click time; keys at once).
inline bool chooseRow(QComboBox* popup, int row) {
    if (!QTest::qWaitForWindowExposed(popup->window())) return false;
    QTest::mouseClick(popup, Qt::LeftButton);
    QAbstractItemView* list = popup->view();
    if (!QTest::qWaitForWindowExposed(list->window())) return false;
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    return !list->window()->isVisible();
}

inline QString shotPath(const char* name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    return QStringLiteral(KV7_TEST_OUTPUT "/") + QLatin1String(name);
}

class PadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Documents, mHome.path());
        rbPadModule::ResetForTests();
        rbPadModule::gGIM_SelectDeviceName.clear();
        rbPadModule::gGIM_SelectFileName.clear();
        rbPadModule::gGIM_SelectControl = 0;
        platform::recordingUiSink().reset();
        mIndex = AttachTestPad();
        ASSERT_GE(mIndex, 0) << SDL_GetError();
        mPad = SDL_JoystickOpen(mIndex);
        ASSERT_NE(mPad, nullptr);
    }
    void TearDown() override {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        rbPadModule::ResetForTests();
        dazaRorirUtil::EtxErxAccess::instance() = {};
        dazaRorirUtil::setSimVarValTarget(nullptr);
        if (mPad) SDL_JoystickClose(mPad);
        SDL_JoystickDetachVirtual(mIndex);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        platform::SpecialFolders::clearOverrides();
    }
    static platform::RecordingUiSink& sink() { return platform::recordingUiSink(); }
    void press(int button, bool down) {
        SDL_JoystickSetVirtualButton(mPad, button, down ? 1 : 0);
    }
    QString padFolder() const {
        return mHome.filePath(QStringLiteral("Tavisk Utilities/KV7/GamePad/KV7 Test Pad"));
    }
    // A setting file in the pad's folder.
    QString writeSetting(const QString& name, const QList<gamepad::PadRuleRow>& rules) {
        gamepad::PadSettingModel m;
        m.deviceName = kPadName;
        m.elementLabels = {"Axis 0", "Axis 1", "Button 0", "Button 1", "Button 2", "Button 3", "Hat 0"};
        m.rules = rules;
        QDir().mkpath(padFolder());
        const QString path = QDir(padFolder()).filePath(name);
        QString error;
        EXPECT_TRUE(gamepad::SavePadSetting(path, m, &error)) << error.toStdString();
        return path;
    }

    QTemporaryDir mHome;
    int mIndex = -1;
    SDL_Joystick* mPad = nullptr;
};

}  // namespace padtest
