// The user's documents as a user meets them through the windows: files that
// are no documents refused at once, a file changed or removed by another
// program never overwritten or lost unseen, one window for each file, and
// a saved name that always carries its extension.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

#include <sys/stat.h>

#include "app/core/InstanceChannel.h"
#include "app/widgets/QtUiSink.h"
#include "app/windows/ProgramWindows.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "compiler/frontend/gui/ObjPrgWin.h"
#include "support/BoxAnswers.h"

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
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<not there>");
    }
    CodeWindow* OpenSource(const QString& path, const QByteArray& bytes);
    struct Told {
        QString text;
        bool besideProgress = false;  // a progress window was on the screen with the box
    };
    static QList<Told> BoxesDismissed(const std::function<void()>& action);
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
    EXPECT_EQ(contents(path), outside) << "the other program's lines are kept";
    EXPECT_TRUE(w->isWindowModified());

    told = kv7test::AnswerBoxesByKeys(Menu(w, QStringLiteral("FileSave")), {QStringLiteral("Overwrite")});
    EXPECT_EQ(told.size(), 1) << "asked again";
    EXPECT_EQ(contents(path), QByteArray("OUT 1,1\r\nEND\r\n' typed"));
    EXPECT_FALSE(w->isWindowModified());
    // Written by the window itself: the next save asks nothing.
    QTest::keyClicks(w->DataEF, QStringLiteral("!"));
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->isWindowModified(); }, 20000));
    EXPECT_TRUE(kv7test::AnswerBoxesByKeys(Menu(w, QStringLiteral("FileSave")), {}).isEmpty());
    EXPECT_EQ(contents(path), QByteArray("OUT 1,1\r\nEND\r\n' typed!"));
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
    EXPECT_EQ(contents(path), QByteArray("OUT 1,1\r\nEND\r\n"));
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
    EXPECT_EQ(contents(home("a.bas")), QByteArray("OUT 1,1\r\n")) << "refused: nothing written";
    EXPECT_TRUE(a && a->isVisible());

    TypeIntoNextFileDialog(home("a.bas"));
    told = kv7test::AnswerBoxesByKeys(Menu(b, QStringLiteral("FileSaveAs")), {replace, QStringLiteral("Save")});
    ASSERT_EQ(told.size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!a || !a->isVisible()) << "the other window closed";
    EXPECT_EQ(contents(home("a.bas")), QByteArray("OUT 2,2\r\n"));
    EXPECT_EQ(windows(), 1);
    EXPECT_EQ(b->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("a.bas"));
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
    EXPECT_EQ(contents(home("walk.v2.bas")), QByteArray("END"));
    EXPECT_FALSE(QFile::exists(home("walk.v2")));
    EXPECT_EQ(w->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("walk.v2.bas"));
}

}  // namespace
