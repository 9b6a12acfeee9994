/*
 * Decides what happens to each path that is to be opened and passes it to the document host. Paths
 * that arrive before SetInitOK wait in mOpenFileStock; later ones go straight to SelectRoboFile,
 * which asks for a file if it got none, explains a refusal and branches by document kind. The
 * source and object branches first look for a window that already holds the file, while the motion
 * import builds a new untitled text. The robot type given to the host is also kept in mRoboType.
 */
#include "app/core/OpenLogic.h"

#include <QFile>
#include <QFileInfo>

#include "app/core/Model3DPrefsHook.h"
#include "app/core/RecentFiles.h"
#include "app/core/TextUtilModule.h"
#include "app/core/dazaRorirUtil.h"
#include "platform/FileIdentity.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/UiSink.h"

namespace dazaRorirUtil {

QString kObjを開く() { return KV7_TEXT("App.kObjを開く", "Open \".obj\""); }
QString kBasを開く() { return KV7_TEXT("App.kBasを開く", "Open \".bas\""); }
QString kキャンセル() { return KV7_TEXT("App.kキャンセル", "Cancel"); }
QString kオブジェクトファイルが選択されました() {
    return KV7_TEXT("App.kオブジェクトファイルが選択されました", "The objectfile was selected...");
}
QString k同一名のソースファイルが存在しますがそちらを開きますか() {
    return KV7_TEXT("App.k同一名のソースファイルが存在しますがそちらを開きますか",
                    "Does the source file of the same name exist, and is that opened?");
}
QString k開く() { return KV7_TEXT("App.k開く", "Open"); }
QString kInportVorplexFile() { return KV7_TEXT("App.kInportVorplexFile", "Import(Convert) VorPLEX file..."); }

QString kCannotOpen() { return KV7_TEXT("App.kCannotOpen", "The file cannot be opened:"); }
QString kNoSuchFile() { return KV7_TEXT("App.kNoSuchFile", "There is no such file: it was moved, renamed or deleted."); }
QString kIsAFolder() { return KV7_TEXT("App.kIsAFolder", "It is a folder, not a document."); }
QString kNoDocumentKind() {
    return KV7_TEXT("App.kNoDocumentKind",
                    "Its name ends in none of the extensions of the documents this program opens: .bas or .rsf "
                    "(dazaRORIR source), .obj (object file), .srm (VorPLEX motion file).");
}

namespace {
const QString kApp = QStringLiteral("App");

// Why the file cannot be opened, or nothing when it can be tried.
QString whyNotOpened(const QString& path, DocumentKind kind) {
    // The order of the tests picks the reason: a missing notes.txt is reported as missing, not as
    // a file of no kind, and a folder named walk.bas as a folder.
    const QFileInfo info(path);
    if (!info.exists()) return kNoSuchFile();
    if (info.isDir()) return kIsAFolder();
    if (kind == DocumentKind::None) return kNoDocumentKind();
    return {};
}
}  // namespace

// Clamps the preferred type to 0..3, so a stored 7 gives type 3 and a negative one type 0.
int DocumentOpener::defaultType() const { return qBound(0, model3DPrefs().defaultRoboType(), 3); }

void DocumentOpener::Event_OpenDocument(const QString& path) {
    if (mInitOK) SelectRoboFile(path);
    else mOpenFileStock.append(path);
}

void DocumentOpener::SetInitOK() {
    // The flag goes up before the stock is emptied. A path that arrives while a stocked file is
    // being handled is then opened at once; if it were appended, the removeLast in the loop would
    // drop it in place of the file just handled.
    mInitOK = true;
    OpenFileStock();
}

void DocumentOpener::OpenFileStock() {
    try {
        while (!mOpenFileStock.isEmpty()) {
            // With A, B, C stocked the order is C, B, A. SelectRoboFile catches its own
            // exceptions, so one failing file does not stop the rest.
            const QString path = mOpenFileStock.last();
            // A stocked file that has gone since is dropped without a message. The test also keeps
            // an empty path from bringing up the open dialog.
            if (QFileInfo::exists(path)) SelectRoboFile(path);
            mOpenFileStock.removeLast();
        }
    } catch (...) {
        platform::Log::error(QStringLiteral("OpenFileStock"), kApp);
    }
}

bool DocumentOpener::FileNew() {
    try {
        mRoboType = defaultType();
        mHost.OpenRoboDoc(QString(), mRoboType);
        return true;
    } catch (...) {
        platform::Log::error(QStringLiteral("File New"), kApp);
        return false;
    }
}

bool DocumentOpener::FileOpen() {
    // The empty path makes SelectRoboFile ask. The result is true even when the user cancels or
    // the file is refused.
    SelectRoboFile(QString());
    return true;
}

void DocumentOpener::SelectRoboFile(const QString& given) {
    try {
        QString path = given;
        if (path.isEmpty()) {
            path = mHost.askOpenFile(OpenDialogFilters(QStringLiteral("dazarorir;roboscript;roboobject;vorplex")));
            if (path.isEmpty()) return;
        }
        const DocumentKind kind = KindOf(path);
        // A file that cannot be opened says why: without a word the user
        // cannot tell a file of no kind from a click that went astray.
        if (const QString why = whyNotOpened(path, kind); !why.isEmpty()) {
            MsgDlg(2, QString(), QString(), QString(), kCannotOpen() + QLatin1Char(' ') + QFileInfo(path).fileName(), why,
                   k開く());
            return;
        }
        switch (kind) {
        case DocumentKind::DazaRorir: OpenDazaRorir(path); break;
        case DocumentKind::RoboScript: OpenRoboScript(path); break;
        case DocumentKind::Vorplex: OpenVorplex(path); break;
        case DocumentKind::None: break;
        case DocumentKind::RoboObject: {
            const QString source = SourceNameOfObject(path);
            // The question is put only if a regular file with the source's name exists; otherwise
            // the object file opens without asking.
            if (source.isEmpty() || !QFileInfo(source).isFile()) {
                OpenRoboObject(path);
                break;
            }
            platform::Beep();
            // Cancel is the cancel button: closing the question opens nothing.
            const int answer = MsgDlg(0, kObjを開く(), kキャンセル(), kBasを開く(),
                                      kオブジェクトファイルが選択されました(),
                                      k同一名のソースファイルが存在しますがそちらを開きますか(), k開く());
            // 1 stands for the object file and 2 for its source; any other answer opens nothing.
            if (answer == 1) OpenRoboObject(path);
            else if (answer == 2) OpenDazaRorir(source);
            break;
        }
        }
    } catch (...) {
        platform::Log::error(QStringLiteral("SelectRoboFile"), kApp);
    }
}

void DocumentOpener::OpenDazaRorir(const QString& path) {
    if (path.isEmpty()) return;
    try {
        if (QObject* open = CheckAlreadyOpened(path)) {
            mHost.bringToFront(open);
            return;
        }
        // A marker in the source wins over the preferred type; -1, for no marker or an unreadable
        // file, falls back to defaultType.
        const int t = CheckRoboType(path);
        mRoboType = t < 0 ? defaultType() : t;
        mHost.OpenRoboDoc(path, mRoboType);
    } catch (...) {
        platform::Log::error(QStringLiteral("OpenDazaRorir"), kApp);
    }
}

void DocumentOpener::OpenRoboObject(const QString& path) {
    if (path.isEmpty()) return;
    try {
        if (QObject* open = CheckAlreadyOpened(path)) {
            mHost.bringToFront(open);
            return;
        }
        mRoboType = defaultType();
        mHost.OpenRoboObject(path, mRoboType);
    } catch (...) {
        platform::Log::error(QStringLiteral("OpenRoboObject"), kApp);
    }
}

void DocumentOpener::OpenVorplex(const QString& path) {
    if (path.isEmpty()) return;
    try {
        platform::Beep();
        MsgDlg(0, QString(), QString(), QString(), kInportVorplexFile(), QString(), QString());
        // Without an importer, or when it yields no text, the method ends after the notice and no
        // window opens.
        const QString text = mImporter ? mImporter->GetDazaRorirMotionData(path) : QString();
        if (text.isEmpty()) return;
        QString title = QFileInfo(path).fileName();
        // The title loses .srm in whatever case and gains .bas: Walk.SRM becomes Walk.bas.
        const qsizetype at = title.indexOf(QLatin1String(".srm"), 0, Qt::CaseInsensitive);
        if (at >= 0) title.remove(at, 4);
        title += QStringLiteral(".bas");
        mRoboType = defaultType();
        mHost.NewImported(title, TextUtilModule::NormalizeLineEnds(text, gEOM), mRoboType);
    } catch (...) {
        platform::Log::error(QStringLiteral("OpenVorplex"), kApp);
    }
}

QObject* DocumentOpener::CheckAlreadyOpened(const QString& path) {
    try {
        const platform::FileIdentity wanted(path);
        // The list runs front to back, so of several windows with the file the front one is
        // returned. After an exception the result is nullptr, and the callers go on to open a new
        // window.
        for (const auto& [window, file] : mHost.openDocuments())
            if (window && !file.isEmpty() && platform::FileIdentity(file) == wanted) return window;
    } catch (...) {
        platform::Log::error(QStringLiteral("CheckAlreadyOpened"), kApp);
    }
    return nullptr;
}

int DocumentOpener::CheckRoboType(const QString& path) {
    try {
        // A file that cannot be read has no marker; the open that follows
        // reads it again and tells why.
        const platform::UserFileRead read = ReadDocumentFile(path, DocumentKind::DazaRorir);
        return read.ok() ? RoboTypeMarkerOf(read.bytes) : -1;
    } catch (...) {
        platform::Log::error(QStringLiteral("CheckRoboType"), kApp);
        return -1;
    }
}

}  // namespace dazaRorirUtil
