/*
 * Runs MonitorRun against an emulated controller. A run sends its request again and again over the
 * engine, keeps each answer as a sample, and ends at the set count, on stop(), or not at all when
 * no count is given. The tests look at the bytes on the line, the samples kept, and the state of
 * the port and the engine afterwards. Since everything is driven by events, they wait with WaitFor
 * instead of reading results straight after start().
 */
#include "monitor/MonitorRun.h"

#include "support/controller/LinkTestUtil.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace monitor;
using kv7test::TranscriptLine;

namespace {

class MonitorRunTest : public kv7test::EmulatorTest {
protected:
    RunParameters adParams(int ad, double intervalMs, std::uint32_t total) {
        RunParameters p;
        // The AD channels fill the first target rows, so the channel number serves as the row
        // number.
        p.request = RequestForRow(ad);
        p.intervalUs = intervalMs * 1000;
        p.total = total;
        return p;
    }
};

TEST_F(MonitorRunTest, AnalogInputRunStopsAtTheCountAndRestoresTheLink) {
    emu.setPortValue(0xE2, 3, 0x80);
    MonitorRun run(engine.get());
    QList<quint32> progress;
    QObject::connect(&run, &MonitorRun::sampleAdded, [&](quint32 n, int, const QString&) { progress << n; });
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(run.start(adParams(3, 100, 10)));
    // The engine polls at 10 during the run and must be back at 2 afterwards.
    EXPECT_EQ(engine->pollInterval(), 10);
    ASSERT_TRUE(kv7test::WaitFor([&] { return !run.running(); }, 20000));
    // Ten samples 100 ms apart have nine gaps between them, so 900 ms is the least the run can
    // take.
    EXPECT_GE(t.elapsed(), 900);

    QString one;
    for (const char* b : {"\xE2", "\x03", "\x00"}) {
        // The explicit length of 1 keeps the zero byte, which would otherwise end the string. The
        // controller echoes the first two bytes and answers the zero with the value, hence the
        // test on b[0] below.
        const QByteArray out(b, 1);
        one += TranscriptLine(">", out, 9600) + TranscriptLine("<", b[0] ? out : QByteArray("\x80"));
    }
    EXPECT_EQ(emu.transcriptText(), one.repeated(10));
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(run.samples().size(), 10u);
    for (const auto& s : run.samples()) EXPECT_EQ(s.value(), 128);
    EXPECT_EQ(progress, (QList<quint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_FALSE(engine->mAllowClose);
    EXPECT_EQ(engine->pollInterval(), 2);
}

TEST_F(MonitorRunTest, KeepConnectedLeavesThePortOpenAfterStop) {
    // With this setting the end of the run leaves the port open, unlike the run above.
    settings.mNotAutoDisconnect = true;
    MonitorRun run(engine.get());
    ASSERT_TRUE(run.start(adParams(0, 0, 3)));
    ASSERT_TRUE(kv7test::WaitFor([&] { return !run.running(); }, 20000));
    EXPECT_EQ(run.samples().size(), 3u);
    EXPECT_TRUE(engine->mZelOpen);
    EXPECT_FALSE(engine->mAllowClose);
}

TEST_F(MonitorRunTest, SramAddressReadsOneBytePerSample) {
    emu.setSram(0x4D4, QByteArray(1, char(0x2A)));
    RunParameters p;
    p.request = RequestForRow(kSramAddressRow);
    p.request.address = int(HexAddressToNum(QStringLiteral("0x04D4")));
    p.intervalUs = 0;
    p.total = 3;
    MonitorRun run(engine.get());
    ASSERT_TRUE(run.start(p));
    ASSERT_TRUE(kv7test::WaitFor([&] { return !run.running(); }, 20000));
    ASSERT_EQ(run.samples().size(), 3u);
    for (const auto& s : run.samples()) EXPECT_EQ(s.value(), 0x2A);
    // The request is the command byte, the address 0x04D4 with its low byte first, and a zero.
    EXPECT_EQ(emu.hostBytes(), QByteArray("\xF7\xD4\x04\x00", 4).repeated(3));
    EXPECT_TRUE(emu.violations().isEmpty());
}

TEST_F(MonitorRunTest, SilentControllerGivesNoSampleAndStopReleasesThePort) {
    emu.setFailure(kv7test::ControllerEmulator::Failure::Silent);
    engine->setReplyTimeout(50);
    MonitorRun run(engine.get());
    ASSERT_TRUE(run.start(adParams(3, 0, kNoAutoStop)));
    // The condition is never true, so this just lets events run for 400 ms, enough for several 50
    // ms timeouts.
    kv7test::WaitFor([] { return false; }, 400);
    EXPECT_TRUE(run.samples().empty());
    EXPECT_GE(run.unanswered(), 1);
    run.stop();
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_FALSE(engine->IsBusy());
}

TEST_F(MonitorRunTest, StartIsRefusedWhileThePaletteRunsACommand) {
    // The slow answer keeps RUN in progress while the run tries to start.
    emu.setFailure(kv7test::ControllerEmulator::Failure::Slow, 300);
    const quint64 id = engine->RbCmdSend("RUN");
    MonitorRun run(engine.get());
    EXPECT_FALSE(run.start(adParams(0, 100, 1)));
    // The command is left to finish before the objects it uses are torn down.
    kv7test::WaitForEnd(*engine, id);
}

TEST_F(MonitorRunTest, ResultLineShowsTheAverageTimeOnTheRunsClock) {
    emu.setPortValue(0xE2, 3, 128);
    double now = 0;
    // The run reads its time from this function, so the measured times do not depend on the speed
    // of the machine.
    MonitorRun run(engine.get(), [&] { return now; });
    // Each answer arrives 503 ms later on the fake clock.
    QObject::connect(engine.get(), &TransmitEngine::exchangeEnded, [&] { now += 503000; });
    QString line;
    QObject::connect(&run, &MonitorRun::sampleAdded, [&](quint32, int, const QString& l) { line = l; });
    ASSERT_TRUE(run.start(adParams(3, 0, 12)));
    ASSERT_TRUE(kv7test::WaitFor([&] { return !run.running(); }, 20000));
    EXPECT_EQ(line, QStringLiteral("#12=> 128 / 503ms"));
    // The line shows whole milliseconds, so 503.4 appears as 503.
    EXPECT_EQ(ResultLine(12, 128, 503.4), QStringLiteral("#12=> 128 / 503ms"));
}

}  // namespace
