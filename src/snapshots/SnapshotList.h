#pragma once
// What the snapshot list shows without its window: the snapshot files of a
// folder (no picture is decoded while listing), the pose text a snapshot
// gives back, and thumbnails decoded once per file version and kept, so
// painting a row only draws a small picture.
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

namespace snapshots {

constexpr int kSnaplistRowHeight = 128;
constexpr int kThumbnailSide = 120;
constexpr int kThumbnailInset = 4;  // from the row's top-left corner

// The files of the folder whose document type is "JPEGImage", as absolute
// paths sorted by name (snapshot names are times, so oldest first). Folders
// and other files are left out; a missing folder gives none.
QStringList ListSnapshotFiles(const QString& folder);

// The snapshot's comment when it holds "MOVE" in any letter case, else
// empty: the text a double click inserts and a drag carries.
QString SnapshotPoseText(const QString& file);

// The whole picture scaled into kThumbnailSide square, aspect kept; null
// when the file cannot be read or decoded.
QImage DecodeThumbnail(const QString& file);

// Decoded thumbnails by path, each valid for the modification time it was
// decoded at: a snapshot replaced under the same name is decoded again.
class ThumbnailCache {
public:
    // The thumbnail of the file as it is now (null: missing or no picture).
    QImage thumbnail(const QString& file);
    // Drops every entry whose file is not among these.
    void keepOnly(const QStringList& files);
    int size() const { return int(mEntries.size()); }
    int decodes() const { return mDecodes; }

private:
    struct Entry {
        QDateTime modified;
        QImage picture;
    };
    QHash<QString, Entry> mEntries;
    int mDecodes = 0;
};

// Draws a thumbnail into the kThumbnailSide square at kThumbnailInset in the
// cell, centred where its aspect leaves room.
void PaintThumbnail(QPainter& painter, const QRect& cell, const QImage& thumbnail);

}  // namespace snapshots
