/*
 * Checks how the bytes of a source file become the program's text. LoadBytes decodes Shift-JIS or
 * UTF-8, turns the line ends into a single CR and trims the ends of lines; LoadData does this for
 * a named file, and OpenDazaRorir for the file a document is bound to. A file that cannot be read
 * must leave the document with no file name and no text.
 */
#include "FrontendFixture.h"

#include <QFile>

namespace {
// The last field has a default, so cases whose text fits Shift-JIS can leave it out.
struct LoadCase {
    const char* name;
    QByteArray bytes;
    QString text;
    QString notShiftJis = {};  // what the text holds that a Shift-JIS file cannot
};

class LoadDataTable : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadDataTable, CleansLineEndsAndTrailingBlanks) {
    // Starts with a leftover value, so a case passes only if LoadBytes also clears the result when
    // there is nothing to report.
    QString notShiftJis = QStringLiteral("stale");
    EXPECT_EQ(rbDataClass::LoadBytes(GetParam().bytes, &notShiftJis), GetParam().text) << GetParam().name;
    EXPECT_EQ(notShiftJis, GetParam().notShiftJis) << GetParam().name;
}

// Trailing blanks go first and then trailing tabs, once each. "B", tab, blank therefore becomes
// "B", but "C", blank, tab loses only the tab and keeps its blank. A last line without a line end
// is not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Rules, LoadDataTable,
    ::testing::Values(
        LoadCase{"crlf", QByteArray("A\r\nB\r\n"), QStringLiteral("A\rB\r")},
        LoadCase{"lf", QByteArray("A\nB\n"), QStringLiteral("A\rB\r")},
        LoadCase{"cr", QByteArray("A\rB\r"), QStringLiteral("A\rB\r")},
        LoadCase{"twoBlanks", QByteArray("A  \r\n"), QStringLiteral("A\r")},
        LoadCase{"tabThenBlank", QByteArray("B\t \r\n"), QStringLiteral("B\r")},
        LoadCase{"blankThenTabKeepsBlank", QByteArray("C \t\n"), QStringLiteral("C \r")},
        LoadCase{"fixture", QByteArray("A  \r\nB\t \r\nC \t\n"), QStringLiteral("A\rB\rC \r")},
        LoadCase{"onlyTabsThenBlanks", QByteArray("\t\t  \r\nX"), QStringLiteral("\rX")},
        LoadCase{"onlyBlanksThenTabs", QByteArray("  \t\r\nX"), QStringLiteral("  \rX")},
        LoadCase{"lastLineKeepsTrailing", QByteArray("A\r\nB \t "), QStringLiteral("A\rB \t ")},
        LoadCase{"leadingAndInnerKept", QByteArray("  A \t B\r\n"), QStringLiteral("  A \t B\r")},
        LoadCase{"shiftJis", QByteArray("PRINT \"\x83\x65\"\r\n"), QStringLiteral("PRINT \"テ\"\r")},
        // A source written elsewhere in UTF-8 reads as the same source saved
        // by the program; one that Shift-JIS cannot hold is kept as it is.
        LoadCase{"utf8", QByteArray("' \xE6\xAD\xA9\xE8\xA1\x8C  \r\nPRINT \"\xE3\x83\x86\"\n"),
                 QStringLiteral("' 歩行\rPRINT \"テ\"\r")},
        LoadCase{"utf8WithMark", QByteArray("\xEF\xBB\xBF' \xE3\x83\x86\r\n"), QStringLiteral("' テ\r")},
        LoadCase{"utf8BeyondShiftJis", QByteArray("' \xF0\x9F\x98\x80 \xE3\x83\x86 \r\nEND\n"),
                 QStringLiteral("' 😀 テ\rEND\r"), QStringLiteral("😀")},
        LoadCase{"empty", QByteArray(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// The text alone cannot tell a missing file from an empty one, so the flag carries the failure. It
// starts as true to show that it is really set.
TEST_F(FrontendTest, LoadDataOfMissingFileIsEmpty) {
    bool ok = true;
    EXPECT_TRUE(rbDataClass::LoadData(path(QStringLiteral("missing.bas")), &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(rbDataClass::LoadData(QString()).isEmpty());
}

TEST_F(FrontendTest, OpenDazaRorirReadsTheFile) {
    QFile f(path(QStringLiteral("WALK.bas")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("OUT 1, 1 \r\nEND\r\n");
    // Closing flushes the text to disk; the document reads the file by its name.
    f.close();
    rbDataClass doc;
    doc.mFile = f.fileName();
    EXPECT_TRUE(doc.OpenDazaRorir());
    EXPECT_EQ(doc.mData, QStringLiteral("OUT 1, 1\rEND\r"));
    EXPECT_EQ(doc.mFile, f.fileName());
}

// A window bound to a file it could not read would later save an empty text over it.
TEST_F(FrontendTest, UnreadableSourceIsReportedAndNotBound) {
    rbDataClass doc;
    doc.mFile = path(QStringLiteral("missing.bas"));
    // The failure clears mFile, so the expected message has to build the path again rather than
    // take it from the document.
    EXPECT_FALSE(doc.OpenDazaRorir());
    EXPECT_TRUE(doc.mFile.isEmpty());
    EXPECT_TRUE(doc.mData.isEmpty());
    EXPECT_EQ(doc.mLoadError, QStringLiteral("The file \"%1\" could not be read: it does not exist.")
                                  .arg(path(QStringLiteral("missing.bas"))));
}
}  // namespace
