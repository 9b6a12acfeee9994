#pragma once
// One JPEG file as its bytes and its list of marker segments: the snapshot
// format, whose comment (COM) segment carries a pose as dazaRORIR text.
// Snapshot export, the snapshot list and the drop readers of the code
// window read and write the comment through this class.
//
// The bytes come from outside: the parse reads nothing past them, ends at
// the first offset where no segment starts, and says how it ended.
#include "snapshots/jpeg/JPEGMarkerModule.h"

#include <QByteArray>
#include <QString>
#include <vector>

class JPEGClass {
public:
    enum class ParseEnd {
        EndOfImage,         // the walk reached EOI
        NoSOI,              // no start of image anywhere (also: no data)
        NoMarkerAt,         // no segment starts at ParseEndOffset() (the data's size: it ends there)
        DataEndsInSegment,  // the last segment's length runs past the end of the data
    };
    static constexpr int kMaxCommentBytes = 65533;  // the length field counts its own two bytes

    JPEGClass() = default;
    // Keeps the bytes and the file they came from, and reads the segments.
    explicit JPEGClass(const QByteArray& data, const QString& file = QString());
    // Reads the file whole; a file that cannot be read gives no data.
    static JPEGClass FromFile(const QString& file);

    enum class SaveResult {
        Saved,
        NotAJPEG,    // the segments do not start with SOI: nothing is asked or written
        Cancelled,   // the save chooser was cancelled
        NotWritten,  // the file could not be replaced (the old one stays)
    };
    // Writes GetJpegData(all) to file, else to mFile, else to the file the
    // save chooser gives ("Untitled.jpg"). error, when given, gets the
    // reason a file was NotWritten ("The disk is full").
    SaveResult Save(bool all, const QString& file = QString(), QString* error = nullptr);
    // The segments start with SOI: what is written is a JPEG file.
    bool StartsWithSOI() const;

    static bool IsDeletableMarker(int code);  // APP0..APP15 and COM
    void SetMarkerInfo();
    void DeletableMarkerOn();
    // The file as it will be written: without the markers flagged mDel, and
    // with all, without any APPn or COM segment either.
    QByteArray GetJpegData(bool all) const;
    bool Dietable() const;
    void DietComment(bool flag) { DietMarker(0xFE, flag); }
    void DietJFIF(bool flag) { DietMarker(0xE0, flag); }
    void DietExif(bool flag) { DietMarker(0xE1, flag); }
    void DietICC(bool flag) { DietMarker(0xE2, flag); }
    // Flags the first marker with that code only.
    void DietMarker(quint8 code, bool flag);
    void DietAppMarker(bool flag);

    // The first COM segment's text as stored; "" when there is none or the
    // data ends inside it.
    QByteArray GetComment() const;
    const JPEGMarkerClass* GetMarker(quint8 code) const;
    // Writes text into the first COM segment, making one behind the last
    // APPn (else third, else last) when there is none. A text over
    // kMaxCommentBytes is cut at its last whole UTF-8 character: false then.
    bool SetComment(const QByteArray& text);
    bool SetComment(const QString& text) { return SetComment(text.toUtf8()); }
    int GetMarkerIndex(int code) const;  // -1 when none (and outside 0..255)
    int GetLastAPPnMarkerIndex() const;
    void ResetMarkerPosition();

    ParseEnd HowParseEnded() const { return mParseEnd; }
    qint64 ParseEndOffset() const { return mParseEndOffset; }
    // A length field below 2 was met (the segment is kept as its field says).
    bool HasShortLength() const { return mShortLength; }

    std::vector<JPEGMarkerClass> mMarker;
    QByteArray mData;  // as read or encoded; never changed afterwards
    QString mFile;

private:
    void Parse();

    ParseEnd mParseEnd = ParseEnd::NoSOI;
    qint64 mParseEndOffset = -1;
    bool mShortLength = false;
};
