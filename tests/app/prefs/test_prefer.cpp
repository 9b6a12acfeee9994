// The settings file: first-start defaults, the tolerant reader, round trips,
// atomic writes, and the recent-file list beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "app/core/GamePadChoice.h"
#include "app/core/Model3DPrefsHook.h"
#include "app/core/MotorNames.h"
#include "app/core/PreferClass.h"
#include "app/core/RecentFiles.h"
#include "platform/FileIdentity.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"
#include "support/FileSizeLimit.h"

using namespace dazaRorirUtil;
using platform::SpecialFolders;

namespace {

// Runs PreferClass against a settings folder in a temporary directory and checks its fields, the
// bytes on disk and the calls it makes on a counting 3D-model hook. The fixture redirects the
// Preferences folder and resets the program-wide state first, because building a PreferClass may
// already write a file. Reading tests put bytes on disk and call ReadData; round trips call
// WriteData on one object and ReadData on a second one. The recent-file tests push paths through
// PushOpenRecent, then clear gRecent and read the list again to imitate a restart.
struct FakeModel3D : Model3DPrefsHook {
    int inits = 0, reads = 0, writes = 0, slopes = 0;
    QList<QPair<QString, QStringList>> xKeys;
    QString names0;
    void init() override { ++inits; }
    void handleXKey(const QString& key, const QStringList& values) override { xKeys.append({key, values}); }
    void readModel3DPrefer() override { ++reads; }
    void writeModel3DPrefer() override { ++writes; }
    void accCalcSlop() override { ++slopes; }
    // Gives a name only to servo 0 of type 0; the other slots are empty strings, so one table
    // shows both a named and an unnamed motor.
    QStringList servoNames(int t) override {
        QStringList n;
        for (int s = 0; s < kServoCount; ++s) n << (t == 0 && s == 0 ? names0 : QString());
        return n;
    }
    int defaultRoboType() override { return 0; }
};

// A file that cannot be opened gives the same empty array as an empty file, so a test that
// compares contents should first assert that they are not empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The folder must exist already, as QFile makes no directories. A failed ASSERT leaves only this
// helper; the calling test goes on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class PreferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        // Must come before any PreferClass is built: the constructor writes the default file when
        // it finds none, and without the override that would happen in the user's own folder.
        SpecialFolders::setOverride(SpecialFolders::Preferences, mHome.path());
        setModel3DPrefs(&mModel);
        platform::Log::clear();
        gRecent.clear();
        // The pad selection lives in globals but is saved in the same settings file, so a value
        // left by an earlier test would turn up in the lines written by the next.
        rbPadModule::gGIM_SelectDeviceName.clear();
        rbPadModule::gGIM_SelectFileName.clear();
        rbPadModule::gGIM_SelectControl = 0;
    }
    void TearDown() override {
        // The hook is a bare pointer to mModel, which dies with the fixture, so it is taken back
        // here.
        setModel3DPrefs(nullptr);
        SpecialFolders::clearOverrides();
        gPref.reset();
        gRecent.clear();
    }
    QString folder() const { return mHome.path() + QStringLiteral("/Tavisk Utilities/KV7Basic"); }
    QString prefFile() const { return folder() + QStringLiteral("/KV7Basic.Pref"); }
    // A settings object read from the given file content.
    std::unique_ptr<PreferClass> readFrom(const QByteArray& content) {
        QDir().mkpath(folder());
        writeAll(prefFile(), content);
        // The file has to be in place before this line, or the constructor would write the
        // defaults. Reading is a separate step: the constructor alone does not fill the fields
        // from the file's content for these cases.
        auto p = std::make_unique<PreferClass>();
        p->ReadData();
        return p;
    }

    QTemporaryDir mHome;
    FakeModel3D mModel;
};

TEST_F(PreferTest, FirstStartWritesTheGoldenDefaultFileAndTheModelFile) {
    PreferClass p;
    const QByteArray golden = readAll(QStringLiteral(KV7_TEST_DATA "/app/KV7Basic.Pref.default"));
    // A missing golden file reads as empty, so it is caught here by itself instead of showing up
    // as a difference in the settings.
    ASSERT_FALSE(golden.isEmpty());
    const QList<QByteArray> want = golden.split('\n');
    const QList<QByteArray> got = readAll(prefFile()).split('\n');
    // Stops on a different line count, since got.at(i) below would run past the end of a shorter
    // list. As split keeps the empty piece after a final line feed, a missing last line break
    // changes the count too.
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i) EXPECT_EQ(got.at(i), want.at(i)) << "line " << i + 1;
    EXPECT_EQ(mModel.inits, 1);
    EXPECT_EQ(mModel.writes, 1);
    // A second construction finds the file and writes nothing.
    PreferClass again;
    EXPECT_EQ(mModel.writes, 1);
}

// One row of the table. The check also receives the hook, because robot-type keys are handed to it
// and leave nothing to compare in PreferClass.
struct ReadCase {
    const char* name;
    QByteArray content;
    std::function<void(const PreferClass&, const FakeModel3D&)> check;
};

TEST_F(PreferTest, HandEditedFilesReadToTheExpectedFields) {
    const QList<ReadCase> cases = {
        {"lower-case key", "textblack\n1\n2\n3\n",
         [](const PreferClass& p, const FakeModel3D&) { EXPECT_EQ(p.mTextBlack, MakeColor(1, 2, 3)); }},
        {"NotShowDiplomatic takes only TRUE", "NotShowDiplomatic\n1\n",
         [](const PreferClass& p, const FakeModel3D&) { EXPECT_FALSE(p.mNotShowDiplomatic); }},
        {"NotShowDiplomatic YES is false", "NotShowDiplomatic\nYES\n",
         [](const PreferClass& p, const FakeModel3D&) { EXPECT_FALSE(p.mNotShowDiplomatic); }},
        {"NotShowDiplomatic lower-case true", "NotShowDiplomatic\ntrue\n",
         [](const PreferClass& p, const FakeModel3D&) { EXPECT_TRUE(p.mNotShowDiplomatic); }},
        {"other Booleans take 1 and yes", "ETxERxXON\n1\nETxERxCTS\nyes\nETxERxDTR\nTrue\nCanLabelSort\nno\n",
         [](const PreferClass& p, const FakeModel3D&) {
             // These keys accept 1, yes and True, whereas NotShowDiplomatic in the cases above
             // turns true only for the word true, in either case of letters.
             EXPECT_TRUE(p.mETxERxXON);
             EXPECT_TRUE(p.mETxERxCTS);
             EXPECT_TRUE(p.mETxERxDTR);
             EXPECT_FALSE(p.mCanLabelSort);
         }},
        {"BlueSMiRF after ConnectType wins", "ConnectType\n1\nBlueSMiRF\nTRUE\n",
         [](const PreferClass& p, const FakeModel3D&) { EXPECT_EQ(p.mConnectType, 2); }},
        {"ConnectType after BlueSMiRF wins", "BlueSMiRF\nTRUE\nConnectType\n1\n",
         [](const PreferClass& p, const FakeModel3D&) { EXPECT_EQ(p.mConnectType, 1); }},
        {"BlueSMiRF FALSE changes nothing", "ConnectType\n1\nBlueSMiRF\nFALSE\n",
         [](const PreferClass& p, const FakeModel3D&) { EXPECT_EQ(p.mConnectType, 1); }},
        {"stray line before a key", "garbage here\nTextKeywords\n9\n8\n7\n",
         [](const PreferClass& p, const FakeModel3D&) { EXPECT_EQ(p.mTextKeywords, MakeColor(9, 8, 7)); }},
        {"a font named like a key is a value", "SrcTextFont\nTextBlack\nSrcTextSize\n9\n",
         [](const PreferClass& p, const FakeModel3D&) {
             // The line after SrcTextFont is its value even when it spells a key. Taken as a key,
             // TextBlack would swallow "SrcTextSize" and "9" as colour components and give (0, 9,
             // 0), and the size would be lost.
             EXPECT_EQ(p.mSrcTextFont, QStringLiteral("TextBlack"));
             EXPECT_EQ(p.mSrcTextSize, 9);
             EXPECT_EQ(p.mTextBlack, MakeColor(0, 0, 0));
         }},
        {"truncated CmdWinPos", "CmdWinPos\n12\n",
         [](const PreferClass& p, const FakeModel3D&) {
             // Only the first of the four numbers is present; the lines missing past the end of
             // the file count as 0.
             EXPECT_EQ(p.mCmdWinLeft, 12);
             EXPECT_EQ(p.mCmdWinTop, 0);
             EXPECT_EQ(p.mCmdWinWidth, 0);
             EXPECT_EQ(p.mCmdWinHeight, 0);
         }},
        {"numbers read as their leading digits", "SrcTextSize\n 16pt\nHexTextSize\nbig\nKVTouchSensor\n-3\n2\n\nx\n",
         [](const PreferClass& p, const FakeModel3D&) {
             // " 16pt" gives 16: the blank is skipped and reading stops at the p. "big" has no
             // digits and gives 0. KVTouchSensor takes four lines, -3, 2, an empty one and x; the
             // empty line is a value of 0 and is not skipped.
             EXPECT_EQ(p.mSrcTextSize, 16);
             EXPECT_EQ(p.mHexTextSize, 0);
             EXPECT_EQ(p.mTouchSensorPort, (std::array<int, 4>{-3, 2, 0, 0}));
         }},
        {"RBTReqests 0 gives one request", "RBTReqests\n0\nop\ndata\nCanLabelSort\nTRUE\n",
         [](const PreferClass& p, const FakeModel3D&) {
             // The number is the last index, not the count: 0 means the indexes 0 to 0, so one
             // opcode line and one data line. CanLabelSort being read shows that exactly those two
             // lines were taken.
             EXPECT_EQ(p.mRBTReqestOpcode, QStringList{QStringLiteral("op")});
             EXPECT_EQ(p.mRBTReqestData, QStringList{QStringLiteral("data")});
             EXPECT_TRUE(p.mCanLabelSort);
         }},
        {"RBTReqests -1 consumes no line", "RBTReqests\n-1\nCanLabelSort\nTRUE\n",
         [](const PreferClass& p, const FakeModel3D&) {
             // The range 0 to -1 is empty, so the next line is a key again. Had one pair been
             // taken, CanLabelSort and TRUE would have become its opcode and data.
             EXPECT_TRUE(p.mRBTReqestOpcode.isEmpty());
             EXPECT_TRUE(p.mCanLabelSort);
         }},
        {"a second RBTReqests block replaces the first", "RBTReqests\n0\na\nb\nRBTReqests\n0\nc\nd\n",
         [](const PreferClass& p, const FakeModel3D&) {
             EXPECT_EQ(p.mRBTReqestOpcode, QStringList{QStringLiteral("c")});
             EXPECT_EQ(p.mRBTReqestData, QStringList{QStringLiteral("d")});
         }},
        {"huge RBTReqests count stops at the end of the file", "RBTReqests\n2000000000\nop\ndata\nop2\n",
         [](const PreferClass& p, const FakeModel3D&) {
             // The count asks for two billion pairs but three lines follow: op with data, then op2
             // with nothing. The lists grow by the lines present, and the missing data becomes an
             // empty string so that both lists keep the same length.
             EXPECT_EQ(p.mRBTReqestOpcode.size(), 2);
             EXPECT_EQ(p.mRBTReqestData.size(), 2);
             EXPECT_EQ(p.mRBTReqestData.at(1), QString());
         }},
        {"CR and CR LF line ends", "TextNotice\r1\r\n2\r3\r\nConnectType\r\n1\r",
         [](const PreferClass& p, const FakeModel3D&) {
             // CR LF has to count as one break. Counted as two, the 1 would be followed by an
             // empty line and the colour would come out as (1, 0, 2).
             EXPECT_EQ(p.mTextNotice, MakeColor(1, 2, 3));
             EXPECT_EQ(p.mConnectType, 1);
         }},
        {"colour components are clamped", "TextStrings\n300\n-4\n7\n",
         [](const PreferClass& p, const FakeModel3D&) { EXPECT_EQ(p.mTextStrings, MakeColor(255, 0, 7)); }},
        {"robot-type keys go to the configuration, type numbers clamped",
         "DefaultRoboTypeX\n9\nUboundRoboTypeX\n-2\nRoboNnameX\nA\nB\nC\nD\n",
         [](const PreferClass&, const FakeModel3D& m) {
             // ASSERT leaves only this lambda, which is enough to keep the at() calls below off a
             // short list.
             ASSERT_EQ(m.xKeys.size(), 3);
             EXPECT_EQ(m.xKeys.at(0).first, QStringLiteral("DefaultRoboTypeX"));
             // The hook receives text that is already clamped: 9 arrives as "3" and -2 as "0".
             EXPECT_EQ(m.xKeys.at(0).second, QStringList{QStringLiteral("3")});
             EXPECT_EQ(m.xKeys.at(1).second, QStringList{QStringLiteral("0")});
             EXPECT_EQ(m.xKeys.at(2).second.size(), 4);
         }},
        {"a truncated robot-type record hands over what is there", "accelometersimulatorx2\n1\n2\n",
         [](const PreferClass&, const FakeModel3D& m) {
             ASSERT_EQ(m.xKeys.size(), 1);
             // Unlike the numeric fields, a short record is not filled up with zeros; the hook
             // gets the two lines and must cope with the smaller list.
             EXPECT_EQ(m.xKeys.at(0).second.size(), 2);
         }},
        {"empty file keeps the defaults", "",
         [](const PreferClass& p, const FakeModel3D&) {
             EXPECT_EQ(p.mETxERxBaudValue, 19200);
             EXPECT_EQ(p.mSrcTextFont, QStringLiteral("Monaco"));
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook outlives the cases while the PreferClass is new in each round, so keys noted by
        // an earlier case would spoil the size checks.
        mModel.xKeys.clear();
        auto p = readFrom(c.content);
        c.check(*p, mModel);
    }
}

TEST_F(PreferTest, ReadDataRebuildsMotorNamesAndSlopesAfterTheModelFile) {
    // Set before reading, because ReadData builds gMotorName from servoNames.
    mModel.names0 = QStringLiteral("Ankle");
    auto p = readFrom("ConnectType\n1\n");
    EXPECT_EQ(mModel.reads, 1);
    EXPECT_EQ(mModel.slopes, 1);
    // A named servo gives its number, a colon and the name; an empty name gives the number alone,
    // without the colon.
    EXPECT_EQ(gMotorName[0][0], QStringLiteral("#0: Ankle"));
    EXPECT_EQ(gMotorName[0][1], QStringLiteral("#1"));
}

TEST_F(PreferTest, SaveThenReadRestoresEveryField) {
    PreferClass p;
    // The first nine colours use the numbers 1 to 27 without a repeat, so two swapped keys or
    // channels cannot cancel out unnoticed.
    p.mTextKeywords = MakeColor(1, 2, 3);
    p.mTextStrings = MakeColor(4, 5, 6);
    p.mTextNumbers = MakeColor(7, 8, 9);
    p.mTextMarker = MakeColor(10, 11, 12);
    p.mTextComments = MakeColor(13, 14, 15);
    p.mTextOperator = MakeColor(16, 17, 18);
    p.mTextValiable = MakeColor(19, 20, 21);
    p.mTextBlack = MakeColor(22, 23, 24);
    p.mTextConditional = MakeColor(25, 26, 27);
    p.mTextNotice = MakeColor(255, 254, 253);
    p.mPortInfo = SerialPortInfo{QStringLiteral("ttyUSB0"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB0")};
    p.mETxERxPortInfo = SerialPortInfo{QStringLiteral("ttyS1"), QStringLiteral("in\\drv"), QString()};
    p.mCmdWinLeft = -5;
    p.mCmdWinTop = 6;
    p.mCmdWinWidth = 700;
    p.mCmdWinHeight = 800;
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end. The line breaks and the byte 0xff could not stand unencoded in a line-based UTF-8
    // file.
    p.mPageSetting = QByteArray("\x00\x01page\xff\n\r", 9);
    p.mHexTextFont = QStringLiteral("DejaVu Sans Mono");
    p.mHexTextSize = 9;
    p.mSrcTextFont = QStringLiteral("ＭＳ ゴシック");
    p.mSrcTextSize = 16;
    p.mNotShowDiplomatic = true;
    p.mETxERxBaudIndex = 7;
    p.mETxERxXON = true;
    p.mETxERxCTS = true;
    p.mETxERxDTR = true;
    p.mETxERxBaudValue = 115200;
    p.mNotAutoDisconnect = true;
    for (int i = 0; i < 24; ++i) p.mLastZeroSettings[i] = 50 + i;
    p.mConnectType = 1;
    p.mWirelessWriteSize = 32;
    p.mRBTReqestOpcode = {QStringLiteral("0x01"), QStringLiteral("two\nlines")};
    // The first value spells a key and must still come back as data. The second holds a real CR
    // followed by a backslash and the letter n, which are two ordinary characters.
    p.mRBTReqestData = {QStringLiteral("CanLabelSort"), QStringLiteral("back\\slash\r\\n")};
    p.mMotorNumHelpTag = false;
    p.mMotorNumDistanceX = 3;
    p.mMotorNumDistanceY = -4;
    p.mMotorNumOtherSide = true;
    p.mMotorNumLimitValue = true;
    p.mMotorNumJointName = false;
    p.mKVSpeechRecognition = {true, false, true, false};
    p.mSpeechRecognitionONOFF = 2;
    p.mTouchSensorPort = {0, 1, -1, 3};
    p.mCanLabelSort = true;
    rbPadModule::gGIM_SelectDeviceName = QStringLiteral("Pad\r\nX");
    rbPadModule::gGIM_SelectFileName = QStringLiteral("pad.txt");
    rbPadModule::gGIM_SelectControl = 2;
    ASSERT_TRUE(p.WriteData());

    // Without clearing the globals, the checks on the pad selection would pass even if ReadData
    // never touched them.
    rbPadModule::gGIM_SelectDeviceName.clear();
    rbPadModule::gGIM_SelectFileName.clear();
    rbPadModule::gGIM_SelectControl = 0;
    PreferClass q;
    q.ReadData();
    // Compares what both objects would write. The texts with line breaks match as well, so
    // SettingsLines already gives blanks for p, whose fields still hold the breaks. The checks
    // after it look at the fields, since an error in SettingsLines could appear on both sides.
    EXPECT_EQ(q.SettingsLines(), p.SettingsLines());
    EXPECT_EQ(q.mPageSetting, p.mPageSetting);
    // Line breaks become blanks; backslashes stay as they are.
    EXPECT_EQ(q.mRBTReqestOpcode, QStringList({QStringLiteral("0x01"), QStringLiteral("two lines")}));
    EXPECT_EQ(q.mRBTReqestData, QStringList({QStringLiteral("CanLabelSort"), QStringLiteral("back\\slash \\n")}));
    EXPECT_EQ(q.mETxERxPortInfo, p.mETxERxPortInfo);
    EXPECT_EQ(q.mSrcTextFont, p.mSrcTextFont);
    EXPECT_EQ(rbPadModule::gGIM_SelectDeviceName, QStringLiteral("Pad X")) << "a line break becomes a blank";
    EXPECT_EQ(rbPadModule::gGIM_SelectControl, 2);
    EXPECT_TRUE(q.mMotorNumOtherSide);
    EXPECT_FALSE(q.mMotorNumJointName);
}

TEST_F(PreferTest, TextValueWithLineBreakCannotShiftTheFollowingKeys) {
    PreferClass p;
    // Written with its line breaks, this font would end at "Font", and the rest would be read as a
    // TextBlack key with the colour (1, 2, 3).
    p.mSrcTextFont = QStringLiteral("Font\nTextBlack\n1\n2\n3");
    ASSERT_TRUE(p.WriteData());
    PreferClass q;
    q.ReadData();
    EXPECT_EQ(q.mSrcTextFont, QStringLiteral("Font TextBlack 1 2 3"));
    EXPECT_EQ(q.mTextBlack, MakeColor(0, 0, 0));
    EXPECT_EQ(q.mSrcTextSize, 14);
}

TEST_F(PreferTest, TextValuesAreWrittenAndReadAsTheyStand) {
    struct Row {
        const char* what;
        QString value;
        QString line;  // on disk, and what is read back
    } rows[] = {
        {"backslashes", QStringLiteral("C:\\dir\\x"), QStringLiteral("C:\\dir\\x")},
        {"a backslash before n", QStringLiteral("Mono\\new"), QStringLiteral("Mono\\new")},
        {"a doubled backslash", QStringLiteral("a\\\\b"), QStringLiteral("a\\\\b")},
        {"LF", QStringLiteral("a\nb"), QStringLiteral("a b")},
        {"CR LF", QStringLiteral("a\r\nb"), QStringLiteral("a b")},
        {"CR and backslash r", QStringLiteral("a\r\\r"), QStringLiteral("a \\r")},
    };
    for (const Row& r : rows) {
        PreferClass p;
        // From the second row on, the file of the row before is still there, so each row changes
        // the font in an otherwise complete file.
        p.ReadData();
        p.mSrcTextFont = r.value;
        ASSERT_TRUE(p.WriteData()) << r.what;
        const QStringList lines = SplitSettingsLines(readAll(prefFile()));
        const qsizetype key = lines.indexOf(QStringLiteral("SrcTextFont"));
        ASSERT_GE(key, 0) << r.what;
        // value() gives an empty string when the key is the last line, where at() would stop the
        // program.
        EXPECT_EQ(lines.value(key + 1), r.line) << r.what;
        PreferClass q;
        q.ReadData();
        EXPECT_EQ(q.mSrcTextFont, r.line) << r.what;
        EXPECT_EQ(q.mSrcTextSize, p.mSrcTextSize) << r.what << ": the keys after it";
    }
}

TEST_F(PreferTest, FileOfAnEarlierBuildWithDoubledBackslashesReadsWithoutAnyLineBreak) {
    // An earlier build wrote "Mono\\new" for the font "Mono\new": read as it
    // stands, the value keeps every character and never gains a line break.
    PreferClass p;
    ASSERT_TRUE(p.WriteData());
    QStringList lines = SplitSettingsLines(readAll(prefFile()));
    const qsizetype key = lines.indexOf(QStringLiteral("SrcTextFont"));
    ASSERT_GE(key, 0);
    // Four backslashes in the source are two in the file. The reader must neither halve them nor
    // take the second one and the n for a line break.
    lines[key + 1] = QStringLiteral("Mono\\\\new");
    QFile f(prefFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    // Closing flushes the buffer; f is still in scope when q reads, so without it q might find an
    // incomplete file.
    f.close();
    PreferClass q;
    q.ReadData();
    EXPECT_EQ(q.mSrcTextFont, QStringLiteral("Mono\\\\new"));
    EXPECT_FALSE(q.mSrcTextFont.contains(QLatin1Char('\n')));
    EXPECT_EQ(q.mSrcTextSize, p.mSrcTextSize);
}

TEST_F(PreferTest, WithoutSettingsFolderNothingIsWritten) {
    // Both folders are pointed at a path that becomes an ordinary file, so no settings folder can
    // be made below it.
    SpecialFolders::setOverride(SpecialFolders::Preferences, mHome.path() + QStringLiteral("/file"));
    SpecialFolders::setOverride(SpecialFolders::Documents, mHome.path() + QStringLiteral("/file"));
    writeAll(mHome.path() + QStringLiteral("/file"), "not a folder");
    PreferClass p;
    EXPECT_TRUE(p.mFile.isEmpty());
    EXPECT_FALSE(p.WriteData());
    p.ReadData();
    EXPECT_EQ(mModel.writes, 0);
    EXPECT_EQ(mModel.reads, 0);
    // Files are still listed for the run; nothing is remembered.
    const QString doc = mHome.path() + QStringLiteral("/a.bas");
    writeAll(doc, "x");
    PushOpenRecent(doc);
    // The entry is compared with the resolved path, because a temporary directory may itself lie
    // behind a symbolic link.
    EXPECT_EQ(gRecent.entries(), QStringList{platform::ResolvedPath(doc)});
    EXPECT_TRUE(platform::Log::lines().isEmpty());
}

// --- recent files -----------------------------------------------------------

class RecentTest : public PreferTest {
protected:
    // The name may contain slashes: mkpath makes the folders of the whole path, which the test of
    // a line break in a file name needs.
    QString makeFile(const QString& name) {
        const QString path = mHome.path() + QStringLiteral("/docs/") + name;
        QDir().mkpath(QFileInfo(path).path());
        writeAll(path, "x");
        return path;
    }
    // The piece after the last line break is dropped. A missing file gives an empty list, because
    // splitting empty text yields one empty piece, which goes the same way.
    QStringList recentFileLines() {
        QStringList lines = QString::fromUtf8(readAll(folder() + QStringLiteral("/OpenRecent.prf"))).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
};

TEST_F(RecentTest, ARecentListThatCannotBeWrittenLogsOneLineAStart) {
    gPref = std::make_unique<PreferClass>();
    QStringList opened;
    for (int i = 0; i < 3; ++i) {
        opened << makeFile(QStringLiteral("r%1.bas").arg(i));
        PushOpenRecent(opened.last());
    }
    const QStringList lines = recentFileLines();
    gRecent.clear();
    platform::Log::clear();
    {
        testsupport::FileSizeLimit full(8);  // a full disk
        gPref->ReadOpenRecent();
        // The new document holds one byte and fits under the limit of 8, so it can be made while
        // the list beside it cannot be saved.
        PushOpenRecent(makeFile(QStringLiteral("later.bas")));
    }
    EXPECT_EQ(gRecent.entries().size(), 4) << "every entry is listed for this run";
    ASSERT_EQ(platform::Log::lines().size(), 1);
    EXPECT_TRUE(platform::Log::lines().first().startsWith("The settings file " + folder() + "/OpenRecent.prf could not be saved ("))
        << platform::Log::lines().first().toStdString();
    EXPECT_EQ(recentFileLines(), lines) << "the file on disk stays as it was";
}

TEST_F(PreferTest, SettingsWriteOnAFullDiskFailsAndKeepsTheOldFile) {
    PreferClass p;
    p.ReadData();
    const QByteArray before = readAll(prefFile());
    // The old file must be larger than the limit of 64 bytes used below, or the new one might fit
    // and the save would succeed.
    ASSERT_GT(before.size(), 64);
    platform::Log::clear();
    p.mConnectType = 2;
    {
        testsupport::FileSizeLimit full(64);
        EXPECT_FALSE(p.WriteData());
    }
    EXPECT_EQ(readAll(prefFile()), before);
    ASSERT_EQ(platform::Log::lines().size(), 1);
    EXPECT_TRUE(platform::Log::lines().first().startsWith("The settings file " + prefFile() + " could not be saved ("))
        << platform::Log::lines().first().toStdString();
    // The first write came from building p on an empty folder, the second from the failed
    // WriteData.
    EXPECT_EQ(mModel.writes, 2);  // the 3D-model file is still asked to be written
}

TEST_F(RecentTest, ThirtyOneFilesKeepTheNewestThirtyOldestFirstAndRestartShowsThemNewestFirst) {
    gPref = std::make_unique<PreferClass>();
    QStringList opened;
    for (int i = 0; i < 31; ++i) {
        opened << makeFile(QStringLiteral("f%1.bas").arg(i, 2, 10, QLatin1Char('0')));
        PushOpenRecent(opened.last());
    }
    EXPECT_EQ(gRecent.entries().size(), 31);
    // The limit of thirty holds for the file, not for the running list: gRecent has all 31 while
    // the file has lost f00, the oldest.
    EXPECT_EQ(recentFileLines(), opened.mid(1));

    // Restart with one of them deleted meanwhile.
    QFile::remove(opened.at(5));
    gRecent.clear();
    gPref = std::make_unique<PreferClass>();
    gPref->ReadOpenRecent();
    QStringList want = opened.mid(1);
    want.removeAll(opened.at(5));
    // The file runs oldest first and the list newest first, so the expected order is turned round.
    std::reverse(want.begin(), want.end());
    EXPECT_EQ(gRecent.entries(), want);
    // Thirty lines less the deleted f05: reading also takes vanished files out of the file on
    // disk.
    EXPECT_EQ(recentFileLines().size(), 29);
}

TEST_F(RecentTest, AListedFileIsNotMovedNorRewrittenAndCaseMakesTwoFiles) {
    gPref = std::make_unique<PreferClass>();
    // Needs a file system that tells upper from lower case; elsewhere both names would be the same
    // file.
    const QString a = makeFile(QStringLiteral("Walk.bas"));
    const QString b = makeFile(QStringLiteral("walk.bas"));
    PushOpenRecent(a);
    PushOpenRecent(b);
    EXPECT_EQ(gRecent.entries(), (QStringList{b, a}));
    // Serves as a probe: if either push below saved the list, the file would be back.
    QFile::remove(folder() + QStringLiteral("/OpenRecent.prf"));
    PushOpenRecent(a);
    PushOpenRecent(mHome.path() + QStringLiteral("/docs/../docs/Walk.bas"));
    EXPECT_EQ(gRecent.entries(), (QStringList{b, a}));
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/OpenRecent.prf")));
}

TEST_F(RecentTest, HandMadeListWithMoreThanThirtyLinesIsRewrittenWithTheNewestThirty) {
    gPref = std::make_unique<PreferClass>();
    QStringList paths;
    for (int i = 0; i < 35; ++i) paths << makeFile(QStringLiteral("g%1.bas").arg(i));
    // Three lines that must be dropped: a relative path, an empty line and a file that does not
    // exist. The real paths follow with CR LF ends.
    QByteArray content = "relative/path.bas\n\n/no/such/file.bas\n";
    for (const QString& p : paths) content += p.toUtf8() + "\r\n";
    writeAll(folder() + QStringLiteral("/OpenRecent.prf"), content);
    gPref->ReadOpenRecent();
    EXPECT_EQ(gRecent.entries().size(), 35);
    // With 35 valid paths, the newest thirty begin at index 5, which is g5.bas.
    EXPECT_EQ(recentFileLines(), paths.mid(5));
}

TEST_F(RecentTest, AFileNameWithALineBreakCannotAddOtherPathsToTheList) {
    gPref = std::make_unique<PreferClass>();
    const QString other = makeFile(QStringLiteral("other.bas"));
    // ".../docs/x", a line break, then the whole path of other.bas.
    const QString tricky = makeFile(QStringLiteral("x\n") + other);
    ASSERT_TRUE(QFileInfo::exists(tricky));
    PushOpenRecent(tricky);
    EXPECT_EQ(gRecent.entries(), QStringList{platform::ResolvedPath(tricky)});
    // The path is listed for this run but not saved, since on disk its second line would read as
    // the path of other.bas.
    EXPECT_TRUE(recentFileLines().isEmpty());
    gRecent.clear();
    gPref->ReadOpenRecent();
    EXPECT_TRUE(gRecent.entries().isEmpty());
}

TEST(RecentEntryText, LongPathsShowTheirLastCharacters) {
    const QString p128 = QStringLiteral("/") + QString(127, QLatin1Char('a'));
    const QString p129 = QStringLiteral("/b") + QString(127, QLatin1Char('a'));
    EXPECT_EQ(RecentEntryText(p128), p128);
    // 129 characters are one too many: the last 128 stay, only the leading slash goes, and the
    // three dots make 131.
    EXPECT_EQ(RecentEntryText(p129), QStringLiteral("...") + p129.right(128));
    EXPECT_EQ(RecentEntryText(p129).size(), 131);
}

}  // namespace
