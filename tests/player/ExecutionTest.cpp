// Running programs: the tick, control flow, expressions, ports and display.
#include <gtest/gtest.h>

#include "platform/UiSink.h"
#include "player/PlayerHarness.h"

namespace {

// Runs `lines` to the end and gives variable A.
int RunForA(const QStringList& lines) {
    PlayerHarness h;
    QStringList src{"DIM A, B, K"};
    src.append(lines);
    // An EXPECT because ASSERT_* cannot be used in a function that returns a value. After a failed
    // start the function still returns A, and the caller's comparison runs too.
    EXPECT_TRUE(h.Start(src)) << h.player.mParseError.toStdString();
    h.RunToOff();
    return h.Var("A");
}

// Left to right in 32 bits; the INTEGER A keeps the low 16 bits of the result.
TEST(PlayerCalc, LeftToRightKeptInTheWidthOfTheVariable) {
    // The shift rows follow from widening the left side to 64 bits with its sign, shifting zeros
    // in and keeping the low 32 bits: -1 >> 32 leaves 32 ones, again -1, -1 >> 63 leaves 1, and a
    // count of 64 or below 0 gives 0. Division by 0 gives 0, while MOD 0 gives the left side back.
    // The lowest number is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal.
    const struct {
        const char* expression;
        // The 32-bit result before it is stored. The check cuts it to 16 bits as the INTEGER does:
        // -3 is expected as 65533, and the lowest 32-bit number as 0.
        int value;
    } rows[] = {
        {"2 + 3 * 4", 20},
        {"10 - 2 - 3", 5},
        {"7 / 0", 0},
        {"7 MOD 0", 7},
        {"7 % 0", 7},
        {"-7 / 2", -3},
        {"-7 MOD 3", -1},
        {"7 mod -3", 1},
        {"65536 * 65536", 0},
        {"2147483647 + 1", -2147483647 - 1},
        {"-2147483648 - 1", 2147483647},
        {"-2147483648 / -1", -2147483647 - 1},
        {"-2147483648 MOD -1", 0},
        {"1 << 31", -2147483647 - 1},
        {"1 << 32", 0},
        {"1 << 63", 0},
        {"1 << 64", 0},
        {"1 << -1", 0},
        {"-8 >> 1", -4},
        {"-1 >> 32", -1},
        {"-1 >> 63", 1},
        {"-1 >> 64", 0},
        {"8 >> 1", 4},
        {"12 AND 10", 8},
        {"12 OR 3", 15},
        {"12 XOR 10", 6},
        {"12 and 10", 8},
        {"\"A\" + 1", 66},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RunForA({QStringLiteral("A = ") + row.expression}), int(quint32(row.value) & 0xFFFFu)) << row.expression;
    // 6 is binary 110: bits 1 and 2 give 1 each and bit 0 gives 0, so the sum is 2.
    EXPECT_EQ(RunForA({"B = 6", "A = B.1 + B.2 + B.0"}), 2);
}

// A selector without a label of its own goes on with the statement behind ON, which sets 99. That
// covers 3, one past the last label, and -1.
TEST(PlayerControl, OnSelectorCountsFromZero) {
    const struct {
        int k;
        int a;
    } rows[] = {{0, 10}, {2, 12}, {3, 99}, {-1, 99}};
    for (const auto& row : rows) {
        // Each branch closes with END or is the last, so it cannot run into the next label and
        // overwrite A.
        EXPECT_EQ(RunForA({QStringLiteral("K = %1").arg(row.k), "ON K GOTO L0, L1, L2", "A = 99", "END", "L0:",
                           "A = 10", "END", "L1:", "A = 11", "END", "L2:", "A = 12"}),
                  row.a)
            << row.k;
    }
}

TEST(PlayerControl, LoopsConditionsAndSubroutines) {
    // Checks passes and loop variable in one number: three passes leave A = 3, B leaves the loop
    // as 4, and 3 * 10 + 4 is 34.
    EXPECT_EQ(RunForA({"FOR B = 1 TO 3", "A = A + 1", "NEXT B", "A = A * 10 + B"}), 34);
    // The body is skipped and B keeps its start value: 0 * 10 + 5 is 5.
    EXPECT_EQ(RunForA({"FOR B = 5 TO 1", "A = A + 1", "NEXT B", "A = A * 10 + B"}), 5);
    EXPECT_EQ(RunForA({"FOR B = 2 TO 2", "A = A + 1", "NEXT B"}), 1);
    // The body may change the loop variable: NEXT makes 9 into 10, which is past 5, so one pass is
    // all.
    EXPECT_EQ(RunForA({"FOR B = 1 TO 5", "A = A + 1", "B = 9", "NEXT B"}), 1);
    // END keeps the main program from running into S, where RETURN would find no call to return
    // to.
    EXPECT_EQ(RunForA({"GOSUB S", "GOSUB S", "END", "S:", "A = A + 1", "RETURN"}), 2);
    // AUTO is not declared as a label, yet this GOTO is no error: the run goes on with the next
    // statement.
    EXPECT_EQ(RunForA({"GOTO AUTO", "A = 7"}), 7);

    // Evaluated with A = 1, B = 3 and K = 0. The row B < -2 needs the constant kept negative; cut
    // to 16 bits it would be 65534 and the comparison would hold.
    const struct {
        const char* condition;
        bool result;
    } conditions[] = {
        {"A = 1 AND B = 2", false}, {"A = 1 OR B = 2", true},  {"A = 1 XOR B = 3", false},
        {"A = 1 XOR B = 2", true},  {"A >= 1", true},          {"A <> 1", false},
        {"B < -2", false},          {"A = 1 AND B = 3 AND K = 9", false},  // the third comparison counts
    };
    for (const auto& row : conditions) {
        // A false condition has to end at 200, since B = 3 makes the ELSEIF hold. 300 would mean
        // that a true ELSEIF was passed over.
        EXPECT_EQ(RunForA({"A = 1", "B = 3", "IF " + QString(row.condition) + " THEN", "A = 100", "ELSEIF B = 3 THEN",
                           "A = 200", "ELSE", "A = 300", "ENDIF"}),
                  row.result ? 100 : 200)
            << row.condition;
    }
    // A false one-line IF skips only its own statement: the second IF still runs and makes 0 + 2.
    EXPECT_EQ(RunForA({"B = 5", "IF B = 4 THEN A = 1", "IF B = 5 THEN A = A + 2"}), 2);
}

TEST(PlayerControl, StackErrorsStopTheRun) {
    const struct {
        QStringList source;
        const char* message;
    } rows[] = {
        {{"S:", "GOSUB S"}, "Stack overflow..."},
        {{"RETURN"}, "Stack error..."},
        {{"GOTO NOWHERE"}, "Exception error ..."},
        {{"GOSUB NOWHERE"}, "Exception error ..."},
        {{"X = AD(3)"}, "Exception error ..."},
        {{"A = X"}, "Exception error ..."},
        {{"X = 1"}, "Exception error ..."},
        {{"K = 1", "ON K GOTO L0, NOWHERE", "L0:"}, "Exception error ..."},
        {{"ERX 9600, A, NOWHERE"}, "Exception error ..."},
    };
    for (const auto& row : rows) {
        PlayerHarness h;
        QStringList messages;
        // Each read returns a number other than 0, so a value that strayed into A would show as
        // well.
        int adReads = 0;
        h.player.ERROR_MESSAGE = [&](rbSrcPlayerClass& p, const QString& m) {
            messages.append(m);
            EXPECT_EQ(p.Mode, rbSrcPlayerClass::TimerMode::Off);  // stopped before the report
        };
        h.player.AD = [&](rbSrcPlayerClass&, int) { return ++adReads; };
        // -1 stands for nothing received. Only then does ERX look for its label, which the last
        // row leaves undeclared.
        h.player.ERX = [](rbSrcPlayerClass&) { return -1; };
        QStringList src{"DIM A, K"};
        src.append(row.source);
        // Undeclared names and labels pass Start; they are reported only when the run reaches
        // them.
        ASSERT_TRUE(h.Start(src)) << row.message;
        h.RunToOff(100);
        // Comparing the whole list also checks that the error is reported once.
        EXPECT_EQ(messages, QStringList{row.message}) << row.source.join(" / ").toStdString();
        EXPECT_EQ(h.player.mStatus, 0);
        EXPECT_EQ(h.Var("A"), 0);  // never a write into the first variable
        EXPECT_EQ(adReads, 0);     // nor an input read for an undeclared target
    }
}

TEST(PlayerControl, ElevenNestedSubroutinesOverflowOnTheEleventh) {
    PlayerHarness h;
    QStringList src{"DIM A"};
    // Each GOSUB calls the label on the very next line and nothing returns, so the nesting grows
    // by one with each i. A is set to i just before the call.
    for (int i = 1; i <= 11; ++i) src.append({QStringLiteral("A = %1").arg(i), QStringLiteral("GOSUB S%1").arg(i),
                                              QStringLiteral("S%1:").arg(i)});
    QString message;
    int aAtMessage = 0;
    h.player.ERROR_MESSAGE = [&](rbSrcPlayerClass& p, const QString& m) {
        message = m;
        // Ten calls fit on the stack, so A has reached 11 when the report comes.
        aAtMessage = p.GetVal("A");
    };
    ASSERT_TRUE(h.Start(src));
    h.RunToOff();
    EXPECT_EQ(message, "Stack overflow...");
    EXPECT_EQ(aAtMessage, 11);
}

TEST(PlayerControl, StopPausesAndPauseGoesOnAfterIt) {
    PlayerHarness h;
    int pauses = 0;
    h.player.PAUSE_EVENT = [&](rbSrcPlayerClass&) { ++pauses; };
    ASSERT_TRUE(h.Start({"DIM A", "A = 1", "STOP", "A = 2"}));
    h.RunToOff();
    EXPECT_EQ(pauses, 1);
    // 1 is the state after STOP, from which Pause goes on; in the error test above, a stopped run
    // has 0.
    EXPECT_EQ(h.player.mStatus, 1);
    EXPECT_EQ(h.Var("A"), 1);
    EXPECT_EQ(h.player.GetPauseLine(), 3);
    // The same call pauses and resumes. The run goes on behind STOP, so the handler is not called
    // a second time.
    h.player.Pause();
    EXPECT_EQ(h.player.mStatus, 2);
    h.RunToOff();
    EXPECT_EQ(h.Var("A"), 2);
}

TEST(PlayerControl, EndWithoutHandlerStartsAgainAndRerunKeepsVariables) {
    PlayerHarness h;
    // With no handler for the end of the program, END begins it again instead of leaving the run
    // off, so the test counts ticks and does not use RunToOff.
    h.player.STOP_EVENT = nullptr;
    ASSERT_TRUE(h.Start({"DIM A", "TEMPO 90", "SPEED 5", "A = A + 1"}));
    for (int i = 0; i < 8; ++i) h.Tick();  // two passes of TEMPO, SPEED, CALC, END
    EXPECT_EQ(h.Var("A"), 2);
    EXPECT_EQ(h.player.mPlayPos, 1);
    h.player.Stop();
    // An empty source runs the loaded program again. Tempo and speed go back to 130 and 3, while A
    // keeps its 2.
    EXPECT_TRUE(h.player.Start(""));
    EXPECT_EQ(h.player.mTempo, 130);
    EXPECT_EQ(h.player.mSpeed, 3);
    // Three ticks reach the assignment, which counts on from the kept value: 2 + 1 = 3.
    for (int i = 0; i < 3; ++i) h.Tick();
    EXPECT_EQ(h.Var("A"), 3);
}

TEST(PlayerControl, DelayWaitsItsTimeAndPausedTimeDoesNotCount) {
    for (bool pause : {false, true}) {
        PlayerHarness h;
        double ranAt = -1;
        h.player.DIGITAL_IO_OUT = [&](rbSrcPlayerClass&, int, int) { ranAt = h.NowMs(); };
        ASSERT_TRUE(h.Start({"DELAY 25", "OUT 1, 1"}));
        // The wait runs from 10 to 35. Ticks come every 10 ms, so the first one past that is 40,
        // and OUT follows at 50.
        h.Tick();  // t = 10: the DELAY
        if (pause) {
            h.Tick();  // 20
            h.player.Pause();
            // Two seconds pass between the two calls without a tick. They shift OUT from 50 to
            // exactly 2050; counted as waiting, they would have used up the delay.
            h.nowUs += 2'000'000;
            h.player.Pause();
        }
        h.RunToOff();
        EXPECT_EQ(ranAt, pause ? 2050 : 50) << pause;
    }
    // A time of 0 or less adds no wait: DELAY takes the tick at 10 and OUT the next one at 20.
    for (const char* none : {"DELAY 0", "DELAY -5"}) {
        PlayerHarness h;
        double ranAt = -1;
        h.player.DIGITAL_IO_OUT = [&](rbSrcPlayerClass&, int, int) { ranAt = h.NowMs(); };
        ASSERT_TRUE(h.Start({none, "OUT 1, 1"}));
        h.RunToOff();
        EXPECT_EQ(ranAt, 20) << none;
    }
}

TEST(PlayerEvents, TraceOfASmallProgram) {
    PlayerHarness h;
    rbSrcPlayerClass& p = h.player;
    QStringList trace;
    // Puts the simulated time before an event, so the trace checks the tick of a statement as well
    // as the order.
    auto at = [&] { return QStringLiteral("%1 ").arg(h.NowMs()); };
    p.CURRENT_ANGLE = [&](rbSrcPlayerClass&, int c) { return trace.append(QStringLiteral("CURRENT_ANGLE(%1)").arg(c)), 100; };
    p.CURRENT_GROUNDING = [&](rbSrcPlayerClass&) { return trace.append("CURRENT_GROUNDING"), 1; };
    p.LCD_LCDINIT = [&](rbSrcPlayerClass&) { trace.append(at() + "LCD_LCDINIT"); };
    p.LCD_LOCATE = [&](rbSrcPlayerClass&, int x, int y) { trace.append(at() + QStringLiteral("LCD_LOCATE(%1,%2)").arg(x).arg(y)); };
    p.LCD_PRINT = [&](rbSrcPlayerClass&, const QString& t) { trace.append(at() + "LCD_PRINT(" + t + ")"); };
    p.AD = [&](rbSrcPlayerClass&, int port) { return trace.append(at() + QStringLiteral("AD(%1)").arg(port)), 200; };
    p.DIGITAL_IO_OUT = [&](rbSrcPlayerClass&, int a, int b) {
        trace.append(at() + QStringLiteral("DIGITAL_IO_OUT(%1,%2)").arg(a).arg(b));
    };
    p.ETX = [&](rbSrcPlayerClass&, const QString& t) { trace.append(at() + "ETX(" + t + ")"); };
    // The handler has to call Stop itself: that turns the run off, and RunToOff can return.
    p.STOP_EVENT = [&](rbSrcPlayerClass& self) {
        trace.append(at() + "STOP_EVENT");
        self.Stop();
    };
    ASSERT_TRUE(h.Start({"DIM A AS BYTE", "LCDINIT", "LOCATE 3,1", "PRINT \"AB\"", "A = AD(5)", "OUT 52,1",
                         "ETX 9600,65", "END"}));
    h.RunToOff();
    QStringList expected;
    // The angles of channels 0 to 23 and then the grounding are asked for before the first
    // statement has an effect.
    for (int c = 0; c < 24; ++c) expected.append(QStringLiteral("CURRENT_ANGLE(%1)").arg(c));
    // One statement takes one 10 ms tick and DIM takes none, so LCDINIT runs at 10 and END at 70.
    expected += {"CURRENT_GROUNDING", "10 LCD_LCDINIT", "20 LCD_LOCATE(3,1)", "30 LCD_PRINT(AB)", "40 AD(5)",
                 "50 DIGITAL_IO_OUT(52,1)", "60 ETX(\"A\")", "70 STOP_EVENT"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(h.Var("A"), 200);
    EXPECT_TRUE(p.mLCDINIT);
    EXPECT_EQ(p.mGrounding, 1);
}

TEST(PlayerEvents, WithoutHandlersNothingIsEvaluated) {
    PlayerHarness h;
    // NOBODY and NOTHING are undeclared, so evaluating them would raise an error. X is set to 5
    // first, so that the final 0 shows what an AD without a handler assigns.
    ASSERT_TRUE(h.Start({"DIM X", "X = 5", "SERVO NOBODY, NOTHING", "X = AD( 3 )", "OUT NOBODY, 1", "ETX 9600, NOBODY",
                         "DIR G6A, 1", "ROMPOKE NOBODY, 1", "LOCATE NOBODY, 1", "CLS", "LCDINIT", "MUSIC \"CDE\"",
                         "BEEP"}));
    // The sink is shared beyond this test, so beeps recorded earlier have to go before the one
    // here is counted.
    platform::recordingUiSink().reset();
    QString error;
    h.player.ERROR_MESSAGE = [&](rbSrcPlayerClass&, const QString& m) { error = m; };
    h.RunToOff();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(h.Var("X"), 0);
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
}

TEST(PlayerEvents, InputsOutputsAndTheirArguments) {
    PlayerHarness h;
    rbSrcPlayerClass& p = h.player;
    QStringList trace;
    const auto input = [&](const char* name) {
        // The name is captured by value because the parameter is gone once the outer lambda
        // returns; the trace outlives the handlers' use and is captured by reference. The answer
        // is twice the argument, so IN(3) + 1 gives 7.
        return [&trace, name](rbSrcPlayerClass&, int a) { return trace.append(QStringLiteral("%1(%2)").arg(name).arg(a)), a * 2; };
    };
    const auto output = [&](const char* name) {
        return [&trace, name](rbSrcPlayerClass&, int a, int b) { trace.append(QStringLiteral("%1(%2,%3)").arg(name).arg(a).arg(b)); };
    };
    p.DIGITAL_IO_IN = input("IN");
    p.DIGITAL_IO_BYTEIN = input("BYTEIN");
    p.MOTORIN = input("MOTORIN");
    p.ROMPEEK = input("ROMPEEK");
    p.SONAR = input("SONAR");
    p.REMOCON = input("REMOCON");
    p.RCIN = input("RCIN");
    p.DIGITAL_IO_BYTEOUT = output("BYTEOUT");
    p.ROMPOKE = output("ROMPOKE");
    p.SERVO = output("SERVO");
    // A received value is stored and ERX does not jump. It comes after BYTEOUT, which therefore
    // still sees A as 3.
    p.ERX = [&](rbSrcPlayerClass&) { return 33; };
    p.ETX = [&](rbSrcPlayerClass&, const QString& t) { trace.append("ETX(" + t + ")"); };
    ASSERT_TRUE(h.Start({"DIM A, B, C", "A = 3", "B = IN(A) + 1", "C = BYTEIN(2)", "C = MOTORIN(4)", "C = ROMPEEK(10)", "C = SONAR(1)", "C = REMOCON(1)", "C = RCIN(2)",
                         "BYTEOUT 1, A", "ROMPOKE 10, 300", "SERVO 5, -20", "ERX 9600, A, L", "ETX 9600, 128", "L:"}));
    h.RunToOff();
    // The arguments arrive uncut: 300 stays more than a byte and -20 keeps its sign. 128 is not
    // printable and is sent as \x80.
    EXPECT_EQ(trace, (QStringList{"IN(3)", "BYTEIN(2)", "MOTORIN(4)", "ROMPEEK(10)", "SONAR(1)", "REMOCON(1)",
                                  "RCIN(2)", "BYTEOUT(1,3)", "ROMPOKE(10,300)", "SERVO(5,-20)",
                                  "ETX(\"\\x80\")"}));
    EXPECT_EQ(h.Var("B"), 7);
    EXPECT_EQ(h.Var("C"), 4);
    EXPECT_EQ(h.Var("A"), 33);
}

TEST(PlayerEvents, ErxWithNothingReceivedJumpsPastTheLabel) {
    // With -1 nothing is stored and A = 6 is jumped over: 5 + 10 is 15, while running on would
    // give 16.
    EXPECT_EQ(
        [] {
            PlayerHarness h;
            h.player.ERX = [](rbSrcPlayerClass&) { return -1; };
            EXPECT_TRUE(h.Start({"DIM A", "A = 5", "ERX 9600, A, L", "A = 6", "L:", "A = A + 10"}));
            h.RunToOff();
            return h.Var("A");
        }(),
        15);
}

TEST(PlayerDisplay, PrintTexts) {
    // The width is a minimum: DEC fills with blanks on the right, HEX and BIN with zeros on the
    // left, and 12345 in three places stays whole. A huge width stops at 255 characters, the digit
    // and 254 blanks.
    const struct {
        const char* operand;
        QString shown;
    } rows[] = {
        {"FORMAT(5,DEC,3)", "5  "},
        {"FORMAT(5,HEX,4)", "0005"},
        {"FORMAT(255,HEX,0)", "FF"},
        {"FORMAT(5,BIN,8)", "00000101"},
        {"FORMAT(12345,DEC,3)", "12345"},
        {"FORMAT(A,bin,0)", "111"},
        {"FORMAT(1,DEC,100000)", QString("1") + QString(254, ' ')},
        {"\"AB\"", "AB"},
        {"\"FORMATION\"", "FORMATION"},
        // The text as written (as the compiler spaces it), outer quotes dropped.
        {"\"A\",B", "A\" , B"},
        {"65", "65"},
        {"A", "A"},
        {"", ""},
    };
    for (const auto& row : rows) {
        PlayerHarness h;
        // Differs from each expected text, so the row with an empty operand proves that PRINT was
        // called with an empty text.
        QString shown = "(none)";
        h.player.LCD_PRINT = [&](rbSrcPlayerClass&, const QString& t) { shown = t; };
        ASSERT_TRUE(h.Start({"DIM A", "A = 7", QStringLiteral("PRINT ") + row.operand}));
        h.RunToOff();
        EXPECT_EQ(shown, row.shown) << row.operand;
    }
}

// Writes each call into a list owned by the test, so the order of the calls can be compared as
// well as their arguments.
struct FakeNotes : NotePlayer {
    QStringList* calls;
    explicit FakeNotes(QStringList* c) : calls(c) {}
    void SetInstrument(int i) override { calls->append(QStringLiteral("instrument %1").arg(i)); }
    void ParseLine(const QString& t) override { calls->append("parse " + t); }
    // A fixed answer: the "speed 1.5" that follows in the list shows that the player passes this
    // result on to SetSpeed.
    double CalcTEMPO2NoteSpeed(double tempo) override { return calls->append(QStringLiteral("tempo %1").arg(tempo)), 1.5; }
    void SetSpeed(float s) override { calls->append(QStringLiteral("speed %1").arg(s)); }
    void Play() override { calls->append("play"); }
};

TEST(PlayerSound, MusicPlaysThroughOneNotePlayer) {
    PlayerHarness h;
    QStringList calls;
    int made = 0;
    // Counts how often a note player is asked for; two MUSIC statements must share the first one.
    h.player.SetNotePlayerFactory([&] {
        ++made;
        return std::make_unique<FakeNotes>(&calls);
    });
    ASSERT_TRUE(h.Start({"MUSIC \"C+D#\"", "TEMPO 90", "MUSIC \"E\""}));
    h.RunToOff();
    EXPECT_EQ(made, 1);
    // The instrument is set once, before the first melody. The tempo is taken anew for each MUSIC:
    // 130 before any TEMPO statement, then 90.
    EXPECT_EQ(calls, (QStringList{"instrument 7", "parse C+D#", "tempo 130", "speed 1.5", "play", "parse E",
                                  "tempo 90", "speed 1.5", "play"}));
}

TEST(PlayerSound, SpeedHighspeedAndTempo) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"SPEED 7", "HIGHSPEED SETON", "TEMPO 60"}));
    // The settings are read after the run has gone off, so they have to outlast it.
    h.RunToOff();
    EXPECT_EQ(h.player.mSpeed, 7);
    EXPECT_TRUE(h.player.mHighspeed);
    EXPECT_EQ(h.player.mTempo, 60);
    ASSERT_TRUE(h.Start({"HIGHSPEED SETOFF"}));
    h.RunToOff();
    EXPECT_FALSE(h.player.mHighspeed);
}

}  // namespace
