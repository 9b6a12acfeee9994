// The JPEG segment walk and the comment segment on crafted byte arrays.
#include "snapshots/jpeg/JPEGClass.h"

#include "platform/Choosers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// Builds FF, the code, a two-byte big-endian length and the payload. The length counts its own two
// bytes, so the one-byte payload "q" gets length 3 and a segment of 5 bytes.
QByteArray Seg(int code, const QByteArray& payload) { return JPEGMarkerModule::MakeSegment(quint8(code), payload); }

const QByteArray kSOI = Hex("FFD8"), kEOI = Hex("FFD9");
// The DA header takes 6 bytes and the scan bytes 5, so kScan is 11 bytes long. A walk that took
// the stuffed FF 00 for a marker would split it.
const QByteArray kScan = Seg(0xDA, Hex("0001")) + Hex("1234FF0056");  // FF 00 is a stuffed byte

QList<int> Codes(const JPEGClass& j) {
    QList<int> codes;
    for (const JPEGMarkerClass& m : j.mMarker) codes << m.mID;
    return codes;
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(JpegSegments, NewCommentGoesBehindTheLastAppSegmentElseThird) {
    // Each index is the place of the new comment with SOI at 0. APP0 and APP1 at 1 and 2 put it at
    // 3; without an APPn segment it goes to 2, or to the end when there are fewer segments than
    // that.
    const struct {
        const char* what;
        QByteArray data;
        int index;
    } rows[] = {
        {"APP0 and APP1", kSOI + Seg(0xE0, "JFIF") + Seg(0xE1, "Exif") + Seg(0xDB, "q") + kScan + kEOI, 3},
        {"no APPn", kSOI + Seg(0xDB, "q") + Seg(0xC0, "f") + kScan + kEOI, 2},
        {"SOI alone", kSOI, 1},
        {"nothing", QByteArray(), 0},
    };
    for (const auto& r : rows) {
        JPEGClass j(r.data);
        EXPECT_TRUE(j.SetComment(QByteArray("MOVE G6A,100")));
        // Stops the test on a wrong index, because the index is used on mMarker below.
        ASSERT_EQ(j.GetMarkerIndex(0xFE), r.index) << r.what;
        EXPECT_EQ(j.GetComment(), "MOVE G6A,100") << r.what;
        // The length 000E is 14: twelve characters of text plus the two length bytes.
        EXPECT_EQ(j.mMarker[size_t(r.index)].mData, Hex("FFFE000E") + "MOVE G6A,100") << r.what;
    }
}

TEST(JpegSegments, ExistingCommentIsReplacedInPlaceAndASecondOneKept) {
    JPEGClass j(kSOI + Seg(0xFE, "old") + Seg(0xDB, "q") + Seg(0xFE, "second") + kScan + kEOI);
    EXPECT_EQ(j.GetComment(), "old");
    // The diet mark is set first to show that SetComment clears it; otherwise the new text would
    // be left out on writing.
    j.DietComment(true);
    j.SetComment(QByteArray("new"));
    EXPECT_EQ(Codes(j), (QList<int>{0xD8, 0xFE, 0xDB, 0xFE, 0xDA, 0xD9}));
    EXPECT_EQ(j.GetComment(), "new");
    EXPECT_FALSE(j.Dietable());  // the comment is written again
    EXPECT_EQ(j.GetJpegData(false), kSOI + Seg(0xFE, "new") + Seg(0xDB, "q") + Seg(0xFE, "second") + kScan + kEOI);
    // Positions follow the rewritten sizes.
    EXPECT_EQ(j.mMarker[2].mPos, 2 + 7);
}

TEST(JpegSegments, DietFlagsAndAllLeaveOutSegments) {
    const QByteArray app0 = Seg(0xE0, "JFIF"), exif1 = Seg(0xE1, "one"), exif2 = Seg(0xE1, "two");
    const QByteArray com = Seg(0xFE, "MOVE"), dqt = Seg(0xDB, "q");
    JPEGClass j(kSOI + app0 + exif1 + exif2 + com + dqt + kScan + kEOI);
    j.DietExif(true);
    EXPECT_TRUE(j.Dietable());
    // DietExif drops the first E1 segment and keeps the second.
    EXPECT_EQ(j.GetJpegData(false), kSOI + app0 + exif2 + com + dqt + kScan + kEOI);
    // Passing true leaves out the APPn segments and the comment whatever the flags say; the DB
    // segment and the scan stay, as the picture needs them.
    EXPECT_EQ(j.GetJpegData(true), kSOI + dqt + kScan + kEOI);
    // Cleared so that the missing exif1 in the next result is the work of DietAppMarker alone.
    j.DietExif(false);
    j.DietAppMarker(true);
    EXPECT_EQ(j.GetJpegData(false), kSOI + exif2 + com + dqt + kScan + kEOI);  // the first of each code
    // Unlike the two flags above, this marks every APPn segment and the comment, so exif2 and com
    // go too.
    j.DeletableMarkerOn();
    EXPECT_EQ(j.GetJpegData(false), kSOI + dqt + kScan + kEOI);
}

TEST(JpegSegments, ScanDataRestartMarkersAndBytesAroundTheImage) {
    const QByteArray rst = Hex("FFD0") + Hex("AABB");
    // The stray FF right before SOI tests that the search still finds FF D8 at offset 3. What
    // follows EOI is a well-formed comment that must not be picked up.
    JPEGClass j(Hex("0102FF") + kSOI + Seg(0xDB, "q") + kScan + rst + kEOI + Hex("0304") + Seg(0xFE, "after"));
    EXPECT_EQ(Codes(j), (QList<int>{0xD8, 0xDB, 0xDA, 0xD0, 0xD9}));
    EXPECT_EQ(j.mMarker[2].mData, kScan);  // FF 00 does not end the scan
    // The scan bytes after a restart marker belong to that marker's segment, so writing the
    // segments in order gives the scan back unchanged.
    EXPECT_EQ(j.mMarker[3].mData, rst);
    EXPECT_EQ(j.GetJpegData(false), kSOI + Seg(0xDB, "q") + kScan + rst + kEOI);
    EXPECT_EQ(j.GetComment(), "");  // behind EOI: not read
    EXPECT_EQ(j.HowParseEnded(), JPEGClass::ParseEnd::EndOfImage);
    EXPECT_EQ(j.mMarker[0].mPos, 3);
}

TEST(JpegSegments, ScanThatNoMarkerEndsRunsToTheEndAndIsWrittenWhole) {
    const QByteArray data = kSOI + Seg(0xFE, "MOVE") + kScan + Hex("998877");
    JPEGClass j(data);
    ASSERT_EQ(j.mMarker.size(), 3u);
    // mLen counts the whole segment with its marker: 11 bytes of kScan plus the 3 that follow make
    // 14.
    EXPECT_EQ(j.mMarker[2].mLen, kScan.size() + 3);
    EXPECT_EQ(j.GetJpegData(false), data);
    EXPECT_EQ(j.HowParseEnded(), JPEGClass::ParseEnd::NoMarkerAt);
    EXPECT_EQ(j.ParseEndOffset(), data.size());
    EXPECT_EQ(j.GetComment(), "MOVE");
}

TEST(JpegSegments, FillBytesInFrontOfAMarkerAreSkipped) {
    // Any number of FF bytes may pad the space before a marker. The three here are dropped and the
    // FF of FF FE still starts the comment.
    JPEGClass j(kSOI + Hex("FFFFFF") + Seg(0xFE, "MOVE") + kEOI);
    EXPECT_EQ(Codes(j), (QList<int>{0xD8, 0xFE, 0xD9}));
    EXPECT_EQ(j.GetComment(), "MOVE");
}

TEST(JpegSegments, HowTheParseEnds) {
    // The offset tells where the walk stopped, -1 when it never started. Junk is found at 7, after
    // SOI (2) and a segment of 5 bytes. A segment without its full length is reported at its own
    // start, 2. The cut comment claims 16 bytes but has 6, so the offset is the end of the data,
    // 10.
    const struct {
        const char* what;
        QByteArray data;
        JPEGClass::ParseEnd end;
        qint64 offset;
    } rows[] = {
        {"no SOI", QByteArray("GIF89a"), JPEGClass::ParseEnd::NoSOI, -1},
        {"no data", QByteArray(), JPEGClass::ParseEnd::NoSOI, -1},
        {"junk after a segment", kSOI + Seg(0xDB, "q") + "xy", JPEGClass::ParseEnd::NoMarkerAt, 7},
        {"length bytes missing", kSOI + Hex("FFDB00"), JPEGClass::ParseEnd::NoMarkerAt, 2},
        {"comment cut short", kSOI + Hex("FFFE0010") + "MOVE", JPEGClass::ParseEnd::DataEndsInSegment, 10},
    };
    for (const auto& r : rows) {
        const JPEGClass j(r.data);
        EXPECT_EQ(j.HowParseEnded(), r.end) << r.what;
        EXPECT_EQ(j.ParseEndOffset(), r.offset) << r.what;
    }
    // A truncated snapshot never yields half a pose.
    EXPECT_EQ(JPEGClass(kSOI + Hex("FFFE0010") + "MOVE").GetComment(), "");
}

TEST(JpegSegments, ShortCommentLengthsAndIndexLookups) {
    // A length counts its own two bytes, so 0 and 1 are impossible and 2 means no text. All three
    // must read as an empty comment, not as a negative size.
    for (const char* length : {"0000", "0001", "0002"}) {
        const JPEGClass j(kSOI + Hex("FFFE") + Hex(length) + kEOI);
        EXPECT_EQ(j.GetComment(), "") << length;
    }
    EXPECT_TRUE(JPEGClass(kSOI + Hex("FFFE0001") + kEOI).HasShortLength());
    const JPEGClass j(kSOI + kEOI);
    // Codes are single bytes. 256 and -1 must find nothing instead of being cut down to 0 and 255.
    EXPECT_EQ(j.GetMarkerIndex(256), -1);
    EXPECT_EQ(j.GetMarkerIndex(-1), -1);
    EXPECT_EQ(j.GetMarkerIndex(0xD9), 1);
    EXPECT_EQ(j.GetLastAPPnMarkerIndex(), -1);
    EXPECT_EQ(j.GetMarker(0xFE), nullptr);
}

TEST(JpegSegments, LongTextsAreCutAtAWholeCharacterAndTheCutIsReported) {
    JPEGClass j(kSOI + Seg(0xE0, "JFIF") + kEOI);
    EXPECT_TRUE(j.SetComment(QByteArray()));
    EXPECT_EQ(j.mMarker[2].mData, Hex("FFFE0002"));
    EXPECT_EQ(j.GetComment(), "");
    // The length field holds at most 65535 and counts itself, so 65533 bytes of text is the most
    // that fits and gives FFFF. One byte more is cut and reported with false.
    EXPECT_TRUE(j.SetComment(QByteArray(65533, 'A')));
    EXPECT_EQ(j.mMarker[2].mData.left(4), Hex("FFFEFFFF"));
    EXPECT_FALSE(j.SetComment(QByteArray(65534, 'A')));
    EXPECT_EQ(j.GetComment().size(), 65533);
    const QString kana = QString(21845, QChar(0x3042));  // あ, three bytes each: 65535
    // A cut at 65533 bytes would split the last character. 21844 characters take 65532 bytes, so
    // the cut falls back to there.
    EXPECT_FALSE(j.SetComment(kana));
    EXPECT_EQ(QString::fromUtf8(j.GetComment()), QString(21844, QChar(0x3042)));
}

TEST(JpegSegments, EveryPrefixOfASnapshotParsesWithoutFault) {
    const QByteArray full = ReadFile(QStringLiteral(KV7_TEST_DATA "/editing/pose_with_comment.jpg"));
    ASSERT_FALSE(full.isEmpty());
    const QByteArray comment = JPEGClass(full).GetComment();
    // Makes the check in the loop meaningful: with an empty comment in the file, every prefix
    // would pass.
    ASSERT_TRUE(comment.startsWith("MOVE G24,"));
    for (qsizetype n = 0; n <= full.size(); ++n) {
        const QByteArray cut(full.constData(), n);  // its own buffer: a read past the end is caught
        JPEGClass j(cut);
        const QByteArray c = j.GetComment();
        // A cut gives the whole comment or none, since part of a MOVE line could still read as a
        // pose.
        EXPECT_TRUE(c.isEmpty() || c == comment) << n;
        // What is written must be one unbroken piece of the input, so the walk neither invents
        // bytes nor changes their order.
        EXPECT_TRUE(cut.contains(j.GetJpegData(false)) || j.GetJpegData(false).isEmpty()) << n;
        // The result is not checked; the call must simply survive every state the walk can end in,
        // including no segments at all.
        j.SetComment(QByteArray("x"));
    }
}

TEST(JpegSegments, SaveWritesOnlyAPictureAndOnlyWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.jpg");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    JPEGClass none(QByteArray("no picture"));
    EXPECT_EQ(none.Save(false, path), JPEGClass::SaveResult::NotAJPEG);
    EXPECT_EQ(ReadFile(path), "keep me");

    // The path given here is kept as the file that Save writes to when it is called without one.
    JPEGClass j(kSOI + Seg(0xE0, "JFIF") + kEOI, path);
    j.SetComment(QByteArray("MOVE G6A,1"));
    EXPECT_EQ(j.Save(false), JPEGClass::SaveResult::Saved);  // to the file it came from
    EXPECT_EQ(JPEGClass::FromFile(path).GetComment(), "MOVE G6A,1");
    EXPECT_EQ(j.Save(false, dir.filePath("missing/x.jpg")), JPEGClass::SaveResult::NotWritten);

    // No file: the save chooser, for JPEG pictures, suggesting "Untitled.jpg".
    platform::RecordingChoosers& choosers = platform::recordingChoosers();
    choosers.reset();
    // One answer for each Save below; the empty string stands for a cancelled chooser.
    choosers.fileAnswers = {dir.filePath("chosen.jpg"), QString()};
    JPEGClass fresh(kSOI + kEOI);
    EXPECT_EQ(fresh.Save(true), JPEGClass::SaveResult::Saved);
    EXPECT_EQ(ReadFile(dir.filePath("chosen.jpg")), kSOI + kEOI);
    ASSERT_EQ(choosers.requests.size(), 1);
    EXPECT_EQ(choosers.requests[0].kind, platform::ChooserRequest::Save);
    EXPECT_EQ(choosers.requests[0].start, "Untitled.jpg");
    ASSERT_EQ(choosers.requests[0].filters.size(), 1);
    EXPECT_TRUE(choosers.requests[0].filters[0].patterns.contains("*.jpg"));
    // The chooser appears again although the first Save succeeded, so the chosen path is not kept
    // as the picture's own file.
    EXPECT_EQ(fresh.Save(true), JPEGClass::SaveResult::Cancelled);
    // The chooser record is shared by the whole program, so it is emptied for the tests that
    // follow.
    choosers.reset();
}

TEST(JpegSegments, SaveRefusesSegmentsThatDoNotStartWithSOI) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.jpg");
    // SetComment on data without SOI still adds a segment, so a check for an empty list would let
    // it through. Save must look at the first segment itself. Bytes in front of a real SOI are no
    // obstacle, as they are not written.
    const struct {
        const char* what;
        QByteArray data;
        bool comment;
        JPEGClass::SaveResult result;
    } rows[] = {
        {"a comment on no data (a failed encode)", QByteArray(), true, JPEGClass::SaveResult::NotAJPEG},
        {"a comment on bytes without SOI", QByteArray("GIF89a"), true, JPEGClass::SaveResult::NotAJPEG},
        {"bytes without SOI", Hex("FFFE0003") + "x", false, JPEGClass::SaveResult::NotAJPEG},
        {"no data", QByteArray(), false, JPEGClass::SaveResult::NotAJPEG},
        {"SOI alone with a comment", kSOI, true, JPEGClass::SaveResult::Saved},
        {"junk in front of SOI", Hex("0102") + kSOI + Seg(0xDB, "q") + kScan + kEOI, true,
         JPEGClass::SaveResult::Saved},
    };
    for (const auto& r : rows) {
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Written anew for each row, so a refused Save can be told from one that emptied or
            // replaced the file.
            f.write("keep me");
        }
        platform::recordingChoosers().reset();
        JPEGClass j(r.data);
        if (r.comment) j.SetComment(QByteArray("x"));
        EXPECT_EQ(j.Save(false, path), r.result) << r.what;
        const QByteArray written = ReadFile(path);
        if (r.result == JPEGClass::SaveResult::Saved) {
            EXPECT_TRUE(written.startsWith(kSOI)) << r.what;
        } else {
            EXPECT_EQ(written, "keep me") << r.what;
            // This picture has no path, so Save would have to ask for one. The refusal must come
            // first, or the user picks a file for nothing.
            JPEGClass toChooser(r.data);
            EXPECT_EQ(toChooser.Save(false), JPEGClass::SaveResult::NotAJPEG) << r.what;
            EXPECT_TRUE(platform::recordingChoosers().requests.isEmpty()) << r.what << ": nothing to ask for";
        }
    }
}
