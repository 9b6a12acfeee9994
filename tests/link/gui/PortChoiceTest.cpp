// The port dialog's decisions and what its OK stores, headless.
#include "link/tools/PortChoice.h"

#include "app/core/PreferClass.h"

#include <QFile>
#include <gtest/gtest.h>

#include "PaletteTestUtil.h"

using namespace linktools;
using kv7test::CountingModelPrefs;
using dazaRorirUtil::PreferClass;

namespace {

// Exercises the port dialog's helpers without opening a window: the row chosen at first, the port
// a typed entry stands for, and the values kept afterwards. The row and entry tests call plain
// functions on this three-port list. The other tests pass values through a PreferClass, its
// settings lines and the LinkSettings taken from it. In the test of the stored values the counting
// prefs must be installed before the PreferClass reads, and they are taken out again at the end
// because they live on that test's stack.
const QList<SerialPortInfo> kABC = {{"A", "/dev/A", "/dev/A"}, {"B", "/dev/B", "/dev/B"}, {"C", "/dev/C", "/dev/C"}};

TEST(PortChoice, InitialRow) {
    EXPECT_EQ(InitialPortRow(kABC, SerialPortInfo{"B", "", ""}), 1);
    EXPECT_EQ(InitialPortRow(kABC, SerialPortInfo{"Z", "", ""}), 0);
    EXPECT_EQ(InitialPortRow(kABC, std::nullopt), 0);
    // An empty list has no row to select, so the answer is -1, whereas an unknown or missing port
    // in a filled list falls back to row 0.
    EXPECT_EQ(InitialPortRow({}, SerialPortInfo{"B", "", ""}), -1);
    const QList<SerialPortInfo> twice = {{"A", "1", "1"}, {"B", "2", "2"}, {"B", "3", "3"}};
    EXPECT_EQ(InitialPortRow(twice, SerialPortInfo{"B", "", ""}), 1) << "the first of two of that name";
    EXPECT_EQ(ConnectTypeRow(2), 2);
    EXPECT_EQ(ConnectTypeRow(5), 0);
    // Sizes 1 to 16 sit in rows 0 to 15, so the row is the size less one: 16 gives 15. Sizes 0 and
    // 17 fall back to row 0.
    EXPECT_EQ(WirelessSizeRow(16), 15);
    EXPECT_EQ(WirelessSizeRow(0), 0);
    EXPECT_EQ(WirelessSizeRow(17), 0);
}

TEST(PortChoice, EntryNamesAListedPortOrATypedPath) {
    EXPECT_EQ(ResolvePortEntry(kABC, "C")->mInputDriver, "/dev/C");
    // The blanks around a typed path are dropped, and the path then fills all three fields of the
    // port.
    const auto typed = ResolvePortEntry(kABC, " /dev/pts/7 ");
    ASSERT_TRUE(typed);
    EXPECT_EQ(*typed, (SerialPortInfo{"/dev/pts/7", "/dev/pts/7", "/dev/pts/7"}));
    EXPECT_FALSE(ResolvePortEntry(kABC, "ttyNothing"));
    EXPECT_FALSE(ResolvePortEntry(kABC, ""));
}

TEST(PortChoice, OkStoresTheFourValuesAndWritesTheFileOnce) {
    CountingModelPrefs counter;
    dazaRorirUtil::setModel3DPrefs(&counter);
    PreferClass pref;
    pref.ReadData();
    ASSERT_FALSE(pref.mFile.isEmpty());
    // Zeroed after ReadData, so that a write made while loading is not counted as part of the OK.
    counter.writes = 0;
    ASSERT_TRUE(ApplyPortDialog(pref, {kABC[1], 2, 16, true}));
    EXPECT_EQ(counter.writes, 1);
    EXPECT_EQ(pref.mPortInfo, kABC[1]);
    EXPECT_EQ(pref.mConnectType, 2);
    EXPECT_EQ(pref.mWirelessWriteSize, 16);
    EXPECT_TRUE(pref.mNotAutoDisconnect);
    // A second object reads the settings afresh, which shows that the values reached the storage
    // and not just the fields of pref.
    PreferClass reread;
    reread.ReadData();
    EXPECT_EQ(reread.mPortInfo, kABC[1]);
    EXPECT_EQ(reread.mConnectType, 2);
    EXPECT_EQ(reread.mWirelessWriteSize, 16);
    EXPECT_TRUE(reread.mNotAutoDisconnect);

    // No port to store (none listed, none typed): the remembered one stays.
    counter.writes = 0;
    // The size 40 is clamped to 16 here. LinkSettingsOf treats a bad size differently: 17 in a
    // settings file becomes 1.
    ASSERT_TRUE(ApplyPortDialog(pref, {std::nullopt, 0, 40, false}));
    EXPECT_EQ(counter.writes, 1);
    EXPECT_EQ(pref.mPortInfo, kABC[1]);
    EXPECT_EQ(pref.mWirelessWriteSize, 16) << "a size outside 1..16 is brought into it";
    dazaRorirUtil::setModel3DPrefs(nullptr);
}

TEST(PortChoice, PortKeysRoundTripThroughTheSettingsFile) {
    PreferClass written{PreferClass::DefaultsOnly{}};
    written.mPortInfo = SerialPortInfo{"ttyUSB0", "/dev/ttyUSB0", "/dev/cu.usb"};
    written.mConnectType = LinkSettings::kBlueSMiRF;
    written.mWirelessWriteSize = 16;
    written.mNotAutoDisconnect = true;
    const QStringList lines = written.SettingsLines();
    const int at = static_cast<int>(lines.indexOf("SerialPort"));
    // indexOf gives -1 for a missing key, so this has to hold before the key and the three lines
    // after it are cut out.
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.mid(at, 4), (QStringList{"SerialPort", "ttyUSB0", "/dev/ttyUSB0", "/dev/cu.usb"}));
    PreferClass read{PreferClass::DefaultsOnly{}};
    read.ApplySettingsLines(lines);
    EXPECT_EQ(LinkSettingsOf(read), LinkSettingsOf(written));

    written.mPortInfo.reset();
    EXPECT_FALSE(written.SettingsLines().contains("SerialPort")) << "no port remembered: no entry";

    // What the link sees of hand-written or older files.
    struct Row { QStringList lines; int type; int size; bool keep; };
    // The lines alternate between key and value. A key that is absent leaves its default: type 0,
    // size 1 and no keeping of the connection.
    const Row rows[] = {
        {{}, 0, 1, false},
        {{"NotAutoDisconnect", "YES"}, 0, 1, true},
        {{"NotAutoDisconnect", "1"}, 0, 1, true},
        {{"NotAutoDisconnect", "FALSE"}, 0, 1, false},
        {{"BlueSMiRF", "TRUE"}, 2, 1, false},  // the older key
        {{"ConnectType", "1", "WirelessWriteSize", "8"}, 1, 8, false},
        {{"ConnectType", "7"}, 0, 1, false},  // out of range: direct
        {{"WirelessWriteSize", "0"}, 0, 1, false},
        {{"WirelessWriteSize", "17"}, 0, 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lines.join('|').toStdString());
        PreferClass p{PreferClass::DefaultsOnly{}};
        p.ApplySettingsLines(r.lines);
        const LinkSettings s = LinkSettingsOf(p);
        EXPECT_EQ(s.mConnectType, r.type);
        EXPECT_EQ(s.mWirelessWriteSize, r.size);
        EXPECT_EQ(s.mNotAutoDisconnect, r.keep);
    }
}

TEST(PortChoice, LinkSettingsFollowTheProgramSettings) {
    PreferClass pref{PreferClass::DefaultsOnly{}};
    pref.mPortInfo = kABC[0];
    // Set directly in the fields, past ApplySettingsLines, so LinkSettingsOf itself has to bring 9
    // and 0 into range.
    pref.mConnectType = 9;
    pref.mWirelessWriteSize = 0;
    pref.mNotAutoDisconnect = true;
    const LinkSettings s = LinkSettingsOf(pref);
    EXPECT_EQ(s.mPortInfo, kABC[0]);
    EXPECT_EQ(s.mConnectType, 0) << "a hand-edited type outside 0..2";
    EXPECT_EQ(s.mWirelessWriteSize, 1);
    EXPECT_TRUE(s.mNotAutoDisconnect);
    LinkSettings changed = s;
    // A missing port in LinkSettings clears the remembered one when stored, while ApplyPortDialog
    // keeps it.
    changed.mPortInfo.reset();
    StoreLinkSettings(changed, pref);
    EXPECT_FALSE(pref.mPortInfo);
}

}  // namespace
