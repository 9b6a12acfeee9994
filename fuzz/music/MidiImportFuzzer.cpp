// Arbitrary bytes as a Standard MIDI File, every track converted on
// channel 0: no crash or hang, and no event holds more data than the input.
#include <cstdint>
#include <cstdlib>

#include "music/MidiConvert.h"
#include "music/QorMidi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const music::QorMidiClass file(bytes);
    qsizetype events = 0;
    for (const music::QorMidiTrackClass& t : file.mTrack) {
        for (const music::QorMidiEventClass& e : t.mEvent) {
            if (e.mData.size() > bytes.size()) std::abort();
            ++events;
        }
    }
    if (events > bytes.size()) std::abort();  // every event consumes input
    for (int i = 0; i < file.mTrack.size(); ++i) {
        for (double n : {1.0, 4.0}) {
            const music::MidiConversion c = music::Convert2RbMusic(file, i, 0, n);
            if (c.music.size() > music::kMaxMusicText + 16) std::abort();
        }
    }
    return 0;
}
