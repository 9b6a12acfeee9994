#include "compiler/frontend/rbConstClass.h"

#include "compiler/frontend/rbDimClass.h"

#include "compiler/codegen/NumberText.h"

#include <QRegularExpression>
#include <cmath>

rbConstClass::rbConstClass(const QString& definition, int lineNum) {
    mLineNum = lineNum;
    const qsizetype eq = definition.indexOf(QLatin1Char('='));
    if (eq < 0) {
        mName = definition.trimmed();
    } else {
        mName = definition.left(eq).trimmed();
        mRawData = definition.section(QLatin1Char('='), 1, 1).trimmed();
    }
    double v = 0;
    // A second "=" holds text the value would drop (CONST N = 2 = 5).
    const bool secondEquals = definition.count(QLatin1Char('=')) > 1;
    if (mName.isEmpty() || mRawData.isEmpty() || secondEquals || !NumericValue(&v) || rbNameHasBadChar(mName)) {
        mError = true;
        mParam = definition;
    }
}

bool rbConstClass::NumericValue(double* out) const {
    // Whole numbers in every base are read as the source player reads them,
    // so one program means one thing in both; the line text sets a sign
    // apart by a blank ("- 5", "- &H10").
    QString whole = mRawData;
    if (whole.size() > 1 && (whole.at(0) == QLatin1Char('-') || whole.at(0) == QLatin1Char('+'))) {
        qsizetype digits = 1;
        while (digits < whole.size() && whole.at(digits) == QLatin1Char(' ')) ++digits;
        whole.remove(1, digits - 1);
    }
    qint64 integer = 0;
    if (codegen::ReadIntegerText(whole, &integer)) {
        if (out) *out = static_cast<double>(integer);
        return true;
    }
    // Otherwise a decimal number with a fraction or an exponent.
    static const QRegularExpression number(
        QStringLiteral("^([+-]?)\\s*((\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)$"));
    const QRegularExpressionMatch m = number.match(mRawData);
    if (!m.hasMatch()) return false;
    bool ok = false;
    double v = m.captured(2).toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    if (m.captured(1) == QLatin1String("-")) v = -v;
    if (out) *out = v;
    return true;
}

int rbConstClass::Value() const {
    double v = 0;
    return NumericValue(&v) ? codegen::ToInt(v) : 0;
}
