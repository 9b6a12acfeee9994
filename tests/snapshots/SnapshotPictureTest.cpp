// A picture and a pose text become a snapshot file: SOI, Qt's APP0, then
// the COM segment with the text, read back byte for byte.
#include "snapshots/SnapshotPicture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An unreadable file gives no bytes, so the comparisons made with the result fail instead of the
// helper.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage Picture() {
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 200));
    return picture;
}

}  // namespace

TEST(SnapshotFile, SaveAsJPEGPutsTheTextBehindTheAppSegment) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pose.jpg");
    QString text = QStringLiteral("MOVE G24,100,76,145,93,100,100,100,30,80,100,100,100,100,30,80,100,100,100,100,76,"
                                  "145,93,100,100");
    while (text.size() < 120) text += QLatin1Char(' ');
    // Plain ASCII, one byte a character, so the segment lengths below can be worked out from 120.
    ASSERT_EQ(text.toUtf8().size(), 120);
    // Starts as true so that the check below proves the save cleared it.
    bool cut = true;
    ASSERT_TRUE(snapshots::SaveAsJPEG(path, Picture(), text, 75, &cut));
    EXPECT_FALSE(cut);
    const QByteArray bytes = ReadFile(path);
    // The start marker takes 2 bytes, the APP0 marker 2, and its length 00 10 says 16 more, so the
    // next segment begins at byte 20.
    EXPECT_EQ(bytes.left(11).toHex(' '), "ff d8 ff e0 00 10 4a 46 49 46 00");
    // The length counts its own two bytes: 120 + 2 = 122, which is 7a. The text then starts at
    // byte 24.
    EXPECT_EQ(bytes.mid(20, 4).toHex(' '), "ff fe 00 7a");
    EXPECT_EQ(bytes.mid(24, 120), text.toUtf8());
    const JPEGClass back = JPEGClass::FromFile(path);
    EXPECT_EQ(back.GetComment(), text.toUtf8());
    EXPECT_EQ(back.HowParseEnded(), JPEGClass::ParseEnd::EndOfImage);
    EXPECT_EQ(snapshots::GetPicture(back, false).size(), QSize(200, 200));
    EXPECT_EQ(snapshots::GetPicture(back, true).size(), QSize(200, 200));  // without APPn and COM still a picture

    ASSERT_TRUE(snapshots::SaveAsJPEG(path, Picture(), QString(), 75));
    const QByteArray empty = ReadFile(path);
    // An empty text still gets its segment, holding nothing but the length of 2.
    EXPECT_EQ(empty.mid(20, 4).toHex(' '), "ff fe 00 02");
    EXPECT_EQ(JPEGClass(empty).GetComment(), "");
}

TEST(SnapshotFile, TextsOverOneSegmentAreCutAndSaid) {
    QTemporaryDir dir;
    bool cut = false;
    // This character takes three bytes in UTF-8, 65535 in all. A segment holds 65535 - 2 = 65533,
    // so 21844 characters (65532 bytes) fit and the cut falls between characters.
    ASSERT_TRUE(snapshots::SaveAsJPEG(dir.filePath("long.jpg"), Picture(), QString(21845, QChar(0x3042)), 50, &cut));
    EXPECT_TRUE(cut);
    EXPECT_EQ(QString::fromUtf8(JPEGClass::FromFile(dir.filePath("long.jpg")).GetComment()).size(), 21844);
    // No picture, no file.
    EXPECT_FALSE(snapshots::SaveAsJPEG(dir.filePath("none.jpg"), QImage(), QStringLiteral("MOVE"), 75));
    // The refused save must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("none.jpg")));
    EXPECT_TRUE(snapshots::JPEGFromPicture(QImage(), 75).mMarker.empty());
}
