#include "app/core/SnapPoseModule.h"

#include <QDir>

#include "platform/SpecialFolders.h"

namespace SnapPoseModule {

QString gSnapPoseFolder;

namespace {
std::function<void()>& settingsReader() {
    static std::function<void()> f;
    return f;
}
}  // namespace

void setSettingsReader(std::function<void()> read) { settingsReader() = std::move(read); }

void InitSnapPose() {
    const QString pictures = platform::SpecialFolders::path(platform::SpecialFolders::Pictures);
    gSnapPoseFolder = pictures.isEmpty() ? QString() : QDir(pictures).filePath(QStringLiteral("KV7Snap"));
    if (!gSnapPoseFolder.isEmpty()) QDir().mkpath(gSnapPoseFolder);
    if (settingsReader()) settingsReader()();
}

QString SnapshotFolderToShow() {
    if (gSnapPoseFolder.isEmpty()) return {};
    // The user may have removed it since start-up.
    QDir().mkpath(gSnapPoseFolder);
    return gSnapPoseFolder;
}

}  // namespace SnapPoseModule
