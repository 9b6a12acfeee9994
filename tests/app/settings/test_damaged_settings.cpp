// Every settings reader against the damage a file meets (a cut, a short
// file, a name in Shift-JIS, a file far too large): each tells it once,
// naming the file, leaves the file on disk as it was, and its next save
// keeps the damaged file beside the new one (the game-pad settings and the
// Help links are the user's own files, which the program does not save
// unasked).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/core/HelpLinks.h"
#include "app/core/PreferClass.h"
#include "app/core/RecentFiles.h"
#include "app/core/SnapPoseModule.h"
#include "gamepad/PadSettingFile.h"
#include "model3d/Robo3DPrefer.h"
#include "model3d/Robo3DPrefsHook.h"
#include "model3d/robo3D.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"
#include "platform/TextEncoding.h"
#include "remote/KV7ControllerRCPreferClass.h"
#include "servosetup/KV7ZeroPreferClass.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

using platform::SpecialFolders;

namespace {

const QString kName = QStringLiteral("右肩ピッチ");

QByteArray readAll(const QString& path) { return testsupport::FileBytes(path); }
void writeAll(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(testsupport::PutFile(path, bytes)) << path.toStdString(); }

// One settings file as the program reads and saves it.
struct Reader {
    const char* name;
    std::function<QString()> path;
    // Makes the clean file as the program writes it (a first start).
    std::function<void()> firstStart;
    // The program's start-up read.
    std::function<void()> start;
    // The user's next save of these settings; empty: the program never writes the file.
    std::function<bool()> save;
    // The line of the clean file that holds a name (for the Shift-JIS case).
    std::function<qsizetype(const QStringList& lines)> nameLine;
    bool hasRecords = true;  // a list of records with a fixed number of lines
    // What the user is told; empty: the Log window's lines that name the file.
    std::function<QStringList()> told;
};

class DamagedSettings : public ::testing::Test {
protected:
    void SetUp() override { robo3D::InstallPrefsHook(); }
    void TearDown() override { reset(); }
    void reset() {
        mHome.reset();
        SpecialFolders::clearOverrides();
        robo3D::ForgetModel3DPreferSession();
        dazaRorirUtil::gPref.reset();
        dazaRorirUtil::gRecent.clear();
        mZero.reset();
        mRC.reset();
    }
    void freshHome() {
        reset();
        mHome = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(mHome->isValid());
        for (auto kind : {SpecialFolders::Preferences, SpecialFolders::Documents, SpecialFolders::Pictures})
            SpecialFolders::setOverride(kind, mHome->path());
        platform::Log::clear();
    }
    QString home() const { return mHome->path(); }
    QString madeFile(const QString& name) {
        const QString path = QDir(home()).filePath(name);
        writeAll(path, "x");
        return path;
    }
    void startSettings() {
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        dazaRorirUtil::gPref->ReadData();
    }

    QList<Reader> readers() {
        using namespace dazaRorirUtil;
        const QString basic = QStringLiteral("/Tavisk Utilities/KV7Basic/");
        return {
            {"KV7Basic.Pref", [this, basic] { return home() + basic + "KV7Basic.Pref"; },
             [this] { startSettings(); }, [this] { startSettings(); }, [] { return Pref().WriteData(); },
             [](const QStringList& l) { return l.indexOf("SrcTextFont") + 1; }},
            {"KV7Robo3D.prf", [this] { return home() + "/Tavisk Utilities/KV7Robo3D/KV7Robo3D.prf"; },
             [] { robo3D::ReadModel3DPrefer(); },
             [] {
                 robo3D::ForgetModel3DPreferSession();
                 robo3D::Init();
                 robo3D::ReadModel3DPrefer();
             },
             [] { return robo3D::WriteModel3DPrefer(); },
             [](const QStringList& l) { return l.indexOf("HasDefaultStandardDataX") + 6; }},
            {"KV7Zero.Pref", [this] { return home() + "/Tavisk Utilities/KV7Zero/KV7Zero.Pref"; },
             [this] { mZero = std::make_unique<servosetup::KV7ZeroPreferClass>(); },
             [this] {
                 mZero = std::make_unique<servosetup::KV7ZeroPreferClass>();
                 mZero->ReadData();
             },
             [this] { return mZero->WriteData(); },
             [](const QStringList& l) { return l.indexOf("ZeroSettingPicX") + 1; }},
            {"KV7Controller RC2.Pref",
             [this] { return home() + "/Tavisk Utilities/KV7Controller RC/KV7Controller RC2.Pref"; },
             [this] { mRC = std::make_unique<remote::KV7ControllerRCPreferClass>(); },
             [this] {
                 mRC = std::make_unique<remote::KV7ControllerRCPreferClass>();
                 mRC->ReadData();
             },
             [this] { return mRC->WriteData(); },
             [](const QStringList& l) { return l.indexOf("ButtonHelpTag") + 1; }},
            {"KV7Snap.prf", [this] { return home() + "/Tavisk Utilities/KV7Snap/KV7Snap.prf"; },
             [] { SnapPoseModule::InitSnapPose(); }, [] { SnapPoseModule::InitSnapPose(); },
             [] { return SnapPoseModule::WritePrefer(); },
             [](const QStringList& l) { return l.indexOf("gSnapPoseTextFont") + 1; }},
            {"OpenRecent.prf", [this, basic] { return home() + basic + "OpenRecent.prf"; },
             [this] {
                 startSettings();
                 PushOpenRecent(madeFile("walk.bas"));
                 PushOpenRecent(madeFile("turn.bas"));
             },
             [this] {
                 gRecent.clear();
                 startSettings();
                 Pref().ReadOpenRecent();
             },
             [this] {
                 PushOpenRecent(madeFile("later.bas"));
                 return readAll(QDir(home() + "/Tavisk Utilities/KV7Basic").filePath("OpenRecent.prf")).contains("later.bas");
             },
             [](const QStringList&) { return 0; }, false},
            {"HelpLinks.Pref", [this, basic] { return home() + basic + "HelpLinks.Pref"; },
             [this, basic] {
                 writeAll(home() + basic + "HelpLinks.Pref", "KV7BasicManualEnglish\nhttps://manual.example.org/en/\n");
             },
             [] { HelpLinkAddress(QStringLiteral("KV7BasicManualEnglish")); }, {},
             [](const QStringList&) { return 0; }},
            // The user's own file, saved only by the editor's Save: what is
            // told is the note the editor and the control window show with
            // the file's name.
            {"a game-pad setting", [this] { return home() + "/Tavisk Utilities/pad/drive.txt"; },
             [this] {
                 gamepad::PadSettingModel m;
                 m.deviceName = "Pad";
                 m.elementLabels = {"X", "Fire"};
                 m.rules = {{"1: Fire", "1", "RCIN(1)", "0", "10"}};
                 writeAll(home() + "/Tavisk Utilities/pad/drive.txt", gamepad::WritePadSetting(m));
             },
             [this] {
                 mPadNote.clear();
                 const platform::UserFileRead read = gamepad::ReadPadSettingFile(home() + "/Tavisk Utilities/pad/drive.txt");
                 if (!read.ok()) mPadNote = read.error;
                 else gamepad::ReadPadSettingRules(read.bytes, &mPadNote);
             },
             {}, [](const QStringList& l) { return l.indexOf("DeviceName") + 1; }, true,
             [this] { return mPadNote.isEmpty() ? QStringList() : QStringList{mPadNote}; }},
        };
    }

    std::unique_ptr<QTemporaryDir> mHome;
    std::unique_ptr<servosetup::KV7ZeroPreferClass> mZero;
    std::unique_ptr<remote::KV7ControllerRCPreferClass> mRC;
    QString mPadNote;
};

// The damage, as it is made from a clean file, and the words that tell it.
struct Damage {
    const char* name;
    std::function<bool(QByteArray& bytes, const Reader&)> make;  // false: not for this reader
    QStringList told;  // the words that tell it (any of them)
};

QStringList linesOf(const QByteArray& bytes) { return QString::fromUtf8(bytes).split('\n'); }

const Damage kDamages[] = {
    {"cut in its last line",
     [](QByteArray& b, const Reader&) {
         b.chop(1);  // the line end
         if (!b.endsWith('\n') && b.size() > 1 && b.at(b.size() - 2) != '\n') b.chop(1);
         return true;
     },
     {"ends in the middle of line"}},
    {"short of its last line",
     [](QByteArray& b, const Reader& r) {
         if (!r.hasRecords) return false;  // a list is whole at any length
         b.chop(1);
         b.truncate(b.lastIndexOf('\n') + 1);
         return true;
     },
     {"lacks 1 of its lines", "is larger than the file holds"}},
    {"a name in Shift-JIS",
     [](QByteArray& b, const Reader& r) {
         QList<QByteArray> lines = b.split('\n');
         const qsizetype at = r.nameLine(linesOf(b));
         lines[at] = platform::TextEncoding::toShiftJis(kName).bytes;
         b = lines.join('\n');
         return true;
     },
     {"not in UTF-8 and read as Shift-JIS"}},
    {"larger than it can be", [](QByteArray& b, const Reader&) { b = QByteArray(); return true; },
     {"\" could not be read: at 20 MB it is larger than the largest settings file (",
      "\" could not be read: at 20 MB it is larger than the largest game-pad setting file ("}},
};

TEST_F(DamagedSettings, EveryReaderTellsTheDamageOnceAndKeepsTheFileUntilTheNextSave) {
    for (const Damage& damage : kDamages) {
        for (int row = 0;; ++row) {
            freshHome();
            const QList<Reader> all = readers();
            if (row >= all.size()) break;
            const Reader& r = all[row];
            const std::string what = std::string(r.name) + ", " + damage.name;
            r.firstStart();
            const QString path = r.path();
            QByteArray bytes = readAll(path);
            ASSERT_TRUE(bytes.endsWith('\n')) << what;
            if (!damage.make(bytes, r)) continue;
            if (bytes.isEmpty()) {
                // Far past every settings file's limit, without filling the disk.
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << what;
                ASSERT_TRUE(f.resize(20 * 1024 * 1024)) << what;
                f.close();
                bytes = readAll(path);
            } else {
                writeAll(path, bytes);
            }
            platform::Log::clear();

            r.start();
            QStringList told;
            if (r.told) told = r.told();
            else
                for (const QString& line : platform::Log::lines())
                    if (line.contains(path)) told << line;
            ASSERT_EQ(told.size(), 1) << what << "\n" << platform::Log::lines().join('\n').toStdString();
            EXPECT_TRUE(std::any_of(damage.told.begin(), damage.told.end(), [&](const QString& words) {
                return told[0].contains(words);
            })) << what << "\n" << told[0].toStdString();
            EXPECT_EQ(readAll(path), bytes) << what << ": the file stays as it is";
            if (!r.save) continue;

            platform::Log::clear();
            ASSERT_TRUE(r.save()) << what;
            EXPECT_EQ(readAll(path + ".damaged"), bytes) << what << ": the damaged file is kept beside";
            EXPECT_TRUE(platform::Log::lines().join('\n').contains("is kept as " + path + ".damaged")) << what;
            const QByteArray saved = readAll(path);
            EXPECT_FALSE(saved.contains("\xEF\xBF\xBD")) << what << ": no replacement character is written";
            if (QByteArray(damage.name).contains("Shift-JIS") && r.hasRecords) {
                EXPECT_TRUE(saved.contains(kName.toUtf8())) << what << ": the name is written back in UTF-8";
            }
            platform::Log::clear();
            r.start();
            EXPECT_TRUE(platform::Log::lines().isEmpty())
                << what << ": the saved file reads cleanly\n" << platform::Log::lines().join('\n').toStdString();
        }
    }
}

// Read again and again (the Help links are read at each choice), a damaged
// file is told once; a new damage is told again.
TEST_F(DamagedSettings, AFileReadAgainTellsItsDamageOnce) {
    freshHome();
    const QString path = home() + "/Tavisk Utilities/KV7Basic/HelpLinks.Pref";
    writeAll(path, "KV7BasicManualEnglish\n");
    for (int i = 0; i < 3; ++i) dazaRorirUtil::HelpLinkAddress(QStringLiteral("KV7BasicManualEnglish"));
    EXPECT_EQ(platform::Log::lines().size(), 1) << platform::Log::lines().join('\n').toStdString();
    writeAll(path, "KV7BasicManualEnglish\nhttps://manual.example.org/en/\nQUENTALBlogEnglish\n");
    dazaRorirUtil::HelpLinkAddress(QStringLiteral("KV7BasicManualEnglish"));
    EXPECT_EQ(platform::Log::lines().size(), 2);
}

// A file that is there but cannot be read (here: a link to memory that reads
// fail on) keeps the defaults, is told, and is not replaced without a trace.
TEST_F(DamagedSettings, ASettingsFileThatCannotBeReadIsKeptAsideAtTheNextSave) {
    freshHome();
    startSettings();
    const QString path = dazaRorirUtil::Pref().mFile;
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path));
    platform::Log::clear();
    startSettings();
    ASSERT_EQ(platform::Log::lines().size(), 1);
    EXPECT_TRUE(platform::Log::lines()[0].startsWith("The file \"" + path + "\" could not be read: "))
        << platform::Log::lines()[0].toStdString();
    EXPECT_TRUE(platform::Log::lines()[0].endsWith("The default settings are used; the file is kept."));
    dazaRorirUtil::Pref().mSrcTextSize = 18;
    ASSERT_TRUE(dazaRorirUtil::Pref().WriteData());
    EXPECT_EQ(QFileInfo(path + ".damaged").symLinkTarget(), QStringLiteral("/proc/self/mem"));
    EXPECT_TRUE(readAll(path).contains("SrcTextSize\n18\n"));
}

// The save that would keep a damaged file aside fails (a full disk): the
// damaged file was moved to NAME.damaged all the same, so the file the
// notice says is kept was gone, and the next start took the defaults.
TEST_F(DamagedSettings, ADamagedFileStaysInItsPlaceWhenTheSaveThatKeepsItAsideFails) {
    freshHome();
    startSettings();
    const QString path = dazaRorirUtil::Pref().mFile;
    QByteArray cut = readAll(path);
    cut.truncate(cut.indexOf("\nTextConditional") + 8);  // inside a key line
    writeAll(path, cut);
    startSettings();
    platform::Log::clear();
    {
        testsupport::FileSizeLimit full(64);
        EXPECT_FALSE(dazaRorirUtil::Pref().WriteSettingsFile());
    }
    EXPECT_EQ(readAll(path), cut) << "the damaged file stays where it was";
    EXPECT_FALSE(QFileInfo::exists(path + ".damaged"));
    ASSERT_EQ(platform::Log::lines().size(), 1) << platform::Log::lines().join('\n').toStdString();
    EXPECT_TRUE(platform::Log::lines()[0].startsWith("The settings file " + path + " could not be saved ("))
        << platform::Log::lines()[0].toStdString();

    ASSERT_TRUE(dazaRorirUtil::Pref().WriteSettingsFile()) << "room again";
    EXPECT_EQ(readAll(path + ".damaged"), cut);
    EXPECT_TRUE(readAll(path).startsWith("TextBlack\n"));
}

}  // namespace
