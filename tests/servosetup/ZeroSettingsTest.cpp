// The zero-point settings file, the zero-point byte form, the ZERO lines and
// the Kinetrax reader.
#include "codewindow/editing/EditBuffer.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"
#include "servosetup/KV7ZeroPreferClass.h"
#include "servosetup/ServoClass.h"
#include "servosetup/ZeroText.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace servosetup;
using platform::SpecialFolders;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so a test that
// depends on real content must check the size too, as the full-disk test does.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly drops the old content, and the QFile destructor flushes and closes on
// return, so the bytes are on disk for the next read. A failed ASSERT leaves only this helper; the
// calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives each test its own empty preferences folder. googletest builds a new fixture per test, so
// no settings file carries over from one test to the next.
class ZeroSettingsTest : public ::testing::Test {
protected:
    // The override has to be in place before a KV7ZeroPreferClass is built, because its
    // constructor already writes the file. That is why the tests create it in their bodies and not
    // as a fixture member.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        SpecialFolders::setOverride(SpecialFolders::Preferences, tmp.path());
    }
    // The override is static state that outlives the fixture; left set, it would point later tests
    // at a folder that tmp deletes.
    void TearDown() override { SpecialFolders::clearOverrides(); }
    QString prefPath() const { return tmp.filePath(QStringLiteral("Tavisk Utilities/KV7Zero/KV7Zero.Pref")); }
    QTemporaryDir tmp;
};

TEST_F(ZeroSettingsTest, FirstStartWritesTheDefaultFileByteForByte) {
    KV7ZeroPreferClass pref;
    EXPECT_EQ(pref.mFile, prefPath());
    // No WriteData call comes before this: construction alone must create the file.
    EXPECT_EQ(readFile(prefPath()), readFile(QStringLiteral(KV7_TEST_DATA "/servosetup/KV7Zero-default.Pref")));
    EXPECT_EQ(pref.Lines().size(), KV7ZeroPreferClass::kLineCount);
}

TEST_F(ZeroSettingsTest, WriteReadWriteIsIdenticalAndLineEndsReadAlike) {
    {
        KV7ZeroPreferClass pref;
        pref.mSettingType = 2;
        // The empty names matter: each must keep its own line in the file, or the values after it
        // would be read one place off.
        pref.mPicFileName = {QStringLiteral("a b.png"), QString(), QStringLiteral("type2-x.png"), QString()};
        // The last place of the last type, with a negative value, so a short loop or a lost sign
        // shows up.
        pref.mLAPosX[3][23] = -5;
        pref.mZeroPose[1][7] = 150;
        ASSERT_TRUE(pref.WriteData());
    }
    const QByteArray first = readFile(prefPath());
    KV7ZeroPreferClass again;
    again.ReadData();
    EXPECT_EQ(again.mSettingType, 2);
    EXPECT_EQ(again.mPicFileName[0], QStringLiteral("a b.png"));
    EXPECT_EQ(again.mLAPosX[3][23], -5);
    EXPECT_EQ(again.mZeroPose[1][7], 150);
    // Writing back what was read must give the same bytes, which also covers the fields not
    // compared one by one above.
    ASSERT_TRUE(again.WriteData());
    EXPECT_EQ(readFile(prefPath()), first);

    for (const char* eol : {"\r", "\r\n"}) {
        QByteArray other = first;
        // Each variant starts from the bytes first written, so the two line ends are never mixed
        // in one file.
        other.replace("\n", eol);
        writeFile(prefPath(), other);
        KV7ZeroPreferClass p;
        p.ReadData();
        EXPECT_EQ(p.Lines(), again.Lines()) << "line end " << QByteArray(eol).toHex().constData();
    }
}

TEST_F(ZeroSettingsTest, CutFileKeepsDefaultsAfterTheCut) {
    KV7ZeroPreferClass pref;
    // The four empty lines are the four picture names. The numbers then run X, Y, pose for channel
    // 0, then X for channel 1, where the file stops: 1, 2, 3 fill channel 0 and 4 is the last
    // value read.
    QByteArray cut = "SettingType\n3\nZeroSettingPicX\n\n\n\n\nZeroPoseX\n1\n2\n3\n4\n";
    writeFile(prefPath(), cut);
    pref.ReadData();
    EXPECT_EQ(pref.mSettingType, 3);
    EXPECT_EQ(pref.mLAPosX[0][0], 1);
    EXPECT_EQ(pref.mLAPosY[0][0], 2);
    EXPECT_EQ(pref.mZeroPose[0][0], 3);
    EXPECT_EQ(pref.mLAPosX[0][1], 4);
    EXPECT_EQ(pref.mLAPosY[0][1], 328);  // default kept
    EXPECT_EQ(pref.mZeroPose[0][1], 76);
    EXPECT_EQ(pref.mLAPosX[2][9], 491);
    // An empty file and stray lines change nothing.
    KV7ZeroPreferClass fresh;
    // The object was built while the cut file with setting type 3 was still on disk; the 0
    // expected below shows that this 3 does not come through either.
    writeFile(prefPath(), "junk\n\nmore junk\n");
    fresh.ReadData();
    EXPECT_EQ(fresh.mSettingType, 0);
    EXPECT_EQ(fresh.mZeroPose[0][1], 76);
}

TEST_F(ZeroSettingsTest, PictureNamesCountOnlyAsBareFileNames) {
    KV7ZeroPreferClass pref;
    // Two dots refuse a name even without a separator, as in "a..b.png". An empty name is refused
    // too.
    const struct {
        const char* name;
        bool bare;
    } cases[] = {{"pic.png", true},     {"../x.png", false}, {"..", false},      {"a/b.png", false},
                 {"/etc/passwd", false}, {"", false},        {"a..b.png", false}, {"type1-ab.bmp", true}};
    for (const auto& c : cases) {
        pref.mPicFileName[1] = QString::fromUtf8(c.name);
        EXPECT_EQ(KV7ZeroPreferClass::IsBareFileName(pref.mPicFileName[1]), c.bare) << c.name;
        // A refused name gives an empty path, so callers must take an empty result as no custom
        // picture.
        EXPECT_EQ(pref.CustomPicturePath(1).isEmpty(), !c.bare) << c.name;
    }
    pref.mPicFileName[1] = QStringLiteral("pic.png");
    EXPECT_EQ(pref.CustomPicturePath(1), QDir(pref.mPreferFolder).filePath(QStringLiteral("pic.png")));
}

TEST_F(ZeroSettingsTest, FullDiskGivesFalseAndKeepsTheOldFile) {
    KV7ZeroPreferClass pref;
    const QByteArray before = readFile(prefPath());
    // The old file must be longer than the 64-byte limit below, or the new one might fit and the
    // write would not fail.
    ASSERT_GT(before.size(), 64);
    platform::Log::clear();
    pref.mSettingType = 1;
    {
        // The limit lasts for this block only, so the checks after it run without it.
        testsupport::FileSizeLimit full(64);
        EXPECT_FALSE(pref.WriteData());
    }
    EXPECT_EQ(platform::Log::lines().size(), 1);
    // A failed write must leave the old bytes whole, so WriteData cannot simply truncate the file
    // and write over it.
    EXPECT_EQ(readFile(prefPath()), before);
}

TEST_F(ZeroSettingsTest, PlacesAndPoseDefaults) {
    KV7ZeroPreferClass pref;
    // Moves one arrow first so that the reset has something to undo; type 1 is untouched and still
    // holds its defaults for comparison.
    pref.mLAPosX[3][0] = 1;
    pref.SetLittleArrowPos(3);
    EXPECT_EQ(pref.mLAPosX[3], pref.mLAPosX[1]);
    EXPECT_EQ(pref.mLAPosY[3], pref.mLAPosY[1]);
    const auto before = pref.mLAPosX;
    // Only types 0 to 3 exist; an index on either side of that range is ignored.
    pref.SetLittleArrowPos(4);
    pref.SetLittleArrowPos(-1);
    EXPECT_EQ(pref.mLAPosX, before);
    EXPECT_EQ(pref.mLAPosX[2][2], 357);
    EXPECT_EQ(pref.mLAPosX[2][21], 160);
    pref.mZeroPose[2].fill(0);
    pref.SetDefaultZeroPose(2);
    EXPECT_EQ(pref.mZeroPose[2], pref.mZeroPose[0]);
}

TEST(ZeroCodecTest, ValuesAndBytes) {
    // The byte is the value minus 100 as a signed 8-bit number: 99 gives -1, stored as 0xFF, and
    // 80 gives -20, stored as 0xEC.
    const struct {
        int value, byte;
    } both[] = {{100, 0x00}, {101, 0x01}, {120, 0x14}, {99, 0xFF}, {80, 0xEC}};
    for (const auto& c : both) {
        EXPECT_EQ(ZeroToByte(c.value), c.byte) << c.value;
        EXPECT_EQ(ByteToZero(c.byte), c.value) << c.byte;
    }
    EXPECT_EQ(ByteToZero(0x80), -28);
    EXPECT_EQ(ByteToZero(0x7F), 227);
    // These are 256 values for 256 bytes, so a full round trip also shows that no two values share
    // a byte.
    for (int v = -28; v <= 227; ++v) EXPECT_EQ(ByteToZero(ZeroToByte(v)), v);

    ServoClass s(3, 93);
    s.SetZeroDirect(0xFF, true);
    EXPECT_EQ(s.GetZero(), 99);
    s.SetZero(105);
    EXPECT_EQ(s.GetZeroDirect(), 5);
    // Goes back to 99, the value set directly with true, and neither to the 105 set since nor to
    // the 93 from the constructor.
    s.SetZeroToInit();
    EXPECT_EQ(s.GetZeroDirect(), 0xFF);
}

TEST(ZeroLinesTest, TextForValues100To105) {
    std::array<int, 24> v;
    v.fill(100);
    // Only the first six values differ, so they must all land in the G6A line, in index order.
    for (int i = 0; i < 6; ++i) v[i] = 100 + i;
    EXPECT_EQ(ZeroLinesText(v),
              QStringLiteral("ZERO G6A,100,101,102,103,104,105\r"
                             "ZERO G6B,100,100,100,100,100,100\r"
                             "ZERO G6C,100,100,100,100,100,100\r"
                             "ZERO G6D,100,100,100,100,100,100\r"));
}

TEST(ZeroLinesTest, InsertionNeverSplitsAStatement) {
    const QString z = QStringLiteral("Z\r");
    const struct {
        const char* text;
        int start, length;
        const char* expected;
    } cases[] = {
        {"", 0, 0, "Z\r"},
        {"MOVE\rEND", 0, 0, "Z\rMOVE\rEND"},            // caret at a line start
        {"MOVE\rEND", 2, 0, "MOVE\rZ\rEND"},            // mid-line: next line
        {"MOVE\rEND", 5, 0, "MOVE\rZ\rEND"},            // start of the second line
        {"MOVE\rEND", 7, 0, "MOVE\rEND\rZ\r"},          // last line, no line end yet
        {"MOVE\rEND\r", 9, 0, "MOVE\rEND\rZ\r"},        // after the last line end
        {"MOVE\rEND", 5, 3, "MOVE\rZ\r"},               // selection at a line start
        {"MOVE\rEND", 2, 2, "MO\rZ\r\rEND"},            // selection mid-line
    };
    // A caret inside a line moves the insertion to the next line, while a selection is replaced
    // where it stands. Replacing "VE" in "MOVE" leaves "MO", so a line end is added before the new
    // text, and the old one stays behind as an empty line.
    for (const auto& c : cases) {
        editing::StringBuffer b(QString::fromLatin1(c.text));
        b.setSelection(c.start, c.length);
        InsertZeroLines(b, z);
        EXPECT_EQ(b.text(), QString::fromLatin1(c.expected)) << c.text << " @" << c.start << "+" << c.length;
    }
}

TEST(KinetraxTest, SectionsAndTheirRules) {
    const QByteArray lf =
        "header\n[MOTOR_5]\nZeroLeft= 120\nZeroTop= 200\n"
        "[MOTOR12]\nZeroLeft= 30\nZeroTop= 40\n"
        "[MOTORxy]\nZeroLeft= 10\nZeroTop= 10\n"   // no channel number: skipped
        "[MOTOR24]\nZeroLeft= 10\nZeroTop= 10\n"   // no such channel
        "[MOTOR_1]\nZeroLeft= 0\nZeroTop= 10\n"    // on the edge
        "[MOTOR_2]\nZeroLeft= 470\nZeroTop= 10\n"  // left = width
        "[MOTOR_3]\nZeroLeft=12\nZeroTop= 10\n"    // key without its blank
        "[MOTOR_4]\nZeroLeft= 10\nZeroTop= 540\n"  // top = height
        "[MOTOR12]\nZeroLeft= 31\nZeroTop= 41\n";  // later section for 12
    // Both sections for channel 12 are kept in file order, not merged, so code that applies them
    // in turn ends with 31, 41. Places must lie inside the picture: left 0, left 470 and top 540
    // are all dropped.
    const QList<KinetraxPlace> expected = {{5, 120, 200}, {12, 30, 40}, {12, 31, 41}};
    EXPECT_EQ(ReadKinetraxPlaces(lf, 470, 540), expected);
    for (const char* eol : {"\r", "\r\n"}) {
        QByteArray other = lf;
        other.replace("\n", eol);
        EXPECT_EQ(ReadKinetraxPlaces(other, 470, 540), expected);
    }
    EXPECT_TRUE(ReadKinetraxPlaces("no motors here", 470, 540).isEmpty());
}

}  // namespace
