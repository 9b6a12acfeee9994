/*
 * Converts robot motions between two text forms: the simulator's frame lines (time stamp, body
 * placement, joint values) and SPEED, MOVE G24, DELAY and WAIT statements for 24 servo channels.
 * Both directions pass through a list of frames. Import checks each line, sets damaged ones aside
 * with a reason, and turns each frame's difference from the one before into statements. Export
 * first brings the source into a regular form, then builds frames onto a starting pose. A motion
 * object adds to its frames and bad lines without clearing them, so each conversion needs a fresh
 * object.
 */
#include "decompiler/VorplexMotion.h"
#include "platform/SaveFile.h"

#include "app/core/DocumentTypes.h"
#include "app/core/TextUtilModule.h"
#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/InstructionSet.h"
#include "platform/Choosers.h"
#include "platform/Localization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace motion {

namespace {

// Every split in this code looks for exactly this mark. Text from outside must go through
// NormalizeLineEnds first, or lines ending in a bare line feed would stay joined as one piece.
const QString kCRLF = QStringLiteral("\r\n");

// The servo values of the standard pose, which a new frame takes.
constexpr std::array<int, 24> kStandardPose = {100, 76, 145, 93, 100, 100, 100, 30, 80, 100, 100, 100,
                                               100, 30, 80,  100, 100, 100, 100, 76, 145, 93, 100, 100};

int WholePart(double value) {
    // Frame values come from outside files: keep the conversion defined for
    // any number the text can hold.
    if (std::isnan(value)) return 0;
    // Truncation goes toward zero, so 93.9 gives 93 and -0.5 gives 0. The two limit checks must
    // stand before the cast, because converting a double beyond the range of int is undefined in
    // C++.
    const double t = std::trunc(value);
    if (t >= double(INT_MAX)) return INT_MAX;
    if (t <= double(INT_MIN)) return INT_MIN;
    return int(t);
}

// Takes out the first occurrence wherever it stands, not just at the start, and ignores letter
// case: "F12.5" without "F" is "12.5", "walk.SRM" without ".srm" is "walk". Text without the mark
// comes back unchanged.
QString RemoveFirst(const QString& text, const QString& mark) {
    const qsizetype at = text.indexOf(mark, 0, Qt::CaseInsensitive);
    if (at < 0) return text;
    return text.left(at) + text.mid(at + mark.size());
}

bool StartsWith(const QString& text, const QString& word) { return text.startsWith(word, Qt::CaseInsensitive); }

// Plain decimal form of a time stamp: whole numbers without a point, and
// otherwise the fewest decimals that read back as the same value.
QString FormatPlain(double value) {
    // Below 1e15 a whole double converts to qint64 exactly. Larger whole numbers go on to the loop
    // and come out with a decimal point.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    // Tries one more decimal each time until the text reads back as the value: 12.25 fails with
    // one decimal and stops at "12.25". LeadingNumber does the comparison because it is also what
    // reads the stamp on import.
    for (int decimals = 1; decimals <= 15; ++decimals) {
        QString s = QString::number(value, 'f', decimals);
        if (LeadingNumber(s) == value) return s;
    }
    // Reached when no text of up to 15 decimals reads back exactly, as with a tiny value such as
    // 1e-20.
    return QString::number(value, 'f', 15);
}

// The field as the reader takes it, when the whole field is one number of
// the reader's form (sign, digits, point, decimals; no exponent): the check
// and the reading then see the same value. None for any other text, "5e1"
// among them, which the reader would take for 5.
std::optional<double> WholeNumber(const QString& field) {
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = field.trimmed();
    if (!form.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok || std::isinf(v) ? std::optional<double>(v) : std::nullopt;
}

// A number as a message shows it: one that runs off the box is cut.
QString Shortened(const QString& number) {
    // The ellipsis counts toward the limit: a text of 16 characters keeps its first 14 and gains
    // the mark, 15 in all. LineProblem also compares the result with its input to learn whether a
    // number was too long to show.
    constexpr qsizetype kLongest = 15;
    return number.size() > kLongest ? number.left(kLongest - 1) + QChar(0x2026) : number;
}

}  // namespace

// Ties each simulator joint to its servo channel: servo value = joint value + offset, so RKnee=38
// gives channel 21 the value 93. The leading comma in a search text matters because searches
// ignore case: a bare "RArm=" would be found inside "LUpperArm=". RThigh has none, being the first
// joint in a line. RArm ends at ";" because it is the last. Channels 5, 9 to 11, 15 to 17 and 23
// have no joint here.
const std::array<JointMap, 16> kJointTable = {{
    {"RThigh", 22, 100, "RThigh=", ","},       {"RKnee", 21, 55, ",RKnee=", ","},
    {"RShin", 20, 145, ",RShin=", ","},        {"RAnkle1", 19, 55, ",RAnkle1=", ","},
    {"RAnkle2", 18, 100, ",RAnkle2=", ","},    {"LThigh", 4, 100, "LThigh=", ","},
    {"LKnee", 3, 55, ",LKnee=", ","},          {"LShin", 2, 145, ",LShin=", ","},
    {"LAnkle1", 1, 55, ",LAnkle1=", ","},      {"LAnkle2", 0, 100, ",LAnkle2=", ","},
    {"LShoulder", 6, 100, ",LShoulder=", ","}, {"LUpperArm", 7, 100, ",LUpperArm=", ","},
    {"LArm", 8, 100, ",LArm=", ","},           {"RShoulder", 12, 100, ",RShoulder=", ","},
    {"RUpperArm", 13, 100, ",RUpperArm=", ","}, {"RArm", 14, 100, ",RArm=", ";"},
}};

// Writes three decimals without the zero before the point: -0.055 gives "-.055", 12.5 gives
// "12.500". The sign is taken off first so that the "0." test works for negative values too, and
// is put back at the end.
QString FormatFixed3(double value) {
    QString s = QString::number(value, 'f', 3);
    bool negative = s.startsWith(QLatin1Char('-'));
    if (negative) s.remove(0, 1);
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    if (s == QLatin1String(".000")) negative = false;  // a value that rounds to zero has no sign
    return negative ? QLatin1Char('-') + s : s;
}

// Rounds halves away from zero, so 2.5 gives "3" and -2.5 gives "-3".
QString FormatWhole(double value) { return QString::number(std::llround(value)); }

// Returns the n-th part of the text, counted from 1, between separators that may be several
// characters long and are matched without regard to case. With n = 2 and a key such as "px=" as
// separator it yields what stands behind the key. A part that does not exist is empty, the same as
// one that is present but blank.
QString Field(const QString& text, int n, const QString& separator) {
    if (n < 1) return QString();
    if (separator.isEmpty()) return n == 1 ? text : QString();
    qsizetype start = 0;
    for (int field = 1;; ++field) {
        const qsizetype at = text.indexOf(separator, start, Qt::CaseInsensitive);
        if (field == n) return at < 0 ? text.mid(start) : text.mid(start, at - start);
        if (at < 0) return QString();
        start = at + separator.size();
    }
}

// --- frame ---

VorplexFrameClass::VorplexFrameClass()
    : mPosition{0, 7.657, 0.057}, mRotation{-90, -0.055, 90}, mMotor(kStandardPose), mBase(QStringLiteral("Body")) {}

// Reads one frame line without judging it; SetVorplexMotionData of the motion class calls
// LineProblem first and passes on just the lines that have none.
void VorplexFrameClass::SetVorplexMotionData(const QString& line) {
    // Every field the line lacks takes its reading's value (0, or 0 plus the
    // joint's offset): the simulator's lines are read as they come.
    mFrame = LeadingNumber(RemoveFirst(Field(line, 1, QStringLiteral(" ")), QStringLiteral("F")));
    // The part between the brackets begins with a blank, as in "[ Body px=...", so its first
    // blank-separated field is empty and the base name is the second.
    const QString body = Field(Field(line, 2, QStringLiteral("[")), 1, QStringLiteral("]"));
    mBase = Field(body, 2, QStringLiteral(" "));
    static const char* const keys[6] = {"px=", "py=", "pz=", "rx=", "ry=", "rz="};
    double* const targets[6] = {&mPosition.x, &mPosition.y, &mPosition.z,
                                &mRotation.x, &mRotation.y, &mRotation.z};
    // The text behind each key is cut at the next comma. The last key, rz, has no comma after it
    // and so takes all that is left before the closing bracket.
    for (int i = 0; i < 6; ++i)
        *targets[i] = LeadingNumber(Field(Field(body, 2, QLatin1String(keys[i])), 1, QStringLiteral(",")));
    // Channels without an entry in the table are not touched and keep the standard pose value of
    // 100 that the constructor gave them.
    for (const JointMap& joint : kJointTable) {
        const QString value = Field(Field(line, 2, QLatin1String(joint.sought)), 1, QLatin1String(joint.endMark));
        mMotor[joint.channel] = WholePart(LeadingNumber(value) + joint.offset);
    }
}

// Returns the first reason why a line cannot be converted, or an empty text when it can. It checks
// the line's end, the time stamp and the sixteen joints; the base name and the six placement
// values are not looked at, since the servo statements do not use them.
QString VorplexFrameClass::LineProblem(const QString& line) {
    const QString trimmed = line.trimmed();
    // Without this check a line cut inside its last number would pass: "RArm=120;" shortened to
    // "RArm=12" still holds a valid number, but the wrong one.
    if (!trimmed.endsWith(QLatin1Char(';')))
        return KV7_TEXT("VorplexMotionClass.kLineCut", "the line is cut short (it does not end in \";\")");
    const QString stamp = RemoveFirst(Field(trimmed, 1, QStringLiteral(" ")), QStringLiteral("F"));
    const std::optional<double> time = WholeNumber(stamp);
    if (!time || !std::isfinite(*time))
        return KV7_TEXT("VorplexMotionClass.kNoTime", "it has no time stamp (F and a number)");
    for (const JointMap& joint : kJointTable) {
        const qsizetype at = trimmed.indexOf(QLatin1String(joint.sought), 0, Qt::CaseInsensitive);
        if (at < 0) return KV7_TEXT("VorplexMotionClass.kNoJoint", "%1 is missing").arg(QLatin1String(joint.name));
        // Picks the value with the same search text and end mark as the frame's reader. The two
        // must stay alike, or the value checked would not be the value used.
        const QString value = Field(Field(trimmed, 2, QLatin1String(joint.sought)), 1, QLatin1String(joint.endMark)).trimmed();
        const std::optional<double> v = WholeNumber(value);
        if (!v)
            return KV7_TEXT("VorplexMotionClass.kNoNumber", "%1=%2 is no number")
                .arg(QLatin1String(joint.name), Shortened(value));
        // Adds the offset and truncates as WholePart does, so the limits are held against the
        // whole number the frame will store. A fraction above the upper limit is therefore
        // accepted, because it is cut off anyway.
        const double servo = std::trunc(*v + joint.offset);
        if (servo < mrc3024::kServoHardMin || servo > mrc3024::kServoHardMax) {
            // An infinite result has no figure to show, and a very long one would not fit. Both
            // get the message that says "far outside" and leaves the reached value out.
            const QString reached = std::isfinite(servo) ? FormatPlain(servo) : QString();
            if (reached.isEmpty() || Shortened(reached) != reached)
                return KV7_TEXT("VorplexMotionClass.kFarOutOfRange", "%1=%2 drives servo channel %3 far outside %4 - %5")
                    .arg(QLatin1String(joint.name), Shortened(value))
                    .arg(joint.channel)
                    .arg(mrc3024::kServoHardMin)
                    .arg(mrc3024::kServoHardMax);
            return KV7_TEXT("VorplexMotionClass.kOutOfRange",
                            "%1=%2 drives servo channel %3 to %4, outside %5 - %6")
                .arg(QLatin1String(joint.name), Shortened(value))
                .arg(joint.channel)
                .arg(reached)
                .arg(mrc3024::kServoHardMin)
                .arg(mrc3024::kServoHardMax);
        }
    }
    return QString();
}

// Writes the frame in the layout the reader expects, with servo values turned back into joint
// values by taking the offset off: channel 21 at 93 gives RKnee=38.000.
QString VorplexFrameClass::GetVorplexMotionData() const {
    QString s = QLatin1Char('F') + FormatPlain(mFrame) + QLatin1Char(' ');
    s += QStringLiteral("[ ") + mBase;
    s += QStringLiteral(" px=") + FormatFixed3(mPosition.x) + QLatin1Char(',');
    s += QStringLiteral(" py=") + FormatFixed3(mPosition.y) + QLatin1Char(',');
    s += QStringLiteral(" pz=") + FormatFixed3(mPosition.z) + QLatin1Char(',');
    s += QStringLiteral(" rx=") + FormatFixed3(mRotation.x) + QLatin1Char(',');
    s += QStringLiteral(" ry=") + FormatFixed3(mRotation.y) + QLatin1Char(',');
    s += QStringLiteral(" rz=") + FormatFixed3(mRotation.z) + QStringLiteral(" ] ");
    // The comma goes directly before each joint name after the first, with no blank between,
    // because the table's search texts contain comma and name as one piece.
    for (size_t i = 0; i < kJointTable.size(); ++i) {
        const JointMap& joint = kJointTable[i];
        if (i) s += QLatin1Char(',');
        s += QLatin1String(joint.name) + QLatin1Char('=') + FormatFixed3(double(mMotor[joint.channel]) - joint.offset);
    }
    return s + QLatin1Char(';') + kCRLF;
}

// Gives the statements that lead from the previous frame to this one: SPEED, MOVE G24 and WAIT
// when some channel changes, otherwise a single DELAY. It also stores the largest channel change
// in mMaxAngle, which is why it is not const.
QString VorplexFrameClass::GetDazaRorirMotionData(const VorplexFrameClass& previous) {
    QString move = QStringLiteral("MOVE G24");
    int largest = 0;
    for (int ch = 0; ch < 24; ++ch) {
        move += QLatin1Char(',') + QString::number(mMotor[ch]);
        // The difference is taken in 64 bits because WholePart can yield values at both ends of
        // int, whose distance overflows an int. The result is capped so that it fits again.
        largest = std::max(largest, int(std::min<qint64>(INT_MAX, std::llabs(qint64(mMotor[ch]) - previous.mMotor[ch]))));
    }
    mMaxAngle = largest;
    const double step = mFrame - previous.mFrame;
    // Nothing moves, so the time between the frames becomes waiting time at 30 delay units per
    // frame unit: a step of 10 gives DELAY 300.
    if (largest == 0) {
        // A time that goes backwards cannot be waited for: no delay at all.
        return QStringLiteral("DELAY ") + FormatWhole(std::max(0.0, step * 30)) + kCRLF;
    }
    int speed = 15;  // a move in no time (or backwards in time) takes the fastest speed
    // The speed follows from the time available per unit of the largest change. For a step of 10
    // and a change of 20, x is 15 and the formula gives about 3.26, so SPEED 3. For a step of 1
    // and a change of 60, x is 0.5 and the result of about 80 is held at 15.
    if (step > 0) {
        const double x = step / largest * 30;
        const double s = std::trunc(41.683 * std::pow(x, -0.9415));
        speed = int(std::clamp(s, 1.0, 15.0));
    }
    return QStringLiteral("SPEED ") + QString::number(speed) + kCRLF + move + kCRLF + QStringLiteral("WAIT") + kCRLF;
}

// The reverse of GetDazaRorirMotionData: fills this frame from one MOVE G24 or DELAY line, given
// the frame before it and the speed in force. Any other line leaves the frame as it was, so the
// caller filters the lines first.
void VorplexFrameClass::SetDazaRorirMotionData(const VorplexFrameClass& previous, const QString& line, int speed) {
    if (line.contains(QLatin1String("MOVE G24"), Qt::CaseInsensitive)) {
        qint64 largest = 0;
        for (int ch = 0; ch < 24; ++ch) {
            // "MOVE G24" itself is field 1, so channel 0 stands in field 2.
            mMotor[ch] = LeadingInt(Field(line, ch + 2, QStringLiteral(",")));
            largest = std::max(largest, std::llabs(qint64(mMotor[ch]) - previous.mMotor[ch]));
        }
        // A speed below 1 has no defined step; the slowest speed gives the longest one.
        const double power = std::pow(double(std::max(speed, 1)), -1.057);
        // With a largest change of 30 at speed 5 this gives about 9.5, cut to 9 frame units. A
        // move takes at least 1, so time advances even when no channel changes.
        const double step = std::max(1.0, std::trunc(double(largest) * 52.053 * power / 30));
        mFrame = previous.mFrame + step;
    } else if (line.contains(QLatin1String("DELAY "), Qt::CaseInsensitive)) {
        // A pause holds the pose, so all servo values are carried over. Thirty delay units make
        // one frame unit and the remainder is dropped: DELAY 1000 adds 33, DELAY 20 adds nothing.
        mMotor = previous.mMotor;
        const double wait = LeadingNumber(RemoveFirst(line, QStringLiteral("DELAY ")));
        mFrame = previous.mFrame + std::floor(wait / 30);
    }
}

// --- motion: import ---

void VorplexMotionClass::OpenFile(const QString& path) {
    // A path without ".srm" in its file name is passed over without setting an error. The frame
    // list then stays empty, which ImportVorplexFile reports as too few frames.
    if (path.isEmpty() || !QFileInfo(path).fileName().contains(QLatin1String(".srm"), Qt::CaseInsensitive)) return;
    const platform::UserFileRead read = dazaRorirUtil::ReadDocumentFile(path, dazaRorirUtil::DocumentKind::Vorplex);
    mOpenError = read.error;
    const QByteArray& bytes = read.bytes;
    // The simulator writes plain ASCII; reading byte for byte keeps any
    // other byte visible instead of failing the whole file.
    SetVorplexMotionData(TextUtilModule::NormalizeLineEnds(QString::fromLatin1(bytes), kCRLF));
}

void VorplexMotionClass::SetVorplexMotionData(const QString& text) {
    // A damaged line read as it comes drove joints to 0 plus their offset,
    // or to whatever a runaway number gave: it is reported instead.
    int lineNumber = 0;
    // Empty lines are counted before they are skipped, so the number kept with a bad line is its
    // position in the whole text, starting at 1.
    for (const QString& piece : text.split(kCRLF)) {
        ++lineNumber;
        if (piece.isEmpty()) continue;
        if (const QString problem = VorplexFrameClass::LineProblem(piece); !problem.isEmpty()) {
            mBadLines.push_back({lineNumber, problem});
            continue;
        }
        VorplexFrameClass frame;
        frame.SetVorplexMotionData(piece);
        mMotion.push_back(frame);
    }
}

// Each frame is compared with the one before it, so n frames give n - 1 moves or delays and the
// first serves as the starting point alone. Where a bad line was left out, its neighbours are
// compared directly and the step between them spans the gap.
QString VorplexMotionClass::GetDazaRorirMotionData() {
    if (mMotion.size() < 2) return QString();
    QString text;
    for (size_t i = 1; i < mMotion.size(); ++i) text += mMotion[i].GetDazaRorirMotionData(mMotion[i - 1]);
    return text;
}

// --- motion: export ---

void VorplexMotionClass::SetDazaRorirText(const QString& text) { SetDazaRorirMotionData(ArrangeDazaRorirData(text)); }

// Brings the values of one group to exactly six, each with a comma in front, so that four groups
// can be joined behind "MOVE G24". Missing values become 0, which the second pass of
// ArrangeDazaRorirData takes as "keep"; those past the sixth are dropped. "100,76" gives
// ",100,76,0,0,0,0".
QString VorplexMotionClass::ArrangeMoveData(const QString& values) {
    int v[7] = {0, 0, 0, 0, 0, 0, 0};
    const int n = std::min<int>(6, values.count(QLatin1Char(',')) + 1);
    for (int i = 1; i <= n; ++i) v[i] = LeadingInt(Field(values, i, QStringLiteral(",")));
    QString out;
    for (int i = 1; i <= 6; ++i) out += QLatin1Char(',') + QString::number(v[i]);
    return out;
}

// Reduces a source to SPEED, DELAY and full MOVE G24 lines in the order they are written. Jumps,
// loops and calls are not followed; their lines are dropped like any other statement.
QString VorplexMotionClass::ArrangeDazaRorirData(const QString& input) {
    QString text = input;
    text.replace(QLatin1String("MOVE24 "), QLatin1String("MOVE G24,"), Qt::CaseInsensitive);
    text = TextUtilModule::NormalizeLineEnds(text, kCRLF);
    text.replace(QLatin1String(", "), QLatin1String(","));
    text.replace(QLatin1String(" ,"), QLatin1String(","));
    // Tabs become blanks before runs of blanks are reduced, so mixed runs shrink too. The
    // reduction repeats because one pass merely halves a run: four blanks become two, then one.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    while (text.contains(QLatin1String("  "))) text.replace(QLatin1String("  "), QLatin1String(" "));
    const QStringList lines = text.split(kCRLF);

    // First pass: group lines of one pose become one MOVE G24 line.
    QString group[4] = {QStringLiteral(",100,76,145,93,100,0"), QStringLiteral(",100,30,80,0,0,0"),
                        QStringLiteral(",100,30,80,0,0,0"), QStringLiteral(",100,76,145,93,100,0")};
    // Tells which of the groups A to D the pose being gathered has already received. The group
    // values themselves stay from pose to pose, so a group not named again repeats its last
    // values.
    bool seen[4] = {false, false, false, false};
    QString pending;
    QString output;
    auto flush = [&] {
        if (!pending.isEmpty()) output += pending + kCRLF;
        pending.clear();
    };
    for (const QString& raw : lines) {
        const qsizetype quote = raw.indexOf(QLatin1Char('\''));
        QString line = (quote < 0 ? raw : raw.left(quote)).trimmed();
        if (line.isEmpty()) continue;
        // Any statement other than a group move ends the pose being gathered, WAIT included, even
        // though WAIT itself is not written out.
        if (!StartsWith(line, QStringLiteral("MOVE G6"))) {
            flush();
            if (StartsWith(line, QStringLiteral("MOVE G24")) || StartsWith(line, QStringLiteral("DELAY ")) ||
                StartsWith(line, QStringLiteral("SPEED ")))
                output += line + kCRLF;
            std::fill(std::begin(seen), std::end(seen), false);
            continue;
        }
        line.replace(QLatin1String(",,"), QLatin1String(",0,"));
        // In "MOVE G6A" the group letter has index 7. A shorter line has no letter and changes no
        // group.
        const QChar letter = line.size() > 7 ? line[7].toUpper() : QChar();
        const int k = letter == QLatin1Char('A')   ? 0
                      : letter == QLatin1Char('B') ? 1
                      : letter == QLatin1Char('C') ? 2
                      : letter == QLatin1Char('D') ? 3
                                                   : -1;
        bool seenBefore = false;
        if (k >= 0) {
            seenBefore = seen[k];
            group[k] = ArrangeMoveData(Field(line, 2, QStringLiteral("MOVE G6") + letter + QLatin1Char(',')));
            seen[k] = true;
        }
        // The same group given twice means a new pose has begun: after A, D, A the first two lines
        // form one move and the second A starts the next. The pending text was built before this
        // line, so flushing it now still writes the old pose although group[k] already holds the
        // new values.
        if (seenBefore) {
            flush();
            std::fill(std::begin(seen), std::end(seen), false);
            seen[k] = true;
        }
        pending = QStringLiteral("MOVE G24") + group[0] + group[1] + group[2] + group[3];
        pending.replace(QLatin1String(",,"), QLatin1String(","));
    }
    // A pose given last, with nothing after it, is still a pose.
    flush();

    // Second pass: a 0 or missing value keeps the channel's last value.
    QString last[24] = {QStringLiteral("100"), QStringLiteral("76"), QStringLiteral("145"), QStringLiteral("93"),
                        QStringLiteral("100"), QString(),           QStringLiteral("100"), QStringLiteral("30"),
                        QStringLiteral("80"),  QString(),           QString(),             QString(),
                        QStringLiteral("100"), QStringLiteral("30"), QStringLiteral("80"), QString(),
                        QString(),             QString(),           QStringLiteral("100"), QStringLiteral("76"),
                        QStringLiteral("145"), QStringLiteral("93"), QStringLiteral("100"), QString()};
    // Channels that have no joint in kJointTable start as empty texts. They stay empty fields
    // between commas until a move gives them a value, which keeps the other channels at their
    // places.
    QString result;
    for (QString piece : output.split(kCRLF)) {
        if (piece.contains(QLatin1String("MOVE G24,"), Qt::CaseInsensitive)) {
            for (int ch = 0; ch < 24; ++ch) {
                const int v = LeadingInt(Field(piece, ch + 2, QStringLiteral(",")));
                // A 0 thus cannot be set as a position: with channel 1 at 76, "MOVE G24,100,0,..."
                // writes 76 again.
                if (v != 0) last[ch] = QString::number(v);
            }
            piece = QStringLiteral("MOVE G24");
            for (int ch = 0; ch < 24; ++ch) piece += QLatin1Char(',') + last[ch];
        }
        result += piece + kCRLF;
    }
    return result;
}

// Expects the text ArrangeDazaRorirData returns. Each SPEED holds for the lines after it until the
// next one.
void VorplexMotionClass::SetDazaRorirMotionData(const QString& normalisedText) {
    // A frame in the standard pose comes first, because each later frame is computed from
    // mMotion.back(), which needs an element to refer to.
    mMotion.emplace_back();
    for (const QString& line : normalisedText.split(kCRLF)) {
        if (line.contains(QLatin1String("SPEED "), Qt::CaseInsensitive)) {
            mSpeed = LeadingInt(RemoveFirst(line, QStringLiteral("SPEED ")));
        } else if (line.contains(QLatin1String("MOVE G24"), Qt::CaseInsensitive) ||
                   line.contains(QLatin1String("DELAY "), Qt::CaseInsensitive)) {
            VorplexFrameClass frame;
            frame.SetDazaRorirMotionData(mMotion.back(), line, mSpeed);
            mMotion.push_back(frame);
        }
    }
}

QString VorplexMotionClass::GetVorplexMotionData() const {
    QString text;
    for (const VorplexFrameClass& frame : mMotion) text += frame.GetVorplexMotionData();
    return text;
}

// Supplies the dialogs through callbacks, so the writing methods do not depend on a window and a
// caller can put in answers of its own.
WriteHost DefaultWriteHost() {
    WriteHost host;
    host.chooseSaveFile = [](const QString& suggestedName) {
        return platform::Choosers::current().saveFile(KV7_TEXT("VorplexMotionClass.kSaveTitle", "Save Motion File"),
                                                      suggestedName,
                                                      dazaRorirUtil::ChooserFilters(QStringLiteral("vorplex")));
    };
    host.confirmReplace = [](const QString& path) {
        const QString name = QFileInfo(path).fileName();
        const int answer = dazaRorirUtil::MsgDlg(
            3, KV7_TEXT("VorplexMotionClass.kReplace", "Replace"), KV7_TEXT("VorplexMotionClass.kCancel", "Cancel"),
            QString(), KV7_TEXT("VorplexMotionClass.kFileExists", "\"%1\" already exists. Replace it?").arg(name),
            KV7_TEXT("VorplexMotionClass.kFileExistsExplain", "Its present content will be lost."), QString());
        // Just the first button, Replace, answers 1; any other result keeps the file.
        return answer == 1;
    };
    return host;
}

// Writes the text as Shift-JIS or UTF-8. Each return of false leaves its reason in mLastError,
// which is cleared at the start.
bool VorplexMotionClass::DoWriteData(const QString& path, const QString& text, bool toShiftJIS,
                                     const WriteHost& host) {
    mLastError.clear();
    // A host without a confirmReplace function counts as a refusal, so an existing file is not
    // overwritten unless someone agreed.
    if (QFileInfo::exists(path) && !(host.confirmReplace && host.confirmReplace(path))) {
        mLastError = KV7_TEXT("VorplexMotionClass.kNotReplaced", "The existing file was kept.");
        return false;
    }
    QByteArray bytes;
    // The conversion comes before the file is written, so a character that Shift-JIS lacks leaves
    // a file already on disk as it was.
    if (toShiftJIS) {
        const TextUtilModule::FileBytes sjis = TextUtilModule::UTF8toSJISWinEOL(text);
        if (!sjis.ok) {
            mLastError = KV7_TEXT("VorplexMotionClass.kNotShiftJIS", "These characters cannot be written in Shift-JIS: %1")
                             .arg(sjis.badChars);
            return false;
        }
        bytes = sjis.bytes;
    } else {
        bytes = text.toUtf8();
    }
    if (!platform::SaveFileAtomically(path, bytes)) {
        mLastError = KV7_TEXT("VorplexMotionClass.kCannotWrite", "The file cannot be written: %1").arg(path);
        return false;
    }
    return true;
}

// Returns the bare name of the written file. An empty result means that the user cancelled or that
// writing failed.
QString VorplexMotionClass::WriteAsVorplex(const QString& text, const WriteHost& host) {
    const QString path = host.chooseSaveFile ? host.chooseSaveFile(QStringLiteral("Untitled.srm")) : QString();
    if (path.isEmpty()) return QString();
    // The save chooser has asked about replacing the file already.
    WriteHost chosen = host;
    chosen.confirmReplace = [](const QString&) { return true; };
    return DoWriteData(path, text, true, chosen) ? QFileInfo(path).fileName() : QString();
}

// Makes a label from a file name: characters other than ASCII letters, digits and underscores
// become "_", and a name that does not begin with a letter gets a prefix. "walk-2" gives "walk_2",
// "2step" gives "MOTION_2step".
QString VorplexMotionClass::LabelFromName(const QString& base) {
    QString label;
    for (const QChar c : base) {
        const bool plain = c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
        label += plain ? c : QLatin1Char('_');
    }
    if (label.isEmpty() || !label[0].isLetter()) label.prepend(QStringLiteral("MOTION_"));
    using TextUtilModule::gColor2000;
    using TextUtilModule::gColorCmd;
    using TextUtilModule::gColorIFFOR;
    // A label equal to a word of the language would not work as a label, and "standard_pose" would
    // clash with the routine of that name in ProgramText. Both get a suffix.
    const bool reserved = dazaRorirUtil::InWordList(gColorCmd, label) || dazaRorirUtil::InWordList(gColorIFFOR, label) ||
                          dazaRorirUtil::InWordList(gColor2000, label) ||
                          dazaRorirUtil::InWordList(dazaRorirUtil::gCmdAll, label) ||
                          label.compare(QLatin1String("standard_pose"), Qt::CaseInsensitive) == 0;
    if (reserved) label += QStringLiteral("_MOTION");
    return label;
}

QString VorplexMotionClass::ProgramText(const QString& srmPath, const QString& text) {
    const QString base = RemoveFirst(QFileInfo(srmPath).fileName(), QStringLiteral(".srm"));
    const QString label = LabelFromName(base);
    const QString rule = QStringLiteral("'") + QString(48, QLatin1Char('='));
    // The order matters: END closes the main part before the two subroutines, which would
    // otherwise be run into without a GOSUB. The converted motion is the body of the second one
    // and needs the RETURN after it. The first line carries the full path, so its characters too
    // must pass the Shift-JIS conversion on saving.
    const QStringList lines = {
        QStringLiteral("'Convert \"") + QFileInfo(srmPath).absoluteFilePath() + QStringLiteral("\" with KV7Disguise"),
        QString(),
        QStringLiteral("PTP SETON"),
        QStringLiteral("PTP ALLON"),
        QString(),
        QStringLiteral("'== Motor diretion setting ======================"),
        QStringLiteral("DIR G6A,1,0,0,1,0,0"),
        QStringLiteral("DIR G6B,1,1,1,1,1,1"),
        QStringLiteral("DIR G6C,0,0,0,0,0,0"),
        QStringLiteral("DIR G6D,0,1,1,0,1,0"),
        QString(),
        QStringLiteral("'== Motor start position read ==================="),
        QStringLiteral("GETMOTORSET G6A,1,1,1,1,1,0"),
        QStringLiteral("GETMOTORSET G6B,1,1,1,0,0,0"),
        QStringLiteral("GETMOTORSET G6C,1,1,1,0,0,0"),
        QStringLiteral("GETMOTORSET G6D,1,1,1,1,1,0"),
        QString(),
        QStringLiteral("SPEED 5"),
        QString(),
        QStringLiteral("'== Motor power on  ============================="),
        QStringLiteral("MOTOR G24"),
        QString(),
        QString(),
        QStringLiteral("GOSUB standard_pose"),
        QStringLiteral("DELAY 1000"),
        QString(),
        QStringLiteral("'==MAIN=========================================="),
        QStringLiteral("GOSUB ") + label,
        QStringLiteral("SPEED 10"),
        QStringLiteral("GOSUB standard_pose"),
        QStringLiteral("END"),
        QString(),
        rule,
        QStringLiteral("standard_pose:"),
        QStringLiteral("MOVE G6A,100, 76,145, 93,100,100"),
        QStringLiteral("MOVE G6D,100, 76,145, 93,100,100"),
        QStringLiteral("MOVE G6B,100, 30, 80,100,100,100"),
        QStringLiteral("MOVE G6C,100, 30, 80,100,100,100"),
        QStringLiteral("WAIT"),
        QStringLiteral("RETURN"),
        QString(),
        rule,
        label + QLatin1Char(':'),
        text,
        QStringLiteral("RETURN"),
        QString(),
        rule,
    };
    QString program;
    for (const QString& line : lines) program += line + kCRLF;
    return TextUtilModule::NormalizeLineEnds(program, kCRLF);
}

// Puts the program beside the motion file, "walk.srm" becoming "walk.bas" in the same folder. No
// chooser has asked about that name, so the host's confirmReplace is passed on unchanged.
QString VorplexMotionClass::WriteAsDazaRorir(const QString& srmPath, const QString& text, const WriteHost& host) {
    const QFileInfo info(srmPath);
    const QString name = RemoveFirst(info.fileName(), QStringLiteral(".srm")) + QStringLiteral(".bas");
    const QString target = info.dir().filePath(name);
    return DoWriteData(target, ProgramText(srmPath, text), true, host) ? name : QString();
}

namespace {
QString FrameLineCount(size_t n) {
    return n == 1 ? KV7_TEXT("VorplexMotionClass.kOneFrameLine", "1 frame line")
                  : KV7_TEXT("VorplexMotionClass.kFrameLines", "%1 frame lines").arg(n);
}

// The lines left out, each with its number and why; a long list ends in a count.
QString BadLinesText(const std::vector<VorplexMotionClass::BadLine>& bad, const QString& name) {
    constexpr size_t kListed = 8;
    QString text = KV7_TEXT("VorplexMotionClass.kBadLines", "%1 of \"%2\" could not be converted and %3 left out:")
                       .arg(FrameLineCount(bad.size()), name,
                            bad.size() == 1 ? KV7_TEXT("VorplexMotionClass.kWas", "was")
                                            : KV7_TEXT("VorplexMotionClass.kWere", "were"));
    // The line number is filled in before the problem text, so a percent mark inside the problem
    // is not taken for a place to fill. With 11 bad lines, 8 are listed and the text ends in "and
    // 3 more."
    for (size_t i = 0; i < bad.size() && i < kListed; ++i)
        text += QLatin1Char('\n') +
                KV7_TEXT("VorplexMotionClass.kBadLine", "line %1: %2").arg(bad[i].line).arg(bad[i].problem);
    if (bad.size() > kListed)
        text += QLatin1Char('\n') + KV7_TEXT("VorplexMotionClass.kMoreBadLines", "and %1 more.").arg(bad.size() - kListed);
    return text;
}
}  // namespace

// The result has three forms: text alone when all lines converted, text with a reason when some
// were left out, and a reason without text when nothing can be opened. Each reason has already
// been shown to the user here.
VorplexImport ImportVorplexFile(const QString& path) {
    VorplexMotionClass motion;
    motion.OpenFile(path);
    VorplexImport result;
    if (!motion.OpenError().isEmpty()) {
        result.reason = motion.OpenError();
        dazaRorirUtil::MsgDlg(1, QString(), QString(), QString(), result.reason, QString(), QString());
        return result;
    }
    result.title = RemoveFirst(QFileInfo(path).fileName(), QStringLiteral(".srm")) + QStringLiteral(".bas");
    const QString name = QFileInfo(path).fileName();
    const QString text = motion.GetDazaRorirMotionData();
    const QString bad = motion.mBadLines.empty() ? QString() : BadLinesText(motion.mBadLines, name);
    // Frames that differ in time alone yield nothing but DELAY lines, so the text can be non-empty
    // and still hold no motion.
    if (!text.contains(QLatin1String("MOVE G24"))) {
        // No window: a program without a single move is no converted motion.
        const QString why =
            motion.mMotion.size() < 2
                ? KV7_TEXT("VorplexMotionClass.kTooFewFrames", "\"%1\" holds %2 to convert; a motion needs at least two.")
                      .arg(name, FrameLineCount(motion.mMotion.size()))
                : KV7_TEXT("VorplexMotionClass.kNoMove",
                           "No servo moves between the %1 frames of \"%2\"; there is no motion to convert.")
                      .arg(motion.mMotion.size())
                      .arg(name);
        // The bad lines go first, since they may be why too few frames were left.
        result.reason = bad.isEmpty() ? why : bad + QStringLiteral("\n\n") + why;
        dazaRorirUtil::MsgDlg(1, QString(), QString(), QString(), result.reason, QString(), QString());
        return result;
    }
    if (!bad.isEmpty()) {
        // The motion opens without them; the user learns which lines to mend.
        result.reason = bad;
        dazaRorirUtil::MsgDlg(1, QString(), QString(), QString(), result.reason, QString(), QString());
    }
    result.text = TextUtilModule::NormalizeLineEnds(text, dazaRorirUtil::gEOM);
    return result;
}

}  // namespace motion
