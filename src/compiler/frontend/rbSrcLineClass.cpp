#include "compiler/frontend/rbSrcLineClass.h"

#include "app/core/dazaRorirUtil.h"
#include "app/core/TextUtilModule.h"

namespace {
constexpr auto CI = Qt::CaseInsensitive;
const QChar kQuote = QLatin1Char('"');
const QString kCR = QStringLiteral("\r");

// Every double blank becomes one blank.
void collapseBlanks(QString& s) {
    const QString two = QStringLiteral("  ");
    const QString one = QStringLiteral(" ");
    while (s.contains(two)) s.replace(two, one);
}

// Letter case matters only to searches for words: operator marks are found
// by the faster exact search.
Qt::CaseSensitivity caseFor(const QString& what) {
    for (const QChar c : what)
        if (c.isLetter()) return CI;
    return Qt::CaseSensitive;
}

// Replaces only the first occurrence (case ignored).
void replaceFirst(QString& s, const QString& what, const QString& with) {
    const qsizetype at = s.indexOf(what, 0, CI);
    if (at >= 0) s.replace(at, what.size(), with);
}

// Position of the first ':' at or after `from` that stands outside double quotes, or -1.
qsizetype colonOutsideQuotes(const QString& s, qsizetype from) {
    bool quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == kQuote) quoted = !quoted;
        else if (c == QLatin1Char(':') && !quoted && i >= from) return i;
    }
    return -1;
}
}  // namespace

QString rbSrcLineClass::DataLineAdjust(const QString& text) {
    QString s = text;
    const QStringList fields = s.split(kQuote);
    const qsizetype n = fields.size();
    QStringList quoted;  // quoted text i stored at index i
    const bool protect = n > 2;
    if (protect) {
        quoted.resize(n + 1);
        for (qsizetype i = 2; i <= n; i += 2) {
            quoted[i] = fields.at(i - 1);
            replaceFirst(s, kQuote + quoted[i] + kQuote,
                         kQuote + QStringLiteral("Quat%1").arg(i, 8, 10, QLatin1Char('0')) + kQuote);
        }
    }
    static const std::pair<QString, QString> spacing[] = {
        {QStringLiteral(","), QStringLiteral(" , ")}, {QStringLiteral("+"), QStringLiteral(" + ")},
        {QStringLiteral("-"), QStringLiteral(" - ")}, {QStringLiteral("*"), QStringLiteral(" * ")},
        {QStringLiteral("/"), QStringLiteral(" / ")}, {QStringLiteral("%"), QStringLiteral(" % ")},
        {QStringLiteral(" MOD "), QStringLiteral(" % ")}, {QStringLiteral("<"), QStringLiteral(" < ")},
        {QStringLiteral(">"), QStringLiteral(" > ")}, {QStringLiteral("="), QStringLiteral(" = ")},
        {TextUtilModule::gTAB, QStringLiteral(" ")},
    };
    for (const auto& [what, with] : spacing) {
        const Qt::CaseSensitivity cs = caseFor(what);
        if (s.contains(what, cs)) s.replace(what, with, cs);
    }
    collapseBlanks(s);
    static const std::pair<QString, QString> joins[] = {
        {QStringLiteral(" < < "), QStringLiteral(" << ")}, {QStringLiteral(" > > "), QStringLiteral(" >> ")},
        {QStringLiteral(" < > "), QStringLiteral(" <> ")}, {QStringLiteral(" > = "), QStringLiteral(" >= ")},
        {QStringLiteral(" < = "), QStringLiteral(" <= ")}, {QStringLiteral(" = < "), QStringLiteral(" <= ")},
        {QStringLiteral(" = > "), QStringLiteral(" >= ")},
    };
    for (const auto& [what, with] : joins)
        if (s.contains(what)) s.replace(what, with);
    if (protect) {
        for (qsizetype i = 2; i <= n; i += 2) {
            replaceFirst(s, kQuote + QStringLiteral("Quat%1").arg(i, 8, 10, QLatin1Char('0')) + kQuote,
                         kQuote + quoted[i] + kQuote);
        }
    }
    s += QLatin1Char(' ');
    return s;
}

rbSrcLineClass::rbSrcLineClass(int num, const QString& text) {
    mNum = num;
    mData = DataLineAdjust(text);
    // A label is the one word before the first colon outside quotes; a colon
    // in a quoted text is part of that text.
    const qsizetype first = colonOutsideQuotes(mData, 0);
    if (first >= 0) {
        const QString before = mData.left(first).trimmed();
        if (before.contains(QLatin1Char(' '))) {
            // Not a label but a statement with a second one behind it, which
            // the line cannot hold: keep the first for the report.
            mExtraText = mData.mid(first + 1).trimmed();
            mData = before;
        } else {
            mMarker = before.toUpper();
            const qsizetype second = colonOutsideQuotes(mData, first + 1);
            if (second >= 0) {
                mExtraText = mData.mid(second + 1).trimmed();
                mData = mData.mid(first + 1, second - first - 1).trimmed();
            } else {
                mData = mData.mid(first + 1).trimmed();
            }
            mHasMarker = true;
        }
    }
    if (!mData.isEmpty()) {
        SetCmdParam();
        if (mCmd.compare(QStringLiteral("WAIT"), CI) == 0 && !mParam.trimmed().isEmpty()) {
            mCmd = QStringLiteral("DELAY");
            mData = QStringLiteral("DELAY ") + mParam;
        }
    }
}

void rbSrcLineClass::SetCmdParam() {
    const qsizetype blank = mData.indexOf(QLatin1Char(' '));
    mCmd = blank < 0 ? mData : mData.left(blank);
    QString rest = mData;
    const qsizetype at = rest.indexOf(mCmd);  // exact match
    if (at >= 0) rest.remove(at, mCmd.size());
    mParam = rest.trimmed();
    mCmd = mCmd.trimmed();
}

std::unique_ptr<rbSrcLineClass> rbSrcLineClass::CheckIFTHEN() {
    if (mCmd.compare(QStringLiteral("IF"), CI) != 0) return nullptr;
    const QString then = QStringLiteral(" THEN");
    const qsizetype at = mParam.indexOf(then, 0, CI);
    if (at < 0) return nullptr;
    const QString after = mParam.section(then, 1, 1, QString::SectionCaseInsensitiveSeps).trimmed();
    if (after.isEmpty()) return nullptr;
    mParam = mParam.left(at).trimmed() + then;
    mData = mCmd + QLatin1Char(' ') + mParam;
    return std::make_unique<rbSrcLineClass>(mNum, after);
}

void rbSrcLineClass::SetElement() {
    QString s = mData;
    const auto cut = [&s](const QString& what, const QString& token) {
        const Qt::CaseSensitivity cs = caseFor(what);
        if (s.contains(what, cs)) s.replace(what, kCR + token + kCR, cs);
    };
    cut(QStringLiteral("IF "), QStringLiteral("IF"));
    cut(QStringLiteral(" THEN"), QStringLiteral("THEN"));
    if (s.contains(QStringLiteral("ELSE\rIF\r"), CI))
        s.replace(QStringLiteral("ELSE\rIF\r"), QStringLiteral("\rELSEIF\r"), CI);
    cut(QStringLiteral("FOR "), QStringLiteral("FOR"));
    cut(QStringLiteral(" TO "), QStringLiteral("TO"));
    cut(QStringLiteral("NEXT "), QStringLiteral("NEXT"));
    for (const char* op : {"+", "-", "*", "/", "%"}) cut(QLatin1String(op), QLatin1String(op));
    cut(QStringLiteral(" MOD "), QStringLiteral("%"));
    cut(QStringLiteral(" AND "), QStringLiteral("AND"));
    cut(QStringLiteral(" OR "), QStringLiteral("OR"));
    cut(QStringLiteral(" XOR "), QStringLiteral("XOR"));
    for (const char* op : {"<", ">", "="}) cut(QLatin1String(op), QLatin1String(op));
    for (int k = 0; k < 2; ++k)
        if (s.contains(QStringLiteral("\r\r"))) s.replace(QStringLiteral("\r\r"), kCR);
    static const std::pair<QString, QString> joins[] = {
        {QStringLiteral("<\r<"), QStringLiteral("<<")}, {QStringLiteral(">\r>"), QStringLiteral(">>")},
        {QStringLiteral("<\r>"), QStringLiteral("<>")}, {QStringLiteral(">\r="), QStringLiteral(">=")},
        {QStringLiteral("<\r="), QStringLiteral("<=")}, {QStringLiteral("=\r<"), QStringLiteral("<=")},
        {QStringLiteral("=\r>"), QStringLiteral(">=")},
    };
    for (const auto& [what, with] : joins)
        if (s.contains(what)) s.replace(what, with);
    collapseBlanks(s);
    if (s.contains(QStringLiteral(" ("))) s.replace(QStringLiteral(" ("), QStringLiteral("("));
    mElement = QStringList{QString()};
    for (const QString& field : s.split(kCR)) {
        const QString t = field.trimmed();
        if (!t.isEmpty()) mElement << t;
    }
    if (mElement.size() > 2 && mElement.at(2) == QLatin1String("=")) {
        mElement.removeAt(2);
        mElement.insert(1, QStringLiteral("="));
    }
    mHasElement = true;
}
