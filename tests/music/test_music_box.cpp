// MUSIC strings: parsing, the note timing on a clock the test advances, the
// tempo conversions, the note texts, and FluidSynth writing a WAV file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "music/FluidSynthPlayer.h"
#include "music/MusicBox.h"
#include "music/Tempo.h"
#include "music/syntax/MusicSyntax.h"

using namespace music;

namespace {

// Both lists hold the notes alone: parse() drops entry 0, so the first note is at index 0 here but
// at index 1 in the MusicBox.
struct Parsed {
    QList<int> pitch, duration;
};

// Builds a fresh box for each call, so an octave or length left in effect by one string cannot
// colour the next. mid(1) skips the entry that stands before the first note.
Parsed parse(const QString& text) {
    MusicBox box;
    box.ParseLine(text);
    return {box.Pitch.mid(1), box.Duration.mid(1)};
}

TEST(MusicParse, NotesOctavesAndLengths) {
    struct Case {
        const char* text;
        QList<int> pitch;
        QList<int> duration;  // empty: not checked
    };
    // With no O mark the octave is 3, and a pitch is 12 * octave + 24 + step: O4C is 48 + 24 = 72.
    // O7 and O9 sound like O6, while L goes below 0: four of them give octave -1, pitch 12. A
    // length digit n gives 1500 / n ms cut to whole ms in the rows for 4, 8 and 1, and 0 gives 93.
    // "8.C" is 187 * 1.5 = 280, from the already cut 187. "O10C" reads as O1 and then length 0,
    // and "(REST)" in capitals yields just its E.
    const Case cases[] = {
        {"CDE", {60, 62, 64}, {500, 500, 500}},
        {"O4C", {72}, {}},
        {"O0C", {24}, {}},
        {"O6B", {107}, {}},
        {"O7C", {96}, {}},
        {"O9C", {96}, {}},
        {"O3C>C<<C", {60, 72, 48}, {}},
        {"LLLLC", {12}, {}},
        {"LLLLLC", {0}, {}},
        {"MC", {96}, {}},
        {"C#D$E+F-", {61, 61, 65, 64}, {}},
        {"4C8D0E1F", {60, 62, 64, 65}, {375, 187, 93, 1500}},
        {"4.C", {60}, {562}},
        {"3..C", {60}, {750}},
        {"5.C", {60}, {444}},
        {"8.C", {60}, {280}},
        {"4]C]C[C", {60, 60, 60}, {562, 843, 562}},
        {"4[C", {60}, {250}},
        {"C P , (rest)", {60, 0, 0, 0}, {500, 500, 500, 500}},
        {"(REST)", {64}, {}},
        {"O10C", {36}, {93}},
        {"c d", {60, 62}, {}},
        {"C\tD", {60, 62}, {}},
        {"O\r\n4C", {72}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(QString::fromUtf8(c.text));
        EXPECT_EQ(p.pitch, c.pitch) << c.text;
        // An empty list marks a row whose lengths are not compared. The row for the empty string
        // is one of them, so there the pitch list alone is tested.
        if (!c.duration.isEmpty()) {
            EXPECT_EQ(p.duration, c.duration) << c.text;
        }
    }
    MusicBox box;
    box.ParseLine(QStringLiteral("C P"));
    // Entry 0 has velocity 0 and belongs to no note. The C gets 100 and the rest 0, which is how a
    // rest is told from a note when it is played.
    EXPECT_EQ(box.Velocity, (QList<int>{0, 100, 0}));
}

TEST(MusicParse, ALongRunOfLengtheningBracketsStopsAtTheSharedBound) {
    // Each "]" multiplies by 1.5; from 38 on the product passed INT_MAX.
    int capped = 500;
    while (capped < kMaxLength) capped = int(capped * 1.5);
    // 500 * 1.5^37 is about 1.64 billion and still fits an int, and one step more does not, so 37
    // and 38 sit on both sides of that edge. 5000 shows that a far longer run changes nothing
    // more.
    for (int run : {20, 37, 38, 60, 5000}) {
        const Parsed p = parse(QString(run, QLatin1Char(']')) + QStringLiteral("C[D"));
        ASSERT_EQ(p.duration.size(), 2) << run;
        EXPECT_GT(p.duration[0], 0) << run;
        EXPECT_LE(p.duration[0], capped) << run;
        // Shorter runs need only stay within the bound. From 60 on the length must equal it: the
        // first value at or above kMaxLength, reached from 500 by the same cut-off multiplication.
        if (run >= 60) EXPECT_EQ(p.duration[0], capped) << run;
        // The "[" before D divides the length that C really got. The brackets beyond the bound are
        // not remembered, so a single "[" already shortens the note.
        EXPECT_EQ(p.duration[1], int(p.duration[0] / 1.5)) << run;
    }
}

TEST(MusicParse, TheBlankSeparatedDialect) {
    MusicBox box;
    // Here a plain c is 72, not the 60 of ParseLine, and o+ lifts the following notes by 12. l8
    // halves 500 to 250, p4 is a rest of 500, and G after t60 lasts 1000, twice the length of p4
    // rather than of l8. i50 sets the velocity of what follows, and the x still adds an entry with
    // pitch 84.
    box.ParseLineX(QStringLiteral("c o+ c# l8 e- p4 t60 G i50 x"));
    EXPECT_EQ(box.Pitch.mid(1), (QList<int>{72, 85, 87, 0, 91, 84}));
    EXPECT_EQ(box.Duration.mid(1), (QList<int>{500, 500, 250, 500, 1000, 1000}));
    EXPECT_EQ(box.Velocity.mid(1), (QList<int>{100, 100, 100, 0, 100, 50}));
    // Clears the six entries of the line above, so that the lists below hold just the two added
    // names, again after entry 0.
    box.ClearAll();
    box.curOctave = 5;
    box.AddNameX(QStringLiteral("A"), 100, 10);
    box.AddNameX(QStringLiteral("C"), 100, 10);
    // A lies three below the C of the same octave number, not nine above it: with octave 5 that is
    // 69 for A and 72 for C.
    EXPECT_EQ(box.Pitch.mid(1), (QList<int>{12 * 5 - 3 + 12, 12 * 5 + 12}));
}

TEST(MusicText, NotesAreWrittenInTheOctaveThePlayerSoundsThemIn) {
    // The octave is note / 12 - 2 in whole numbers: 107 / 12 is 8, so O6, and 21 / 12 is 1, so
    // O-1.
    const std::tuple<int, const char*, const char*> cases[] = {
        {60, "O3", "C"}, {61, "O3", "C#"}, {107, "O6", "B"}, {21, "O-1", "A"}, {24, "O0", "C"}};
    for (const auto& [note, octave, name] : cases) {
        EXPECT_EQ(NoteOctaveText(note), QString::fromLatin1(octave)) << note;
        EXPECT_EQ(NoteNameText(note), QString::fromLatin1(name)) << note;
        // Pitches 24 to 107 are those from O0C to O6B, which the parser can read back. Note 21 has
        // a text to show, O-1A, but is left out of the round trip.
        if (note >= 24 && note <= 107) {
            EXPECT_EQ(parse(NoteText(note)).pitch, QList<int>{note}) << note;
        }
    }
    ASSERT_EQ(InstrumentNames().size(), 128);
}

TEST(MusicTempo, ConversionsFollowThePolynomial) {
    // The speed has a floor of 0.1, which both TEMPO 0 and TEMPO 1 reach although their BPMs
    // differ (20 and 25). The table gives four decimals, hence the tolerance of 0.00005 below.
    const std::tuple<double, int, double> tempos[] = {{0, 20, 0.1},         {1, 25, 0.1},
                                                      {50, 83, 0.2015},     {100, 111, 0.6212},
                                                      {120, 134, 0.8931},   {130, 144, 0.9970},
                                                      {150, 163, 1.1760},   {200, 278, 1.9468},
                                                      {255, 1353, 4.2317}};
    for (const auto& [tempo, bpm, speed] : tempos) {
        EXPECT_EQ(CalcTEMPO2BPM(tempo), bpm) << tempo;
        EXPECT_NEAR(CalcTEMPO2NoteSpeed(tempo), speed, 0.00005) << tempo;
    }
    // The BPM is rounded before its TEMPO is looked up: 83.7 counts as 84 and gives 57, and 143.5
    // counts as 144 and gives 130. Values outside the curve end at 1 or 255. The way back is not
    // exact: TEMPO 50 has BPM 83, but BPM 83 gives TEMPO 33.
    const std::pair<double, int> bpms[] = {{20, 1},    {20.69, 1},  {25.5, 2},   {120, 108},   {144, 130},
                                           {83, 33},   {84, 57},    {2000, 255}, {1354, 255},  {83.7, 57},
                                           {119.5, 108}, {143.5, 130},
                                           // a MIDI tempo of 416,666 us, shown as BPM 144, went to 129 (BPM 143)
                                           {60000000.0 / 416666, 130}, {25.01, 1}};
    for (const auto& [bpm, tempo] : bpms) EXPECT_EQ(CalcBPM2TEMPO(bpm), tempo) << bpm;
    EXPECT_DOUBLE_EQ(CalcBPM2NoteSpeed(77), 0.1);
    EXPECT_NEAR(CalcBPM2NoteSpeed(100), 0.4705, 0.00005);
}

// A box on a clock the test moves; each step is what the timer would do.
class Timeline : public ::testing::Test {
protected:
    void SetUp() override {
        box.setPlayer(&player);
        // The box reads the raw time, the player the time since start, so the recorded calls count
        // from the beginning of the play. Both lambdas read the members when called, so changing
        // now or start is enough to move them.
        box.setClock([this] { return now; });
        player.clock = [this] { return now - start; };
    }
    // Sets the time to ms after start, it does not add to it, and then does one timer step by
    // hand. No real time passes, so a test can stop a tenth of a millisecond before a note ends.
    void advanceTo(double ms) {
        now = start + qint64(std::llround(ms * 1000));
        if (box.tim) box.tim->step();
    }
    // Writes the recorded calls as one line, in order, such as "on60@0 off60@375" with times in
    // ms. A call with velocity 0 is printed as off, whichever note it names.
    QString calls() const {
        QStringList out;
        for (const auto& c : player.calls)
            out << (c.velocity ? QStringLiteral("on%1@%2") : QStringLiteral("off%1@%2"))
                       .arg(c.note)
                       .arg(c.atMicroseconds / 1000.0);
        return out.join(QLatin1Char(' '));
    }
    qint64 start = 5'000'000;
    qint64 now = 5'000'000;
    RecordingNotePlayer player;
    // Declared after the player it points to, so it is destroyed first and the player outlives it.
    MusicBox box;
};

TEST_F(Timeline, NotesEndWhenTheirTimeIsOverAndThePlayEndsOnce) {
    QSignalSpy done(&box, &MusicBox::DonePlaying);
    box.ParseLine(QStringLiteral("4C8D"));
    box.Play();
    EXPECT_TRUE(box.isPlaying);
    // C lasts 375 ms and D 187, so the ends are at 375 and 562. The steps at 374.9 and 561 come
    // just before an end and must send nothing.
    advanceTo(374.9);
    advanceTo(375);
    advanceTo(561);
    advanceTo(562);
    EXPECT_EQ(calls(), QStringLiteral("on60@0 off60@375 on62@375 off62@562"));
    EXPECT_FALSE(box.isPlaying);
    EXPECT_EQ(done.count(), 1);
    advanceTo(900);
    EXPECT_EQ(done.count(), 1);
}

TEST_F(Timeline, SpeedDividesTheLengthsAndChangesTheSoundingNote) {
    box.SetSpeed(2.0);
    box.ParseLine(QStringLiteral("4C8D"));
    box.Play();
    advanceTo(187.5);
    advanceTo(281);
    EXPECT_EQ(calls(), QStringLiteral("on60@0 off60@187.5 on62@187.5 off62@281"));
    player.calls.clear();
    // A speed of zero or below is ignored and the last good one stays; lengths are divided by the
    // speed, so 0 could not be used.
    box.SetSpeed(0);
    box.SetSpeed(-1);
    EXPECT_EQ(box.Speed, 2.0);

    box.SetSpeed(1.0);
    // Moves the origin to the present, so the times of the second play begin at 0 again.
    start = now;
    box.Play();
    advanceTo(100);
    // The new speed covers the whole sounding note, not just what is left of it: C ends at 375 / 2
    // = 187.5. Halving the remaining 275 ms would end it at 237.5.
    box.SetSpeed(2.0);
    advanceTo(187.5);
    EXPECT_TRUE(calls().startsWith(QStringLiteral("on60@0 off60@187.5 on62@187.5"))) << calls().toStdString();
}

TEST_F(Timeline, StopSilencesAtOnceWithoutDonePlaying) {
    QSignalSpy done(&box, &MusicBox::DonePlaying);
    box.Stop();  // before any play: nothing
    box.ParseLine(QStringLiteral("4C8D"));
    box.Play();
    box.Play();  // a second play while playing is one play
    advanceTo(100);
    box.Stop();
    EXPECT_EQ(calls(), QStringLiteral("on60@0 off60@100"));
    EXPECT_FALSE(box.isPlaying);
    advanceTo(1000);
    EXPECT_EQ(done.count(), 0);
}

TEST_F(Timeline, StopAfterTheNoteTimeIsOverStillEndsThePlay) {
    QSignalSpy done(&box, &MusicBox::DonePlaying);
    box.ParseLine(QStringLiteral("4C8D4E"));
    box.Play();
    // The timer is late: the first note's time is over when the stop comes.
    now = start + 380'000;
    box.Stop();
    // The stop at 380 finds C's 375 ms over, so the play first moves on to D and then silences D
    // in the same moment. E must not follow, which the later step to 2000 checks.
    EXPECT_EQ(calls(), QStringLiteral("on60@0 off60@380 on62@380 off62@380"));
    EXPECT_FALSE(box.isPlaying);
    advanceTo(2000);
    EXPECT_EQ(calls(), QStringLiteral("on60@0 off60@380 on62@380 off62@380"));
    EXPECT_EQ(done.count(), 0);
}

TEST_F(Timeline, RestsSendNoNoteOffAndEmptyListsEndOnTheNextTurn) {
    box.ParseLine(QStringLiteral("C,D"));
    box.Play();
    advanceTo(500);
    advanceTo(1000);
    advanceTo(1500);
    // The rest begins with note 0 at velocity 0, printed as off0@500, and nothing is sent when it
    // ends at 1000.
    EXPECT_EQ(calls(), QStringLiteral("on60@0 off60@500 off0@500 on62@1000 off62@1500"));

    player.calls.clear();
    QSignalSpy done(&box, &MusicBox::DonePlaying);
    box.ParseLine(QString());
    box.Play();
    // An empty melody does not report its end from inside Play(). The signal comes once the event
    // loop runs, so a caller can finish its own work after Play() first.
    EXPECT_EQ(done.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 1000);
    EXPECT_EQ(calls(), QStringLiteral("off0@1500"));
}

TEST_F(Timeline, ANewParseDuringThePlayNeverReadsPastTheLists) {
    QSignalSpy done(&box, &MusicBox::DonePlaying);
    box.ParseLine(QStringLiteral("CD"));
    box.Play();
    advanceTo(500);  // D sounds now
    // D is the second note, but the new lists hold a single one. The next step ends the play at
    // 600, before D's time is over at 1000, and still sends the note-off for 62, the note that
    // really sounds.
    box.ParseLine(QStringLiteral("C"));
    advanceTo(600);
    EXPECT_FALSE(box.isPlaying);
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(calls(), QStringLiteral("on60@0 off60@500 on62@500 off62@600"));
}

TEST_F(Timeline, APitchOutsideTheMidiRangeSoundsAsARest) {
    box.ParseLine(QStringLiteral("MHHHHHC"));  // far above note 127
    box.Play();
    advanceTo(500);
    for (const auto& c : player.calls) EXPECT_TRUE(c.note >= 0 && c.note <= 127) << c.note;
    EXPECT_FALSE(box.isPlaying);
    box.setInstrument(0);
    // Instruments count from 1 to 128. 0 and 129 are dropped without reaching the player, so 7 is
    // the one entry recorded.
    box.setInstrument(129);
    box.setInstrument(7);
    EXPECT_EQ(player.instruments, QList<int>{7});
}

// Gives the root mean square of the 16-bit samples as a measure of loudness: 0 for a file without
// samples, -1 if it cannot be opened or has no "data" chunk.
double rmsOfWav(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray data = f.readAll();
    const qsizetype at = data.indexOf("data");
    if (at < 0) return -1;
    // The samples start 8 bytes after the tag is found: four for "data" itself and four for the
    // chunk's length.
    const auto* samples = reinterpret_cast<const qint16*>(data.constData() + at + 8);
    const qsizetype n = (data.size() - at - 8) / 2;
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i) sum += double(samples[i]) * samples[i];
    return n ? std::sqrt(sum / double(n)) : 0;
}

TEST(FluidSynthOutput, AMelodySoundsInTheFileAndTheInstrumentReachesTheChannel) {
    if (FluidSynthPlayer::defaultSoundFont().isEmpty()) GTEST_SKIP() << "no General MIDI sound font installed";
    QTemporaryDir dir;
    auto render = [&](const QString& text, const QString& name, int* program) {
        const QString wav = dir.filePath(name);
        FluidSynthPlayer::configure({QString(), QStringLiteral("file"), wav});
        {
            // Player and box live in an inner block, so both are gone before shutDown(), and the
            // file is read after that. The box comes second and therefore goes first.
            FluidSynthPlayer player;
            MusicBox box(&player);
            // Instruments count from 1 and the synthesizer's programs from 0, so 117 must show up
            // as program 116. Instrument 1 is then set for the melody itself.
            box.setInstrument(117);
            if (program) *program = player.currentProgram();
            box.setInstrument(1);
            box.ParseLine(text);
            // Three notes of 500 ms at speed 4 take 375 ms of real time, since this play runs on
            // the real clock.
            box.SetSpeed(4.0);
            QSignalSpy done(&box, &MusicBox::DonePlaying);
            box.Play();
            EXPECT_TRUE(done.wait(20000));
            QTest::qWait(200);
        }
        FluidSynthPlayer::shutDown();
        return rmsOfWav(wav);
    };
    int program = -1;
    const double melody = render(QStringLiteral("O4CDE"), QStringLiteral("melody.wav"), &program);
    const double silence = render(QString(), QStringLiteral("empty.wav"), nullptr);
    EXPECT_EQ(program, 116);
    // The empty melody is rendered by the same steps and gives the level to compare with. The + 1
    // keeps the threshold at 10 or more even when that file is pure silence.
    EXPECT_GT(melody, 10 * (silence + 1)) << melody << " vs " << silence;
}

}  // namespace
