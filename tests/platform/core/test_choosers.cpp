/*
 * Checks how files are chosen and then written. The chooser tests run against a recorder that
 * answers from a script, and follow the start folder as choices are remembered, forgotten or found
 * missing. The save tests make a write fail, by a file size limit, a missing folder or a full
 * tmpfs, and expect the old bytes to survive together with an error text. The chosen folder and
 * the folder overrides outlive a single call, so the test that uses them resets them itself.
 */
#include <gtest/gtest.h>

#include "platform/Choosers.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST(Choosers, TheDefaultRecordsRequestsAndAnswersFromItsScript) {
    platform::RecordingChoosers& r = platform::recordingChoosers();
    r.reset();
    // Answers are used up in order: the open call takes the path, the save call the null string,
    // which counts as Cancel. The single colour likewise serves only the first of the two colour
    // calls.
    r.fileAnswers = {QStringLiteral("/tmp/a.png"), QString()};
    r.colorAnswers = {0x1E4BBEu};
    platform::Choosers& c = platform::Choosers::current();
    EXPECT_EQ(c.openFile(QStringLiteral("Open"), QStringLiteral("/tmp"), {{QStringLiteral("PNG"), {QStringLiteral("*.png")}}}),
              QStringLiteral("/tmp/a.png"));
    EXPECT_EQ(c.saveFile(QStringLiteral("Save"), QStringLiteral("/tmp/Untitled.jpg"), {}), QString()) << "cancelled";
    EXPECT_EQ(c.folder(QStringLiteral("Folder"), QStringLiteral("/tmp")), QString()) << "no answer left is a cancel";
    EXPECT_EQ(c.color(QStringLiteral("Colour"), 0xFF0000u), std::optional<quint32>(0x1E4BBEu));
    EXPECT_EQ(c.color(QStringLiteral("Colour"), 0xFF0000u), std::nullopt);
    // Cancelled calls are recorded too. The order is open, save, folder, colour, colour, so index
    // 3 is the first colour request.
    ASSERT_EQ(r.requests.size(), 5);
    EXPECT_EQ(r.requests[0].kind, platform::ChooserRequest::Open);
    EXPECT_EQ(r.requests[0].filters.at(0).patterns, QStringList{QStringLiteral("*.png")});
    EXPECT_EQ(r.requests[1].start, QStringLiteral("/tmp/Untitled.jpg"));
    EXPECT_EQ(r.requests[3].color, 0xFF0000u);
    r.reset();
    EXPECT_TRUE(r.requests.isEmpty());
}

// A dialog whose caller named no folder started in the process's working
// directory.
TEST(Choosers, ADialogStartsInTheFolderChosenLastOrTheSourcesFolder) {
    using platform::SpecialFolders;
    QTemporaryDir docs, chosen;
    SpecialFolders::setOverride(SpecialFolders::Documents, docs.path());
    // The remembered folder is shared state; without this, a choice made earlier in the process
    // would decide the first answer.
    platform::ForgetChosenFolder();
    const QString sources = QDir(docs.path()).filePath(QStringLiteral("Robocode"));
    // Asking for the start folder creates it as a side effect, so this call has to come before the
    // isDir check.
    EXPECT_EQ(platform::ChooserStartFolder(), sources) << "no sources folder yet: it is made";
    EXPECT_TRUE(QFileInfo(sources).isDir());
    // A bare name is placed in the start folder. A path whose folder is missing loses that folder
    // but keeps its file name, so /dev/null/moved.bas becomes moved.bas in the sources folder.
    // Nothing can exist below /dev/null, not even for root, because it is not a directory.
    const struct {
        const char* asked;
        QString start;
    } beforeAChoice[] = {
        {"", sources},
        {"Untitled01.bas", sources + QStringLiteral("/Untitled01.bas")},
        {"/dev/null/moved.bas", sources + QStringLiteral("/moved.bas")},  // a folder that is not there
    };
    for (const auto& c : beforeAChoice) EXPECT_EQ(platform::ChooserStartPath(QString::fromLatin1(c.asked)), c.start) << c.asked;
    platform::RememberChosenFile(QString());  // Cancel
    EXPECT_EQ(platform::ChooserStartFolder(), sources);
    // walk.bas is never created: only the folder of a chosen file has to exist for it to be
    // remembered.
    platform::RememberChosenFile(QDir(chosen.path()).filePath(QStringLiteral("walk.bas")));
    EXPECT_EQ(platform::ChooserStartPath(QStringLiteral("Untitled02.bas")), chosen.path() + QStringLiteral("/Untitled02.bas"));
    platform::RememberChosenFolder(docs.path());
    EXPECT_EQ(platform::ChooserStartFolder(), docs.path());
    // The fallback is the sources folder, not docs.path(), which was the last choice that did
    // exist.
    platform::RememberChosenFile(QStringLiteral("/dev/null/gone/x.bas"));  // a folder that is not there
    EXPECT_EQ(platform::ChooserStartFolder(), sources);
    EXPECT_EQ(platform::ChooserStartFolder(chosen.path()), chosen.path()) << "a folder asked for";
    EXPECT_EQ(platform::ChooserStartFolder(QStringLiteral("/dev/null/Documents")), sources) << "one that is not there";
    // With Documents below /dev/null the sources folder can be neither found nor created, which
    // leaves the home folder as the last resort.
    SpecialFolders::setOverride(SpecialFolders::Documents, QStringLiteral("/dev/null/Documents"));
    EXPECT_EQ(platform::ChooserStartFolder(), QDir::homePath()) << "no sources folder can be made";
    platform::ForgetChosenFolder();
    SpecialFolders::clearOverrides();
}

}  // namespace

#include <QFile>
#include <QTemporaryDir>

#include "platform/SaveFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <sys/mount.h>

namespace {

// A file that cannot be opened reads as empty, so a lost file fails the comparisons below, which
// all expect some text.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SaveFile, AFullDiskKeepsTheOldFileAndSaysSo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    ASSERT_TRUE(platform::SaveFileAtomically(path, "old\n"));
    QString error;
    {
        // The limit object lives only in this inner block, so the saves further down run after its
        // destruction.
        testsupport::FileSizeLimit full(64);
        EXPECT_FALSE(platform::SaveFileAtomically(path, QByteArray(10000, 'x'), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(path), QByteArray("old\n"));
    EXPECT_FALSE(platform::SaveFileAtomically(dir.filePath(QStringLiteral("no/such/folder/f.txt")), "x", &error));
    ASSERT_TRUE(platform::SaveFileAtomically(path, "new\n"));
    EXPECT_EQ(contents(path), QByteArray("new\n"));
}

// A disk that filled in the middle of a save said "Unknown error".
TEST(SaveFile, AFullDiskIsNamedAndTheOldFileKept) {
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QByteArray where = QFile::encodeName(mountPoint);
    ASSERT_EQ(::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k"), 0) << "a small tmpfs needs root, as CI runs";
    // Declared after the temporary folder, so it is destroyed first and the mount is gone before
    // the folder is deleted. It also runs when an ASSERT returns early. MNT_DETACH lets the
    // unmount succeed even if something still holds the mount busy.
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{where};
    const QString path = QDir(mountPoint).filePath(QStringLiteral("walk.bas"));
    ASSERT_TRUE(platform::SaveFileAtomically(path, "old\r\n"));
    // Full in the middle of the new file, and full before its first byte.
    for (const qsizetype size : {qsizetype(200 * 1024), qsizetype(16)}) {
        QFile filler(QDir(mountPoint).filePath(QStringLiteral("filler")));
        // Unbuffered, so each write reaches the tmpfs at once and its result shows when no space
        // is left.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Only the 16-byte case fills the disk first; 200 KiB overflows the 64 KiB tmpfs by
        // itself. The loop stops at the first write that does not store all 4096 bytes, and its
        // bound of 64 blocks, 256 KiB, is well above what fits.
        for (int i = 0; size < 1024 && i < 64 && filler.write(QByteArray(4096, 'f')) == 4096; ++i) {}
        filler.close();
        QString error;
        EXPECT_FALSE(platform::SaveFileAtomically(path, QByteArray(size, 'x'), &error)) << size;
        EXPECT_EQ(error, QStringLiteral("The disk is full")) << size;
        EXPECT_EQ(contents(path), QByteArray("old\r\n")) << size;
    }
}

}  // namespace
