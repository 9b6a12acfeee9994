// One pose snapshot at a fixed clock: the click first, the naming step, then
// the file in the snapshot folder, the save chooser when that folder cannot
// be used, and a question before an existing snapshot is replaced.
#include "app/core/SnapPoseModule.h"
#include "platform/Choosers.h"
#include "platform/Clock.h"
#include "platform/UiSink.h"
#include "snapshots/ShutterSound.h"
#include "snapshots/SnapshotExport.h"
#include "snapshots/jpeg/JPEGClass.h"
#include "support/FileSizeLimit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kPose = QStringLiteral("MOVE G24,100,76,145,93,100,100,100,30,80,100,100,100,100,30,80,100,100,100,"
                                     "100,76,145,93,100,100");

QImage Picture(QColor colour = QColor(40, 90, 200)) {
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

class SnapshotExport : public ::testing::Test {
protected:
    // The recorders and settings are global, so each test starts by resetting them. The fixed
    // clock makes the proposed name 20091231235959. The KV7Snap folder is named but not created,
    // so a successful save also shows that the export makes it.
    void SetUp() override {
        platform::Clock::setFixed(QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59)));
        snapshots::recordingShutterSound().plays = 0;
        platform::recordingUiSink().reset();
        platform::recordingChoosers().reset();
        SnapPoseModule::gSnapPoseFolder = dir.filePath("KV7Snap");
        SnapPoseModule::gSnapPoseQuality = 80;
        // Stands for the naming dialog and has two ways through. With okPresses empty it returns
        // `confirm` without calling mayUse, so the name is judged only after the dialog. With
        // names in okPresses each one is put to mayUse in turn, and the first accepted is used; if
        // all are refused the result is false, as for Cancel.
        SnapPoseModule::SetSnapshotNamer(
            [this](QImage& picture, QString& name, QString& text, const SnapPoseModule::NameCheck& mayUse) {
                ++namings;
                // Read at the moment of naming, because the count after the export could not tell
                // whether the click came before or after the dialog.
                playsWhenNamed = snapshots::recordingShutterSound().plays;
                proposed = name;
                if (newName) name = *newName;
                if (answerText) text = *answerText;
                (void)picture;
                // As the dialog does: OK asks, a refusal keeps it open for
                // the next OK (or the names tried in turn).
                for (const QString& tried : okPresses) {
                    if (mayUse(tried)) {
                        name = tried;
                        return confirm;
                    }
                    ++refusedWhileOpen;
                }
                return okPresses.isEmpty() ? confirm : false;
            });
    }
    // The namer holds a pointer to this fixture, so it must be taken away before the fixture is
    // destroyed. The clock is freed for the tests that follow.
    void TearDown() override {
        SnapPoseModule::SetSnapshotNamer(nullptr);
        platform::Clock::setFixed(std::nullopt);
    }
    // Uses the folder setting as it is at the time of the call, so the path follows a test that
    // changes it.
    QString Snap(const QString& name = QStringLiteral("20091231235959")) const {
        return QDir(SnapPoseModule::gSnapPoseFolder).filePath(name + ".jpg");
    }

    QTemporaryDir dir;
    int namings = 0;
    // Minus one means that the dialog was never reached, as distinct from being reached before any
    // sound.
    int playsWhenNamed = -1;
    QString proposed;
    // Unset keeps the proposed name. An empty string is a real answer here, and the refused names
    // below include one.
    std::optional<QString> newName;
    std::optional<QString> answerText;
    bool confirm = true;
    QStringList okPresses;  // names the simulated dialog confirms with, in turn
    int refusedWhileOpen = 0;
};

TEST_F(SnapshotExport, ConfirmedUnchangedSavesUnderTheTimeWithThePoseAsComment) {
    SnapPoseModule::DoExpotJPEGImage(Picture(), kPose);
    EXPECT_EQ(proposed, "20091231235959");
    EXPECT_EQ(playsWhenNamed, 1);  // the click comes before the dialog
    EXPECT_EQ(snapshots::recordingShutterSound().plays, 1);
    ASSERT_TRUE(QFileInfo::exists(Snap()));  // the missing folder was made
    const JPEGClass jpeg = JPEGClass::FromFile(Snap());
    EXPECT_EQ(jpeg.GetComment(), kPose.toUtf8());
    EXPECT_TRUE(platform::recordingChoosers().requests.isEmpty());
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
}

TEST_F(SnapshotExport, NameAndTextTheDialogLeavesAreUsed) {
    newName = QStringLiteral("pose 1");
    answerText = QStringLiteral("MOVE G6A,100,76,145,93,100,100");
    SnapPoseModule::DoExpotJPEGImage(Picture(), kPose);
    // The name from the dialog replaces the proposed one; nothing may be saved under the time as
    // well.
    EXPECT_FALSE(QFileInfo::exists(Snap()));
    EXPECT_EQ(JPEGClass::FromFile(Snap("pose 1")).GetComment(), answerText->toUtf8());
}

TEST_F(SnapshotExport, CancelOrNoPictureSavesNothing) {
    confirm = false;
    SnapPoseModule::DoExpotJPEGImage(Picture(), kPose);
    EXPECT_EQ(namings, 1);
    EXPECT_FALSE(QFileInfo::exists(Snap()));

    confirm = true;
    SnapPoseModule::DoExpotJPEGImage(QImage(), kPose);
    EXPECT_EQ(namings, 1);  // no dialog without a picture
    // The second click still sounds although there is no picture, so the sound comes before the
    // picture is looked at.
    EXPECT_EQ(snapshots::recordingShutterSound().plays, 2);
    EXPECT_FALSE(QFileInfo::exists(Snap()));
}

TEST_F(SnapshotExport, UnusableFolderAsksTheSaveChooserWithTheName) {
    const QString chosen = dir.filePath("chosen.jpg");
    // An empty setting, and a folder whose parent is missing too. The export makes only the last
    // level: KV7Snap inside an existing folder is created, missing/KV7Snap is not and leads to the
    // chooser.
    const QStringList folders{QString(), dir.filePath("missing/KV7Snap")};
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        // Without this the second round could pass on the file that the first one saved.
        QFile::remove(chosen);
        platform::recordingChoosers().reset();
        platform::recordingChoosers().fileAnswers = {chosen};
        SnapPoseModule::gSnapPoseFolder = folder;
        SnapPoseModule::DoExpotJPEGImage(Picture(), kPose);
        ASSERT_EQ(platform::recordingChoosers().requests.size(), 1);
        EXPECT_EQ(platform::recordingChoosers().requests[0].kind, platform::ChooserRequest::Save);
        EXPECT_EQ(platform::recordingChoosers().requests[0].start, "20091231235959.jpg");
        EXPECT_EQ(JPEGClass::FromFile(chosen).GetComment(), kPose.toUtf8());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));

    // A folder setting that names a file is no folder either; Cancel saves nothing.
    QFile file(dir.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The chooser has no answer left after its reset, which counts as Cancel. The file named by
    // the setting must still be a file afterwards.
    SnapPoseModule::gSnapPoseFolder = file.fileName();
    platform::recordingChoosers().reset();
    SnapPoseModule::DoExpotJPEGImage(Picture(), kPose);
    EXPECT_EQ(platform::recordingChoosers().requests.size(), 1);
    EXPECT_TRUE(QFileInfo(file.fileName()).isFile());
}

TEST_F(SnapshotExport, SecondShotInTheSameSecondReplacesOnlyWhenAgreed) {
    // okPresses is empty in this test, so the question about replacing comes after the dialog has
    // returned. Answer 0 keeps "first" in the file, answer 1 puts "second" in its place.
    SnapPoseModule::DoExpotJPEGImage(Picture(), QStringLiteral("first"));
    auto& sink = platform::recordingUiSink();
    sink.answers = {0};  // Cancel
    SnapPoseModule::DoExpotJPEGImage(Picture(), QStringLiteral("second"));
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages[0].actionCaption, "Replace");
    EXPECT_EQ(JPEGClass::FromFile(Snap()).GetComment(), "first");
    sink.answers = {1};  // Replace
    SnapPoseModule::DoExpotJPEGImage(Picture(), QStringLiteral("second"));
    EXPECT_EQ(JPEGClass::FromFile(Snap()).GetComment(), "second");
}

TEST_F(SnapshotExport, ReplacingIsAskedWhileTheDialogIsOpenSoCancelKeepsTheSnapshot) {
    SnapPoseModule::DoExpotJPEGImage(Picture(), QStringLiteral("first"));
    auto& sink = platform::recordingUiSink();
    // Cancel on the existing name: the dialog is still open and takes another.
    sink.answers = {0};
    // The first name exists and is refused by answer 0, which counts one refusal. The second is
    // free, so it is accepted without another question and the shot is saved there.
    okPresses = {QStringLiteral("20091231235959"), QStringLiteral("other")};
    SnapPoseModule::DoExpotJPEGImage(Picture(), QStringLiteral("second"));
    EXPECT_EQ(refusedWhileOpen, 1);
    ASSERT_EQ(sink.messages.size(), 1) << "asked once, while the dialog was open";
    EXPECT_EQ(sink.messages[0].actionCaption, "Replace");
    EXPECT_EQ(JPEGClass::FromFile(Snap()).GetComment(), "first");
    EXPECT_EQ(JPEGClass::FromFile(Snap("other")).GetComment(), "second");

    // Replace agreed to in the dialog: not asked again after it.
    sink.reset();
    sink.answers = {1};
    okPresses = {QStringLiteral("20091231235959")};
    SnapPoseModule::DoExpotJPEGImage(Picture(), QStringLiteral("third"));
    // The name exists both when the dialog asks and when the file is written, yet there is one
    // message: the consent given in the dialog has to carry over to the save.
    EXPECT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(JPEGClass::FromFile(Snap()).GetComment(), "third");
}

TEST_F(SnapshotExport, NameThatWouldLeaveTheFolderIsRefused) {
    // Separators of both kinds, the parent folder, an empty name and a control character. Each is
    // set through newName, which bypasses mayUse, so it is the check after the dialog that has to
    // refuse it with one message.
    for (const QString& name : {QStringLiteral("../out"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                                QStringLiteral(".."), QString(), QStringLiteral("x\ty")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(SnapPoseModule::IsUsableSnapshotName(name));
        newName = name;
        platform::recordingUiSink().reset();
        SnapPoseModule::DoExpotJPEGImage(Picture(), kPose);
        EXPECT_EQ(platform::recordingUiSink().messages.size(), 1);
    }
    // This is where "../out" would have ended up, one level above the snapshot folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out.jpg")));
    EXPECT_TRUE(QDir(SnapPoseModule::gSnapPoseFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(SnapPoseModule::IsUsableSnapshotName(QStringLiteral("pose 1")));
}

// The file system counts the encoded bytes of "name.jpg".
TEST_F(SnapshotExport, TheRoomOfANameCountsTheFilesEncodedBytes) {
    const QString folder = dir.filePath("KV7Snap");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The room is a number of characters, worked out from bytes. A file name of 255 bytes less the
    // 4 of ".jpg" leaves 251. The Japanese letter takes 3 bytes, so 83 of them use 249 and an 84th
    // would need 252. Where the folder cannot be asked, 251 is assumed.
    const struct {
        const char* what;
        QString name;
        QString folder;
        qsizetype room;
    } rows[] = {
        {"fits", QString(251, u'a'), folder, 251},
        {"one too many", QString(252, u'a'), folder, 251},
        {"300 characters", QString(300, u'a'), folder, 251},
        {"Japanese, three bytes each", QString(100, QChar(0x3042)), folder, 83},
        {"a folder still unknown", QString(300, u'a'), QString(), 251},
        {"a folder that cannot exist", QString(300, u'a'), QStringLiteral("/dev/null/x"), 251},
    };
    for (const auto& r : rows) EXPECT_EQ(SnapPoseModule::SnapshotNameRoom(r.name, r.folder), r.room) << r.what;
    // A refused name keeps the dialog open; a shorter one is then saved.
    okPresses = {QString(300, u'a'), QStringLiteral("short")};
    SnapPoseModule::DoExpotJPEGImage(Picture(), kPose);
    EXPECT_EQ(refusedWhileOpen, 1);
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(Snap(QStringLiteral("short"))));
}

// A snapshot that did not fit on the disk said only that it could not be saved.
TEST_F(SnapshotExport, FailedSaveNamesTheFileAndWhy) {
    // A folder in the way cannot be replaced by a file, even as root.
    ASSERT_TRUE(QDir().mkpath(Snap()));
    SnapPoseModule::DoExpotJPEGImage(Picture(), kPose);  // Replace is agreed to
    const auto& messages = platform::recordingUiSink().messages;
    // The first message is the question about replacing, the second reports the failure.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].icon, 2);
    EXPECT_EQ(messages[1].explanation, Snap());
    EXPECT_TRUE(messages[1].message.startsWith(QStringLiteral("The snapshot could not be saved. ")))
        << messages[1].message.toStdString();

    platform::recordingUiSink().reset();
    newName = QStringLiteral("no room");
    {
        // The limiter lives only in this inner block, so it is gone before the checks run. A
        // snapshot needs more than 64 bytes, so the write fails partway.
        testsupport::FileSizeLimit full(64);
        SnapPoseModule::DoExpotJPEGImage(Picture(), kPose);
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].message, QStringLiteral("The snapshot could not be saved. File too large."));
    EXPECT_EQ(messages[0].explanation, Snap(QStringLiteral("no room")));
    // No partly written file may be left under the snapshot's name.
    EXPECT_FALSE(QFileInfo::exists(Snap(QStringLiteral("no room"))));
}

TEST_F(SnapshotExport, APictureTheEncoderCannotWriteIsReportedAndNotSaved) {
    // Wider than a JPEG can be (65500 pixels): the encoder gives no bytes.
    QImage wide(70000, 2, QImage::Format_RGB32);
    wide.fill(Qt::white);
    SnapPoseModule::DoExpotJPEGImage(wide, kPose);
    // Encoding comes before the file is written, so a failure there leaves nothing in the folder,
    // and its message differs from the one for a failed save.
    EXPECT_FALSE(QFileInfo::exists(Snap()));
    const auto& messages = platform::recordingUiSink().messages;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, 2);
    EXPECT_EQ(messages[0].message, QStringLiteral("The picture could not be made into a JPEG file."));
}

TEST_F(SnapshotExport, TooLongPoseTextIsCutWithAWarning) {
    // A JPEG comment segment holds at most 65533 bytes, because its two-byte length counts itself.
    // 70000 letters do not fit, but the picture is still saved. The message has icon 1, where the
    // failed saves above have icon 2.
    SnapPoseModule::DoExpotJPEGImage(Picture(), QString(70000, QLatin1Char('M')));
    ASSERT_TRUE(QFileInfo::exists(Snap()));
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_EQ(platform::recordingUiSink().messages[0].icon, 1);
}

TEST(ShutterSoundFile, IsAShortPcmClick) {
    QFile wav(QStringLiteral(KV7_SOURCE_RESOURCES "/ShutterSound.wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray bytes = wav.readAll();
    // The fields read below end at byte 44, so a shorter file must stop the test here.
    ASSERT_GE(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), "RIFF");
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    // WAV numbers are little-endian whatever the machine. The fixed offsets 24, 28 and 40 hold
    // only for a plain header, with the data chunk straight after a 16-byte format chunk.
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const quint32 rate = u32(24), bytesPerSecond = u32(28), data = u32(40);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 20), 1);  // PCM
    EXPECT_EQ(rate, 22050u);
    // Length in milliseconds is data bytes divided by bytes per second, times 1000. At 22050 bytes
    // per second, for example, 1764 bytes last 80 ms.
    EXPECT_NEAR(1000.0 * data / bytesPerSecond, 80.0, 1.0);
}

}  // namespace
