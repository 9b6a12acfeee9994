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
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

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

// A slider that keeps its place but shrinks to a stub covers its travel.
TEST(FormCheck, ASliderTooShortToDragIsFound) {
    QWidget form;
    form.resize(300, 60);
    auto* slider = new QSlider(Qt::Horizontal, &form);
    slider->setGeometry(10, 10, 200, 22);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(FormFaults(&form).isEmpty()) << Lines(FormFaults(&form));
    slider->setGeometry(10, 10, 12, 22);
    EXPECT_EQ(FormFaults(&form).filter(QStringLiteral("too short to use")).size(), 1) << Lines(FormFaults(&form));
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

// Where a window goes beside the palette: on the side that keeps most of
// its size, then the nearest; shrunk only as far as that side needs.
TEST(OnScreen, AWindowGoesClearOfThePaletteOnTheSideThatHoldsMostOfIt) {
    const QRect screen(0, 0, 1024, 600);
    const QRect palette(4, 25, 632, 104);  // its frame; below it from y 133
    const struct {
        const char* what;
        QRect frame;
        QSize minimum;
        QRect placed;
    } cases[] = {
        {"clear already: stays", {700, 300, 300, 200}, {100, 100}, {700, 300, 300, 200}},
        {"over it: moved below", {20, 20, 782, 500}, {682, 401}, {20, 133, 782, 467}},
        {"too tall below: shrunk there", {0, 0, 621, 610}, {500, 401}, {0, 133, 621, 467}},
        {"too tall below even at its least: beside it", {300, 0, 300, 590}, {200, 500}, {640, 0, 300, 590}},
        {"no side holds it: on the screen, over it", {0, 0, 1100, 650}, {900, 550}, {0, 0, 1024, 600}},
        {"no side holds it: in the corner covering least of it", {300, 0, 450, 520}, {450, 520}, {574, 80, 450, 520}},
        {"a small box over it: just below", {200, 40, 400, 150}, {400, 150}, {200, 133, 400, 150}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(onscreen::PlacedFrame(c.frame, c.minimum, screen, palette), c.placed) << c.what;
        // Without a palette only the screen counts.
        EXPECT_EQ(onscreen::PlacedFrame(c.frame, c.minimum, screen, QRect()),
                  onscreen::PlacedInside(QRect(c.frame.topLeft(), c.frame.size().boundedTo(screen.size()).expandedTo(c.minimum)), screen))
            << c.what;
    }
}

// Where a window that shows another's work (the LCD of a run) goes: beside
// that window, clear of it and of the palette, at the side nearest to the
// window's top right corner; over it, clear of the palette, only where no
// side has room.
TEST(OnScreen, AWindowBesideItsOwnerGoesClearOfTheOwnerAndThePalette) {
    const QRect screen(0, 0, 1920, 1200);
    const QRect palette(0, 0, 640, 110);
    const QSize lcd(220, 100);
    const struct {
        const char* what;
        QRect owner;
        QRect placed;
    } cases[] = {
        {"room on its right: beside its top right corner", {20, 115, 780, 700}, {804, 115, 220, 100}},
        {"at the screen's right edge: the nearest side, above it beside the palette", {600, 115, 1320, 700}, {1700, 11, 220, 100}},
        {"at the right edge, no room above: below it", {600, 50, 1320, 700}, {1700, 754, 220, 100}},
        {"the screen full but for the palette's row: beside the palette", {0, 115, 1920, 1085}, {1700, 11, 220, 100}},
        {"no room beside it: over it, clear of the palette", {0, 0, 1920, 1200}, {1700, 0, 220, 100}},
    };
    for (const auto& c : cases) {
        const QRect frame(QPoint(c.owner.right() + 1 + onscreen::kPaletteGap, c.owner.top()), lcd);
        EXPECT_EQ(onscreen::PlacedBeside(frame, lcd, screen, c.owner, palette), c.placed) << c.what;
    }
}

class WindowRulesTest : public ProgramWindowsTest {
protected:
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
    const QStringList faults = OpenEveryWindow([](QWidget* w, const QString& name) {
        Shot(w, name + QStringLiteral(" form"));
        QStringList found = FaultsAtItsSizes(w, name);
        found += States(w, name);
        return found;
    });
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

// Wholly on the screen and clear of the palette, which floats above it.
QStringList OnItsScreen(QWidget* w, const QString& name) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    QStringList faults = PlacementFaults(w, screen->availableGeometry(), name);
    const auto* palette = dynamic_cast<QWidget*>(dazaRorirUtil::gTw);
    if (palette && palette != w && w->frameGeometry().intersects(palette->frameGeometry()))
        faults << name + QStringLiteral(": opens over the palette");
    return faults;
}

// The title bar and the task switcher show the program's icon.
QStringList CarriesTheIcon(QWidget* w, const QString& name) {
    const QImage icon = QGuiApplication::windowIcon().pixmap(32).toImage();
    const QWindow* native = w->windowHandle();
    if (!native || icon.isNull() || native->icon().pixmap(32).toImage() != icon)
        return {name + QStringLiteral(": without the program's icon")};
    return {};
}

TEST_F(WindowRulesTest, EveryWindowOpensWhollyOnTheScreenClearOfThePaletteWithTheProgramsIcon) {
    // The icon the desktop entry installs, drawn, and the entry's name.
    EXPECT_FALSE(QGuiApplication::windowIcon().pixmap(32).isNull());
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("kv7basic"));
    QStringList faults = OpenEveryWindow([](QWidget* w, const QString& name) {
        return OnItsScreen(w, name) + CarriesTheIcon(w, name);
    });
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
