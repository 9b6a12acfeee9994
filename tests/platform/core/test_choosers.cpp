#include <gtest/gtest.h>

#include "platform/Choosers.h"

namespace {

TEST(Choosers, TheDefaultRecordsRequestsAndAnswersFromItsScript) {
    platform::RecordingChoosers& r = platform::recordingChoosers();
    r.reset();
    r.fileAnswers = {QStringLiteral("/tmp/a.png"), QString()};
    r.colorAnswers = {0x1E4BBEu};
    platform::Choosers& c = platform::Choosers::current();
    EXPECT_EQ(c.openFile(QStringLiteral("Open"), QStringLiteral("/tmp"), {{QStringLiteral("PNG"), {QStringLiteral("*.png")}}}),
              QStringLiteral("/tmp/a.png"));
    EXPECT_EQ(c.saveFile(QStringLiteral("Save"), QStringLiteral("/tmp/Untitled.jpg"), {}), QString()) << "cancelled";
    EXPECT_EQ(c.folder(QStringLiteral("Folder"), QStringLiteral("/tmp")), QString()) << "no answer left is a cancel";
    EXPECT_EQ(c.color(QStringLiteral("Colour"), 0xFF0000u), std::optional<quint32>(0x1E4BBEu));
    EXPECT_EQ(c.color(QStringLiteral("Colour"), 0xFF0000u), std::nullopt);
    ASSERT_EQ(r.requests.size(), 5);
    EXPECT_EQ(r.requests[0].kind, platform::ChooserRequest::Open);
    EXPECT_EQ(r.requests[0].filters.at(0).patterns, QStringList{QStringLiteral("*.png")});
    EXPECT_EQ(r.requests[1].start, QStringLiteral("/tmp/Untitled.jpg"));
    EXPECT_EQ(r.requests[3].color, 0xFF0000u);
    r.reset();
    EXPECT_TRUE(r.requests.isEmpty());
}

}  // namespace

#include <QFile>
#include <QTemporaryDir>

#include "platform/SaveFile.h"
#include "support/FileSizeLimit.h"

namespace {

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
        testsupport::FileSizeLimit full(64);
        EXPECT_FALSE(platform::SaveFileAtomically(path, QByteArray(10000, 'x'), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(path), QByteArray("old\n"));
    EXPECT_FALSE(platform::SaveFileAtomically(dir.filePath(QStringLiteral("no/such/folder/f.txt")), "x", &error));
    ASSERT_TRUE(platform::SaveFileAtomically(path, "new\n"));
    EXPECT_EQ(contents(path), QByteArray("new\n"));
}

}  // namespace
