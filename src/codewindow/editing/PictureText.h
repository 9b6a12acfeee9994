#pragma once
// The pose text carried by pictures dropped on the editor: the comment (COM)
// segment of a JPEG, the page name or image description of a TIFF. Both
// readers check every length and offset against the bytes they were given.
#include <QByteArray>
#include <QString>

namespace editing {

struct PictureText {
    bool ok = false;   // the bytes are a picture of that kind that could be read
    QString text;      // "" when it has no such text
    QString error;     // why it could not be read
};

// The first COM segment's text, read by the snapshots' JPEGClass; a COM cut
// short by the end of the bytes gives none.
PictureText JpegComment(const QByteArray& bytes);
// The first IFD's PageName (285), or its ImageDescription (270) when the page
// name is empty or missing. Both byte orders.
PictureText TiffPageText(const QByteArray& bytes);

// The text a dropped file contributes: JPEG comment or TIFF page text by the
// file's extension (".jpg", ".jpeg", ".tif", ".tiff"); empty for anything else
// or a file that cannot be read (the reason goes to `error`).
QString DroppedFileText(const QString& path, QString* error = nullptr);

// What a drop puts into the editor: the text when it holds "MOVE" (letter
// case ignored), otherwise nothing.
inline bool DropTextAccepted(const QString& text) { return text.contains(QLatin1String("MOVE"), Qt::CaseInsensitive); }

}  // namespace editing
