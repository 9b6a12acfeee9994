#pragma once
// The program's choosers: open, save and folder dialogs, the colour chooser
// and the lists of installed font families. Tools ask through this one
// interface; the program installs the real dialogs (app/widgets), and logic and
// tests use the default, which records every request and answers from a
// script (an empty answer is the user's Cancel).
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// One entry of a file-type filter: a caption and its patterns
// ("dazaRORIR source", {"*.bas"}).
struct FileFilter {
    QString caption;
    QStringList patterns;
};

struct ChooserRequest {
    enum Kind { Open, Save, Folder, Color } kind = Open;
    QString title;
    QString start;  // folder to start in, or the suggested file path for Save
    QList<FileFilter> filters;
    quint32 color = 0;  // Color: the colour shown first, 0xRRGGBB
};

class Choosers {
public:
    virtual ~Choosers() = default;
    // A chosen existing file, or empty when cancelled.
    virtual QString openFile(const QString& title, const QString& folder, const QList<FileFilter>& filters) = 0;
    // The file to write (the dialog has asked about replacing), or empty.
    virtual QString saveFile(const QString& title, const QString& suggestedPath,
                             const QList<FileFilter>& filters) = 0;
    // A chosen folder, or empty.
    virtual QString folder(const QString& title, const QString& startFolder) = 0;
    // A colour as 0xRRGGBB, or nothing when cancelled.
    virtual std::optional<quint32> color(const QString& title, quint32 initial) = 0;
    // Installed font families, in the order the system lists them.
    virtual QStringList fontFamilies() = 0;
    // The families whose every character has the same width.
    virtual QStringList fixedPitchFamilies() = 0;

    static Choosers& current();
    static void install(Choosers* choosers);  // nullptr: back to the recording choosers
};

// The default: records each request and hands out scripted answers in order.
class RecordingChoosers : public Choosers {
public:
    QString openFile(const QString& title, const QString& folder, const QList<FileFilter>& filters) override;
    QString saveFile(const QString& title, const QString& suggestedPath, const QList<FileFilter>& filters) override;
    QString folder(const QString& title, const QString& startFolder) override;
    std::optional<quint32> color(const QString& title, quint32 initial) override;
    QStringList fontFamilies() override { return families; }
    QStringList fixedPitchFamilies() override { return fixedFamilies; }

    QList<ChooserRequest> requests;
    QStringList fileAnswers;                    // open, save and folder answers, in order; "" = Cancel
    QList<std::optional<quint32>> colorAnswers;  // colour answers, in order; none = Cancel
    QStringList families{QStringLiteral("System")};
    QStringList fixedFamilies;
    void reset() { *this = RecordingChoosers(); }

private:
    QString nextFile();
};

RecordingChoosers& recordingChoosers();

// The folder a dialog starts in: the folder asked for when it exists, else
// the folder last chosen in any dialog of this run, else the folder the
// program keeps sources in ("Robocode" in the documents, made with every
// level when missing), else the documents, the home folder or the root;
// always a folder that exists, never the process's working directory.
QString ChooserStartFolder(const QString& asked = QString());
// The path a save dialog starts with: a file in an existing folder as it is;
// a bare name (the proposed one) or a file in a folder that is not there in
// the start folder.
QString ChooserStartPath(const QString& suggested);
// The file a save of a type with these extensions (".bas", ".BAS") writes:
// a name that ends in none of them, letter case ignored, gets the first
// ("walk.v2" -> "walk.v2.bas", "walk.txt" -> "walk.txt.bas", a trailing
// dot is not doubled: "trail." -> "trail.bas"); a type of every file (no
// extensions) keeps the name.
QString WithSaveExtension(const QString& path, const QStringList& extensions);
// A chosen file (its folder) or folder becomes the start of the next
// dialog; an empty answer (Cancel) changes nothing.
void RememberChosenFile(const QString& file);
void RememberChosenFolder(const QString& folder);
void ForgetChosenFolder();  // tests: a run without choices

}  // namespace platform
