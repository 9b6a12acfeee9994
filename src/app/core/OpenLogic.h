#pragma once
// The application's handling of every request to open a document: files
// handed over by the desktop or the command line (also before start-up has
// finished), the New and Open commands, the recent-file entries and the
// controller palette's Open button. It decides the kind of each file, brings
// a window that already shows it to the front, reads the robot type a source
// asks for and has the document host open it.
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include "app/core/DocumentTypes.h"

namespace dazaRorirUtil {

// What the opener needs of the code windows.
class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;
    // The open dialog with these name filters; empty when cancelled.
    virtual QString askOpenFile(const QStringList& filters) = 0;
    // The open code windows, front to back, each with the file it holds (a
    // source or an object file; empty for a document without a file).
    virtual QList<QPair<QObject*, QString>> openDocuments() = 0;
    virtual void bringToFront(QObject* window) = 0;
    // A new code window with the source file read into it; an empty path
    // makes an untitled document without a file.
    virtual void OpenRoboDoc(const QString& path, int roboType) = 0;
    // A new code window showing the object file.
    virtual void OpenRoboObject(const QString& path, int roboType) = 0;
    // A new untitled code window with this title and text (CR line ends),
    // coloured whole.
    virtual void NewImported(const QString& title, const QString& text, int roboType) = 0;
};

// The motion import: the dazaRORIR lines of a motion file, empty when it
// gives none.
class IMotionImporter {
public:
    virtual ~IMotionImporter() = default;
    virtual QString GetDazaRorirMotionData(const QString& path) = 0;
};

class DocumentOpener {
public:
    explicit DocumentOpener(IDocumentHost& host) : mHost(host) {}
    void setMotionImporter(IMotionImporter* importer) { mImporter = importer; }

    // A file handed over by the desktop, the command line or a second launch.
    void Event_OpenDocument(const QString& path);
    // Start-up has finished: opens the stocked files, the last arrived first.
    void SetInitOK();
    bool InitOK() const { return mInitOK; }
    const QStringList& Stock() const { return mOpenFileStock; }

    bool FileNew();
    bool FileOpen();
    // Opens a file of any document kind; an empty path asks with the open
    // dialog. A file that is not there, a folder or a file of no kind says
    // why it is not opened.
    void SelectRoboFile(const QString& path);
    void OpenDazaRorir(const QString& path);
    void OpenRoboScript(const QString& path) { OpenDazaRorir(path); }
    void OpenRoboObject(const QString& path);
    void OpenVorplex(const QString& path);
    // The code window that holds the file already, under this name or
    // another (platform::FileIdentity), or nullptr.
    QObject* CheckAlreadyOpened(const QString& path);
    // 0..3 as the source's marker asks, -1 without marker or after an error.
    int CheckRoboType(const QString& path);

    int mRoboType = 0;

private:
    void OpenFileStock();
    int defaultType() const;

    IDocumentHost& mHost;
    IMotionImporter* mImporter = nullptr;
    bool mInitOK = false;
    QStringList mOpenFileStock;  // in order of arrival
};

// The localized texts of the application object's questions.
QString kObjを開く();
QString kBasを開く();
QString kキャンセル();
QString kオブジェクトファイルが選択されました();
QString k同一名のソースファイルが存在しますがそちらを開きますか();
QString k開く();
QString kInportVorplexFile();
// The message of a file chosen to open that cannot be, and its reasons.
QString kCannotOpen();
QString kNoSuchFile();
QString kIsAFolder();
QString kNoDocumentKind();

}  // namespace dazaRorirUtil
