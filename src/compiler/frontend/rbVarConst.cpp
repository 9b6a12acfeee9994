// Variable addresses and constant substitution.
#include "compiler/frontend/rbDataClass.h"
#include "compiler/frontend/rbPassState.h"

namespace {
constexpr auto CI = Qt::CaseInsensitive;

// Replaces search by replacement everywhere outside double-quoted texts; an
// "at end" pair matches only at the very end of the text.
bool replaceOutsideQuotes(QString& text, const QString& search, const QString& replacement, bool atEnd) {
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
    const QString b = QStringLiteral(" ");
    const QString comma = QStringLiteral(",");
    const QString open = QStringLiteral("(");
    const QString close = QStringLiteral(")");
    for (int k = 1; k <= ConstCount(); ++k) {
        const rbConstClass& c = mCONST[static_cast<size_t>(k)];
        if (c.mError) continue;  // already reported; its value means nothing
        const QString& n = c.mName;
        const QString v = QString::number(c.Value());
        pairs.push_back({b + n + b, b + v + b, false});
        pairs.push_back({comma + n + b, comma + v + b, false});
        pairs.push_back({open + n + b, open + v + b, false});
        pairs.push_back({b + n + close, b + v + close, false});
        pairs.push_back({comma + n + close, comma + v + close, false});
        pairs.push_back({open + n + close, open + v + close, false});
        pairs.push_back({b + n, b + v, true});
        pairs.push_back({comma + n, comma + v, true});
    }
}

bool rbDataClass::ConstValueLine(int i) {
    rbSrcLineClass& line = Line(i);
    QString text = line.mData;
    bool changed = false;
    const auto& pairs = mPass->constPairs;
    for (size_t p = 0; p < pairs.size(); p += 8) {
        // The name itself is in the middle of the first search text.
        if (!text.contains(pairs[p].search.mid(1, pairs[p].search.size() - 2), CI)) continue;
        for (size_t q = p; q < p + 8; ++q)
            changed |= replaceOutsideQuotes(text, pairs[q].search, pairs[q].replacement, pairs[q].atEnd);
    }
    if (changed) line.mData = text;
    return true;
}

bool rbDataClass::SetConstValue() { return RunPass(kConstValue); }
