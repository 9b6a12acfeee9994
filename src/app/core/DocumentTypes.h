#pragma once
// The program's document types and how a file is recognised as a document:
// by the type the platform names for it, else by the last four characters of
// its name. Linux keeps no type codes, so the extension names the type.
#include "platform/Choosers.h"
#include "platform/UserFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dazaRorirUtil {

struct FileType {
    QString name;        // compared without regard to case
    QString extensions;  // ".xl;.xls"; empty: none
    QString macType;     // kept for the record; Linux has no type codes
    QString macCreator;
    QString mimeType;    // the MIME type the desktop file and MIME XML declare
};

// The eleven types, in declaration order.
const QList<FileType>& FileTypes();
// The type whose extension the file name ends with (letter case ignored),
// first in declaration order; empty when none (the type "any" has no extension).
QString TypeNameOfFile(const QString& path);
// What a file dialog calls the type of a file of the program's own, from its
// name alone ("Object code" for "walk.obj"); empty for any other name.
QString TypeCaptionOfFile(const QString& path);
// Name filters for an open or save dialog that names "a;b;…" types, e.g.
// "dazaRORIR source (*.bas *.BAS)"; "any" gives "All files (*)".
QStringList DialogFilters(const QString& typeNames);
// The open dialog's filters: first one that lists every named type at once,
// so no kind of document is hidden, then each type alone.
QStringList OpenDialogFilters(const QString& typeNames);
// The same types as the filters of the program's choosers.
QList<platform::FileFilter> ChooserFilters(const QString& typeNames);

enum class DocumentKind { None, DazaRorir, RoboScript, RoboObject, Vorplex };
// The kind of a file: the platform's type name when it names one of the four
// kinds, else the last four characters of the file name (".bas", ".rsf",
// ".obj", ".srm", letter case ignored).
DocumentKind KindOf(const QString& path, const QString& typeName);
inline DocumentKind KindOf(const QString& path) { return KindOf(path, TypeNameOfFile(path)); }

// The largest file of a document kind the program reads, and that limit as
// the user knows it (the largest source the editor takes, the largest object
// file the controller can hold, the largest motion file the import takes).
qint64 MaxFileBytes(DocumentKind kind);
QString MaxFileLimitText(DocumentKind kind);
// Reads a document of that kind whole, refusing at once what no file of the
// kind can be: too large, a folder, a device or a pipe (platform::ReadUserFile).
platform::UserFileRead ReadDocumentFile(const QString& path, DocumentKind kind);

// The source file named like an object file: its first ".obj" (letter case
// ignored) replaced by ".bas", in the same folder.
QString SourceNameOfObject(const QString& objectPath);

// The robot type a source file asks for: the lowest n of 0..3 whose marker
// "<--ROBOT TYPE n-->" (byte for byte, case significant) occurs anywhere in
// the file; -1 when none does or the file cannot be read.
int RoboTypeMarkerOf(const QByteArray& fileBytes);

}  // namespace dazaRorirUtil
