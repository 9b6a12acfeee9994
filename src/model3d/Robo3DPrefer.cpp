/*
 * Keeps the 3D model settings in a text file of key lines, each followed by a fixed number of
 * value lines. One table pairs each key with its line count and with functions that write and read
 * the global settings, and writing, reading, single-key access and the settings guard work from
 * that table. Reading the file finds a key, hands its value lines to the record and at the end
 * clamps some values; writing walks the table in order. ReadModel3DPrefer and WriteModel3DPrefer
 * both resolve the folder, give the guard the path and only then use it.
 */
#include "model3d/Robo3DPrefer.h"

#include "app/core/SettingsFile.h"
#include "app/core/TextUtilModule.h"
#include "app/core/dazaRorirUtil.h"
#include "model3d/Accelerometer.h"
#include "model3d/ModelResources.h"
#include "model3d/TextValue.h"
#include "model3d/robo3D.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/UserFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <functional>

namespace robo3D {
namespace {

// The settings file is 668 short lines; a file far larger is not one.
constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

// Declared early because the guard needs it before the record table is defined; it gives -1 for a
// line that is no key.
int RecordValueLines(const QStringList& lines, qsizetype at);

// The file as this run read or wrote it: a file it has neither read nor
// written is never replaced, a damaged one is kept aside, another copy's
// changes are kept.
dazaRorirUtil::SettingsFile& guard() {
    static dazaRorirUtil::SettingsFile file({kMaxFileBytes, RecordValueLines});
    return file;
}

// --- value lines out ---
class Out {
public:
    explicit Out(QStringList& lines) : mLines(lines) {}
    void key(const char* k) { mLines << QLatin1String(k); }
    void real(double v) { mLines << FormatReal(v); }
    void integer(int v) { mLines << QString::number(v); }
    void flag(bool v) { mLines << BoolToStr(v); }
    // A line end inside a name would shift every line after it.
    void text(const QString& v) { mLines << TextUtilModule::NormalizeLineEnds(v, QStringLiteral(" ")); }

private:
    QStringList& mLines;
};

// --- value lines in: each store takes the next line, or reports the end ---
class In {
public:
    In(const QStringList& lines, qsizetype from, qsizetype count, dazaRorirUtil::SettingsNotes* notes)
        : mLines(lines), mPos(from), mEnd(from + count), mNotes(notes) {}
    bool line(QString& v) {
        // Two limits: mEnd keeps a record from taking the next record's lines, and the list size
        // stops it when the text ends inside the record.
        if (mPos >= mEnd || mPos >= mLines.size()) return false;
        v = mLines.at(mPos++);
        return true;
    }
    bool real(double& v) { return take(v, LeadingNumber); }
    bool integer(int& v) { return take(v, LeadingInt); }
    bool flag(bool& v) { return take(v, StrToBool); }
    // An index read from the file replaces the old one only when it is in range.
    bool index(int& v, int count, const QString& what) {
        QString l;
        if (!line(l)) return false;
        const int n = LeadingInt(l);
        if (n >= 0 && n < count) v = n;
        else if (mNotes)
            *mNotes << KV7_TEXT("robo3D.kOutOfRange", "%1 \"%2\" on line %3 is out of range and is not used")
                           .arg(what, l)
                           .arg(mPos);
        // A rejected index still counts as read, so the record goes on with its following lines;
        // false means only that the lines ended.
        return true;
    }

private:
    template <class T, class Convert>
    bool take(T& v, Convert convert) {
        QString l;
        if (!line(l)) return false;
        v = convert(l);
        return true;
    }
    const QStringList& mLines;
    qsizetype mPos;
    qsizetype mEnd;
    dazaRorirUtil::SettingsNotes* mNotes;
};

struct ReadContext {
    QString folder;  // where the custom floor lies; empty: no folder
    dazaRorirUtil::SettingsNotes* notes = nullptr;
};

void applyFloorName(const QString& name, const ReadContext& ctx) {
    // Set before the file is looked at: a custom floor that exists but cannot be read keeps this
    // name, while a missing one has it replaced below.
    gFloorName = name;
    const QString builtIn = FloorResourceFor(name);
    if (!builtIn.isEmpty()) {
        gFloor3D = PartModelText(builtIn);
        return;
    }
    const QString custom = ctx.folder.isEmpty() ? QString() : QDir(ctx.folder).filePath(kCustomFloorFileName);
    // Fetched ahead of the checks because both fallbacks below show it.
    const QString defaultText = PartModelText(FloorResourceFor(kDefaultFloorName));
    if (custom.isEmpty() || !QFileInfo::exists(custom)) {
        // The user's floor is gone: the built-in one from now on.
        gFloorName = kDefaultFloorName;
        gFloor3D = defaultText;
        return;
    }
    const platform::UserFileRead read = platform::ReadUserFile(
        custom, kMaxCustomFloorBytes, KV7_TEXT("robo3D.kLargestFloor", "the largest floor model the program takes"));
    if (read.ok()) {
        gFloor3D = QString::fromUtf8(read.bytes);
        return;
    }
    // The file is there but unusable now: show the built-in floor, and keep
    // the user's choice for the next start.
    platform::Log::SetLog(read.error + QLatin1Char(' ') +
                          KV7_TEXT("robo3D.kFloorNotRead",
                                   "The built-in floor is shown; the floor chosen stays in the settings."));
    gFloor3D = defaultText;
}

struct Record {
    const char* key;
    // Must equal the number of lines that write adds and read takes, because applyLines steps over
    // a record by this count.
    int valueLines;
    std::function<void(Out&)> write;
    std::function<void(In&, const ReadContext&)> read;
};

// The order here is the order in the file, and kFirstXRecord counts on it: a record put in before
// UboundRoboTypeX shifts that index.
const std::vector<Record>& records() {
    static const std::vector<Record> table = {
        {"gAngleUnit", 1, [](Out& o) { o.real(gAngleUnit); }, [](In& i, const ReadContext&) { i.real(gAngleUnit); }},
        {"gHighSpeed", 1, [](Out& o) { o.real(gHighSpeed); }, [](In& i, const ReadContext&) { i.real(gHighSpeed); }},
        {"gPowerUnit", 1, [](Out& o) { o.real(gPowerUnit); }, [](In& i, const ReadContext&) { i.real(gPowerUnit); }},
        {"gTimeUnit", 1, [](Out& o) { o.real(gTimeUnit); }, [](In& i, const ReadContext&) { i.real(gTimeUnit); }},
        {"gHasBracketColor", 1, [](Out& o) { o.flag(gHasBracketColor); },
         [](In& i, const ReadContext&) { i.flag(gHasBracketColor); }},
        {"gBracketColor", 1,
         [](Out& o) {
             // Packed as red, green, blue from the high byte down: 255, 128, 0 gives 16744448. The
             // masks keep a component from spilling into its neighbour.
             const quint32 packed = (quint32(gBracketColor.red & 0xFF) << 16) |
                                    (quint32(gBracketColor.green & 0xFF) << 8) | quint32(gBracketColor.blue & 0xFF);
             o.text(QString::number(packed));
         },
         [](In& i, const ReadContext&) {
             QString l;
             if (!i.line(l)) return;
             const double v = LeadingNumber(l);
             // Bounded before the cast, since converting a double outside the quint32 range is
             // undefined; a negative number gives black and one too large gives white.
             const quint32 packed = v <= 0 ? 0u : v >= 4294967295.0 ? 0xFFFFFFFFu : quint32(v);
             gBracketColor = Color{int((packed >> 16) & 0xFF), int((packed >> 8) & 0xFF), int(packed & 0xFF)};
         }},
        {"gFloorName", 1, [](Out& o) { o.text(gFloorName); },
         [](In& i, const ReadContext& ctx) {
             QString l;
             if (i.line(l)) applyFloorName(l, ctx);
         }},
        {"gFloorScaleX", 1, [](Out& o) { o.real(gFloorScale.x); },
         [](In& i, const ReadContext&) { i.real(gFloorScale.x); }},
        {"gFloorScaleY", 1, [](Out& o) { o.real(gFloorScale.y); },
         [](In& i, const ReadContext&) { i.real(gFloorScale.y); }},
        {"gFloorScaleZ", 1, [](Out& o) { o.real(gFloorScale.z); },
         [](In& i, const ReadContext&) { i.real(gFloorScale.z); }},
        {"UboundRoboTypeX", 1, [](Out& o) { o.integer(gUboundRoboType); },
         [](In& i, const ReadContext&) { i.integer(gUboundRoboType); }},
        {"DefaultRoboTypeX", 1, [](Out& o) { o.integer(gDefaultRoboType); },
         [](In& i, const ReadContext&) {
             // The bound is kRoboTypeCount and not gUboundRoboType, so the result fits the
             // per-type tables whatever the record before held.
             i.index(gDefaultRoboType, kRoboTypeCount, QStringLiteral("DefaultRoboTypeX"));
         }},
        {"RoboNnameX", kRoboTypeCount,
         [](Out& o) {
             for (const QString& n : gRoboName) o.text(n);
         },
         [](In& i, const ReadContext&) {
             // Names are read straight into the table, so when the lines end early the remaining
             // types keep their old names.
             for (QString& n : gRoboName)
                 if (!i.line(n)) return;
         }},
        {"HasDefaultStandardDataX", kRoboTypeCount * (5 + 2 * kServoCount),
         [](Out& o) {
             // Per type there are 5 lines for head and hip, then a name and a pose value for each
             // servo; with 24 servos that is 53 lines.
             for (int t = 0; t < kRoboTypeCount; ++t) {
                 o.flag(gHeadMotorUse[t]);
                 o.integer(gHeadMotorNum[t]);
                 o.integer(gHeadMotorAngle[t]);
                 o.flag(gHeadMotorReverse[t]);
                 o.flag(gHipYawUse[t]);
                 for (int s = 0; s < kServoCount; ++s) {
                     o.text(gDefaultName[t][s]);
                     o.integer(gDefaultPose[t][s]);
                 }
             }
         },
         [](In& i, const ReadContext&) {
             for (int t = 0; t < kRoboTypeCount; ++t) {
                 // The order must mirror the writer line for line, as the value lines carry no
                 // names of their own.
                 if (!i.flag(gHeadMotorUse[t])) return;
                 if (!i.index(gHeadMotorNum[t], kServoCount, QStringLiteral("head servo channel"))) return;
                 if (!i.integer(gHeadMotorAngle[t])) return;
                 if (!i.flag(gHeadMotorReverse[t])) return;
                 if (!i.flag(gHipYawUse[t])) return;
                 for (int s = 0; s < kServoCount; ++s) {
                     if (!i.line(gDefaultName[t][s])) return;
                     if (!i.integer(gDefaultPose[t][s])) return;
                 }
             }
         }},
        {"HasDefaultDirectDataX", kRoboTypeCount * (4 * kServoCount + 2),
         [](Out& o) {
             for (int t = 0; t < kRoboTypeCount; ++t) {
                 // Four lines per servo and then two per type, 98 lines with 24 servos.
                 for (int s = 0; s < kServoCount; ++s) {
                     o.flag(gDefaultDir[t][s]);
                     o.integer(gDefaultReverse[t][s]);
                     o.integer(gDefaultLimitMin[t][s]);
                     o.integer(gDefaultLimitMax[t][s]);
                 }
                 o.flag(gLimitBeep[t]);
                 o.flag(gLimitFixValue[t]);
             }
         },
         [](In& i, const ReadContext&) {
             for (int t = 0; t < kRoboTypeCount; ++t) {
                 for (int s = 0; s < kServoCount; ++s) {
                     if (!i.flag(gDefaultDir[t][s])) return;
                     if (!i.integer(gDefaultReverse[t][s])) return;
                     if (!i.integer(gDefaultLimitMin[t][s])) return;
                     if (!i.integer(gDefaultLimitMax[t][s])) return;
                 }
                 if (!i.flag(gLimitBeep[t])) return;
                 if (!i.flag(gLimitFixValue[t])) return;
             }
         }},
        {"AccelometerSimulatorX2", kRoboTypeCount * 2 * kAccEntryCount,
         [](Out& o) {
             for (int t = 0; t < kRoboTypeCount; ++t) {
                 // Pitch and roll alternate, which gives the factor 2 in the line count.
                 for (int k = 0; k < kAccEntryCount; ++k) {
                     o.integer(gAccPitch[t][k]);
                     o.integer(gAccRoll[t][k]);
                 }
             }
         },
         [](In& i, const ReadContext&) {
             for (int t = 0; t < kRoboTypeCount; ++t) {
                 for (int k = 0; k < kAccEntryCount; ++k) {
                     if (!i.integer(gAccPitch[t][k])) return;
                     if (!i.integer(gAccRoll[t][k])) return;
                 }
             }
         }},
    };
    return table;
}

constexpr int kFirstXRecord = 10;  // "UboundRoboTypeX" and the five after it

// The pointer returned stays valid because the table is a static that is never changed.
const Record* findRecord(const QString& line, int from = 0) {
    const auto& table = records();
    for (int r = from; r < int(table.size()); ++r) {
        if (line.compare(QLatin1String(table[r].key), Qt::CaseInsensitive) == 0) return &table[r];
    }
    return nullptr;
}

int RecordValueLines(const QStringList& lines, qsizetype at) {
    const Record* rec = findRecord(lines.at(at));
    return rec ? rec->valueLines : -1;
}

// A record cut by the end of the lines keeps the values after the cut (the
// settings guard tells of it).
void applyLines(const QStringList& lines, const ReadContext& ctx) {
    qsizetype i = 0;
    while (i < lines.size()) {
        const Record* rec = findRecord(lines.at(i));
        ++i;
        // Unknown lines are passed over singly until the next known key.
        if (!rec) continue;
        In in(lines, i, rec->valueLines, ctx.notes);
        rec->read(in, ctx);
        // Advances by the full count even when the reader stopped early, so a value line that
        // happens to read like a key is not taken for one. A key at index 6 with one value line
        // leads on to index 8.
        i += rec->valueLines;
    }
}

void clampAfterReading() {
    // The negated test also catches NaN, which a plain comparison with 0 would let through.
    if (!(gFloorScale.x > 0)) gFloorScale.x = 1;
    if (!(gFloorScale.y > 0)) gFloorScale.y = 1;
    if (!(gFloorScale.z > 0)) gFloorScale.z = 1;
    if (gAngleUnit < 4) gAngleUnit = 4;
    if (gHighSpeed < 10) gHighSpeed = 10;
}

QString filePath(const QString& folder) { return QDir(folder).filePath(kModel3DFileName); }

dazaRorirUtil::SettingsValues values(const QString& folder) {
    return {[] { return Model3DPreferLines(); },
            [folder](const QStringList& lines, dazaRorirUtil::SettingsNotes& notes) {
                applyLines(lines, ReadContext{folder, &notes});
                // Runs after all records are in, so it sees the final values whatever order the
                // file has them in.
                clampAfterReading();
            },
            {}};
}

}  // namespace

QString BoolToStr(bool value) { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// Text other than TRUE, YES or 1 gives false, including an empty line and TRUE with blanks around
// it.
bool StrToBool(const QString& text) {
    return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
           text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
}

QString FormatReal(double value) {
    // A lone point is also the form of zero, so NaN and infinity are written as zero would be.
    if (!std::isfinite(value)) return QStringLiteral(".");
    // Fixed notation with 10 decimals, then trailing zeros and a leading 0 are dropped: 0.5 gives
    // .5, -0.25 gives -.25, and 100 keeps its point as the last character. The point also stops
    // the loop, so zeros before it survive.
    QString digits = QString::number(std::fabs(value), 'f', 10);
    while (digits.endsWith(u'0')) digits.chop(1);
    if (digits.startsWith(QLatin1String("0."))) digits.remove(0, 1);
    // Numbers that round to zero at 10 decimals end here as well, negative ones included.
    if (digits == QLatin1String(".")) return digits;  // zero carries no sign
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

QStringList Model3DPreferLines() {
    QStringList lines;
    lines.reserve(kModel3DFileLineCount);
    Out out(lines);
    for (const Record& r : records()) {
        out.key(r.key);
        r.write(out);
    }
    return lines;
}

void ApplyModel3DPreferLines(const QStringList& lines) { applyLines(lines, ReadContext{Model3DFolder(), nullptr}); }

int XKeyValueLineCount(const QString& key) {
    const Record* rec = findRecord(key, kFirstXRecord);
    return rec ? rec->valueLines : -1;
}

bool ReadXKey(const QString& key, const QStringList& valueLines) {
    const Record* rec = findRecord(key, kFirstXRecord);
    if (!rec) return false;
    In in(valueLines, 0, rec->valueLines, nullptr);
    // An empty context is enough: the records from kFirstXRecord on use no folder, and the floor
    // record that does lies before them.
    rec->read(in, ReadContext{});
    return true;
}

QString Model3DFolder() {
    const QString base = dazaRorirUtil::GetTaviskPreferFolder();
    QString why;
    QString folder;
    if (base.isEmpty() || !QFileInfo(base).isDir()) {
        why = KV7_TEXT("robo3D.kNoSettingsFolder", "there is no settings folder");
    } else {
        QDir dir(base);
        folder = dir.filePath(kModel3DFolderName);
        // mkpath also succeeds when the folder is already there, so this serves the first and
        // later calls alike.
        if (dir.mkpath(kModel3DFolderName) && QFileInfo(folder).isDir()) return folder;
        why = KV7_TEXT("robo3D.kCannotMake", "the folder cannot be made");
    }
    // Every read and write asks for the folder: tell once, and not at all
    // when start-up told that no setting can be kept.
    static bool told = false;
    if (!told && !dazaRorirUtil::SettingsHomeUnwritable()) {
        told = true;
        platform::Log::SetLog(KV7_TEXT("robo3D.kNoFolder",
                                       "The robot-type settings cannot be kept in %1 (%2). The robot types in "
                                       "memory stay in use until the program ends.")
                                  .arg(QDir::toNativeSeparators(folder.isEmpty() ? kModel3DFolderName : folder), why));
    }
    return {};
}

void ForgetModel3DPreferSession() { guard().setPath(QString()); }

bool WriteModel3DPrefer() {
    const QString folder = Model3DFolder();
    if (folder.isEmpty()) return false;
    const QString path = filePath(folder);
    gPreferRobo3D = path;
    // The guard works on the path set last, so this comes before the write.
    guard().setPath(path);
    const bool written = guard().write(values(folder));
    AccCalcSlop();
    return written;
}

bool ReadModel3DPrefer() {
    const QString folder = Model3DFolder();
    if (folder.isEmpty()) return false;
    const QString path = filePath(folder);
    gPreferRobo3D = path;
    guard().setPath(path);
    // exists() follows links, so a link whose target is gone counts as missing; the second test
    // sends it to the guard's read instead of writing a new file. With nothing there at all, the
    // present values become the first file.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return WriteModel3DPrefer();
    if (!guard().read(values(folder))) return false;
    AccCalcSlop();
    return true;
}

}  // namespace robo3D
