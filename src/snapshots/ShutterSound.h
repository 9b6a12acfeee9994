#pragma once
// The shutter click of a pose snapshot. Playing returns at once; the sound
// goes on while the export continues. The program installs the real player
// (snapshots/gui); logic and tests use the default, which counts plays.
namespace snapshots {

class ShutterSound {
public:
    virtual ~ShutterSound() = default;
    virtual void play() = 0;

    static ShutterSound& current();
    static void install(ShutterSound* sound);  // nullptr: back to the recording one
};

class RecordingShutterSound : public ShutterSound {
public:
    void play() override { ++plays; }
    int plays = 0;
};

RecordingShutterSound& recordingShutterSound();

}  // namespace snapshots
