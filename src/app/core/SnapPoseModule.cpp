/*
 * Keeps the snapshot settings as globals and carries them to and from a file of key and value
 * lines. One table pairs each key with a reader and a writer, and both directions walk it.
 * Start-up sets the defaults, then the default folder, then applies the file, so a key the file
 * lacks keeps its default. When there is no file, reading turns into writing one from the values
 * in memory. Reads and writes work out the path first and go through one shared SettingsFile
 * object.
 */
#include "app/core/SnapPoseModule.h"

#include "app/core/SettingsFile.h"
#include "platform/Localization.h"

#include "platform/Log.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace SnapPoseModule {

bool gSnapPoseBold = true;
bool gSnapPoseItalic = false;
bool gSnapPoseUnderline = false;
QString gSnapPoseTextFont = QStringLiteral("System");
int gSnapPoseTextSize = 16;
quint32 gSnapPoseTextColor = 0xFF0000;
int gSnapPosePicSize = 200;
int gSnapPoseDrawWidth = 180;
int gSnapPoseX = 10;
int gSnapPoseY = 20;
QString gSnapPoseFolder;
int gSnapPoseQuality = 75;
QString gSnapPrefer;
QPointer<QObject> gSnaplistWindow;

namespace {

const QString kFileName = QStringLiteral("KV7Snap.prf");
// Written in place of a folder that is not there, so the key still has its value line. The reader
// accepts only an existing folder, so this text normally leaves the folder in memory as it was.
const QString kNotExists = QStringLiteral("Not Exists");

// The leading decimal number (sign, digits, fraction) without its fraction; 0 when none.
int LeadingWhole(const QString& text) {
    // The scan stops at the first character that is no ASCII digit: "75.9" gives 75, "-3x" gives
    // -3, and " 75" gives 0 because of its leading blank.
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    const qsizetype digits = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i;
    if (i == digits) return 0;
    // Going through double and the clamp, a number too long for an int ends at the limit instead
    // of overflowing: "99999999999" gives 2147483647.
    const double value = text.left(i).toDouble();
    return int(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// Text without a number counts as 0 before the clamp, so with the limits 25 and 100 "abc" gives 25
// and "250" gives 100.
int Clamped(const QString& text, int low, int high) { return std::clamp(LeadingWhole(text), low, high); }

// The key lines in file order, each with the reader of its value and its writer.
struct Setting {
    // Written as spelled here, but matched in any letter case when read.
    const char* key;
    void (*read)(const QString& value);
    QString (*write)();
};
// The order here is the order of the lines written. Reading looks keys up by name, so a file in
// another order reads the same.
const Setting kSettings[] = {
    {"gSnapPoseBold", [](const QString& v) { gSnapPoseBold = StrToBool(v); }, [] { return BoolToStr(gSnapPoseBold); }},
    {"gSnapPoseItalic", [](const QString& v) { gSnapPoseItalic = StrToBool(v); },
     [] { return BoolToStr(gSnapPoseItalic); }},
    {"gSnapPoseUnderline", [](const QString& v) { gSnapPoseUnderline = StrToBool(v); },
     [] { return BoolToStr(gSnapPoseUnderline); }},
    {"gSnapPoseFolder",
     [](const QString& v) {
         // Only a folder: the command that shows it must never open a file.
         if (!v.isEmpty() && QFileInfo(v).isDir()) gSnapPoseFolder = QFileInfo(v).absoluteFilePath();
     },
     [] {
         // Checked again at each write, as the folder may have gone since it was set.
         return !gSnapPoseFolder.isEmpty() && QFileInfo(gSnapPoseFolder).isDir()
                    ? QFileInfo(gSnapPoseFolder).absoluteFilePath()
                    : kNotExists;
     }},
    // The preferences window offers 25 to 100.
    {"gSnapPoseQuality", [](const QString& v) { gSnapPoseQuality = Clamped(v, 25, 100); },
     [] { return QString::number(gSnapPoseQuality); }},
    {"gSnapPosePicSize", [](const QString& v) { gSnapPosePicSize = LeadingWhole(v); },
     [] { return QString::number(gSnapPosePicSize); }},
    {"gSnapPoseTextFont", [](const QString& v) { gSnapPoseTextFont = v; }, [] { return gSnapPoseTextFont; }},
    {"gSnapPoseTextSize", [](const QString& v) { gSnapPoseTextSize = Clamped(v, 6, 96); },
     [] { return QString::number(gSnapPoseTextSize); }},
    {"gSnapPoseTextColor", [](const QString& v) { gSnapPoseTextColor = StrToColor(v); },
     [] { return ColorToStr(gSnapPoseTextColor); }},
    {"gSnapPoseDrawWidth", [](const QString& v) { gSnapPoseDrawWidth = Clamped(v, 30, 180); },
     [] { return QString::number(gSnapPoseDrawWidth); }},
    {"gSnapPoseX", [](const QString& v) { gSnapPoseX = Clamped(v, 10, 180); }, [] { return QString::number(gSnapPoseX); }},
    {"gSnapPoseY", [](const QString& v) { gSnapPoseY = Clamped(v, 10, 180); }, [] { return QString::number(gSnapPoseY); }},
};

// Also refreshes gSnapPrefer, which becomes empty when the folder cannot be made. Callers must
// test for the empty path before using it.
QString PreferFile() {
    const QString folder = GetSnapPreferFolder();
    gSnapPrefer = folder.isEmpty() ? QString() : QDir(folder).filePath(kFileName);
    return gSnapPrefer;
}

}  // namespace

void InitSnapPose() {
    gSnapPoseBold = true;
    gSnapPoseItalic = false;
    gSnapPoseUnderline = false;
    gSnapPoseTextFont = QStringLiteral("System");
    gSnapPoseTextSize = 16;
    gSnapPoseTextColor = 0xFF0000;
    gSnapPoseQuality = 75;
    gSnapPosePicSize = 200;
    gSnapPoseDrawWidth = 180;
    gSnapPoseX = 10;
    gSnapPoseY = 20;
    // Has to come before ReadPrefer(): a folder named in the file replaces this one only if it
    // exists, and without a file this one is among the values written.
    InitSnapPoseFolder();
    ReadPrefer();
}

QString DefaultSnapPoseFolder() {
    const QString pictures = platform::SpecialFolders::path(platform::SpecialFolders::Pictures);
    return pictures.isEmpty() ? QString() : QDir(pictures).filePath(QStringLiteral("KV7Snap"));
}

void InitSnapPoseFolder() {
    gSnapPoseFolder = DefaultSnapPoseFolder();
    if (!gSnapPoseFolder.isEmpty()) QDir().mkpath(gSnapPoseFolder);
}

QString GetSnapPreferFolder() {
    const QString preferences = platform::SpecialFolders::path(platform::SpecialFolders::Preferences);
    if (preferences.isEmpty()) return QString();
    const QString folder = QDir(preferences).filePath(QStringLiteral("Tavisk Utilities/KV7Snap"));
    // mkpath also succeeds when the folder is there already, so an empty result means it could not
    // be made.
    return QDir().mkpath(folder) ? folder : QString();
}

namespace {

// Reads and writes must share this one object, because it remembers what was read: a write does
// not replace a file that this copy has not read.
dazaRorirUtil::SettingsFile& SnapFile() {
    // Twelve short pairs; anything far larger is no snapshot settings file.
    static dazaRorirUtil::SettingsFile file({64 * 1024, dazaRorirUtil::SettingsFile::PairShape});
    return file;
}

// The last member, the merge function, stays empty, so changes from another copy of the program
// are joined record by record.
dazaRorirUtil::SettingsValues SnapValues() {
    return {[] {
                QStringList lines;
                for (const Setting& s : kSettings) lines << QLatin1String(s.key) << s.write();
                return lines;
            },
            [](const QStringList& lines, dazaRorirUtil::SettingsNotes&) {
                // Stepping by two keeps a value that happens to equal a key from being taken as
                // one. Unknown keys are passed over with their value, and of a repeated key the
                // last accepted value stands. A key on the last line without a value is read with
                // empty text.
                for (qsizetype i = 0; i < lines.size(); i += 2) {
                    const QString value = i + 1 < lines.size() ? lines[i + 1] : QString();
                    for (const Setting& s : kSettings)
                        if (lines[i].compare(QLatin1String(s.key), Qt::CaseInsensitive) == 0) s.read(value);
                }
            },
            {}};
}

}  // namespace

void ReadPrefer() {
    const QString path = PreferFile();
    if (path.isEmpty()) return;
    SnapFile().setPath(path);
    // exists() follows links, so a link whose target is missing counts as no file. The second test
    // sends such a link to read() instead of writing a new file at once.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        WritePrefer();
        return;
    }
    SnapFile().read(SnapValues());
}

bool WritePrefer() {
    const QString path = PreferFile();
    if (path.isEmpty()) {
        static bool told = false;
        // Told once per run, and not at all when the start-up check has already told that the
        // settings home cannot be written.
        if (!told && !dazaRorirUtil::SettingsHomeUnwritable()) {
            told = true;
            const QString preferences = platform::SpecialFolders::path(platform::SpecialFolders::Preferences);
            platform::Log::SetLog(
                KV7_TEXT("SnapPoseModule.kNoFolder",
                         "The snapshot settings cannot be saved: the folder %1 cannot be made. They stay in use "
                         "until the program ends.")
                    .arg(QDir::toNativeSeparators(QDir(preferences).filePath(QStringLiteral("Tavisk Utilities/KV7Snap")))));
        }
        return false;
    }
    SnapFile().setPath(path);
    return SnapFile().write(SnapValues());
}

bool StrToBool(const QString& text) {
    for (const char* yes : {"1", "true", "Yes"})
        if (text.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString BoolToStr(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// Missing parts count as 0 and each part is clamped on its own: "255/128" gives 0xFF8000 and
// "300/-5/16" gives 0xFF0010.
quint32 StrToColor(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('/'));
    auto part = [&](int i) { return quint32(Clamped(parts.value(i), 0, 255)); };
    return part(0) << 16 | part(1) << 8 | part(2);
}

// Bits above the lower 24 are masked off, so 0xFF8000 gives "255/128/0", which StrToColor() reads
// back unchanged.
QString ColorToStr(quint32 color) {
    return QStringLiteral("%1/%2/%3").arg(color >> 16 & 0xFF).arg(color >> 8 & 0xFF).arg(color & 0xFF);
}

QString SnapshotFolderToShow() {
    if (gSnapPoseFolder.isEmpty()) return {};
    // The user may have removed it since start-up.
    QDir().mkpath(gSnapPoseFolder);
    // This test decides, not the result of mkpath: it also rules out a plain file of that name.
    return QFileInfo(gSnapPoseFolder).isDir() ? gSnapPoseFolder : QString();
}

}  // namespace SnapPoseModule
