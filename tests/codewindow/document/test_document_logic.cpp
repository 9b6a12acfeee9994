// Names, hex listing and result rows of the code window.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "codewindow/document/BuildResult.h"
#include "codewindow/document/CodeWindowTexts.h"
#include "codewindow/document/DocumentNaming.h"
#include "codewindow/document/ObjectHexListing.h"
#include "platform/Localization.h"

using namespace DocumentNaming;

// The counter goes in by reference and comes back as the number that was used, not the one after
// it. Taken titles are stepped over one at a time: with 5 and both Untitled05.bas and
// Untitled06.bas open, the name is Untitled07.bas and the counter 7. Numbers are padded to two
// digits, but 100 keeps all three.
TEST(UntitledNames, CounterAndTakenTitles) {
    struct Row {
        int counter;
        QStringList open;
        const char* want;
        int counterAfter;
    } rows[] = {
        {1, {}, "Untitled01.bas", 1},
        {3, {"a.bas", "b.bas"}, "Untitled03.bas", 3},
        {5, {"Untitled05.bas"}, "Untitled06.bas", 6},
        {5, {"Untitled05.bas", "Untitled06.bas", "x.bas"}, "Untitled07.bas", 7},
        {100, {}, "Untitled100.bas", 100},
    };
    for (auto& r : rows) {
        int c = r.counter;
        EXPECT_EQ(MakeUntitledName(c, r.open), QString::fromLatin1(r.want));
        EXPECT_EQ(c, r.counterAfter);
    }
}

// The close question read "big.bas"Is the content ...: the English sentence
// stands apart from the quoted name; the Japanese one runs on from it.
TEST(CloseQuestion, TheSentenceStandsApartFromTheQuotedNameWhereTheLanguageWritesBlanks) {
    using platform::Localization;
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("ja.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The tab parts the lookup key from the text shown in its place.
    f.write("CodeWindow.kを閉じる前にこの書類の変更内容を保存しますか\tを閉じる前に保存しますか?\n");
    // QFile buffers its writes, so the file must be closed before the translation is read from
    // disk.
    f.close();
    Localization::setTranslationFolder(dir.path());
    const struct {
        const char* language;
        QString question;
    } rows[] = {
        {"en", QStringLiteral(" \"big.bas\" Is the content of the change of this document preserved before it shuts?")},
        {"ja", QStringLiteral(" \"big.bas\"を閉じる前に保存しますか?")},
    };
    for (const auto& r : rows) {
        Localization::setLanguage(QString::fromLatin1(r.language));
        EXPECT_EQ(CodeWindowText::SaveBeforeClosingQuestion(QStringLiteral("big.bas")), r.question) << r.language;
    }
    // Language and folder are static settings that outlive this test, and the temporary folder is
    // deleted on return. The loop uses EXPECT, which does not leave the function, so these lines
    // run even after a mismatch.
    Localization::setLanguage(QStringLiteral("en"));
    Localization::setTranslationFolder(QString());
}

// Dots left after the extension is cut are dropped too, so my.prog.obj becomes myprog. A name
// without a dot stays whole.
TEST(ObjectTitles, BaseNameStripping) {
    const std::pair<const char*, const char*> rows[] = {
        {"walk1.ba", "walk1"},   {"walking.", "walking"}, {"my.prog.obj", "myprog"},
        {"walk.obj", "walk"},    {"walk.bas", "walk"},    {"WALK.BAS", "WALK"},
        {"NoData!!", "NoData!!"}, {"a.b", "a"},
    };
    for (auto& [in, want] : rows) EXPECT_EQ(ObjectBaseName(in), QString::fromLatin1(want)) << in;
}

// The word Copy goes in before the first dot, which is why a.bas.bas gives "a Copy.bas.bas". An
// .obj title has no proposal, so callers must test the optional before they read it.
TEST(SaveAs, ProposedNames) {
    EXPECT_EQ(SaveAsDefaultName("walk.bas")->name, "walk Copy.bas");
    EXPECT_FALSE(SaveAsDefaultName("walk.bas")->roboscript);
    EXPECT_EQ(SaveAsDefaultName("a.bas.bas")->name, "a Copy.bas.bas");
    EXPECT_EQ(SaveAsDefaultName("x.rsf")->name, "x Copy.rsf");
    EXPECT_TRUE(SaveAsDefaultName("x.rsf")->roboscript);
    EXPECT_FALSE(SaveAsDefaultName("walk.obj").has_value());
}

TEST(SendQuestion, MessageAndSizeLabel) {
    // The closing bracket is the full-width U+FF09 while the opening one is plain ASCII; the
    // comparison is exact.
    EXPECT_EQ(SendConfirmMessage("walk.bas", 1234), QStringLiteral("Program:walk(Size:1234 Byte\uFF09"));
    // Unlike ObjectBaseName, this cuts at the first dot and drops all that follows.
    EXPECT_EQ(ProgramNameOfTitle("a.b.bas"), "a");
    EXPECT_EQ(ProgramNameOfTitle("nodot"), "nodot");
    EXPECT_EQ(ObjectSizeText(1234), "[Total: 1234 Byte]");
}

TEST(HexListing, RowsOffsetsAndText) {
    QByteArray b16;
    for (int i = 0; i < 16; ++i) b16.append(char(0x41 + i));
    EXPECT_EQ(MakeObjectHexString(b16), "[00000000] 41424344 45464748 494A4B4C 4D4E4F50   ABCDEFGHIJKLMNOP");
    QByteArray b17 = b16 + QByteArray("\x20", 1);
    const QStringList rows = MakeObjectHexString(b17).split('\r');
    ASSERT_EQ(rows.size(), 2);
    // Offsets are decimal: the second row starts at byte 16 and reads 00000016, not 00000010.
    EXPECT_TRUE(rows[1].startsWith("[00000016] 20"));
    EXPECT_TRUE(rows[1].endsWith("    ")) << "0x20 shows as a blank";
    // A short row pads its hex column to full width so that the text column stays aligned. With 1
    // byte instead of 16, only the text is shorter, by 15 characters.
    EXPECT_EQ(rows[1].size(), rows[0].size() - 15);
    // 0x7F passes through as it is, while 0x80 and the carriage return become dots; a raw return
    // would break the row.
    EXPECT_EQ(MakeObjectHexString(QByteArray("\x7F\x80\x0D", 3)).right(3), QStringLiteral("\x7F.."));
    EXPECT_EQ(MakeObjectHexString({}), "");
}

TEST(ResultRows, ErrorsFirstThenCautionsWithLineTexts) {
    const QString marker = "(Caution)";
    const BuildResultRows r = MakeResultRows({"SPEED ... (Caution)value", "GOTO error", "no line", "x (Caution) y (Caution)"},
                                             {3, 12, -1, 7}, marker);
    // Stops the test here if rows are missing, since the checks below index up to rows[3].
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.errors, 2);
    EXPECT_EQ(r.cautions, 2);
    EXPECT_EQ(r.rows[0].text, "12Line: GOTO error");
    EXPECT_EQ(r.rows[1].text, "no line");
    // A line number of -1 means no line: the row gets no "Line:" prefix and keeps -1 as its tag.
    EXPECT_EQ(r.rows[1].tag, -1);
    EXPECT_EQ(r.rows[2].text, "3Line: SPEED ... value");
    EXPECT_TRUE(r.rows[2].caution);
    EXPECT_EQ(r.rows[3].text, "7Line: x  y (Caution)") << "only the first marker is removed";
    EXPECT_TRUE(MakeResultRows({}, {}, marker).rows.isEmpty());
}
