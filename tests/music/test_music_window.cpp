// The music editor window, with a recording synthesizer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "app/core/CodeWindowAccess.h"
#include "app/core/WindowRegistry.h"
#include "app/widgets/UpDownArrows.h"
#include "music/gui/InstrumentList.h"
#include "music/gui/MusicWindow.h"
#include "music/MusicEditing.h"
#include "music/gui/PianoKeyboard.h"
#include "platform/UiSink.h"

using namespace music;

namespace {

class FakeCodeWindow : public QObject, public dazaRorirUtil::CodeWindowAccess {
public:
    QString text;
    int caret = 0;
    QString SourceText() const override { return text; }
    int SourceCaret() const override { return caret; }
    void InsertAtCaret(const QString& t) override {
        text.insert(caret, t);
        caret += int(t.size());
    }
};

class MusicEditor : public ::testing::Test {
protected:
    void SetUp() override {
        platform::recordingUiSink().reset();
        sound.clock = [this] { return now; };
        w = new MusicWindow(&sound);
        w->KeyCan->setClock([this] { return now; });
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void TearDown() override { delete w; }
    void press(QPoint p, qint64 heldUs) {
        QTest::mousePress(w->KeyCan, Qt::LeftButton, {}, p);
        now += heldUs;
        QTest::mouseRelease(w->KeyCan, Qt::LeftButton, {}, p);
    }
    qint64 now = 1'000'000;
    music::RecordingNotePlayer sound;
    MusicWindow* w = nullptr;
};

TEST_F(MusicEditor, OpensAtTempo130AndKeepsTheTempoControlsInStep) {
    EXPECT_EQ(w->TempoSD->value(), 130);
    EXPECT_EQ(w->BpmST->text(), QStringLiteral("(BPM=144)"));
    EXPECT_EQ(w->content()->size(), QSize(700, 337));
    EXPECT_FALSE(w->EditField2->toPlainText().isEmpty()) << "the demonstration melody";
    EXPECT_EQ(sound.instruments.last(), 1) << "the first instrument is chosen";
    w->TempoEF->selectAll();
    QTest::keyClicks(w->TempoEF, QStringLiteral("120"));
    EXPECT_EQ(w->TempoSD->value(), 120);
    EXPECT_EQ(w->BpmST->text(), QStringLiteral("(BPM=134)"));
    EXPECT_EQ(w->TempoEF->text(), QStringLiteral("120"));
    EXPECT_EQ(w->TempoEF->cursorPosition(), 3);
    w->TempoEF->setText(QStringLiteral("300"));
    EXPECT_EQ(w->TempoSD->value(), 255);
    EXPECT_EQ(w->TempoEF->text(), QStringLiteral("255"));
    emit w->UpDownArrows1->Up();
    EXPECT_EQ(w->TempoSD->value(), 255);
    w->TempoEF->setText(QStringLiteral("abc"));
    EXPECT_EQ(w->TempoSD->value(), 1);
    EXPECT_EQ(w->TempoEF->text(), QStringLiteral("1"));
    w->TempoEF->setText(QStringLiteral("120.9"));
    EXPECT_EQ(w->TempoEF->text(), QStringLiteral("120"));
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    w->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/music_editor.png"));
}

TEST_F(MusicEditor, KeysSoundTheirNoteAndWriteIt) {
    w->EditField2->clear();
    sound.calls.clear();
    press({305, 100}, 1'500'000);
    ASSERT_EQ(sound.calls.size(), 2);
    EXPECT_EQ(sound.calls[0].note, 60);
    EXPECT_EQ(sound.calls[0].velocity, 100);
    EXPECT_EQ(sound.calls[1].velocity, 0);
    EXPECT_EQ(w->StaticText3->text(), QStringLiteral("O3C/1500.000"));
    press({305 + 7 * 13, 100}, 1000);
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("CO4C"));
    // The keys' notes are the play's notes.
    QList<int> keys;
    for (const auto& c : sound.calls)
        if (c.velocity) keys << c.note;
    sound.calls.clear();
    w->rbNotePlayer->ParseLine(w->EditField2->toPlainText());
    EXPECT_EQ(w->rbNotePlayer->Pitch.mid(1), keys);
    w->CheckBox1->setChecked(true);
    press({310, 30}, 500);
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("CO4C")) << "Sound Only";
    EXPECT_EQ(w->StaticText3->text(), QStringLiteral("O3C#/.500"));
    w->CheckBox1->setChecked(false);
    press({670, 50}, 500);
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("CO4C")) << "C8 sounds but writes nothing";
}

TEST_F(MusicEditor, ButtonsApplyImportAndPlay) {
    w->EditField2->clear();
    w->OctBB[6]->click();
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("O6"));
    EXPECT_EQ(w->EditField2->textCursor().position(), 2);
    w->LenBB[0]->click();
    w->LenBB[10]->click();
    w->LenBB[11]->click();
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("O6.,0"));

    w->ApplyPB->click();
    EXPECT_EQ(platform::recordingUiSink().beeps, 1) << "no code window";
    FakeCodeWindow code;
    code.text = QStringLiteral("ABCDEFG");
    code.caret = 5;
    dazaRorirUtil::gCodeWinRef.append(&code);
    w->EditField2->setPlainText(QStringLiteral("O4 C D\nE"));
    w->TempoEF->setText(QStringLiteral("130"));
    w->ApplyPB->click();
    EXPECT_EQ(code.text, QStringLiteral("ABCDETEMPO 130\rMUSIC \"O4CDE\"FG"));
    EXPECT_EQ(code.caret, 28);
    dazaRorirUtil::gCodeWinRef.remove(&code);

    w->TakeImportResult(QStringLiteral("O4CDE@@@@@120@@@@@0"));
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("O4CDE"));
    EXPECT_EQ(w->TempoSD->value(), 108);
    EXPECT_EQ(sound.instruments.last(), 1);
    w->TakeImportResult(QStringLiteral("@@@@@@@@@@"));
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("O4CDE"));

    w->EditField2->clear();
    w->PushButton1->click();
    EXPECT_EQ(w->PushButton1->text(), QStringLiteral("Stop"));
    QTRY_COMPARE(w->PushButton1->text(), QStringLiteral("Play"));
    w->EditField2->setPlainText(QStringLiteral("1C"));
    sound.calls.clear();
    w->PushButton1->click();
    w->close();
    ASSERT_FALSE(sound.calls.isEmpty());
    EXPECT_EQ(sound.calls.last().velocity, 0) << "closing while playing silences the note";
    w = nullptr;
}

TEST(PianoKeyboardPicture, KeyboardMeasuresAndPressesOnTheShippedPicture) {
    const KeyboardMeasures m = MeasuresFor(677);
    EXPECT_EQ(m.width, 677);
    EXPECT_EQ(m.height, 113);
    EXPECT_EQ(m.keyWidth, 13);
    EXPECT_EQ(m.blackKeyWidth, 9);
    EXPECT_EQ(m.blackKeyHeight, 72);
    EXPECT_EQ(MeasuresFor(700).width, 677);
    const QImage pic(QStringLiteral(KV7_SOURCE_RESOURCES "/PianoKeyPic.bmp"));
    ASSERT_EQ(pic.size(), QSize(677, 113));
    auto dark = [&pic](int x, int y) { return qRed(pic.pixel(x, y)) <= 200; };
    const std::tuple<int, int, int> presses[] = {{5, 100, 21},  {20, 100, 23}, {13, 40, 22},  {30, 100, 24},
                                                 {305, 100, 60}, {310, 30, 61}, {314, 30, 61}, {338, 30, 64},
                                                 {663, 100, 107}, {670, 50, 108}};
    for (const auto& [x, y, note] : presses) EXPECT_EQ(PressNote(x, y, m, dark), note) << x << "," << y;
    EXPECT_EQ(PressNote(-1, 5, m, dark), -1);
}

}  // namespace
