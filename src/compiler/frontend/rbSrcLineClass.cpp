#include "compiler/frontend/rbSrcLineClass.h"

#include "app/core/dazaRorirUtil.h"
#include "app/core/TextUtilModule.h"
#include "compiler/codegen/InstructionSet.h"
#include "compiler/frontend/LineText.h"

namespace {
constexpr auto CI = Qt::CaseInsensitive;
const QChar kQuote = QLatin1Char('"');
const QString kCR = QStringLiteral("\r");

using lineText::CollapseBlanks;

// Letter case matters only to searches for words: operator marks are found
// by the exact search. The searched texts are ASCII.
bool ignoresCase(QStringView what) {
    for (const QChar c : what) {
        const char16_t l = c.unicode() | 0x20;
        if (l >= u'a' && l <= u'z') return true;
    }
    return false;
}

bool replaceAll(QString& s, lineText::CharMask& mask, QStringView what, QStringView with) {
    return lineText::ReplaceAll(s, mask, what, with, ignoresCase(what));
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

// Every closed pair of double quotes with its text becomes the placeholder
// "Quat<n>", which none of the tokenizer's cuts can split; restoreQuoted puts
// the texts back.
QStringList protectQuoted(QString& s) {
    QStringList texts;
    if (!s.contains(kQuote)) return texts;
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype open = s.indexOf(kQuote, i);
        const qsizetype close = open < 0 ? -1 : s.indexOf(kQuote, open + 1);
        if (close < 0) break;
        out += QStringView(s).mid(i, open - i);
        out += kQuote + QStringLiteral("Quat%1").arg(texts.size(), 8, 10, QLatin1Char('0')) + kQuote;
        texts << s.mid(open, close - open + 1);
        i = close + 1;
    }
    out += QStringView(s).mid(i);
    s = out;
    return texts;
}

void restoreQuoted(QString& token, const QStringList& texts) {
    const QString mark = QStringLiteral("\"Quat");
    if (texts.isEmpty() || !token.contains(mark)) return;
    constexpr qsizetype kPlaceholderSize = 14;  // "Quat" + 8 digits, in quotes
    QString out;
    qsizetype i = 0;
    for (qsizetype at = token.indexOf(mark); at >= 0; at = token.indexOf(mark, i)) {
        bool ok = false;
        const qsizetype k = at + kPlaceholderSize <= token.size() ? token.mid(at + 5, 8).toLongLong(&ok) : -1;
        if (!ok || k < 0 || k >= texts.size() || token.at(at + kPlaceholderSize - 1) != kQuote) {
            out += QStringView(token).mid(i, at + 1 - i);
            i = at + 1;
            continue;
        }
        out += QStringView(token).mid(i, at - i);
        out += texts.at(k);
        i = at + kPlaceholderSize;
    }
    out += QStringView(token).mid(i);
    token = out;
}

// A label may hold blanks ("MY LABEL:"), but a text before a colon that holds
// signs or begins with a keyword is a statement with a second one behind it
// ("A = 1 : B = 2", "GOSUB X : RETURN"), which must not pass as a label.
bool isLabelOfWords(const QString& text) {
    for (const QChar c : text)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char(' ')) return false;
    const QString first = text.section(QLatin1Char(' '), 0, 0);
    for (const mrc3024::StatementInfo& s : mrc3024::kStatements)
        if (first.compare(QLatin1String(s.keyword.data(), qsizetype(s.keyword.size())), CI) == 0) return false;
    return true;
}
}  // namespace

qsizetype IndexOutsideQuotes(const QString& text, QStringView what) {
    // An ASCII character can start the match only as the first character of
    // `what` in either case; the full comparison runs only there.
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    const char16_t first = what.isEmpty() ? 0 : what.front().unicode();
    const bool asciiFirst = !what.isEmpty() && first < 0x80;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (asciiFirst && c < 0x80 && lower(c) != lower(first)) continue;
        if (QStringView(text).mid(i).startsWith(what, CI)) return i;
    }
    return -1;
}

namespace {
// The signs a statement's words are set apart from.
bool isSetApartSign(char16_t c) {
    switch (c) {
    case u',': case u'+': case u'-': case u'*': case u'/': case u'%': case u'<': case u'>': case u'=': return true;
    default: return false;
    }
}

// The signs < and > written together again after they were set apart.
void joinComparisons(QString& s) {
    static const std::pair<QString, QString> joins[] = {
        {QStringLiteral(" < < "), QStringLiteral(" << ")}, {QStringLiteral(" > > "), QStringLiteral(" >> ")},
        {QStringLiteral(" < > "), QStringLiteral(" <> ")}, {QStringLiteral(" > = "), QStringLiteral(" >= ")},
        {QStringLiteral(" < = "), QStringLiteral(" <= ")}, {QStringLiteral(" = < "), QStringLiteral(" <= ")},
        {QStringLiteral(" = > "), QStringLiteral(" >= ")},
    };
    if (!s.contains(QLatin1Char('<')) && !s.contains(QLatin1Char('>'))) return;
    lineText::CharMask mask(s);
    for (const auto& [what, with] : joins) replaceAll(s, mask, what, with);
}

// DataLineAdjust in one walk, for a text without quotes (whose contents stay
// as written) and without the letters MOD (which become % only where blanks
// stood around them before the signs were set apart): every sign gets a blank
// on each side, a tab is a blank, and a run of blanks is one.
bool adjustPlainLine(const QString& text, QString& out) {
    if (text.contains(kQuote) || lineText::Find(text, u"MOD", 0, true) >= 0) return false;
    out = QString(3 * text.size() + 1, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype k = 0;
    const auto blank = [&] {
        if (k == 0 || o[k - 1] != u' ') o[k++] = u' ';
    };
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (isSetApartSign(c)) {
            blank();
            o[k++] = c;
            blank();
        } else if (c == u' ' || c == u'\t') {
            blank();
        } else {
            o[k++] = c;
        }
    }
    out.truncate(k);
    joinComparisons(out);
    out += QLatin1Char(' ');
    return true;
}
}  // namespace

QString rbSrcLineClass::DataLineAdjust(const QString& text) {
    QString s;
    if (adjustPlainLine(text, s)) return s;
    s = text;
    const QStringList fields = s.contains(kQuote) ? s.split(kQuote) : QStringList();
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
    // In this order: the signs , + - * / % set apart by blanks, " MOD " as
    // " % ", the signs < > = set apart, TAB as a blank.
    const QChar blank = QLatin1Char(' ');
    lineText::SetApart(s, u",+-*/%", blank);
    lineText::CharMask mask(s);
    replaceAll(s, mask, u" MOD ", u" % ");
    lineText::SetApart(s, u"<>=", blank);
    s.replace(TextUtilModule::gTAB.at(0), blank);
    CollapseBlanks(s);
    joinComparisons(s);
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
        if (before.contains(QLatin1Char(' ')) && !isLabelOfWords(before)) {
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
    const QStringView data(mData);
    const qsizetype blank = data.indexOf(QLatin1Char(' '));
    const QStringView word = blank < 0 ? data : data.left(blank);
    // The first occurrence of the command word is the one it was taken from.
    const QStringView param = data.mid(word.size()).trimmed();
    const QStringView cmd = word.trimmed();
    // Every pass that reads a line asks again; most lines are unchanged by
    // then, and their texts are kept rather than made anew.
    if (mCmd != cmd) mCmd = cmd.toString();
    if (mParam != param) mParam = param.toString();
}

std::unique_ptr<rbSrcLineClass> rbSrcLineClass::CheckIFTHEN() {
    if (mCmd.compare(QStringLiteral("IF"), CI) != 0) return nullptr;
    const QString then = QStringLiteral(" THEN");
    // Only the first THEN outside quotes ends the condition: the statement
    // behind it may hold the word again (PRINT "GO THEN STOP", GOTO THENCE).
    const qsizetype at = IndexOutsideQuotes(mParam, then);
    if (at < 0) return nullptr;
    const QString after = mParam.mid(at + then.size()).trimmed();
    if (after.isEmpty()) return nullptr;
    mParam = mParam.left(at).trimmed() + then;
    mData = mCmd + QLatin1Char(' ') + mParam;
    return std::make_unique<rbSrcLineClass>(mNum, after);
}

void rbSrcLineClass::SetElement() {
    QString s = mData;
    // A quoted character is one operand, whatever signs it holds.
    const QStringList quoted = protectQuoted(s);
    // The cuts in their order: (text, token put between two CRs).
    static const std::pair<QString, QString> cuts[] = {
        {QStringLiteral("IF "), QStringLiteral("\rIF\r")},
        {QStringLiteral(" THEN"), QStringLiteral("\rTHEN\r")},
        {QStringLiteral("ELSE\rIF\r"), QStringLiteral("\rELSEIF\r")},
        {QStringLiteral("FOR "), QStringLiteral("\rFOR\r")},
        {QStringLiteral(" TO "), QStringLiteral("\rTO\r")},
        {QStringLiteral("NEXT "), QStringLiteral("\rNEXT\r")},
    };
    static const std::pair<QString, QString> wordOperators[] = {
        {QStringLiteral(" MOD "), QStringLiteral("\r%\r")},
        {QStringLiteral(" AND "), QStringLiteral("\rAND\r")},
        {QStringLiteral(" OR "), QStringLiteral("\rOR\r")},
        {QStringLiteral(" XOR "), QStringLiteral("\rXOR\r")},
    };
    // Then the signs + - * / %, the word operators, the signs < > =.
    const QChar cr = kCR.at(0);
    lineText::CharMask mask(s);
    for (const auto& [what, with] : cuts) replaceAll(s, mask, what, with);
    // Without a word operator both sets of signs are set apart in one walk:
    // the marks put around one sign never touch another.
    bool wordOperator = false;
    for (const auto& [what, with] : wordOperators)
        if (mask.mayHold(what) && lineText::Find(s, what, 0, true) >= 0) wordOperator = true;
    if (wordOperator) {
        lineText::SetApart(s, u"+-*/%", cr);
        for (const auto& [what, with] : wordOperators) replaceAll(s, mask, what, with);
        lineText::SetApart(s, u"<>=", cr);
    } else {
        lineText::SetApart(s, u"+-*/%<>=", cr);
    }
    // The tokens are the texts between the marks, however many stand
    // together; only the joins of < and > need the marks between two signs
    // to be one.
    if (s.contains(QLatin1Char('<')) || s.contains(QLatin1Char('>'))) {
        mask.add(s);
        for (int k = 0; k < 2; ++k) replaceAll(s, mask, u"\r\r", kCR);
        static const std::pair<QString, QString> joins[] = {
            {QStringLiteral("<\r<"), QStringLiteral("<<")}, {QStringLiteral(">\r>"), QStringLiteral(">>")},
            {QStringLiteral("<\r>"), QStringLiteral("<>")}, {QStringLiteral(">\r="), QStringLiteral(">=")},
            {QStringLiteral("<\r="), QStringLiteral("<=")}, {QStringLiteral("=\r<"), QStringLiteral("<=")},
            {QStringLiteral("=\r>"), QStringLiteral(">=")},
        };
        for (const auto& [what, with] : joins) replaceAll(s, mask, what, with);
    }
    CollapseBlanks(s);
    replaceAll(s, mask, u" (", u"(");
    mElement.clear();
    mElement.reserve(8);
    mElement << QString();
    const QStringView all(s);
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype end = all.indexOf(cr, start);
        if (end < 0) end = all.size();
        const QStringView trimmed = all.mid(start, end - start).trimmed();
        start = end + 1;
        if (trimmed.isEmpty()) continue;
        QString t = trimmed.toString();
        restoreQuoted(t, quoted);
        if (!t.isEmpty()) mElement << std::move(t);
    }
    if (mElement.size() > 2 && mElement.at(2) == QLatin1String("=")) {
        mElement.removeAt(2);
        mElement.insert(1, QStringLiteral("="));
    }
    mHasElement = true;
}
