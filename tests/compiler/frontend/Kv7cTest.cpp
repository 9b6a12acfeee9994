#include "FrontendFixture.h"
#include "Kv7cOptions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

namespace {
struct ToolRun {
    int code = -1;
    QString out, err;
};

class Kv7cTest : public FrontendTest {
protected:
    ToolRun kv7c(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(KV7C_PATH), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    QString source(const QString& name, const QByteArray& text) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }
    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Kv7cTest, BuildsTheWalkExampleByteForByte) {
    const QString file = path(QStringLiteral("WALK.bas"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV7_TEST_DATA "/compiler/WALK.bas"), file));
    const QString block = path(QStringLiteral("walk.bin"));
    const QByteArray goldenBlock = read(QStringLiteral(KV7_TEST_DATA "/compiler/WALK.trs"));
    const QByteArray goldenObject = read(QStringLiteral(KV7_TEST_DATA "/compiler/WALK.obj"));
    // Two unreadable files would compare equal.
    ASSERT_FALSE(goldenBlock.isEmpty());
    ASSERT_FALSE(goldenObject.isEmpty());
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
    EXPECT_EQ(read(path(QStringLiteral("c.bin"))).size(), 16 + 6);
}

TEST_F(Kv7cTest, ErrorsComeFirstThenCautionsAndExitOne) {
    const QString file = source(QStringLiteral("E.bas"), "SPEED 70\r\nGOTO NOWHERE\r\n");
    const ToolRun r = kv7c({"--check", file});
    EXPECT_EQ(r.code, 1);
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
    for (const char* text : {"ENDIF:\r\nEND\r\n", "A = 1\r\nENDIF:\r\nGOTO ENDIF\r\n", "ELSE:\nNEXT:\n"}) {
        for (const bool check : {true, false}) {
            const QString file = source(QStringLiteral("L.bas"), text);
            const ToolRun r = kv7c(check ? QStringList{"--check", file} : QStringList{file});
            const QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            EXPECT_EQ(out.size(), QSet<QString>(out.begin(), out.end()).size()) << text << r.out.toStdString();
            EXPECT_EQ(out.filter(QStringLiteral("is a label, not the statement")).size(),
                      QString::fromLatin1(text).count(QLatin1Char(':')))
                << text << r.out.toStdString();
        }
    }
}

TEST_F(Kv7cTest, UsageAndFileErrorsExitTwo) {
    for (const QStringList& args :
         {QStringList{}, QStringList{"--bogus", "x.bas"}, QStringList{"--date", "yesterday", "x.bas"},
          QStringList{"--block"}, QStringList{"a.bas", "b.bas"}, QStringList{path(QStringLiteral("missing.bas"))}}) {
        const ToolRun r = kv7c(args);
        EXPECT_EQ(r.code, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
}

TEST_F(Kv7cTest, ObjectFileThatCannotBeWrittenExitsTwo) {
    const QString file = source(QStringLiteral("W.bas"), "OUT 1, 1\r\n");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("W.obj"))));  // a folder in the way
    const ToolRun r = kv7c({file});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("The object file could not be written...")));
}

// --help was an unknown option (exit 2), and the usage left out --decompile.
TEST_F(Kv7cTest, HelpWasAnUnknownOptionAndTheUsageLeftOutDecompile) {
    const QString usage = QStringLiteral(
        "usage: kv7c [--date \"YYYY-MM-DD HH:MM:SS\"] [--check] [--block OUT.bin] FILE.bas\n"
        "       kv7c --decompile FILE.obj|BLOCK.bin [-o OUT.bas]\n");
    const ToolRun help = kv7c({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out, usage);
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    const ToolRun wrong = kv7c({"--bogus", "x.bas"});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_TRUE(wrong.err.endsWith(usage)) << wrong.err.toStdString();
}

// A file that could not be read was "cannot read" and no more.
TEST_F(Kv7cTest, AFileThatCannotBeReadDidNotSayWhy) {
    const struct {
        QString file;
        const char* reason;
    } rows[] = {{path(QStringLiteral("missing.bas")), "No such file or directory"},
                {QStringLiteral("/dev/null/x.bas"), "Not a directory"},
                {path(QStringLiteral("folder.bas")), "Is a directory"}};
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
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("B.obj"))));
    const QString block = path(QStringLiteral("b.bin"));
    ToolRun r = kv7c({"--block", block, file});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_EQ(read(block).size(), 16 + 6);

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
    EXPECT_EQ(read(block).left(8), QByteArray("RO.bas\x14\x14"));
}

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
