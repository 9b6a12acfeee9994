// The bounded reader of a user's file: only regular files, never blocking,
// never reading past what the file's kind can hold.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/UserFile.h"

using platform::ReadUserFile;

namespace {
// ASSERT_* returns only from this helper, so the test that called it goes on, marked as failed.
// The macros compile here because the helper returns void.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
}  // namespace

TEST(UserFile, ReadsARegularFileWholeUpToItsKindsLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("walk.bas");
    writeFile(path, "MOVE G6A,100\r\n");
    // The limit is inclusive: the 12 characters of the statement and its CR LF make 14 bytes,
    // which pass at 14 and are refused at 13.
    const auto whole = ReadUserFile(path, 14);
    EXPECT_TRUE(whole.ok()) << whole.error.toStdString();
    EXPECT_EQ(whole.bytes, QByteArray("MOVE G6A,100\r\n"));

    // The third argument is the noun phrase the message puts behind "larger than the". A refusal
    // hands back no bytes, not the first 13.
    const auto over = ReadUserFile(path, 13, QStringLiteral("the largest source the editor takes"));
    EXPECT_FALSE(over.ok());
    EXPECT_TRUE(over.bytes.isEmpty());
    EXPECT_EQ(over.error, QStringLiteral("The file \"%1\" could not be read: at 14 bytes it is larger than the largest "
                                         "source the editor takes (13 bytes).")
                              .arg(path));

    writeFile(dir.filePath("empty.bas"), QByteArray());
    // Empty bytes are no sign of failure: an empty file fits even a limit of 0, so a caller has to
    // ask ok().
    const auto empty = ReadUserFile(dir.filePath("empty.bas"), 0);
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.bytes.isEmpty());
}

// Each of these froze the program or grew its memory without end before.
TEST(UserFile, RefusesWhatIsNoRegularFileOrTooLargeAtOnce) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.bas");
    // Opening a pipe for reading normally waits until some process opens it for writing, and none
    // does here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.obj");
    // The device behind the link never reaches an end. The expected reason names a device, so the
    // link is followed before the kind is judged.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString huge = dir.filePath("huge.obj");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(100LL * 1024 * 1024));  // sparse: costs the disk nothing
    }
    struct Case {
        QString path;
        QString reason;
    } const cases[] = {
        {fifo, "it is a named pipe, not a file."},
        {zero, "it is a device, not a file."},
        {dir.path(), "it is a folder, not a file."},
        {dir.filePath("gone.bas"), "it does not exist."},
        {huge, "at 100 MB it is larger than the largest object file the controller can hold (72.8 KB)."},
        {"/dev/null/x.bas", "Not a directory."},
    };
    for (const Case& c : cases) {
        QElapsedTimer clock;
        clock.start();
        // 74584 / 1024 is 72.8, the KB figure in the reason expected for the huge file.
        const auto read = ReadUserFile(c.path, 74584, QStringLiteral("the largest object file the controller can hold"));
        EXPECT_LT(clock.elapsed(), 1000) << c.path.toStdString();
        EXPECT_FALSE(read.ok()) << c.path.toStdString();
        EXPECT_EQ(read.error, QStringLiteral("The file \"%1\" could not be read: %2").arg(c.path, c.reason));
    }
}

TEST(UserFile, BoundsTheReadOfAFileThatReportsNoSize) {
    // A file system may report 0 bytes for a file that has content.
    const QString maps = QStringLiteral("/proc/self/maps");
    // The rest of the test means something only while the system reports 0 here, so the limit
    // cannot be applied to the reported size.
    ASSERT_EQ(QFileInfo(maps).size(), 0);
    // With no third argument the message falls back to a general phrase, and it names no size
    // because the reported one is 0.
    EXPECT_EQ(ReadUserFile(maps, 16).error,
              QStringLiteral("The file \"/proc/self/maps\" could not be read: it is larger than the largest file of "
                             "its kind (16 bytes)."));
    const auto whole = ReadUserFile(maps, 16 * 1024 * 1024);
    EXPECT_TRUE(whole.ok());
    EXPECT_FALSE(whole.bytes.isEmpty());
}

TEST(UserFile, SizeTextAsAPersonReadsIt) {
    // An exact multiple of the unit has no decimals, anything else has one: 104857601 is 100 MB
    // and one byte, hence "100.0 MB".
    const std::pair<qint64, const char*> rows[] = {
        {0, "0 bytes"}, {1023, "1023 bytes"}, {1024, "1 KB"}, {74584, "72.8 KB"},
        {16 * 1024 * 1024, "16 MB"}, {104857601, "100.0 MB"},
    };
    for (const auto& [bytes, text] : rows) EXPECT_EQ(platform::FileSizeText(bytes), QString::fromLatin1(text)) << bytes;
}
