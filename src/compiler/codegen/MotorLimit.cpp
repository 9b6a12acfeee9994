/*
 * Keeps the servo angle limits of a build and holds the angles of a motor statement against them.
 * The limits live in the document's mMotorLimit, which both free functions reach through limitsOf.
 * SetLimitData changes the range of one motor there, and CheckMotorData turns the verdict of Check
 * into a caution or an error on the line. A directive therefore counts only for checks that run
 * after it.
 */
#include "compiler/codegen/MotorLimit.h"

#include "compiler/codegen/CodeGen.h"
#include "compiler/codegen/CodegenText.h"
#include "compiler/codegen/NumberText.h"
#include "compiler/codegen/CodeContext.h"
#include "platform/Localization.h"

using namespace mrc3024;

rbMotorLimitClass::rbMotorLimitClass() {
    // With these defaults Check cannot return Caution, because its hard range test comes first.
    mMin.fill(kServoHardMin);
    mMax.fill(kServoHardMax);
}

QString rbMotorLimitClass::kLimitAngleError() {
    return KV7_TEXT("rbMotorLimitClass.kLimitAngleError", "\" limit angle error...\"");
}

void rbMotorLimitClass::SetLimit(std::span<const int> min, std::span<const int> max) {
    // Each list has its own bound: 3 minimums with 24 maximums leave the lower angles of motors
    // 3..23 as they were. Values are not clamped here.
    for (size_t m = 0; m < static_cast<size_t>(kMotors); ++m) {
        if (m < min.size()) mMin[m] = min[m];
        if (m < max.size()) mMax[m] = max[m];
    }
}

void rbMotorLimitClass::SetLimitData(const QString& text) {
    const QStringList f = text.trimmed().split(QLatin1Char(','));
    if (f.size() != 3) return;
    const int motor = codegen::LeadingInt(f.at(0));
    if (motor < 0 || motor >= kMotors) return;
    const int lo = qMax(codegen::LeadingInt(f.at(1)), kServoHardMin);
    const int hi = qMin(codegen::LeadingInt(f.at(2)), kServoHardMax);
    // Tested after clamping: "3, 195, 200" has become 195..190 and is dropped, so motor 3 keeps
    // its earlier limits.
    if (lo >= hi) return;
    mMin[static_cast<size_t>(motor)] = lo;
    mMax[static_cast<size_t>(motor)] = hi;
}

rbMotorLimitClass::Verdict rbMotorLimitClass::Check(const QString& text, QString& message) const {
    const codegen::CommaFields fields = codegen::SplitAtCommas(text);
    const QStringView head = codegen::Trimmed(fields.at(0));
    int first = 0;
    int count = 0;
    int valueField = 1;  // 0-based index of the first angle field
    if (!codegen::FindMotorGroup(head, first, count)) {
        if (head.startsWith(QLatin1Char('G'), Qt::CaseInsensitive)) return Verdict::Ok;  // the encoder reports it
        valueField = 0;  // no group name: the angles of motors 0, 1, ...
        count = qMin(static_cast<int>(fields.size()), kMotorChannels);
    }
    for (int k = 0; k < count; ++k) {
        const int m = first + k;
        const qsizetype f = valueField + k;
        // A field missing at the end reads as 0, which the next line skips.
        const int angle = f < fields.size() ? codegen::LeadingInt(fields.at(f)) : 0;
        if (angle == 0) continue;
        // Made only for a report: every angle of every MOVE passes here.
        const auto prefix = [m] { return QStringLiteral("Motor#") + QString::number(m) + kLimitAngleError(); };
        // Comes before the configured limits: with 20..100 set, 195 is HardRange and 120 only a
        // Caution.
        if (angle < kServoHardMin || angle > kServoHardMax) {
            message = prefix();
            return Verdict::HardRange;
        }
        if (m < kMotors && (angle < mMin[static_cast<size_t>(m)] || angle > mMax[static_cast<size_t>(m)])) {
            message = prefix() + CodeContext::kCmpCaution();
            return Verdict::Caution;
        }
    }
    return Verdict::Ok;
}

namespace {
// Makes the limits on first use; an object already there is kept with its values.
rbMotorLimitClass& limitsOf(CodeContext& doc) {
    if (!doc.mMotorLimit) doc.mMotorLimit = std::make_shared<rbMotorLimitClass>();
    return *doc.mMotorLimit;
}
}  // namespace

void CheckMotorData(CodeContext& doc, const QString& text, int line) {
    QString message;
    switch (limitsOf(doc).Check(text, message)) {
    case rbMotorLimitClass::Verdict::Ok: return;
    case rbMotorLimitClass::Verdict::Caution: doc.SrcCaution(message, line); return;
    case rbMotorLimitClass::Verdict::HardRange:
        // Outside what any servo can do: block the build so it is never sent.
        doc.SrcError(message, line);
        return;
    }
}

void SetLimitData(CodeContext& doc, const QString& text) { limitsOf(doc).SetLimitData(text); }
