#pragma once
// The application object: the start-up sequence (robot-type configuration,
// splash window with its steps, disclaimer, controller palette, then the
// documents handed over meanwhile), the menu commands that need no document
// and the opening of documents.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "app/core/OpenLogic.h"
#include "app/widgets/MenuBar.h"

namespace dazaRorirUtil {
// Start-up step 0: motor names, status pictures, then the settings of the
// other tools registered with App::addStartupInit.
void Initialize();
// Start-up step 2: the settings object read, then the recent-file list.
void ReadPreference();
// Start-up step 1: the colouring tables are constant; the font lists.
void InitializeTextUtil();
}  // namespace dazaRorirUtil

class App : public QObject, public MenuTarget, public dazaRorirUtil::IDocumentHost {
    Q_OBJECT
public:
    App();
    ~App() override;
    static App* instance();

    // The start-up sequence; returns the exit code when the user ended the
    // program in it ("Not Agree"), else -1.
    int Event_Open();
    // Start-up has finished: documents open as they arrive.
    bool InitOK() const { return mOpener.InitOK(); }
    // Quit (the menu's and the palette's close box): asks every window with
    // unsaved work first (nothing closes before all have answered), then
    // closes every window, the palette last; false when the user cancelled
    // or a window refused to close. Files handed over meanwhile open once
    // the program goes on.
    bool QuitProgram();
    dazaRorirUtil::DocumentOpener& opener() { return mOpener; }
    // The files a later launch handed over; none: the palette comes forward.
    void openHandedOver(const QStringList& paths);

    // --- hooks for the windows of other parts of the program ---
    // Makes the controller palette (the main window); without it none is made.
    void setPaletteFactory(std::function<QWidget*()> f) { mPaletteFactory = std::move(f); }
    // The code windows; without a host no document opens.
    void setDocumentHost(dazaRorirUtil::IDocumentHost* host) { mHost = host; }
    void setMotionImporter(dazaRorirUtil::IMotionImporter* importer) { mOpener.setMotionImporter(importer); }
    // The window a menu item shows (preferences, music editor, terminal, ...).
    void registerTool(const QString& item, std::function<void()> show) { mTools.insert(item, std::move(show)); }
    // Settings of other tools read in start-up step 0 (remote control, zero points).
    static void addStartupInit(std::function<void()> init);
    // The splash window's steps (tests replace them to time the window).
    std::function<void(class WelcomeWindow&)> mBeforeSplash;
    std::function<void(class DiplomaticWindow&)> mBeforeDisclaimer;
    // Opens a folder or a web page in the desktop's file manager or browser;
    // empty: the desktop services. False when nothing opened it.
    std::function<bool(const QUrl&)> mOpenUrl;

    // --- MenuTarget ---
    bool menuAction(const QString& name, int index) override;
    void menuTexts(QHash<QString, QString>& texts) override;

    // --- IDocumentHost (forwarded to the installed host) ---
    QString askOpenFile(const QStringList& filters) override;
    QList<QPair<QObject*, QString>> openDocuments() override;
    void bringToFront(QObject* window) override;
    void OpenRoboDoc(const QString& path, int roboType) override;
    void OpenRoboObject(const QString& path, int roboType) override;
    void NewImported(const QString& title, const QString& text, int roboType) override;

    static QString kコマンドリストを表示();
    static QString kコマンドリストを隠す();
    bool mCommandWindow = false;

private:
    bool quitAfterTheQuestions();
    bool showTool(const QString& item);
    void showAbout();
    // Opens `url`; when nothing opens it, says so ("failure what").
    void openOrSay(const QUrl& url, const QString& failure, const QString& what);

    dazaRorirUtil::DocumentOpener mOpener{*this};
    dazaRorirUtil::IDocumentHost* mHost = nullptr;
    std::function<QWidget*()> mPaletteFactory;
    QHash<QString, std::function<void()>> mTools;
    QPointer<QWidget> mPalette;
    bool mQuitting = false;
    QStringList mHandedOverDuringQuit;
};
