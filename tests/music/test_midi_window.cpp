// The "Standard Midi File" window, driven as the music editor uses it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "MidiFixtures.h"
#include "music/gui/QorMidiWindow.h"
#include "platform/UiSink.h"

using namespace midifixture;

namespace {

class MidiWindow : public ::testing::Test {
protected:
    void SetUp() override { platform::recordingUiSink().reset(); }
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = mDir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Runs GetMidiData, doing `inside` with the window shown.
    QString run(QorMidiWindow& w, const QString& file, int n, std::function<void()> inside) {
        QTimer::singleShot(0, &w, [&w, inside] {
            inside();
            if (w.isVisible()) w.reject();
        });
        return w.GetMidiData(file, n);
    }
    QTemporaryDir mDir;
};

QByteArray named(const char* name) {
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
    EXPECT_EQ(result, QStringLiteral("4O3CD@@@@@120@@@@@5"));

    QorMidiWindow cleared;
    EXPECT_EQ(run(cleared, three, 1, [&] {
                  cleared.RbMusicEF->clear();
                  cleared.ConvPB->click();
              }),
              QStringLiteral("@@@@@120@@@@@5"));
    QorMidiWindow cancelled;
    EXPECT_EQ(run(cancelled, three, 1, [&] { cancelled.CancelPB->click(); }), QStringLiteral("@@@@@@@@@@"));
    QorMidiWindow none;
    EXPECT_EQ(none.GetMidiData(QString(), 1), QString());

    QorMidiWindow channel;
    run(channel, three, 4, [&] {
        EXPECT_EQ(channel.NoteLenPM->currentIndex(), 2);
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

TEST_F(MidiWindow, FilesThatCannotBeImportedSaySoAndLeaveOkDisabled) {
    const QString files[] = {write(QStringLiteral("text.mid"), "just some text\n"),
                             write(QStringLiteral("div0.mid"), file(1, {notes({{0, 480, 60}})}, 0)),
                             write(QStringLiteral("empty.mid"), file(1, {}))};
    for (const QString& f : files) {
        platform::recordingUiSink().reset();
        QorMidiWindow w;
        run(w, f, 1, [&] {
            EXPECT_FALSE(w.ConvPB->isEnabled()) << f.toStdString();
            EXPECT_TRUE(w.RbMusicEF->toPlainText().isEmpty());
        });
        ASSERT_EQ(platform::recordingUiSink().messages.size(), 1) << f.toStdString();
        EXPECT_TRUE(platform::recordingUiSink().messages[0].message.contains(QFileInfo(f).fileName()));
    }
}

}  // namespace
