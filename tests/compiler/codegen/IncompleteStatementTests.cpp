// Half-typed statements: each is refused with one error on its own line that
// names what is missing, and one token left out of a correct statement never
// compiles into code that means something else.
#include <gtest/gtest.h>

#include "compiler/codegen/CodegenTestSupport.h"
#include "decompiler/rbDecompile.h"
#include "support/StatementPieces.h"

#include <QRandomGenerator>

using namespace codegen_test;

namespace {

// The statement stands on line 4, behind the variables A, B and I; the label
// L1 and, for a FOR, the loop's NEXT I follow it.
QString Program(const QString& statement) {
    QString source = QStringLiteral("DIM A AS BYTE\rDIM B AS BYTE\rDIM I AS BYTE\r") + statement + QStringLiteral("\rL1:");
    if (statement.startsWith(QStringLiteral("FOR"))) source += QStringLiteral("\rNEXT I");
    return source;
}
constexpr int kStatementLine = 4;

struct Case {
    QString statement;
    QString message;
};

QString Missing(const QString& message, const QString& a, const QString& b = {}) {
    return CodeContext::Missing(message, a, b);
}

QList<Case> Cases() {
    QList<Case> cases = {
        {"A =", "the right side of = is missing..."},
        {"= 5", "the left side of = is missing..."},
        {"A = -", "the right side of - is missing..."},
        {"A = * I", "the left side of * is missing..."},
        {"IF THEN END", "the condition of IF is missing..."},
        {"END 5", CodeContext::kOneStatementPerLine()},
        {"RETURN X", CodeContext::kOneStatementPerLine()},
        {"PRINT \"A\",", "parameter#2 of PRINT is missing..."},
        {"PRINT ,\"A\"", "parameter#1 of PRINT is missing..."},
        {"PRINT FORMAT(I,DEC)", "parameter#3 of FORMAT is missing..."},
        {"PRINT FORMAT(I,,3)", "parameter#2 of FORMAT is missing..."},
        {"PRINT FORMAT(,DEC,3)", "parameter#1 of FORMAT is missing..."},
        {"PRINT FORMAT(I,DEC,3", "the closing parenthesis of FORMAT is missing..."},
        {"ETX 9600,", "parameter#2 of ETX is missing..."},
        {"ETX ,5", "parameter#1 of ETX is missing..."},
        {"ERX ,A,L1", "parameter#1 of ERX is missing..."},
        {"ERX 9600,,L1", "parameter#2 of ERX is missing..."},
        {"ERX 9600,A,", "parameter#3 of ERX is missing..."},
        {"ERX 9600,A", "parameter#3 of ERX is missing..."},
        {"GOTO", "the jump label of GOTO is missing..."},
        {"GOSUB", "the jump label of GOSUB is missing..."},
        {"MOVEPOS", "the jump label of MOVEPOS is missing..."},
        {"MOVEPOS G24,", "the jump label of MOVEPOS is missing..."},
        {"ON I GOTO", "the jump label of ON is missing..."},
        {"ON I GOTO L1,,L1", "the jump label of ON is missing..."},
        {"ON GOTO L1", "the value of ON is missing..."},
        {"ON I L1", "GOTO is missing in the ON sentence..."},
        {"FOR I = 1 TO", "the end value of FOR is missing..."},
        {"FOR I = TO 5", "the start value of FOR is missing..."},
        {"FOR = 1 TO 5", "the variable of FOR is missing..."},
        {"FOR I 1 TO 5", "= is missing in the FOR sentence..."},
        {"FOR I = 1 5", "TO is missing in the FOR sentence..."},
        {"A = RND(", "the closing parenthesis of RND is missing..."},
        {"A = KEYIN(1)", "parameter#2 of KEYIN is missing..."},
        {"A = KEYIN(,1)", "parameter#1 of KEYIN is missing..."},
    };
    // Every operator without its right side, in an assignment and in a condition.
    for (const auto& o : mrc3024::kOperators) {
        const QString op = codegen::Text(o.text);
        const QString right = Missing(CodeContext::kRightSideMissing(), op);
        cases.append({QStringLiteral("A = I ") + op, right});
        cases.append({QStringLiteral("IF I ") + op + QStringLiteral(" THEN END"), right});
    }
    // Every function with its parenthesis open, and with each argument left out.
    for (const auto& f : mrc3024::kFunctions) {
        if (f.form == mrc3024::FunctionForm::Unsupported || f.form == mrc3024::FunctionForm::Format) continue;
        const QString prefix = codegen::Text(f.prefix);
        if (!prefix.endsWith(QLatin1Char('('))) continue;
        const QString name = prefix.chopped(1);
        cases.append({QStringLiteral("A = ") + prefix, Missing(CodeContext::kClosingParenMissing(), name)});
        cases.append({QStringLiteral("A = ") + prefix + QStringLiteral("1"), Missing(CodeContext::kClosingParenMissing(), name)});
        cases.append({QStringLiteral("A = ") + prefix + QStringLiteral(")"), CodeContext::ParameterMissing(codegen::Text(f.commandText), 1)});
    }
    // Every statement with a parameter rule, its parameters left out one at a
    // time, with and without the comma; every statement that takes nothing,
    // given something.
    for (const auto& s : mrc3024::kStatements) {
        const QString keyword = codegen::Text(s.keyword);
        if (s.action == mrc3024::StatementAction::Fixed && keyword != QLatin1String("WAIT")) {
            cases.append({keyword + QStringLiteral(" 1"), CodeContext::kOneStatementPerLine()});
            continue;
        }
        if (s.rules.empty() || keyword == QLatin1String("ERX") || keyword == QLatin1String("ETX")) continue;
        int last = 0;
        for (const auto& r : s.rules) last = std::max(last, r.index);
        for (int drop = 1; drop <= last; ++drop) {
            QStringList fields;
            for (int n = 1; n <= last; ++n) fields << (n == drop ? QString() : QStringLiteral("1"));
            const QString message = CodeContext::ParameterMissing(codegen::Text(s.commandText), drop);
            cases.append({keyword + QLatin1Char(' ') + fields.join(QLatin1Char(',')), message});
            if (drop == last) {
                fields.removeLast();
                cases.append({(keyword + QLatin1Char(' ') + fields.join(QLatin1Char(','))).trimmed(), message});
            }
        }
    }
    return cases;
}

TEST(IncompleteStatement, GivesOneErrorOnItsLineNamingWhatIsMissing) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.statement.toStdString());
        rbDataClass doc;
        Build(doc, Program(c.statement));
        EXPECT_TRUE(doc.mErrBoo);
        // Cautions (ACTION changes the variable at RAM 0x40) are no errors.
        QStringList errors;
        for (const QString& e : Entries(doc).split(QStringLiteral(" | ")))
            if (!e.endsWith(CodeContext::kCmpCaution())) errors << e;
        EXPECT_EQ(errors.join(QStringLiteral(" | ")).toStdString(),
                  (QString::number(kStatementLine) + QLatin1Char(':') + c.message).toStdString());
    }
}

// The code of a check build, or nothing when it failed.
QByteArray Compiled(const QString& source, QString* entries = nullptr) {
    rbDataClass doc;
    Build(doc, source);
    if (entries) *entries = Entries(doc);
    return doc.mErrBoo ? QByteArray() : doc.mTrs.mid(16);
}

// Correct statements of the compiler's tests, one piece left out at random:
// each is refused on its own line, or its code reads back as a statement
// that compiles to the same code.
TEST(IncompleteStatement, OnePieceLeftOutIsRefusedOrReadsBackAsItsCode) {
    QStringList statements;
    for (const TableRow& row : ReadTable(QStringLiteral("statements.txt")))
        if (row.columns.value(2).isEmpty() && row.columns.value(1) != QLatin1String("-")) statements << row.columns.value(0);
    statements << QStringLiteral("A = B + 1") << QStringLiteral("A = I * 2 - B / 3") << QStringLiteral("A = -5")
               << QStringLiteral("A = AD(3) AND 7") << QStringLiteral("A = KEYIN(1, 2)") << QStringLiteral("I = A.3")
               << QStringLiteral("IF A = 1 THEN GOTO L1") << QStringLiteral("IF A <> B THEN END")
               << QStringLiteral("IF A >= 10 OR B < 2 THEN OUT 1, 1") << QStringLiteral("A = A MOD 3");
    ASSERT_GT(statements.size(), 80);
    QRandomGenerator random(79);  // one fixed series: a failure comes back
    int refused = 0;
    int readBack = 0;
    constexpr int kTrials = 3000;
    for (int trial = 0; trial < kTrials; ++trial) {
        const QString& statement = statements.at(random.bounded(int(statements.size())));
        QStringList pieces = StatementPieces(statement);
        if (pieces.size() < 2) continue;
        pieces.removeAt(random.bounded(int(pieces.size())));
        const QString shorter = pieces.join(QString());
        SCOPED_TRACE((statement + QStringLiteral("  ->  ") + shorter).toStdString());
        // The labels stand at the start, so that every jump has a target the
        // read-back source names as it reads.
        const QString source = QStringLiteral("DIM A AS BYTE\rDIM B AS INTEGER\rDIM C AS BYTE\rDIM IN AS BYTE\rDIM I AS BYTE\r") +
                               shorter + QStringLiteral("\rL1:\rL2:\rL3:\rHOME:");
        QString entries;
        const QByteArray code = Compiled(source, &entries);
        if (code.isEmpty()) {
            ++refused;
            for (const QString& e : entries.split(QStringLiteral(" | ")))
                if (!e.endsWith(QStringLiteral("(Caution)"))) EXPECT_TRUE(e.startsWith(QStringLiteral("6:"))) << e.toStdString();
            continue;
        }
        ++readBack;
        rbDataClass doc;
        Build(doc, source);
        QString decompiled = rbDecompile(doc.mTrs).SourceText();
        QString again;
        EXPECT_EQ(Hex(Compiled(decompiled.replace(QLatin1Char('\n'), QLatin1Char('\r')), &again)).toStdString(),
                  Hex(code).toStdString())
            << decompiled.toStdString() << again.toStdString();
    }
    // Both ways are taken many times.
    EXPECT_GT(refused, kTrials / 10);
    EXPECT_GT(readBack, kTrials / 10);
}

}  // namespace
