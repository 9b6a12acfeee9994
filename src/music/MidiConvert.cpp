#include "music/MidiConvert.h"
#include "platform/Localization.h"

#include <QLocale>
#include <cmath>

#include "music/MusicBox.h"

namespace music {

MidiThresholds ThresholdsFor(double d, double n) {
    MidiThresholds t;
    t.p1Delta = 4 * d / n;
    t.p2dDelta = (2 * d + d) / n;
    t.p2Delta = 2 * d / n;
    t.p4dDelta = (d + d / 2) / n;
    t.p4Delta = d / n;
    t.p8dDelta = (d / 2 + d / 4) / n;
    t.p8Delta = (d / 2) / n;
    t.p16dDelta = (d / 4 + d / 8) / n;
    t.p16Delta = (d / 4) / n;
    return t;
}

QString NearestLength(double ticks, const MidiThresholds& t) {
    const std::pair<const char*, double> lengths[] = {
        {"1", t.p1Delta}, {"2.", t.p2dDelta}, {"2", t.p2Delta},  {"4.", t.p4dDelta},  {"4", t.p4Delta},
        {"8.", t.p8dDelta}, {"8", t.p8Delta}, {"0.", t.p16dDelta}, {"0", t.p16Delta}};
    const char* best = lengths[0].first;
    double bestDistance = std::fabs(ticks - lengths[0].second);
    for (const auto& [label, value] : lengths) {
        const double d = std::fabs(ticks - value);
        if (d < bestDistance) {  // a tie keeps the longer, earlier one
            best = label;
            bestDistance = d;
        }
    }
    return QString::fromLatin1(best);
}

QString MidiFileProblem(const QorMidiClass& f) {
    if (!f.isMidiFile) return KV7_TEXT("QorMidiWindow.kNotSmf", "it is not a Standard MIDI File");
    if (f.mDeltatime == 0) return KV7_TEXT("QorMidiWindow.kDivisionZero", "its division is 0");
    if (f.mDeltatime & 0x8000) return KV7_TEXT("QorMidiWindow.kTimeCode", "its division counts time code, not ticks");
    if (f.mTrack.isEmpty()) return KV7_TEXT("QorMidiWindow.kNoTrack", "it holds no track");
    // Meta events only, or a file cut before its first note: no track and
    // channel would give a melody.
    for (const QorMidiTrackClass& t : f.mTrack)
        for (const QorMidiEventClass& e : t.mEvent)
            if (e.Kind() == 0 && (e.mEvent & 0xF0) == 0x90 && e.mVerosity > 0) return {};
    return KV7_TEXT("QorMidiWindow.kNoNotes", "it holds no notes");
}

namespace {

class Writer {
public:
    Writer(const MidiThresholds& t, MidiConversion& out) : mT(t), mOut(out) {}

    // A note of `ticks` at pitch n; false when too short to write.
    bool note(double ticks, int n) {
        if (ticks < mT.p16Delta / 2) return false;
        while (n < 24) {
            n += 12;
            mOut.movedOctaves = true;
        }
        while (n > 107) {
            n -= 12;
            mOut.movedOctaves = true;
        }
        const int octave = n / 12 - 2;
        QString head;
        if (!mOctaveSet || octave != mOctave) head = QStringLiteral("O") + QString::number(octave);
        mOctave = octave;
        mOctaveSet = true;
        const QString name = NoteNameText(n);
        bool first = true;
        pieces(ticks, [&] {
            const QString text = first ? head + name : name;
            first = false;
            return text;
        });
        return true;
    }
    void gap(double ticks) {
        if (ticks < mT.p16Delta / 2) return;
        pieces(ticks, [] { return QStringLiteral(","); });
    }

private:
    // Whole notes are split off while at least half a sixteenth would
    // remain; what is left goes to its nearest length.
    template <class Text>
    void pieces(double ticks, Text text) {
        while (ticks - mT.p1Delta >= mT.p16Delta / 2 && !mOut.cut) {
            write(QStringLiteral("1"), text());
            ticks -= mT.p1Delta;
        }
        write(NearestLength(ticks, mT), text());
    }
    void write(const QString& length, const QString& what) {
        if (mOut.music.size() >= kMaxMusicText) {
            mOut.cut = true;
            return;
        }
        if (length != mLength) mOut.music += length;
        mLength = length;
        if (length.startsWith(QLatin1Char('0'))) mOut.includeZero = true;
        mOut.music += what;
    }
    const MidiThresholds& mT;
    MidiConversion& mOut;
    QString mLength;
    int mOctave = 0;
    bool mOctaveSet = false;
};

}  // namespace

MidiConversion Convert2RbMusic(const QorMidiClass& file, int trackIndex, int channel, double noteLen) {
    MidiConversion out;
    if (!MidiFileProblem(file).isEmpty() || trackIndex < 0 || trackIndex >= file.mTrack.size()) {
        out.noNoteData = true;
        return out;
    }
    double bpm = 120.0;
    for (const QorMidiEventClass& e : file.mTrack.first().mEvent) {
        if (e.Kind() != 2 || e.meta() != 0x51 || e.mData.size() < 3) continue;
        const quint32 t = (quint32(quint8(e.mData[0])) << 16) | (quint32(quint8(e.mData[1])) << 8) | quint8(e.mData[2]);
        if (t == 0) continue;
        bpm = 60000000.0 / double(t);
    }
    const QorMidiTrackClass& track = file.mTrack.at(trackIndex);
    if (track.mHasMidi == 0) {
        out.noNoteData = true;
        return out;
    }
    const MidiThresholds t = ThresholdsFor(file.mDeltatime, noteLen);
    Writer w(t, out);
    // One voice: the note sounding, when it started, and where the last
    // written sound ended (gaps are measured from there).
    bool sounding = false;
    int pitch = 0;
    double start = 0;
    bool haveEnd = false;
    double soundEnd = 0;
    auto endNote = [&](double at) {
        sounding = false;
        if (w.note(at - start, pitch)) {
            soundEnd = at;
            haveEnd = true;
        }
        // A note too short to write leaves the sound end where it was, so
        // its time joins the next gap.
    };
    for (const QorMidiEventClass& e : track.mEvent) {
        if (e.Kind() != 0) continue;
        const double at = e.mPosition;
        const int status = e.mEvent;
        if (status == 0xC0 + channel) {
            if (out.program.isEmpty()) out.program = QString::number(e.mNote);
            continue;
        }
        const bool on = status == 0x90 + channel && e.mVerosity > 0;
        const bool off = status == 0x80 + channel || (status == 0x90 + channel && e.mVerosity == 0);
        if (on) {
            if (sounding) {
                if (at == start) {
                    // Of the notes starting on one tick, the highest is kept.
                    pitch = std::max(pitch, int(e.mNote));
                    continue;
                }
                endNote(at);
            }
            if (haveEnd) w.gap(at - soundEnd);
            sounding = true;
            pitch = e.mNote;
            start = at;
        } else if (off && sounding && e.mNote == pitch) {
            endNote(at);
        }
    }
    out.bpm = bpm * noteLen;
    // A tempo meta in microseconds seldom gives a whole BPM (416,666 us is
    // 144.00023...): the field shows it as the label beside it and the
    // editor do, and hands on the number it shows.
    out.bpmText = QString::number(std::llround(out.bpm));
    return out;
}

}  // namespace music
