// The "Standard Midi File" window, driven as the music editor uses it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "MidiFixtures.h"
#include "music/Tempo.h"
#include "music/gui/QorMidiWindow.h"
#include "platform/Choosers.h"
#include "platform/UiSink.h"

using namespace midifixture;

namespace {

// Gives each test an empty message log and a temporary folder that is removed with the fixture.
// The recording sink outlives a single test, so without the reset in SetUp the messages of an
// earlier test would be counted too.
class MidiWindow : public ::testing::Test {
protected:
    void SetUp() override { platform::recordingUiSink().reset(); }
    // The QFile closes, and so flushes, when the function returns; the window then reads complete
    // bytes.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = mDir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Runs GetMidiData, doing `inside` with the window shown.
    QString run(QorMidiWindow& w, const QString& file, int n, std::function<void()> inside) {
        // GetMidiData blocks in the window's own event loop, so the work must be queued before the
        // call; the zero timer fires once that loop runs. With &w as context, the callback is
        // dropped if the window is destroyed first.
        QTimer::singleShot(0, &w, [&w, inside] {
            inside();
            // Lets GetMidiData return when `inside` left the window open. A window already closed
            // by OK or Cancel is left alone, so its result stands.
            if (w.isVisible()) w.reject();
        });
        return w.GetMidiData(file, n);
    }
    QTemporaryDir mDir;
};

QByteArray named(const char* name) {
    // The explicit size is needed because the literal starts with a zero byte. The length added
    // next is a single byte, which limits names to 127 bytes.
    QByteArray meta("\x00\xFF\x03", 3);
    return meta + char(strlen(name)) + name;
}

TEST_F(MidiWindow, TracksHeaderAndTheResultString) {
    const QByteArray program5 = QByteArray("\x00\xC0\x05", 3);
    const QString three = write(QStringLiteral("three.mid"),
                                file(1, {notes({}, 0, named("Conductor")),
                                         notes({{0, 480, 60}, {480, 960, 62}}, 0, named("Melody") + program5),
                                         notes({{0, 480, 64}}, 2)}));
    QorMidiWindow w;
    QString seen;
    const QString result = run(w, three, 1, [&] {
        EXPECT_EQ(w.TrackPM->count(), 3);
        // Track 0 has no notes, so the window starts on track 1.
        EXPECT_EQ(w.TrackPM->currentIndex(), 1);
        EXPECT_EQ(w.TrackPM->currentText(), QStringLiteral("1: Melody"));
        QStringList header;
        for (int i = 0; i < w.Lb->topLevelItemCount(); ++i)
            header << w.Lb->topLevelItem(i)->text(0) + QLatin1Char('=') + w.Lb->topLevelItem(i)->text(1);
        EXPECT_EQ(header, (QStringList{"Header=", "Format=1", "Tracks=3", "Ticks per quarter note=480", "=",
                                       "Track data="}));
        EXPECT_EQ(w.RbMusicEF->toPlainText(), QStringLiteral("4O3CD"));
        EXPECT_TRUE(w.ConvPB->isEnabled());
        QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
        w.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/midi_window.png"));
        w.resize(880, 440);
        w.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/midi_window_wide.png"));
        w.ConvPB->click();
    });
    // Three fields joined by @@@@@: MUSIC text, BPM and program. A window left without OK gives
    // the two separators alone, ten @ in a row.
    EXPECT_EQ(result, QStringLiteral("4O3CD@@@@@120@@@@@5"));

    QorMidiWindow cleared;
    EXPECT_EQ(run(cleared, three, 1, [&] {
                  cleared.RbMusicEF->clear();
                  EXPECT_FALSE(cleared.ConvPB->isEnabled()) << "an emptied MUSIC text is not handed back";
                  QTest::mouseClick(cleared.ConvPB, Qt::LeftButton);
              }),
              QStringLiteral("@@@@@@@@@@"));
    QorMidiWindow cancelled;
    EXPECT_EQ(run(cancelled, three, 1, [&] { cancelled.CancelPB->click(); }), QStringLiteral("@@@@@@@@@@"));
    QorMidiWindow none;
    EXPECT_EQ(none.GetMidiData(QString(), 1), QString());

    QorMidiWindow channel;
    run(channel, three, 4, [&] {
        EXPECT_EQ(channel.NoteLenPM->currentIndex(), 2);
        // This track's notes are on channel 2 while the channel choice is still 0, so the text
        // stays empty until the channel changes too. With N = 4 the 480-tick note counts as 1920
        // ticks, a whole note, and 120 BPM becomes 480.
        channel.TrackPM->setCurrentIndex(2);
        EXPECT_TRUE(channel.RbMusicEF->toPlainText().isEmpty());
        channel.ChannelPM->setCurrentIndex(2);
        EXPECT_EQ(channel.RbMusicEF->toPlainText(), QStringLiteral("1O3E")) << "N = 4: a quarter counts as a whole";
        EXPECT_EQ(channel.BpmEF->text(), QStringLiteral("480"));
        EXPECT_EQ(channel.BpmST->text(), QStringLiteral("(BPM = 480)"));
    });

    const QString one = write(QStringLiteral("one.mid"), file(0, {notes({{0, 480, 60}})}));
    QorMidiWindow single;
    run(single, one, 1, [&] {
        EXPECT_EQ(single.TrackPM->count(), 1);
        EXPECT_EQ(single.TrackPM->currentText(), QStringLiteral("0"));
    });
}

TEST_F(MidiWindow, AFileThatCannotBeImportedIsReportedAndOpensNoWindow) {
    // Nothing to import, in five ways: no MIDI header, a division of 0, no tracks, tracks without
    // notes, and a cut before the first note is complete. That last file keeps the 14-byte file
    // header, the 8-byte chunk header and 12 bytes of events: the 10-byte name and the first two
    // bytes of the note-on.
    const QString files[] = {write(QStringLiteral("text.mid"), "just some text\n"),
                             write(QStringLiteral("div0.mid"), file(1, {notes({{0, 480, 60}})}, 0)),
                             write(QStringLiteral("empty.mid"), file(1, {})),
                             write(QStringLiteral("meta_only.mid"),
                                   file(1, {notes({}, 0, named("Conductor")), notes({}, 0, named("Melody"))})),
                             write(QStringLiteral("cut_before_notes.mid"),
                                   file(0, {notes({{0, 480, 60}}, 0, named("Melody"))}).left(14 + 8 + 12))};
    for (const QString& f : files) {
        platform::recordingUiSink().reset();
        QorMidiWindow w;
        bool shown = false;
        QTimer whileShown;  // fires only inside the window's own event loop
        whileShown.setSingleShot(true);
        // If GetMidiData returns without opening the window, no event loop runs and shown stays
        // false. If a window does open, it is noted and rejected, so the test cannot hang in it.
        QObject::connect(&whileShown, &QTimer::timeout, &w, [&] {
            shown = w.isVisible();
            w.reject();
        });
        whileShown.start(0);
        EXPECT_EQ(w.GetMidiData(f, 1), QStringLiteral("@@@@@@@@@@")) << f.toStdString();
        EXPECT_FALSE(shown) << f.toStdString();
        ASSERT_EQ(platform::recordingUiSink().messages.size(), 1) << f.toStdString();
        EXPECT_TRUE(platform::recordingUiSink().messages[0].message.contains(QFileInfo(f).fileName()));
    }

    // Read in an open window: the message, and OK stays off.
    const QString good = write(QStringLiteral("good.mid"), file(0, {notes({{0, 480, 60}})}));
    platform::recordingChoosers().reset();
    // The click on PushButton1 reads the file queued here.
    platform::recordingChoosers().fileAnswers = {files[0]};
    QorMidiWindow w;
    // Drops the message left by the loop's last file, so that the final count covers just the read
    // in the open window.
    platform::recordingUiSink().reset();
    run(w, good, 1, [&] {
        ASSERT_TRUE(w.ConvPB->isEnabled());
        QTest::mouseClick(w.PushButton1, Qt::LeftButton);
        EXPECT_FALSE(w.ConvPB->isEnabled());
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(platform::recordingUiSink().messages.size(), 1);
}

// A channel without notes converted to an empty MUSIC text, and OK then
// replaced the editor's melody with nothing.
TEST_F(MidiWindow, OkIsOffWhileTheMusicTextIsEmpty) {
    const QString f = write(QStringLiteral("channel0.mid"), file(0, {notes({{0, 480, 60}, {480, 960, 62}})}));
    QorMidiWindow w;
    const QString result = run(w, f, 1, [&] {
        ASSERT_EQ(w.RbMusicEF->toPlainText(), QStringLiteral("4O3CD"));
        EXPECT_TRUE(w.ConvPB->isEnabled());
        w.ChannelPM->setFocus();
        QTest::keyClick(w.ChannelPM, Qt::Key_Down);  // CH=1: no notes there
        ASSERT_EQ(w.ChannelPM->currentIndex(), 1);
        EXPECT_TRUE(w.RbMusicEF->toPlainText().isEmpty());
        EXPECT_FALSE(w.ConvPB->isEnabled());
        // Back on channel 0 the file is converted again, so the text and OK both return.
        QTest::keyClick(w.ChannelPM, Qt::Key_Up);
        EXPECT_TRUE(w.ConvPB->isEnabled());
        // Emptied by the user, blanks left: still nothing to hand back.
        w.RbMusicEF->setFocus();
        // Select-all and typing replace the text with two blanks. Blanks alone do not turn OK on,
        // but they are kept once a letter follows, which is why the result starts with two of
        // them.
        QTest::keyClick(w.RbMusicEF, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.RbMusicEF, QStringLiteral("  "));
        EXPECT_FALSE(w.ConvPB->isEnabled());
        QTest::mouseClick(w.ConvPB, Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        QTest::keyClicks(w.RbMusicEF, QStringLiteral("C"));
        EXPECT_TRUE(w.ConvPB->isEnabled());
        QTest::mouseClick(w.ConvPB, Qt::LeftButton);
    });
    EXPECT_EQ(result, QStringLiteral("  C@@@@@120@@@@@"));
}

// The BPM field took -5, abc and 99999 and showed "(BPM = -5)", and OK then
// gave TEMPO 1 without a word: once typing ends (the field left, or a pause)
// it shows the BPM that OK hands back, within what a TEMPO can give.
TEST_F(MidiWindow, TheBpmFieldShowsTheBpmOkHandsBack) {
    const QString f = write(QStringLiteral("bpm.mid"), file(0, {notes({{0, 480, 60}})}));
    // Each row is typed over the file's 120. Values out of range move to its ends: 25 for tempo 1,
    // 1353 for tempo 255. 90.5 stays in the field, but the label rounds it: llround gives 91,
    // which is also what tempo 77 converts back to.
    const struct {
        const char* typed;
        const char* shown;  // once typing has ended
        int tempo;          // what the music editor makes of it
        bool paused;        // also ended by a pause in typing
    } rows[] = {
        {"-5", "25", 1, true},         {"abc", "120", 108, false},  {"99999", "1353", 255, true},
        {"90.5", "90.5", 77, false},   {"144x", "144", 130, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        // Typing ends with Tab in the first pass and with a wait in the second, which rows not
        // marked paused skip.
        for (const bool pause : {false, true}) {
            if (pause && !r.paused) continue;
            QorMidiWindow w;
            const QString result = run(w, f, 1, [&] {
                ASSERT_EQ(w.BpmEF->text(), QStringLiteral("120"));
                // Keyboard focus needs an active window; without one, Tab might not cause the loss
                // of focus that ends typing.
                w.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
                w.BpmEF->setFocus();
                w.BpmEF->selectAll();
                QTest::keyClicks(w.BpmEF, QString::fromLatin1(r.typed));
                // Polls until the corrected text appears; 5000 ms is the limit, not a fixed wait.
                if (pause)
                    EXPECT_TRUE(QTest::qWaitFor([&] { return w.BpmEF->text() == QLatin1String(r.shown); }, 5000))
                        << w.BpmEF->text().toStdString();
                else
                    QTest::keyClick(w.BpmEF, Qt::Key_Tab);
                EXPECT_EQ(w.BpmEF->text(), QString::fromLatin1(r.shown));
                EXPECT_EQ(w.BpmST->text(), QStringLiteral("(BPM = %1)").arg(std::llround(QByteArray(r.shown).toDouble())));
                QTest::mouseClick(w.ConvPB, Qt::LeftButton);
            });
            const QStringList fields = result.split(QStringLiteral("@@@@@"));
            // Guards the index below. A rejected window gives three fields as well, all empty, so
            // it is the comparison of fields[1] that shows OK was taken.
            ASSERT_EQ(fields.size(), 3) << result.toStdString();
            EXPECT_EQ(fields[1], QString::fromLatin1(r.shown));
            // Checks the round trip: 25 gives TEMPO 1, and TEMPO 1 gives back 25, the number in
            // the label.
            EXPECT_EQ(music::CalcBPM2TEMPO(fields[1].toDouble()), r.tempo);
            EXPECT_EQ(music::CalcTEMPO2BPM(r.tempo), std::llround(QByteArray(r.shown).toDouble()))
                << "the label's BPM is the tempo's";
        }
    }
}

// Read of a file that cannot be imported left the previous file's MUSIC
// text in the field.
TEST_F(MidiWindow, ReadOfAFileThatCannotBeImportedClearsTheMusicText) {
    const QString good = write(QStringLiteral("good.mid"), file(0, {notes({{0, 480, 60}})}));
    const QString bad = write(QStringLiteral("meta.mid"), file(0, {notes({}, 0, named("Only a name"))}));
    platform::recordingChoosers().reset();
    platform::recordingChoosers().fileAnswers = {bad};
    QorMidiWindow w;
    run(w, good, 1, [&] {
        ASSERT_EQ(w.RbMusicEF->toPlainText(), QStringLiteral("4O3C"));
        QTest::mouseClick(w.PushButton1, Qt::LeftButton);
        // Nothing of good.mid may remain after the failed read: the text, OK and the track list
        // are all reset.
        EXPECT_TRUE(w.RbMusicEF->toPlainText().isEmpty());
        EXPECT_FALSE(w.ConvPB->isEnabled());
        EXPECT_EQ(w.TrackPM->count(), 0);
    });
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_TRUE(platform::recordingUiSink().messages[0].message.contains(QStringLiteral("meta.mid")));
}

TEST_F(MidiWindow, AFileCutInsideATrackSaysItIsDamagedAndKeepsWhatWasRead) {
    // The file ends with a five-byte note-off and a four-byte end of track, so dropping 5 bytes
    // takes the end and the note-off's last byte. The last note, F, then has a start but no
    // finish, and the text stops at E.
    const QByteArray whole = file(1, {notes({}, 0, named("Conductor")),
                                      notes({{0, 480, 60}, {480, 960, 62}, {960, 1440, 64}, {1440, 1920, 65}})});
    // Cut inside the note-off of the last note.
    const QString cut = write(QStringLiteral("cut.mid"), whole.left(whole.size() - 5));
    QorMidiWindow w;
    run(w, cut, 1, [&] {
        EXPECT_EQ(w.TrackPM->currentIndex(), 1);
        EXPECT_EQ(w.RbMusicEF->toPlainText(), QStringLiteral("4O3CDE")) << "the notes before the cut";
        EXPECT_TRUE(w.IncludeZeroST->isVisible());
        EXPECT_EQ(w.IncludeZeroST->text(), QorMidiTexts::kFileDamaged().arg(1));
        EXPECT_TRUE(w.ConvPB->isEnabled());
        // The conductor track is whole, but the file is still said to be damaged.
        w.TrackPM->setCurrentIndex(0);
        // The number in the warning is the index of the cut track, so it stays 1 while track 0 is
        // selected.
        EXPECT_TRUE(w.IncludeZeroST->isVisible());
        EXPECT_TRUE(w.IncludeZeroST->text().contains(QorMidiTexts::kFileDamaged().arg(1)));
    });
    const QString good = write(QStringLiteral("whole.mid"), whole);
    QorMidiWindow w2;
    // The same bytes uncut show no warning, so the one above comes from the cut.
    run(w2, good, 1, [&] { EXPECT_FALSE(w2.IncludeZeroST->isVisible()); });
}

TEST_F(MidiWindow, EveryWarningIsReadableWhenSeveralApply) {
    // A sixteenth (a "0" length) and a note below O0 (moved by octaves), in a cut file.
    const QByteArray whole = file(0, {notes({{0, 120, 60}, {120, 600, 10}, {600, 1080, 62}})});
    // Dropping 2 bytes halves the end-of-track event: the notes are all complete, yet the track
    // counts as cut. With the 120-tick note and pitch 10, which is below O0C at 24, this brings up
    // three warnings at once.
    const QString f = write(QStringLiteral("three_warnings.mid"), whole.left(whole.size() - 2));
    QorMidiWindow w;
    run(w, f, 1, [&] {
        const QStringList expected{QorMidiTexts::kFileDamaged().arg(0), QorMidiTexts::kIncludeZeroNote(),
                                   QorMidiTexts::kOctavesMoved()};
        QLabel* label = w.IncludeZeroST;
        ASSERT_TRUE(label->isVisible());
        EXPECT_EQ(label->text().split(QLatin1Char('\n')), expected);
        // Measures the wrapped text at the label's width; the height of 10000 is merely ample, so
        // that it does not limit the result.
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000),
                                                               Qt::TextWordWrap, label->text());
        EXPECT_LE(needed.height(), label->height()) << "no line is cut off";
        // A word too long to wrap would show up here as extra width.
        EXPECT_LE(needed.width(), label->width());
        EXPECT_GE(label->y(), w.RbMusicEF->geometry().bottom()) << "below the MUSIC field";
        EXPECT_LE(label->geometry().bottom(), 342) << "above the correspondence row";
        QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
        w.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/midi_window_warnings.png"));
    });
}

}  // namespace
