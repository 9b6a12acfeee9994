// The guard every save of a user's document passes: what the window read is
// compared with the file on disk before it is written over.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "platform/DocumentFile.h"
#include "platform/UiSink.h"

using platform::DocumentFile;
using platform::SaveOutcome;

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Another modification time, as a touch gives, whatever the clock's grain.
void touch(const QString& path) {
    static int seconds = 0;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(++seconds), QFileDevice::FileModificationTime));
}

class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::recordingUiSink().reset();
        write(mPath, "MOVE G6A,100\r\n");
        mDoc.remember(mPath, "MOVE G6A,100\r\n");
    }
    platform::RecordingUiSink& sink() { return platform::recordingUiSink(); }
    QTemporaryDir mDir;
    QString mPath = mDir.filePath(QStringLiteral("ext.bas"));
    DocumentFile mDoc;
};

TEST_F(DocumentFileTest, TheStateOfTheFileOnDisk) {
    EXPECT_EQ(mDoc.state(), DocumentFile::State::Unchanged);
    // Written again with the same text (a checkout, a touch): no change.
    write(mPath, "MOVE G6A,100\r\n");
    EXPECT_EQ(mDoc.state(), DocumentFile::State::Unchanged);
    // The same size, another text.
    write(mPath, "MOVE G6A,101\r\n");
    EXPECT_EQ(mDoc.state(), DocumentFile::State::Changed);
    write(mPath, "MOVE G6A,100\r\nEND\r\n");
    EXPECT_EQ(mDoc.state(), DocumentFile::State::Changed);
    ASSERT_TRUE(QFile::remove(mPath));
    EXPECT_EQ(mDoc.state(), DocumentFile::State::Vanished);
    EXPECT_EQ(DocumentFile().state(), DocumentFile::State::Unchanged) << "nothing remembered";
}

TEST_F(DocumentFileTest, AChangeIsToldOnceUntilTheDiskChangesAgain) {
    write(mPath, "OUT 1,1\r\n");
    EXPECT_EQ(mDoc.untoldState(), DocumentFile::State::Changed);
    mDoc.noticed();
    EXPECT_EQ(mDoc.untoldState(), DocumentFile::State::Unchanged);
    EXPECT_EQ(mDoc.state(), DocumentFile::State::Changed) << "a save still asks";
    // A touch, or the told text written again, was told again as a change.
    touch(mPath);
    EXPECT_EQ(mDoc.untoldState(), DocumentFile::State::Unchanged);
    write(mPath, "OUT 1,1\r\n");
    touch(mPath);
    EXPECT_EQ(mDoc.untoldState(), DocumentFile::State::Unchanged);
    write(mPath, "OUT 1,0\r\nEND\r\n");
    EXPECT_EQ(mDoc.untoldState(), DocumentFile::State::Changed);
}

// Ctrl+S wrote over lines another program had appended, without a word.
TEST_F(DocumentFileTest, ASaveOverAnOutsideChangeAsksAndKeepTheFileWritesNothing) {
    write(mPath, "MOVE G6A,100\r\n' from a git pull\r\n");
    sink().answers = {0};  // Keep the File
    EXPECT_EQ(platform::SaveDocument(mDoc, mPath, "MOVE G6A,90\r\n"), SaveOutcome::Kept);
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_EQ(sink().messages[0].message, QStringLiteral("\"ext.bas\" was changed by another program since this window read it."));
    EXPECT_EQ(sink().messages[0].actionCaption, QStringLiteral("Overwrite"));
    EXPECT_EQ(sink().messages[0].cancelCaption, QStringLiteral("Keep the File"));
    EXPECT_EQ(contents(mPath), QByteArray("MOVE G6A,100\r\n' from a git pull\r\n"));

    sink().answers = {1};  // Overwrite
    EXPECT_EQ(platform::SaveDocument(mDoc, mPath, "MOVE G6A,90\r\n"), SaveOutcome::Saved);
    EXPECT_EQ(contents(mPath), QByteArray("MOVE G6A,90\r\n"));
    // Written by the window itself: the next save asks nothing.
    EXPECT_EQ(platform::SaveDocument(mDoc, mPath, "MOVE G6A,80\r\n"), SaveOutcome::Saved);
    EXPECT_EQ(sink().messages.size(), 2);
}

TEST_F(DocumentFileTest, AVanishedFileOrAnotherTargetIsWrittenWithoutAQuestion) {
    ASSERT_TRUE(QFile::remove(mPath));
    EXPECT_EQ(platform::SaveDocument(mDoc, mPath, "END\r\n"), SaveOutcome::Saved);
    EXPECT_EQ(contents(mPath), QByteArray("END\r\n"));
    write(mPath, "changed\r\n");
    const QString other = mDir.filePath(QStringLiteral("copy.bas"));
    EXPECT_EQ(platform::SaveDocument(mDoc, other, "END\r\n"), SaveOutcome::Saved);
    EXPECT_EQ(mDoc.path(), other);
    EXPECT_TRUE(sink().messages.isEmpty());
    QString error;
    EXPECT_EQ(platform::SaveDocument(mDoc, QStringLiteral("/dev/null/x.bas"), "END\r\n", &error), SaveOutcome::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(mDoc.path(), other) << "a failed save remembers nothing";
}

}  // namespace
