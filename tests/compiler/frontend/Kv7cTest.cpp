#include "FrontendFixture.h"
#include "Kv7cOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The code starts at -1, a value none of the tests expects from the tool.
struct ToolRun {
    int code = -1;
    QString out, err;
};

class Kv7cTest : public FrontendTest {
protected:
    // Blocks until the tool ends or 30 seconds have passed. A timeout is recorded as a failure but
    // does not stop the test, so the checks that follow still run on whatever was collected.
    ToolRun kv7c(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(KV7C_PATH), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // Writes the bytes as given, without text mode, so the line ends in a test's literal are the
    // ones the tool reads. The QFile closes when the function returns, which flushes the text to
    // disk before a caller starts the tool on it. Using a name again replaces the old content.
    QString source(const QString& name, const QByteArray& text) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }
    // A missing file and an empty one both come back as an empty array, so a caller has to compare
    // with something known not to be empty, or with a size.
    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The source is copied first because the tool writes WALK.obj beside the source it is given. Both
// runs pass the same fixed --date, so the clock is not what decides the bytes.
TEST_F(Kv7cTest, BuildsTheWalkExampleByteForByte) {
    const QString file = path(QStringLiteral("WALK.bas"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV7_TEST_DATA "/compiler/WALK.bas"), file));
    const QString block = path(QStringLiteral("walk.bin"));
    const QByteArray goldenBlock = read(QStringLiteral(KV7_TEST_DATA "/compiler/WALK.trs"));
    const QByteArray goldenObject = read(QStringLiteral(KV7_TEST_DATA "/compiler/WALK.obj"));
    // Two unreadable files would compare equal.
    ASSERT_FALSE(goldenBlock.isEmpty());
    ASSERT_FALSE(goldenObject.isEmpty());
    // The --block run has to come first: the second run creates WALK.obj, after which its absence
    // could no longer be checked.
    ToolRun r = kv7c({"--date", "2009-03-14 15:09:26", "--block", block, file});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(read(block), goldenBlock);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("WALK.obj")))) << "--block writes the block alone";
    r = kv7c({"--date", "2009-03-14 15:09:26", file});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(read(path(QStringLiteral("WALK.obj"))), goldenObject);
}

TEST_F(Kv7cTest, CheckWritesNoObjectFile) {
    const QString file = source(QStringLiteral("C.bas"), "OUT 1, 1\r\n");
    const ToolRun r = kv7c({"--check", "--block", path(QStringLiteral("c.bin")), file});
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("C.obj"))));
    // 16 bytes stand ahead of the code, the OUT statement takes three and three more close the
    // block, 22 in all. A block that was not written would read as size 0, so this also proves
    // that --check still writes the block.
    EXPECT_EQ(read(path(QStringLiteral("c.bin"))).size(), 16 + 6);
}

TEST_F(Kv7cTest, ErrorsComeFirstThenCautionsAndExitOne) {
    const QString file = source(QStringLiteral("E.bas"), "SPEED 70\r\nGOTO NOWHERE\r\n");
    const ToolRun r = kv7c({"--check", file});
    EXPECT_EQ(r.code, 1);
    // The list ends in a newline; skipping empty parts keeps the piece after it from counting as a
    // third entry.
    const QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out.at(0), QStringLiteral("2\tNot found the jump label .... (NOWHERE)"));
    EXPECT_TRUE(out.at(1).startsWith(QStringLiteral("1\t")));
    EXPECT_TRUE(out.at(1).endsWith(QStringLiteral("(Caution)")));
}

TEST_F(Kv7cTest, CautionsAloneExitZeroAndNoLineIsZero) {
    EXPECT_EQ(kv7c({"--check", source(QStringLiteral("S.bas"), "SPEED 70\r\n")}).code, 0);
    const ToolRun empty = kv7c({"--check", source(QStringLiteral("N.bas"), "")});
    EXPECT_EQ(empty.code, 1);
    EXPECT_EQ(empty.out, QStringLiteral("0\tThere is no source code...\n"));
}

// A label named like a statement on a line of its own was listed twice.
TEST_F(Kv7cTest, ALineWithOneCautionListsItOnce) {
    // The third text has two such labels and bare LF line ends, so two different cautions must
    // both survive while neither is repeated.
    for (const char* text : {"ENDIF:\r\nEND\r\n", "A = 1\r\nENDIF:\r\nGOTO ENDIF\r\n", "ELSE:\nNEXT:\n"}) {
        for (const bool check : {true, false}) {
            const QString file = source(QStringLiteral("L.bas"), text);
            const ToolRun r = kv7c(check ? QStringList{"--check", file} : QStringList{file});
            const QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // A set drops repeats, so the sizes differ as soon as one entry is listed twice.
            EXPECT_EQ(out.size(), QSet<QString>(out.begin(), out.end()).size()) << text << r.out.toStdString();
            // The texts use a colon only behind a label, which makes the number of colons the
            // number of cautions expected: 1, 1 and 2.
            EXPECT_EQ(out.filter(QStringLiteral("is a label, not the statement")).size(),
                      QString::fromLatin1(text).count(QLatin1Char(':')))
                << text << r.out.toStdString();
        }
    }
}

TEST_F(Kv7cTest, UsageAndFileErrorsExitTwo) {
    // In order: no arguments, an unknown option, a date that does not parse, an option without its
    // value, two sources, and a source that does not exist.
    for (const QStringList& args :
         {QStringList{}, QStringList{"--bogus", "x.bas"}, QStringList{"--date", "yesterday", "x.bas"},
          QStringList{"--block"}, QStringList{"a.bas", "b.bas"}, QStringList{path(QStringLiteral("missing.bas"))}}) {
        const ToolRun r = kv7c(args);
        EXPECT_EQ(r.code, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
}

// "The object file could not be written..." said which file but not why.
// The folder the user may not write is one kv7c runs in as a user other
// than the folder's owner: as root the run drops to another user, since
// root may write anywhere.
TEST_F(Kv7cTest, ObjectFileThatCannotBeWrittenDidNotSayWhy) {
    const QString folder = path(QStringLiteral("locked"));
    // One call makes three nested folders. The innermost is named W.obj, so it occupies the place
    // where the object file of in-the-way/W.bas would go.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/in-the-way/W.obj")));
    const QString tool = path(QStringLiteral("kv7c"));
    // The copy sits in the test's own folder, which is opened to other users below, so the run
    // under another user can reach and start it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV7C_PATH), tool));
    const struct {
        const char* what;
        QString source;
        const char* reason;
    } rows[] = {
        {"a folder the user may not write", folder + QStringLiteral("/W.bas"), "Permission denied"},
        {"a folder in the object file's place", folder + QStringLiteral("/in-the-way/W.bas"), "Filename refers to a directory"},
    };
    // The sources must be written before the modes change, since afterwards an ordinary user could
    // not create W.bas in the locked folder either. Each file is closed at the end of its turn of
    // the loop.
    for (const auto& r : rows) {
        QFile f(r.source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OUT 1, 1\r\n");
    }
    // Readable by all and written by none but the owner; the folder with
    // the object file's name taken is open to all.
    for (const QString& p : {mHome.path(), folder})
        ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0555), 0);
    // With these two folders open to all, the second row can fail only because W.obj is a folder,
    // not for lack of permission.
    for (const char* open : {"/in-the-way", "/in-the-way/W.obj"})
        ASSERT_EQ(::chmod(QFile::encodeName(folder + QLatin1String(open)).constData(), 0777), 0);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QProcess p;
        // The modifier runs in the child between fork and exec, so the test itself stays root.
        // Groups go first and the user last, because after setuid the process may no longer change
        // its groups. If a step fails, _exit ends the child with 99, which the check for exit code
        // 2 reports, instead of running the tool as root.
        if (::geteuid() == 0) {
            p.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
            });
        }
        p.start(tool, {r.source});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 2) << err.toStdString();
        // The message must name the object file the tool worked out, the source's folder and base
        // name with .obj, not the source it was given.
        const QString object = QFileInfo(r.source).path() + QStringLiteral("/W.obj");
        EXPECT_EQ(err.toStdString(),
                  QStringLiteral("kv7c: The object file could not be written... (%1): %2\n").arg(object, r.reason).toStdString());
    }
    // Gives the owner write permission again, without which an ordinary user could not remove the
    // files in these folders.
    for (const QString& p : {mHome.path(), folder}) ::chmod(QFile::encodeName(p).constData(), 0755);
}

// --block keep.bas keep.bas wrote the block over the source and said
// nothing, through a link too, and --decompile w.bin -o w.bin did the same.
TEST_F(Kv7cTest, AnOutputThatIsTheInputWroteOverIt) {
    // Makes a source and a real block from it, then has the tool aim its output at its own input
    // in six ways. Both files must come through unchanged, which also lets the rows share them.
    const QString keep = source(QStringLiteral("keep.bas"), "OUT 1, 1\r\n");
    const QString block = path(QStringLiteral("w.bin"));
    // --check keeps this run from leaving a keep.obj; only the block is wanted.
    ASSERT_EQ(kv7c({"--check", "--block", block, keep}).code, 0);
    const QByteArray keepBytes = read(keep), blockBytes = read(block);
    ASSERT_FALSE(blockBytes.isEmpty());
    const QString sourceLink = path(QStringLiteral("link.bin")), blockLink = path(QStringLiteral("link.bas"));
    ASSERT_TRUE(QFile::link(keep, sourceLink));
    ASSERT_TRUE(QFile::link(block, blockLink));
    // linked.obj and linked.bas both lead to keep.bas. Compiling linked.bas writes linked.obj by
    // default, so the source would be lost with no output option given, and comparing the two
    // names would not show it.
    ASSERT_TRUE(QFile::link(keep, path(QStringLiteral("linked.obj"))));
    const QString linkedSource = path(QStringLiteral("linked.bas"));
    ASSERT_TRUE(QFile::link(keep, linkedSource));
    const struct {
        const char* what;
        QStringList args;
        QString output, input;
    } rows[] = {
        {"the block over the source", {"--block", keep, keep}, keep, keep},
        {"the block over the source through a link", {"--block", sourceLink, keep}, sourceLink, keep},
        {"the block over the source, checked", {"--check", "--block", keep, keep}, keep, keep},
        {"the object file is a link to the source", {linkedSource}, path(QStringLiteral("linked.obj")), linkedSource},
        {"the source over the block", {"--decompile", block, "-o", block}, block, block},
        {"the source over the block through a link", {"--decompile", block, "-o", blockLink}, blockLink, block},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const ToolRun run = kv7c(r.args);
        EXPECT_EQ(run.code, 2);
        // The message repeats the paths as they were given, so a link appears under its own name
        // and not as the file it leads to.
        EXPECT_EQ(run.err.toStdString(),
                  QStringLiteral("kv7c: the output %1 is the input %2 itself; it is not written over\n")
                      .arg(r.output, r.input)
                      .toStdString());
        EXPECT_EQ(read(keep), keepBytes);
        EXPECT_EQ(read(block), blockBytes);
    }
}

// --help was an unknown option (exit 2), and the usage left out --decompile;
// -h was taken for a source file.
TEST_F(Kv7cTest, HelpWasAnUnknownOptionAndTheUsageLeftOutDecompile) {
    // The usage is spelled out here rather than taken from Kv7cUsage(), so a change in its wording
    // has to be made in this test too.
    const QString usage = QStringLiteral(
        "usage: kv7c [--date \"YYYY-MM-DD HH:MM:SS\"] [--check] [--block OUT.bin] FILE.bas\n"
        "       kv7c --decompile FILE.obj|BLOCK.bin [-o OUT.bas]\n");
    // Help that was asked for is a result: it goes to standard output with exit code 0. The same
    // text after a wrong option goes to standard error, behind the message, with exit code 2.
    for (const char* help : {"--help", "-h"}) {
        const ToolRun r = kv7c({help});
        EXPECT_EQ(r.code, 0) << help;
        EXPECT_EQ(r.out, usage) << help;
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    const ToolRun wrong = kv7c({"--bogus", "x.bas"});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_TRUE(wrong.err.endsWith(usage)) << wrong.err.toStdString();
}

// A decompile asked for wrongly printed the usage and no word of what was wrong.
TEST_F(Kv7cTest, AWrongDecompileGaveTheUsageAlone) {
    // Kv7cUsage() is expected to end without a newline, so the one the tool prints is added here.
    const QString usage = Kv7cUsage() + QLatin1Char('\n');
    const struct {
        QStringList args;
        const char* wrong;
    } rows[] = {
        {{"--decompile"}, "kv7c: --decompile needs an object file or a transmit block"},
        {{"--check", "--decompile", "w.bin"}, "kv7c: --check does not go with --decompile"},
        {{"--decompile", "w.bin", "--block", "b.bin"}, "kv7c: --block does not go with --decompile"},
        {{"--decompile", "w.bin", "-o"}, "kv7c: -o needs a file name"},
        {{"--decompile", "w.bin", "-o", "a.bas", "-o", "b.bas"}, "kv7c: only one -o"},
        {{"--decompile", "a.bin", "b.bin"}, "kv7c: only one file to decompile, not also b.bin"},
    };
    // The test creates none of the named files, so these faults must be found in the arguments
    // alone, before a file is opened. The whole of standard error is compared: one line on the
    // fault, then the usage.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.args.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = kv7c(r.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err.toStdString(), (QString::fromLatin1(r.wrong) + QLatin1Char('\n') + usage).toStdString());
    }
}

// A file that could not be read was "cannot read" and no more.
TEST_F(Kv7cTest, AFileThatCannotBeReadDidNotSayWhy) {
    const struct {
        QString file;
        const char* reason;
    } rows[] = {{path(QStringLiteral("missing.bas")), "No such file or directory"},
                {QStringLiteral("/dev/null/x.bas"), "Not a directory"},
                {path(QStringLiteral("folder.bas")), "Is a directory"}};
    // The rows hold only paths, so the folder can be made after them. It is named like a source so
    // that only reading it can fail.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("folder.bas"))));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file.toStdString());
        const ToolRun compile = kv7c({r.file});
        EXPECT_EQ(compile.code, 2);
        EXPECT_EQ(compile.err, QStringLiteral("kv7c: cannot read %1: %2\n").arg(r.file, r.reason));
        const ToolRun decompile = kv7c({"--decompile", r.file});
        EXPECT_EQ(decompile.code, 1);
        EXPECT_TRUE(decompile.err.startsWith(QStringLiteral("kv7c: cannot read %1: ").arg(r.file)))
            << decompile.err.toStdString();
        // The prefix matches even when nothing follows it. Being longer than the bare prefix with
        // its newline shows that a reason was printed, without fixing its words.
        EXPECT_GT(decompile.err.size(), QStringLiteral("kv7c: cannot read %1: \n").arg(r.file).size());
    }
}

// With --block, a source in a folder the user may not write failed with exit
// 2 and no block, for the object file it insisted on writing beside the
// source (here a folder in its way stands for the folder; root may write
// anywhere). A block that cannot be written names the file and the reason,
// and the result list gets no "0<TAB>" line for it.
TEST_F(Kv7cTest, BlockInsistedOnWritingTheObjectFileBesideTheSource) {
    const QString file = source(QStringLiteral("B.bas"), "OUT 1, 1\r\n");
    // A folder named B.obj makes writing the object file fail, so the run below can exit with 0
    // only if it does not try.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("B.obj"))));
    const QString block = path(QStringLiteral("b.bin"));
    ToolRun r = kv7c({"--block", block, file});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_EQ(read(block).size(), 16 + 6);

    // /dev/null is no folder, so a path below it cannot be created even by root.
    r = kv7c({"--block", "/dev/null/out.bin", file});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.startsWith("kv7c: cannot write /dev/null/out.bin: ")) << r.err.toStdString();
    EXPECT_GT(r.err.size(), QString("kv7c: cannot write /dev/null/out.bin: \n").size()) << "the reason";
}

// A read-only source used to be swapped for a default file in Documents, so
// the block was named "Untitled" and the object file went there.
TEST_F(Kv7cTest, ReadOnlySourceKeepsItsNameAndFolder) {
    const QString file = source(QStringLiteral("RO.bas"), "OUT 1, 1\r\n");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString block = path(QStringLiteral("ro.bin"));
    const ToolRun r = kv7c({"--check", "--block", block, file});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The block begins with the source's file name, filled up with 0x14 to eight bytes: six
    // characters of RO.bas and two fillers.
    EXPECT_EQ(read(block).left(8), QByteArray("RO.bas\x14\x14"));
}

// Calls the parser without starting a process, with the three options ahead of the source. Two of
// them take the argument behind them as their value, so only F.bas is left over as the source.
TEST(Kv7cOptionsTest, ParsesEveryOption) {
    Kv7cOptions o;
    QString error;
    ASSERT_TRUE(ParseKv7cOptions({"--check", "--date", "2009-03-14 15:09:26", "--block", "o.bin", "F.bas"}, o, error));
    EXPECT_TRUE(o.check);
    EXPECT_EQ(o.date, QDateTime(QDate(2009, 3, 14), QTime(15, 9, 26)));
    EXPECT_EQ(o.blockFile, QStringLiteral("o.bin"));
    EXPECT_EQ(o.sourceFile, QStringLiteral("F.bas"));
}
}  // namespace
