#include "snapshots/gui/SnapshotTools.h"

#include "platform/SpecialFolders.h"
#include "snapshots/ShutterSound.h"

#include <QSoundEffect>
#include <QUrl>

namespace snapshots {

namespace {

// QSoundEffect keeps the decoded click in memory, so play() starts at once
// and never waits for the sound to end.
class QtShutterSound : public ShutterSound {
public:
    QtShutterSound() {
        mEffect.setSource(QUrl::fromLocalFile(platform::SpecialFolders::path(platform::SpecialFolders::Resources) +
                                              QStringLiteral("/ShutterSound.wav")));
    }
    void play() override { mEffect.play(); }

private:
    QSoundEffect mEffect;
};

}  // namespace

void InstallShutterSound() {
    static QtShutterSound* sound = new QtShutterSound;  // lives as long as the program
    ShutterSound::install(sound);
}

}  // namespace snapshots
