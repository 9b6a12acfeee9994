// The infrared pad's frames, menu, label and the ten slots.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "remote/IRRemModule.h"

using namespace remote;

// Checks how a key press becomes output, with lambdas recording what the pad reports. The menu
// texts given to Choose set the mode, ID and variable, and KeyAction acts on that state:
// Simulation reports value and variable and fills the slots, while Communication sends a frame.
// The slots are static in IRRemModule and shared by the tests, so the one that fills them clears
// them before it ends.
TEST(IRRemocon, FramesForIdsAndVariables) {
    struct Case {
        int key, id, variable;
        QByteArray frame;
    };
    // The last byte is (id - 1) * 32 + key: ID 3 with key 2 gives 66, hex 42. For a variable above
    // 1 the second byte is hex 40 plus variable - 1, so variable 8 gives 47.
    const Case cases[] = {
        {5, 1, 1, QByteArray::fromHex("05")},       {2, 3, 1, QByteArray::fromHex("42")},
        {31, 4, 1, QByteArray::fromHex("7F")},      {32, 4, 1, QByteArray::fromHex("FF80")},
        {1, 2, 8, QByteArray::fromHex("F8470121")}, {32, 4, 2, QByteArray::fromHex("F8410180")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.toHex().constData());
        EXPECT_EQ(IRFrame(c.key, c.id, c.variable), c.frame);
    }
}

TEST(IRRemocon, SimulationFillsTheSlotsOnceUntilTheClear) {
    std::vector<std::pair<int, int>> sim;
    int armed = 0;
    RemoconLogic pad({[&](int v, int n) { sim.emplace_back(v, n); }, nullptr, [&] { ++armed; }});
    ASSERT_TRUE(pad.Choose(QStringLiteral("ID=4")));
    ASSERT_TRUE(pad.Choose(QStringLiteral("#3 variable")));
    pad.KeyAction(7);
    EXPECT_EQ(sim, (std::vector<std::pair<int, int>>{{7, 3}}));
    EXPECT_EQ(armed, 1);
    EXPECT_EQ(IRRemModule::REMOCON(3), 7);
    // Reading a slot empties that slot alone: 3 now gives 0 while 7 still holds the value.
    EXPECT_EQ(IRRemModule::REMOCON(3), 0);
    EXPECT_EQ(IRRemModule::REMOCON(7), 7);
    IRRemModule::Clear();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(IRRemModule::REMOCON(i), 0);
    IRRemModule::Fill(4);
    EXPECT_EQ(IRRemModule::REMOCON(10), 0);
    EXPECT_EQ(IRRemModule::REMOCON(-1), 0);
    IRRemModule::Clear();
}

TEST(IRRemocon, CommunicationSendsFramesAndLeavesTheSlots) {
    std::vector<QByteArray> frames;
    int armed = 0;
    RemoconLogic pad({nullptr, [&](const QByteArray& f) { frames.push_back(f); }, [&] { ++armed; }});
    EXPECT_EQ(pad.SetSettingText(), QStringLiteral("Simulation\nID=1\n#1 variable"));
    ASSERT_TRUE(pad.Choose(QStringLiteral("Communication")));
    ASSERT_TRUE(pad.Choose(QStringLiteral("#5 variable")));
    EXPECT_EQ(pad.SetSettingText(), QStringLiteral("Communication\nID=1\n#5 variable"));
    // A refused text changes nothing: the frame below still carries variable 5 and ID 1.
    for (const char* bad : {"-", "ID=5", "#9 variable", "#0 variable", ""}) EXPECT_FALSE(pad.Choose(bad));
    pad.KeyAction(3);
    EXPECT_EQ(frames, (std::vector<QByteArray>{QByteArray::fromHex("F8440103")}));
    EXPECT_EQ(armed, 0);
    EXPECT_EQ(IRRemModule::REMOCON(0), 0);
}
