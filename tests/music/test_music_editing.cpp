// The music editor's rules without its window.
#include <gtest/gtest.h>


#include "music/MusicBox.h"
#include "music/MusicEditing.h"

using namespace music;

TEST(MusicEditing, KeysWriteTheirNoteAfterTheOctaveInEffect) {
    // A case gives the text and caret before the key, the key's note, and the text and caret after
    // it.
    struct Case {
        const char* text;
        int caret;
        int note;
        const char* result;
        int resultCaret;
    };
    // An O mark is written when the note's octave differs from the one in effect at the caret,
    // which starts at 3 and also follows ">". A caret between "O" and its digit moves past the
    // digit first: "O5C" at 1 becomes "O5CC" with the caret at 3. Notes 22 and 108 have no text
    // and change nothing.
    const Case cases[] = {{"", 0, 60, "C", 1},          {"", 0, 72, "O4C", 3},        {"C", 1, 74, "CO4D", 4},
                          {"O5CD", 3, 72, "O5CO4CD", 6}, {"O5C", 1, 84, "O5CC", 3},    {">C", 2, 72, ">CC", 3},
                          {"O4", 2, 72, "O4C", 3},       {"C", 1, 108, "C", 1},        {"", 0, 22, "", 0},
                          {"C", 1, 62, "CD", 2}};
    for (const Case& c : cases) {
        const TextAndCaret r = InsertKeyNote(QString::fromLatin1(c.text), c.caret, c.note);
        EXPECT_EQ(r.text, QString::fromLatin1(c.result)) << c.text << " " << c.note;
        EXPECT_EQ(r.caret, c.resultCaret) << c.text << " " << c.note;
    }
    // A key and Play of the text it wrote sound alike.
    MusicBox box;
    TextAndCaret t{QString(), 0};
    // Each result is the next input, so the octave marks build on each other: the text becomes
    // CO4CO3C#O6BO0C. Parsing it must give back the pressed notes.
    for (int note : {60, 72, 61, 107, 24}) t = InsertKeyNote(t.text, t.caret, note);
    box.ParseLine(t.text);
    EXPECT_EQ(box.Pitch.mid(1), (QList<int>{60, 72, 61, 107, 24}));
}

TEST(MusicEditing, LabelsButtonsTempoAndApply) {
    // The second part is the time in milliseconds with three decimals, and a value below 1 loses
    // its leading zero.
    EXPECT_EQ(KeyLabel(61, 0.5), QStringLiteral("O3C#/.500"));
    EXPECT_EQ(KeyLabel(60, 250), QStringLiteral("O3C/250.000"));
    EXPECT_EQ(LengthButtonText(0), QStringLiteral("."));
    EXPECT_EQ(LengthButtonText(10), QStringLiteral(","));
    EXPECT_EQ(LengthButtonText(11), QStringLiteral("0"));
    EXPECT_EQ(LengthButtonText(4), QStringLiteral("4"));
    EXPECT_EQ(OctaveButtonText(6), QStringLiteral("O6"));
    // The leading number counts and its fraction is cut off; the result is held to 1 to 255. Text
    // without a number gives 1.
    const std::pair<const char*, int> tempos[] = {{"120", 120}, {"300", 255}, {"abc", 1}, {"120.9", 120},
                                                  {"0", 1},     {"-5", 1},    {" 77x", 77}};
    for (const auto& [text, t] : tempos) EXPECT_EQ(TempoFromText(QString::fromLatin1(text)), t) << text;
    // The BPMs a TEMPO can give run from 25 (TEMPO 1) to 1353 (TEMPO 255).
    const std::pair<const char*, double> bpms[] = {{"120", 120}, {"-5", 25},     {"0", 25},      {"99999", 1353},
                                                   {" 90.5 ", 90.5}, {".5e9", 25}, {"144x", 144}};
    for (const auto& [text, bpm] : bpms) EXPECT_EQ(TypedBpm(QString::fromLatin1(text)), bpm) << text;
    // Without a digit there is no BPM at all, unlike TempoFromText, which falls back to 1.
    for (const char* none : {"", "abc", ".", "-", "e5"}) EXPECT_FALSE(TypedBpm(QString::fromLatin1(none))) << none;
    EXPECT_EQ(TypedBpm(QString(400, QLatin1Char('9'))), 1353) << "a number too long for a double";
    // Typed text that stands for the value stays, trimmed of blanks. Text that was held to the
    // range or partly ignored is replaced by the value.
    EXPECT_EQ(BpmFieldText(QStringLiteral(" 90.5 "), 90.5), QStringLiteral("90.5"));
    EXPECT_EQ(BpmFieldText(QStringLiteral("99999"), 1353), QStringLiteral("1353"));
    EXPECT_EQ(BpmFieldText(QStringLiteral("144x"), 144), QStringLiteral("144"));
    // Blanks and line breaks leave the melody, and a carriage return separates the two statements.
    EXPECT_EQ(ApplyText(QStringLiteral("O4 C D\r\nE"), 130), QStringLiteral("TEMPO 130\rMUSIC \"O4CDE\""));
    EXPECT_EQ(DemonstrationMelody().count(QLatin1Char('\r')), 5);
}
