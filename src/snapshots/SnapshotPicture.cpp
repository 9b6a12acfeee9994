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
    if (!writer.write(picture)) bytes.clear();
    return JPEGClass(bytes, file);
}

QImage GetPicture(const JPEGClass& jpeg, bool all) {
    const QByteArray data = jpeg.GetJpegData(all);
    return data.isEmpty() ? QImage() : QImage::fromData(data, "JPG");
}

bool SaveAsJPEG(const QString& file, const QImage& picture, const QString& text, int quality, bool* textCut) {
    if (textCut) *textCut = false;
    if (picture.isNull()) return false;
    JPEGClass jpeg = JPEGFromPicture(picture, quality, file);
    const bool whole = jpeg.SetComment(text);
    if (textCut) *textCut = !whole;
    return jpeg.Save(false);
}

}  // namespace snapshots
