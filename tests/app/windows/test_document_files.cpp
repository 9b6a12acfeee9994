// The user's documents as a user meets them through the windows: files that
// are no documents refused at once, a file changed or removed by another
// program never overwritten or lost unseen, one window for each file, and
// a saved name that always carries its extension.
#include <gtest/gtest.h>

#include <QApplication>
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
    QtUiSink mBoxes;
};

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
        const QStringList told = kv7test::AnswerBoxesByKeys(Menu(palette(), QStringLiteral("FileOpen")), {QString()});
        EXPECT_LT(clock.elapsed(), 5000) << c.file;
        ASSERT_EQ(told.size(), 1) << c.file;
        EXPECT_TRUE(told[0].contains(QStringLiteral("The file \"%1\" could not be read: %2").arg(home(c.file), c.reason)))
            << c.file << ": " << told[0].toStdString();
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

}  // namespace
