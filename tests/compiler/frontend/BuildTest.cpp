/*
 * Compiles short BASIC sources and checks what the compiler leaves behind: the error list, the
 * transmit block mTrs, the object data mObj, the .obj file on disk, the beeps and the progress
 * steps. Most tests go through BuildTest::build, which names the document, hooks in a recording
 * progress and runs MakeObject; the others call MakeObject themselves or drive rbBuild step by
 * step. Expected bytes come from golden files or are spelled out as hex, where code starts at
 * offset 16 and jump targets count from the start of the block, low byte first.
 */
#include "FrontendFixture.h"

#include "compiler/frontend/rbBuild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// A file that cannot be opened reads as empty, so a missing golden file fails the comparison
// against a block that has bytes.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// A failed ASSERT leaves only this helper, and needs it to return void; the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QString data(const QString& name) { return QStringLiteral(KV7_TEST_DATA "/compiler/") + name; }

class BuildTest : public FrontendTest {
protected:
    // Compiles `source` as the file `name` in the temporary folder.
    void build(rbDataClass& doc, const QString& source, const QString& name = QStringLiteral("PROG.bas")) {
        doc.mFile = path(name);
        // The compiled text comes from `source`; the file is created only so that the document's
        // path exists. A file already there, as on a second build, keeps its content.
        if (!QFileInfo::exists(doc.mFile)) writeFile(doc.mFile, QByteArray());
        // Each call of the factory replaces mProgress, so after two builds a test sees the record
        // of the later one. Sharing the pointer keeps that record readable once the build has let
        // go of it.
        doc.mProgressFactory = [this] {
            mProgress = std::make_shared<RecordingProgress>();
            return mProgress;
        };
        doc.MakeObject(source);
    }
    // Null until a build asks the factory for it; tests that call MakeObject directly must not
    // read it.
    std::shared_ptr<RecordingProgress> mProgress;
};

// Source and compiled name are separate because the block begins with the program name: WALKVAR is
// compiled as WALK.bas, and its golden files must hold that name.
struct GoldenCase {
    const char* source;  // in tests/data/compiler
    const char* file;    // name the source is compiled under
    const char* golden;  // NAME.obj and NAME.trs
};

// BuildTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class GoldenBuild : public BuildTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenBuild, TransmitBlockAndObjectFile) {
    const QString file = path(QString::fromLatin1(GetParam().file));
    // QFile::copy refuses to overwrite, which is no obstacle here because each test has its own
    // temporary folder.
    ASSERT_TRUE(QFile::copy(data(QString::fromLatin1(GetParam().source) + QStringLiteral(".bas")), file));
    rbDataClass doc;
    doc.mFile = file;
    // Loads the copied file through the document itself, so reading the source from disk is
    // covered too and mData is what gets compiled.
    ASSERT_TRUE(doc.OpenDazaRorir());
    doc.MakeObject(doc.mData);
    EXPECT_EQ(entriesOf(doc), Entries());
    EXPECT_FALSE(doc.mErrBoo);
    const QString golden = data(QString::fromLatin1(GetParam().golden));
    EXPECT_EQ(hexOf(doc.mTrs), hexOf(readFile(golden + QStringLiteral(".trs"))));
    EXPECT_EQ(hexOf(doc.mObj), hexOf(readFile(golden + QStringLiteral(".obj"))));
    // The written file is compared as well as mObj, so a difference between memory and disk shows
    // up.
    EXPECT_EQ(hexOf(readFile(rbDataClass::ObjectFileName(file))), hexOf(readFile(golden + QStringLiteral(".obj"))));
    EXPECT_EQ(beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenBuild,
                         ::testing::Values(GoldenCase{"WALK", "WALK.bas", "WALK"},
                                           GoldenCase{"WALKVAR", "WALK.bas", "WALKVAR"},
                                           GoldenCase{"IFELSE", "IFELSE.bas", "IFELSE"},
                                           GoldenCase{"FORLOOP", "FORLOOP.bas", "FORLOOP"},
                                           // The loop exit of a NEXT on the last line is the end instruction.
                                           GoldenCase{"FORNOEND", "FORNOEND.bas", "FORNOEND"}),
                         [](const auto& info) { return std::string(info.param.golden); });

TEST_F(BuildTest, EmptySourceGivesOneEntryAndNoPass) {
    rbDataClass doc;
    build(doc, QString());
    EXPECT_EQ(entriesOf(doc), Entries({{QStringLiteral("There is no source code..."), -1}}));
    EXPECT_TRUE(doc.mErrBoo);
    EXPECT_EQ(beeps(), 0);
    // The build ends before the first counted step, yet the progress must still be closed.
    EXPECT_EQ(mProgress->mValue, 0);
    EXPECT_EQ(mProgress->mMaximum, 12);
    EXPECT_TRUE(mProgress->mClosed);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("PROG.obj"))));
}

struct FailCase {
    const char* name;
    QString source;
    // Expected findings in order, with source lines counted from 1; -1 marks a finding that
    // belongs to no line.
    Entries entries;
    // Counted apart from the entries, since the two differ: GOTO NOWHERE gives one entry but four
    // beeps.
    int beeps;
};

class FailingBuild : public BuildTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailingBuild, EntriesAndBeeps) {
    rbDataClass doc;
    build(doc, GetParam().source);
    EXPECT_EQ(entriesOf(doc), GetParam().entries);
    EXPECT_TRUE(doc.mErrBoo);
    EXPECT_EQ(beeps(), GetParam().beeps);
    EXPECT_TRUE(doc.mTrs.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("PROG.obj"))));
    // Successful builds in these tests end at 11 or 12, so a value above 10 would mean that a
    // failed build had run on to its final stage.
    EXPECT_LE(mProgress->mValue, 10);
    EXPECT_TRUE(mProgress->mClosed);
}

using D = rbDataClass;
INSTANTIATE_TEST_SUITE_P(
    Errors, FailingBuild,
    ::testing::Values(
        FailCase{"gotoNowhere", lines({"GOTO NOWHERE"}), {{QStringLiteral("Not found the jump label .... (NOWHERE)"), 1}}, 4},
        FailCase{"nextWithoutFor", lines({"DIM I AS BYTE", "NEXT I"}),
                 {{QStringLiteral("There is a problem in the FOR...NEXT sentence......(NEXT I)"), 2},
                  {QStringLiteral("The use of the FOR...NEXT sentence is improper..."), 2}},
                 3},
        FailCase{"firstPassError", lines({"DIM 1X AS BYTE", "END"}), {{D::k変数定義に不具合があります(), 1}}, 7},
        FailCase{"ifWithoutThen", lines({"DIM A AS BYTE", "IF A = 1", "ENDIF"}), {{D::kTHENMissing(), 2}}, 2},
        FailCase{"forOverANumber", lines({"FOR 5 = 1 TO 3", "NEXT 5"}), {{D::kFORVariable(), 1}}, 2},
        // An assignment used to write its value over a constant or a function.
        FailCase{"assignmentToANumber", lines({"5 = 1"}), {{D::kLETVariable(), 1}}, 2},
        FailCase{"assignmentToAFunction", lines({"DIM A AS BYTE", "AD(1) = A"}), {{D::kLETVariable(), 2}}, 2},
        FailCase{"assignmentToACharacter", lines({"\"A\" = 1"}), {{D::kLETVariable(), 1}}, 2},
        FailCase{"forTooShort", lines({"DIM I AS BYTE", "FOR I = 1", "NEXT I"}),
                 {{CodeContext::Missing(CodeContext::kWordMissing(), u"FOR", u"TO"), 2}}, 2},
        FailCase{"bitBeyondByte", lines({"DIM A AS BYTE", "A.9 = 1"}),
                 {{QStringLiteral("\"A.9\" ") + D::kBitOutOfRange(), 2}}, 2},
        FailCase{"nextAloneInLoop", lines({"DIM I AS BYTE", "FOR I = 1 TO 2", "NEXT"}),
                 {{D::kFORNEXT文に問題があります() + QStringLiteral("...(NEXT)"), 3}, {D::kNEXT文に問題があります(), 3}},
                 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildTest, SecondBuildStartsWithAnEmptyErrorList) {
    rbDataClass doc;
    build(doc, lines({"GOTO NOWHERE"}));
    ASSERT_TRUE(doc.mErrBoo);
    build(doc, lines({"NOWHERE:", "GOTO NOWHERE"}));
    EXPECT_EQ(entriesOf(doc), Entries());
    EXPECT_FALSE(doc.mErrBoo);
    // The label produces no bytes, so GOTO sits at 16 and jumps to itself (10 00). The end
    // instruction follows at 19 and also jumps to its own address (13 00).
    EXPECT_EQ(hexOf(doc.mTrs.mid(16)), QStringLiteral("C41000C41300"));
}

TEST_F(BuildTest, CheckOnlyBuildWritesNothing) {
    rbDataClass doc;
    doc.mErrChk = true;
    build(doc, lines({"OUT 1, 1"}));
    EXPECT_EQ(entriesOf(doc), Entries());
    // Six bytes of code: three for OUT 1, 1 and three for the end instruction. The same six are
    // added to the 145 other bytes of mObj.
    EXPECT_EQ(doc.mTrs.size(), 16 + 6);
    EXPECT_EQ(doc.mObj.size(), 145 + 6);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("PROG.obj"))));
    EXPECT_EQ(mProgress->mValue, 11);
    EXPECT_EQ(mProgress->mSteps.last(), D::kオブジェクトコードの作成に成功しました());
    // The same document still has mErrChk set, so this build must not write either. Its source
    // declares a variable and ends at 12 rather than 11, so the final progress value depends on
    // the source.
    build(doc, lines({"DIM A AS BYTE", "OUT 1, A"}));
    EXPECT_EQ(mProgress->mValue, 12);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("PROG.obj"))));
}

TEST_F(BuildTest, FullBuildStepsEndWithSaved) {
    rbDataClass doc;
    build(doc, lines({"DIM A AS BYTE", "OUT 1, A"}));
    // Order and repeats both count: the variable address step is expected twice, before the
    // constants are replaced and again after the jump addresses. "Saved..." comes last, after the
    // object code is reported as made.
    EXPECT_EQ(mProgress->mSteps,
              QStringList({"Source code checking...", "File checking...", "Initialization...", D::kデータ整理(),
                           D::k変数アドレスを設定(), D::k定数を置換え(), D::kコマンドを解析(),
                           D::kIf文For文のジャンプ先きアドレスを設定(), D::kIf文For文計算式などのコードを解析(),
                           D::kジャンプ先アドレスを設定(), D::k変数アドレスを設定(),
                           D::kオブジェクトコードの作成に成功しました(), QStringLiteral("Saved...")}));
    EXPECT_TRUE(mProgress->mClosed);
}

TEST_F(BuildTest, UntitledDocumentTakesTheNextFreeDefaultName) {
    // The fixture redirects the Documents folder into the temporary one, so the default names are
    // looked up there and not in the user's own folder.
    const QString folder = path(QStringLiteral("Documents/Robocode"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(folder + QStringLiteral("/Untitled01.bas"), "x");
    writeFile(folder + QStringLiteral("/Untitled02.bas"), "x");
    rbDataClass doc;
    // Called directly because build() would give the document a file name, and this test needs it
    // to have none.
    doc.MakeObject(lines({"OUT 1, 1"}));
    EXPECT_EQ(entriesOf(doc), Entries());
    EXPECT_EQ(doc.mFile, folder + QStringLiteral("/Untitled03.bas"));
    EXPECT_TRUE(doc.mTempFile);
    EXPECT_EQ(readFile(doc.mFile), QByteArray("KV7Basic file..."));
    EXPECT_EQ(readFile(folder + QStringLiteral("/Untitled03.obj")), doc.mObj);
    // The name field holds eight bytes, so "Untitled03.bas" is cut to its first eight characters.
    EXPECT_EQ(doc.mTrs.left(8), QByteArray("Untitled"));
}

// A source that cannot be written makes a build pick a default file; a caller
// that keeps its file (kv7c) gets its own program name and folder.
TEST_F(BuildTest, KeptFileIsNeverReplacedByADefault) {
    const QString file = path(QStringLiteral("no-such-folder/KEEP.bas"));
    rbDataClass kept;
    kept.mFile = file;
    kept.mKeepFile = true;
    // With mErrChk set no object file is attempted, which leaves the choice of name as the thing
    // tested. The second document differs only in lacking mKeepFile.
    kept.mErrChk = true;
    kept.MakeObject(lines({"OUT 1, 1"}));
    EXPECT_EQ(kept.mFile, file);
    EXPECT_FALSE(kept.mTempFile);
    EXPECT_EQ(kept.mTrs.left(8), QByteArray("KEEP.bas"));
    rbDataClass moved;
    moved.mFile = file;
    moved.mErrChk = true;
    moved.MakeObject(lines({"OUT 1, 1"}));
    EXPECT_TRUE(moved.mTempFile);
    EXPECT_EQ(moved.mTrs.left(8), QByteArray("Untitled"));
}

// A failed write must not look like success.
TEST_F(BuildTest, ObjectFileThatCannotBeWrittenIsAnError) {
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("PROG.obj"))));  // a folder in the way
    rbDataClass doc;
    build(doc, lines({"OUT 1, 1"}));
    // Must be an ASSERT: the lines below read index 1, where the first finding is stored, and need
    // it to exist.
    ASSERT_EQ(doc.ErrorCount(), 1);
    EXPECT_TRUE(doc.mErrStr.at(1).startsWith(D::kObjectFileNotWritten()));
    EXPECT_EQ(doc.mErrLine.at(1), -1);
    EXPECT_TRUE(doc.mErrBoo);
    EXPECT_FALSE(mProgress->mSteps.contains(QStringLiteral("Saved...")));
    EXPECT_EQ(beeps(), 1);
}

TEST_F(BuildTest, ProgramBeyondSixteenBitsIsAnError) {
    QStringList source;
    for (int k = 0; k < 22000; ++k) source << QStringLiteral("OUT 1, 1");  // 66000 bytes
    rbDataClass doc;
    build(doc, source.join(QLatin1Char('\r')));
    // 22000 statements of three bytes pass 65535, the highest 16-bit address. The finding concerns
    // the whole program, hence line -1.
    EXPECT_EQ(entriesOf(doc), Entries({{D::kProgramTooLarge(), -1}}));
    EXPECT_TRUE(doc.mTrs.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("PROG.obj"))));
}

// A number the 16-bit constant cannot hold used to keep its low 16 bits
// (A = 70000 stored 4464) without a word.
TEST_F(BuildTest, ExpressionConstantBeyondSixteenBitsIsAnError) {
    const QString tooLarge = QStringLiteral("\"70000\" The value is out of range... (0 - 65535)");
    const struct {
        QString source;
        Entries entries;
    } cases[] = {
        {lines({"DIM A AS INTEGER", "A = 70000"}), {{tooLarge, 2}}},
        {lines({"DIM A AS INTEGER", "A = A + 70000"}), {{tooLarge, 2}}},
        {lines({"DIM A AS INTEGER", "IF A > 70000 THEN", "ENDIF"}), {{tooLarge, 2}}},
        {lines({"DIM A AS INTEGER", "", "IF A = 1 THEN A = 70000"}), {{tooLarge, 3}}},
        {lines({"DIM I AS INTEGER", "FOR I = 70000 TO 1", "NEXT I"}), {{tooLarge, 2}}},
        {lines({"DIM I AS INTEGER", "FOR I = 1 TO 70000", "NEXT I"}), {{tooLarge, 2}}},
        {lines({"DIM A AS INTEGER", "A = 65535"}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        // The sink is shared and SetUp resets it once per test, not once per case; without this
        // the second case would count 2 + 2 = 4 beeps.
        platform::recordingUiSink().reset();
        rbDataClass doc;
        build(doc, c.source);
        EXPECT_EQ(entriesOf(doc), c.entries);
        EXPECT_EQ(doc.mErrBoo, !c.entries.isEmpty());
        EXPECT_EQ(doc.mTrs.isEmpty(), !c.entries.isEmpty());
        EXPECT_EQ(beeps(), c.entries.isEmpty() ? 0 : 2);  // found by the control pass
    }
}

TEST_F(BuildTest, CautionsDoNotStopTheBuild) {
    rbDataClass doc;
    build(doc, lines({"SPEED 70"}));
    // Cautions are counted by ErrorCount too, so a nonzero count does not mean failure; mErrBoo
    // tells that.
    ASSERT_EQ(doc.ErrorCount(), 1);
    EXPECT_TRUE(doc.mErrStr.at(1).endsWith(D::kCmpCaution()));
    EXPECT_TRUE(doc.mErrCaution);
    EXPECT_FALSE(doc.mErrBoo);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("PROG.obj"))));
}

// The ending is matched in either case, and a name with another ending gets .obj appended. The
// ".bas" inside "my.basic" has to survive.
TEST(ObjectFile, NameReplacesOnlyTheFinalBas) {
    EXPECT_EQ(rbDataClass::ObjectFileName(QStringLiteral("/d/WALK.bas")), QStringLiteral("/d/WALK.obj"));
    EXPECT_EQ(rbDataClass::ObjectFileName(QStringLiteral("/d/x.BAS")), QStringLiteral("/d/x.obj"));
    EXPECT_EQ(rbDataClass::ObjectFileName(QStringLiteral("/d/TEST.rsf")), QStringLiteral("/d/TEST.rsf.obj"));
    EXPECT_EQ(rbDataClass::ObjectFileName(QStringLiteral("/d/my.basic.bas")), QStringLiteral("/d/my.basic.obj"));
}

TEST_F(BuildTest, LinkingFillsEveryJump) {
    rbDataClass doc;
    build(doc, lines({"DIM A AS BYTE", "TOP:", "IF A = 1 THEN", "OUT 1, 1", "ELSEIF A = 2 THEN", "OUT 2, 1", "ENDIF",
                      "IF A = 3 THEN GOTO TOP", "GOSUB SUB", "END", "SUB:", "RETURN"}));
    ASSERT_EQ(entriesOf(doc), Entries());
    // TOP 16: IF 16..23, OUT 24..26, ELSEIF 27..38 (both jumps to ENDIF 43), OUT 39..42,
    // ENDIF 43, IF 43..51 (false: its ENDIF 55), GOTO 52..54, GOSUB 55..57, END 58..60,
    // SUB and RETURN 61, end instruction 62.
    EXPECT_EQ(hexOf(doc.mTrs.mid(16)), QStringLiteral("C01E0015403511" "00"
                                                      "D11111"
                                                      "C42B00C02B00154035" "1202" "00"
                                                      "D1" "1202" "11"
                                                      "C037001540351203" "00"
                                                      "C41000"
                                                      "C53D00"
                                                      "C43A00"
                                                      "C6"
                                                      "C43E00"));
}

TEST_F(BuildTest, TransmitBlockNameLengthAndEndInstruction) {
    rbDataClass none;
    build(none, lines({"' nothing but a comment", ""}), QStringLiteral("GO.bas"));
    ASSERT_EQ(entriesOf(none), Entries());
    // "GO.bas" has six characters, and the name field is filled up to eight with 14.
    EXPECT_EQ(hexOf(none.mTrs.left(8)), QStringLiteral("474F2E6261731414"));
    // Bytes 14 and 15 hold the length of the whole block: 16 + 3 = 19, written 13 00. A source
    // without statements still gets the end instruction.
    EXPECT_EQ(hexOf(none.mTrs.mid(14)), QStringLiteral("1300C41000"));

    QStringList hundred;  // 20 x 5 bytes of code
    for (int k = 0; k < 20; ++k) hundred << QStringLiteral("DELAY 300");
    rbDataClass doc;
    build(doc, hundred.join(QLatin1Char('\r')));
    ASSERT_EQ(entriesOf(doc), Entries());
    EXPECT_EQ(doc.mTrs.size(), 16 + 100 + 3);
    // The end instruction sits at 16 + 100 = 116, which is 74 hex, and jumps to itself.
    EXPECT_EQ(hexOf(doc.mTrs.right(3)), QStringLiteral("C47400"));

    // The call returns an empty result and adds a finding that quotes the number; the list was
    // empty before it.
    EXPECT_TRUE(doc.SrcError(212, -1).isEmpty());
    EXPECT_EQ(entriesOf(doc), Entries({{QStringLiteral("#212Code Error..."), -1}}));
}

// The false branch of a one-line IF that ends the program goes to the end
// instruction (address 27 here), never to address 0.
TEST_F(BuildTest, OneLineIfOnTheLastLineExitsToTheEndInstruction) {
    rbDataClass doc;
    build(doc, lines({"DIM A AS BYTE", "X:", "IF A = 1 THEN GOTO X"}));
    ASSERT_EQ(entriesOf(doc), Entries());
    // IF fills 16..23 and GOTO 24..26, so the end instruction is at 27, written 1B 00 both in the
    // IF and in the end instruction itself.
    EXPECT_EQ(hexOf(doc.mTrs.mid(16)), QStringLiteral("C01B001540351100" "C41000" "C41B00"));
}

// Builds of two documents run side by side; each keeps its own findings.
TEST_F(BuildTest, TwoDocumentsBuildInterleaved) {
    rbDataClass good, bad;
    good.mFile = path(QStringLiteral("GOOD.bas"));
    bad.mFile = path(QStringLiteral("BAD.bas"));
    QStringList many;
    for (int k = 0; k < 2500; ++k) many << QStringLiteral("OUT 1, 1");
    // Each rbBuild works on the document it was given, so both documents must outlive the loop
    // below.
    rbBuild a(good, many.join(QLatin1Char('\r')));
    rbBuild b(bad, lines({"OUT 1, 1", "GOTO NOWHERE"}));
    int steps = 0;
    bool doneA = false, doneB = false;
    // step() returns true once its build is finished; a finished build is not stepped again while
    // the other one runs on. Thus `steps` counts the rounds of the longer build.
    while (!(doneA && doneB)) {
        if (!doneA) doneA = a.step();
        if (!doneB) doneB = b.step();
        ++steps;
    }
    EXPECT_GT(steps, 7);  // the long source took several slices per pass
    EXPECT_EQ(entriesOf(good), Entries());
    // 2500 statements of three bytes give 7500, between the 16-byte header and the end
    // instruction.
    EXPECT_EQ(good.mTrs.size(), 16 + 7500 + 3);
    EXPECT_EQ(entriesOf(bad), Entries({{D::kラベルが見つかりません() + QStringLiteral(" (NOWHERE)"), 2}}));
}
}  // namespace
