// Source line -> object bytes and error list, for every statement and operand
// form of the language; the expected values are in tests/data/codegen.
#include <gtest/gtest.h>

#include "compiler/codegen/CodegenTestSupport.h"
#include "compiler/codegen/MRC3024_OBJECT_CODE.h"

using namespace codegen_test;

// Checks the encoder below the level of a whole build: statements, operands, operators and
// parameter checks are called directly and their bytes and entries compared as text. The two table
// tests read their cases from tab-separated files and use a new document for each row, so entries
// and flags of one case cannot leak into the next. The later tests set up lines by hand to show
// addresses, keyword forms and ranges, and the last one crosses the statement keywords with
// malformed parameters.
TEST(EncodingTable, StatementLinesGiveTheirBytesAndEntries) {
    const QList<TableRow> rows = ReadTable(QStringLiteral("statements.txt"));
    // ReadTable returns an empty list when the file cannot be opened; without this bound the loop
    // would check nothing and the test would pass.
    ASSERT_GT(rows.size(), 100);
    for (const TableRow& row : rows) {
        rbDataClass doc;
        // value() gives an empty string for a missing column, so a row without entries can leave
        // the last one out. The bytes column cannot be left out: Hex writes no bytes as "-".
        const QString source = row.columns.value(0);
        const QString expectedBytes = row.columns.value(1);
        const QString expectedEntries = row.columns.value(2);
        const QByteArray bytes = EncodeStatement(doc, source);
        SCOPED_TRACE(QStringLiteral("statements.txt:%1  %2").arg(row.fileLine).arg(source).toStdString());
        EXPECT_EQ(Hex(bytes).toStdString(), expectedBytes.toStdString());
        EXPECT_EQ(Entries(doc).toStdString(), expectedEntries.toStdString());
        // The expected flags follow from the expected text: an entry ending in (Caution) sets only
        // the caution flag, any other entry sets the error flag, and a row can have both.
        EXPECT_EQ(doc.mErrBoo, AnyError(expectedEntries));
        EXPECT_EQ(doc.mErrCaution, AnyCaution(expectedEntries));
    }
}

TEST(EncodingTable, OperandTextsGiveTheirBytesEntriesAndKind) {
    const QList<TableRow> rows = ReadTable(QStringLiteral("operands.txt"));
    ASSERT_GT(rows.size(), 40);
    for (const TableRow& row : rows) {
        const QString text = row.columns.value(0);
        SCOPED_TRACE(QStringLiteral("operands.txt:%1  %2").arg(row.fileLine).arg(text).toStdString());
        rbDataClass doc;
        DeclareVariables(doc);
        // No statement is encoded here, so the line number that the entries carry has to be set by
        // hand.
        doc.mTargetLine = kLine;
        EXPECT_EQ(Hex(ElemObjValue(doc, text)).toStdString(), row.columns.value(1).toStdString());
        EXPECT_EQ(Entries(doc).toStdString(), row.columns.value(2).toStdString());
        // The fourth column is optional and holds the operand's kind, which the call returns as
        // text instead of bytes when its last argument is true. It gets its own document, apart
        // from the entries of the first call.
        if (row.columns.size() > 3) {
            rbDataClass kindDoc;
            DeclareVariables(kindDoc);
            EXPECT_EQ(ElemObjValue(kindDoc, text, true).toStdString(), row.columns.value(3).toStdString());
        }
    }
}

TEST(EncodingTable, OperatorBytesAreExactTextsOnly) {
    const struct { const char* text; const char* hex; } cases[] = {
        {"+", "21"},  {"-", "22"},  {"*", "23"},  {"/", "24"},  {"%", "26"},  {"AND", "27"},
        {"OR", "28"}, {"XOR", "2A"}, {"<<", "2C"}, {">>", "2D"}, {"<", "30"},  {">", "31"},
        {"<=", "32"}, {">=", "33"}, {"<>", "34"}, {"=", "35"},  {"MOD", "-"}, {"=>", "-"},
        {" + ", "-"}, {"and", "-"}, {"", "-"},
    };
    // A dash stands for an empty result: other spellings, lower case and surrounding blanks are
    // not recognised, so a caller has to pass the trimmed upper-case text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Hex(MRC3024_OBJECT_CODE::Operator_Arithmetic(QString::fromLatin1(c.text))).toStdString(), c.hex);
    }
}

TEST(EncodingTable, EndEncodesItsOwnAddressAfterEarlierLines) {
    rbDataClass doc;
    doc.mLine.emplace_back(1, QStringLiteral("OUT 1, 1"));   // 3 bytes
    doc.mLine.emplace_back(2, QStringLiteral("DELAY 300"));  // 5 bytes
    doc.mLine.emplace_back(3, QStringLiteral("END"));
    // The lines must be encoded in order, with mTargetIndex on the current one: END works out its
    // address from the lines before it, while mAddress is filled in only by SetObjAddress below.
    for (int i = 1; i <= 3; ++i) {
        doc.mTargetIndex = i;
        MakeOutputCommand(doc, doc.Line(i));
    }
    // 16 bytes of program info + 3 + 5 = 24, which is 0x18.
    EXPECT_EQ(Hex(doc.Line(3).mObj).toStdString(), "C4 18 00");
    SetObjAddress(doc);
    EXPECT_EQ(doc.Line(1).mAddress, 16);
    EXPECT_EQ(doc.Line(2).mAddress, 19);
    EXPECT_EQ(doc.Line(3).mAddress, 24);
}

TEST(EncodingTable, TwoWordFormsBecomeOneKeyword) {
    rbDataClass doc;
    doc.mLine.emplace_back(1, QStringLiteral("ELSE IF X = 1 THEN"));
    doc.mLine.emplace_back(2, QStringLiteral("END IF"));
    doc.mLine.emplace_back(3, QStringLiteral("MOVE24 100, 90"));
    for (int i = 1; i <= 3; ++i) MakeOutputCommand(doc, doc.Line(i));
    EXPECT_EQ(doc.Line(1).mCmd.toStdString(), "ELSEIF");
    EXPECT_TRUE(doc.Line(1).mHasElement);
    EXPECT_EQ(doc.Line(2).mCmd.toStdString(), "ENDIF");
    // MOVE24 is encoded as MOVE G24, but the line keeps its text.
    EXPECT_EQ(doc.Line(3).mCmd.toStdString(), "MOVE");
    // The group name split off the keyword becomes the first parameter, in front of the written
    // angles.
    EXPECT_EQ(doc.Line(3).mParam.toStdString(), "G24, 100 , 90");
    EXPECT_TRUE(doc.Line(3).mData.startsWith(QStringLiteral("MOVE24")));
    EXPECT_EQ(doc.ErrorCount(), 0);
}

TEST(EncodingTable, KindWordsRejectWhatACommandCannotTake) {
    rbDataClass doc;
    DeclareVariables(doc);
    doc.mTargetLine = 4;
    // A function call where a variable is allowed; no range check on it.
    CheckParameter(doc, QStringLiteral("AD(300)"), 1, rbDataClass::kParm変数(), 0, 255, QStringLiteral("X..."));
    // A character is accepted where only a character is, and range-checked by its code.
    CheckParameter(doc, QStringLiteral("\"A\""), 1, rbDataClass::kParm文字(), 0, 10, QStringLiteral("Y..."));
    // Only a function is accepted.
    CheckParameter(doc, QStringLiteral("A"), 1, rbDataClass::kParm関数(), 0, 10, QStringLiteral("Z..."));
    // One entry per call, in call order. AD(300) fails by its kind alone, the character A has code
    // 65 and so is above 10, and the declared variable A is not a function.
    EXPECT_EQ(Entries(doc).toStdString(),
              "4:X...The AD(300) cannot be used for parameter#1... | 4:Y... (0 - 10) | "
              "4:Z...The A cannot be used for parameter#1...");
}

TEST(EncodingTable, RangeBoundsPassAndOneBeyondFails) {
    rbDataClass doc;
    doc.mTargetLine = 1;
    CheckCmdValue(doc, 0, 0, 255, QString());
    CheckCmdValue(doc, 255, 0, 255, QString());
    EXPECT_EQ(doc.ErrorCount(), 0);
    // A value out of range comes back as the nearest bound, so 256 gives 255 and -1 gives 0, and
    // an entry is added as well.
    EXPECT_EQ(CheckCmdValue(doc, 256, 0, 255, QString()).toStdString(), "255");
    EXPECT_EQ(CheckCmdValue(doc, -1, 0, 255, QStringLiteral("P...")).toStdString(), "0");
    // An empty message is replaced by the general text, a given one is used as it is; the range is
    // appended to both.
    EXPECT_EQ(Entries(doc).toStdString(), "1:The value is out of range... (0 - 255) | 1:P... (0 - 255)");
}

// Source text is outside input: no parameter text may crash an encoder, leave
// the error list's two columns out of step, or build to nothing without a word.
TEST(EncodingTable, OddParameterTextsNeverBreakAnEncoder) {
    const QStringList odd = {
        QString(), QStringLiteral(","), QStringLiteral(",,,,"), QStringLiteral("\""), QStringLiteral("\"\""),
        QStringLiteral("("), QStringLiteral(")"), QStringLiteral("G"), QStringLiteral("G6A") + QString(40, QLatin1Char(',')),
        QString(1000, QLatin1Char(',')), QStringLiteral("99999999999999999999"), QStringLiteral("-"),
        QStringLiteral("ア"), QStringLiteral("\"\U0001F600\""), QStringLiteral("A."), QStringLiteral("AD("),
        QStringLiteral("PRINT FORMAT("), QStringLiteral("FORMAT(,,,"), QStringLiteral("A GOTO"),
        QStringLiteral("1e999, -1e999"), QStringLiteral("G24, ") + QStringLiteral("300, ").repeated(40),
        QStringLiteral("O9B#]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]C[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[C"),
    };
    for (const mrc3024::StatementInfo& s : mrc3024::kStatements) {
        for (const QString& p : odd) {
            // The keyword is passed with its length, so the conversion does not depend on a
            // terminating zero.
            const QString source = QString::fromLatin1(s.keyword.data(), qsizetype(s.keyword.size())) + QLatin1Char(' ') + p;
            // Cut to 80 characters because some of the texts are very long, one of them 1000
            // commas.
            SCOPED_TRACE(source.left(80).toStdString());
            rbDataClass doc;
            EncodeStatement(doc, source);
            // Entries reads both lists with the same index, so a message without its line number
            // would be read past the end or shown at the wrong line.
            EXPECT_EQ(doc.mErrStr.size(), doc.mErrLine.size());
            // The whole build: block statements get their bytes in later passes.
            rbDataClass built;
            Build(built, source);
            constexpr qsizetype kEndInstruction = 3;
            // 16 bytes of info and the 3 bytes of the closing END are what a program without any
            // code gives. A result of 19 bytes or fewer therefore needs at least one entry that
            // says why; a caution is enough.
            EXPECT_TRUE(built.ErrorCount() > 0 || built.mTrs.size() > 16 + kEndInstruction) << Entries(built).toStdString();
        }
    }
}
