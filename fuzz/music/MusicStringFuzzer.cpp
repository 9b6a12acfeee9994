// Arbitrary text as a MUSIC string, read by the note player and by the
// reader the compiler shares: no crash, no overflow, and the note lists stay
// parallel with lengths inside the bound that "]" stops at.
#include <cstdint>
#include <cstdlib>

#include "music/MusicBox.h"
#include "music/syntax/MusicSyntax.h"

namespace {
// The last "]" may take a length below the bound up to 1.5 times it.
constexpr qint64 kLongest = qint64(music::kMaxLength) * 3 / 2;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    music::MusicBox box;
    box.ParseLine(text);
    const qsizetype n = box.Pitch.size();
    if (n < 1 || box.Velocity.size() != n || box.Duration.size() != n) std::abort();
    if (n - 1 > text.size()) std::abort();  // every note or rest is a character of the text
    for (qsizetype i = 1; i < n; ++i)
        if (box.Duration[i] < 0 || box.Duration[i] > kLongest) std::abort();

    const QList<music::MusicEvent> events = music::ReadMusic(text);
    if (events.size() > text.size()) std::abort();
    for (const music::MusicEvent& e : events)
        if (e.length < 0 || e.length > kLongest || e.position < 0 || e.position >= text.size()) std::abort();
    return 0;
}
