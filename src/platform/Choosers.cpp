#include "platform/Choosers.h"

namespace platform {

namespace {
Choosers* gInstalled = nullptr;
}

RecordingChoosers& recordingChoosers() {
    static RecordingChoosers recording;
    return recording;
}

Choosers& Choosers::current() { return gInstalled ? *gInstalled : recordingChoosers(); }

void Choosers::install(Choosers* choosers) { gInstalled = choosers; }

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
