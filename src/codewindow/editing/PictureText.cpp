/*
 * Pulls the text out of a dropped JPEG or TIFF picture. DroppedFileText picks the reader by file
 * extension, loads the bytes and hands them to JpegComment or TiffPageText, which also work on
 * bytes alone. Both answer with a PictureText: a picture without text is a success with an empty
 * string, while damaged bytes give a reason through fail, which DroppedFileText passes on to its
 * caller.
 */
#include "codewindow/editing/PictureText.h"

#include "platform/TextEncoding.h"
#include "platform/UserFile.h"
#include "snapshots/jpeg/JPEGClass.h"

#include <QFile>
#include <QFileInfo>

namespace editing {

namespace {

// Cuts at the first NUL, as TIFF ASCII values end with one, and drops whatever follows it.
QString decodeText(QByteArray raw) {
    const int nul = int(raw.indexOf('\0'));
    if (nul >= 0) raw.truncate(nul);
    return platform::TextEncoding::decodeGuessing(raw);
}

PictureText fail(const char* why) { return {false, {}, QString::fromLatin1(why)}; }

quint32 rd16(const uchar* p, bool le) { return le ? quint32(p[0] | p[1] << 8) : quint32(p[0] << 8 | p[1]); }
quint32 rd32(const uchar* p, bool le) {
    // Each byte is widened before the shift: as an int, a byte of 0x80 or more shifted by 24 would
    // reach the sign bit.
    return le ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24
              : quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

}  // namespace

PictureText JpegComment(const QByteArray& bytes) {
    const JPEGClass jpeg(bytes);
    const QByteArray comment = jpeg.GetComment();
    // A comment that was found wins over any parse failure; the checks below matter only without
    // one.
    if (!comment.isEmpty()) return {true, decodeText(comment), {}};
    if (jpeg.HasShortLength()) return fail("JPEG segment length too small");
    const qint64 at = jpeg.ParseEndOffset();
    switch (jpeg.HowParseEnded()) {
    case JPEGClass::ParseEnd::EndOfImage: return {true, {}, {}};
    case JPEGClass::ParseEnd::NoSOI: return fail("not a JPEG file");
    case JPEGClass::ParseEnd::DataEndsInSegment: return fail("JPEG segment runs past the end of the file");
    case JPEGClass::ParseEnd::NoMarkerAt: break;
    }
    // Where no segment starts: the end of the data, a marker without its
    // length bytes, or bytes that are no marker at all.
    const qint64 n = bytes.size();
    if (at >= n || (at + 1 == n && quint8(bytes[at]) == 0xFF)) return fail("JPEG file ends inside its markers");
    // The check above has ruled out a lone 0xFF as the last byte, so at + 1 is read only when it
    // lies inside the data.
    if (quint8(bytes[at]) != 0xFF || quint8(bytes[at + 1]) == 0x00) return fail("JPEG marker expected");
    return fail("JPEG segment length missing");
}

PictureText TiffPageText(const QByteArray& bytes) {
    const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
    const quint64 n = quint64(bytes.size());
    if (n < 8) return fail("not a TIFF file");
    bool le;
    if (d[0] == 'I' && d[1] == 'I')
        le = true;
    else if (d[0] == 'M' && d[1] == 'M')
        le = false;
    else
        return fail("not a TIFF file");
    if (rd16(d + 2, le) != 42) return fail("not a TIFF file");
    const quint64 ifd = rd32(d + 4, le);
    if (ifd < 8 || ifd + 2 > n) return fail("TIFF directory outside the file");
    const quint64 count = rd16(d + ifd, le);
    // A directory at 8 with 2 entries needs 8 + 2 + 24 = 34 bytes. The sums are 64-bit, so large
    // offsets cannot wrap.
    if (ifd + 2 + count * 12 > n) return fail("TIFF directory runs past the end of the file");
    QString pageName, description;
    for (quint64 e = 0; e < count; ++e) {
        const uchar* entry = d + ifd + 2 + e * 12;
        const quint32 tag = rd16(entry, le);
        if (tag != 285 && tag != 270) continue;
        if (rd16(entry + 2, le) != 2) continue;  // only ASCII values carry text
        const quint64 len = rd32(entry + 4, le);
        QByteArray raw;
        // A value of up to 4 bytes sits in the entry itself, in the field that otherwise holds its
        // offset.
        if (len <= 4) {
            raw = QByteArray(reinterpret_cast<const char*>(entry + 8), qsizetype(len));
        } else {
            const quint64 at = rd32(entry + 8, le);
            // Testing at first keeps n - at from wrapping below zero.
            if (at > n || len > n - at) return fail("TIFF text runs past the end of the file");
            raw = bytes.mid(qsizetype(at), qsizetype(len));
        }
        (tag == 285 ? pageName : description) = decodeText(raw);
    }
    return {true, pageName.isEmpty() ? description : pageName, {}};
}

QString DroppedFileText(const QString& path, QString* error) {
    const QString ext = QFileInfo(path).suffix().toLower();
    const bool jpeg = ext == u"jpg" || ext == u"jpeg";
    const bool tiff = ext == u"tif" || ext == u"tiff";
    if (!jpeg && !tiff) return {};
    const platform::UserFileRead read = platform::ReadPictureFile(path);
    if (!read.ok()) {
        if (error) *error = read.error;
        return {};
    }
    const QByteArray& bytes = read.bytes;
    const PictureText t = jpeg ? JpegComment(bytes) : TiffPageText(bytes);
    if (!t.ok && error) *error = t.error;
    return t.text;
}

}  // namespace editing
