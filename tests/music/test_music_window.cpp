// The music editor window, with a recording synthesizer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolButton>

#include "MidiFixtures.h"
#include "app/core/CodeWindowAccess.h"
#include "app/core/MenuMnemonics.h"
#include "app/core/WindowRegistry.h"
#include "app/widgets/MenuBar.h"
#include "app/widgets/UpDownArrows.h"
#include "music/gui/InstrumentList.h"
#include "music/gui/MusicWindow.h"
#include "music/MusicEditing.h"
#include "music/Tempo.h"
#include "music/gui/PianoKeyboard.h"
#include "music/gui/QorMidiWindow.h"
#include "platform/Choosers.h"
#include "platform/UiSink.h"
#include "support/FixedWidth.h"

using namespace music;

namespace {

class FakeCodeWindow : public QObject, public dazaRorirUtil::CodeWindowAccess {
public:
    QString text;
    int caret = 0;
    QString SourceText() const override { return text; }
    int SourceCaret() const override { return caret; }
    // Leaves the caret behind the inserted text, as an editor would: 23 characters put in at 5
    // move it to 28.
    void InsertAtCaret(const QString& t) override {
        text.insert(caret, t);
        caret += int(t.size());
    }
};

class MusicEditor : public ::testing::Test {
protected:
    void SetUp() override {
        // The recording sink is shared by the tests, so beeps and messages of an earlier one must
        // be cleared before they are counted.
        platform::recordingUiSink().reset();
        // The synthesizer and the keyboard read the same now, so the moment a key is released and
        // the length shown for it come from one clock.
        sound.clock = [this] { return now; };
        w = new MusicWindow(&sound);
        w->KeyCan->setClock([this] { return now; });
        w->show();
        // Clicks and key presses go to a real window, so the tests wait until it is on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void TearDown() override { delete w; }
    // Holds a key for heldUs microseconds by moving the clock between press and release. The point
    // is in the keyboard's own coordinates.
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
    // The caret is still behind the last typed digit, so the field was not rewritten in the middle
    // of typing.
    EXPECT_EQ(w->TempoEF->cursorPosition(), 3);
    // Out of range, not a number, a fraction: the slider follows at once,
    // the field is rewritten when editing ends.
    const struct {
        const char* typed;
        int tempo;
    } entries[] = {{"300", 255}, {"abc", 255}, {"120.9", 120}, {"0", 1}};
    // The rows build on each other: "abc" is no number and leaves the tempo at the 255 that "300"
    // was held to. Return then puts the tempo in force into the field.
    for (const auto& e : entries) {
        w->TempoEF->selectAll();
        QTest::keyClicks(w->TempoEF, QString::fromLatin1(e.typed));
        EXPECT_EQ(w->TempoSD->value(), e.tempo) << e.typed;
        EXPECT_EQ(w->TempoEF->text(), QString::fromLatin1(e.typed));
        QTest::keyClick(w->TempoEF, Qt::Key_Return);
        EXPECT_EQ(w->TempoEF->text(), QString::number(e.tempo)) << e.typed;
    }
    w->TempoEF->selectAll();
    QTest::keyClicks(w->TempoEF, QStringLiteral("255"));
    // One step up from 255 stays at 255, the top of the range.
    emit w->UpDownArrows1->Up();
    EXPECT_EQ(w->TempoSD->value(), 255);
    w->TempoEF->selectAll();
    QTest::keyClicks(w->TempoEF, QStringLiteral("120"));
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    w->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/music_editor.png"));
}

TEST_F(MusicEditor, EmptyingTheTempoFieldDoesNotWriteOneUnderTheCaret) {
    w->TempoEF->setFocus();
    QTest::keyClick(w->TempoEF, Qt::Key_End);
    // Three Backspaces take away the "130" the window opened with. The field must stay empty, or
    // the next digits would be added to a number the user did not type.
    for (int i = 0; i < 3; ++i) QTest::keyClick(w->TempoEF, Qt::Key_Backspace);
    EXPECT_EQ(w->TempoEF->text(), QString());
    QTest::keyClicks(w->TempoEF, QStringLiteral("90"));
    EXPECT_EQ(w->TempoEF->text(), QStringLiteral("90"));
    EXPECT_EQ(w->TempoSD->value(), 90);
    EXPECT_EQ(w->BpmST->text(), QStringLiteral("(BPM=%1)").arg(CalcTEMPO2BPM(90)));
    QTest::keyClick(w->TempoEF, Qt::Key_Return);

    // Emptied and left: the field shows the tempo it had. The slider went to
    // 1 while the field was empty, and Apply wrote TEMPO 1.
    for (int i = 0; i < 2; ++i) QTest::keyClick(w->TempoEF, Qt::Key_Backspace);
    EXPECT_EQ(w->TempoSD->value(), 90) << "an emptied field leaves the tempo";
    // A click into the music field takes the focus away, which ends the editing just as Return
    // does.
    QTest::mouseClick(w->EditField2->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w->TempoEF->text(), QStringLiteral("90"));
    FakeCodeWindow code;
    // The registry keeps a pointer to this local object, so it has to be removed again before the
    // test ends.
    dazaRorirUtil::gCodeWinRef.append(&code);
    w->EditField2->setPlainText(QStringLiteral("C"));
    w->TempoEF->setFocus();
    w->TempoEF->selectAll();
    // Apply is clicked while the field is empty. It must write the 90 still in force and put it
    // back into the field.
    QTest::keyClick(w->TempoEF, Qt::Key_Delete);
    QTest::mouseClick(w->ApplyPB, Qt::LeftButton);
    EXPECT_EQ(code.text, QStringLiteral("TEMPO 90\rMUSIC \"C\""));
    EXPECT_EQ(w->TempoEF->text(), QStringLiteral("90")) << "the field shows what Apply wrote";
    code.text.clear();
    code.caret = 0;

    // Apply and Play take the value made whole and in range, and show it.
    w->EditField2->setPlainText(QStringLiteral("C"));
    w->TempoEF->setFocus();
    w->TempoEF->selectAll();
    QTest::keyClicks(w->TempoEF, QStringLiteral("900"));
    QTest::mouseClick(w->ApplyPB, Qt::LeftButton);
    dazaRorirUtil::gCodeWinRef.remove(&code);
    // The slider's range decides, not the typed text: 900 is written as 255, and the field then
    // shows the same number.
    EXPECT_EQ(code.text, QStringLiteral("TEMPO 255\rMUSIC \"C\""));
    EXPECT_EQ(w->TempoEF->text(), QStringLiteral("255"));
    w->TempoEF->setFocus();
    w->TempoEF->selectAll();
    QTest::keyClicks(w->TempoEF, QStringLiteral("64.5"));
    QTest::mouseClick(w->PushButton1, Qt::LeftButton);
    // Play makes the value whole too: 64.5 becomes 64, and the speed is that of TEMPO 64.
    EXPECT_EQ(w->TempoEF->text(), QStringLiteral("64"));
    EXPECT_NEAR(w->rbNotePlayer->Speed, CalcTEMPO2NoteSpeed(64), 1e-4);
    QTest::mouseClick(w->PushButton1, Qt::LeftButton);  // Stop
}

// The field went on showing 99999 while Apply wrote TEMPO 255.
TEST_F(MusicEditor, TheTempoFieldShowsTheTempoApplyWritesOnceTypingEnds) {
    w->TempoEF->setFocus();
    w->TempoEF->selectAll();
    QTest::keyClicks(w->TempoEF, QStringLiteral("99999"));
    EXPECT_EQ(w->TempoSD->value(), 255);
    ASSERT_TRUE(w->TempoEF->hasFocus());
    // No Return is pressed and the focus does not move, so the field must correct itself some time
    // after the last key. The 20 seconds are just the limit for waiting.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->TempoEF->text() == QStringLiteral("255"); }, 20000))
        << w->TempoEF->text().toStdString();
    EXPECT_TRUE(w->TempoEF->hasFocus()) << "the field keeps the focus";
    // The arrows step from the tempo the field stands for, and show it.
    w->TempoEF->selectAll();
    QTest::keyClicks(w->TempoEF, QStringLiteral("400"));
    // The field reads 400 but stands for 255, so one step down gives 254, not 399.
    QTest::mouseClick(w->UpDownArrows1->downButton(), Qt::LeftButton);
    EXPECT_EQ(w->TempoSD->value(), 254);
    EXPECT_EQ(w->TempoEF->text(), QStringLiteral("254"));
}

TEST_F(MusicEditor, TheMusicStringsContextMenuActsOnItsSelection) {
    w->EditField2->setPlainText(QStringLiteral("O4CDE"));
    QTest::mouseClick(w->EditField2->viewport(), Qt::LeftButton, {}, QPoint(4, 8));
    QTest::keyClick(w->EditField2, Qt::Key_Home, Qt::ControlModifier);
    // From the start of the text, two steps right with Shift select "O4", the part that the menu
    // is to cut.
    QTest::keyClick(w->EditField2, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(w->EditField2, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(w->EditField2->textCursor().selectedText(), QStringLiteral("O4"));
    const QRect selected = w->EditField2->cursorRect(w->EditField2->textCursor());
    QStringList enabled;
    bool shown = false;
    // Set up before the click, because the click may not return while the menu is open. The timer
    // then works the menu from within.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        shown = true;
        QAction* cut = nullptr;
        for (QAction* a : menu->actions()) {
            // The menu texts may carry a mnemonic mark, which has to go before they are compared
            // with plain names.
            const QString text = dazaRorirUtil::WithoutMnemonic(a->text());
            if (a->isEnabled() && !a->isSeparator()) enabled << text;
            if (text == QStringLiteral("Cut")) cut = a;
        }
        if (cut && cut->isEnabled()) {
            menu->setActiveAction(cut);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            // Without a usable Cut the menu is closed, so that the test goes on to its checks
            // instead of waiting on an open popup.
            menu->close();
        }
    });
    // Through the window, as the system delivers a click: the context menu
    // comes from the window's own handling of the press.
    const QPoint at = w->EditField2->viewport()->mapTo(w, selected.center() - QPoint(4, 0));
    // The press goes to the window itself at a point 4 pixels left of the selection's end, which
    // is inside the selected text. The selection must outlast the click for Cut to have something
    // to take.
    QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, at);
    ASSERT_TRUE(shown) << "a right click opens the Edit menu";
    EXPECT_TRUE(enabled.contains(QStringLiteral("Copy"))) << enabled.join(',').toStdString();
    EXPECT_TRUE(enabled.contains(QStringLiteral("Cut")));
    EXPECT_TRUE(enabled.contains(QStringLiteral("Select All")));
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("CDE"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("O4"));
}

// At the size shown, a dotted zero of one or two pixels read "0O3" as "003".
TEST_F(MusicEditor, TheMusicStringsTellTheOctaveMarkFromTheZeroAtTheSizeShown) {
    QorMidiWindow import;
    // Both fields that show MUSIC strings are tested, the editor's and the one in the import
    // window.
    for (const QPlainTextEdit* field : {w->EditField2, import.RbMusicEF}) {
        const QFont shown = field->font();
        const QFontMetrics m(shown);
        // Draws one character in the field's own font and size, black on white. Both images have
        // the same size and baseline, so they can be compared pixel by pixel.
        auto glyph = [&](QChar c) {
            QImage image(m.maxWidth() + 4, m.height() + 4, QImage::Format_Grayscale8);
            image.fill(255);
            QPainter p(&image);
            p.setFont(shown);
            p.setPen(Qt::black);
            p.drawText(2, 2 + m.ascent(), QString(c));
            return image;
        };
        const QImage zero = glyph(QLatin1Char('0')), oh = glyph(QLatin1Char('O'));
        int differing = 0;
        for (int y = 0; y < zero.height(); ++y)
            for (int x = 0; x < zero.width(); ++x)
                if (std::abs(qGray(zero.pixel(x, y)) - qGray(oh.pixel(x, y))) > 64) ++differing;
        // A pixel counts when the two greys are more than 64 levels apart, so faint differences in
        // smoothing do not help. Ten such pixels are needed.
        EXPECT_GE(differing, 10) << QFontInfo(shown).family().toStdString() << " " << QFontInfo(shown).pixelSize();
    }
    const QFont font = w->EditField2->font();
    EXPECT_TRUE(DrawsFixedWidth(font));
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Noto Sans Mono"));
    // A slashed or dotted zero has ink in its middle; the letter O has none.
    auto inkInTheMiddle = [&font](QChar c) {
        // At 40 pixels the inside of the letter is wide enough for the 5 by 5 square counted below
        // to miss its strokes.
        QFont big = font;
        big.setPixelSize(40);
        QImage image(40, 50, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(big);
        p.setPen(Qt::black);
        p.drawText(image.rect(), Qt::AlignCenter, QString(c));
        // The painter must be finished before the pixels are read.
        p.end();
        const QFontMetrics m(big);
        // Moves the character's bounding box to where it was drawn, so that its centre, not that
        // of the text line, is examined.
        const QRect glyph = m.boundingRect(QString(c)).translated(image.rect().center() - m.boundingRect(QString(c)).center());
        int dark = 0;
        for (int x = glyph.center().x() - 2; x <= glyph.center().x() + 2; ++x)
            for (int y = glyph.center().y() - 2; y <= glyph.center().y() + 2; ++y)
                if (qGray(image.pixel(x, y)) < 128) ++dark;
        return dark;
    };
    EXPECT_GT(inkInTheMiddle(QLatin1Char('0')), 0);
    EXPECT_EQ(inkInTheMiddle(QLatin1Char('O')), 0);
    EXPECT_TRUE(font.families().contains(QStringLiteral("Noto Sans Mono CJK JP"))) << "Japanese falls back";
}

TEST_F(MusicEditor, KeysSoundTheirNoteAndWriteIt) {
    w->EditField2->clear();
    sound.calls.clear();
    // x 305 at y 100 is the C of octave 3, below the black keys. 1,500,000 microseconds show as
    // 1500.000.
    press({305, 100}, 1'500'000);
    ASSERT_EQ(sound.calls.size(), 2);
    EXPECT_EQ(sound.calls[0].note, 60);
    EXPECT_EQ(sound.calls[0].velocity, 100);
    EXPECT_EQ(sound.calls[1].velocity, 0);
    EXPECT_EQ(w->StaticText3->text(), QStringLiteral("O3C/1500.000"));
    // An octave is seven white keys of 13 pixels, so this presses the next C, and its text needs
    // the mark O4.
    press({305 + 7 * 13, 100}, 1000);
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("CO4C"));
    // The keys' notes are the play's notes.
    QList<int> keys;
    // Note-offs have velocity 0 and are left out, so keys holds one note per press, in order.
    for (const auto& c : sound.calls)
        if (c.velocity) keys << c.note;
    sound.calls.clear();
    w->rbNotePlayer->ParseLine(w->EditField2->toPlainText());
    EXPECT_EQ(w->rbNotePlayer->Pitch.mid(1), keys);
    w->CheckBox1->setChecked(true);
    // With the box checked the key still sounds and updates the label, but the text stays as it
    // is.
    press({310, 30}, 500);
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("CO4C")) << "Sound Only";
    EXPECT_EQ(w->StaticText3->text(), QStringLiteral("O3C#/.500"));
    w->CheckBox1->setChecked(false);
    // The last key is note 108, one above O6B, and so has no MUSIC text.
    press({670, 50}, 500);
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("CO4C")) << "C8 sounds but writes nothing";
}

TEST_F(MusicEditor, ButtonsApplyImportAndPlay) {
    w->EditField2->clear();
    w->OctBB[6]->click();
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("O6"));
    EXPECT_EQ(w->EditField2->textCursor().position(), 2);
    // The button index is not the length: 0 writes the dot, 10 the comma and 11 the digit 0.
    w->LenBB[0]->click();
    w->LenBB[10]->click();
    w->LenBB[11]->click();
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("O6.,0"));

    w->ApplyPB->click();
    // Apply has nowhere to write yet, as no code window is registered, so it beeps.
    EXPECT_EQ(platform::recordingUiSink().beeps, 1) << "no code window";
    FakeCodeWindow code;
    code.text = QStringLiteral("ABCDEFG");
    code.caret = 5;
    dazaRorirUtil::gCodeWinRef.append(&code);
    w->EditField2->setPlainText(QStringLiteral("O4 C D\nE"));
    w->TempoEF->setText(QStringLiteral("130"));
    w->ApplyPB->click();
    // The statements go in at the code window's caret, after "ABCDE", and "FG" moves behind them.
    EXPECT_EQ(code.text, QStringLiteral("ABCDETEMPO 130\rMUSIC \"O4CDE\"FG"));
    EXPECT_EQ(code.caret, 28);
    dazaRorirUtil::gCodeWinRef.remove(&code);

    // The import hands over one string whose parts are separated by "@@@@@". The second is a BPM,
    // not a TEMPO: 120 moves the slider to 108. With 0 as the last part the instrument is number
    // 1.
    w->TakeImportResult(QStringLiteral("O4CDE@@@@@120@@@@@0"));
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("O4CDE"));
    EXPECT_EQ(w->TempoSD->value(), 108);
    EXPECT_EQ(sound.instruments.last(), 1);
    // A result whose parts are empty leaves the melody alone.
    w->TakeImportResult(QStringLiteral("@@@@@@@@@@"));
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("O4CDE"));

    w->EditField2->clear();
    w->PushButton1->click();
    EXPECT_EQ(w->PushButton1->text(), QStringLiteral("Stop"));
    // The end of an empty melody comes from the event loop, so the button reads Stop for a moment
    // before it changes back.
    QTRY_COMPARE(w->PushButton1->text(), QStringLiteral("Play"));
    // A whole note is long enough to be still sounding when the window closes.
    w->EditField2->setPlainText(QStringLiteral("1C"));
    sound.calls.clear();
    w->PushButton1->click();
    w->close();
    ASSERT_FALSE(sound.calls.isEmpty());
    EXPECT_EQ(sound.calls.last().velocity, 0) << "closing while playing silences the note";
    // TearDown deletes w, and deleting a null pointer does nothing, so the closed window is not
    // touched again.
    w = nullptr;
}

// A file without notes opened an empty import window whose OK replaced the
// melody with nothing and the tempo with that of a hidden BPM field.
TEST_F(MusicEditor, AMidiFileWithoutNotesOpensNoImportAndKeepsTheMelody) {
    using namespace midifixture;
    QTemporaryDir dir;
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    const QByteArray tempo100("\x00\xFF\x51\x03\x09\x27\xC0", 7);
    const QByteArray name("\x00\xFF\x03\x06Melody", 10);
    const QString metaOnly = dir.filePath(QStringLiteral("meta_only.mid"));
    const QString withNotes = dir.filePath(QStringLiteral("notes.mid"));
    for (const auto& [path, bytes] : {std::pair{metaOnly, file(1, {notes({}, 0, tempo100), notes({}, 0, name)})},
                                      std::pair{withNotes, file(0, {notes({{0, 480, 60}, {480, 960, 62}})})}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    platform::recordingChoosers().reset();
    // One answer for each file dialog: the first click on SMFPB gets the file without notes, the
    // second the one with them.
    platform::recordingChoosers().fileAnswers = {metaOnly, withNotes};
    const QString melody = w->EditField2->toPlainText();
    const int tempo = w->TempoSD->value();
    int importsShown = 0;
    bool okOn = false;
    QTimer watch;  // runs inside the import window's own loop
    // The import window is modal, so the test's own lines wait until it closes. This timer looks
    // for it on each turn of the event loop and presses its button.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* import = qobject_cast<QorMidiWindow*>(QApplication::activeModalWidget());
        if (!import || !import->isVisible()) return;
        ++importsShown;
        okOn = import->ConvPB->isEnabled();
        QTest::mouseClick(import->ConvPB, Qt::LeftButton);
        // If the button did not close the window it is dismissed here; otherwise the click that
        // opened it would not return.
        if (import->isVisible()) import->reject();
    });
    watch.start(0);
    QTest::mouseClick(w->SMFPB, Qt::LeftButton);
    EXPECT_EQ(importsShown, 0) << "no import window for a file without notes";
    // Checked with ASSERT because the next line reads the first message.
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_TRUE(platform::recordingUiSink().messages[0].message.contains(QStringLiteral("meta_only.mid")));
    EXPECT_EQ(w->EditField2->toPlainText(), melody);
    EXPECT_EQ(w->TempoSD->value(), tempo);
    EXPECT_EQ(w->BpmST->text(), QStringLiteral("(BPM=144)"));

    // A file with notes replaces the melody as one edit: Undo brings it back.
    QTest::mouseClick(w->SMFPB, Qt::LeftButton);
    watch.stop();
    EXPECT_EQ(importsShown, 1);
    EXPECT_TRUE(okOn);
    // Two notes of 480 ticks become one length mark, one octave mark and the names C and D.
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("4O3CD"));
    w->EditField2->setFocus();
    QTest::keyClick(w->EditField2, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->EditField2->toPlainText(), melody);
}

// A file of 416,666 us per beat (BPM 144.0002, shown as 144) imported as
// TEMPO 129 (BPM 143) with "144.00023040036865" in the BPM field; its UTF-8
// track name showed as mojibake; and Undo brought back the melody only.
TEST_F(MusicEditor, AMidiImportTakesTheTempoItShowsAndOneUndoBringsBackMelodyAndTempo) {
    using namespace midifixture;
    QTemporaryDir dir;
    const QByteArray tempo144("\x00\xFF\x51\x03\x06\x5B\x9A", 7);  // 0x065B9A = 416,666 us
    // The last byte is the length of the name: two characters of three UTF-8 bytes each make 6.
    const QByteArray name = QByteArray("\x00\xFF\x03\x06", 4) + QStringLiteral("旋律").toUtf8();
    const QString path = dir.filePath(QStringLiteral("melody.mid"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file(0, {notes({{0, 480, 60}, {480, 960, 62}}, 0, tempo144 + name)}));
    }
    w->TempoEF->setFocus();
    w->TempoEF->selectAll();
    QTest::keyClicks(w->TempoEF, QStringLiteral("90"));
    QTest::keyClick(w->TempoEF, Qt::Key_Return);
    // 90 differs from the 130 that the import sets, so the undo below has a visible tempo to bring
    // back.
    ASSERT_EQ(w->TempoSD->value(), 90);
    const QString melody = w->EditField2->toPlainText();
    platform::recordingChoosers().reset();
    platform::recordingChoosers().fileAnswers = {path};
    QString bpmField, bpmLabel, trackRow;
    QTimer watch;  // runs inside the import window's own loop
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* import = qobject_cast<QorMidiWindow*>(QApplication::activeModalWidget());
        // Waits for an import window that is ready, then reads its fields before the click closes
        // it.
        if (!import || !import->isVisible() || !import->ConvPB->isEnabled()) return;
        bpmField = import->BpmEF->text();
        bpmLabel = import->BpmST->text();
        trackRow = import->TrackPM->itemText(0);
        QTest::mouseClick(import->ConvPB, Qt::LeftButton);
    });
    watch.start(0);
    QTest::mouseClick(w->SMFPB, Qt::LeftButton);
    watch.stop();
    EXPECT_EQ(bpmField, QStringLiteral("144"));
    EXPECT_EQ(bpmLabel, QStringLiteral("(BPM = 144)"));
    EXPECT_EQ(trackRow, QStringLiteral("0: 旋律"));
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("4O3CD"));
    // 144.0002 counts as BPM 144, which is TEMPO 130. The melody window then shows 144, the same
    // number as the import window.
    EXPECT_EQ(w->TempoSD->value(), 130);
    EXPECT_EQ(w->BpmST->text(), QStringLiteral("(BPM=144)"));

    w->EditField2->setFocus();
    QTest::keyClick(w->EditField2, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->EditField2->toPlainText(), melody);
    EXPECT_EQ(w->TempoSD->value(), 90) << "one undo brings back the tempo too";
    EXPECT_EQ(w->TempoEF->text(), QStringLiteral("90"));
    // Redo must also bring both back together, the melody and its tempo.
    QTest::keyClick(w->EditField2, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->EditField2->toPlainText(), QStringLiteral("4O3CD"));
    EXPECT_EQ(w->TempoSD->value(), 130);
}

// Edit > Text Size opened onto twelve sizes that were all off.
TEST_F(MusicEditor, TextSizeIsOffWhenNoneOfItsSizesApplies) {
    auto* bar = w->findChild<KV7MenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* edit = bar->menuNamed(QStringLiteral("EditMenu"));
    QMenu* sizes = bar->menuNamed(QStringLiteral("kMenu_EditMenuTextSize"));
    ASSERT_TRUE(edit && sizes);
    // The menu's state follows the field with the focus, so it is tested with the multi-line field
    // and with the one-line field.
    for (QWidget* field : {static_cast<QWidget*>(w->EditField2), static_cast<QWidget*>(w->TempoEF)}) {
        field->setFocus();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }, 20000));
        // Checks the premise first: not one size can be chosen. The entry that opens the submenu
        // must then be off as well.
        for (QAction* size : sizes->actions()) ASSERT_FALSE(size->isEnabled()) << size->text().toStdString();
        EXPECT_FALSE(sizes->menuAction()->isEnabled());
        EXPECT_TRUE(bar->item(QStringLiteral("EditSelectAll"))->isEnabled()) << "the rest of the menu still works";
        QTest::keyClick(edit, Qt::Key_Escape);
        // The menu has to be gone before the next field takes the focus and the click opens it
        // again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->isVisible(); }, 20000));
    }
}

TEST(PianoKeyboardPicture, KeyboardMeasuresAndPressesOnTheShippedPicture) {
    const KeyboardMeasures m = MeasuresFor(677);
    // 677 is 52 white keys of 13 pixels and one closing line. A width of 700 gives the same, since
    // keys of 14 pixels would need 729.
    EXPECT_EQ(m.width, 677);
    EXPECT_EQ(m.height, 113);
    EXPECT_EQ(m.keyWidth, 13);
    EXPECT_EQ(m.blackKeyWidth, 9);
    EXPECT_EQ(m.blackKeyHeight, 72);
    EXPECT_EQ(MeasuresFor(700).width, 677);
    const QImage pic(QStringLiteral(KV7_SOURCE_RESOURCES "/PianoKeyPic.bmp"));
    ASSERT_EQ(pic.size(), QSize(677, 113));
    // A black key is recognised by the picture's own pixels, here by a red value of at most 200.
    auto dark = [&pic](int x, int y) { return qRed(pic.pixel(x, y)) <= 200; };
    // A line between white keys belongs to the key on its left: 338 is 26 * 13 and still gives E,
    // 64, and 663 is 51 * 13 and gives 107. 310 and 314 lie over C and D, yet both hit the black
    // key between them. At y 100, below the 72 pixels of the black keys, white keys answer.
    const std::tuple<int, int, int> presses[] = {{5, 100, 21},  {20, 100, 23}, {13, 40, 22},  {30, 100, 24},
                                                 {305, 100, 60}, {310, 30, 61}, {314, 30, 61}, {338, 30, 64},
                                                 {663, 100, 107}, {670, 50, 108}};
    for (const auto& [x, y, note] : presses) EXPECT_EQ(PressNote(x, y, m, dark), note) << x << "," << y;
    // A point outside the picture gives -1, which is no note.
    EXPECT_EQ(PressNote(-1, 5, m, dark), -1);
}

}  // namespace
