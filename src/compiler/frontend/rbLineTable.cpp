// The first pass: source lines to line records, DIM and CONST tables, comment
// removal with the directive comments, and the name checks.
#include "compiler/frontend/rbDataClass.h"
#include "platform/Localization.h"
#include "compiler/frontend/rbPassState.h"
#include "compiler/frontend/LineText.h"

#include "app/core/TextUtilModule.h"
#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/CodeGen.h"
#include "compiler/codegen/NumberText.h"

#include <cmath>

namespace {
constexpr auto CI = Qt::CaseInsensitive;

bool startsWithDirective(QStringView text) {
    return text.startsWith(u"'#IF ", CI) || text.startsWith(u"'#ELSEIF ", CI) || text.startsWith(u"'#ELSE", CI) ||
           text.startsWith(u"'#ENDIF", CI);
}

// The code part of a source line (RemoveComment). Most lines only lose
// their end, and the code is a view into `source`; a line the conditional
// state changes is made anew in `made`, which the view then points into.
QStringView codeOfLine(rbDataClass& doc, QStringView source, QString& made) {
    QStringView line = source;
    const QChar apostrophe = QLatin1Char('\'');
    if (doc.mConditionalCompilation == 1 && !startsWithDirective(line)) {
        // A line of a branch that is not compiled is never code, also when
        // its comment begins with "'#"; only the directives count.
        made.reserve(source.size() + 1);
        made.append(apostrophe).append(source);
        line = made;
    } else if (doc.mConditionalCompilation == 2 && !line.contains(u"'#")) {
        // Only a line written as a comment comes alive; a trailing comment
        // of an ordinary line stays a comment.
        qsizetype first = 0;
        while (first < line.size() && (line.at(first) == QLatin1Char(' ') || line.at(first) == QLatin1Char('\t')))
            ++first;
        if (first < line.size() && line.at(first) == apostrophe) {
            made.reserve(source.size());
            made.append(source.left(first)).append(source.mid(first + 1));
            line = made;
        }
    }
    constexpr QStringView limit = u"'$LIMIT ";
    constexpr QStringView remark = u"REMARK ";
    // One walk finds the first apostrophe, the first REMARK before it, and
    // whether the line holds quotes or the marks "'$LIMIT " and "'#" (which
    // can start only at an apostrophe).
    const char16_t* p = line.utf16();
    const qsizetype n = line.size();
    qsizetype apostropheAt = -1;
    qsizetype remarkAt = -1;
    bool limitMark = false;
    bool directiveMark = false;
    bool quote = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c > u'\'') {
            // (c | 0x20) is 'r' only for R and r.
            if ((c | 0x20) == u'r' && apostropheAt < 0 && remarkAt < 0 &&
                lineText::Find(line.mid(i, remark.size()), remark, 0, true) == 0)
                remarkAt = i;
        } else if (c == u'"') {
            quote = true;
            break;
        } else if (c == u'\'') {
            if (apostropheAt < 0) apostropheAt = i;
            if (!limitMark && lineText::Find(line.mid(i, limit.size()), limit, 0, true) == 0) limitMark = true;
            if (i + 1 < n && p[i + 1] == u'#') directiveMark = true;
        }
    }
    if (!quote) {
        if (limitMark) {
            const QString text = line.toString().section(limit.toString(), 1, 1, QString::SectionCaseInsensitiveSeps);
            if (!text.isEmpty()) SetLimitData(doc, text);
        } else if (directiveMark && startsWithDirective(line)) {
            doc.CheckConditionalCompilation(line.toString());
            return {};
        }
        if (remarkAt >= 0) return line.left(remarkAt);
        if (apostropheAt >= 0) return line.left(apostropheAt);
        return line;
    }
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (c == apostrophe) {
            const QStringView rest = line.mid(i);
            if (rest.startsWith(limit, CI)) {
                SetLimitData(doc, rest.mid(limit.size()).toString());
            } else if (i == 0 && startsWithDirective(rest)) {
                // A directive counts only from the first column, as on a line
                // without quotes; behind code it is an ordinary comment.
                doc.CheckConditionalCompilation(line.toString());
                return {};
            }
            return line.left(i);
        }
        if (line.mid(i, remark.size()).compare(remark, CI) == 0) return line.left(i);
    }
    return line;
}

// Names that agree without regard to letter case share one key.
QString nameKey(const QString& name) { return name.toUpper(); }
}  // namespace

QString rbDataClass::RemoveComment(const QString& source) {
    QString made;
    return codeOfLine(*this, source, made).toString();
}

void rbDataClass::CheckConditionalCompilation(const QString& line) {
    const QString word = line.section(QLatin1Char(' '), 0, 0);
    const QString name = line.section(QLatin1Char(' '), 1, 1);
    const bool isIf = word.compare(QStringLiteral("'#IF"), CI) == 0;
    if (isIf || word.compare(QStringLiteral("'#ELSEIF"), CI) == 0) {
        if (isIf) {
            if (mConditionalCompilation > 0) {
                SrcError(kConditionalNested(), mReadingLine);
            } else {
                mPass->conditionalOpenLine = mReadingLine;
            }
        }
        if (mConditionalCompHit) {
            mConditionalCompilation = 1;
        } else if (GetConditionalConstValue(name) != 0) {
            mConditionalCompilation = 2;
            mConditionalCompHit = true;
        } else {
            mConditionalCompilation = 1;
        }
    } else if (word.compare(QStringLiteral("'#ELSE"), CI) == 0) {
        mConditionalCompilation = mConditionalCompHit ? 1 : 2;
    } else if (word.compare(QStringLiteral("'#ENDIF"), CI) == 0) {
        mConditionalCompilation = 0;
        mConditionalCompHit = false;
        mPass->conditionalOpenLine = 0;
    }
}

int rbDataClass::GetConditionalConstValue(const QString& name) const {
    for (int k = 1; k <= ConstCount(); ++k) {
        const rbConstClass& c = mCONST[static_cast<size_t>(k)];
        if (c.mName.compare(name, CI) == 0) return c.Value();
    }
    return 0;
}

// ---- first pass in slices ---------------------------------------------------

void rbDataClass::LineDataBegin() {
    if (!mMotorLimit) mMotorLimit = std::make_shared<rbMotorLimitClass>();
    // Every build starts outside a conditional block, whatever the last one left.
    mConditionalCompilation = 0;
    mConditionalCompHit = false;
    mPass->conditionalOpenLine = 0;
    mLabelIndex.clear();
    mLabelIndexSize = 0;
    mDimIndexValid = false;
    // A text with no LF has its line ends as they should be.
    const QString text = mData.contains(QLatin1Char('\n')) ? TextUtilModule::NormalizeLineEnds(mData, dazaRorirUtil::gEOM)
                                                             : mData;
    mPass->lineMemo.Clear();
    mPass->sourceLines.assign(text, dazaRorirUtil::gEOM.at(0));
    // A line makes at most three records (a one-line IF becomes IF, its
    // statement and ENDIF). Room for all of them up front: growing the table
    // would move every record and touch twice the memory. Room never used is
    // never touched.
    mLine.reserve(3 * static_cast<size_t>(mPass->sourceLines.size()) + 1);
}

namespace {
// Files the last record of the line table: a second statement on it is
// reported, and its label is looked up once (a new label's slot is made
// holding 0: no line has index 0).
void fileLastLine(rbDataClass& doc, QHash<QString, int>& labels) {
    const rbSrcLineClass& record = doc.mLine.back();
    if (!record.mExtraText.isEmpty()) doc.SrcError(rbDataClass::kOneStatementPerLine(), record.mNum);
    if (record.mHasMarker) {
        int& first = labels[record.mMarker];
        if (first != 0) {
            doc.SrcError(rbDataClass::kSameLabel(), record.mNum);
        } else {
            first = doc.LineCount();
        }
    }
}
}  // namespace

void rbDataClass::AppendLine(rbSrcLineClass&& record) {
    mLine.push_back(std::move(record));
    fileLastLine(*this, mLabelIndex);
}

bool rbDataClass::LineDataLine(int i) {
    mReadingLine = i;
    QString made;
    const QStringView code = codeOfLine(*this, mPass->sourceLines.at(i - 1), made);
    if (code.isEmpty()) return true;
    // Numbers stay as written ("&H1F"): every reader of a number takes
    // them, and a PRINT shows its text as it stands.
    const QStringView t = lineText::Trimmed(code);
    if (t.isEmpty()) return true;
    // The record is made in its place in the table (a statement of the
    // source that came before is copied); a declaration, which makes none,
    // takes it out again. A statement made anew for this line is not kept.
    rbSrcLineClass& record = mPass->sourceLines.Holds(t) ? mPass->lineMemo.Emplace(mLine, i, t) : mLine.emplace_back(i, t);
    const QString& cmd = record.mCmd;
    if (lineText::SameWordOf(cmd, "DIM")) {
        if (!record.mExtraText.isEmpty()) SrcError(kOneStatementPerLine(), i);
        // The names of a list share the type written after the last one: a
        // type that is none is one fault of the line, said once.
        QStringList unknownTypes;
        for (const QString& declaration : rbDimDeclarations(record.mParam)) {
            rbDimClass dim(declaration, i);
            if (dim.mError) {
                SrcError(k変数定義に不具合があります(), i);
            } else if (!rbDimTypeIsKnown(declaration) && !unknownTypes.contains(rbDimTypeText(declaration))) {
                unknownTypes << rbDimTypeText(declaration);
                SrcError(KV7_TEXT("rbDataClass.kUnknownVariableType",
                                  "\"<--A-->\" is no type: a variable is BYTE or INTEGER...")
                             .replace(QStringLiteral("<--A-->"), unknownTypes.last()),
                         i);
            }
            mDIM.push_back(std::move(dim));
        }
        mDimIndexValid = false;
        mLine.pop_back();
        return true;
    }
    if (lineText::SameWordOf(cmd, "CONST")) {
        if (!record.mExtraText.isEmpty()) SrcError(kOneStatementPerLine(), i);
        rbConstClass c(record.mParam, i);
        if (c.mError) {
            SrcError(k定数定義に不具合があります(), i);
        } else {
            double v = 0;
            c.NumericValue(&v);
            // Constants end up in 16-bit operands; a larger one would wrap.
            if (v > 65535.0 || v < -65535.0) SrcError(kValueOutOfRange(), i);
            // A constant is the whole part of its number.
            if (v != std::trunc(v))
                SrcCaution(KV7_TEXT("rbDataClass.kConstantWholePart",
                                    "\"<--A-->\" is no whole number: the constant is <--B-->...")
                               .replace(QStringLiteral("<--A-->"), c.ValueText())
                               .replace(QStringLiteral("<--B-->"), QString::number(c.Value())),
                           i);
        }
        mCONST.push_back(std::move(c));
        mLine.pop_back();
        return true;
    }
    if (record.mHasMarker && rbSrcLineClass::IsStatementWord(record.mMarker)) {
        // "ELSE:" is the label ELSE: the statement is not in the code.
        const QStringView name = lineText::Trimmed(t.left(t.indexOf(QLatin1Char(':'))));
        SrcCaution(CodeContext::Missing(kLabelNamedAsStatement(), name), i);
    }
    if (lineText::SameWordOf(cmd, "IF")) {
        std::unique_ptr<rbSrcLineClass> statement = record.CheckIFTHEN();
        fileLastLine(*this, mLabelIndex);
        if (statement) {
            // (The table may grow here: `record` is not used again.)
            AppendLine(std::move(*statement));
            // Every such block ends in the same record; copies share its texts.
            static const rbSrcLineClass endIf(0, QStringLiteral("ENDIF"));
            rbSrcLineClass end = endIf;
            end.mNum = i;
            AppendLine(std::move(end));
        }
        return true;
    }
    fileLastLine(*this, mLabelIndex);
    return true;
}

bool rbDataClass::LineDataEnd() {
    mReadingLine = 0;
    const auto dimName = [](const rbDimClass& d) { return d.GetName(); };
    const auto constName = [](const rbConstClass& c) { return c.mName; };
    // Equal names in one table: one report per pair, at the later one's line.
    // Returns the table's entries by name.
    const auto reportRepeats = [this](const auto& table, const auto& nameOf, const QString& message) {
        QHash<QString, QList<int>> byName;
        for (size_t k = 1; k < table.size(); ++k) byName[nameKey(nameOf(table[k]))] << static_cast<int>(k);
        for (size_t j = 1; j < table.size(); ++j) {
            const QList<int>& same = byName[nameKey(nameOf(table[j]))];
            for (qsizetype p = same.indexOf(static_cast<int>(j)) + 1; p < same.size(); ++p)
                SrcError(message, table[static_cast<size_t>(same.at(p))].mLineNum);
        }
        return byName;
    };
    reportRepeats(mDIM, dimName, k同一の変数名が存在します());
    const QHash<QString, QList<int>> consts = reportRepeats(mCONST, constName, k同一の定数名が存在します());
    for (int k = 1; k <= DimCount(); ++k) {
        const rbDimClass& d = mDIM[static_cast<size_t>(k)];
        const auto it = consts.constFind(nameKey(d.GetName()));
        if (it == consts.constEnd()) continue;
        for (qsizetype n = 0; n < it->size(); ++n) SrcError(k変数名と定数名に同一のものが存在します(), d.mLineNum);
    }
    const auto reportReserved = [this](const auto& table, const auto& nameOf, const QString& kind) {
        for (size_t k = 1; k < table.size(); ++k) {
            const QString name = nameOf(table[k]);
            if (dazaRorirUtil::InWordList(dazaRorirUtil::gCmdAll, name))
                SrcError(kind + QStringLiteral("<--") + name + QStringLiteral("-->") + kは予約語ですS(), table[k].mLineNum);
        }
    };
    reportReserved(mDIM, dimName, k変数S());
    reportReserved(mCONST, constName, k定数S());
    if (mConditionalCompilation != 0) {
        SrcError(kConditionalNotClosed(), mPass->conditionalOpenLine > 0 ? mPass->conditionalOpenLine : -1);
        mConditionalCompilation = 0;
        mConditionalCompHit = false;
    }
    mPass->lineMemo.Clear();
    mPass->sourceLines.clear();
    mLabelIndexSize = mLine.size();
    Step(kデータ整理());
    return mErrBoo;
}
