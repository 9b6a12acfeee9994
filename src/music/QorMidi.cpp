/*
 * Parses the bytes of a Standard MIDI File into tracks of events. The QorMidiClass constructor
 * checks the header and walks the chunks, and readTrack decodes an MTrk chunk, using ReadVarLen
 * for delta times and data lengths. Reads are checked against the end of the chunk, so damaged
 * input yields the events read so far and a track marked mCut, not an error. fromFile puts a
 * size-limited file read in front of this.
 */
#include "music/QorMidi.h"

#include "platform/Localization.h"
#include "platform/UserFile.h"

#include "platform/TextEncoding.h"

#include <QFile>

namespace music {

int QorMidiEventClass::Kind() const {
    if (mEvent < 0xF0) return 0;
    return mEvent == 0xFF ? 2 : 1;
}

bool QorMidiEventClass::endoftrack() const {
    return mEvent == 0xFF && mNote == 0x2F && (mData.isEmpty() || mData.at(0) == 0);
}

// Seven bits a byte, with the high bit set while more follow: 81 48 gives 1 * 128 + 72 = 200. Four
// bytes give at most 28 bits, so v cannot overflow.
bool ReadVarLen(const QByteArray& data, qsizetype& pos, qsizetype end, quint32* value) {
    quint32 v = 0;
    qsizetype p = pos;
    for (int n = 0; n < 4; ++n) {
        if (p >= end) return false;
        const quint8 b = quint8(data.at(p++));
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) {
            pos = p;
            *value = v;
            return true;
        }
    }
    return false;
}

namespace {

// The caller has to make sure that four bytes exist at `at`. The quint8 casts keep bytes from 80
// up from being sign-extended.
quint32 be32(const QByteArray& d, qsizetype at) {
    return (quint32(quint8(d.at(at))) << 24) | (quint32(quint8(d.at(at + 1))) << 16) |
           (quint32(quint8(d.at(at + 2))) << 8) | quint32(quint8(d.at(at + 3)));
}
int be16(const QByteArray& d, qsizetype at) { return (int(quint8(d.at(at))) << 8) | int(quint8(d.at(at + 1))); }

// The events of one track chunk, from pos to end.
QorMidiTrackClass readTrack(const QByteArray& d, qsizetype pos, qsizetype end, quint32 size) {
    QorMidiTrackClass track;
    track.mDataSize = size;
    quint32 position = 0;
    quint32 id = 0;
    // Running status comes from channel messages only: meta and system
    // events neither set it nor take it.
    quint8 running = 0;
    // Running out of bytes between two events ends the track; every break
    // below leaves an event unfinished: the track is cut there.
    for (;;) {
        if (pos >= end) return track;
        QorMidiEventClass e;
        if (!ReadVarLen(d, pos, end, &e.mDeltatime)) break;
        if (pos >= end) break;
        // Deltas add up to the absolute tick: 0, 96, 96 gives 0, 96, 192.
        position += e.mDeltatime;
        e.mPosition = position;
        e.mId = id;
        const quint8 b = quint8(d.at(pos++));
        bool dataByteTaken = false;
        if (b >= 0x80) {
            e.mEvent = b;
        } else {
            // A byte below 80 is already the first data byte: after 90 3C 40, the bytes 00 3E 40
            // are delta 0 and note 3E under status 90. Before any channel status, running is 0 and
            // the event is kept with status 0.
            e.mEvent = running;
            dataByteTaken = true;
        }
        bool cut = false;
        if (e.mEvent == 0xFF || (e.mEvent >= 0xF0 && e.mEvent <= 0xFE)) {
            if (e.mEvent == 0xFF) {
                if (pos >= end) break;
                e.mNote = quint8(d.at(pos++));
            }
            if (!ReadVarLen(d, pos, end, &e.mDataSize)) break;
            // The length comes from the file and may exceed the chunk, so mData takes what is
            // there while mDataSize keeps the announced figure.
            const qsizetype present = std::min<qsizetype>(qsizetype(e.mDataSize), end - pos);
            e.mData = d.mid(pos, present);
            pos += present;
            cut = present < qsizetype(e.mDataSize);
        } else if (e.mEvent >= 0x80) {
            running = e.mEvent;
            if (dataByteTaken) {
                e.mNote = b;
            } else {
                if (pos >= end) break;
                e.mNote = quint8(d.at(pos++));
            }
            // Program change (C0 to CF) and channel pressure (D0 to DF) carry one data byte;
            // mVerosity then stays 0.
            const bool twoBytes = e.mEvent < 0xC0 || e.mEvent >= 0xE0;
            if (twoBytes) {
                if (pos >= end) break;
                e.mVerosity = quint8(d.at(pos++));
            }
        }
        switch (e.Kind()) {
        case 0: ++track.mHasMidi; break;
        case 1: ++track.mHasSys; break;
        default: ++track.mHasMeta; break;
        }
        // Appended before the cut test, so an event with shortened data is kept too.
        track.mEvent.append(e);
        ++id;
        if (cut) break;
        if (e.Kind() == 2 && e.endoftrack()) return track;
    }
    track.mCut = true;
    return track;
}

}  // namespace

QorMidiClass::QorMidiClass(const QByteArray& d) {
    if (d.size() < 14 || !d.startsWith("MThd") || be32(d, 4) != 6) return;
    isMidiFile = true;
    mFormat = be16(d, 8);
    mNumTracks = be16(d, 10);
    mDeltatime = be16(d, 12);
    qsizetype pos = 14;
    // Chunks of another type are skipped by their length, and mNumTracks does not limit the loop.
    while (pos + 8 <= d.size()) {
        const QByteArray type = d.mid(pos, 4);
        const quint32 length = be32(d, pos + 4);
        pos += 8;
        const qsizetype end = std::min<qsizetype>(d.size(), pos + qsizetype(length));
        if (type == "MTrk") {
            mTrack.append(readTrack(d, pos, end, length));
            // readTrack cannot tell when the bytes stop right between two events, which it takes
            // for a normal end.
            if (end - pos < qsizetype(length)) mTrack.last().mCut = true;  // the file ends inside it
        }
        pos = end;
    }
}

QList<int> QorMidiClass::CutTracks() const {
    QList<int> cut;
    for (int i = 0; i < mTrack.size(); ++i)
        if (mTrack[i].mCut) cut << i;
    return cut;
}

QorMidiClass QorMidiClass::fromFile(const QString& path, QString* readError) {
    const platform::UserFileRead read =
        platform::ReadUserFile(path, kMaxMidiFileBytes, KV7_TEXT("QorMidi.kLargestMidiFile", "the largest MIDI file the import takes"));
    if (readError) *readError = read.error;
    return read.ok() ? QorMidiClass(read.bytes) : QorMidiClass();
}

QString MetaEventText(const QByteArray& data) {
    using platform::TextEncoding;
    return TextEncoding::guessJapanese(data) == TextEncoding::Japanese::Utf8 ? QString::fromUtf8(data)
                                                                             : QString::fromLatin1(data);
}

}  // namespace music
