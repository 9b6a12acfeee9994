/*
 * Keeps one process-wide player pointer and falls back to the counting sound while it is null.
 */
#include "snapshots/ShutterSound.h"

namespace snapshots {

namespace {
ShutterSound*& installed() {
    static ShutterSound* sound = nullptr;
    return sound;
}
}  // namespace

RecordingShutterSound& recordingShutterSound() {
    static RecordingShutterSound sound;
    return sound;
}

ShutterSound& ShutterSound::current() {
    ShutterSound* sound = installed();
    return sound ? *sound : recordingShutterSound();
}

// The pointer is not owned, so the sound must outlive its use here.
void ShutterSound::install(ShutterSound* sound) { installed() = sound; }

}  // namespace snapshots
