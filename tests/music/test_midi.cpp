// Standard MIDI Files: the reader and the conversion to MUSIC strings.
#include <gtest/gtest.h>

#include "MidiFixtures.h"
#include "music/MidiConvert.h"
#include "music/QorMidi.h"

using namespace music;
using namespace midifixture;

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// The melody ends with a five-byte note-off and a four-byte end of track. chopped(5) takes the end
// and the note-off's last byte; chopped(4) takes just the end and still counts as cut, because the
// chunk's length promises four more bytes. A complete chunk that merely lacks its end-of-track
// event does not count.
TEST(MidiReader, TracksCutShortAreTold) {
    const QByteArray melody = notes({{0, 480, 60}, {480, 960, 62}});
    const struct {
        const char* what;
        QByteArray bytes;
        QList<int> cut;
    } rows[] = {
        {"whole", file(1, {notes({}), melody}), {}},
        {"file ends inside an event", file(1, {notes({}), melody}).chopped(5), {1}},
        {"file ends between two events", file(0, {melody}).chopped(4), {0}},
        {"file ends inside a meta event's data", file(0, {track(hex("00FF0305") + "Me")}), {0}},
        {"chunk ends inside an event, file goes on", file(1, {track(hex("00903C")), melody}), {0}},
        {"chunk without end of track", file(0, {track(hex("00903C64"))}), {}},
        {"empty chunk", file(1, {track({}), melody}), {}},
    };
    for (const auto& r : rows) EXPECT_EQ(QorMidiClass(r.bytes).CutTracks(), r.cut) << r.what;
}

// Each byte adds seven bits, high bits first: 81 00 is 1 * 128 + 0 = 128. A successful read leaves
// pos just behind the number.
TEST(MidiReader, VariableLengthNumbersHaveAtMostFourBytes) {
    const std::pair<const char*, quint32> cases[] = {
        {"00", 0}, {"7F", 127}, {"8100", 128}, {"FF7F", 16383}, {"818000", 16384}};
    for (const auto& [bytes, value] : cases) {
        const QByteArray d = hex(bytes);
        qsizetype pos = 0;
        quint32 v = 0;
        ASSERT_TRUE(ReadVarLen(d, pos, d.size(), &v)) << bytes;
        EXPECT_EQ(v, value) << bytes;
        EXPECT_EQ(pos, d.size());
    }
    const QByteArray five = hex("8181818101");
    qsizetype pos = 0;
    quint32 v = 0;
    EXPECT_FALSE(ReadVarLen(five, pos, five.size(), &v));
    // The five-byte number stands where the second event's delta time belongs, so only the note-on
    // before it remains.
    const QorMidiClass f(file(0, {track(hex("00903C64") + five + hex("803C00"))}));
    ASSERT_EQ(f.mTrack.size(), 1);
    EXPECT_EQ(f.mTrack[0].mEvent.size(), 1) << "the long number ends the track and keeps what was read";
}

TEST(MidiReader, EventsRunningStatusAndChunks) {
    // The third event, 60 3C 00, has no status byte and reuses 0x90. Its delta 0x60 is 96 ticks,
    // and mPosition sums the deltas, hence 0, 0, 96, 96.
    const QorMidiClass f(file(1, {track(hex("00C005" "00903C64" "603C00" "00FF2F00"))}));
    ASSERT_TRUE(f.isMidiFile);
    EXPECT_EQ(f.mFormat, 1);
    EXPECT_EQ(f.mDeltatime, 480);
    ASSERT_EQ(f.mTrack.size(), 1);
    const auto& ev = f.mTrack[0].mEvent;
    ASSERT_EQ(ev.size(), 4);
    EXPECT_EQ(ev[0].mNote, 5);
    EXPECT_EQ(ev[1].mVerosity, 100);
    EXPECT_EQ(ev[2].mEvent, 0x90);
    EXPECT_EQ(ev[2].mVerosity, 0);
    QList<quint32> positions, ids;
    for (const auto& e : ev) {
        positions << e.mPosition;
        ids << e.mId;
    }
    EXPECT_EQ(positions, (QList<quint32>{0, 0, 96, 96}));
    EXPECT_EQ(ids, (QList<quint32>{0, 1, 2, 3}));
    EXPECT_EQ(f.mTrack[0].mHasMidi, 3);
    EXPECT_EQ(f.mTrack[0].mHasMeta, 1);

    const QorMidiClass name(file(0, {track(hex("00FF0305") + "Melod" + hex("00FF2F00"))}));
    EXPECT_EQ(name.mTrack[0].mEvent[0].mData, QByteArray("Melod"));
    EXPECT_EQ(name.mTrack[0].mEvent[0].meta(), 3);

    // A meta event does not give its status to the data byte after it.
    const QorMidiClass running(file(0, {track(hex("00903C64" "00FF0300" "603C00" "00FF2F00"))}));
    ASSERT_GE(running.mTrack[0].mEvent.size(), 3);
    EXPECT_EQ(running.mTrack[0].mEvent[2].mEvent, 0x90);
    EXPECT_EQ(running.mTrack[0].mEvent[2].mVerosity, 0);
    EXPECT_EQ(running.mTrack[0].mEvent[2].mPosition, 96u);

    QByteArray header7 = file(0, {});
    // Byte 7 is the low byte of the header length: 7 bytes are declared where 6 follow.
    header7[7] = 7;
    EXPECT_TRUE(QorMidiClass(header7).mTrack.isEmpty());
    EXPECT_TRUE(QorMidiClass(file(0, {})).mTrack.isEmpty()) << "a file that ends after its header";
    // The header declares three chunks, but the one of unknown type is passed over by its length
    // and does not become a track.
    const QByteArray foreign = "XFOO" + be32(3) + "abc";
    const QorMidiClass skipped(file(1, {notes({{0, 480, 60}}), foreign, notes({{0, 480, 62}})}));
    EXPECT_EQ(skipped.mTrack.size(), 2);
    // FF FF FF 7F declares 0x0FFFFFFF bytes where 40 exist: mData holds what is there, mDataSize
    // keeps the declared number.
    const QorMidiClass huge(file(0, {track(hex("00FF01") + hex("FFFFFF7F") + QByteArray(40, 'x'))}));
    ASSERT_EQ(huge.mTrack.size(), 1);
    EXPECT_EQ(huge.mTrack[0].mEvent[0].mData.size(), 40);
    EXPECT_EQ(huge.mTrack[0].mEvent[0].mDataSize, 0x0FFFFFFFu);
}

// Takes fixture bytes through the reader and the converter and returns the MUSIC text. If out is
// given, the whole result is assigned to it, so one MidiConversion can serve several calls without
// keeping old flags.
QString convert(const QList<QByteArray>& tracks, int channel = 0, double n = 1, MidiConversion* out = nullptr,
                int trackIndex = 0) {
    const MidiConversion c = Convert2RbMusic(QorMidiClass(file(1, tracks)), trackIndex, channel, n);
    if (out) *out = c;
    return c.music;
}

// With 480 ticks to a quarter, 480 is written 4, 960 is 2 and 240 is 8; a comma is a rest. Length
// and octave are written only where they change: the rest from 960 to 1440 still has length 4, and
// pitch 72 needs O4 after pitch 60 gave O3.
TEST(MidiConversion, TheWorkedExample) {
    MidiConversion c;
    EXPECT_EQ(convert({notes({{0, 480, 60}, {480, 960, 62}, {1440, 2400, 64}, {2400, 2640, 67}, {2640, 3120, 72}})},
                      0, 1, &c),
              QStringLiteral("4O3CD,2E8G4O4C"));
    EXPECT_EQ(c.bpmText, QStringLiteral("120"));
    EXPECT_FALSE(c.includeZero);
    EXPECT_FALSE(c.movedOctaves);
    EXPECT_TRUE(c.program.isEmpty());
}

// Neighbouring lengths meet halfway, a tie going to the longer: between 480 (4) and 360 (8.), 420
// becomes 4 and 419 becomes 8. with its dot. The shortest length, 0, is 120 ticks, so 59 is under
// half of it and vanishes. What exceeds a whole note of 1920 becomes a further note: 2000 leaves
// 80, nearest to 120, hence 1 and then 0.
TEST(MidiConversion, LengthsGoToTheNearestWritableLength) {
    const std::tuple<quint32, const char*, bool> cases[] = {
        {480, "4O3C", false}, {478, "4O3C", false}, {420, "4O3C", false}, {419, "8.O3C", false},
        {200, "0.O3C", true}, {120, "0O3C", true},  {59, "", false},      {2000, "1O3C0C", true},
        {2200, "1O3C8C", false}, {3840, "1O3CC", false}};
    for (const auto& [ticks, text, zero] : cases) {
        MidiConversion c;
        EXPECT_EQ(convert({notes({{0, ticks, 60}})}, 0, 1, &c), QString::fromLatin1(text)) << ticks;
        EXPECT_EQ(c.includeZero, zero) << ticks;
    }
    const std::pair<quint32, const char*> gaps[] = {{480, "4O3C,D"}, {960, "4O3C2,4D"}, {50, "4O3CD"}};
    for (const auto& [gap, text] : gaps)
        EXPECT_EQ(convert({notes({{0, 480, 60}, {480 + gap, 960 + gap, 62}})}), QString::fromLatin1(text)) << gap;
}

// A later note-on ends the note before it: C is cut at 400 ticks, nearer to 360 (8.) than to 480.
// Pitch 60 is O3C, which puts O0C at 24 and O6G at 103, so pitches 0 and 127 each move by two
// octaves.
TEST(MidiConversion, OneVoiceAndOctavesThePlayerReaches) {
    EXPECT_EQ(convert({notes({{0, 480, 60}, {0, 480, 64}})}), QStringLiteral("4O3E"));
    EXPECT_EQ(convert({notes({{0, 480, 60}, {400, 880, 62}})}), QStringLiteral("8.O3C4D"));
    EXPECT_EQ(convert({notes({{0, 480, 60}, {480, 960, 64}, {960, 1440, 67}}, 0)}, 1), QString()) << "other channel";
    MidiConversion c;
    EXPECT_EQ(convert({notes({{0, 480, 0}})}, 0, 1, &c), QStringLiteral("4O0C"));
    EXPECT_TRUE(c.movedOctaves);
    EXPECT_EQ(convert({notes({{0, 480, 61}})}, 0, 1, &c), QStringLiteral("4O3C#"));
    EXPECT_FALSE(c.movedOctaves);
    EXPECT_EQ(convert({notes({{0, 480, 127}})}, 0, 1, &c), QStringLiteral("4O6G"));
    EXPECT_TRUE(c.movedOctaves);
    // A note too short to write joins the next gap.
    EXPECT_EQ(convert({notes({{0, 480, 60}, {480, 530, 62}, {960, 1440, 64}})}), QStringLiteral("4O3C,E"));
}

TEST(MidiConversion, TempoFromTheFirstTrackAndTheFirstProgram) {
    // Tempo data is microseconds per quarter: 07A120 is 500000, and 60000000 / 500000 = 120.
    // 0927C0 is 600000, giving 100.
    const QByteArray tempo120 = hex("00FF5103" "07A120");
    const QByteArray tempo100 = hex("00FF5103" "0927C0");
    MidiConversion c;
    convert({notes({{0, 480, 60}}, 0, tempo120)}, 0, 1, &c);
    EXPECT_EQ(c.bpmText, QStringLiteral("120"));
    convert({notes({{0, 480, 60}}, 0, tempo120 + tempo100)}, 0, 1, &c);
    EXPECT_EQ(c.bpmText, QStringLiteral("100")) << "the last one counts";
    convert({notes({{0, 480, 60}}, 0, tempo120)}, 0, 2, &c);
    EXPECT_EQ(c.bpmText, QStringLiteral("240"));
    convert({notes({{0, 480, 60}}, 0, tempo120 + hex("00FF5103000000") + hex("00FF51020102"))}, 0, 1, &c);
    EXPECT_EQ(c.bpmText, QStringLiteral("120")) << "a zero or short tempo is skipped";
    // Track 1 is converted and holds the 100, but the tempo comes from track 0, which has none, so
    // 120 is the default.
    convert({notes({{0, 480, 60}}), notes({{0, 480, 60}}, 0, tempo100)}, 0, 1, &c, 1);
    EXPECT_EQ(c.bpmText, QStringLiteral("120")) << "tempo events of other tracks are not read";
    convert({notes({{0, 480, 60}}, 0, hex("00C000" "00C005"))}, 0, 1, &c);
    EXPECT_EQ(c.program, QStringLiteral("0"));
    const MidiConversion empty = Convert2RbMusic(QorMidiClass(file(1, {track(hex("00FF2F00"))})), 0, 0, 1);
    EXPECT_TRUE(empty.noNoteData);
}

TEST(MidiConversion, AHugeNoteFromASmallFileIsCutAndSaysSo) {
    MidiConversion c;
    // With N = 4 this note lasts about 559240 whole notes, so the text has to be limited; the
    // check allows it to end up to 8 characters past kMaxMusicText.
    convert({notes({{0, 0x0FFFFFFF, 60}})}, 0, 4, &c);
    EXPECT_TRUE(c.cut);
    EXPECT_LE(c.music.size(), kMaxMusicText + 8);
    convert({notes({{0, 480, 60}})}, 0, 1, &c);
    EXPECT_FALSE(c.cut);
}

TEST(MidiConversion, FilesThatCannotBeConvertedSayWhy) {
    EXPECT_FALSE(MidiFileProblem(QorMidiClass(QByteArray("hello"))).isEmpty());
    EXPECT_FALSE(MidiFileProblem(QorMidiClass(file(1, {notes({{0, 480, 60}})}, 0))).isEmpty());
    // A division with its top bit set counts ticks per SMPTE frame, so it gives no ticks per
    // quarter note.
    EXPECT_FALSE(MidiFileProblem(QorMidiClass(file(1, {notes({{0, 480, 60}})}, 0xE728))).isEmpty());
    EXPECT_FALSE(MidiFileProblem(QorMidiClass(file(1, {}))).isEmpty());
    EXPECT_TRUE(MidiFileProblem(QorMidiClass(file(1, {notes({{0, 480, 60}})}))).isEmpty());
}

}  // namespace
