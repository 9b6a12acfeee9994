/*
 * Runs the program from start-up to quit and carries out the menu commands that need no document.
 * Event_Open goes through the splash steps, the disclaimer and the palette, and only then lets the
 * opener work. Menu names arrive in menuAction, which passes them to the opener, the palette in
 * gTw, a registered tool or the desktop. Quitting first collects answers from the windows, then
 * applies them, then closes, with the palette last. mQuitting links this to openHandedOver, which
 * holds back files while a quit is undecided.
 */
#include "app/program/App.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "app/core/ControllerPalette.h"
#include "app/core/QuitQuestion.h"
#include "app/core/WindowRegistry.h"
#include "app/core/HelpLinks.h"
#include "app/core/MotorNames.h"
#include "app/core/PreferClass.h"
#include "app/core/SettingsFile.h"
#include "app/core/SnapPoseModule.h"
#include "app/core/TextUtilModule.h"
#include "app/core/dazaRorirUtil.h"
#include "app/core/Model3DPrefsHook.h"
#include "app/program/DiplomaticWindow.h"
#include "app/widgets/StatusPictures.h"
#include "app/widgets/WindowFront.h"
#include "app/program/WelcomeWindow.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/UiSink.h"

namespace dazaRorirUtil {

namespace {
// A function-local static is built on first use, so addStartupInit also works while other files'
// static objects are still being constructed.
std::vector<std::function<void()>>& startupInits() {
    static std::vector<std::function<void()>> v;
    return v;
}
}  // namespace

void Initialize() {
    try {
        for (int t = 0; t < kRoboTypeCount; ++t) InitMotorName(t);
        InitPicture();
        // Runs the functions in the order they were registered; one added after this loop has
        // finished is not called unless Initialize runs again.
        for (const auto& init : startupInits()) init();
    } catch (...) {
        // A failed step leaves the rest undone; start-up goes on.
    }
}

void InitializeTextUtil() {
    const QStringList families = QFontDatabase::families();
    // The module receives the family names and a function that measures a text's width in that
    // family at 12 points.
    TextUtilModule::SetFontList(families, [](const QString& family, const QString& text) {
        QFont f(family);
        f.setPointSize(12);
        return QFontMetricsF(f).horizontalAdvance(text);
    });
}

void ReadPreference() {
    try {
        gPref = std::make_unique<PreferClass>();
        gPref->ReadData();
        gPref->ReadOpenRecent();
    } catch (...) {
        // Reached with a null gPref only if there was no object before and the constructor threw.
        // If reading threw, the new object stays with whatever it had read by then, and a failure
        // in ReadData also skips the recent files.
        if (!gPref) gPref = std::make_unique<PreferClass>(PreferClass::DefaultsOnly{});
    }
}

}  // namespace dazaRorirUtil

using namespace dazaRorirUtil;

namespace {
App* gApp = nullptr;
}

void App::addStartupInit(std::function<void()> init) { startupInits().push_back(std::move(init)); }

QString App::kコマンドリストを表示() { return KV7_TEXT("App.kコマンドリストを表示", "Show Command List"); }
QString App::kコマンドリストを隠す() { return KV7_TEXT("App.kコマンドリストを隠す", "Hide Command List"); }

App::App() {
    gApp = this;
    // Both registrations are static and lead back to this object, so the destructor has to clear
    // them.
    KV7MenuBar::setApplicationTarget(this);
    KV7MenuBar::setRecentOpener([this](const QString& path) { mOpener.SelectRoboFile(path); });
    // The settings exist with their defaults before anything can fail.
    Pref();
}

App::~App() {
    KV7MenuBar::setApplicationTarget(nullptr);
    KV7MenuBar::setRecentOpener(nullptr);
    if (gApp == this) gApp = nullptr;
}

App* App::instance() { return gApp; }

int App::Event_Open() {
    CheckSettingsHome();
    model3DPrefs().init();
    SnapPoseModule::InitSnapPose();
    {
        // The inner block destroys the splash before the disclaimer can appear.
        WelcomeWindow splash;
        if (mBeforeSplash) mBeforeSplash(splash);
        splash.ShowAsWelcome({[] { Initialize(); }, [] { InitializeTextUtil(); }, [] { ReadPreference(); },
                              [] { SetCmdAll(); }});
    }
    // Asked after the splash because its third step, ReadPreference, replaces the settings object
    // that holds this flag.
    if (!Pref().mNotShowDiplomatic) {
        DiplomaticWindow disclaimer;
        if (mBeforeDisclaimer) mBeforeDisclaimer(disclaimer);
        // Any result other than Agreed ends start-up with exit code 0, before a palette exists and
        // before the opener is released.
        if (disclaimer.exec() != DiplomaticWindow::Agreed) return 0;
    }
    if (mPaletteFactory) {
        mPalette = mPaletteFactory();
        // Closing deletes the palette; mPalette is a QPointer and then becomes null by itself.
        mPalette->setAttribute(Qt::WA_DeleteOnClose);
        mPalette->show();
    }
    // Comes last so that documents which arrived during start-up open with the palette already in
    // place.
    mOpener.SetInitOK();
    return -1;
}

void App::openHandedOver(const QStringList& paths) {
    // While the Quit asks its questions a new window would be closed unasked,
    // or stop the quit after the palette had gone: the files wait for the
    // answer and open if the program goes on.
    if (mQuitting) {
        // A launch without files adds nothing here, so it does not bring the palette forward
        // afterwards.
        mHandedOverDuringQuit += paths;
        return;
    }
    for (const QString& p : paths) mOpener.Event_OpenDocument(p);
    // A launch without files finds the program already there.
    if (paths.isEmpty() && dazaRorirUtil::gTw) dazaRorirUtil::gTw->ShowPalette();
}

bool App::QuitProgram() {
    if (mQuitting) return false;  // asked again while its questions are open
    mQuitting = true;
    const bool quit = quitAfterTheQuestions();
    // Has to be reset before openHandedOver is called, or the files would just be queued again.
    mQuitting = false;
    // Takes the list and leaves it empty for the next attempt; if the program does quit, the files
    // are dropped.
    const QStringList handedOver = std::exchange(mHandedOverDuringQuit, {});
    if (!quit && !handedOver.isEmpty()) openHandedOver(handedOver);
    return quit;
}

// Works in stages: ask, apply the answers, close the listed windows, close late arrivals, close
// the palette. Until the closing starts, a stop leaves the windows open.
bool App::quitAfterTheQuestions() {
    using dazaRorirUtil::QuitQuestion;
    // The questions and closes can run event loops in which a window is deleted; a QPointer then
    // reads as null instead of dangling.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w != mPalette) windows << w;
    }
    // The documents in the order they were opened, then the other windows.
    const QList<QObject*> opened = gCodeWinRef.open();
    std::stable_sort(windows.begin(), windows.end(), [&opened](const QPointer<QWidget>& a, const QPointer<QWidget>& b) {
        const qsizetype ia = opened.indexOf(a.data()), ib = opened.indexOf(b.data());
        // A window that is not a document gets the key opened.size(), which puts it behind the
        // documents. With A and B opened in that order, the windows P, B, A get the keys 2, 1, 0
        // and become A, B, P. The stable sort keeps the other windows in their relative order.
        return (ia < 0 ? opened.size() : ia) < (ib < 0 ? opened.size() : ib);
    });
    // Every question first, each window in front while it is asked about:
    // a Cancel anywhere leaves every window, connection and tool as it was.
    QList<QPair<QPointer<QWidget>, QuitQuestion::Answer>> answers;
    for (const QPointer<QWidget>& w : windows) {
        // Null for a window without quit questions and also for one deleted meanwhile; both are
        // skipped here. A window of the first kind can still refuse when it is closed.
        auto* question = dynamic_cast<QuitQuestion*>(w.data());
        if (!question) continue;
        QuitQuestion::Answer answer = QuitQuestion::Answer::Nothing;
        if (w) {
            ShowInFront(w);
            answer = question->AskBeforeQuit();
        }
        // Returns directly rather than through stopped(), because no answer has been carried out
        // yet.
        if (answer == QuitQuestion::Answer::Cancel) return false;
        if (answer != QuitQuestion::Answer::Nothing) answers << qMakePair(w, answer);
    }
    // A stop after the answers were carried out (a save that failed, a window
    // that still refuses): the windows left open ask again at their next close.
    auto stopped = [&answers] {
        for (const auto& [w, answer] : answers)
            if (auto* question = dynamic_cast<QuitQuestion*>(w.data())) question->QuitStopped();
        return false;
    };
    // Applied before anything closes, so a failed save stops the quit while the windows are still
    // there.
    for (const auto& [w, answer] : answers) {
        auto* question = dynamic_cast<QuitQuestion*>(w.data());
        if (question && !question->ApplyQuitAnswer(answer)) return stopped();
    }
    // Then the closes: the documents first, the palette last. A window that
    // still refuses stops the quit there.
    for (const QPointer<QWidget>& w : windows) {
        // close() returns false when the window ignores its close event. A window already hidden
        // by an earlier close is passed over.
        if (w && w->isVisible() && !w->close()) return stopped();
    }
    // A window that opened meanwhile (a tool's own) goes too, before the
    // palette: the program never goes on without its palette.
    QList<QPointer<QWidget>> openedMeanwhile;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != mPalette) openedMeanwhile << w;
    for (const QPointer<QWidget>& w : openedMeanwhile) {
        if (w && w->isVisible() && !w->close()) return stopped();
    }
    if (mPalette && mPalette->isVisible() && !mPalette->close()) return stopped();
    // Ends the event loop explicitly, so quitting also works when no palette was made.
    QApplication::quit();
    return true;
}

// Returns true when a function was registered for the item and has run; an unknown item beeps and
// gives false.
bool App::showTool(const QString& item) {
    const auto it = mTools.constFind(item);
    if (it == mTools.constEnd()) {
        platform::Beep();
        return false;
    }
    it.value()();
    return true;
}

// Exceptions end here, so a failing About window does not reach the menu code.
void App::showAbout() {
    try {
        WelcomeWindow about;
        about.exec();
    } catch (...) {
    }
}

// The result does not tell whether the name was known: AboutApplication is carried out and still
// returns false, just like an unknown name at the end.
bool App::menuAction(const QString& name, int) {
    if (name == QLatin1String("FileNew")) return mOpener.FileNew();
    if (name == QLatin1String("FileOpen")) return mOpener.FileOpen();
    if (name == QLatin1String("AboutApplication")) {
        showAbout();
        return false;
    }
    if (name == QLatin1String("FileQuit")) {
        QuitProgram();
        return true;
    }
    if (name == QLatin1String("FileShowSnapshotFolder")) {
        const QString folder = SnapPoseModule::SnapshotFolderToShow();
        if (!folder.isEmpty())
            openOrSay(QUrl::fromLocalFile(folder),
                      KV7_TEXT("App.kFolderNotOpened", "The snapshot folder could not be opened:"), folder);
        return true;
    }
    // Tested before the controller items named below, so a name that ControllerCommandOf
    // recognises does not reach them.
    if (!ControllerCommandOf(name).isEmpty()) {
        RunControllerMenuCommand(name);
        return false;
    }
    if (name == QLatin1String("CompileGetProgram")) {
        if (gTw) gTw->MyCmd_GET_PROGRAM_CODE();
        return false;
    }
    if (name == QLatin1String("ControllerMenuGamePad")) {
        if (gTw) gTw->SetGamePadValueAndClick(true);
        return true;
    }
    if (name == QLatin1String("WindowShowControllerWindow")) {
        if (gTw) gTw->ShowPalette();
        return false;
    }
    if (name == QLatin1String("EditCompare")) return true;
    if (name == QLatin1String("ControllerTerminal") || name == QLatin1String("WindowShowSnaplist")) {
        try {
            // Here the tool's own result is passed on, and an exception is logged under the item's
            // name and becomes false.
            return showTool(name);
        } catch (...) {
            platform::Log::error(name, QStringLiteral("App"));
            return false;
        }
    }
    if (name == QLatin1String("FilePreferences") ||
        name == QLatin1String("ControllerMenuADIN") || name == QLatin1String("ControllerMenuIRRemocon")) {
        // The result of showTool is dropped: a missing tool beeps, but the return value stays
        // true.
        showTool(name);
        return true;
    }
    if (name == QLatin1String("EditMusic") || name == QLatin1String("ControllerTest") ||
        name == QLatin1String("HelpShowCommandList")) {
        showTool(name);
        return false;
    }
    const QString address = HelpLinkAddress(name);
    if (!address.isEmpty()) {
        // An address that is not accepted is neither opened nor reported, and the command still
        // returns true.
        if (IsAcceptedHelpAddress(address))
            openOrSay(QUrl(address, QUrl::StrictMode), KV7_TEXT("App.kPageNotOpened", "The page could not be opened:"),
                      address);
        return true;
    }
    return false;
}

void App::openOrSay(const QUrl& url, const QString& failure, const QString& what) {
    // An installed mOpenUrl replaces the desktop services entirely; its false result leads to the
    // same message.
    const bool opened = mOpenUrl ? mOpenUrl(url) : QDesktopServices::openUrl(url);
    if (opened) return;
    platform::Beep();
    MsgDlg(1, QStringLiteral("OK"), QString(), QString(), failure + QLatin1Char(' ') + what,
           KV7_TEXT("App.kNothingOpens", "No file manager or web browser answered the request."), QString());
}

void App::menuTexts(QHash<QString, QString>& texts) {
    // The caption is chosen from mCommandWindow at the time of the call, so the item offers to
    // hide the list while that flag is set.
    texts.insert(QStringLiteral("HelpShowCommandList"), mCommandWindow ? kコマンドリストを隠す() : kコマンドリストを表示());
}

// This and the following methods forward to the installed host. Without one, the queries return an
// empty string or list and the others do nothing.
QString App::askOpenFile(const QStringList& filters) { return mHost ? mHost->askOpenFile(filters) : QString(); }

QList<QPair<QObject*, QString>> App::openDocuments() {
    return mHost ? mHost->openDocuments() : QList<QPair<QObject*, QString>>();
}

void App::bringToFront(QObject* window) {
    if (mHost) mHost->bringToFront(window);
}

void App::OpenRoboDoc(const QString& path, int roboType) {
    if (mHost) mHost->OpenRoboDoc(path, roboType);
}

void App::OpenRoboObject(const QString& path, int roboType) {
    if (mHost) mHost->OpenRoboObject(path, roboType);
}

void App::NewImported(const QString& title, const QString& text, int roboType) {
    if (mHost) mHost->NewImported(title, text, roboType);
}
