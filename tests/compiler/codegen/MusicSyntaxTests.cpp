// The shared MUSIC reader as the music tools and the player see it.
#include <gtest/gtest.h>

#include "music/syntax/MusicSyntax.h"

// Checks the two steps of reading a melody: rewriting text to one spelling per symbol, and turning
// text into events with length, pitch and position. Rewriting drops quotes and blanks and respects
// case, so (rest) becomes P but (REST) stays.
TEST(MusicSyntax, RewriteMapsAliasesToOneSpelling) {
    EXPECT_EQ(music::RewriteMusicText(QStringLiteral("\"C+ D- (rest), >E<M m\"")).toStdString(), "C#D$PPHELm");
    EXPECT_EQ(music::RewriteMusicText(QStringLiteral("(REST)")).toStdString(), "(REST)");
}

TEST(MusicSyntax, EventsCarryLengthPitchRestAndPosition) {
    // A length counts for the notes behind it: "8." follows C, which keeps 24, and gives D# 18.
    // Pitch is octave times 12 plus the semitone, so D# is 48 + 3. Positions are zero-based
    // indexes into the text.
    const QList<music::MusicEvent> e = music::ReadMusic(QStringLiteral("O4C8.D#P"));
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0].length, 24);
    EXPECT_EQ(e[0].pitch, 48);
    EXPECT_EQ(e[0].position, 2);
    EXPECT_EQ(e[1].length, 18);
    EXPECT_EQ(e[1].pitch, 51);
    EXPECT_FALSE(e[1].rest);
    EXPECT_TRUE(e[2].rest);
    EXPECT_EQ(e[2].pitch, music::kRestPitch);
    EXPECT_EQ(e[2].position, 7);
}

TEST(MusicSyntax, OctaveAndLengthStartAfreshForEveryText) {
    // The result is dropped on purpose; the call would only matter if octave 6 or its length
    // leaked into the next one.
    music::ReadMusic(QStringLiteral("O6 1 C"));
    const QList<music::MusicEvent> e = music::ReadMusic(QStringLiteral("C"));
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].length, music::kStartLength);
    EXPECT_EQ(e[0].pitch, music::kStartOctave * 12);
}

// A long run of "]" multiplied the length past the int range.
TEST(MusicSyntax, LengtheningRunDoesNotOverflow) {
    const QList<music::MusicEvent> e = music::ReadMusic(QStringLiteral("1") + QString(200, QLatin1Char(']')) + QStringLiteral("C"));
    ASSERT_EQ(e.size(), 1);
    EXPECT_GT(e[0].length, 255);
    EXPECT_LE(e[0].length, music::kMaxLength * 3 / 2);
}
