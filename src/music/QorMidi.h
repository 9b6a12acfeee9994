#pragma once
// A Standard MIDI File read into memory in one pass: the header, the track
// chunks and their events with running status resolved and each event's
// position in ticks. Every read stays inside its chunk and the file: a cut
// or damaged file keeps what could be read.
#include <QByteArray>
#include <QList>
#include <QString>

namespace music {

class QorMidiEventClass {
public:
    int Kind() const;  // 0 channel message, 1 system event, 2 meta event
    bool endoftrack() const;

    quint8 mNote = 0;      // first data byte; a meta event's type
    quint32 mDeltatime = 0;
    quint8 mEvent = 0;     // status byte
    QByteArray mData;      // a meta or system event's data, cut to the bytes present
    quint8 mVerosity = 0;  // second data byte
    quint32 mPosition = 0;
    quint32 mDataSize = 0;  // the data length as the file gives it
    quint32 mId = 0xFFFFFFFFu;
    quint8 meta() const { return mNote; }
};

class QorMidiTrackClass {
public:
    quint32 mDataSize = 0;
    // The file ends (or the chunk's bytes stop) inside an event or before the
    // length the chunk announces: the events read before that are kept.
    bool mCut = false;
    QList<QorMidiEventClass> mEvent;
    int mHasMeta = 0;
    int mHasSys = 0;
    int mHasMidi = 0;
};

class QorMidiClass {
public:
    QorMidiClass() = default;
    explicit QorMidiClass(const QByteArray& bytes);
    // The file read and parsed; *readError names the file and why when it
    // could not be read (then the result holds nothing).
    static QorMidiClass fromFile(const QString& path, QString* readError = nullptr);
    // A MIDI file of a song the controller can play is a few kilobytes; the
    // MUSIC text it converts to holds at most 64 K characters.
    static constexpr qint64 kMaxMidiFileBytes = 4LL * 1024 * 1024;

    bool isMidiFile = false;  // "MThd" with a header of length 6
    int mFormat = 0;
    int mNumTracks = 0;
    QList<QorMidiTrackClass> mTrack;
    int mDeltatime = 0;

    // The indexes of the tracks that are cut short (a damaged file).
    QList<int> CutTracks() const;

    // The meta-event accessors of the file's kind; none is read.
    QString DevicePortName() const { return {}; }
    QString Copyright() const { return {}; }
    QString CuePoint() const { return {}; }
    QString Instrument() const { return {}; }
    QString KeySignature() const { return {}; }
    QString Lyric() const { return {}; }
    QString Marker() const { return {}; }
    QString MIDIChannel() const { return {}; }
    QString MIDIPort() const { return {}; }
    QString ProgramName() const { return {}; }
    QString ProprietaryEvent() const { return {}; }
    QString SequenceNumber() const { return {}; }
    QString SequenceTrackName() const { return {}; }
    QString SMPTEOffset() const { return {}; }
    QString Tempo() const { return {}; }
    QString Text() const { return {}; }
    QString TimeSignature() const { return {}; }
};

// Reads a variable-length number of at most four bytes at `pos` within
// `end`; false (pos unchanged) when it is longer or runs past the end.
bool ReadVarLen(const QByteArray& data, qsizetype& pos, qsizetype end, quint32* value);

// The text of a text meta event (a track name): valid UTF-8 reads as UTF-8,
// as sources do; any other bytes are shown one character each.
QString MetaEventText(const QByteArray& data);

}  // namespace music
