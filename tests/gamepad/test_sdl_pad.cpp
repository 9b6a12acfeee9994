// The SDL backend, on a virtual joystick SDL itself provides.
#include <gtest/gtest.h>

#include <SDL.h>

#include <QFile>
#include <QTemporaryDir>

#include "gamepad/PadSettingFile.h"
#include "gamepad/rbPadMgrClass.h"
#include "gamepad/VirtualPad.h"

using namespace gamepad;

TEST(SdlGameInput, AVirtualPadListsItsElementsAndReadsTheirValues) {
    const int index = padtest::AttachTestPad();
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test needs a handle of its own, because the virtual values below are set through it.
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    ASSERT_NE(handle, nullptr);

    rbPadModule::ResetForTests();
    rbPadModule::gGIM = GameInputManager::Create();
    std::shared_ptr<GameInputDevice> pad;
    // Other joysticks may be attached to the machine, so the pad is picked by name and not by
    // position.
    for (const auto& d : rbPadModule::gGIM->Devices())
        if (d->Name() == QStringLiteral("KV7 Test Pad")) pad = d;
    ASSERT_TRUE(pad);
    QStringList names;
    for (const auto& e : pad->Elements()) names << e->Name();
    EXPECT_EQ(names, (QStringList{"Axis 0", "Axis 1", "Button 0", "Button 1", "Button 2", "Button 3", "Hat 0"}));

    SDL_JoystickSetVirtualAxis(handle, 0, 32767);
    SDL_JoystickSetVirtualButton(handle, 2, 1);
    SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_RIGHTUP);
    const auto elements = pad->Elements();
    // The axis is shifted to start at 0: 32767 + 32768 is 65535. Elements count axes first, then
    // buttons, then hats, so Button 2 is at 4 and the hat at 6. Right and up together are 2 | 1,
    // which is 3.
    EXPECT_EQ(elements.at(0)->Value(), 65535);
    EXPECT_EQ(elements.at(4)->Value(), 1);
    EXPECT_EQ(elements.at(6)->Value(), 3);

    // A mapping keeps its device after the shared manager is dropped.
    QTemporaryDir dir;
    PadSettingModel m;
    m.deviceName = QStringLiteral("KV7 Test Pad");
    m.elementLabels = names;
    m.rules = {{QStringLiteral("4: Button 2"), QStringLiteral("1"), QStringLiteral("RCIN(1)"), QStringLiteral("0"),
                QStringLiteral("10")}};
    const QString file = dir.filePath(QStringLiteral("drive.txt"));
    QString error;
    ASSERT_TRUE(SavePadSetting(file, m, &error)) << error.toStdString();
    rbPadMgrClass mapping(file, QStringLiteral("KV7 Test Pad"), true);
    // With the manager and the local pointer gone, only the mapping's own share can keep the
    // device usable.
    rbPadModule::gGIM.reset();
    pad.reset();
    EXPECT_EQ(mapping.GetNumber(QStringLiteral("RCIN(1)")), 10);
    SDL_JoystickSetVirtualButton(handle, 2, 0);
    // The value follows the button, so the mapping reads the device at each call.
    EXPECT_EQ(mapping.GetNumber(QStringLiteral("RCIN(1)")), 0);

    // The handle is closed before its virtual device is detached.
    SDL_JoystickClose(handle);
    SDL_JoystickDetachVirtual(index);
}
