// First stage of the parse: the source becomes numbered lines in a
// blank-separated token form, with comments gone, DIM and CONST collected,
// the grounding and body-state directives turned into statements, labels and
// one-line IFs split, and constant names replaced by their values.
#include <array>
#include <set>

#include "app/core/TextUtilModule.h"
#include "app/core/dazaRorirUtil.h"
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
constexpr Pair kJoins[] = {
    {u" <  > ", u" <> "}, {u" <  = ", u" <= "}, {u" >  = ", u" >= "}, {u" >  > ", u" >> "}, {u" <  < ", u" << "},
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
        case '(': out += QLatin1String("( "); break;
        case ')': out += QLatin1String(" )"); break;
        default: out += c;
        }
    }
    if (out.indexOf(QLatin1Char('<'), start) < 0 && out.indexOf(QLatin1Char('>'), start) < 0) return;
    QString tail = out.mid(start);
    for (const Pair& p : kJoins) tail.replace(p.from.toString(), p.to.toString());
    out.truncate(start);
    out += tail;
}

void CutAt(QString& t, QStringView mark) {
    const qsizetype at = FindOutsideQuotes(t, mark);
    if (at >= 0) t.truncate(at);
}

// Sub-steps 5 to 6 of the cleaning: MOVE24, then comments.
void CutComments(QString& t) {
    const qsizetype move24 = FindOutsideQuotes(t, u"MOVE24 ");
    if (move24 >= 0) t.replace(move24, 7, QStringLiteral("MOVE G24,"));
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
    mMarkerName = {QString()};
    mMarkerJump = {0};
    mMarkerIndex.clear();

    // Step 2, lines: the program always ends with an END of its own.
    const QStringList pieces = (source + dazaRorirUtil::gEOM + QStringLiteral("END")).split(dazaRorirUtil::gEOM);
    mLine.reserve(pieces.size() + 16);

    // Step 3, cleaning and declarations.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const int n = int(i + 1);
        QString t = pieces.at(i);
        t.replace(TextUtilModule::gTAB, QStringLiteral(" "));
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

        const QString first = Field(t, u" ", 1);
        if (!t.isEmpty() && Same(first, u"DIM")) {
            // Each comma-separated declarator names one variable; its type is not kept.
            for (const QString& d : Fields(t.mid(first.size()).trimmed(), u",")) {
                const QString name = Field(d.trimmed(), u" ", 1);
                if (name.isEmpty()) continue;
                mVarName.append(name);
                mVarValue.append(0);
            }
            t.clear();
        } else if (!t.isEmpty() && Same(first, u"CONST")) {
            ReplaceFirst(t, u"CONST ", u"");
            mConstName.append(Field(t, u"=", 1).trimmed());
            mConstValue.append(Field(t, u"=", 2).trimmed());
            t.clear();
        }
        if (!t.isEmpty()) mLine.append(rbLineDataClass(t, n));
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

    // Step 6, labels and one-line IFs; the lines split off are not visited again.
    QList<rbLineDataClass> split;
    split.reserve(mLine.size() + mLine.size() / 4);
    for (const rbLineDataClass& line : std::as_const(mLine)) {
        const QString& t = line.s;
        const qsizetype colon = FindOutsideQuotes(t, u":");
        if (colon >= 0 && !t.endsWith(QLatin1Char(':'))) {
            const qsizetype next = FindOutsideQuotes(t, u":", colon + 1);
            split.append(rbLineDataClass(t.left(colon + 1), line.n));
            split.append(rbLineDataClass(t.mid(colon + 1, next < 0 ? -1 : next - colon - 1).trimmed(), line.n));
            continue;
        }
        const qsizetype then = FindThen(t);
        const qsizetype after = then + 4;
        const qsizetype nextThen = then < 0 ? -1 : FindThen(t.mid(after));
        const QString branch = then < 0 ? QString() : t.mid(after, nextThen < 0 ? -1 : nextThen).trimmed();
        if (branch.isEmpty()) {
            split.append(line);
            continue;
        }
        split.append(rbLineDataClass(t.left(then) + QStringLiteral("THEN"), line.n));
        split.append(rbLineDataClass(branch, line.n));
        split.append(rbLineDataClass(QStringLiteral("ENDIF"), line.n));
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
                    throw PlayerFault("line " + std::to_string(line.n) + " grows without end through its constants");
                if (t != before) constants.AddWords(mConstValue.at(r), r, candidates);
            }
        }
        t = t.trimmed();
        CollapseBlanks(t);
        line.s = t;
    }
}
