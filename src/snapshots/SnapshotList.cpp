/*
 * Turns a snapshot folder into what a list needs: file paths, the pose text of one file and small
 * pictures. Listing goes by file name alone; a file's bytes are read only when its text or
 * thumbnail is asked for. ThumbnailCache stands in front of DecodeThumbnail and compares
 * modification times, so a repeated request costs a file lookup instead of a decode.
 */
#include "snapshots/SnapshotList.h"

#include "app/core/DocumentTypes.h"
#include "platform/UserFile.h"
#include "snapshots/jpeg/JPEGClass.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSet>

namespace snapshots {

QStringList ListSnapshotFiles(const QString& folder) {
    QStringList files;
    // QDir takes an empty path as the current directory, whose files would otherwise be listed.
    if (folder.isEmpty()) return files;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : entries)
        if (dazaRorirUtil::TypeNameOfFile(info.fileName()).compare(QLatin1String("JPEGImage"), Qt::CaseInsensitive) == 0)
            files << info.absoluteFilePath();
    return files;
}

QString SnapshotPoseText(const QString& file) {
    const QString comment = QString::fromUtf8(JPEGClass::FromFile(file).GetComment());
    return comment.contains(QLatin1String("MOVE"), Qt::CaseInsensitive) ? comment : QString();
}

QImage DecodeThumbnail(const QString& file) {
    QByteArray bytes = platform::ReadPictureFile(file).bytes;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    // A 400 by 300 picture is decoded at 120 by 90. A 2000 by 10 strip would come out 0 high, so
    // expandedTo keeps both sides at 1 or more.
    if (full.isValid() && !full.isEmpty()) {
        // libjpeg scales while decoding, far cheaper than decoding a 400 px
        // snapshot whole and shrinking it afterwards.
        reader.setScaledSize(full.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage picture = reader.read();
    if (picture.isNull()) return {};
    // Covers pictures whose size could not be told before decoding.
    if (picture.width() > kThumbnailSide || picture.height() > kThumbnailSide || !full.isValid())
        picture = picture.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage ThumbnailCache::thumbnail(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile()) {
        mEntries.remove(file);
        return {};
    }
    const QDateTime modified = info.lastModified();
    const auto it = mEntries.constFind(file);
    // Any difference counts, so a file replaced by an older copy is decoded again too. A failed
    // decode is kept as a null picture until the time changes.
    if (it != mEntries.constEnd() && it->modified == modified) return it->picture;
    ++mDecodes;
    Entry entry{modified, DecodeThumbnail(file)};
    mEntries.insert(file, entry);
    return entry.picture;
}

void ThumbnailCache::keepOnly(const QStringList& files) {
    const QSet<QString> keep(files.begin(), files.end());
    // erase already returns the next entry, so the iterator advances by itself only for entries
    // that stay.
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (keep.contains(it.key())) ++it;
        else it = mEntries.erase(it);
    }
}

void PaintThumbnail(QPainter& painter, const QRect& cell, const QImage& thumbnail) {
    if (thumbnail.isNull()) return;
    const QSize size = thumbnail.size().scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio);
    const QPoint box = cell.topLeft() + QPoint(kThumbnailInset, kThumbnailInset);
    // A 120 by 90 thumbnail leaves 30 rows free and starts 15 below the top of the square.
    const QRect target(box + QPoint((kThumbnailSide - size.width()) / 2, (kThumbnailSide - size.height()) / 2), size);
    if (target.size() == thumbnail.size()) painter.drawImage(target.topLeft(), thumbnail);
    else painter.drawImage(target, thumbnail);
}

}  // namespace snapshots
