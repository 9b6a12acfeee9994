// Localization lookup, special folders, the clock and cooperative tasks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/Clock.h"
#include "platform/CooperativeTask.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"
#include "platform/TextEncoding.h"

using namespace platform;

TEST(Localization, TranslationFileChangesTextAndMissingKeyFallsBack) {
    QTemporaryDir dir;
    QFile f(dir.filePath("ja.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each entry is a key, a tab and the text; a line starting with # is skipped. The doubled
    // backslash puts a backslash and an n into the file, which the lookup must turn into a real
    // line break.
    f.write("# test translation\nWelcomeWindow.k完了\t完了\nApp.kTwoLines\tone\\ntwo\n");
    f.close();
    Localization::setTranslationFolder(dir.path());
    Localization::setLanguage("ja");
    EXPECT_EQ(KV7_TEXT("WelcomeWindow.k完了", "Finished"), QStringLiteral("完了"));
    EXPECT_EQ(KV7_TEXT("App.kTwoLines", "x"), "one\ntwo");
    EXPECT_EQ(KV7_TEXT("App.kMissing", "English"), "English");
    Localization::setLanguage("fr");  // no file: English everywhere
    EXPECT_EQ(KV7_TEXT("WelcomeWindow.k完了", "Finished"), "Finished");
    // Language is shared state, so going back to English also keeps the Japanese table from
    // reaching later tests.
    Localization::setLanguage("en");
    EXPECT_EQ(KV7_TEXT("WelcomeWindow.k完了", "Finished"), "Finished");
}

TEST(Localization, ShippedResourcesFolderIsFound) {
    EXPECT_TRUE(QFile::exists(SpecialFolders::resource("DazaRorirCmdList.txt")));
}

TEST(SpecialFolders, OverridesForTests) {
    SpecialFolders::setOverride(SpecialFolders::Documents, "/tmp/docs-test");
    EXPECT_EQ(SpecialFolders::path(SpecialFolders::Documents), "/tmp/docs-test");
    SpecialFolders::clearOverrides();
    // The real path depends on the machine, so the test can only demand that it differs from the
    // override.
    EXPECT_NE(SpecialFolders::path(SpecialFolders::Documents), "/tmp/docs-test");
    EXPECT_FALSE(SpecialFolders::path(SpecialFolders::Preferences).isEmpty());
}

TEST(Clock, FixedTimeForTests) {
    const QDateTime t(QDate(2009, 3, 14), QTime(15, 9, 26));
    Clock::setFixed(t);
    EXPECT_EQ(Clock::now(), t);
    // Passing nullopt lets the clock run again; until then now() keeps returning the fixed time.
    Clock::setFixed(std::nullopt);
    EXPECT_NE(Clock::now(), t);
    const qint64 a = Clock::microseconds();
    // Equality is allowed because two reads can fall within the same microsecond.
    EXPECT_GE(Clock::microseconds(), a);
}

TEST(TextEncoding, GuessOfJapaneseEncodings) {
    using J = TextEncoding::Japanese;
    const QString jp = QStringLiteral("日本語のテキスト");
    EXPECT_EQ(TextEncoding::guessJapanese("abc"), J::Ascii);
    EXPECT_EQ(TextEncoding::guessJapanese(jp.toUtf8()), J::Utf8);
    EXPECT_EQ(TextEncoding::guessJapanese(TextEncoding::toShiftJis(jp).bytes), J::ShiftJis);
    EXPECT_EQ(TextEncoding::decodeGuessing(TextEncoding::toShiftJis(jp).bytes), jp);
}

TEST(TextEncoding, GuessSeesAByteAbove7FAtEveryPosition) {
    using J = TextEncoding::Japanese;
    // The scan reads whole words and then the tail: a lone high byte in either
    // makes the text no longer ASCII.
    for (int size = 1; size <= 19; ++size) {
        // Every position of every size up to 19 is tried. With eight-byte words, size 19 is two
        // words and a tail of three, so the high byte lands in each part.
        for (int at = 0; at < size; ++at) {
            QByteArray bytes(size, 'a');
            bytes[at] = char(0xB1);  // a half-width katakana in Shift-JIS
            EXPECT_NE(TextEncoding::guessJapanese(bytes), J::Ascii) << size << " " << at;
        }
    }
    EXPECT_EQ(TextEncoding::guessJapanese(QByteArray()), J::Ascii);
    // ESC $ B switches to two-byte characters and ESC ( B back to ASCII, so all bytes stay below
    // 0x80 and only the escapes give the encoding away. An escape that starts no such sequence
    // leaves the text ASCII, as the next check shows.
    EXPECT_EQ(TextEncoding::guessJapanese(QByteArray("0123456789abcdef\x1B$B$3$s\x1B(B")), J::Iso2022Jp);
    EXPECT_EQ(TextEncoding::guessJapanese(QByteArray("0123456789abcdef\x1Bxyz")), J::Ascii);
}

TEST(CooperativeTask, YieldsToTheEventLoopBetweenSteps) {
    int steps = 0;
    int timerFiredDuringWork = 0;
    // The step returns true when the work is done, here on the 50th call, so an extra or a missing
    // step shows in the count.
    CooperativeTask task([&] { return ++steps >= 50; });
    QTimer other;
    // A zero interval makes the timer fire whenever the event loop gets a turn; it counts only
    // while the task runs, so a task that did all its steps in one go would leave the count at 0.
    other.setInterval(0);
    QObject::connect(&other, &QTimer::timeout, [&] {
        if (task.isRunning()) ++timerFiredDuringWork;
    });
    QEventLoop loop;
    QObject::connect(&task, &CooperativeTask::finished, &loop, &QEventLoop::quit);
    other.start();
    task.start();
    // A guard of five seconds: if the task never finishes, the loop still ends and the checks
    // below fail instead of hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(steps, 50);
    EXPECT_GT(timerFiredDuringWork, 0) << "other events must run while the task works";
}

TEST(Log, LinesReachTheSinkInTheOneForm) {
    QStringList seen;
    // Lines logged earlier in the process would otherwise show up in the final comparison with
    // lines().
    Log::clear();
    Log::setSink([&](const QString& l) { seen << l; });
    Log::error("SelectRoboFile", "App");
    // The sink holds a reference to the local list, so it must be removed before the test returns.
    Log::setSink(nullptr);
    EXPECT_EQ(seen, QStringList{"Error...SelectRoboFile in App"});
    EXPECT_EQ(Log::lines(), seen);
}

TEST(Localization, ShippedJapaneseTranslationIsRead) {
    // An earlier test points the folder at its own temporary directory, so it has to be set again
    // before the shipped texts can be read.
    Localization::setTranslationFolder(QString());
    Localization::setLanguage("ja");
    EXPECT_EQ(KV7_TEXT("CodeWindow.k保存", "Save"), QStringLiteral("保存"));
    EXPECT_EQ(KV7_TEXT("dazaRorirUtil.kBnSpace", ""), " ") << "a blank text keeps its blank";
    EXPECT_EQ(KV7_TEXT("CodeWindow.kNotTranslated", "English"), "English");
    Localization::setLanguage("en");
}
