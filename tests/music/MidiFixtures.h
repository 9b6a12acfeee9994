/*
 * Builds Standard MIDI Files in memory: notes() turns notes with absolute times into delta-timed
 * event bytes, track() puts a chunk header with their length before them, and file() joins the
 * chunks behind a header whose track count and division a test can set freely.
 */
#pragma once
// Small Standard MIDI Files made by the tests.
#include <QByteArray>
#include <QList>

namespace midifixture {

inline QByteArray be32(quint32 v) {
    QByteArray b;
    for (int s = 24; s >= 0; s -= 8) b += char((v >> s) & 0xFF);
    return b;
}
inline QByteArray be16(int v) { return QByteArray() + char((v >> 8) & 0xFF) + char(v & 0xFF); }
// Seven bits per byte, lowest group last; the bytes before it carry the high bit. 480 gives 83 60.
inline QByteArray varlen(quint32 v) {
    QByteArray out(1, char(v & 0x7F));
    while (v >>= 7) out.prepend(char(0x80 | (v & 0x7F)));
    return out;
}
inline QByteArray track(const QByteArray& events) { return "MTrk" + be32(quint32(events.size())) + events; }
inline QByteArray file(int format, const QList<QByteArray>& tracks, int division = 480, int declared = -1) {
    QByteArray f = "MThd" + be32(6) + be16(format) + be16(declared < 0 ? int(tracks.size()) : declared) + be16(division);
    for (const QByteArray& t : tracks) f += t;
    return f;
}
struct Note {
    quint32 on, off;
    int pitch;
};
// Note events (absolute times) on a channel, then the end of the track.
inline QByteArray notes(const QList<Note>& list, int channel = 0, const QByteArray& head = {}) {
    struct Ev {
        quint32 at;
        int order;
        QByteArray bytes;
    };
    QList<Ev> ev;
    for (const Note& n : list) {
        ev.append({n.on, 1, QByteArray() + char(0x90 + channel) + char(n.pitch) + char(100)});
        ev.append({n.off, 0, QByteArray() + char(0x80 + channel) + char(n.pitch) + char(0)});
    }
    // At equal times a note-off (order 0) goes before a note-on, so a repeated pitch is not ended
    // as it starts. Ascending times also keep e.at - now from wrapping below zero.
    std::stable_sort(ev.begin(), ev.end(), [](const Ev& a, const Ev& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    QByteArray out = head;
    quint32 now = 0;
    for (const Ev& e : ev) {
        out += varlen(e.at - now) + e.bytes;
        now = e.at;
    }
    return track(out + QByteArray("\x00\xFF\x2F\x00", 4));
}

}  // namespace midifixture
