/*
 * Checks the tables built from DIM and CONST lines: names, types, RAM addresses, operand bytes,
 * and the replacement of constant names in other lines. The document tests set mData and call
 * MakeLineData before SetDimAddress or SetConstValue, because these work on the tables it fills.
 * Variables and line records count from 1, and SetDimAddress returns true on an error.
 */
#include "FrontendFixture.h"

namespace {
TEST_F(FrontendTest, VariablesGetAddressesFrom0x40) {
    rbDataClass doc;
    doc.mData = lines({"DIM A AS BYTE", "DIM B AS INTEGER", "DIM C AS BYTE"});
    doc.MakeLineData();
    EXPECT_FALSE(doc.SetDimAddress());
    ASSERT_EQ(doc.DimCount(), 3);
    const rbDimClass& a = doc.mDIM[1];
    const rbDimClass& b = doc.mDIM[2];
    const rbDimClass& c = doc.mDIM[3];
    EXPECT_EQ(a.GetAddress(), 0x40);
    EXPECT_EQ(b.GetAddress(), 0x41);
    EXPECT_EQ(c.GetAddress(), 0x43);
    EXPECT_EQ(hexOf(a.ObjctValue()), QStringLiteral("1540"));
    EXPECT_EQ(hexOf(b.ObjctValue()), QStringLiteral("1641"));
    // A bit operand is 1B, the address of a byte and a mask. Bit 3 lies in the low byte at 0x41
    // with mask 1 << 3 = 08; bit 9 lies in the high byte at 0x42 with mask 1 << (9 - 8) = 02.
    EXPECT_EQ(hexOf(b.ObjctValue(3)), QStringLiteral("1B4108"));
    EXPECT_EQ(hexOf(b.ObjctValue(9)), QStringLiteral("1B4202"));
    EXPECT_EQ(hexOf(a.ObjctValue(7)), QStringLiteral("1B4080"));
    EXPECT_EQ(doc.FindDim(QStringLiteral("b")), &b);
    EXPECT_EQ(doc.FindDim(QStringLiteral("Z")), nullptr);
}

// A bit the variable does not have would address the byte behind it.
TEST(DimRecord, BitBeyondTheVariableHasNoOperand) {
    rbDimClass byte(QStringLiteral("A AS BYTE"), 1);
    byte.SetAddress(0x40);
    EXPECT_TRUE(byte.ObjctValue(8).isEmpty());
    EXPECT_FALSE(byte.BitInRange(8));
    EXPECT_TRUE(byte.ObjctValue(-1).isEmpty());
    // Without a type the variable has two bytes, so bits 0 to 15 exist; bit 16 would fall on the
    // byte at 0x43.
    rbDimClass word(QStringLiteral("W"), 1);
    word.SetAddress(0x41);
    EXPECT_TRUE(word.BitInRange(15));
    EXPECT_TRUE(word.ObjctValue(16).isEmpty());
}

struct DimCase {
    const char* declaration;
    bool error;
    // 2 is BYTE, 3 is the two-byte type that WORD or a missing type gives, and 0 marks a rejected
    // declaration.
    int type;
    const char* name;
};

class DimTable : public ::testing::TestWithParam<DimCase> {};

TEST_P(DimTable, Declaration) {
    const rbDimClass d(QString::fromUtf8(GetParam().declaration), 4);
    EXPECT_EQ(d.mError, GetParam().error) << GetParam().declaration;
    EXPECT_EQ(d.mType, GetParam().type) << GetParam().declaration;
    EXPECT_EQ(d.GetName(), QString::fromUtf8(GetParam().name));
    EXPECT_EQ(d.mLineNum, 4);
    if (d.mError) {
        EXPECT_EQ(d.mParam, QString::fromUtf8(GetParam().declaration));
    }
}

// The name ends at the first blank even in a rejected line, so MY VAR gives MY. When two types are
// given, the first one counts.
INSTANTIATE_TEST_SUITE_P(
    Declarations, DimTable,
    ::testing::Values(DimCase{"X", false, 3, "X"}, DimCase{"X as Byte", false, 2, "X"},
                      DimCase{"X AS WORD", false, 3, "X"}, DimCase{"A  As BYTE", false, 2, "A"},
                      DimCase{" B AS BYTE", false, 2, "B"}, DimCase{"X AS BYTE AS INTEGER", false, 2, "X"},
                      DimCase{"1X AS BYTE", true, 0, "1X"}, DimCase{"MY VAR AS BYTE", true, 0, "MY"},
                      DimCase{" AS BYTE", true, 0, ""}, DimCase{"A+B AS BYTE", true, 0, "A+B"}));

TEST(DimRecord, LongNameIsCutTo32Bytes) {
    const QString name = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD");
    rbDimClass d(name + QStringLiteral(" AS BYTE"), 1);
    d.SetAddress(0x40);
    EXPECT_EQ(d.GetName(), name.left(32));
    const QByteArray entry = d.GetObjectData();
    // 32 bytes of name, two of address with the low byte first and one of type: 40 00 02 for a
    // BYTE at 0x40.
    ASSERT_EQ(entry.size(), 35);
    EXPECT_EQ(entry.left(32), name.left(32).toLatin1());
    EXPECT_EQ(hexOf(entry.mid(32)), QStringLiteral("400002"));
    EXPECT_EQ(d.SourceCode(), QStringLiteral("DIM ") + name.left(32) + QStringLiteral(" AS BYTE"));
}

TEST_F(FrontendTest, VariablesBeyondTheRamAreaAreAnError) {
    rbDataClass doc;
    QStringList source;
    for (int k = 0; k < 96; ++k) source << QStringLiteral("DIM V%1").arg(k);  // 192 bytes: fits
    doc.mData = source.join(QLatin1Char('\r'));
    doc.MakeLineData();
    EXPECT_FALSE(doc.SetDimAddress());
    // 96 variables of two bytes fill 0x40 to 0xFF, so the last one starts at 0x40 + 95 * 2 = 0xFE.
    EXPECT_EQ(doc.mDIM.back().GetAddress(), 0xFE);
    doc.mData += QStringLiteral("\rDIM LAST AS BYTE\rDIM MORE");
    // Both tables are cut back to entry 0, which holds no record, so that the second run starts
    // empty.
    doc.mDIM.resize(1);
    doc.mLine.resize(1);
    doc.MakeLineData();
    EXPECT_TRUE(doc.SetDimAddress());
    EXPECT_EQ(entriesOf(doc), Entries({{rbDataClass::kVariableAreaFull(), 97}}));
}

struct ConstCase {
    const char* definition;
    bool error;
    int value;
};

class ConstTable : public ::testing::TestWithParam<ConstCase> {};

TEST_P(ConstTable, Definition) {
    const rbConstClass c(QString::fromUtf8(GetParam().definition), 2);
    EXPECT_EQ(c.mError, GetParam().error) << GetParam().definition;
    if (!c.mError) {
        EXPECT_EQ(c.Value(), GetParam().value) << GetParam().definition;
    }
}

// Fractions are cut towards zero, so 2.9 gives 2 and -7.8 gives -7, and values beyond int stop at
// its limits. The lowest int is written as a difference because 2147483648 does not fit an int.
// Unlike a variable, a constant may begin with a digit.
INSTANTIATE_TEST_SUITE_P(
    Definitions, ConstTable,
    ::testing::Values(ConstCase{"LIMIT = 100", false, 100}, ConstCase{"HALF = 2.9", false, 2},
                      ConstCase{"E = 1.5e2", false, 150}, ConstCase{"N = - 7.8", false, -7},
                      ConstCase{"1X = 5", false, 5}, ConstCase{"X", true, 0}, ConstCase{"X = Y", true, 0},
                      ConstCase{"X =", true, 0}, ConstCase{" = 3", true, 0}, ConstCase{"A B = 3", true, 0},
                      // A second "=" holds a value that would be dropped without a word.
                      ConstCase{"X = 0x10", true, 0}, ConstCase{"X = 5 = 7", true, 0},
                      ConstCase{"BIG = 3e10", false, 2147483647}, ConstCase{"LOW = - 3e10", false, -2147483647 - 1},
                      // Whole numbers in every base, as the source player reads them.
                      ConstCase{"H = &H1F", false, 31}, ConstCase{"H = &hff", false, 255},
                      ConstCase{"B = &B101", false, 5}, ConstCase{"O = &o17", false, 15},
                      ConstCase{"N = - &H10", false, -16}, ConstCase{"X = &H", true, 0},
                      ConstCase{"X = &HG1", true, 0}, ConstCase{"X = &B102", true, 0}));

TEST_F(FrontendTest, ConstantNamesAreReplacedByTheirValues) {
    rbDataClass doc;
    doc.mData = lines({"CONST LIMIT = 100", "SPEED LIMIT", "speed limit", "L: SPEED LIMIT", "LIMIT = 5",
                       "OUT LIMIT,LIMIT", "X = AD(LIMIT)", "PRINT \" LIMIT \" , LIMIT", "SPEED LIMITS"});
    doc.MakeLineData();
    EXPECT_FALSE(doc.SetConstValue());
    QStringList texts;
    for (int i = 1; i <= doc.LineCount(); ++i) texts << doc.Line(i).mData;
    // The CONST line leaves no record, so nine source lines give eight texts. A name is left alone
    // as the target of an assignment, inside quotes and within a longer word such as LIMITS. The
    // labelled line has no trailing blank because its statement is trimmed.
    EXPECT_EQ(texts, QStringList({"SPEED 100 ", "speed 100 ", "SPEED 100", "LIMIT = 5 ", "OUT 100 , 100 ",
                                  "X = AD(100) ", "PRINT \" LIMIT \" , 100 ", "SPEED LIMITS "}));
}

// Constants are found by their name as a word of the line; the table order
// still decides, so a value that names a later constant is replaced again.
TEST_F(FrontendTest, ConstantsApplyInTableOrder) {
    // In the first case A becomes 5 and the later entry turns that 5 into 7. In the second the
    // entry for 5 is tried before A has been replaced, so the 5 stays.
    const struct {
        QString source;
        QStringList texts;
    } cases[] = {
        {lines({"CONST A = 5", "CONST 5 = 7", "SPEED A"}), {"SPEED 7 "}},
        {lines({"CONST 5 = 7", "CONST A = 5", "SPEED A"}), {"SPEED 5 "}},
        {lines({"CONST A(1) = 3", "OUT 1,A(1)"}), {"OUT 1 , 3 "}},
        {lines({"CONST Ä = 4", "OUT ä,1"}), {"OUT 4 , 1 "}},
        {lines({"CONST N = 2", "CONST M = 3", "OUT N,M", "OUT (M),N"}), {"OUT 2 , 3 ", "OUT (3) , 2 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        rbDataClass doc;
        doc.mData = c.source;
        doc.MakeLineData();
        doc.SetConstValue();
        QStringList texts;
        for (int i = 1; i <= doc.LineCount(); ++i) texts << doc.Line(i).mData;
        EXPECT_EQ(texts, c.texts);
    }
}
}  // namespace
