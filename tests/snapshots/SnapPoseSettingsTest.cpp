// Snapshot settings under the test's own HOME: the first start's file, the
// tolerant reader, and write then read.
#include "app/core/SnapPoseModule.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace SnapPoseModule;

// The expected location is built here from the home directory, apart from the module, so comparing
// it with gSnapPrefer checks the module's own choice. The tests delete and overwrite what lies
// under this path, so HOME must point to a scratch directory.
QString PreferPath() {
    return QDir::homePath() + QStringLiteral("/.config/Tavisk Utilities/KV7Snap/KV7Snap.prf");
}

// Opening with WriteOnly empties the old file, and the QFile closes on return, so the next
// ReadPrefer sees just these bytes. The settings folder must exist already, which is why
// InitSnapPose runs first. A failed ASSERT leaves this helper only; the calling test goes on.
void WriteSettings(const QByteArray& text) {
    QFile f(PreferPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QString DefaultFolder() { return QDir::homePath() + QStringLiteral("/Pictures/KV7Snap"); }

}  // namespace

TEST(SnapSettings, FirstStartWritesTheDefaultsAndMakesTheFolders) {
    // Both folders go before InitSnapPose, otherwise settings or a snapshot folder from an earlier
    // run would hide whether this start makes them.
    QDir(QDir::homePath() + QStringLiteral("/.config/Tavisk Utilities")).removeRecursively();
    QDir(DefaultFolder()).removeRecursively();
    InitSnapPose();
    EXPECT_TRUE(QFileInfo(DefaultFolder()).isDir());
    EXPECT_EQ(gSnapPrefer, PreferPath());
    QFile f(PreferPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is pairs of lines, a key and then its value: booleans as 1 or 0, the colour as
    // decimal red/green/blue. The comparison is exact, so the order of the keys and the final line
    // break count too.
    const QString expected = QStringLiteral(
                                 "gSnapPoseBold\n1\ngSnapPoseItalic\n0\ngSnapPoseUnderline\n0\ngSnapPoseFolder\n%1\n"
                                 "gSnapPoseQuality\n75\ngSnapPosePicSize\n200\ngSnapPoseTextFont\nSystem\n"
                                 "gSnapPoseTextSize\n16\ngSnapPoseTextColor\n255/0/0\ngSnapPoseDrawWidth\n180\n"
                                 "gSnapPoseX\n10\ngSnapPoseY\n20\n")
                                 .arg(DefaultFolder());
    EXPECT_EQ(QString::fromUtf8(f.readAll()), expected);
}

TEST(SnapSettings, TheReaderTakesWhatAPersonMightWrite) {
    InitSnapPose();
    QFile plain(QDir::homePath() + QStringLiteral("/plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Each row gives raw bytes, so \n, \r\n and a lone \r reach the reader unchanged, and a
    // condition on the globals afterwards. Numbers are cut and then limited: 300/-4/7.9 becomes
    // 255, 0 and 7, hence 0xFF0007, and quality 250.7 ends at 100. A colour part that is left out
    // counts as 0.
    const struct {
        const char* what;
        QByteArray file;
        std::function<bool()> holds;
    } rows[] = {
        {"reordered, key in capitals", "gSnapPoseX\n12\nGSNAPPOSEQUALITY\n90\n", [] { return gSnapPoseQuality == 90 && gSnapPoseX == 12; }},
        {"bold YES", "gSnapPoseBold\nYES\n", [] { return gSnapPoseBold; }},
        {"bold 2", "gSnapPoseBold\n2\n", [] { return !gSnapPoseBold; }},
        {"bold on", "gSnapPoseBold\non\r\n", [] { return !gSnapPoseBold; }},
        {"colour 0/128", "gSnapPoseTextColor\r0/128\r", [] { return gSnapPoseTextColor == 0x008000; }},
        {"colour over 255", "gSnapPoseTextColor\n300/-4/7.9\n", [] { return gSnapPoseTextColor == 0xFF0007; }},
        {"X 12px", "gSnapPoseX\n12px\n", [] { return gSnapPoseX == 12; }},
        {"X abc", "gSnapPoseX\nabc\n", [] { return gSnapPoseX == 10; }},
        {"quality 0", "gSnapPoseQuality\n0\n", [] { return gSnapPoseQuality == 25; }},
        {"quality 250.7", "gSnapPoseQuality\n250.7\n", [] { return gSnapPoseQuality == 100; }},
        {"size, width, Y", "gSnapPoseTextSize\n2\ngSnapPoseDrawWidth\n999\ngSnapPoseY\n55.9\n",
         [] { return gSnapPoseTextSize == 6 && gSnapPoseDrawWidth == 180 && gSnapPoseY == 55; }},
        {"folder Not Exists", "gSnapPoseFolder\nNot Exists\n", [] { return gSnapPoseFolder == DefaultFolder(); }},
        {"folder naming a file", "gSnapPoseFolder\n" + plain.fileName().toUtf8() + "\n",
         [] { return gSnapPoseFolder == DefaultFolder(); }},
        {"folder that exists", "gSnapPoseFolder\n" + QDir::homePath().toUtf8() + "\n",
         [] { return gSnapPoseFolder == QDir::homePath(); }},
        {"final key line alone", "gSnapPoseX\n50\ngSnapPoseTextFont\n", [] { return gSnapPoseX == 50 && gSnapPoseTextFont.isEmpty(); }},
        {"unknown key skipped", "gSomething\n1\ngSnapPoseItalic\ntrue\n", [] { return gSnapPoseItalic; }},
    };
    for (const auto& r : rows) {
        // This also reads the file the row before left behind. So "X abc" starts with X at 12 from
        // "12px", and its 10 shows that text without a number does not just leave the old value
        // standing.
        InitSnapPose();  // defaults, then the file
        WriteSettings(r.file);
        ReadPrefer();
        EXPECT_TRUE(r.holds()) << r.what;
    }
    EXPECT_TRUE(StrToBool("TRUE"));
    EXPECT_EQ(BoolToStr(false), "0");
    EXPECT_EQ(ColorToStr(0x0A0B0C), "10/11/12");
    // The missing third part is blue: 1 and 2 fill red and green, giving 0x010200.
    EXPECT_EQ(StrToColor("1/2"), 0x010200u);
}

TEST(SnapSettings, WriteThenReadGivesEveryValueBack) {
    InitSnapPose();
    // Every value from here on differs from the one a first start writes, so a setting lost on the
    // way shows up as its default.
    gSnapPoseBold = false;
    gSnapPoseItalic = true;
    gSnapPoseUnderline = true;
    // The folder has to exist, because the reader puts the default in place of one that does not.
    gSnapPoseFolder = QDir::homePath();
    gSnapPoseQuality = 33;
    gSnapPosePicSize = 400;
    gSnapPoseTextFont = QStringLiteral("Noto Sans CJK JP");
    gSnapPoseTextSize = 24;
    // Three different bytes, so swapped colour channels would be noticed.
    gSnapPoseTextColor = 0x123456;
    gSnapPoseDrawWidth = 150;
    gSnapPoseX = 11;
    gSnapPoseY = 170;
    ASSERT_TRUE(WritePrefer());
    // Puts the defaults back before reading, so the values checked below can only have come from
    // the file.
    InitSnapPose();
    EXPECT_FALSE(gSnapPoseBold);
    EXPECT_TRUE(gSnapPoseItalic);
    EXPECT_TRUE(gSnapPoseUnderline);
    EXPECT_EQ(gSnapPoseFolder, QDir::homePath());
    EXPECT_EQ(gSnapPoseQuality, 33);
    EXPECT_EQ(gSnapPosePicSize, 400);
    EXPECT_EQ(gSnapPoseTextFont, "Noto Sans CJK JP");
    EXPECT_EQ(gSnapPoseTextSize, 24);
    EXPECT_EQ(gSnapPoseTextColor, 0x123456u);
    EXPECT_EQ(gSnapPoseDrawWidth, 150);
    EXPECT_EQ(gSnapPoseX, 11);
    EXPECT_EQ(gSnapPoseY, 170);
}

TEST(SnapSettings, AFailedWriteSaysSoAndKeepsTheValues) {
    InitSnapPose();
    // A folder where the settings file should be: it cannot be replaced.
    QFile::remove(PreferPath());
    ASSERT_TRUE(QDir().mkpath(PreferPath()));
    // Emptied first, so the last line looked at below belongs to this failed write.
    platform::Log::clear();
    gSnapPoseQuality = 42;
    EXPECT_FALSE(WritePrefer());
    EXPECT_EQ(gSnapPoseQuality, 42);
    ASSERT_FALSE(platform::Log::lines().isEmpty());
    EXPECT_TRUE(platform::Log::lines().last().startsWith("The settings file " + PreferPath() + " could not be saved ("));
    // Clears the way again, since a folder left here would keep later tests from writing their
    // settings.
    QDir(PreferPath()).removeRecursively();
    // Only a folder is shown as the snapshot folder.
    gSnapPoseFolder = QDir::homePath();
    EXPECT_EQ(SnapshotFolderToShow(), QDir::homePath());
}
