// The stick pad's key clusters, codes, lock and texts.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "platform/SpecialFolders.h"
#include "remote/KV7ControllerRCPreferClass.h"
#include "remote/StickPad.h"

using namespace remote;

namespace {

// Scan codes by the letter on a US keyboard.
quint32 Scan(char c) {
    // The sixteen keys stand in the order of the default key list; anything else, small letters
    // included, gives 0. The seventeenth key is reached through Click(16) instead.
    switch (c) {
    case 'I': return 31; case ',': return 59; case 'J': return 44; case 'L': return 46;
    case 'U': return 30; case '.': return 60; case 'O': return 32; case 'M': return 58;
    case 'E': return 26; case 'C': return 54; case 'S': return 39; case 'F': return 41;
    case 'W': return 25; case 'V': return 55; case 'R': return 27; case 'X': return 53;
    default: return 0;
    }
}

// The callbacks hold a pointer to this object, so a Recorder must stay in place and outlive its
// pad; declaring it before the pad ensures that.
struct Recorder {
    std::vector<std::pair<int, int>> sim;
    std::vector<int> direct;
    StickTargets targets() {
        return {[this](int v, int n) { sim.emplace_back(v, n); }, [this](int v) { direct.push_back(v); }};
    }
};

}  // namespace

TEST(StickPad, KeyChordsGiveTheirCodesAndTexts) {
    struct Case {
        const char* keys;
        int code;
        const char* text;
    };
    // Keys of two clusters combine, as R with M gives 112 + 8 = 120. Within a cluster one key wins
    // whatever the press order, as IJ and JI show. X with O or M gives 25 and 26, not 16 and 17,
    // which are the codes of E and of E with I.
    const Case cases[] = {
        {"I", 1, "1"},          {"E", 16, "16"},      {"X", 9, "9"},        {"EI", 17, "16+1=17"},
        {"RM", 120, "112+8=120"}, {"XO", 25, "9+7=25"}, {"XM", 26, "9+8=26"}, {"XI", 10, "9+1=10"},
        {"IJ", 1, "1"},         {"JI", 1, "1"},       {"SCV", 32, "32"},    {",.", 2, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Recorder rec;
        StickPadLogic pad(rec.targets());
        for (const char* k = c.keys; *k; ++k) pad.KeyDown(Scan(*k));
        ASSERT_TRUE(pad.Poll());
        ASSERT_EQ(rec.sim.size(), 1u);
        EXPECT_EQ(rec.sim[0], std::make_pair(c.code, 1));
        EXPECT_EQ(pad.mValueText, QString::fromLatin1(c.text));
    }
}

TEST(StickPad, HeldKeyWaitsForTheLockAndReleaseSendsNothing) {
    Recorder rec;
    StickPadLogic pad(rec.targets());
    // An empty poll does not set the lock, or the first press below would be held back.
    EXPECT_FALSE(pad.Poll());  // no key
    pad.KeyDown(Scan('I'));
    EXPECT_TRUE(pad.Poll());
    EXPECT_FALSE(pad.Poll());  // locked until Timer2
    EXPECT_EQ(rec.sim.size(), 1u);
    pad.Click(14);  // clicks are not locked
    EXPECT_EQ(rec.sim.back(), std::make_pair(112, 1));
    EXPECT_EQ(pad.mValueText, QStringLiteral("112"));
    pad.Unlock();
    EXPECT_TRUE(pad.Poll());
    EXPECT_EQ(rec.sim.size(), 3u);
    // Unlocked first, so that the refusal after KeyUp comes from the missing key and not from the
    // lock.
    pad.Unlock();
    pad.KeyUp(Scan('I'));
    EXPECT_FALSE(pad.Poll());
    pad.KeyDown(Scan('E'));
    pad.ClearKeys();  // the window lost activation
    EXPECT_FALSE(pad.Poll());
    EXPECT_EQ(rec.sim.size(), 3u);
    EXPECT_EQ(pad.mValueText, QStringLiteral("1"));  // the display keeps the last code
}

TEST(StickPad, ControllerTargetSendsDirectValues) {
    Recorder rec;
    StickPadLogic pad(rec.targets());
    pad.mRemType = 0;
    pad.KeyDown(Scan('E'));
    pad.KeyDown(Scan('I'));
    pad.Poll();
    pad.Click(16);
    // Direct values carry no slot number, and the 0 from Click(16) is sent like any other value.
    EXPECT_EQ(rec.direct, (std::vector<int>{17, 0}));
    EXPECT_TRUE(rec.sim.empty());
}

TEST(StickPad, HelpTagTexts) {
    QTemporaryDir dir;
    // Set before the object below is built, because its constructor writes the file.
    platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, dir.path());
    KV7ControllerRCPreferClass prefer;
    EXPECT_EQ(StickHelpTag(prefer, 0), QStringLiteral("( i )"));
    prefer.mButtonHelpTag[0] = QStringLiteral("walk");
    EXPECT_EQ(StickHelpTag(prefer, 0), QStringLiteral("walk ( i )"));
    // Button indexes run from 0 to 16, so 17 is the first one past the end and gives an empty
    // text.
    EXPECT_EQ(StickHelpTag(prefer, 17), QString());
    platform::SpecialFolders::clearOverrides();
}
