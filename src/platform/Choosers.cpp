/*
 * Works out where dialogs start and what a save is called, and routes requests to the installed
 * choosers or to the recording ones. The last chosen folder is shared by all dialogs of the run:
 * the Remember functions set it and ChooserStartFolder reads it back. The recording choosers log
 * each request before taking the next scripted answer.
 */
#include "platform/Choosers.h"

#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {
// Not owned: whoever installs a chooser keeps it alive until another is installed.
Choosers* gInstalled = nullptr;

QString& lastChosenFolder() {
    static QString folder;
    return folder;
}
}  // namespace

QString ChooserStartFolder(const QString& asked) {
    for (const QString& folder : {asked, lastChosenFolder()}) {
        // A relative folder is refused because it would be resolved against the working directory.
        if (!folder.isEmpty() && QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir()) return folder;
    }
    const QString sources = SpecialFolders::sourcesFolder();
    // Asking for a start folder can therefore create the sources folder on disk.
    if (!sources.isEmpty() && (QFileInfo(sources).isDir() || QDir().mkpath(sources))) return sources;
    for (const QString& folder : {SpecialFolders::path(SpecialFolders::Documents), QDir::homePath()}) {
        if (!folder.isEmpty() && QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir()) return folder;
    }
    return QDir::rootPath();
}

QString ChooserStartPath(const QString& suggested) {
    const QFileInfo info(suggested);
    // Only the folder has to exist; the file itself may be new.
    if (info.isAbsolute() && QFileInfo(info.absolutePath()).isDir()) return suggested;
    const QString folder = ChooserStartFolder();
    // Just the file name survives, so "/gone/walk.bas" becomes "walk.bas" in the start folder.
    return suggested.isEmpty() ? folder : QDir(folder).filePath(info.fileName());
}

QString WithSaveExtension(const QString& path, const QStringList& extensions) {
    if (extensions.isEmpty() || path.isEmpty()) return path;
    // The name keeps its own spelling: "walk.BAS" passes unchanged for ".bas".
    for (const QString& extension : extensions)
        if (path.endsWith(extension, Qt::CaseInsensitive)) return path;
    const QString& first = extensions.first();
    return path.endsWith(QLatin1Char('.')) && first.startsWith(QLatin1Char('.')) ? path + first.mid(1) : path + first;
}

void RememberChosenFile(const QString& file) {
    // Stored as an absolute path, so a later change of working directory doesn't move it.
    if (!file.isEmpty()) lastChosenFolder() = QFileInfo(file).absolutePath();
}

void RememberChosenFolder(const QString& folder) {
    if (!folder.isEmpty()) lastChosenFolder() = QFileInfo(folder).absoluteFilePath();
}

void ForgetChosenFolder() { lastChosenFolder().clear(); }

// One shared object, so answers scripted here are the ones current() hands out by default.
RecordingChoosers& recordingChoosers() {
    static RecordingChoosers recording;
    return recording;
}

Choosers& Choosers::current() { return gInstalled ? *gInstalled : recordingChoosers(); }

void Choosers::install(Choosers* choosers) { gInstalled = choosers; }

// Open, save and folder requests draw on one queue; when it runs out, the answer reads as Cancel.
QString RecordingChoosers::nextFile() { return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst(); }

QString RecordingChoosers::openFile(const QString& title, const QString& folder, const QList<FileFilter>& filters) {
    requests.append({ChooserRequest::Open, title, folder, filters, 0});
    return nextFile();
}

QString RecordingChoosers::saveFile(const QString& title, const QString& suggestedPath,
                                    const QList<FileFilter>& filters) {
    requests.append({ChooserRequest::Save, title, suggestedPath, filters, 0});
    return nextFile();
}

QString RecordingChoosers::folder(const QString& title, const QString& startFolder) {
    requests.append({ChooserRequest::Folder, title, startFolder, {}, 0});
    return nextFile();
}

std::optional<quint32> RecordingChoosers::color(const QString& title, quint32 initial) {
    requests.append({ChooserRequest::Color, title, {}, {}, initial});
    if (colorAnswers.isEmpty()) return std::nullopt;
    return colorAnswers.takeFirst();
}

}  // namespace platform
