// Word lists, command words and text conversion between file and memory form.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/core/TextUtilModule.h"
#include "app/core/dazaRorirUtil.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

using namespace TextUtilModule;
using dazaRorirUtil::InWordList;

// Pins the text helpers the program shares: word lists and the command list built from a resource,
// conversion between Shift JIS files and text in memory, the font menu, the settings folder and
// the message dialog. In memory a line ends in CR, in a file in CR LF, and the conversions are
// checked both singly and as a round trip. The folder and dialog tests put a temporary folder and
// a recording sink in place of the real ones and reset them at the end, as both are shared by the
// process.
TEST(WordLists, SizesAndWholeWordMembership) {
    // Lengths are pinned beside word counts, so a changed letter or separator shows even when the
    // number of words stays the same.
    EXPECT_EQ(gColorCmd.size(), 1018);
    EXPECT_EQ(WordsOf(gColorCmd).size(), 98);
    EXPECT_EQ(gColorIFFOR.size(), 78);
    EXPECT_EQ(WordsOf(gColorIFFOR).size(), 8);
    EXPECT_EQ(gColor2000.size(), 120);
    EXPECT_EQ(WordsOf(gColor2000).size(), 11);
    EXPECT_TRUE(WordsOf(gColorCmd).contains("-"));
    EXPECT_EQ(gDIV.size(), 15);
    EXPECT_EQ(gDIVN.size(), 5);
    EXPECT_EQ(gDIVC.size(), 8);

    // Rows such as ELS in ELSE and RX in ERX would pass a plain substring search; a word has to
    // match whole, though its case does not matter.
    struct Row {
        const QString* list;
        const char* word;
        bool in;
    } rows[] = {
        {&gColorIFFOR, "ELSE", true}, {&gColorIFFOR, "ELS", false}, {&gColorIFFOR, "else", true},
        {&gColorCmd, "IN", true},     {&gColorCmd, "INI", false},   {&gColorCmd, "MOVE", true},
        {&gColorCmd, "MOVEPOS", true}, {&gColorCmd, "MOVE24", true}, {&gColorIFFOR, "TO", true},
        {&gColor2000, "RX", true},    {&gColorCmd, "ERX", true},    {&gColorCmd, "RX", false},
    };
    for (const Row& r : rows) EXPECT_EQ(InWordList(*r.list, QString::fromLatin1(r.word)), r.in) << r.word;
}

TEST(CommandWords, BuiltFromFirstTabField) {
    EXPECT_EQ(dazaRorirUtil::MakeCmdAll("MOVE\tmotor\tx\r\nSPEED\tmotor"), "<--MOVE--><--SPEED-->");
    // A line end after the last command leaves an empty line, which becomes an empty entry. The
    // shipped list must therefore stop without one, as the next test checks.
    EXPECT_EQ(dazaRorirUtil::MakeCmdAll("MOVE\tx\r\n"), "<--MOVE--><---->");
    EXPECT_EQ(dazaRorirUtil::MakeCmdAll(""), "");
}

TEST(CommandWords, ShippedListHoldsEveryKeyword) {
    dazaRorirUtil::SetCmdAll();
    const QString first = dazaRorirUtil::gCmdAll;
    dazaRorirUtil::SetCmdAll();
    EXPECT_EQ(dazaRorirUtil::gCmdAll, first) << "a second read must not double the list";
    for (const QString& list : {gColorCmd, gColorIFFOR, gColor2000}) {
        for (const QString& w : WordsOf(list)) {
            // The colour list holds operators such as "-" as words, and those are not in the
            // command list.
            if (w.size() == 1 && gDIVC.contains(w)) continue;  // operator characters are no names
            EXPECT_TRUE(InWordList(first, w)) << w.toStdString();
        }
    }
    for (const char* w : {"RETURN", "ELSEIF", "MOTORIN", "GOTOAUTO", "ACTION", "REMARK", "MININ"})
        EXPECT_TRUE(InWordList(first, QString::fromLatin1(w))) << w;
    EXPECT_FALSE(first.contains("<---->")) << "the resource must not end in an empty line";
}

TEST(TextConversion, LineEndsBothWays) {
    const QByteArray file = "A\r\nB\nC\rD";
    // CR LF has to count as one line end; taken as two, it would add an empty line.
    EXPECT_EQ(SJIStoUTF8MacEOL(file), "A\rB\rC\rD");
    const FileBytes out = UTF8toSJISWinEOL(QStringLiteral("A\r\nB\nC\rD"));
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.bytes, QByteArray("A\r\nB\r\nC\r\nD"));
    EXPECT_EQ(SJIStoUTF8MacEOL(""), "");
    EXPECT_TRUE(UTF8toSJISWinEOL(QString()).bytes.isEmpty());
}

TEST(TextConversion, ShiftJisRoundTripIsByteExact) {
    // The six bytes are the three katakana in Shift JIS, two bytes each. The text below mixes CR,
    // LF and CR LF, and each must come out as CR LF.
    const QByteArray want = QByteArray::fromHex("836583588367") + "\r\nA\r\nB\r\n";
    const FileBytes out = UTF8toSJISWinEOL(QStringLiteral("テスト\rA\nB\r\n"));
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.bytes.toHex(' '), want.toHex(' '));
    EXPECT_EQ(SJIStoUTF8MacEOL(want), QStringLiteral("テスト\rA\rB\r"));

    // Text with half-width katakana, kanji, a yen-free backslash and CP932 extras.
    const QString text = QStringLiteral("' 歩行プログラム ｱｲｳ \\ ~ ①Ⅱ\rMOVE G6A, 100");
    const FileBytes enc = UTF8toSJISWinEOL(text);
    ASSERT_TRUE(enc.ok);
    EXPECT_EQ(SJIStoUTF8MacEOL(enc.bytes), text);
    // Going back to bytes as well shows that a file opened and saved unchanged stays the same byte
    // for byte.
    EXPECT_EQ(UTF8toSJISWinEOL(SJIStoUTF8MacEOL(enc.bytes)).bytes, enc.bytes);
}

TEST(TextConversion, UnencodableCharacterIsReportedNotWrittenAsUtf8) {
    const FileBytes out = UTF8toSJISWinEOL(QStringLiteral("OK 😀 é"));
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.bytes.isEmpty());
    // The index counts from 0, so "OK " puts the first bad character at 3. The search goes on past
    // it, so the caller can name both characters at once, while no partial bytes are returned.
    EXPECT_EQ(out.badIndex, 3);
    EXPECT_TRUE(out.badChars.contains(QStringLiteral("😀")));
    EXPECT_TRUE(out.badChars.contains(QStringLiteral("é")));
}

TEST(TextConversion, InvalidShiftJisBytesAreFlagged) {
    // The length is given, and the lone lead byte is the last one, at offset 2. The text before it
    // is still returned, so a damaged file can be shown with a warning.
    const FileText t = SJISFileToText(QByteArray("AB\x81", 3));  // lead byte with no trail byte
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.badOffset, 2);
    EXPECT_TRUE(t.text.startsWith("AB"));
}

TEST(TextConversion, ToUTF8GuessesTheEncoding) {
    const QString jp = QStringLiteral("ロボット");
    EXPECT_EQ(dazaRorirUtil::ToUTF8(UTF8toSJISWinEOL(jp).bytes), jp);
    EXPECT_EQ(dazaRorirUtil::ToUTF8(jp.toUtf8()), jp);
    EXPECT_EQ(dazaRorirUtil::ToUTF8("plain"), "plain");
}

TEST(FontLists, FixedAndProportionalGroups) {
    // Stands in for real font measuring: a Mono family is 10 wide per character, while the others
    // give 30 or 90 depending on the first letter, which marks them as proportional.
    auto width = [](const QString& family, const QString& text) {
        return family.startsWith("Mono") ? 10.0 * text.size() : (text.startsWith('i') ? 30.0 : 90.0);
    };
    SetFontList({"Sans", "Mono A", "Serif", "Mono B"}, width);
    EXPECT_EQ(gFontList, QStringList({"System", "-", "Mono A", "Mono B", "-", "Sans", "Serif"}));
    EXPECT_EQ(gFontProp, QStringList({"Mono A", "Mono B"}));
    SetFontList({"Sans"}, width);
    // With no fixed font the group between the two separators is empty, but both separators stay.
    EXPECT_EQ(gFontList, QStringList({"System", "-", "-", "Sans"}));
    EXPECT_TRUE(gFontProp.isEmpty());
}

TEST(SettingsFolder, CreatedOnFirstUseAndReturnedAfter) {
    QTemporaryDir home;
    // The folder does not exist yet, so its parent has to be created along with it.
    const QString prefs = home.filePath("prefs");
    platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, prefs);
    const QString folder = dazaRorirUtil::GetTaviskPreferFolder();
    EXPECT_EQ(folder, QDir(prefs).filePath("Tavisk Utilities"));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(dazaRorirUtil::GetTaviskPreferFolder(), folder);
    platform::SpecialFolders::clearOverrides();
}

TEST(MessageDialog, AnswersAreNormalised) {
    auto& sink = platform::recordingUiSink();
    sink.reset();
    // The sink hands out one answer per dialog in this order; the 7 is no button and must come
    // back as 0.
    sink.answers = {1, 0, 2, 7};
    EXPECT_EQ(dazaRorirUtil::MsgDlg(0, "OK", "", "", "m", "", "t"), 1);
    EXPECT_EQ(dazaRorirUtil::MsgDlg(1, "OK", "Cancel", "", "m", "", "t"), 0);
    EXPECT_EQ(dazaRorirUtil::MsgDlg(3, "Yes", "Cancel", "No", "m", "e", "t"), 2);
    EXPECT_EQ(dazaRorirUtil::MsgDlg(3, "Yes", "Cancel", "No", "m", "e", "t"), 0) << "unknown answers are cancel";
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(sink.messages.size(), 4);
    EXPECT_EQ(sink.messages[2].alternateCaption, "No");
    EXPECT_EQ(sink.messages[2].explanation, "e");
    sink.reset();
}
