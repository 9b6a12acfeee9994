#include "compiler/frontend/rbSrcLineClass.h"

#include "app/core/dazaRorirUtil.h"
#include "app/core/TextUtilModule.h"
#include "compiler/codegen/InstructionSet.h"
#include "compiler/frontend/LineText.h"

#include <algorithm>
#include <array>
#include <string_view>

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

template <typename Text>
bool replaceAll(Text& s, lineText::CharMask& mask, QStringView what, QStringView with) {
    return mask.mayHold(what) && lineText::ReplaceAll(s, mask, what, with, ignoresCase(what));
}

using lineText::Trimmed;

// A token of a statement: a view into the working text, or one of the fixed
// texts the cuts and signs give, which then needs no string of its own.
struct Token {
    QStringView text;
    const QString* fixed = nullptr;
};
using Tokens = QVarLengthArray<Token, 16>;

const QString kCutTokens[] = {QStringLiteral("IF"),  QStringLiteral("ELSEIF"), QStringLiteral("FOR"),
                              QStringLiteral("NEXT"), QStringLiteral("THEN"),   QStringLiteral("TO")};
const QString kSignTokens[] = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
                               QStringLiteral("%"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("=")};
const QString kJoinTokens[] = {QStringLiteral("<<"), QStringLiteral(">>"), QStringLiteral("<>"),
                               QStringLiteral(">="), QStringLiteral("<=")};

// The sign's fixed text, or nullptr for a character that is no sign.
const QString* signToken(char16_t c) {
    switch (c) {
    case u'+': return &kSignTokens[0];
    case u'-': return &kSignTokens[1];
    case u'*': return &kSignTokens[2];
    case u'/': return &kSignTokens[3];
    case u'%': return &kSignTokens[4];
    case u'<': return &kSignTokens[5];
    case u'>': return &kSignTokens[6];
    case u'=': return &kSignTokens[7];
    default: return nullptr;
    }
}

// Two signs written together join where SetElement's joins would join them
// (the joins look only at signs with one mark between them); nullptr: no join.
const QString* joinToken(char16_t a, char16_t b) {
    if (a == u'<' && b == u'<') return &kJoinTokens[0];
    if (a == u'>' && b == u'>') return &kJoinTokens[1];
    if (a == u'<' && b == u'>') return &kJoinTokens[2];
    if ((a == u'>' && b == u'=') || (a == u'=' && b == u'>')) return &kJoinTokens[3];
    if ((a == u'<' && b == u'=') || (a == u'=' && b == u'<')) return &kJoinTokens[4];
    return nullptr;
}

// SetElement's tokens in one walk over a statement: its cuts, the signs set
// apart, the joins of < and >, blanks collapsed and blanks before "(" dropped,
// which SetElement otherwise runs one by one over the whole text. That gives
// the same tokens when no two texts the cuts look for overlap in the
// statement as written: every cut puts its token between two CRs, none of the
// texts looked for after it holds a CR or fits in a token, so each later match
// is one in the statement as written, and without overlaps every one of them
// is cut. The ELSEIF join matches where the IF cut followed ELSE, so it is
// looked for as "ELSEIF ". The collapse and the "(" rule touch only blanks,
// which no join looks at. False (and the tokens of no use) for a statement
// with quotes, a CR, a word operator, overlapping cut texts or a run of three
// signs or more with < or > in it: SetElement then takes the steps.
bool tokensInOneWalk(QStringView s, lineText::Scratch& out, Tokens& tokens) {
    // (looked for, lower case; index of the token put between two CRs)
    struct CutText {
        QStringView text;
        int token;
    };
    static constexpr CutText kIf{u"if ", 0}, kElseIf{u"elseif ", 1}, kFor{u"for ", 2}, kNext{u"next ", 3},
        kThen{u" then", 4}, kTo{u" to ", 5};
    static constexpr QStringView kWordOperators[] = {u" mod ", u" and ", u" or ", u" xor "};
    struct Cut {
        qsizetype at;
        const CutText* what;
    };
    QVarLengthArray<Cut, 8> cuts;
    const qsizetype n = s.size();
    const char16_t* p = s.utf16();
    // Whether the text (lower case) stands at i, letters in any case.
    const auto at = [&](qsizetype i, QStringView text) {
        if (i + text.size() > n) return false;
        for (qsizetype k = 0; k < text.size(); ++k)
            if (lineText::fold(p[i + k]) != text[k].unicode()) return false;
        return true;
    };
    bool overlap = false;
    const auto add = [&](qsizetype i, const CutText& what) {
        if (!at(i, what.text)) return;
        if (!cuts.isEmpty()) {
            const Cut& last = cuts.back();
            // The IF of an ELSEIF is part of its join.
            if (&what == &kIf && last.what == &kElseIf && last.at + 4 == i) return;
            if (last.at + last.what->text.size() > i) overlap = true;
        }
        cuts.append(Cut{i, &what});
    };
    // Only ASCII characters start a text looked for (the first letters
    // i, e, f, n and the blank have no other spelling).
    enum : quint8 { kOther, kStop, kI, kE, kF, kN, kBlank };
    static constexpr std::array<quint8, 128> kFirst = [] {
        std::array<quint8, 128> kinds{};
        kinds[size_t('\r')] = kinds[size_t('"')] = kStop;
        kinds[size_t('i')] = kinds[size_t('I')] = kI;
        kinds[size_t('e')] = kinds[size_t('E')] = kE;
        kinds[size_t('f')] = kinds[size_t('F')] = kF;
        kinds[size_t('n')] = kinds[size_t('N')] = kN;
        kinds[size_t(' ')] = kBlank;
        return kinds;
    }();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x80) continue;
        switch (kFirst[c]) {
        case kOther: break;
        case kStop: return false;
        case kI: add(i, kIf); break;
        case kE: add(i, kElseIf); break;
        case kF: add(i, kFor); break;
        case kN: add(i, kNext); break;
        case kBlank:
            if (i + 1 >= n) break;
            switch (lineText::fold(p[i + 1])) {
            case u't':
                add(i, kThen);
                add(i, kTo);
                break;
            case u'm':
            case u'a':
            case u'o':
            case u'x':
                for (const QStringView word : kWordOperators)
                    if (at(i, word)) return false;
                break;
            default: break;
            }
            break;
        }
    }
    if (overlap) return false;
    // The text between the marks goes to `out`, a CR standing for each
    // cut's or sign's marks; the tokens are its pieces, trimmed, and the
    // fixed texts.
    out.resize(n + 2 * cuts.size() + 1);
    char16_t* o = out.data();
    qsizetype k = 0;
    qsizetype pieceStart = 0;
    const auto closePiece = [&] {
        const QStringView piece = Trimmed(QStringView(o + pieceStart, k - pieceStart));
        if (!piece.isEmpty()) tokens.append(Token{piece, nullptr});
    };
    const auto putFixed = [&](const QString* text) {
        closePiece();
        o[k++] = u'\r';
        tokens.append(Token{QStringView(*text), text});
        pieceStart = k;
    };
    qsizetype next = 0;  // the next cut
    qsizetype run = 0;   // signs in the run being put
    bool runAngle = false;
    char16_t runFirst = 0;
    for (qsizetype i = 0; i < n;) {
        if (next < cuts.size() && cuts[next].at == i) {
            const CutText& cut = *cuts[next++].what;
            putFixed(&kCutTokens[cut.token]);
            i += cut.text.size();
            continue;
        }
        const char16_t c = p[i++];
        if (const QString* sign = signToken(c)) {
            if (run == 0) {
                runAngle = false;
                runFirst = c;
            }
            ++run;
            runAngle |= c == u'<' || c == u'>';
            putFixed(sign);
            if (i < n && signToken(p[i])) continue;
            if (run == 2) {
                if (const QString* joined = joinToken(runFirst, c)) {
                    tokens.pop_back();
                    tokens.back() = Token{QStringView(*joined), joined};
                }
            } else if (run > 2 && runAngle) {
                return false;
            }
            run = 0;
            continue;
        }
        switch (c) {
        case u' ':
            if (k == 0 || o[k - 1] != u' ') o[k++] = c;
            break;
        case u'(':
            if (k > 0 && o[k - 1] == u' ') --k;
            o[k++] = c;
            break;
        default: o[k++] = c; break;
        }
    }
    closePiece();
    return true;
}


QStringView viewOf(const QString& s) { return s; }
QStringView viewOf(const lineText::Scratch& s) { return lineText::View(s); }

// Replaces only the first occurrence (case ignored).
void replaceFirst(QString& s, const QString& what, const QString& with) {
    const qsizetype at = s.indexOf(what, 0, CI);
    if (at >= 0) s.replace(at, what.size(), with);
}

// Position of the first ':' at or after `from` that stands outside double quotes, or -1.
qsizetype colonOutsideQuotes(QStringView s, qsizetype from) {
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
bool isLabelOfWords(QStringView text) {
    for (const QChar c : text)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char(' ')) return false;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QStringView first = blank < 0 ? text : text.left(blank);
    // A declaration before a colon (DIM Q AS BYTE:) is that declaration.
    if (blank >= 0 && (first.compare(u"DIM", CI) == 0 || first.compare(u"CONST", CI) == 0)) return false;
    return !rbSrcLineClass::IsStatementWord(first);
}
}  // namespace

bool rbSrcLineClass::IsStatementWord(QStringView word) {
    for (const mrc3024::StatementInfo& s : mrc3024::kStatements)
        if (word.compare(QLatin1String(s.keyword.data(), qsizetype(s.keyword.size())), CI) == 0) return true;
    return false;
}

qsizetype IndexOutsideQuotes(const QString& text, QStringView what) {
    // An ASCII character can start the match only as the first character of
    // `what` in either case; the full comparison runs only there.
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    const char16_t first = what.isEmpty() ? 0 : what.front().unicode();
    const bool asciiFirst = !what.isEmpty() && first < 0x80;
    // The same for the second character, when it is an ASCII letter or sign.
    const char16_t second = what.size() < 2 ? 0 : what.at(1).unicode();
    const bool asciiSecond = what.size() >= 2 && second < 0x80;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (asciiFirst && c < 0x80 && lower(c) != lower(first)) continue;
        if (asciiSecond && i + 1 < text.size()) {
            const char16_t d = text.at(i + 1).unicode();
            if (d < 0x80 && lower(d) != lower(second)) continue;
        }
        if (QStringView(text).mid(i).startsWith(what, CI)) return i;
    }
    return -1;
}

namespace {
// The signs < and > written together again after they were set apart.
template <typename Text>
bool joinComparisons(Text& s) {
    static constexpr std::pair<QStringView, QStringView> joins[] = {
        {u" < < ", u" << "}, {u" > > ", u" >> "}, {u" < > ", u" <> "}, {u" > = ", u" >= "},
        {u" < = ", u" <= "}, {u" = < ", u" <= "}, {u" = > ", u" >= "},
    };
    const QStringView all = viewOf(s);
    if (!lineText::Holds(all, u'<') && !lineText::Holds(all, u'>')) return false;
    lineText::CharMask mask(all);
    bool joined = false;
    for (const auto& [what, with] : joins) joined |= replaceAll(s, mask, what, with);
    return joined;
}

// What the one-walk normaliser does with each ASCII character.
enum AdjustKind : quint8 { kKeep, kSign, kBlank, kColon, kQuoteMark, kLetterM };
constexpr std::array<quint8, 128> kAdjustKinds = [] {
    std::array<quint8, 128> kinds{};
    for (const char c : std::string_view(",+-*/%<>=")) kinds[size_t(c)] = kSign;
    kinds[size_t(' ')] = kinds[size_t('\t')] = kBlank;
    kinds[size_t(':')] = kColon;
    kinds[size_t('"')] = kQuoteMark;
    kinds[size_t('M')] = kinds[size_t('m')] = kLetterM;
    return kinds;
}();

// DataLineAdjust in one walk, for a text without quotes (whose contents stay
// as written) and without the letters MOD (which become % only where blanks
// stood around them before the signs were set apart): every sign gets a blank
// on each side, a tab is a blank, and a run of blanks is one. `colons` gets
// where the first two colons of the result stand (-1: none).
bool adjustPlainLine(QStringView text, lineText::Scratch& out, qsizetype (&colons)[2]) {
    const qsizetype n = text.size();
    const char16_t* in = text.utf16();
    out.resize(3 * n + 1);
    char16_t* o = out.data();
    qsizetype k = 0;
    bool blank = false;   // the last character put is a blank
    bool angle = false;   // a < or > may join with its neighbour
    int colonCount = 0;
    colons[0] = colons[1] = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        const AdjustKind kind = c < 0x80 ? AdjustKind(kAdjustKinds[c]) : kKeep;
        if (kind == kKeep) {
            o[k++] = c;
            blank = false;
            continue;
        }
        switch (kind) {
        case kSign:
            if (!blank) o[k++] = u' ';
            o[k++] = c;
            o[k++] = u' ';
            blank = true;
            if (c == u'<' || c == u'>') angle = true;
            break;
        case kBlank:
            if (!blank) o[k++] = u' ';
            blank = true;
            break;
        case kQuoteMark: return false;
        case kLetterM:
            // "MOD" in any case: the search folds only ASCII letters here.
            if (i + 2 < n && (in[i + 1] | 0x20) == u'o' && (in[i + 2] | 0x20) == u'd') return false;
            o[k++] = c;
            blank = false;
            break;
        case kColon:
            if (colonCount < 2) colons[colonCount++] = k;
            o[k++] = c;
            blank = false;
            break;
        default:
            o[k++] = c;
            blank = false;
            break;
        }
    }
    out.resize(k);
    if (angle && joinComparisons(out) && colons[0] >= 0) {
        // The joins moved the text behind them.
        colonCount = 0;
        colons[0] = colons[1] = -1;
        for (qsizetype i = 0; i < out.size() && colonCount < 2; ++i)
            if (out[i] == u':') colons[colonCount++] = i;
    }
    out.append(u' ');
    return true;
}

// DataLineAdjust for a text with quotes or MOD, step by step.
QString adjustLine(const QString& text) {
    QString s = text;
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

}  // namespace

QString rbSrcLineClass::DataLineAdjust(const QString& text) {
    lineText::Scratch plain;
    qsizetype colons[2];
    if (adjustPlainLine(text, plain, colons)) return lineText::View(plain).toString();
    return adjustLine(text);
}

rbSrcLineClass::rbSrcLineClass(int num, const QString& text) : rbSrcLineClass(num, QStringView(text)) {}

rbSrcLineClass& rbSrcLineMemo::Emplace(std::vector<rbSrcLineClass>& table, int num, QStringView text) {
    if (const rbSrcLineClass* made = mRecords.find(text)) {
        rbSrcLineClass& record = table.emplace_back(*made);
        record.mNum = num;
        return record;
    }
    rbSrcLineClass& record = table.emplace_back(num, text);
    mRecords.store(text, record);
    return record;
}

rbSrcLineClass::rbSrcLineClass(int num, QStringView text) {
    mNum = num;
    // The statement is normalised once, on the stack; the record's texts are
    // cut from it.
    lineText::Scratch plain;
    qsizetype colons[2];
    QString adjusted;
    QStringView data;
    if (adjustPlainLine(text, plain, colons)) {
        data = lineText::View(plain);
    } else {
        adjusted = adjustLine(text.toString());
        data = adjusted;
        colons[0] = colonOutsideQuotes(data, 0);
        colons[1] = colons[0] < 0 ? -1 : colonOutsideQuotes(data, colons[0] + 1);
    }
    // A label is the one word before the first colon outside quotes; a colon
    // in a quoted text is part of that text.
    const qsizetype first = colons[0];
    if (first >= 0) {
        const QStringView before = Trimmed(data.left(first));
        if (lineText::Holds(before, u' ') && !isLabelOfWords(before)) {
            // Not a label but a statement with a second one behind it, which
            // the line cannot hold: keep the first for the report.
            mExtraText = Trimmed(data.mid(first + 1)).toString();
            data = before;
        } else {
            mMarker = lineText::UpperCased(before);
            const qsizetype second = colons[1];
            if (second >= 0) {
                mExtraText = Trimmed(data.mid(second + 1)).toString();
                data = Trimmed(data.mid(first + 1, second - first - 1));
            } else {
                data = Trimmed(data.mid(first + 1));
            }
            mHasMarker = true;
        }
    }
    mData = lineText::Shared(data);
    if (!mData.isEmpty()) {
        SetCmdParam();
        if (lineText::SameWordOf(mCmd, "WAIT") && !Trimmed(mParam).isEmpty()) {
            mWrittenCmd = mCmd;
            mCmd = QStringLiteral("DELAY");
            mData = QStringLiteral("DELAY ") + mParam;
        }
    }
}

void rbSrcLineClass::SetCmdParam() {
    const QStringView data(mData);
    const char16_t* p = data.utf16();
    qsizetype blank = 0;
    while (blank < data.size() && p[blank] != u' ') ++blank;
    // The first occurrence of the command word is the one it was taken from.
    const QStringView param = Trimmed(data.mid(blank));
    const QStringView cmd = Trimmed(data.left(blank));
    // Every pass that reads a line asks again; most lines are unchanged by
    // then, and their texts are kept rather than made anew.
    if (mCmd != cmd) mCmd = lineText::Shared(cmd);
    if (mParam != param) mParam = lineText::Shared(param);
}

std::unique_ptr<rbSrcLineClass> rbSrcLineClass::CheckIFTHEN() {
    if (!lineText::SameWordOf(mCmd, "IF")) return nullptr;
    constexpr QStringView then = u" THEN";
    // Only the first THEN outside quotes ends the condition: the statement
    // behind it may hold the word again (PRINT "GO THEN STOP", GOTO THENCE).
    qsizetype at = IndexOutsideQuotes(mParam, then);
    qsizetype skip = then.size();
    // IF THEN stmt lacks its condition: the statement is still split off, so
    // that the IF line alone reports it.
    if (at < 0 && mParam.startsWith(QStringLiteral("THEN "), CI)) {
        at = 0;
        skip = then.size() - 1;
    }
    if (at < 0) return nullptr;
    const QStringView after = Trimmed(QStringView(mParam).mid(at + skip));
    if (after.isEmpty()) return nullptr;
    auto statement = std::make_unique<rbSrcLineClass>(mNum, after);
    const QStringView condition = Trimmed(QStringView(mParam).left(at));
    QString param;
    param.reserve(condition.size() + then.size());
    param.append(condition).append(condition.isEmpty() ? then.mid(1) : then);
    QString data;
    data.reserve(mCmd.size() + 1 + param.size());
    data.append(mCmd).append(QLatin1Char(' ')).append(param);
    mParam = std::move(param);
    mData = std::move(data);
    return statement;
}

void rbSrcLineClass::SetElement() {
    // A quoted character is one operand, whatever signs it holds.
    QString text = mData;
    const QStringList quoted = protectQuoted(text);
    lineText::Scratch s;
    lineText::CharMask mask;
    const QChar cr = kCR.at(0);
    Tokens tokens;
    const bool walked = quoted.isEmpty() && tokensInOneWalk(text, s, tokens);
    if (!walked) {
        tokens.clear();
        lineText::Assign(s, text);
        // The cuts in their order: (text, token put between two CRs).
        static constexpr std::pair<QStringView, QStringView> cuts[] = {
            {u"IF ", u"\rIF\r"},   {u" THEN", u"\rTHEN\r"}, {u"ELSE\rIF\r", u"\rELSEIF\r"},
            {u"FOR ", u"\rFOR\r"}, {u" TO ", u"\rTO\r"},     {u"NEXT ", u"\rNEXT\r"},
        };
        static constexpr std::pair<QStringView, QStringView> wordOperators[] = {
            {u" MOD ", u"\r%\r"}, {u" AND ", u"\rAND\r"}, {u" OR ", u"\rOR\r"}, {u" XOR ", u"\rXOR\r"},
        };
        // Then the signs + - * / %, the word operators, the signs < > =.
        mask.add(lineText::View(s));
        for (const auto& [what, with] : cuts) replaceAll(s, mask, what, with);
        // Without a word operator both sets of signs are set apart in one walk:
        // the marks put around one sign never touch another.
        bool wordOperator = false;
        for (const auto& [what, with] : wordOperators)
            if (mask.mayHold(what) && lineText::Find(lineText::View(s), what, 0, true) >= 0) wordOperator = true;
        if (wordOperator) {
            lineText::SetApart(s, u"+-*/%", cr);
            for (const auto& [what, with] : wordOperators) replaceAll(s, mask, what, with);
            lineText::SetApart(s, u"<>=", cr);
        } else {
            lineText::SetApart(s, u"+-*/%<>=", cr);
        }
        // The tokens are the texts between the marks, however many stand
        // together; only the joins of < and > need the marks between two
        // signs to be one.
        if (std::any_of(s.begin(), s.end(), [](char16_t c) { return c == u'<' || c == u'>'; })) {
            mask.add(lineText::View(s));
            for (int k = 0; k < 2; ++k) replaceAll(s, mask, u"\r\r", u"\r");
            static constexpr std::pair<QStringView, QStringView> joins[] = {
                {u"<\r<", u"<<"}, {u">\r>", u">>"}, {u"<\r>", u"<>"}, {u">\r=", u">="},
                {u"<\r=", u"<="}, {u"=\r<", u"<="}, {u"=\r>", u">="},
            };
            for (const auto& [what, with] : joins) replaceAll(s, mask, what, with);
        }
        lineText::CollapseBlanks(s);
        replaceAll(s, mask, u" (", u"(");
        const char16_t* all = s.data();
        const qsizetype size = s.size();
        for (qsizetype start = 0; start <= size;) {
            qsizetype end = start;
            while (end < size && all[end] != cr.unicode()) ++end;
            const QStringView trimmed = Trimmed(QStringView(all + start, end - start));
            start = end + 1;
            if (!trimmed.isEmpty()) tokens.append(Token{trimmed, nullptr});
        }
    }
    // An assignment's "=" leads its tokens.
    if (tokens.size() > 1 && tokens[1].text == u"=") std::swap(tokens[0], tokens[1]);
    QStringList elements(tokens.size() + 1);
    QString* element = elements.data() + 1;
    for (const Token& token : tokens) {
        if (token.fixed) {
            *element++ = *token.fixed;
        } else if (quoted.isEmpty()) {
            *element++ = lineText::Shared(token.text);
        } else {
            QString t = token.text.toString();
            restoreQuoted(t, quoted);
            *element++ = std::move(t);
        }
    }
    mElement = std::move(elements);
    mHasElement = true;
}
