// The user's documents as a user meets them through the windows: files that
// are no documents refused at once, a file changed or removed by another
// program never overwritten or lost unseen, one window for each file, and
// a saved name that always carries its extension.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "app/core/InstanceChannel.h"
#include "app/core/RecentFiles.h"
#include "app/widgets/QtUiSink.h"
#include "app/windows/ProgramWindows.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "platform/FileIdentity.h"
#include "compiler/frontend/gui/ObjPrgWin.h"
#include "support/BoxAnswers.h"
#include "support/FileBytes.h"
#include "support/PopupChoice.h"

using namespace programwindows;
using dazaRorirUtil::InstanceChannel;

namespace {

class DocumentFilesTest : public ProgramWindowsTest {
protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        platform::UiSink::install(&mBoxes);
    }
    void TearDown() override {
        platform::UiSink::install(nullptr);
        ProgramWindowsTest::TearDown();
    }
    QString home(const char* name) const { return mHome.filePath(QLatin1String(name)); }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static void sparse(const QString& path, qint64 size) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));  // costs the disk nothing
    }
    static qsizetype windows() { return dazaRorirUtil::gCodeWinRef.open().size(); }
    CodeWindow* OpenSource(const QString& path, const QByteArray& bytes);
    struct Told {
        QString text;
        bool besideProgress = false;  // a progress window was on the screen with the box
    };
    static QList<Told> BoxesDismissed(const std::function<void()>& action);
    void MakeNames();
    void HandOver(const QString& name);
    QtUiSink mBoxes;
};

// The boxes shown while `action` runs, each dismissed by Escape once it is
// on the screen and active.
QList<DocumentFilesTest::Told> DocumentFilesTest::BoxesDismissed(const std::function<void()>& action) {
    QList<Told> told;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || QApplication::activeWindow() != box || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        Told t{box->text()};
        for (QWidget* w : QApplication::topLevelWidgets())
            t.besideProgress |= w->isVisible() && qobject_cast<ObjPrgWin*>(w);
        told << t;
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start();
    action();
    poll.stop();
    return told;
}

// A FIFO blocked the whole program in open(); a link to /dev/zero grew its
// memory by a gigabyte a second; a 100 MB file was read and listed whole.
TEST_F(DocumentFilesTest, FileOpenRefusesAPipeADeviceAndAHugeFileAtOnceSayingWhy) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(home("pipe.bas")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), home("zero.bas")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), home("zero.obj")));
    sparse(home("big.bas"), 100LL * 1024 * 1024);
    sparse(home("large.obj"), 100LL * 1024 * 1024);
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"pipe.bas", "it is a named pipe, not a file."},
        {"zero.bas", "it is a device, not a file."},
        {"zero.obj", "it is a device, not a file."},
        {"big.bas", "at 100 MB it is larger than the largest source the editor takes (16 MB)."},
        {"large.obj", "at 100 MB it is larger than the largest object file the controller can hold (72.9 KB)."},
    };
    for (const auto& c : cases) {
        TypeIntoNextFileDialog(home(c.file));
        QElapsedTimer clock;
        clock.start();
        const QList<Told> told = BoxesDismissed(Menu(palette(), QStringLiteral("FileOpen")));
        EXPECT_LT(clock.elapsed(), 5000) << c.file;
        ASSERT_EQ(told.size(), 1) << c.file;
        // Said once: a source's refusal read "The source file cannot be read..." before the same sentence.
        EXPECT_EQ(told[0].text.toStdString(),
                  QStringLiteral("The file \"%1\" could not be read: %2").arg(home(c.file), c.reason).toStdString());
        // The "Loading..." window stays above the others: left open, it hid the box.
        EXPECT_FALSE(told[0].besideProgress) << c.file;
        EXPECT_EQ(windows(), 0) << c.file;
    }
}

// Handed over by a second launch as an object file, a 100 MB file froze the
// window for 40 s, took 3.9 GB and never said it cannot be a program.
TEST_F(DocumentFilesTest, AHugeObjectFileHandedOverIsRefusedAtOnceWithItsSize) {
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen());
    QObject::connect(&channel, &InstanceChannel::filesReceived, &mApp, &App::openHandedOver);
    sparse(home("huge.obj"), 100LL * 1024 * 1024);
    std::atomic<bool> taken{false};
    QElapsedTimer clock;
    clock.start();
    std::thread second([&] { taken = InstanceChannel::forwardToRunning({home("huge.obj")}); });
    QString told;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
        told = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty() && !QApplication::activeModalWidget(); }, 20000));
    const qint64 elapsed = clock.elapsed();
    poll.stop();
    second.join();
    EXPECT_TRUE(taken);
    EXPECT_LT(elapsed, 5000);
    EXPECT_TRUE(told.contains(QStringLiteral("at 100 MB it is larger than the largest object file the controller can hold")))
        << told.toStdString();
    EXPECT_EQ(windows(), 0);
}

// A source file opened with File > Open; the window that shows it.
CodeWindow* DocumentFilesTest::OpenSource(const QString& path, const QByteArray& bytes) {
    write(path, bytes);
    TypeIntoNextFileDialog(path);
    Menu(palette(), QStringLiteral("FileOpen"))();
    auto* w = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    EXPECT_NE(w, nullptr);
    if (w) {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->isActiveWindow(); }, 5000));
        QTest::qWait(50);  // the look at the file that the activation asks for
    }
    return w;
}

// Ctrl+S wrote over two lines another program had appended, without a word.
TEST_F(DocumentFilesTest, ASaveOverAnOutsideChangeAsksAndKeepTheFileLeavesItAndTheWindowUnsaved) {
    const QString path = home("ext.bas");
    CodeWindow* w = OpenSource(path, "OUT 1,1\r\nEND\r\n");
    ASSERT_TRUE(w);
    const QByteArray outside = "OUT 1,1\r\nEND\r\n' from git pull\r\nOUT 2,1\r\n";
    write(path, outside);
    QTest::keyClick(w->DataEF, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w->DataEF, QStringLiteral("' typed"));
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->isWindowModified(); }, 20000));

    QStringList told = kv7test::AnswerBoxesByKeys(Menu(w, QStringLiteral("FileSave")), {QStringLiteral("Keep the File")});
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], QStringLiteral("\"ext.bas\" was changed by another program since this window read it."));
    EXPECT_EQ(testsupport::FileBytes(path), outside) << "the other program's lines are kept";
    EXPECT_TRUE(w->isWindowModified());

    told = kv7test::AnswerBoxesByKeys(Menu(w, QStringLiteral("FileSave")), {QStringLiteral("Overwrite")});
    EXPECT_EQ(told.size(), 1) << "asked again";
    EXPECT_EQ(testsupport::FileBytes(path), QByteArray("OUT 1,1\r\nEND\r\n' typed"));
    EXPECT_FALSE(w->isWindowModified());
    // Written by the window itself: the next save asks nothing.
    QTest::keyClicks(w->DataEF, QStringLiteral("!"));
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->isWindowModified(); }, 20000));
    EXPECT_TRUE(kv7test::AnswerBoxesByKeys(Menu(w, QStringLiteral("FileSave")), {}).isEmpty());
    EXPECT_EQ(testsupport::FileBytes(path), QByteArray("OUT 1,1\r\nEND\r\n' typed!"));
}

TEST_F(DocumentFilesTest, AWindowActivatedAfterAnOutsideChangeOffersToReloadAndAsksFirstWhenUnsaved) {
    const QString path = home("ext.bas");
    CodeWindow* w = OpenSource(path, "OUT 1,1\r\nEND\r\n");
    ASSERT_TRUE(w);
    CodeWindow* other = OpenSource(home("other.bas"), "END\r\n");
    ASSERT_TRUE(other && other != w);
    write(path, "OUT 1,0\r\nEND\r\n");
    QStringList told = kv7test::AnswerBoxesByKeys(
        [&] {
            w->activateWindow();
            QTest::qWait(500);  // the boxes come and are answered meanwhile
        },
        {QStringLiteral("Reload")});
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], QStringLiteral("\"ext.bas\" was changed by another program."));
    EXPECT_EQ(w->DataEF->toPlainText(), QStringLiteral("OUT 1,0\nEND\n"));
    EXPECT_FALSE(w->isWindowModified());

    // With unsaved text, Reload asks again; Cancel keeps the text.
    QTest::keyClicks(w->DataEF, QStringLiteral("' mine"));
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->isWindowModified(); }, 20000));
    const QString mine = w->DataEF->toPlainText();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->isActiveWindow(); }, 5000));
    write(path, "OUT 1,1\r\nOUT 2,1\r\nEND\r\n");
    told = kv7test::AnswerBoxesByKeys(
        [&] {
            w->activateWindow();
            QTest::qWait(500);  // the boxes come and are answered meanwhile
        },
        {QStringLiteral("Reload"), QStringLiteral("Cancel")});
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[1], QStringLiteral("Reloading \"ext.bas\" discards the unsaved changes in this window."));
    EXPECT_EQ(w->DataEF->toPlainText(), mine);
    EXPECT_TRUE(w->isWindowModified());
    // Told once: activated again, the window asks nothing until the file
    // changes again; a touch was told again as a change.
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->isActiveWindow(); }, 5000));
    {
        QFile touched(path);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->isActiveWindow(); }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Make re-created a vanished gone.bas as the 16 bytes "KV7Basic file...",
// and the window, still shown as saved, closed without a question.
TEST_F(DocumentFilesTest, AVanishedSourceIsNotReplacedByTheMarkerAndTheWindowBecomesUnsaved) {
    const QString path = home("gone.bas");
    QPointer<CodeWindow> w = OpenSource(path, "OUT 1,1\r\nEND\r\n");
    ASSERT_TRUE(w);
    ASSERT_TRUE(QFile::remove(path));
    QStringList told = kv7test::AnswerBoxesByKeys(
        [&] {
            Menu(w, QStringLiteral("CompileMakeObject"))();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w->IsBuilding(); }, 20000));
        },
        {QString()});
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], QStringLiteral("\"gone.bas\" is no longer on disk: it was moved, renamed or deleted."));
    EXPECT_FALSE(QFile::exists(path)) << "no marker in its place";
    EXPECT_TRUE(QFile::exists(home("gone.obj")));
    EXPECT_TRUE(w->isWindowModified());
    told = kv7test::AnswerBoxesByKeys(Menu(w, QStringLiteral("FileClose")), {QStringLiteral("Cancel")});
    EXPECT_EQ(told.size(), 1) << "Close asks";
    ASSERT_TRUE(w && w->isVisible());
    told = kv7test::AnswerBoxesByKeys(Menu(w, QStringLiteral("FileSave")), {});
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(testsupport::FileBytes(path), QByteArray("OUT 1,1\r\nEND\r\n"));
    EXPECT_FALSE(w->isWindowModified());
}

// Closed before it was told, a window whose file had vanished closed
// without a question, and its text was gone with the file.
TEST_F(DocumentFilesTest, ClosingAWindowWhoseFileVanishedAsksEvenBeforeItWasTold) {
    const QString path = home("moved.bas");
    QPointer<CodeWindow> w = OpenSource(path, "END\r\n");
    ASSERT_TRUE(w);
    ASSERT_TRUE(QFile::rename(path, home("elsewhere.bas")));
    const QStringList told = kv7test::AnswerBoxesByKeys(Menu(w, QStringLiteral("FileClose")), {QStringLiteral("Cancel")});
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("moved.bas"))) << told[0].toStdString();
    EXPECT_TRUE(w && w->isVisible());
}

// Save As onto a file another window held left two windows on one file;
// the stale one wrote over the new text at its next save.
TEST_F(DocumentFilesTest, SaveAsOntoAFileAnotherWindowHoldsAsksAndClosesThatWindowOrSavesNothing) {
    QPointer<CodeWindow> a = OpenSource(home("a.bas"), "OUT 1,1\r\n");
    QPointer<CodeWindow> b = OpenSource(home("b.bas"), "OUT 2,2\r\n");
    ASSERT_TRUE(a && b);
    const QString replace = QStringLiteral("&Yes");  // the file dialog's own question
    TypeIntoNextFileDialog(home("a.bas"));
    QStringList told = kv7test::AnswerBoxesByKeys(Menu(b, QStringLiteral("FileSaveAs")), {replace, QStringLiteral("Cancel")});
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[1], QStringLiteral("\"a.bas\" is open in another window."));
    EXPECT_EQ(testsupport::FileBytes(home("a.bas")), QByteArray("OUT 1,1\r\n")) << "refused: nothing written";
    EXPECT_TRUE(a && a->isVisible());

    TypeIntoNextFileDialog(home("a.bas"));
    told = kv7test::AnswerBoxesByKeys(Menu(b, QStringLiteral("FileSaveAs")), {replace, QStringLiteral("Save")});
    ASSERT_EQ(told.size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!a || !a->isVisible()) << "the other window closed";
    EXPECT_EQ(testsupport::FileBytes(home("a.bas")), QByteArray("OUT 2,2\r\n"));
    EXPECT_EQ(windows(), 1);
    EXPECT_EQ(b->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("a.bas"));
}

// Files of one name in several places, and other names for them: home/deep/
// walk.bas, home/deep/sub/, home/up -> deep/inner (so up/.. is deep),
// home/link.bas -> deep/walk.bas, home/hard.bas a second name of it.
void DocumentFilesTest::MakeNames() {
    QDir dir(mHome.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("deep/sub")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("deep/inner")));
    write(home("deep/walk.bas"), "OUT 1,1\r\n");
    ASSERT_TRUE(QFile::link(home("deep/inner"), home("up")));
    ASSERT_TRUE(QFile::link(home("deep/walk.bas"), home("link.bas")));
    ASSERT_EQ(::link(QFile::encodeName(home("deep/walk.bas")).constData(), QFile::encodeName(home("hard.bas")).constData()),
              0);
}

// A file a second launch hands over, named as its command line names it
// from the home folder.
void DocumentFilesTest::HandOver(const QString& name) {
    const QStringList paths = dazaRorirUtil::AbsolutePaths({name}, mHome.path());
    std::atomic<bool> done{false};
    bool taken = false;
    std::thread second([&] {
        taken = InstanceChannel::forwardToRunning(paths);
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    second.join();
    EXPECT_TRUE(taken);
    QTest::qWait(100);  // the files open once the channel's handler is over
}

// The Window menu's and the recent list's entries for the file.
static qsizetype windowEntries(const QString& file) {
    qsizetype n = 0;
    for (const auto& e : dazaRorirUtil::gWindowMenu.entries())
        if (auto* w = qobject_cast<CodeWindow*>(e.window.data()); w && platform::SameFile(w->HeldFile(), file)) ++n;
    return n;
}
static qsizetype recentEntries(const QString& file) {
    qsizetype n = 0;
    for (const QString& e : dazaRorirUtil::gRecent.entries()) n += platform::SameFile(e, file) ? 1 : 0;
    return n;
}

// Opened again under another name (a link, a hard link, "./", "sub/..", a
// linked folder's ".."), a file got a second window whose stale text then
// went over the other's at its next save.
TEST_F(DocumentFilesTest, AFileOpenedAgainUnderAnyNameByAnyRouteBringsItsOneWindowForward) {
    MakeNames();
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen());
    QObject::connect(&channel, &InstanceChannel::filesReceived, &mApp, &App::openHandedOver);
    const QString file = home("deep/walk.bas");
    const char* names[] = {"deep/walk.bas", "deep/./walk.bas", "deep/sub/../walk.bas", "up/../walk.bas",
                           "link.bas",      "hard.bas"};
    const auto byDialog = [&](const char* name) {
        TypeIntoNextFileDialog(home(name));
        Menu(palette(), QStringLiteral("FileOpen"))();
    };
    const auto byHandOver = [&](const char* name) { HandOver(QLatin1String(name)); };
    // Each name first opens the file afresh, then finds it open.
    for (const char* first : names) {
        byDialog(first);
        ASSERT_EQ(windows(), 1) << first;
        QPointer<CodeWindow> one = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
        ASSERT_TRUE(one);
        Menu(palette(), QStringLiteral("FileNew"))();
        ASSERT_EQ(windows(), 2);
        QPointer<CodeWindow> other = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
        ASSERT_TRUE(other && other != one);
        // The other window in front, as a click on it puts it.
        const auto otherInFront = [&] {
            other->activateWindow();
            return QTest::qWaitFor([&] { return other->isActiveWindow() && dazaRorirUtil::gCodeWinRef.front() == other; }, 5000);
        };
        for (const char* again : names) {
            for (const auto& open : {std::function<void(const char*)>(byDialog), std::function<void(const char*)>(byHandOver)}) {
                ASSERT_TRUE(otherInFront());
                open(again);
                EXPECT_EQ(windows(), 2) << first << " then " << again;
                EXPECT_TRUE(QTest::qWaitFor([&] { return dazaRorirUtil::gCodeWinRef.front() == one.data(); }, 5000))
                    << first << " then " << again << ": comes forward";
            }
        }
        EXPECT_EQ(windowEntries(file), 1) << first;
        EXPECT_EQ(recentEntries(file), 1) << first;
        // Open Recent finds it open too.
        QMenu* recent = bar(palette())->menuNamed(QStringLiteral("FileOpenRecent"));
        ASSERT_TRUE(recent);
        bar(palette())->refresh();
        ASSERT_TRUE(otherInFront());
        for (QAction* a : recent->actions())
            if (platform::SameFile(a->data().toString(), file)) a->trigger();
        EXPECT_EQ(windows(), 2) << first;
        EXPECT_TRUE(QTest::qWaitFor([&] { return dazaRorirUtil::gCodeWinRef.front() == one.data(); }, 5000)) << first;
        for (CodeWindow* w : CodeWindowRegistry::instance().open()) kv7test::AnswerBoxesByKeys(Menu(w, QStringLiteral("FileClose")), {});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(windows(), 0);
    }
    EXPECT_EQ(recentEntries(file), 1) << "one entry, whichever name opened it";
}

// An object file opened twice showed in two windows.
TEST_F(DocumentFilesTest, AnObjectFileOpenedAgainUnderAnotherNameBringsItsWindowForward) {
    write(home("prog.obj"), QByteArray(40, '\x01'));
    ASSERT_TRUE(QFile::link(home("prog.obj"), home("again.obj")));
    for (const char* name : {"prog.obj", "again.obj", "./prog.obj"}) {
        TypeIntoNextFileDialog(home(name));
        Menu(palette(), QStringLiteral("FileOpen"))();
        EXPECT_EQ(windows(), 1) << name;
    }
    EXPECT_EQ(windowEntries(home("prog.obj")), 1);
}

// The editor's "Open object file of this source..." opened a second window
// on an object file a window showed already.
TEST_F(DocumentFilesTest, OpenObjectFileOfThisSourceBringsTheWindowThatShowsItForward) {
    QPointer<CodeWindow> w = OpenSource(home("walk.bas"), "OUT 1,1\r\nEND\r\n");
    ASSERT_TRUE(w);
    const auto openObjectOfSource = [&] {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->isActiveWindow(); }, 5000));
        bool chosen = false;
        kv7test::ChooseInNextPopup(QStringLiteral("Open object file of this source..."), &chosen);
        const QPoint caret = w->DataEF->cursorRect().center();
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, caret, w->DataEF->viewport()->mapToGlobal(caret));
        QApplication::sendEvent(w->DataEF->viewport(), &menuKey);
        ASSERT_TRUE(chosen);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->IsBuilding() && dazaRorirUtil::gCodeWinRef.front() != w; }, 20000));
    };
    openObjectOfSource();
    ASSERT_EQ(windows(), 2);
    QPointer<CodeWindow> object = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    ASSERT_TRUE(object && object->ObjectCodeBase());
    openObjectOfSource();
    EXPECT_EQ(windows(), 2);
    EXPECT_EQ(dazaRorirUtil::gCodeWinRef.front(), object.data());
}

// Save As onto another name of a file another window holds (a link, a
// hard link, "sub/..", an object file's link) left two windows on one file.
TEST_F(DocumentFilesTest, SaveAsOntoAnyNameOfAFileAnotherWindowHoldsAsks) {
    MakeNames();
    write(home("prog.obj"), QByteArray(40, '\x01'));
    ASSERT_TRUE(QFile::link(home("prog.obj"), home("prog-link.bas")));
    QPointer<CodeWindow> walk = OpenSource(home("deep/walk.bas"), "OUT 1,1\r\n");
    TypeIntoNextFileDialog(home("prog.obj"));
    Menu(palette(), QStringLiteral("FileOpen"))();
    QPointer<CodeWindow> object = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    QPointer<CodeWindow> b = OpenSource(home("b.bas"), "OUT 2,2\r\n");
    ASSERT_TRUE(walk && object && b && object->ObjectCodeBase());
    const struct {
        const char* name;
        const char* told;
        QPointer<CodeWindow> holder;
    } cases[] = {
        {"link.bas", "\"link.bas\" is open in another window.", walk},
        {"hard.bas", "\"hard.bas\" is open in another window.", walk},
        {"deep/sub/../walk.bas", "\"walk.bas\" is open in another window.", walk},
        {"up/../walk.bas", "\"walk.bas\" is open in another window.", walk},
        {"prog-link.bas", "\"prog-link.bas\" is open in another window.", object},
    };
    for (const auto& c : cases) {
        TypeIntoNextFileDialog(home(c.name));
        const QStringList told =
            kv7test::AnswerBoxesByKeys(Menu(b, QStringLiteral("FileSaveAs")), {QStringLiteral("&Yes"), QStringLiteral("Cancel")});
        ASSERT_EQ(told.size(), 2) << c.name;
        EXPECT_EQ(told[1], QLatin1String(c.told)) << c.name;
        EXPECT_TRUE(c.holder && c.holder->isVisible()) << c.name;
    }
    EXPECT_EQ(testsupport::FileBytes(home("deep/walk.bas")), QByteArray("OUT 1,1\r\n"));
    EXPECT_EQ(testsupport::FileBytes(home("prog.obj")), QByteArray(40, '\x01'));
    EXPECT_EQ(windows(), 3);
}

// An output written over the input it was made from: the object file
// through a link back to the source, or the decompiled text over its object.
TEST_F(DocumentFilesTest, NoOutputIsWrittenOverTheInputItWasMadeFrom) {
    // Make: walk.obj is a link to walk.bas.
    const QString source = home("walk.bas");
    QPointer<CodeWindow> w = OpenSource(source, "OUT 1,1\r\nEND\r\n");
    ASSERT_TRUE(w);
    ASSERT_TRUE(QFile::link(source, home("walk.obj")));
    Menu(w, QStringLiteral("CompileMakeObject"))();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->IsBuilding(); }, 20000));
    EXPECT_EQ(testsupport::FileBytes(source), QByteArray("OUT 1,1\r\nEND\r\n"));
    QStringList rows;
    for (int i = 0; i < w->InfoLB->count(); ++i) rows << w->InfoLB->item(i)->text();
    EXPECT_TRUE(rows.join(QLatin1Char('\n')).contains(QStringLiteral("it is the source file walk.bas itself")))
        << Lines(rows);
    ASSERT_TRUE(QFile::remove(home("walk.obj")));
    Menu(w, QStringLiteral("CompileMakeObject"))();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->IsBuilding(); }, 20000));
    const QByteArray object = testsupport::FileBytes(home("walk.obj"));
    ASSERT_FALSE(object.startsWith("OUT")) << "the object file is written";

    // Decompile: the text saved under back.bas, a link to the object file.
    ASSERT_TRUE(QFile::link(home("walk.obj"), home("back.bas")));
    TypeIntoNextFileDialog(home("walk.obj"));
    kv7test::AnswerBoxesByKeys(Menu(palette(), QStringLiteral("FileOpen")), {QStringLiteral("Open \".obj\"")});
    QPointer<CodeWindow> shown = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    ASSERT_TRUE(shown && shown != w && shown->ObjectCodeBase());
    shown->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->isActiveWindow(); }, 5000));
    kv7test::AnswerBoxesByKeys(
        [&] {
            shown->CodeType->setFocus();
            QTest::keyClick(shown->CodeType, Qt::Key_Up);
        },
        {QStringLiteral("OK")});
    ASSERT_FALSE(shown->ObjectCodeBase()) << "decompiled";
    TypeIntoNextFileDialog(home("back.bas"));
    const QStringList told =
        kv7test::AnswerBoxesByKeys(Menu(shown, QStringLiteral("FileSave")), {QStringLiteral("&Yes"), QString()});
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[1], QStringLiteral("\"back.bas\" is the object file this text was decompiled from."));
    EXPECT_EQ(testsupport::FileBytes(home("walk.obj")), object);
}

// "walk.v2" was saved as it was typed: File > Open did not list it.
TEST_F(DocumentFilesTest, ANameWithADotIsSavedWithTheSourceExtension) {
    Menu(palette(), QStringLiteral("FileNew"))();
    auto* w = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    ASSERT_TRUE(w);
    QTest::keyClicks(w->DataEF, QStringLiteral("END"));
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->isWindowModified(); }, 20000));
    TypeIntoNextFileDialog(home("walk.v2"));
    Menu(w, QStringLiteral("FileSave"))();
    EXPECT_EQ(testsupport::FileBytes(home("walk.v2.bas")), QByteArray("END"));
    EXPECT_FALSE(QFile::exists(home("walk.v2")));
    EXPECT_EQ(w->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("walk.v2.bas"));
}

}  // namespace
