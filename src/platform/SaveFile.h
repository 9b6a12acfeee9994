#pragma once
// Whole-file saves: the bytes go to a temporary file beside the target,
// which replaces the old file only once every byte is written, so a failed
// save (a full disk, a folder that cannot be written) keeps the old file.
#include <QByteArray>
#include <QString>

namespace platform {

// False with the reason in *error when the file could not be written whole.
bool SaveFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace platform
