#include "music/FluidSynthPlayer.h"

#include <fluidsynth.h>

#include <QFileInfo>
#include <QSet>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Log.h"

namespace music {

namespace {

// One step the synthesizer takes on a channel; kept while the sound font
// loads and played in order once it is there.
struct ChannelEvent {
    enum Kind { NoteOn, NoteOff, Program, AllOff } kind;
    int channel, value, velocity;
};

// Loading the General MIDI font takes some 70 ms of parsing even with
// dynamic sample loading, too long for the GUI thread: the synthesizer is
// made on a thread of its own, and notes played meanwhile wait in order for
// it. The GUI thread never waits, except for available().
struct Synth {
    std::mutex m;
    std::condition_variable cv;
    enum State { Idle, Loading, Ready, Failed } state = Idle;
    std::thread loader;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    std::vector<ChannelEvent> waiting;
    QString failure;  // logged by the next caller, on its own thread
    bool failureLogged = false;

    ~Synth() {
        if (loader.joinable()) loader.join();
    }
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

// Called with the lock held, the synthesizer ready.
void apply(Synth& s, const ChannelEvent& e) {
    switch (e.kind) {
    case ChannelEvent::NoteOn: fluid_synth_noteon(s.synth, e.channel, e.value, e.velocity); break;
    case ChannelEvent::NoteOff: fluid_synth_noteoff(s.synth, e.channel, e.value); break;
    case ChannelEvent::Program: fluid_synth_program_change(s.synth, e.channel, e.value); break;
    case ChannelEvent::AllOff: fluid_synth_all_notes_off(s.synth, e.channel); break;
    }
}

void load(SynthSettings p) {
    Synth& s = synth();
    fluid_settings_t* settings = new_fluid_settings();
    // Samples load when a preset is first used, so the first play does not
    // wait for the whole sound font.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "synth.midi-channels", 16);
    if (!p.audioDriver.isEmpty()) fluid_settings_setstr(settings, "audio.driver", p.audioDriver.toUtf8().constData());
    if (!p.outputFile.isEmpty()) fluid_settings_setstr(settings, "audio.file.name", p.outputFile.toUtf8().constData());
    fluid_synth_t* made = new_fluid_synth(settings);
    const QString font = p.soundFont.isEmpty() ? FluidSynthPlayer::defaultSoundFont() : p.soundFont;
    QString failure;
    fluid_audio_driver_t* driver = nullptr;
    if (!made || font.isEmpty() || fluid_synth_sfload(made, font.toUtf8().constData(), 1) == FLUID_FAILED) {
        failure = QStringLiteral("Music: the General MIDI sound font could not be loaded (%1); notes are silent")
                      .arg(font.isEmpty() ? QStringLiteral("none found") : font);
    } else if (!(driver = new_fluid_audio_driver(settings, made))) {
        failure = QStringLiteral("Music: no audio output could be opened; notes are silent");
    }
    std::lock_guard lock(s.m);
    s.settings = settings;
    s.synth = made;
    s.driver = driver;
    if (failure.isEmpty()) {
        s.state = Synth::Ready;
        for (const ChannelEvent& e : s.waiting) apply(s, e);
    } else {
        s.state = Synth::Failed;
        s.failure = failure;
    }
    s.waiting.clear();
    s.cv.notify_all();
}

// Made when the first player is, so a program that plays nothing never
// opens the audio output. Lock held.
void startLoading(Synth& s) {
    if (s.state != Synth::Idle) return;
    // FluidSynth's own messages would go to the terminal; failures are
    // reported in the program's log instead.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, quietLog, nullptr);
    s.state = Synth::Loading;
    s.loader = std::thread(load, pending());
}

// Lock held: the failure goes to the log once, from the caller's thread.
void reportFailure(Synth& s) {
    if (s.state != Synth::Failed || s.failureLogged) return;
    s.failureLogged = true;
    platform::Log::SetLog(s.failure);
}

void send(const ChannelEvent& e) {
    Synth& s = synth();
    std::lock_guard lock(s.m);
    startLoading(s);
    if (s.state == Synth::Ready) apply(s, e);
    else if (s.state == Synth::Loading) s.waiting.push_back(e);
    else reportFailure(s);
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

FluidSynthPlayer::FluidSynthPlayer() : mChannel(takeChannel()) {
    Synth& s = synth();
    std::lock_guard lock(s.m);
    startLoading(s);
}

FluidSynthPlayer::~FluidSynthPlayer() {
    {
        Synth& s = synth();
        std::lock_guard lock(s.m);
        if (s.state == Synth::Ready) apply(s, {ChannelEvent::AllOff, mChannel, 0, 0});
        else if (s.state == Synth::Loading) s.waiting.push_back({ChannelEvent::AllOff, mChannel, 0, 0});
    }
    channelsInUse().remove(mChannel);
}

void FluidSynthPlayer::PlayNote(int note, int velocity) {
    if (note < 0 || note > 127) return;
    if (velocity > 0) send({ChannelEvent::NoteOn, mChannel, note, std::min(velocity, 127)});
    else send({ChannelEvent::NoteOff, mChannel, note, 0});
}

void FluidSynthPlayer::SetInstrument(int program) {
    if (program < 1 || program > 128) return;
    send({ChannelEvent::Program, mChannel, program - 1, 0});
}

int FluidSynthPlayer::currentProgram() const {
    if (!available()) return -1;
    Synth& s = synth();
    std::lock_guard lock(s.m);
    int font = 0, bank = 0, preset = 0;
    if (fluid_synth_get_program(s.synth, mChannel, &font, &bank, &preset) != FLUID_OK) return -1;
    return preset;
}

void FluidSynthPlayer::configure(const SynthSettings& settings) {
    Synth& s = synth();
    std::lock_guard lock(s.m);
    pending() = settings;
}

void FluidSynthPlayer::shutDown() {
    Synth& s = synth();
    if (s.loader.joinable()) s.loader.join();
    std::lock_guard lock(s.m);
    if (s.driver) delete_fluid_audio_driver(s.driver);
    if (s.synth) delete_fluid_synth(s.synth);
    if (s.settings) delete_fluid_settings(s.settings);
    s.driver = nullptr;
    s.synth = nullptr;
    s.settings = nullptr;
    s.state = Synth::Idle;
    s.waiting.clear();
    s.failure.clear();
    s.failureLogged = false;
}

QString FluidSynthPlayer::defaultSoundFont() {
    for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                             "/usr/share/soundfonts/default.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
        if (QFileInfo(QString::fromLatin1(path)).isFile()) return QString::fromLatin1(path);
    }
    return {};
}

bool FluidSynthPlayer::available() {
    Synth& s = synth();
    std::unique_lock lock(s.m);
    startLoading(s);
    s.cv.wait(lock, [&] { return s.state != Synth::Loading; });
    reportFailure(s);
    return s.state == Synth::Ready;
}

}  // namespace music
