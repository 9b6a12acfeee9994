// Files a later launch hands over open in the running program; a question
// or a message the opening shows is answered without ending the program or
// losing the windows already open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

#include "app/core/InstanceChannel.h"
#include "app/widgets/QtUiSink.h"
#include "app/windows/ProgramWindows.h"
#include "codewindow/editing/gui/SourceEditor.h"

using namespace programwindows;
using dazaRorirUtil::InstanceChannel;

namespace {

class HandOverTest : public ProgramWindowsTest {};

TEST_F(HandOverTest, AQuestionShownForAHandedOverFileNoLongerCrashesTheProgramWhenAnswered) {
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen());
    QObject::connect(&channel, &InstanceChannel::filesReceived, &mApp, &App::openHandedOver);

    // Unsaved text in a window of its own.
    Menu(palette(), QStringLiteral("FileNew"))();
    QPointer<CodeWindow> code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    ASSERT_TRUE(code);
    QTest::keyClicks(code->DataEF, QStringLiteral("OUT 1,1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return code->isWindowModified(); }, 20000));

    // An object file with its source beside it asks which to open.
    for (const char* name : {"walk.obj", "walk.bas"}) {
        QFile f(mHome.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("END\r\n");
    }
    QtUiSink real;
    platform::UiSink::install(&real);
    std::atomic<bool> handedOver{false};
    bool taken = false;
    std::thread second([&] {
        taken = InstanceChannel::forwardToRunning({mHome.filePath(QStringLiteral("walk.obj"))});
        handedOver = true;
    });
    // The question is answered by Escape once the later launch has ended and
    // its connection has closed.
    QString asked;
    QTimer poll;
    poll.setInterval(20);
    int afterEnd = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !handedOver || ++afterEnd < 10) return;
        poll.stop();
        asked = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handedOver && !poll.isActive(); }, 20000));
    second.join();
    platform::UiSink::install(nullptr);
    // Let every event the question left behind run.
    QTest::qWait(200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(taken);
    EXPECT_FALSE(asked.isEmpty()) << "the question was shown";
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->isVisible() && code->isWindowModified());
    EXPECT_TRUE(code->DataEF->toPlainText().contains(QStringLiteral("OUT 1,1")));
    EXPECT_EQ(dazaRorirUtil::gCodeWinRef.open().size(), 1) << "Cancel opened nothing";

    // The program still takes a later launch's file.
    bool again = false;
    std::thread third([&] { again = InstanceChannel::forwardToRunning({mHome.filePath(QStringLiteral("walk.bas"))}); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return dazaRorirUtil::gCodeWinRef.open().size() == 2; }, 20000));
    third.join();
    EXPECT_TRUE(again);
}

}  // namespace
