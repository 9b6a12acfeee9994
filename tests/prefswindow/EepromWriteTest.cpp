// "Write to EEPROM": the standard pose as 24 bytes at 0x0FC0..0x0FD7 of the
// emulated controller, the cells that refuse it, and a busy palette.
#include <gtest/gtest.h>

#include "model3d/robo3D.h"
#include "prefswindow/EepromLink.h"
#include "prefswindow/PrefsSession.h"
#include "support/controller/LinkTestUtil.h"

using namespace prefswindow;
using namespace kv7test;

namespace {

class EepromWriteTest : public EmulatorTest {};

// Rewrites the global default pose of type 1 and turns it into cell texts, because
// StandardPoseImage takes its input from the page texts.
IndividualPages defaultAngles() {
    robo3D::InitAngle(1);
    IndividualPages p;
    for (int ch = 0; ch < kServos; ++ch) p.pose[ch] = QString::number(robo3D::gDefaultPose[1][ch]);
    return p;
}

TEST_F(EepromWriteTest, DefaultAnglesLandAtTheStandardPoseAddressesOneExchangePerByte) {
    QByteArray image;
    // An empty result means accepted; otherwise the result holds the page and cell that refused.
    ASSERT_FALSE(StandardPoseImage(defaultAngles(), &image));
    // One byte per channel holding the plain angle: 100 is 64, 76 is 4C, 145 is 91 and 93 is 5D in
    // hexadecimal.
    const QByteArray expected = QByteArray::fromHex("644C915D6464" "641E50646464" "641E50646464" "644C915D6464");
    EXPECT_EQ(image.toHex(), expected.toHex());

    // Fills 26 cells, 0x0FBF to 0x0FD8, which is one more on each side than the write may touch. A
    // write that runs over would change an EE guard.
    emu.setIntRom(0x0FBF, QByteArray(26, char(0xEE)));
    EngineEepromLink link(*engine);
    bool ended = false, ok = false;
    EXPECT_EQ(WriteStandardPose(link, image, [&](bool good, const QString&) { ended = true, ok = good; }), "");
    ASSERT_TRUE(WaitFor([&] { return ended; }, 10000));
    EXPECT_TRUE(ok);
    EXPECT_EQ(emu.intRom(0x0FC0, 24).toHex(), expected.toHex());
    EXPECT_EQ(emu.intRom(0x0FBF, 1).toHex(), "ee");  // nothing outside the 24 addresses
    EXPECT_EQ(emu.intRom(0x0FD8, 1).toHex(), "ee");
    QByteArray wire;
    // Each byte travels as its own six-byte command: B4 4B, the address with its low byte first,
    // then the value twice. Channel 1 with 76 gives B4 4B C1 0F 4C 4C. The low byte ends at D7 for
    // channel 23, so the high byte stays 0F.
    for (int c = 0; c < kServos; ++c)
        wire += QByteArray::fromHex("B44B") + char(0xC0 + c) + char(0x0F) + image[c] + image[c];
    EXPECT_EQ(emu.hostBytes().toHex(), wire.toHex());
    EXPECT_TRUE(emu.violations().isEmpty());
    EXPECT_FALSE(engine->mZelOpen);  // the palette gave the port back
}

TEST_F(EepromWriteTest, ACellWithoutANumberOrOutsideTheServoRangeRefusesAndSendsNothing) {
    const struct {
        const char* text;
        int channel;
    } cases[] = {{"abc", 3}, {"300", 7}, {"9", 0}, {"", 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        IndividualPages p = defaultAngles();
        p.pose[c.channel] = QString::fromLatin1(c.text);
        QByteArray image;
        const auto refused = StandardPoseImage(p, &image);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->page, IndividualPage::MotorInformation);
        EXPECT_EQ(refused->cell, c.channel);
        // A refusal leaves the output empty, so no partly filled image can be passed on.
        EXPECT_TRUE(image.isEmpty());
    }
    IndividualPages p = defaultAngles();
    p.pose[5] = QStringLiteral("90.7");
    QByteArray image;
    ASSERT_FALSE(StandardPoseImage(p, &image));
    // Fractions are cut off, not rounded: 90.7 becomes 90.
    EXPECT_EQ(quint8(image[5]), 90);
    EXPECT_TRUE(emu.hostBytes().isEmpty());
}

TEST_F(EepromWriteTest, ABusyPaletteRefusesTheWriteAndItsExchangeRunsOn) {
    // The slowed controller keeps the first exchange running while the write is tried.
    emu.setFailure(ControllerEmulator::Failure::Slow, 10);
    const quint64 running = engine->RbCmdSend("CONTROLER_INFORMATION");
    ASSERT_TRUE(engine->IsBusy());
    EngineEepromLink link(*engine);
    // The image has the full 24 bytes, so in the first attempt the running exchange is the reason
    // for refusal.
    QByteArray image(24, char(100));
    bool called = false;
    EXPECT_NE(WriteStandardPose(link, image, [&](bool, const QString&) { called = true; }), "");
    EXPECT_FALSE(WriteStandardPose(link, image.left(23), nullptr).isEmpty());
    ASSERT_TRUE(WaitForEnd(*engine, running, 10000));
    EXPECT_EQ(engine->State(running), TransmitEngine::ExchangeState::Finished);
    EXPECT_FALSE(called);
    // Every write command starts with B4, so its absence shows that no part of the write went out
    // between the bytes of the running exchange.
    EXPECT_FALSE(emu.hostBytes().contains(char(0xB4)));
}

TEST_F(EepromWriteTest, AWriteToASilentControllerReportsItFailed) {
    emu.setFailure(ControllerEmulator::Failure::Silent);
    engine->setReplyTimeout(100);
    EngineEepromLink link(*engine);
    // Starts as true so that the later check proves the callback reported the failure.
    bool ended = false, ok = true;
    QString message;
    WriteStandardPose(link, QByteArray(24, char(100)), [&](bool good, const QString& m) {
        ended = true;
        ok = good;
        message = m;
    });
    ASSERT_TRUE(WaitFor([&] { return ended; }, 20000));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(message.isEmpty());
}

}  // namespace
