#include "app/windows/ProgramWindows.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtMath>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#include "app/widgets/LogWindow.h"
#include "bodysettings/gui/PositionWindow.h"
#include "codewindow/document/CodeWindowTexts.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "compiler/frontend/gui/ObjPrgWin.h"
#include "gamepad/PadSettingFile.h"
#include "gamepad/VirtualPad.h"
#include "gamepad/gui/GamePadControlWindow.h"
#include "gamepad/gui/GamePadEditorWindow.h"
#include "gamepad/gui/GamePadSimWindow.h"
#include "gamepad/rbPadModule.h"
#include "link/gui/CntlrInfoWindow.h"
#include "link/gui/PortSettingWindow.h"
#include "player/gui/LCDWindow.h"
#include "prefswindow/gui/PreferencesWindow.h"
#include "remote/EtxErxResponder.h"
#include "remote/gui/ETXERXControlWindow.h"
#include "remote/gui/PropoWindow.h"
#include "simpanels/gui/KVSpeechRecogWindow.h"
#include "support/controller/ControllerEmulator.h"
#include "support/controller/LinkTestUtil.h"

namespace programwindows {

bool OwnWindowManager::start() {
    mWm.start(QStringLiteral("openbox"), {});
    if (!mWm.waitForStarted(20000)) return false;
    // Managing once it has set its check window on the root, and handling
    // events once it answers.
    return QTest::qWaitFor(
               [] {
                   QProcess xprop;
                   xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                   return xprop.waitForFinished(20000) && xprop.readAllStandardOutput().contains("window id");
               },
               20000) &&
           caughtUp();
}

bool OwnWindowManager::caughtUp() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return false;
    xcb_connection_t* c = x11->connection();
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    };
    const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // A window of its own that is never shown: its answer comes to it alone.
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    const auto ask = [&] {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = probe;
        message.type = request;
        xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(c);
    };
    // A manager that has only just set its check window passes over a
    // question sent before its event loop runs: it is asked again until it
    // answers. Any answer comes after what was sent before the first.
    ask();
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    const bool answered = QTest::qWaitFor(
        [&] {
            xcb_get_property_reply_t* r =
                xcb_get_property_reply(c, xcb_get_property(c, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
            const bool set = r && r->type == XCB_ATOM_CARDINAL;
            free(r);
            if (!set && sinceAsked.elapsed() > 250) {
                ask();
                sinceAsked.restart();
            }
            return set;
        },
        20000);
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return answered;
}

void OwnWindowManager::stop() {
    if (mWm.state() == QProcess::NotRunning) return;
    mWm.terminate();
    mWm.waitForFinished(20000);
}

QString RectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString XOutput(const QString& tool, QWidget* w, const QStringList& more) {
    QProcess p;
    p.start(tool, QStringList{QStringLiteral("-id"), QString::number(w->winId())} + more);
    return p.waitForFinished(20000) ? QString::fromLatin1(p.readAllStandardOutput()) : QString();
}

namespace {

// The window's frame as the window manager drew it, in the screen's own
// pixels: the window's place and size from the X server, the frame's edges
// from the window manager. Empty when the window is not framed. `inside`,
// when given, takes the window's own place and size from the server.
QRect XFrame(QWidget* w, QRect* inside) {
    const QRegularExpressionMatch extents =
        QRegularExpression(QStringLiteral(R"(= (\d+), (\d+), (\d+), (\d+))"))
            .match(XOutput(QStringLiteral("xprop"), w, {QStringLiteral("_NET_FRAME_EXTENTS")}));
    if (!extents.hasMatch()) return {};
    const QString info = XOutput(QStringLiteral("xwininfo"), w);
    const auto field = [&](const char* name) {
        return QRegularExpression(QString::fromLatin1(name) + QStringLiteral(R"(:\s+(-?\d+))")).match(info).captured(1).toInt();
    };
    const int left = extents.captured(1).toInt(), right = extents.captured(2).toInt();
    const int top = extents.captured(3).toInt(), bottom = extents.captured(4).toInt();
    const QRect client(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
    if (inside) *inside = client;
    return client.adjusted(-left, -top, right, bottom);
}

}  // namespace

// The frame once the window manager has framed the window and left it in
// place. A frame read twice alike is not yet that: a manager slow to
// answer leaves the window as it first mapped it, and the window changes
// its size again once it learns where it was put. So each look comes after
// the manager has caught up with what the window asked, and the frame
// counts once the window's own idea of its place and size is the server's.
QRect Frame(QWidget* w) {
    QRect frame, last;
    QTest::qWaitFor([&] {
        last = frame;
        if (!OwnWindowManager::caughtUp()) return false;
        QRect inside;
        frame = XFrame(w, &inside);
        const qreal scale = w->devicePixelRatioF();
        // Scaled, a size the server has in odd pixels is one pixel off.
        const QRect g = w->geometry();
        const int off = qCeil(scale);
        const bool same = qAbs(qRound(g.x() * scale) - inside.x()) <= off && qAbs(qRound(g.y() * scale) - inside.y()) <= off &&
                          qAbs(qRound(g.width() * scale) - inside.width()) <= off &&
                          qAbs(qRound(g.height() * scale) - inside.height()) <= off;
        return !frame.isEmpty() && frame == last && same;
    }, 20000);
    return frame;
}

QStringList ProgramWindowsTest::OpenTheWindowsOfTheMenusAndButtons(const Look& look) {
    QWidget* p = palette();
    if (!p) return {QStringLiteral("no palette")};
    auto* tw = static_cast<TransmitWindow*>(dazaRorirUtil::gTw);
    QStringList found = look(p, QStringLiteral("Controller palette"));
    const QList<Opening> windows = PaletteMenuWindows(p) + QList<Opening>{
        {"Preferences", Menu(p, QStringLiteral("FilePreferences"))},
        {"About", Menu(p, QStringLiteral("AboutApplication"))},
        {"Port settings", Click(tw->AccPort[5])},
        {"Zero points", Click(tw->AccPort[7])},
        {"Servo directions", Click(tw->AccPort[8])},
        {"Stick pad", Click(tw->RCBtn)},
    };
    for (const auto& w : windows) found += Open(QString::fromLatin1(w.name), w.open, look);

    found += Open(QStringLiteral("Terminal"), Menu(p, QStringLiteral("ControllerTerminal")), look, true);
    terminal::TerminalWindow* term = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<terminal::TerminalWindow*>(w); t && t->isVisible()) term = t;
    if (!term) return found << QStringLiteral("Terminal: not open");
    found += Open(QStringLiteral("Number converter"), Click(term->CalcUtilBB), look);
    found += Open(QStringLiteral("BlueSMiRF panel"), Click(term->SMiRfUtilBB), look);
    found += Open(QStringLiteral("RBT-001 terminal"), Click(term->RbtUtilBB), look);
    term->close();

    found += Open(QStringLiteral("Music editor"), Menu(p, QStringLiteral("EditMusic")), look, true);
    MusicWindow* music = MusicWindow::instance();
    const QString midi = mHome.filePath(QStringLiteral("song.mid"));
    {
        QFile f(midi);
        if (f.open(QIODevice::WriteOnly))
            f.write(midifixture::file(1, {midifixture::notes({{0, 480, 60}, {480, 960, 62}})}));
    }
    found += Open(QStringLiteral("MIDI import"), [music, midi] {
        platform::recordingChoosers().fileAnswers << midi;
        Click(music->SMFPB)();
    }, look);
    music->close();

    found += Open(QStringLiteral("Code window"), Menu(p, QStringLiteral("FileNew")), look, true);
    auto* code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    if (!code || !code->RobotPane) return found << QStringLiteral("Code window: not open");
    found += Open(QStringLiteral("Body settings"), Click(code->RobotPane->BodyPosBtn), look);
    found += Open(QStringLiteral("Simulator settings"), Click(code->PlaySetCV), look);
    found += Open(QStringLiteral("Find"), Click(code->FindCnv), look);
    found += Open(QStringLiteral("Go to line"), Menu(code, QStringLiteral("EditMenuGotoLine")), look);
    return found;
}

// Chooses the entry `item` of the menu that `button` pops up, with the keys.
std::function<void()> ProgramWindowsTest::MenuOfButton(QToolButton* button, const QString& item) {
    return [button, item] {
        ASSERT_NE(button, nullptr);
        QTimer::singleShot(0, button, [item] {
            ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 20000));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (QAction* a : menu->actions())
                if (a->text() == item) menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    };
}

// The windows the menus and buttons open, and the ones that open from
// those in turn: the robot names, the game-pad choice with its ETX/ERX port
// and its editor, a stick-pad button's help tag, a code window's snapshot name, body value editor, LCD and
// background, and the controller information read from the emulator.
QStringList ProgramWindowsTest::OpenEveryWindow(const Look& look) {
    QStringList faults = OpenTheWindowsOfTheMenusAndButtons(look);
    QWidget* p = palette();
    auto* tw = static_cast<TransmitWindow*>(dazaRorirUtil::gTw);
    if (!p || !tw) return faults;

    faults += Open(QStringLiteral("Preferences"), Menu(p, QStringLiteral("FilePreferences")), [&](QWidget* w, const QString&) {
        QStringList found;
        if (auto* prefs = qobject_cast<prefswindow::PreferencesWindow*>(w)) {
            EXPECT_TRUE(QTest::qWaitFor([prefs] { return prefs->InitialSettingFinished(); }, 20000));
            // The robot list's last row edits the names.
            found += Open(QStringLiteral("Robot names"), [prefs] {
                prefs->RoboPM->setFocus();
                QTest::keyClick(prefs->RoboPM, Qt::Key_End);
            }, look);
        }
        return found;
    });

    // The game-pad choice, then its ETX/ERX port dialog and its editor; the
    // choice is opened again when the look closed it (Escape).
    const auto portAndEditor = [&](QWidget* w) {
        QStringList found;
        if (auto* choice = qobject_cast<gamepad::GamePadControlWindow*>(w)) {
            choice->ControlPM->setFocus();
            QTest::keyClick(choice->ControlPM, Qt::Key_Down);  // to the ETX/ERX port
            found += Open(QStringLiteral("ETX/ERX port"), Click(choice->PortPB), look);
            QTest::mouseClick(choice->PushButton3, Qt::LeftButton);
        }
        return found;
    };
    bool choiceClosed = false;
    faults += Open(QStringLiteral("Game pad"), Click(tw->RSCtrBtn), [&](QWidget* w, const QString& name) {
        QStringList found = look(w, name);
        choiceClosed = !w->isVisible();
        if (!choiceClosed) found += portAndEditor(w);
        return found;
    });
    if (choiceClosed)
        faults += Open(QStringLiteral("Game pad"), Click(tw->RSCtrBtn), [&](QWidget* w, const QString&) { return portAndEditor(w); });
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* editor = qobject_cast<gamepad::GamePadEditorWindow*>(w); editor && editor->isVisible()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
            faults += look(editor, QStringLiteral("Game-pad editor"));
            editor->close();
        }
    }

    // A right-click on a stick pad's code button edits its help tag.
    faults += Open(QStringLiteral("Stick pad"), Click(tw->RCBtn), [&](QWidget* w, const QString&) {
        auto* pad = qobject_cast<remote::PropoWindow*>(w);
        if (!pad) return QStringList{QStringLiteral("Stick pad: not the stick pad")};
        return Open(QStringLiteral("Button help tag"), [pad] {
            QTest::mouseClick(pad->StickBB[0], Qt::RightButton, {}, pad->StickBB[0]->rect().center());
        }, look);
    });

    auto* code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    if (!code) return faults << QStringLiteral("Code window: not open");
    faults += Open(QStringLiteral("Snapshot name"), Click(code->RobotPane->SavePoseCB), look);
    // A key on a body value's name edits the value.
    faults += Open(QStringLiteral("Body settings"), Click(code->RobotPane->BodyPosBtn), [&](QWidget* w, const QString&) {
        auto* body = qobject_cast<bodysettings::PositionWindow*>(w);
        if (!body) return QStringList{QStringLiteral("Body settings: not the body settings")};
        return Open(QStringLiteral("Value edit"), [body] {
            body->NamePosST[0]->setFocus();
            QTest::keyClick(body->NamePosST[0], Qt::Key_Return);
        }, look);
    });
    // A run that writes to the LCD opens it; both rows filled, as far as
    // the controller's display goes.
    faults += Open(QStringLiteral("LCD"), [code] {
        code->DataEF->setFocus();
        for (const char* line : {"LCDINIT", "PRINT \"0123456789ABCDEF\"", "LOCATE 0,1"}) {
            QTest::keyClicks(code->DataEF, QString::fromLatin1(line));
            QTest::keyClick(code->DataEF, Qt::Key_Return);
        }
        QTest::keyClicks(code->DataEF, QStringLiteral("PRINT \"FEDCBA9876543210\""));
        Click(code->SrcPlayCV)();
        EXPECT_TRUE(QTest::qWaitFor([] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* lcd = dynamic_cast<LCDWindow*>(w); lcd && lcd->isVisible())
                    return lcd->Buffer().Rows().value(1).trimmed().size() == 16;
            return false;
        }, 20000));
    }, look);
    // A run that asks the robot for a spoken answer opens the speech
    // recognition panel, with speech recognition chosen for the robot.
    for (bool& on : dazaRorirUtil::Pref().mKVSpeechRecognition) on = true;
    faults += Open(QStringLiteral("Speech recognition"), [code] {
        code->DataEF->setFocus();
        if (code->SrcStopCV->isEnabled()) Click(code->SrcStopCV)();
        EXPECT_TRUE(QTest::qWaitFor([code] { return code->SrcPlayCV->isVisible(); }, 20000));
        QTest::keyClick(code->DataEF, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(code->DataEF, QStringLiteral("ETX 9600, 128"));
        Click(code->SrcPlayCV)();
        EXPECT_TRUE(QTest::qWaitFor([] {
            auto* panel = simpanels::KVSpeechRecogWindow::Existing();
            return panel && panel->isVisible();
        }, 20000));
    }, look);
    faults += Open(QStringLiteral("Background"),
                   MenuOfButton(code->RobotPane->ViewSettingBB, CodeWindowText::kSetBackground()), look);
    platform::recordingUiSink().answers = {2};  // the typed run is not kept
    code->close();

    // A failure a handler catches writes its line to the log, which
    // opens the log window: here the list of recent files, which cannot
    // be written where a folder stands in its place, as a file opens.
    LogWindow::install();
    const QDir prefs(dazaRorirUtil::Pref().GetPreferFolder());
    QFile::remove(prefs.filePath(QStringLiteral("OpenRecent.prf")));
    prefs.mkdir(QStringLiteral("OpenRecent.prf"));
    const QString longSource = mHome.filePath(QStringLiteral("long.bas"));
    {
        QFile f(longSource);
        if (f.open(QIODevice::WriteOnly))
            for (int k = 0; k < 5000; ++k) f.write("OUT 1, 1\r");
    }
    TypeIntoNextFileDialog(longSource);
    Menu(p, QStringLiteral("FileOpen"))();
    if (LogWindow* log = LogWindow::instance(); log && QTest::qWaitForWindowExposed(log)) {
        Shot(log, QStringLiteral("Log"));
        faults += look(log, QStringLiteral("Log"));
        log->close();
    } else {
        faults << QStringLiteral("Log: not open");
    }
    // A long program's build shows its progress while it runs.
    auto* loaded = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    if (!loaded || loaded == code) return faults << QStringLiteral("Build progress: the program did not open");
    {
        QPointer<ObjPrgWin> progress;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* o = qobject_cast<ObjPrgWin*>(w); o && o->isVisible() && o->windowHandle() &&
                                                           o->windowHandle()->isExposed() && o->value() > 1) {
                    poll.stop();
                    progress = o;
                    Shot(o, QStringLiteral("Build progress"));
                    faults += look(o, QStringLiteral("Build progress"));
                    return;
                }
        });
        poll.start();
        Click(loaded->CheckCodeBB)();
        if (!QTest::qWaitFor([&] { return loaded->ObjSizeST->isVisible(); }, 20000))
            faults << QStringLiteral("Build progress: the build did not end");
        if (!progress && poll.isActive()) faults << QStringLiteral("Build progress: not shown");
    }
    platform::recordingUiSink().answers = {2};
    loaded->close();

    // What the controller says about itself, read from the emulator.
    kv7test::ControllerEmulator emu;
    if (!emu.start()) return faults << QStringLiteral("Controller information: ") + emu.error();
    // The emulator's line typed into the port dialog, as a user types a device path.
    faults += Open(QStringLiteral("Port settings"), Click(tw->AccPort[5]), [&](QWidget* w, const QString&) {
        auto* dialog = qobject_cast<PortSettingWindow*>(w);
        if (!dialog || !dialog->PortPM->isEditable()) return QStringList{QStringLiteral("Port settings: no port entry")};
        dialog->PortPM->setFocus();
        dialog->PortPM->lineEdit()->selectAll();
        QTest::keyClicks(dialog->PortPM->lineEdit(), emu.path());
        QTest::mouseClick(dialog->OkPB, Qt::LeftButton);
        return QStringList();
    });
    faults += Open(QStringLiteral("Controller information"), [tw] {
        // The window opens once the emulator's answer is in; being modal, it
        // can be looked at and closed by Open() within the same pass of
        // events that showed it, before a look from here. So what is waited
        // for is that it was shown, not that it is still open.
        struct ShownWatch : QObject {
            bool shown = false;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Show && qobject_cast<CntlrInfoWindow*>(o)) shown = true;
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        Click(tw->AccPort[4])();
        EXPECT_TRUE(QTest::qWaitFor([&] { return watch.shown; }, 20000));
    }, look);
    faults += PadWindows(look);
    return faults;
}

// The windows a game-pad mapping started from the palette's switch
// opens: the simulation's feed and, with the ETX/ERX line, its responder
// on the robot's port. The test's virtual pad, its setting file and the
// choices of the last start are there already.
QStringList ProgramWindowsTest::PadWindows(const Look& look) {
    auto* tw = static_cast<TransmitWindow*>(dazaRorirUtil::gTw);
    const int pad = padtest::AttachTestPad();
    if (pad < 0) return {QStringLiteral("Game-pad windows: no pad: ") + QString::fromUtf8(SDL_GetError())};
    const QString padName = QStringLiteral("KV7 Test Pad");
    gamepad::PadSettingModel setting;
    setting.deviceName = padName;
    setting.elementLabels = {"Axis 0", "Axis 1", "Button 0", "Button 1", "Button 2", "Button 3", "Hat 0"};
    setting.rules = {{"6: Hat 0", "0", "ETX \"A\"", "0", "5"}};
    const QDir folder(mHome.filePath(QStringLiteral("Tavisk Utilities/KV7/GamePad/") + padName));
    QDir().mkpath(folder.path());
    QString error;
    if (!gamepad::SavePadSetting(folder.filePath(QStringLiteral("forms.txt")), setting, &error))
        return {QStringLiteral("Game-pad windows: ") + error};
    QStringList faults;
    const auto start = [&](const QString& name, int control, const std::function<QWidget*()>& opened) {
        rbPadModule::gGIM_SelectDeviceName = padName;
        rbPadModule::gGIM_SelectFileName = QStringLiteral("forms.txt");
        rbPadModule::gGIM_SelectControl = control;
        auto* poll = new QTimer(tw);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            auto* d = qobject_cast<gamepad::GamePadControlWindow*>(QApplication::activeModalWidget());
            if (!d || !d->windowHandle() || !d->windowHandle()->isExposed()) return;
            poll->deleteLater();
            QTest::mouseClick(d->StartPB, Qt::LeftButton);
        });
        poll->start();
        Click(tw->RSCtrBtn)();
        QPointer<QWidget> w = opened();
        if (!w || !w->isVisible() || !QTest::qWaitForWindowExposed(w)) {
            faults << name + QStringLiteral(": not open");
        } else {
            Shot(w, name);
            faults += look(w, name);
        }
        if (tw->RSCtrBtn->Value) Click(tw->RSCtrBtn)();  // the switch off again
        if (w) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    start(QStringLiteral("Game-pad simulation"), 0, [] { return gamepad::GamePadSimWindow::Current(); });

    kv7test::ControllerEmulator robot;  // the robot's end of the ETX/ERX line
    if (!robot.start()) {
        faults << QStringLiteral("ETX/ERX responder: ") + robot.error();
    } else {
        robot.setPassive(true);
        remote::SetEtxErxPortLister(
            std::make_unique<kv7test::ListedPorts>(QList<SerialPortInfo>{{"ttyRobot", robot.path(), robot.path()}}));
        dazaRorirUtil::Pref().mETxERxPortInfo = SerialPortInfo{"ttyRobot", "", ""};
        start(QStringLiteral("ETX/ERX responder"), 1, [] { return remote::ETXERXControlWindow::Existing(); });
        remote::SetEtxErxPortLister(nullptr);
    }
    SDL_JoystickDetachVirtual(pad);
    // The next program started in this run remembers no start.
    rbPadModule::gGIM_SelectDeviceName.clear();
    rbPadModule::gGIM_SelectFileName.clear();
    rbPadModule::gGIM_SelectControl = 0;
    return faults;
}

}  // namespace programwindows
