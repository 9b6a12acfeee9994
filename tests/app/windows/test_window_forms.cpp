// Forms that hold together and windows that open on the screen: every window
// and dialog of the program, opened as a user opens it, shows each control
// whole, apart from the others and inside the window, at the size it opens
// with, at its minimum size and in each of its states; and it opens wholly
// inside the screen's free area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/OnScreen.h"
#include "app/windows/LayoutCheck.h"
#include "app/windows/ProgramWindows.h"
#include "cmdref/gui/RbCmdRfcWin.h"
#include "codewindow/document/CodeWindowTexts.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "gamepad/gui/GamePadControlWindow.h"
#include "gamepad/gui/GamePadEditorWindow.h"
#include "gamepad/gui/GamePadSimWindow.h"
#include "gamepad/PadSettingFile.h"
#include "gamepad/VirtualPad.h"
#include "gamepad/rbPadModule.h"
#include "remote/EtxErxResponder.h"
#include "remote/gui/ETXERXControlWindow.h"
#include "support/controller/LinkTestUtil.h"
#include "app/widgets/LogWindow.h"
#include "compiler/frontend/gui/ObjPrgWin.h"
#include "simpanels/gui/KVSpeechRecogWindow.h"
#include "bodysettings/gui/PositionWindow.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "link/gui/CntlrInfoWindow.h"
#include "player/gui/LCDWindow.h"
#include "link/gui/PortSettingWindow.h"
#include "link/gui/TransmitWindow.h"
#include "platform/Choosers.h"
#include "app/core/PreferClass.h"
#include "prefswindow/gui/PreferencesWindow.h"
#include "simpanels/gui/SimBckWindow.h"
#include "support/controller/ControllerEmulator.h"
#include "terminal/gui/TerminalWindow.h"

using namespace programwindows;
using layoutcheck::FaultsAtItsSizes;
using layoutcheck::FormFaults;
using layoutcheck::PlacementFaults;

namespace {

// The check itself, on a small form whose right-hand button follows the
// window's right edge: apart at the size it opens with, over its neighbour
// at the minimum size; and a control past the window's edge.
TEST(FormCheck, AControlOverAnotherAtTheMinimumSizeIsFound) {
    class Form : public QWidget {
    public:
        Form() {
            left = new QPushButton(QStringLiteral("Play"), this);
            right = new QPushButton(QStringLiteral("Zero"), this);
            left->setGeometry(10, 10, 80, 24);
            resize(300, 60);
            setMinimumSize(150, 60);
        }
        QPushButton* left;
        QPushButton* right;

    protected:
        void resizeEvent(QResizeEvent*) override { right->setGeometry(width() - 90, 10, 80, 24); }
    };
    Form form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(FormFaults(&form).isEmpty()) << Lines(FormFaults(&form));
    const QStringList faults = FaultsAtItsSizes(&form, QStringLiteral("Form"));
    EXPECT_FALSE(faults.filter(QStringLiteral("lie over each other")).isEmpty()) << Lines(faults);
    EXPECT_EQ(faults.filter(QStringLiteral("its minimum")), faults);
    EXPECT_EQ(form.size(), QSize(300, 60));  // given back

    form.setMinimumSize(200, 60);
    EXPECT_TRUE(FaultsAtItsSizes(&form, QStringLiteral("Form")).isEmpty());
    form.left->move(10, 50);
    const QStringList outside = FormFaults(&form);
    EXPECT_EQ(outside.filter(QStringLiteral("is cut off")).size(), 1) << Lines(outside);
    form.left->move(10, 70);
    EXPECT_TRUE(FormFaults(&form).join(QLatin1Char('\n')).contains(QStringLiteral("outside the window")));
}

TEST(PlacementCheck, AWindowPastTheScreenEdgeIsFound) {
    QWidget w;
    w.setGeometry(100, 100, 300, 270);
    const QRect screen(0, 0, 1600, 1000);
    EXPECT_TRUE(PlacementFaults(&w, screen, QStringLiteral("w")).isEmpty());
    w.move(100, 749);
    EXPECT_EQ(PlacementFaults(&w, screen, QStringLiteral("w")).size(), 1);
    w.move(1400, 100);
    EXPECT_EQ(PlacementFaults(&w, screen, QStringLiteral("w")).size(), 1);
}

// Where a window placed past the screen's edge goes.
TEST(OnScreen, AWindowPastAnEdgeIsMovedInsideAndKeepsItsSize) {
    const QRect screen(0, 0, 1600, 1000);
    const struct {
        QRect frame;
        QPoint placed;
    } cases[] = {
        {{100, 100, 630, 270}, {100, 100}},   // inside: stays
        {{887, 749, 630, 270}, {887, 730}},   // past the bottom
        {{1200, 100, 630, 270}, {970, 100}},  // past the right
        {{-40, -30, 630, 270}, {0, 0}},       // past the top left
        {{500, 200, 1700, 1100}, {0, 0}},     // larger than the screen
    };
    for (const auto& c : cases) {
        const QRect placed = onscreen::PlacedInside(c.frame, screen);
        EXPECT_EQ(placed.topLeft(), c.placed) << c.frame.x() << "," << c.frame.y();
        EXPECT_EQ(placed.size(), c.frame.size());
    }
}

class WindowRulesTest : public ProgramWindowsTest {
protected:
    // Chooses the entry `item` of the menu that `button` pops up, with the keys.
    static std::function<void()> MenuOfButton(QToolButton* button, const QString& item) {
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

    // Every window and dialog of the program, as OpenEveryWindow opens
    // them, and the ones that open from those in turn: the robot names, the
    // game-pad choice with its ETX/ERX port and its editor, a code window's
    // snapshot name, body value editor, LCD and background, and the
    // controller information read from the emulator.
    QStringList EveryWindow(const Look& look) {
        QStringList faults = OpenEveryWindow(look);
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

        faults += Open(QStringLiteral("Game pad"), Click(tw->RSCtrBtn), [&](QWidget* w, const QString& name) {
            QStringList found = look(w, name);
            if (auto* choice = qobject_cast<gamepad::GamePadControlWindow*>(w)) {
                choice->ControlPM->setFocus();
                QTest::keyClick(choice->ControlPM, Qt::Key_Down);  // to the ETX/ERX port
                found += Open(QStringLiteral("ETX/ERX port"), Click(choice->PortPB), look);
                QTest::mouseClick(choice->PushButton3, Qt::LeftButton);
            }
            return found;
        });
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<gamepad::GamePadEditorWindow*>(w); editor && editor->isVisible()) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
                faults += look(editor, QStringLiteral("Game-pad editor"));
                editor->close();
            }
        }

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
            Click(tw->AccPort[4])();
            EXPECT_TRUE(QTest::qWaitFor([] { return CntlrInfoWindow::current() && CntlrInfoWindow::current()->isVisible(); }, 20000));
        }, look);
        faults += PadWindows(look);
        return faults;
    }

    // The windows a game-pad mapping started from the palette's switch
    // opens: the simulation's feed and, with the ETX/ERX line, its responder
    // on the robot's port. The test's virtual pad, its setting file and the
    // choices of the last start are there already.
    QStringList PadWindows(const Look& look) {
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

    // The window's other states a user brings about with a click or a key,
    // each looked at in turn.
    static QStringList States(QWidget* w, const QString& name) {
        QStringList faults;
        if (auto* term = qobject_cast<terminal::TerminalWindow*>(w)) {
            QTest::mouseClick(term->ShowHexBB, Qt::LeftButton);
            faults += FaultsAtItsSizes(w, name + QStringLiteral(", hex view"));
            QTest::mouseClick(term->ShowHexBB, Qt::LeftButton);
        } else if (auto* ref = qobject_cast<RbCmdRfcWin*>(w)) {
            QTest::mouseClick(ref->NewCmd, Qt::LeftButton);
            faults += FaultsAtItsSizes(w, name + QStringLiteral(", writing a command"));
        } else if (auto* background = qobject_cast<simpanels::SimBckWindow*>(w)) {
            // A movie opened from its file.
            const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
            QTemporaryDir dir;
            const QString movie = dir.filePath(QStringLiteral("ball.avi"));
            QProcess make;
            make.start(gst, {"-q", "videotestsrc", "num-buffers=25", "pattern=ball", "!",
                             "video/x-raw,width=160,height=120,framerate=25/1", "!", "jpegenc", "!", "avimux", "!",
                             "filesink", "location=" + movie});
            if (gst.isEmpty() || !make.waitForFinished(30000) || !QFile::exists(movie))
                return {name + QStringLiteral(": no movie could be made to show (gst-launch-1.0)")};
            platform::recordingChoosers().fileAnswers << movie;
            QTest::mouseClick(background->FileOpenCnv(), Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return background->logic().mType == 1; }, 20000))
                return {name + QStringLiteral(": the movie did not open")};
            faults += FaultsAtItsSizes(w, name + QStringLiteral(", showing a movie"));
        } else if (auto* code = qobject_cast<CodeWindow*>(w)) {
            code->CodeType->setFocus();
            QTest::keyClick(code->CodeType, Qt::Key_Down);
            faults += FaultsAtItsSizes(w, name + QStringLiteral(", object code"));
            QTest::keyClick(code->CodeType, Qt::Key_Up);
        }
        return faults;
    }
};

TEST_F(WindowRulesTest, EveryWindowShowsItsControlsWholeAndApartAtEachOfItsSizes) {
    const QStringList faults = EveryWindow([](QWidget* w, const QString& name) {
        Shot(w, name + QStringLiteral(" form"));
        QStringList found = FaultsAtItsSizes(w, name);
        found += States(w, name);
        return found;
    });
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

QStringList OnItsScreen(QWidget* w, const QString& name) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return PlacementFaults(w, screen->availableGeometry(), name);
}

TEST_F(WindowRulesTest, EveryWindowOpensWhollyOnTheScreen) {
    QStringList faults = EveryWindow(OnItsScreen);
    // The windows a code window opens, the code window moved down until
    // most of it is below the screen's edge, as a user may leave it.
    faults += Open(QStringLiteral("Code window"), Menu(palette(), QStringLiteral("FileNew")), OnItsScreen, true);
    auto* code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    ASSERT_NE(code, nullptr);
    const QRect screen = code->screen()->availableGeometry();
    code->move(code->x(), screen.bottom() - 120);
    ASSERT_TRUE(QTest::qWaitFor([&] { return code->y() == screen.bottom() - 120; }, 20000));
    faults += Open(QStringLiteral("Simulation default values, from a low code window"), Click(code->PlaySetCV), OnItsScreen);
    faults += Open(QStringLiteral("Find, from a low code window"), Click(code->FindCnv), OnItsScreen);
    faults += Open(QStringLiteral("Go to line, from a low code window"), Menu(code, QStringLiteral("EditMenuGotoLine")),
                   OnItsScreen);
    faults += Open(QStringLiteral("Body settings, from a low code window"), Click(code->RobotPane->BodyPosBtn),
                   OnItsScreen);
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

// The start-up windows, looked at while the program starts.
TEST(StartUpForms, TheSplashAndTheDisclaimerHoldTogetherAndOpenOnTheScreen) {
    QStringList faults;
    const StartUpSeen seen = LookAtStartUpWindows([&](QWidget* w, const QString& name) {
        faults += FaultsAtItsSizes(w, name);
        faults += OnItsScreen(w, name);
    });
    EXPECT_TRUE(seen.splash);
    EXPECT_TRUE(seen.disclaimer);
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

}  // namespace
