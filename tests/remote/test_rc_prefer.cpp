// The remote-control settings file: first run, lenient reading by position,
// stable writing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/SpecialFolders.h"
#include "remote/KV7ControllerRCPreferClass.h"

using remote::KV7ControllerRCPreferClass;

namespace {

// Runs the preferences class against real files in a temporary directory. The fixture points the
// Preferences folder there before each test, since constructing the class already writes the file
// on a first run, and drops the override afterwards because it is shared state. The tests compare
// the bytes on disk, or put content there and call ReadData. GoogleTest builds a new fixture for
// each test, so no file carries over to the next.
class RCPreferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, dir.path());
    }
    void TearDown() override { platform::SpecialFolders::clearOverrides(); }
    QString filePath() const {
        return dir.filePath(QStringLiteral("Tavisk Utilities/KV7Controller RC/KV7Controller RC2.Pref"));
    }
    QByteArray fileBytes() const {
        QFile f(filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Creates no folders, so a preferences object must have been constructed first. The file is
    // closed on return, which puts the bytes in place before ReadData.
    void writeFile(const QByteArray& bytes) const {
        QFile f(filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

// 38 lines: the type heading and its value, the help heading with 17 empty texts, then the key
// heading with 17 keys.
const QByteArray kDefaultFile =
    "ControllerType\n1\nButtonHelpTag\n" + QByteArray(17, '\n') +
    "ButtonKey\ni\n,\nj\nl\nu\n.\no\nm\ne\nc\ns\nf\nw\nv\nr\nx\n0\n";

}  // namespace

TEST_F(RCPreferTest, FirstRunWritesTheDefaultLinesAndTwoWritesGiveTheSameBytes) {
    KV7ControllerRCPreferClass prefer;
    ASSERT_EQ(prefer.mFile, filePath());
    EXPECT_EQ(fileBytes(), kDefaultFile);
    EXPECT_EQ(fileBytes().count('\n'), 38);
    ASSERT_TRUE(prefer.WriteData());
    const QByteArray once = fileBytes();
    ASSERT_TRUE(prefer.WriteData());
    EXPECT_EQ(fileBytes(), once);
}

TEST_F(RCPreferTest, ReadsLenientlyByPosition) {
    struct Case {
        const char* name;
        QByteArray content;
        int type;
        QString key5;
        QString key4;
        QString help0;
    };
    // An absent heading leaves the defaults, but a short key block does not fall back to them:
    // after a to e, key 5 is empty rather than a full stop. In the last row the help heading
    // claims the next 17 lines, so ButtonKey there is a text and starts no key block.
    const Case cases[] = {
        {"type only", "ControllerType\n0\n", 0, ".", "u", ""},
        {"short key block", "ButtonKey\na\nb\nc\nd\ne\n", 1, "", "e", ""},
        {"empty file", "", 1, ".", "u", ""},
        {"type not a number", "ControllerType\nabc\n", 1, ".", "u", ""},
        {"leading number", "ControllerType\n 0x\n", 0, ".", "u", ""},
        {"junk around, CRLF, key word as help text",
         "junk\r\nButtonHelpTag\r\nButtonKey\r\n" + QByteArray(16, '\n') + "more\r\nControllerType\r\n0\r\n", 0,
         ".", "u", "ButtonKey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KV7ControllerRCPreferClass prefer;
        writeFile(c.content);
        prefer.ReadData();
        EXPECT_EQ(prefer.mControllerType, c.type);
        EXPECT_EQ(prefer.mButtonKey[5], c.key5);
        EXPECT_EQ(prefer.mButtonKey[4], c.key4);
        EXPECT_EQ(prefer.mButtonHelpTag[0], c.help0);
        EXPECT_EQ(prefer.mButtonKey[0], QString(c.content.startsWith("ButtonKey") ? "a" : "i"));
    }
}

TEST_F(RCPreferTest, TextsOfSeveralWordsComeBackUnchanged) {
    {
        // This object is gone before the second one reads, so the changed values below can only
        // come from the file.
        KV7ControllerRCPreferClass prefer;
        prefer.mButtonHelpTag[3] = QStringLiteral("walk to the left ü");
        prefer.mButtonKey[3] = QStringLiteral("ab");
        prefer.mControllerType = 0;
        ASSERT_TRUE(prefer.WriteData());
    }
    KV7ControllerRCPreferClass again;
    again.ReadData();
    EXPECT_EQ(again.mButtonHelpTag[3], QStringLiteral("walk to the left ü"));
    EXPECT_EQ(again.mButtonKey[3], QStringLiteral("ab"));
    EXPECT_EQ(again.mControllerType, 0);
}

TEST_F(RCPreferTest, NoFolderKeepsDefaultsInMemory) {
    platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, dir.filePath("missing/x"));
    platform::SpecialFolders::setOverride(platform::SpecialFolders::Documents, dir.filePath("missing/y"));
    // A plain file named missing prevents creating either folder beneath it, and it must exist
    // before the constructor runs.
    QFile blocker(dir.filePath("missing"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder would go
    blocker.close();
    KV7ControllerRCPreferClass prefer;
    EXPECT_TRUE(prefer.mFile.isEmpty());
    prefer.ReadData();
    EXPECT_FALSE(prefer.WriteData());
    EXPECT_EQ(prefer.mControllerType, 1);
    EXPECT_EQ(prefer.mButtonKey[16], QStringLiteral("0"));
}
