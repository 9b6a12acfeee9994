// Small and scaled screens, under a window manager as a user has one (the
// frames it draws read from the X server, as the user sees them): on a
// 1024 x 600 screen and at twice the scale on a 1920 x 1080 and a 1600 x
// 1000 one (the test runs on each), the windows a newcomer opens first, and
// a tool window laid out taller than the smallest screen, lie wholly in the
// screen's free area and clear of the palette, Preferences with its OK in
// reach and pressed by Return; and a message box opens over the window that
// asked, not at the screen's centre, also right after a dialog of that
// window closed; the Log window of a notice told while the program starts
// lies clear of the palette that opens after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/widgets/LogWindow.h"
#include "app/widgets/QtUiSink.h"
#include "app/windows/ProgramWindows.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "link/gui/TestWindow.h"
#include "platform/Log.h"
#include "platform/UiSink.h"
#include "prefswindow/gui/PreferencesWindow.h"
#include "support/FileBytes.h"
#include "terminal/ByteConverter.h"
#include "terminal/gui/BinDecHexWin.h"
#include "terminal/gui/TerminalWindow.h"

using namespace programwindows;

namespace {

// The screen's free area in its own pixels.
QRect FreeArea(QWidget* w) {
    const QRect free = w->screen()->availableGeometry();
    const qreal scale = w->devicePixelRatioF();
    return QRect(QPoint(qRound(free.x() * scale), qRound(free.y() * scale)), free.size() * scale);
}

class SmallScreenTest : public ProgramWindowsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWm.start());
        ProgramWindowsTest::SetUp();
        ASSERT_NE(palette(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(palette()));
    }
    void TearDown() override {
        ProgramWindowsTest::TearDown();
        mWm.stop();
    }
    // Where the window's frame passes the screen's free area, or lies over
    // the palette although a side of the palette holds the window at its
    // least size (a fixed remote taller and wider than the room beside it
    // cannot help covering some of it).
    QStringList PlaceFaults(QWidget* w, const QString& name) {
        const QRect frame = Frame(w), free = FreeArea(w), p = Frame(palette());
        QStringList faults;
        if (!free.contains(frame))
            faults << QStringLiteral("%1: its frame %2 passes the screen's free area %3").arg(name, RectText(frame), RectText(free));
        const qreal scale = w->devicePixelRatioF();
        const QSize least = frame.size() - w->size() * scale + w->minimumSize() * scale;
        const bool aSideHolds = (free.bottom() - p.bottom() >= least.height() && free.width() >= least.width()) ||
                                (free.right() - p.right() >= least.width() && free.height() >= least.height()) ||
                                (p.left() - free.left() >= least.width() && free.height() >= least.height()) ||
                                (p.top() - free.top() >= least.height() && free.width() >= least.width());
        if (w != palette() && frame.intersects(p) && aSideHolds)
            faults << QStringLiteral("%1: its frame %2 lies over the palette's %3").arg(name, RectText(frame), RectText(p));
        // A form that scrolls one way shows whole the other way where the
        // screen has room for the scroll bar. The bars as the area will
        // show them, once it has laid itself out.
        for (const QScrollArea* area : w->findChildren<QScrollArea*>()) {
            if (!area->widget() || !area->isVisible()) continue;
            const QSize form = area->widgetResizable() ? area->widget()->minimumSize() : area->widget()->size();
            const QSize room = area->maximumViewportSize();
            const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
            bool down = form.height() > room.height(), across = form.width() > room.width();
            down = down || (across && form.height() > room.height() - bar);
            across = across || (down && form.width() > room.width() - bar);
            const int screenBar = qRound(bar * scale);
            if (down && across && (free.right() - frame.right() >= screenBar || free.bottom() - frame.bottom() >= screenBar))
                faults << QStringLiteral("%1: its form scrolls both ways in %2 with room for a bar on the screen's %3")
                              .arg(name, RectText(frame), RectText(free));
        }
        return faults;
    }
    Look Placed() {
        return [this](QWidget* w, const QString& name) { return PlaceFaults(w, name); };
    }
    OwnWindowManager mWm;
};

TEST_F(SmallScreenTest, TheFirstWindowsOpenInTheFreeAreaClearOfThePaletteAndReturnPressesOk) {
    QWidget* p = palette();
    QStringList faults;
    bool accepted = false;
    faults += Open(QStringLiteral("Preferences"), Menu(p, QStringLiteral("FilePreferences")), [&](QWidget* w, const QString& name) {
        auto* prefs = qobject_cast<prefswindow::PreferencesWindow*>(w);
        if (!prefs) return QStringList{name + QStringLiteral(": not the preferences")};
        QStringList found = PlaceFaults(w, name);
        const QRect ok(prefs->OkPB->mapTo(prefs, QPoint(0, 0)), prefs->OkPB->size());
        const QRect inside(QPoint(0, 0), prefs->size());
        if (!prefs->OkPB->isVisible() || !inside.contains(ok) || !found.isEmpty())
            found << QStringLiteral("%1: OK at %2 is out of reach").arg(name, RectText(ok));
        EXPECT_TRUE(QTest::qWaitFor([prefs] { return prefs->InitialSettingFinished(); }, 20000));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == prefs ? focus : prefs, Qt::Key_Return);
        accepted = !prefs->isVisible() && prefs->result() == QDialog::Accepted;
        return found;
    });
    EXPECT_TRUE(accepted) << "Return pressed OK";
    faults += Open(QStringLiteral("Code window"), Menu(p, QStringLiteral("FileNew")), Placed());
    faults += Open(QStringLiteral("Command list"), Menu(p, QStringLiteral("HelpShowCommandList")), Placed());
    faults += Open(QStringLiteral("Terminal"), Menu(p, QStringLiteral("ControllerTerminal")), Placed(), true);
    // A tool window whose form is taller than a 1024 x 600 screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* term = qobject_cast<terminal::TerminalWindow*>(w); term && term->isVisible()) {
            faults += Open(QStringLiteral("BlueSMiRF panel"), Click(term->SMiRfUtilBB), Placed());
            term->close();
        }
    faults += Open(QStringLiteral("IR remote"), Menu(p, QStringLiteral("ControllerMenuIRRemocon")), Placed());
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

// Every window and dialog, as a user opens it: the forms laid out for a
// larger screen (the zero points, the RBT-001 terminal, the MIDI import)
// as well as those that fit.
TEST_F(SmallScreenTest, EveryWindowOpensInTheFreeAreaClearOfThePalette) {
    const QStringList faults = OpenEveryWindow(Placed());
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

// A box asked by a code window opened at the screen's centre, away from it.
TEST_F(SmallScreenTest, AMessageBoxOpensOverTheWindowThatAsked) {
    Menu(palette(), QStringLiteral("FileNew"))();
    auto* code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    ASSERT_TRUE(code && QTest::qWaitForWindowExposed(code));
    QTest::keyClicks(code->DataEF, QStringLiteral("END"));
    ASSERT_TRUE(QTest::qWaitFor([code] { return code->isWindowModified(); }, 20000));

    // The real question box, looked at while it waits for the answer, then
    // dismissed with Escape.
    QtUiSink real;
    platform::UiSink::install(&real);
    QRect box;
    const QStringList faults = Open(QStringLiteral("The save question"), Menu(code, QStringLiteral("FileClose")),
                                    [&](QWidget* w, const QString& name) {
                                        box = Frame(w);
                                        return PlaceFaults(w, name);
                                    });
    platform::UiSink::install(nullptr);
    ASSERT_FALSE(box.isNull()) << "no box";
    EXPECT_TRUE(code->isVisible()) << "Escape kept the document";
    const QRect asked = Frame(code);
    EXPECT_LE((box.center() - asked.center()).manhattanLength(), 2)
        << "the box at " << RectText(box).toStdString() << ", the code window at " << RectText(asked).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
    platform::recordingUiSink().answers = QList<int>(4, 2);
}

// A damaged settings file is told in the Log window during start-up, before
// the palette opens: the Log window opened at the screen's top left, and the
// palette then covered its text.
class StartUpNoticeTest : public SmallScreenTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::PutFile(mHome.filePath(QStringLiteral("Tavisk Utilities/KV7Zero/KV7Zero.Pref")),
                                         "SettingType\n0\nZeroSett"));
        LogWindow::install();
        SmallScreenTest::SetUp();
    }
    void TearDown() override {
        SmallScreenTest::TearDown();
        platform::Log::setSink(nullptr);
    }
};

TEST_F(StartUpNoticeTest, TheLogWindowOfANoticeAtStartUpLiesClearOfThePalette) {
    LogWindow* log = LogWindow::instance();
    ASSERT_NE(log, nullptr) << "the damaged file was not told";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(log));
    EXPECT_TRUE(log->logText().contains(QStringLiteral("KV7Zero.Pref is damaged"))) << log->logText().toStdString();
    const QStringList faults = PlaceFaults(log, QStringLiteral("The Log window"));
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

// The print dialog's Print, with pages past the source's only page, then the
// box saying nothing was printed: the dialog, closed but still the active
// window, was taken for the window that asked, and the box stood at the
// screen's centre; so it did after the dialog's question whether to
// overwrite the file, gone by then.
TEST_F(SmallScreenTest, ABoxRightAfterADialogClosedOpensOverTheWindowThatOpenedTheDialog) {
    Menu(palette(), QStringLiteral("FileNew"))();
    auto* code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    ASSERT_TRUE(code && QTest::qWaitForWindowExposed(code));
    const QRect asked = Frame(code);
    QTemporaryDir dir;
    const auto typeOver = [](QWidget* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    };
    QtUiSink real;
    platform::UiSink::install(&real);
    for (const bool fileThere : {false, true}) {
        SCOPED_TRACE(fileThere ? "over a file there, Yes to the question" : "a new file");
        const QString pdf = dir.filePath(fileThere ? QStringLiteral("there.pdf") : QStringLiteral("new.pdf"));
        if (fileThere) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("%PDF-") == 5);
        }
        bool printAsked = false, overwriteAsked = false;
        QRect box;
        QString said;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->windowHandle() || !modal->windowHandle()->isExposed()) return;
            if (auto* d = qobject_cast<QPrintDialog*>(modal); d && !printAsked) {
                printAsked = true;
                auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
                if (printers) printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
                typeOver(d->findChild<QLineEdit*>(QStringLiteral("filename")), pdf);
                auto* pages = d->findChild<QRadioButton*>(QStringLiteral("printRange"));
                if (!pages) return d->reject();
                pages->setFocus(Qt::TabFocusReason);
                QTest::keyClick(pages, Qt::Key_Space);
                typeOver(d->findChild<QSpinBox*>(QStringLiteral("to")), QStringLiteral("4"));
                typeOver(d->findChild<QSpinBox*>(QStringLiteral("from")), QStringLiteral("3"));
                // Pressed once this look is over: the question whether to
                // overwrite the file waits for an answer inside the press.
                QTimer::singleShot(0, d, [d] {
                    QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("filename")), Qt::Key_Return);
                });
            } else if (auto* b = qobject_cast<QMessageBox*>(modal); b && b->button(QMessageBox::Yes)) {
                overwriteAsked = true;
                QAbstractButton* yes = b->button(QMessageBox::Yes);
                QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
            } else if (b) {
                poll.stop();
                box = Frame(b);
                said = b->text();
                QTest::keyClick(b, Qt::Key_Return);
            }
        });
        poll.start();
        Menu(code, QStringLiteral("FilePrint"))();
        poll.stop();
        ASSERT_TRUE(printAsked) << "no print dialog";
        EXPECT_EQ(overwriteAsked, fileThere);
        ASSERT_FALSE(box.isNull()) << "no box";
        EXPECT_EQ(said, QStringLiteral("Nothing was printed."));
        // Centred to the logical pixel: at twice the scale that is 2 of the
        // screen's pixels on either axis.
        EXPECT_LE((box.center() - asked.center()).manhattanLength(), qRound(2 * code->devicePixelRatioF()))
            << "the box at " << RectText(box).toStdString() << ", the code window at " << RectText(asked).toStdString();
    }
    platform::UiSink::install(nullptr);
}

// A box a tool window asks when the user clicks on it opens over that
// window: the palette's box was kept clear of the palette as if it were
// another window, and stood over the code window below it.
TEST_F(SmallScreenTest, ABoxAToolWindowAsksOpensOverThatWindow) {
    Menu(palette(), QStringLiteral("FileNew"))();  // a window for a box to stray over
    auto* transmit = dynamic_cast<TransmitWindow*>(palette());
    ASSERT_NE(transmit, nullptr);
    const auto testWindow = [this]() -> QWidget* {
        Menu(palette(), QStringLiteral("ControllerTest"))();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<TestWindow*>(w); t && t->isVisible()) return t;
        return nullptr;
    };
    const auto converter = [this]() -> QWidget* {
        Menu(palette(), QStringLiteral("ControllerTerminal"))();
        terminal::TerminalWindow* term = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<terminal::TerminalWindow*>(w); t && t->isVisible()) term = t;
        if (!term || !QTest::qWaitForWindowExposed(term)) return nullptr;
        Click(term->CalcUtilBB)();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<terminal::BinDecHexWin*>(w); c && c->isVisible()) return c;
        return nullptr;
    };
    const auto typeInto = [](QWidget* field, const QString& text) {
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    };
    const struct {
        const char* what;
        std::function<QWidget*()> open;
        std::function<void(QWidget*)> click;
    } rows[] = {
        {"the palette's Delete Program", [&] { return palette(); },
         [&](QWidget*) { Click(transmit->AccPort[0])(); }},
        {"Command Test's Send Data with a word that is no byte", testWindow,
         [&](QWidget* w) {
             auto* t = static_cast<TestWindow*>(w);
             typeInto(t->InputST, QStringLiteral("F2 G1"));
             Click(t->PushButton7)();
         }},
        {"Command Test's calculator with a number past 64 bits", testWindow,
         [&](QWidget* w) {
             auto* t = static_cast<TestWindow*>(w);
             typeInto(t->DecEF, QStringLiteral("99999999999999999999999"));
             Click(t->PopupArrow1)();
         }},
        {"the converter's decimal row with a negative number", converter,
         [&](QWidget* w) {
             auto* c = static_cast<terminal::BinDecHexWin*>(w);
             typeInto(c->CnvEF[terminal::kCnvDec], QStringLiteral("-5"));
             Click(c->CnvPB[terminal::kCnvDec])();
         }},
    };
    QtUiSink real;
    platform::UiSink::install(&real);
    // Uninstalled also when a row stops the test.
    const std::unique_ptr<QtUiSink, void (*)(QtUiSink*)> uninstall(&real, [](QtUiSink*) { platform::UiSink::install(nullptr); });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QWidget* tool = row.open();
        ASSERT_TRUE(tool && QTest::qWaitForWindowExposed(tool));
        tool->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tool));
        const QRect asked = Frame(tool);
        QRect box;
        QWidget* owner = nullptr;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!b || !b->windowHandle() || !b->windowHandle()->isExposed()) return;
            poll.stop();
            box = Frame(b);
            owner = b->parentWidget() ? b->parentWidget()->window() : nullptr;
            QTest::keyClick(b, Qt::Key_Escape);
        });
        poll.start();
        row.click(tool);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !poll.isActive(); }, 5000));
        poll.stop();
        ASSERT_FALSE(box.isNull()) << "no box";
        EXPECT_EQ(owner, tool) << "the box is the window's own";
        // Over it: centred, or moved only as far as the screen's edge or
        // the palette needs (the palette itself lies along the top).
        EXPECT_TRUE(box.contains(asked.center()) || asked.contains(box.center()))
            << "the box at " << RectText(box).toStdString() << ", the window at " << RectText(asked).toStdString();
    }
}

}  // namespace
