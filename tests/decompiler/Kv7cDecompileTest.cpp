// kv7c --decompile from the shell: the round trip block -> source -> block.
#include "DecompileTestUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestFiles.h"

using test_files::ReadFile;
using test_files::WriteFile;

namespace {

// Result of one kv7c run. The tests expect exit code 0 for success, 1 for input or output that
// fails, and 2 for an incomplete command line.
struct ToolRun {
    int code = -1;
    QByteArray out, err;
};

// Runs the built tool as a separate process and blocks until it ends, at most 30 seconds. Both
// streams are read after the wait, since no event loop runs here to collect them.
ToolRun Kv7c(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(KV7C_PATH), args);
    p.waitForFinished(30000);
    // QProcess gives a meaningful exit code only after a normal exit, so a crash becomes -1, which
    // matches none of the expected codes.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}


}  // namespace

// A block holds a name in bytes 0-7 and the date in bytes 8-13. Both builds therefore use the same
// file name and the same --date, or the final comparison would fail on the header alone.
TEST(Kv7cDecompile, BlockToSourceAndBackGivesTheSameBlock) {
    QTemporaryDir dir;
    const QString source = dir.filePath("walk.bas");
    QFile::copy(QString(KV7_TEST_DATA) + "/decompiler/sample1.bas", source);
    const QString date = QStringLiteral("2009-03-14 15:09:26");
    ToolRun r = Kv7c({"--date", date, "--block", dir.filePath("a.bin"), source});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    r = Kv7c({"--date", date, source});  // the object file, beside the source
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();

    r = Kv7c({"--decompile", dir.filePath("a.bin")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains('\r'));
    EXPECT_TRUE(r.out.startsWith("DIM A0 AS BYTE\n"));
    // Replaces the source under its old name, so the last build compiles the decoded text.
    // walk.obj still comes from the first source here.
    WriteFile(dir.filePath("walk.bas"), r.out);

    // The object file written beside the source decodes to the same text.
    const ToolRun fromObject = Kv7c({"--decompile", dir.filePath("walk.obj")});
    EXPECT_EQ(fromObject.code, 0) << fromObject.err.toStdString();
    EXPECT_EQ(fromObject.out, r.out);

    r = Kv7c({"--date", date, "--block", dir.filePath("b.bin"), source});
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_EQ(ReadFile(dir.filePath("a.bin")).toHex(' '), ReadFile(dir.filePath("b.bin")).toHex(' '));
}

TEST(Kv7cDecompile, InputThatIsNoProgramExitsOneWithAMessage) {
    QTemporaryDir dir;
    // These 14 bytes are shorter than the 16-byte block header.
    WriteFile(dir.filePath("text.txt"), "MOVE G6A,100\r\n");
    ToolRun r = Kv7c({"--decompile", dir.filePath("text.txt")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("is not a program")) << r.err.toStdString();

    r = Kv7c({"--decompile", dir.filePath("missing.bin")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("cannot read"));

    // A block cut short: its length field no longer matches.
    const QByteArray block = decompile_test::Block(QByteArray::fromHex("E9 EA"));
    // The two code bytes and the three of END make 21 bytes with the header; the file keeps 20
    // while the length field still says 21.
    WriteFile(dir.filePath("cut.bin"), block.left(block.size() - 1));
    EXPECT_EQ(Kv7c({"--decompile", dir.filePath("cut.bin")}).code, 1);
    WriteFile(dir.filePath("whole.bin"), block);
    r = Kv7c({"--decompile", dir.filePath("whole.bin")});
    EXPECT_EQ(r.code, 0);
    // E9 reads as WAIT and EA as STOP; the END that Block appends is not printed.
    EXPECT_EQ(r.out, "\n'====================\nWAIT\n\nSTOP\n");
    EXPECT_EQ(Kv7c({"--decompile"}).code, 2);
}

TEST(Kv7cDecompile, KanaSourceInUtf8ComesBackThroughTheOutputFile) {
    // A UTF-8 source with half-width kana in a PRINT and a Japanese comment.
    QTemporaryDir first, second;
    // Two directories let the source and the decoded text share the name hello.bas without one
    // overwriting the other.
    const QString source = first.filePath("hello.bas");
    QFile::copy(QString(KV7_TEST_DATA) + "/decompiler/kana_utf8.bas", source);
    const QString date = QStringLiteral("2009-03-14 15:09:26");
    ToolRun r = Kv7c({"--date", date, "--block", first.filePath("a.bin"), source});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    ASSERT_TRUE(r.out.isEmpty()) << r.out.toStdString();

    const QString decoded = second.filePath("hello.bas");
    r = Kv7c({"--decompile", first.filePath("a.bin"), "-o", decoded});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    // Saved as the program saves a source: Shift-JIS with CR LF.
    const QByteArray bytes = ReadFile(decoded);
    // Half-width kana take one byte each in Shift-JIS but three in UTF-8, so UTF-8 output would
    // not match.
    EXPECT_TRUE(bytes.contains("PRINT \"\xBA\xDD\xC6\xC1\xCA \xDB\xCE\xDE\xAF\xC4\"\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("FILL 255,4\r\nFILL 0,2\r\n")) << bytes.toStdString();
    // Equal counts mean that no LF stands without a CR before it.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));

    r = Kv7c({"--date", date, "--block", second.filePath("b.bin"), decoded});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(ReadFile(first.filePath("a.bin")).toHex(' '), ReadFile(second.filePath("b.bin")).toHex(' '));

    // An output that cannot be written keeps nothing half-written.
    r = Kv7c({"--decompile", first.filePath("a.bin"), "-o", first.filePath("missing/dir/x.bas")});
    // The directory missing/dir does not exist, so the output file cannot be opened.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("cannot write")) << r.err.toStdString();
    EXPECT_EQ(Kv7c({"--decompile", first.filePath("a.bin"), "-o"}).code, 2);
}
