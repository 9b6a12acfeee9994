// Variable addresses and constant substitution.
#include "compiler/frontend/rbDataClass.h"
#include "compiler/frontend/rbPassState.h"
#include "compiler/frontend/LineText.h"
#include "compiler/frontend/rbConstClass.h"

#include "compiler/codegen/NumberText.h"

namespace {
constexpr auto CI = Qt::CaseInsensitive;
}  // namespace

QList<rbConstPair> rbConstantPairs(const QString& n, const QString& v) {
    const QString b = QStringLiteral(" ");
    const QString comma = QStringLiteral(",");
    const QString open = QStringLiteral("(");
    const QString close = QStringLiteral(")");
    return {{b + n + b, b + v + b, false},         {comma + n + b, comma + v + b, false},
            {open + n + b, open + v + b, false},   {b + n + close, b + v + close, false},
            {comma + n + close, comma + v + close, false}, {open + n + close, open + v + close, false},
            {b + n, b + v, true},                  {comma + n, comma + v, true}};
}

bool rbReplaceConstant(QString& text, const rbConstPair& pair) {
    const QString& search = pair.search;
    const QString& replacement = pair.replacement;
    const bool atEnd = pair.atEnd;
    bool ascii = true;
    for (const QChar c : search)
        if (c.unicode() >= 0x80) ascii = false;
    if (ascii && !text.contains(QLatin1Char('"'))) {
        // The whole text is one unquoted segment: no copies when the
        // constant is not in it.
        if (!atEnd) return lineText::ReplaceAll(text, search, replacement, true);
        if (!text.endsWith(search, CI)) return false;
        text.chop(search.size());
        text += replacement;
        return true;
    }
    if (!text.contains(search, CI)) return false;
    bool changed = false;
    QString out;
    out.reserve(text.size() + 8);
    qsizetype start = 0;
    bool quoted = false;
    const auto flush = [&](qsizetype end, bool last) {
        QString segment = text.mid(start, end - start);
        if (!quoted) {
            if (atEnd) {
                if (last && segment.endsWith(search, CI)) {
                    segment.chop(search.size());
                    segment += replacement;
                    changed = true;
                }
            } else if (segment.contains(search, CI)) {
                segment.replace(search, replacement, CI);
                changed = true;
            }
        }
        out += segment;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('"')) continue;
        flush(i, false);
        out += QLatin1Char('"');
        quoted = !quoted;
        start = i + 1;
    }
    flush(text.size(), true);
    if (changed) text = out;
    return changed;
}

namespace {
// A constant is only ever found between blanks, commas, parentheses and the
// ends of the text, so the words between those marks name every constant a
// line can hold.
bool isWordMark(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('(') || c == QLatin1Char(')');
}

// Whether a name can be looked up as one such word: no mark inside, and only
// ASCII, whose upper case matches the way the search ignores letter case.
bool isPlainWord(const QString& name) {
    for (const QChar c : name)
        if (isWordMark(c) || c.unicode() >= 0x80 || c == QLatin1Char('"')) return false;
    return true;
}
}  // namespace

bool rbDataClass::SetDimAddress() {
    int next = rbDimClass::kFirstAddress;
    bool reported = false;
    for (int k = 1; k <= DimCount(); ++k) {
        rbDimClass& d = mDIM[static_cast<size_t>(k)];
        next = d.SetAddress(next);
        // The operand holds the address in one byte: past 0xFF it would wrap
        // onto the controller's own RAM.
        if (!reported && !d.FitsInRam()) {
            SrcError(kVariableAreaFull(), d.mLineNum);
            reported = true;
        }
    }
    Step(k変数アドレスを設定());
    return mErrBoo;
}

void rbDataClass::ConstValueBegin() {
    auto& pairs = mPass->constPairs;
    pairs.clear();
    mPass->constGroupsByName.clear();
    mPass->constGroupsAlways.clear();
    mPass->constFirstChars.reset();
    for (int k = 1; k <= ConstCount(); ++k) {
        const rbConstClass& c = mCONST[static_cast<size_t>(k)];
        if (c.mError) continue;  // already reported; its value means nothing
        const QString& n = c.mName;
        for (const rbConstPair& pair : rbConstantPairs(n, QString::number(c.Value()))) pairs.push_back(pair);
        const int group = static_cast<int>(pairs.size() / 8) - 1;
        if (isPlainWord(n)) {
            const QString key = n.toUpper();
            mPass->constGroupsByName[key] << group;
            if (!key.isEmpty()) {
                const char16_t first = key.at(0).unicode();  // ASCII: the name is a plain word
                mPass->constFirstChars.set(first);
                if (first >= u'A' && first <= u'Z') mPass->constFirstChars.set(first + (u'a' - u'A'));
            }
        } else {
            mPass->constGroupsAlways << group;
        }
    }
}

// The first constant group from `from` on whose name is a word of the text
// (or that is tried on every line); -1 when none.
static int nextConstGroup(const QHash<QString, QList<int>>& byName, const std::bitset<128>& firstChars,
                          const QList<int>& always, const QString& text, int from) {
    int best = -1;
    const auto consider = [&](int group) {
        if (group >= from && (best < 0 || group < best)) best = group;
    };
    for (int group : always) consider(group);
    const QChar* chars = text.constData();
    const QChar* const end = chars + text.size();
    const auto mayStartName = [&firstChars](QChar c) { return c.unicode() >= 128 || firstChars.test(c.unicode()); };
    // Word by word: a word whose first letter no name has is passed over to
    // its end without a lookup.
    for (const QChar* start = chars; start <= end;) {
        const QChar* k = start;
        while (k < end && !isWordMark(*k)) ++k;
        if (k > start && mayStartName(*start)) {
            const auto it = byName.constFind(lineText::UpperCased(QStringView(start, k - start)));
            if (it != byName.constEnd())
                for (int group : *it) consider(group);
        }
        start = k + 1;
    }
    return best;
}

namespace {
// Whether a word ends an operand: a number, a variable (or a bit of one), a
// call's parenthesis, RND, a quoted character, or a constant that a later
// group of the table writes in.
bool endsOperand(const rbDataClass& doc, const QHash<QString, QList<int>>& constants, QStringView word) {
    if (word.isEmpty()) return false;
    if (word.endsWith(QLatin1Char(')')) || (word.size() > 1 && word.endsWith(QLatin1Char('"')))) return true;
    if (word.compare(u"RND", CI) == 0 || constants.contains(lineText::UpperCased(word))) return true;
    return codegen::IsNumber(word) || doc.FindVariableOperand(word).match != VariableOperand::None;
}

// A negative constant written in right behind an operand would make a
// subtraction of the two (A = B N with N = -1 reads B - 1): the operator
// between them is missing. The first such place, or an empty text.
QString operandBeforeNegative(const rbDataClass& doc, const QHash<QString, QList<int>>& constants,
                              const QString& text, const QString& name) {
    bool quoted = false;
    for (qsizetype i = 0; i + 1 + name.size() <= text.size(); ++i) {
        if (text.at(i) == QLatin1Char('"')) quoted = !quoted;
        if (quoted || text.at(i) != QLatin1Char(' ')) continue;
        if (QStringView(text).mid(i + 1, name.size()).compare(name, CI) != 0) continue;
        const qsizetype after = i + 1 + name.size();
        if (after < text.size() && text.at(after) != QLatin1Char(' ') && text.at(after) != QLatin1Char(')')) continue;
        qsizetype start = i;
        while (start > 0 && text.at(start - 1) != QLatin1Char(' ')) --start;
        const QStringView before = QStringView(text).mid(start, i - start);
        if (start > 0 && endsOperand(doc, constants, before)) return before.toString();
    }
    return {};
}
}  // namespace

bool rbDataClass::ConstValueLine(int i) {
    rbSrcLineClass& line = Line(i);
    QString text = line.mData;
    bool changed = false;
    const auto& pairs = mPass->constPairs;
    // Constants in table order, as a scan of the whole table would apply them,
    // but only those the line names: a value written in may name a later one.
    const auto next = [&](int from) {
        return nextConstGroup(mPass->constGroupsByName, mPass->constFirstChars, mPass->constGroupsAlways, text, from);
    };
    for (int group = next(0); group >= 0; group = next(group + 1)) {
        const size_t p = static_cast<size_t>(group) * 8;
        if (pairs[p].replacement.startsWith(QLatin1String(" -"))) {
            const QString name = pairs[p].search.trimmed();
            const QString operand = operandBeforeNegative(*this, mPass->constGroupsByName, text, name);
            if (!operand.isEmpty()) {
                // The line is refused for it alone: it gets no code, and no other message.
                SrcError(CodeContext::Missing(CodeContext::kOperatorMissing(), operand, name), line.mNum);
                line.mData.clear();
                return true;
            }
        }
        for (size_t q = p; q < p + 8; ++q)
            changed |= rbReplaceConstant(text, pairs[q]);
    }
    if (changed) line.mData = text;
    return true;
}

bool rbDataClass::SetConstValue() { return RunPass(kConstValue); }
