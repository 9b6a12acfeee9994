/*
 * Encodes a picture to JPEG bytes in memory and decodes such bytes back. SaveAsJPEG chains the
 * steps: encode, put the text in as the comment, then save, so the file is written with its text
 * already in place.
 */
#include "snapshots/SnapshotPicture.h"

#include <QBuffer>
#include <QImageWriter>

namespace snapshots {

JPEGClass JPEGFromPicture(const QImage& picture, int quality, const QString& file) {
    if (picture.isNull()) return JPEGClass();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Never QImage::setText: Qt would write a COM segment of its own.
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    // A write that fails midway can leave part of a JPEG behind; clearing it makes the failure
    // look like no data.
    if (!writer.write(picture)) bytes.clear();
    return JPEGClass(bytes, file);
}

QImage GetPicture(const JPEGClass& jpeg, bool all) {
    const QByteArray data = jpeg.GetJpegData(all);
    return data.isEmpty() ? QImage() : QImage::fromData(data, "JPG");
}

bool SaveAsJPEG(const QString& file, const QImage& picture, const QString& text, int quality, bool* textCut,
                JPEGClass::SaveResult* outcome, QString* error) {
    if (textCut) *textCut = false;
    // This outcome stands when the picture is null; otherwise Save decides.
    JPEGClass::SaveResult result = JPEGClass::SaveResult::NotAJPEG;
    if (!picture.isNull()) {
        JPEGClass jpeg = JPEGFromPicture(picture, quality, file);
        const bool whole = jpeg.SetComment(text);
        if (textCut) *textCut = !whole;
        result = jpeg.Save(false, QString(), error);
    }
    if (outcome) *outcome = result;
    return result == JPEGClass::SaveResult::Saved;
}

}  // namespace snapshots
