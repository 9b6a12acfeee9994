/*
 * Keeps one table of file types and answers from it which type a file name has, what a dialog
 * calls it and which filters a chooser offers. ChooserFilters builds the filters, DialogFilters
 * turns them into strings and OpenDialogFilters puts a combined entry in front, so a change to the
 * table or to ChooserFilters reaches all three. KindOf works apart from the table: it maps a type
 * name or a file name's ending to a document kind, and the kind then sets the limit that
 * ReadDocumentFile passes on.
 */
#include "app/core/DocumentTypes.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Localization.h"

namespace dazaRorirUtil {

const QList<FileType>& FileTypes() {
    // Extensions include their dot and are parted by a bare ";". The loops that split them do not
    // trim, so a space would become part of the ending.
    static const QList<FileType> types = {
        {QStringLiteral("text"), QStringLiteral(".txt"), QStringLiteral("TEXT"), QString(), QStringLiteral("text/plain")},
        {QStringLiteral("roboscript"), QStringLiteral(".rsf"), QStringLiteral("TEXT"), QStringLiteral("????"),
         QStringLiteral("text/x-kv7-roboscript")},
        {QStringLiteral("dazarorir"), QStringLiteral(".bas"), QStringLiteral("TEXT"), QStringLiteral("????"),
         QStringLiteral("text/x-dazarorir")},
        {QStringLiteral("roboobject"), QStringLiteral(".obj"), QStringLiteral("TEXT"), QStringLiteral("Q__V"),
         QStringLiteral("application/x-kv7-roboobject")},
        {QStringLiteral("mid"), QStringLiteral(".mid"), QStringLiteral("midi"), QString(), QStringLiteral("audio/midi")},
        {QStringLiteral("excel"), QStringLiteral(".xl;.xls"), QStringLiteral("XLS "), QStringLiteral("XCEL"),
         QStringLiteral("application/vnd.ms-excel")},
        {QStringLiteral("vorplex"), QStringLiteral(".srm"), QStringLiteral("TEXT"), QStringLiteral("????"),
         QStringLiteral("text/x-kv7-vorplex-motion")},
        {QStringLiteral("TiffImage"), QStringLiteral(".tif"), QStringLiteral("TIFF"), QString(), QStringLiteral("image/tiff")},
        {QStringLiteral("JPEGImage"), QStringLiteral(".jpg"), QStringLiteral("JPEG"), QString(), QStringLiteral("image/jpeg")},
        {QStringLiteral("any"), QString(), QString(), QString(), QString()},
        {QStringLiteral("kinetraxdata"), QStringLiteral(".dat"), QString(), QString(), QString()},
    };
    return types;
}

QString TypeNameOfFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // Both ends of an extension count: "table.XLS" fails on ".xl", matches ".xls" and gives
    // "excel", while "table.xlsx" matches neither. A type without extensions is never returned, as
    // its inner loop does not run.
    for (const FileType& t : FileTypes()) {
        for (const QString& ext : t.extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (name.endsWith(ext, Qt::CaseInsensitive)) return t.name;
        }
    }
    return {};
}

namespace {
QString typeCaption(const QString& name) {
    if (name == QLatin1String("dazarorir")) return KV7_TEXT("FileTypes.kDazarorir", "dazaRORIR source");
    if (name == QLatin1String("roboscript")) return KV7_TEXT("FileTypes.kRoboscript", "dazaRORIR script");
    if (name == QLatin1String("roboobject")) return KV7_TEXT("FileTypes.kRoboobject", "Object code");
    if (name == QLatin1String("vorplex")) return KV7_TEXT("FileTypes.kVorplex", "Motion file");
    if (name == QLatin1String("mid")) return KV7_TEXT("FileTypes.kMid", "MIDI file");
    if (name == QLatin1String("TiffImage")) return KV7_TEXT("FileTypes.kTiffImage", "TIFF picture");
    if (name == QLatin1String("JPEGImage")) return KV7_TEXT("FileTypes.kJPEGImage", "JPEG picture");
    if (name == QLatin1String("excel")) return KV7_TEXT("FileTypes.kExcel", "Table");
    if (name == QLatin1String("kinetraxdata")) return KV7_TEXT("FileTypes.kKinetraxdata", "Motion-tool data");
    if (name == QLatin1String("text")) return KV7_TEXT("FileTypes.kText", "Text");
    // Reached by a type that has extensions but no caption above; its bare table name is shown
    // then.
    return name;
}
}  // namespace

QString TypeCaptionOfFile(const QString& path) {
    const QString type = TypeNameOfFile(path);
    return type.isEmpty() ? QString() : typeCaption(type);
}

QStringList DialogFilters(const QString& typeNames) {
    QStringList filters;
    // OpenDialogFilters cuts the patterns back out of this form, so the closing bracket must stay
    // last and the patterns must stay inside the last pair of brackets.
    for (const platform::FileFilter& f : ChooserFilters(typeNames))
        filters << f.caption + QStringLiteral(" (") + f.patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    return filters;
}

QList<platform::FileFilter> ChooserFilters(const QString& typeNames) {
    QList<platform::FileFilter> filters;
    // The result follows the order of the names asked for, not that of the table. A name the table
    // does not hold adds nothing, and a name given twice is listed twice.
    for (const QString& wanted : typeNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        for (const FileType& t : FileTypes()) {
            if (t.name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
            if (t.extensions.isEmpty()) {
                filters << platform::FileFilter{KV7_TEXT("FileTypes.kAny", "All files"), {QStringLiteral("*")}};
                continue;
            }
            QStringList patterns;
            for (const QString& ext : t.extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                // Both spellings are listed for choosers that match letter case: "excel" gives
                // "*.xl", "*.XL", "*.xls" and "*.XLS".
                patterns << QLatin1Char('*') + ext << QLatin1Char('*') + ext.toUpper();
            }
            filters << platform::FileFilter{typeCaption(t.name), patterns};
        }
    }
    return filters;
}

QStringList OpenDialogFilters(const QString& typeNames) {
    QStringList filters = DialogFilters(typeNames);
    QStringList every;
    for (const QString& f : filters) {
        // The last bracket is sought because a caption may hold one of its own. In "dazaRORIR
        // source (*.bas *.BAS)" it stands at 17 of 30 characters, so the 30 - 17 - 2 = 11
        // characters from 18 on are the patterns.
        const qsizetype open = f.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && f.endsWith(QLatin1Char(')'))) every << f.mid(open + 1, f.size() - open - 2);
    }
    // With a single filter the combined entry would only repeat it.
    if (every.size() > 1)
        filters.prepend(KV7_TEXT("FileTypes.kAllDocuments", "All documents") + QStringLiteral(" (") +
                        every.join(QLatin1Char(' ')) + QLatin1Char(')'));
    return filters;
}

// The type name goes first and wins over the file name: "walk.txt" with the type "dazarorir" is
// DazaRorir. Any type name outside the four, such as "text" or an empty one, leaves the choice to
// the ending.
DocumentKind KindOf(const QString& path, const QString& typeName) {
    auto named = [&](const char* k) { return typeName.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    if (named("dazarorir")) return DocumentKind::DazaRorir;
    if (named("roboscript")) return DocumentKind::RoboScript;
    if (named("roboobject")) return DocumentKind::RoboObject;
    if (named("vorplex")) return DocumentKind::Vorplex;
    // Each ending compared below is four characters long; a longer one would need another cut
    // here.
    const QString tail = QFileInfo(path).fileName().right(4);
    auto ends = [&](const char* e) { return tail.compare(QLatin1String(e), Qt::CaseInsensitive) == 0; };
    if (ends(".bas")) return DocumentKind::DazaRorir;
    if (ends(".rsf")) return DocumentKind::RoboScript;
    if (ends(".obj")) return DocumentKind::RoboObject;
    if (ends(".srm")) return DocumentKind::Vorplex;
    return DocumentKind::None;
}

QString SourceNameOfObject(const QString& objectPath) {
    const QFileInfo info(objectPath);
    QString name = info.fileName();
    // The first match counts, not the ending: "walk.obj.obj" becomes "walk.bas.obj". The 4 in the
    // replacement is the length of ".obj". Without a match the result is empty rather than the
    // unchanged path.
    const qsizetype at = name.indexOf(QLatin1String(".obj"), 0, Qt::CaseInsensitive);
    if (at < 0) return {};
    name.replace(at, 4, QStringLiteral(".bas"));
    return info.dir().filePath(name);
}

// For an object file the sum is 125 + 4 + 8960 + 65535 = 74624 bytes.
qint64 MaxFileBytes(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::RoboObject:
        // The 125-byte header, the two counts, a name, address and type of
        // 35 bytes for each of the 256 variables the controller addresses,
        // and a transmit block whose length fills 16 bits.
        return 125 + 4 + 256 * 35 + 0xFFFF;
    case DocumentKind::DazaRorir:
    case DocumentKind::RoboScript:
    case DocumentKind::Vorplex:
    case DocumentKind::None:
        // Sources and motion files are text the editor holds: far more than
        // any program of the controller needs, still read and coloured in seconds.
        return 16LL * 1024 * 1024;
    }
    // The switch has no default, so a compiler can warn when a new kind is not handled. This line
    // serves a value outside the enumeration.
    return 16LL * 1024 * 1024;
}

// The wording has to change together with MaxFileBytes, as ReadDocumentFile hands over both for
// the same kind. None shares the source wording, just as it shares the source limit.
QString MaxFileLimitText(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::RoboObject:
        return KV7_TEXT("App.kLargestObjectFile", "the largest object file the controller can hold");
    case DocumentKind::Vorplex: return KV7_TEXT("App.kLargestMotionFile", "the largest motion file the import takes");
    case DocumentKind::DazaRorir:
    case DocumentKind::RoboScript:
    case DocumentKind::None: break;
    }
    return KV7_TEXT("App.kLargestSourceFile", "the largest source the editor takes");
}

platform::UserFileRead ReadDocumentFile(const QString& path, DocumentKind kind) {
    return platform::ReadUserFile(path, MaxFileBytes(kind), MaxFileLimitText(kind));
}

int RoboTypeMarkerOf(const QByteArray& fileBytes) {
    // Counting upwards makes the lowest number win wherever it stands: a file with marker 3 at the
    // top and marker 1 further down gives 1. The closing "-->" is part of the search, so a 10 is
    // not taken for a 1.
    for (int n = 0; n <= 3; ++n) {
        const QByteArray marker = QByteArray("<--ROBOT TYPE ") + QByteArray::number(n) + QByteArray("-->");
        if (fileBytes.contains(marker)) return n;
    }
    return -1;
}

}  // namespace dazaRorirUtil
