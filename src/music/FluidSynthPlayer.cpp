#include "music/FluidSynthPlayer.h"

#include <fluidsynth.h>

#include <QFileInfo>
#include <QSet>

#include "platform/Log.h"

namespace music {

namespace {

struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    bool tried = false;
    bool ok = false;
};

Synth& synth() {
    static Synth s;
    return s;
}

SynthSettings& pending() {
    static SynthSettings s;
    return s;
}

QSet<int>& channelsInUse() {
    static QSet<int> used;
    return used;
}

void quietLog(int, const char*, void*) {}

// Made at the first note, so a program that plays nothing never opens the
// audio output.
bool ensureSynth() {
    Synth& s = synth();
    if (s.tried) return s.ok;
    s.tried = true;
    // FluidSynth's own messages would go to the terminal; failures are
    // reported in the program's log instead.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, quietLog, nullptr);
    const SynthSettings& p = pending();
    s.settings = new_fluid_settings();
    // Samples load when a preset is first used, so the first play does not
    // wait for the whole sound font.
    fluid_settings_setint(s.settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(s.settings, "synth.midi-channels", 16);
    if (!p.audioDriver.isEmpty()) fluid_settings_setstr(s.settings, "audio.driver", p.audioDriver.toUtf8().constData());
    if (!p.outputFile.isEmpty())
        fluid_settings_setstr(s.settings, "audio.file.name", p.outputFile.toUtf8().constData());
    s.synth = new_fluid_synth(s.settings);
    const QString font = p.soundFont.isEmpty() ? FluidSynthPlayer::defaultSoundFont() : p.soundFont;
    if (!s.synth || font.isEmpty() || fluid_synth_sfload(s.synth, font.toUtf8().constData(), 1) == FLUID_FAILED) {
        platform::Log::SetLog(QStringLiteral("Music: the General MIDI sound font could not be loaded (%1); notes are silent")
                                  .arg(font.isEmpty() ? QStringLiteral("none found") : font));
        return false;
    }
    s.driver = new_fluid_audio_driver(s.settings, s.synth);
    if (!s.driver) {
        platform::Log::SetLog(QStringLiteral("Music: no audio output could be opened; notes are silent"));
        return false;
    }
    s.ok = true;
    return true;
}

int takeChannel() {
    for (int c = 0; c < 16; ++c) {
        if (c == 9 || channelsInUse().contains(c)) continue;
        channelsInUse().insert(c);
        return c;
    }
    return 0;  // more boxes than channels: they share the first
}

}  // namespace

FluidSynthPlayer::FluidSynthPlayer() : mChannel(takeChannel()) {}

FluidSynthPlayer::~FluidSynthPlayer() {
    if (synth().ok) fluid_synth_all_notes_off(synth().synth, mChannel);
    channelsInUse().remove(mChannel);
}

void FluidSynthPlayer::PlayNote(int note, int velocity) {
    if (!ensureSynth()) return;
    if (note < 0 || note > 127) return;
    if (velocity > 0) fluid_synth_noteon(synth().synth, mChannel, note, std::min(velocity, 127));
    else fluid_synth_noteoff(synth().synth, mChannel, note);
}

void FluidSynthPlayer::SetInstrument(int program) {
    if (program < 1 || program > 128) return;
    mProgram = program - 1;
    if (!ensureSynth()) return;
    fluid_synth_program_change(synth().synth, mChannel, mProgram);
}

int FluidSynthPlayer::currentProgram() const {
    if (!synth().ok) return -1;
    int font = 0, bank = 0, preset = 0;
    if (fluid_synth_get_program(synth().synth, mChannel, &font, &bank, &preset) != FLUID_OK) return -1;
    return preset;
}

void FluidSynthPlayer::configure(const SynthSettings& settings) { pending() = settings; }

void FluidSynthPlayer::shutDown() {
    Synth& s = synth();
    if (s.driver) delete_fluid_audio_driver(s.driver);
    if (s.synth) delete_fluid_synth(s.synth);
    if (s.settings) delete_fluid_settings(s.settings);
    s = Synth();
}

QString FluidSynthPlayer::defaultSoundFont() {
    for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                             "/usr/share/soundfonts/default.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
        if (QFileInfo(QString::fromLatin1(path)).isFile()) return QString::fromLatin1(path);
    }
    return {};
}

bool FluidSynthPlayer::available() { return ensureSynth(); }

}  // namespace music
