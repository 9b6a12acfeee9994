/*
 * Checks that pose text is pulled out of JPEG comments and TIFF text entries, and that damaged
 * input gives a refusal instead of text. DroppedFileText is tested by path, while JpegComment and
 * TiffPageText take bytes, so a fixture can be cut short or patched in memory before it is parsed.
 * The last test covers the separate rule for dropped plain text.
 */
#include "codewindow/editing/PictureText.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace editing;

namespace {

QString data(const char* name) { return QStringLiteral(KV7_TEST_DATA "/editing/") + QLatin1String(name); }
// A file that cannot be opened comes back as an empty array. The prefix tests assert that it is
// not empty first, because their loops would otherwise run zero times and pass.
QByteArray bytesOf(const char* name) {
    QFile f(data(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DropFixtures, FileTextTable) {
    const struct {
        const char* file;
        const char* startsWith;  // "" : the drop contributes nothing
    } rows[] = {
        {"pose_with_comment.jpg", "MOVE G24,100,76,145"},
        {"no_comment.jpg", ""},
        {"truncated.jpg", ""},
        {"pose_description.tif", "MOVE G6A,100,76"},
        {"pose_pagename.tif", "MOVE G6B,100,30"},
        {"truncated.tif", ""},
        {"unknown.txt", ""},
        {"missing.jpg", ""},
    };
    for (const auto& r : rows) {
        const QString text = DroppedFileText(data(r.file));
        if (*r.startsWith)
            EXPECT_TRUE(text.startsWith(QLatin1String(r.startsWith))) << r.file << " " << text.toStdString();
        else
            EXPECT_TRUE(text.isEmpty()) << r.file;
    }
}

TEST(JpegComment, ReadErrorsAreReported) {
    EXPECT_FALSE(JpegComment(bytesOf("truncated.jpg")).ok);
    // FF D8 starts a JPEG and the lone FF opens a marker whose code is cut off. In the next case
    // the comment's length field says 1, although that field counts its own two bytes.
    EXPECT_FALSE(JpegComment(QByteArray("\xFF\xD8\xFF", 3)).ok);
    EXPECT_FALSE(JpegComment(QByteArray("\xFF\xD8\xFF\xFE\x00\x01", 6)).ok);  // length below 2
    EXPECT_FALSE(JpegComment(QByteArray("GIF89a")).ok);
    const PictureText none = JpegComment(bytesOf("no_comment.jpg"));
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.text.isEmpty());
}

TEST(JpegComment, EveryPrefixIsSafe) {
    const QByteArray full = bytesOf("pose_with_comment.jpg");
    ASSERT_FALSE(full.isEmpty());
    for (int n = 0; n < full.size(); ++n) {
        const QByteArray cut(full.constData(), n);  // its own buffer, so a read past the end is caught
        const PictureText t = JpegComment(cut);
        if (t.ok) EXPECT_TRUE(t.text.isEmpty() || full.contains(t.text.toLatin1()));
    }
}

TEST(TiffPageText, EveryPrefixIsSafeAndOnlyTheWholeFileReads) {
    const QByteArray full = bytesOf("pose_pagename.tif");
    ASSERT_FALSE(full.isEmpty());
    for (int n = 0; n < full.size(); ++n) {
        const QByteArray cut(full.constData(), n);
        EXPECT_FALSE(TiffPageText(cut).ok) << n;
    }
    EXPECT_EQ(TiffPageText(full).text, QStringLiteral("MOVE G6B,100,30,80,0,0,0"));
}

TEST(TiffPageText, OffsetsPointingOutsideAreRefused) {
    QByteArray b = bytesOf("pose_description.tif");
    ASSERT_GT(b.size(), 60);
    // Point the description (the last text entry) far away.
    const int at = int(b.indexOf(QByteArray("\x0e\x01\x02\x00", 4)));
    ASSERT_GE(at, 0);
    // The directory entry holds tag, type and count in bytes 0 to 7 and the text's offset in bytes
    // 8 to 11, lowest byte first. Setting bytes 8 and 11 makes an offset of the form 7F....F0,
    // close to 2 GB.
    b[at + 8] = char(0xF0);
    b[at + 11] = char(0x7F);
    EXPECT_FALSE(TiffPageText(b).ok);
}

TEST(DropText, AcceptedWhenItHoldsMove) {
    EXPECT_TRUE(DropTextAccepted(QStringLiteral("MOVE G6A,100")));
    // MOVE inside a longer word is enough.
    EXPECT_TRUE(DropTextAccepted(QStringLiteral("REMOVE")));
    EXPECT_FALSE(DropTextAccepted(QStringLiteral("PRINT A")));
}

}  // namespace
