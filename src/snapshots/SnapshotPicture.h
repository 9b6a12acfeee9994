#pragma once
// Pictures as snapshot files: a picture encoded as JPEG bytes at a quality,
// JPEG bytes decoded back, and SaveAsJPEG, which turns a picture and a pose
// text into a snapshot file (the text in the COM segment).
#include "snapshots/jpeg/JPEGClass.h"

#include <QImage>

namespace snapshots {

// The picture as JPEG bytes (Qt's "jpg" writer at quality 0..100); no data
// for a null picture or a failed encode.
JPEGClass JPEGFromPicture(const QImage& picture, int quality, const QString& file = QString());
// GetJpegData(all) decoded; a null picture when that is empty or no JPEG.
QImage GetPicture(const JPEGClass& jpeg, bool all);

// Writes the snapshot to file (or to the file the save chooser gives when
// file is empty). False when nothing was written; outcome, when given, says
// why (a null picture, or one the encoder does not turn into a JPEG, is
// NotAJPEG; error then gets the reason a file was NotWritten). textCut, when
// given, says whether the text had to be cut to fit one COM segment.
bool SaveAsJPEG(const QString& file, const QImage& picture, const QString& text, int quality,
                bool* textCut = nullptr, JPEGClass::SaveResult* outcome = nullptr, QString* error = nullptr);

}  // namespace snapshots
