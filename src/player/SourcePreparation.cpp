// First stage of the parse: the source becomes numbered lines in a
// blank-separated token form, with comments gone, DIM and CONST collected,
// the grounding and body-state directives turned into statements, labels and
// one-line IFs split, and constant names replaced by their values.
#include <array>
#include <set>

#include "app/core/TextUtilModule.h"
#include "platform/Localization.h"
#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/InstructionSet.h"
#include "compiler/frontend/rbConstClass.h"
#include "compiler/frontend/rbDimClass.h"
#include "compiler/frontend/rbSrcLineClass.h"
#include "player/PlayerText.h"
#include "player/rbSrcPlayerClass.h"

using namespace playertext;

namespace {

// A line that grows past this while constants are substituted (a chain of
// constants whose values name each other) cannot be a program line.
constexpr qsizetype kMaxPreparedLine = 10000;

struct Pair {
    QStringView from, to;
};
// Directive comments that the player acts on; a grounding or body-state
// directive with any other word, or none, becomes a FREE one.
constexpr Pair kDirectives[] = {
    {u"'<--FOOTGROUNDING LEFT", u"FOOTGROUNDING LEFT"},  {u"'<--FOOTGROUNDING RIGHT", u"FOOTGROUNDING RIGHT"},
    {u"'<--FOOTGROUNDING FREE", u"FOOTGROUNDING FREE"},  {u"'<--FOOTGROUNDING ", u"FOOTGROUNDING FREE"},
    {u"'<--BODYSTATE LEFT", u"BODYSTATE LEFT"},          {u"'<--BODYSTATE RIGHT", u"BODYSTATE RIGHT"},
    {u"'<--BODYSTATE FREE", u"BODYSTATE FREE"},          {u"'<--BODYSTATE ", u"BODYSTATE FREE"},
};

// Every operator sign and comma gets a blank on each side ("(" only behind
// it, ")" only before it); then the two-character operators that this split
// are joined again, in this order. Each sign is replaced on its own, so one
// pass over the text does what the replacements one after the other do.
// The signs join however many blanks stood between them, as the compiler
// joins them: the blanks are collapsed first.
constexpr Pair kJoins[] = {
    {u" < > ", u" <> "}, {u" < = ", u" <= "}, {u" > = ", u" >= "}, {u" > > ", u" >> "}, {u" < < ", u" << "},
    // The compiler also reads => and =< as >= and <=.
    {u" = > ", u" >= "}, {u" = < ", u" <= "},
};

void SpaceSigns(QStringView plain, QString& out) {
    const qsizetype start = out.size();
    for (const QChar c : plain) {
        switch (c.unicode()) {
        case ',': case '=': case '+': case '-': case '*': case '/': case '%': case '<': case '>':
            out += QLatin1Char(' ');
            out += c;
            out += QLatin1Char(' ');
            break;
        case '(':
            // A name and its "(" are one word, also with blanks between them (AD (3)).
            while (out.size() > start && out.back() == QLatin1Char(' ')) out.chop(1);
            out += QLatin1String("( ");
            break;
        case ')': out += QLatin1String(" )"); break;
        default: out += c;
        }
    }
    if (out.indexOf(QLatin1Char('<'), start) < 0 && out.indexOf(QLatin1Char('>'), start) < 0) return;
    QString tail = out.mid(start);
    CollapseBlanks(tail);
    for (const Pair& p : kJoins) tail.replace(p.from.toString(), p.to.toString());
    out.truncate(start);
    out += tail;
}

// A TAB outside a closed pair of double quotes is a blank; in one it is the
// text's own, as the compiler keeps it there ("<TAB>" is 9).
void TabsAsBlanks(QString& t) {
    if (!t.contains(TextUtilModule::gTAB)) return;
    const qsizetype lastQuote = t.lastIndexOf(QLatin1Char('"'));
    bool quoted = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char('"')) quoted = !quoted;
        else if (t.at(i) == TextUtilModule::gTAB.at(0) && !(quoted && i < lastQuote)) t[i] = QLatin1Char(' ');
    }
}

void CutAt(QString& t, QStringView mark) {
    const qsizetype at = FindOutsideQuotes(t, mark);
    if (at >= 0) t.truncate(at);
}

// Sub-steps 5 to 6 of the cleaning: MOVE24, then comments. MOVE24 is the
// statement's word wherever the compiler takes it so: before a blank, a
// comma (MOVE24, 100 leaves motor 0 at 0) or the end of the line.
void CutComments(QString& t) {
    qsizetype move24 = FindOutsideQuotes(t, u"MOVE24");
    while (move24 >= 0 && move24 + 6 < t.size() && t.at(move24 + 6) != QLatin1Char(' ') &&
           t.at(move24 + 6) != QLatin1Char(',') && t.at(move24 + 6) != QLatin1Char('\''))
        move24 = FindOutsideQuotes(t, u"MOVE24", move24 + 1);
    if (move24 >= 0) {
        const bool blank = move24 + 6 < t.size() && t.at(move24 + 6) == QLatin1Char(' ');
        t.replace(move24, blank ? 7 : 6, QStringLiteral("MOVE G24,"));
    }
    CutAt(t, u"'");
    CutAt(t, u"REMARK ");
    t = t.trimmed();
}

// The directive at the start of `t` as a statement text.
QString DirectiveStatement(QString t) {
    for (const Pair& p : kDirectives) {
        ReplaceFirst(t, p.from, p.to);
        CutAt(t, u"-->");
    }
    return t;
}

// Spacing applies outside double quotes only, so a quoted character such as
// "," or "=" stays one operand.
QString SpaceOperators(const QString& t) {
    QString out;
    out.reserve(t.size() * 2);
    qsizetype i = 0;
    while (i < t.size()) {
        const qsizetype quote = t.indexOf(QLatin1Char('"'), i);
        SpaceSigns(QStringView(t).mid(i, quote < 0 ? t.size() - i : quote - i), out);
        if (quote < 0) break;
        const qsizetype close = t.indexOf(QLatin1Char('"'), quote + 1);
        out += QStringView(t).mid(quote, close < 0 ? t.size() - quote : close - quote + 1);
        if (close < 0) break;
        i = close + 1;
    }
    return out;
}

// The constants a line may hold, by name (case folded).
class ConstantNames {
public:
    explicit ConstantNames(const QStringList& names) {
        for (int r = 1; r < names.size(); ++r) {
            const QString& name = names.at(r);
            if (name.isEmpty()) continue;
            if (name.contains(QLatin1Char(' '))) {
                mWithBlank.append(r);  // cannot be found word by word
                continue;
            }
            const QString key = name.toCaseFolded();
            mByName[key].append(r);
            const char16_t first = key.at(0).unicode();
            if (first < 128) mFirst[first] = true;
        }
    }
    bool Empty() const { return mByName.isEmpty() && mWithBlank.isEmpty(); }
    const QList<int>& WithBlank() const { return mWithBlank; }
    // Adds the constants after `after` whose names are words of `text`.
    void AddWords(QStringView text, int after, std::set<int>& into) const {
        qsizetype i = 0;
        while (i < text.size()) {
            while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
            qsizetype end = i;
            while (end < text.size() && text.at(end) != QLatin1Char(' ')) ++end;
            if (end > i) {
                const char16_t first = QChar::toCaseFolded(text.at(i).unicode());
                if (first >= 128 || mFirst[first]) {
                    const auto it = mByName.constFind(text.mid(i, end - i).toString().toCaseFolded());
                    if (it != mByName.constEnd())
                        for (int r : *it)
                            if (r > after) into.insert(r);
                }
            }
            i = end;
        }
    }

private:
    QHash<QString, QList<int>> mByName;
    QList<int> mWithBlank;
    std::array<bool, 128> mFirst{};
};

// The conditional-compilation state of the compiler's first pass: one state
// for the whole source (0 outside a block, 1 in a branch that is not
// compiled, 2 in the chosen one) and whether a branch was chosen. A branch
// is chosen by a CONST declared on an earlier compiled line whose value is
// not 0.
class ConditionalLines {
public:
    // False when the line is no code (a directive, or in a branch that is not
    // compiled); otherwise the line as the compiler reads it.
    bool Code(QString& line, const QStringList& constNames, const QStringList& constValues) {
        if (IsDirective(line)) {
            Apply(line, constNames, constValues);
            return false;
        }
        if (mState == 1) return false;
        if (mState == 2 && !line.contains(QLatin1String("'#"))) {
            qsizetype first = 0;
            while (first < line.size() && (line.at(first) == QLatin1Char(' ') || line.at(first) == QLatin1Char('\t')))
                ++first;
            if (first < line.size() && line.at(first) == QLatin1Char('\'')) line.remove(first, 1);
        }
        return true;
    }

private:
    static bool IsDirective(QStringView t) {
        return StartsWith(t, u"'#IF ") || StartsWith(t, u"'#ELSEIF ") || StartsWith(t, u"'#ELSE") ||
               StartsWith(t, u"'#ENDIF");
    }
    void Apply(const QString& line, const QStringList& constNames, const QStringList& constValues) {
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        const QString name = line.section(QLatin1Char(' '), 1, 1);
        if (Same(word, u"'#IF") || Same(word, u"'#ELSEIF")) {
            if (mHit) {
                mState = 1;
            } else if (ConstValue(name, constNames, constValues) != 0) {
                mState = 2;
                mHit = true;
            } else {
                mState = 1;
            }
        } else if (Same(word, u"'#ELSE")) {
            mState = mHit ? 1 : 2;
        } else if (Same(word, u"'#ENDIF")) {
            mState = 0;
            mHit = false;
        }
    }
    static int ConstValue(const QString& name, const QStringList& names, const QStringList& values) {
        for (qsizetype k = 1; k < names.size(); ++k)
            if (Same(names.at(k), name))
                return rbConstClass(names.at(k) + QStringLiteral(" = ") + values.value(k), 0).Value();
        return 0;
    }
    int mState = 0;
    bool mHit = false;
};

// The code part of a source line as the compiler's first pass cuts it: up to
// the first apostrophe or REMARK outside quotes, trimmed.
QString CompilerCode(const QString& line) {
    QString t = line;
    t.replace(TextUtilModule::gTAB, QStringLiteral(" "));
    CutAt(t, u"'");
    CutAt(t, u"REMARK ");
    return t.trimmed();
}

}  // namespace

void rbSrcPlayerClass::PrepareSource(const QString& source) {
    // Step 1, reset.
    mTempo = 130;
    mSpeed = 3;
    mDelay = 0.0;
    mPlayPos = 1;
    mCmd = {nullptr};
    mConstName = {QString()};
    mConstValue = {QString()};
    mLine.clear();
    mStack = {0};
    mVarName = {QString()};
    mVarValue = {0};
    mVarType = {0};
    mVarAddress = {0};
    mRam.clear();
    mMarkerName = {QString()};
    mMarkerJump = {0};
    mMarkerIndex.clear();

    // Step 2, lines: the program always ends with an END of its own.
    const QStringList pieces = (source + dazaRorirUtil::gEOM + QStringLiteral("END")).split(dazaRorirUtil::gEOM);
    mLine.reserve(pieces.size() + 16);

    // Step 3, cleaning and declarations.
    int address = mrc3024::kRamVariableStart;
    ConditionalLines conditional;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const int n = int(i + 1);
        QString t = pieces.at(i);
        // '#IF blocks as the compiler reads them: a line of a branch that is
        // not compiled is a comment, one of the chosen branch comes alive.
        if (!conditional.Code(t, mConstName, mConstValue)) continue;
        // A PRINT keeps its text as the compiler reads it (blanks and all).
        const QString printText = Find(t, u"PRINT") >= 0 ? CompilerCode(t) : QString();
        TabsAsBlanks(t);
        CollapseBlanks(t);
        while (t.contains(QLatin1String(", "))) t.replace(QStringLiteral(", "), QStringLiteral(","));

        // A grounding or body-state directive is the comment it starts; when a
        // statement stands before it, the two become two lines.
        QString directive;
        const qsizetype comment = FindOutsideQuotes(t, u"'");
        if (comment >= 0 && (StartsWith(QStringView(t).mid(comment), u"'<--FOOTGROUNDING ") ||
                             StartsWith(QStringView(t).mid(comment), u"'<--BODYSTATE "))) {
            directive = DirectiveStatement(t.mid(comment));
            t.truncate(comment);
        }
        CutAt(t, u"-->");
        CutComments(t);

        QString first = Field(t, u" ", 1);
        // A declaration is read as the compiler reads its line: a colon
        // behind it (DIM Q AS BYTE:) is no part of it, and one behind a label
        // (: CONST N = 2) is a declaration all the same.
        if (t.contains(QLatin1Char(':')) && !Same(first, u"DIM") && !Same(first, u"CONST")) {
            const rbSrcLineClass reading(n, t);
            if (reading.mHasMarker && reading.mExtraText.isEmpty() &&
                (Same(reading.mCmd, u"DIM") || Same(reading.mCmd, u"CONST"))) {
                first = reading.mCmd;
                t = reading.mData.trimmed();
            }
        }
        const bool declares = !t.isEmpty() && (Same(first, u"DIM") || Same(first, u"CONST"));
        if (declares) {
            const rbSrcLineClass reading(n, t);
            if (!reading.mHasMarker && reading.mExtraText.isEmpty()) t = first + QLatin1Char(' ') + reading.mParam;
        }
        if (declares && Same(first, u"DIM")) {
            // The compiler's reading of the declarations, each variable at
            // the next RAM address.
            for (const QString& declaration : rbDimDeclarations(t.mid(first.size()).trimmed())) {
                rbDimClass dim(declaration, n);
                if (dim.mError || dim.GetName().isEmpty()) continue;
                mVarName.append(dim.GetName());
                mVarValue.append(0);
                mVarType.append(dim.mType);
                mVarAddress.append(address);
                address = dim.SetAddress(address);
            }
            t.clear();
        } else if (declares) {
            ReplaceFirst(t, u"CONST ", u"");
            mConstName.append(Field(t, u"=", 1).trimmed());
            mConstValue.append(Field(t, u"=", 2).trimmed());
            t.clear();
        }
        if (!t.isEmpty()) mLine.append(rbLineDataClass(t, n, printText));
        if (!directive.isEmpty()) {
            CutComments(directive);
            if (!directive.isEmpty()) mLine.append(rbLineDataClass(directive, n));
        }
    }
    // Lookups find the first of two equal names, as the scans do.
    mVarIndex.clear();
    for (qsizetype k = mVarName.size() - 1; k >= 0; --k) mVarIndex.insert(mVarName.at(k).toUpper(), int(k));

    // Step 4, constant values in decimal.
    ConstValueCheck();
    // Step 5 happened above: empty lines were never added.

    // Step 6, labels and one-line IFs. A statement behind a label is read as
    // a line of its own, one-line IF included (L1: IF A < 3 THEN A = A + 1),
    // as the compiler reads it.
    QList<rbLineDataClass> split;
    split.reserve(mLine.size() + mLine.size() / 4);
    const auto splitThen = [&split](const QString& t, int n, const QString& code) {
        // Only an IF has a statement behind its THEN; in any other line
        // the word is the compiler's to read or refuse.
        qsizetype then = FindThen(t);
        if (then >= 0 && !Same(rbSrcLineClass(n, t).mCmd, u"IF")) then = -1;
        const qsizetype after = then + 4;
        const qsizetype nextThen = then < 0 ? -1 : FindThen(t.mid(after));
        const QString branch = then < 0 ? QString() : t.mid(after, nextThen < 0 ? -1 : nextThen).trimmed();
        if (branch.isEmpty()) {
            split.append(rbLineDataClass(t, n, code));
            return;
        }
        split.append(rbLineDataClass(t.left(then) + QStringLiteral("THEN"), n, code));
        split.append(rbLineDataClass(branch, n, code));
        split.append(rbLineDataClass(QStringLiteral("ENDIF"), n, code));
    };
    for (const rbLineDataClass& line : std::as_const(mLine)) {
        const QString& t = line.s;
        const qsizetype colon = FindOutsideQuotes(t, u":");
        if (colon < 0) {
            splitThen(t, line.n, line.code);
            continue;
        }
        // Whether the text before the colon is a label or a statement
        // ("A = A + 1:") is the compiler's to say, so that a line runs here
        // as the statement the robot runs.
        const rbSrcLineClass reading(line.n, t);
        if (!reading.mExtraText.isEmpty())
            throw PlayerFault(QStringLiteral("\"%1\" is a second statement on the line in line %2")
                                  .arg(reading.mExtraText)
                                  .arg(line.n)
                                  .toStdString());
        if (!reading.mHasMarker) {
            splitThen(t.left(colon).trimmed(), line.n, line.code);
            continue;
        }
        const qsizetype next = FindOutsideQuotes(t, u":", colon + 1);
        split.append(rbLineDataClass(t.left(colon + 1), line.n));
        const QString rest = t.mid(colon + 1, next < 0 ? -1 : next - colon - 1).trimmed();
        if (!rest.isEmpty()) splitThen(rest, line.n, line.code);
    }
    mLine = std::move(split);

    // Step 7, token spacing and constant substitution (PRINT lines stay as they are).
    // Constants are replaced in table order, and a value put in may itself be
    // a later constant; only the constants whose names stand in the line as
    // words (or came in with a value) are tried.
    const ConstantNames constants(mConstName);
    std::set<int> candidates;
    for (rbLineDataClass& line : mLine) {
        if (Find(line.s, u"PRINT ") >= 0) continue;
        QString t = QLatin1Char(' ') + SpaceOperators(line.s) + QLatin1Char(' ');
        if (!constants.Empty()) {
            candidates.clear();
            candidates.insert(constants.WithBlank().begin(), constants.WithBlank().end());
            constants.AddWords(t, 0, candidates);
            while (!candidates.empty()) {
                const int r = *candidates.begin();
                candidates.erase(candidates.begin());
                const QString before = t;
                ReplaceAll(t, QString(QLatin1Char(' ') + mConstName.at(r) + QLatin1Char(' ')),
                           QString(QLatin1Char(' ') + mConstValue.at(r) + QLatin1Char(' ')));
                if (t.size() > kMaxPreparedLine)
                    throw PlayerFault(KV7_TEXT("rbSrcPlayerClass.kEndlessConstants",
                                               "line %1 grows without end through its constants")
                                          .arg(line.n)
                                          .toStdString());
                if (t != before) constants.AddWords(mConstValue.at(r), r, candidates);
            }
        }
        t = t.trimmed();
        CollapseBlanks(t);
        line.s = t;
    }
}
