#include "model3d/Robo3DPrefer.h"

#include "app/core/TextUtilModule.h"
#include "app/core/dazaRorirUtil.h"
#include "model3d/Accelerometer.h"
#include "model3d/ModelResources.h"
#include "model3d/TextValue.h"
#include "model3d/robo3D.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <functional>

namespace robo3D {
namespace {

const QString kClass = QStringLiteral("robo3D");
// The settings file is 668 short lines; a file far larger is not one.
constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

// The file this run has read or written; only that one may be replaced.
QString& knownFile() {
    static QString path;
    return path;
}

void logError(const QString& method, const QString& why) {
    platform::Log::error(method, kClass, why);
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
    In(const QStringList& lines, qsizetype from, qsizetype count) : mLines(lines), mPos(from), mEnd(from + count) {}
    bool line(QString& v) {
        if (mPos >= mEnd || mPos >= mLines.size()) {
            mShort = true;
            return false;
        }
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
        else logError(QStringLiteral("ReadModel3DPrefer"), what + QStringLiteral(" out of range: ") + l);
        return true;
    }
    bool cutShort() const { return mShort; }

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
    bool mShort = false;
};

struct ReadContext {
    QString folder;  // where the custom floor lies; empty: no folder
};

void applyFloorName(const QString& name, const ReadContext& ctx) {
    gFloorName = name;
    const QString builtIn = FloorResourceFor(name);
    if (!builtIn.isEmpty()) {
        gFloor3D = PartModelText(builtIn);
        return;
    }
    const QString custom = ctx.folder.isEmpty() ? QString() : QDir(ctx.folder).filePath(kCustomFloorFileName);
    const QString defaultText = PartModelText(FloorResourceFor(kDefaultFloorName));
    if (custom.isEmpty() || !QFileInfo::exists(custom)) {
        // The user's floor is gone: the built-in one from now on.
        gFloorName = kDefaultFloorName;
        gFloor3D = defaultText;
        return;
    }
    QFile file(custom);
    if (file.size() > kMaxCustomFloorBytes) {
        logError(QStringLiteral("ReadModel3DPrefer"), QStringLiteral("custom floor file too large: ") + custom);
    } else if (!file.open(QIODevice::ReadOnly)) {
        logError(QStringLiteral("ReadModel3DPrefer"), QStringLiteral("cannot open ") + custom);
    } else {
        gFloor3D = QString::fromUtf8(file.readAll());
        return;
    }
    // The file is there but unusable now: show the built-in floor, and keep
    // the user's choice for the next start.
    gFloor3D = defaultText;
}

struct Record {
    const char* key;
    int valueLines;
    std::function<void(Out&)> write;
    std::function<void(In&, const ReadContext&)> read;
};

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
             const quint32 packed = (quint32(gBracketColor.red & 0xFF) << 16) |
                                    (quint32(gBracketColor.green & 0xFF) << 8) | quint32(gBracketColor.blue & 0xFF);
             o.text(QString::number(packed));
         },
         [](In& i, const ReadContext&) {
             QString l;
             if (!i.line(l)) return;
             const double v = LeadingNumber(l);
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
             i.index(gDefaultRoboType, kRoboTypeCount, QStringLiteral("DefaultRoboTypeX"));
         }},
        {"RoboNnameX", kRoboTypeCount,
         [](Out& o) {
             for (const QString& n : gRoboName) o.text(n);
         },
         [](In& i, const ReadContext&) {
             for (QString& n : gRoboName)
                 if (!i.line(n)) return;
         }},
        {"HasDefaultStandardDataX", kRoboTypeCount * (5 + 2 * kServoCount),
         [](Out& o) {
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

const Record* findRecord(const QString& line, int from = 0) {
    const auto& table = records();
    for (int r = from; r < int(table.size()); ++r) {
        if (line.compare(QLatin1String(table[r].key), Qt::CaseInsensitive) == 0) return &table[r];
    }
    return nullptr;
}

// Returns false when a record ran past the end of the lines.
bool applyLines(const QStringList& lines, const ReadContext& ctx) {
    bool complete = true;
    qsizetype i = 0;
    while (i < lines.size()) {
        const Record* rec = findRecord(lines.at(i));
        ++i;
        if (!rec) continue;
        In in(lines, i, rec->valueLines);
        rec->read(in, ctx);
        if (in.cutShort()) {
            complete = false;
            logError(QStringLiteral("ReadModel3DPrefer"),
                     QStringLiteral("record cut short at the end of the file: ") + QLatin1String(rec->key));
        }
        i += rec->valueLines;
    }
    return complete;
}

void clampAfterReading() {
    if (!(gFloorScale.x > 0)) gFloorScale.x = 1;
    if (!(gFloorScale.y > 0)) gFloorScale.y = 1;
    if (!(gFloorScale.z > 0)) gFloorScale.z = 1;
    if (gAngleUnit < 4) gAngleUnit = 4;
    if (gHighSpeed < 10) gHighSpeed = 10;
}

QString filePath(const QString& folder) { return QDir(folder).filePath(kModel3DFileName); }

}  // namespace

QString BoolToStr(bool value) { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

bool StrToBool(const QString& text) {
    return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
           text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
}

QString FormatReal(double value) {
    if (!std::isfinite(value)) return QStringLiteral(".");
    QString digits = QString::number(std::fabs(value), 'f', 10);
    while (digits.endsWith(u'0')) digits.chop(1);
    if (digits.startsWith(QLatin1String("0."))) digits.remove(0, 1);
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

void ApplyModel3DPreferLines(const QStringList& lines) { applyLines(lines, ReadContext{Model3DFolder()}); }

int XKeyValueLineCount(const QString& key) {
    const Record* rec = findRecord(key, kFirstXRecord);
    return rec ? rec->valueLines : -1;
}

bool ReadXKey(const QString& key, const QStringList& valueLines) {
    const Record* rec = findRecord(key, kFirstXRecord);
    if (!rec) return false;
    In in(valueLines, 0, rec->valueLines);
    rec->read(in, ReadContext{});
    return true;
}

QString Model3DFolder() {
    const QString base = dazaRorirUtil::GetTaviskPreferFolder();
    if (base.isEmpty() || !QFileInfo(base).isDir()) {
        logError(QStringLiteral("Model3DFolder"), QStringLiteral("no settings folder"));
        return {};
    }
    QDir dir(base);
    if (!dir.mkpath(kModel3DFolderName)) {
        logError(QStringLiteral("Model3DFolder"), QStringLiteral("cannot create ") + dir.filePath(kModel3DFolderName));
        return {};
    }
    return dir.filePath(kModel3DFolderName);
}

void ForgetModel3DPreferSession() { knownFile().clear(); }

bool WriteModel3DPrefer() {
    const QString method = QStringLiteral("WriteModel3DPrefer");
    const QString folder = Model3DFolder();
    if (folder.isEmpty()) return false;
    const QString path = filePath(folder);
    gPreferRobo3D = path;
    bool written = false;
    if (QFileInfo::exists(path) && knownFile() != path) {
        // The configuration in memory has not been read from this file yet
        // (a start without the main settings file): the user's file is kept,
        // which is right and no error to report.
    } else {
        // Unbuffered, so a short write (a full disk) shows in write()'s
        // count: a buffered one is flushed at commit, which then still succeeds.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            logError(method, QStringLiteral("cannot create ") + path + QStringLiteral(": ") + file.errorString());
        } else {
            const QByteArray bytes = (Model3DPreferLines().join(u'\n') + u'\n').toUtf8();
            if (file.write(bytes) != bytes.size() || !file.commit()) {
                logError(method, QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString());
            } else {
                knownFile() = path;
                written = true;
            }
        }
    }
    AccCalcSlop();
    return written;
}

bool ReadModel3DPrefer() {
    const QString method = QStringLiteral("ReadModel3DPrefer");
    const QString folder = Model3DFolder();
    if (folder.isEmpty()) return false;
    const QString path = filePath(folder);
    gPreferRobo3D = path;
    if (!QFileInfo::exists(path)) return WriteModel3DPrefer();
    QFile file(path);
    if (file.size() > kMaxFileBytes) {
        logError(method, QStringLiteral("file too large: ") + path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        logError(method, QStringLiteral("cannot open ") + path + QStringLiteral(": ") + file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        logError(method, QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString());
        return false;
    }
    file.close();
    QStringList lines = TextUtilModule::NormalizeLineEnds(QString::fromUtf8(bytes), QStringLiteral("\n")).split(u'\n');
    // The last line end closes the last line; it does not open another.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    applyLines(lines, ReadContext{folder});
    knownFile() = path;
    clampAfterReading();
    AccCalcSlop();
    return true;
}

}  // namespace robo3D
