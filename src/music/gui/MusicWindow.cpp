/*
 * Builds the MUSIC string editor window and connects its parts: the keyboard and the octave and
 * length buttons write into EditField2, and Play hands that text to rbNotePlayer. The tempo lives
 * in the slider TempoSD; the text field, the arrows, an import and its undo go through setValue,
 * and TempoSD_ValueChanged then brings the field, the BPM label and the hidden speed field into
 * line. mTempoTyping marks changes that come from typing, and mTempoSettled holds the tempo to
 * fall back on when the field has no number. FinishTempoEdit ends such typing and runs before Play
 * and Apply read the tempo.
 */
#include "music/gui/MusicWindow.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "app/core/CodeWindowAccess.h"
#include "app/widgets/EditMenuFields.h"
#include "app/widgets/ShapeControl.h"
#include "app/widgets/UpDownArrows.h"
#include "link/gui/FormLayout.h"
#include "music/FluidSynthPlayer.h"
#include "music/MusicEditing.h"
#include "music/Tempo.h"
#include "music/gui/InstrumentList.h"
#include "music/gui/MusicStringFont.h"
#include "music/gui/PianoKeyboard.h"
#include "music/gui/QorMidiWindow.h"
#include "platform/Choosers.h"
#include "platform/Localization.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

namespace {

// How long the tempo field waits after the last keystroke before it shows
// the tempo that its text stands for.
constexpr int kTempoSettleMs = 1000;

// The tempo's part of an import on the MUSIC field's undo stack.
class TempoUndoItem : public QAbstractUndoItem {
public:
    // Undo and redo move the slider, so the field, BPM and speed follow by way of its
    // valueChanged. The text document owns the item.
    TempoUndoItem(QSlider* slider, int before, int after) : mSlider(slider), mBefore(before), mAfter(after) {}
    void undo() override {
        if (mSlider) mSlider->setValue(mBefore);
    }
    void redo() override {
        if (mSlider) mSlider->setValue(mAfter);
    }

private:
    // Reads as null once the slider is deleted, so a late undo does nothing.
    QPointer<QSlider> mSlider;
    int mBefore, mAfter;
};

// The QPointer turns null by itself when the window is deleted on closing, so the next instance()
// builds a new one.
QPointer<MusicWindow>& theWindow() {
    static QPointer<MusicWindow> w;
    return w;
}

QFont pixels(int px, bool bold = false, bool underline = false) {
    QFont f = QApplication::font();
    f.setPixelSize(px);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

// Parents and places a widget in one expression and hands back its own type; the parent then owns
// it.
template <class W>
W* at(W* w, QWidget* parent, int x, int y, int width, int height) {
    w->setParent(parent);
    w->setGeometry(x, y, width, height);
    return w;
}

QLabel* whiteLabel(const QString& text, int px, bool bold, bool underline) {
    auto* l = new QLabel(text);
    l->setFont(pixels(px, bold, underline));
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}

// A picture that cannot be loaded comes back as a null QImage; the background and the side strips
// test for that.
QImage resourcePicture(const char* name) {
    return QImage(platform::SpecialFolders::resource(QString::fromLatin1(name)));
}

}  // namespace

MusicWindow* MusicWindow::instance() {
    if (!theWindow()) theWindow() = new MusicWindow(nullptr);
    return theWindow();
}

bool MusicWindow::isOpen() { return !theWindow().isNull(); }

MusicWindow::MusicWindow(music::NotePlayer* sound, QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(KV7_TEXT("MusicWindow.kMusicEditor", "Music Command Editor"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    // Without a player from the caller the window makes and owns one. A player passed in stays the
    // caller's and has to outlive the window, whose destructor still stops the box that plays on
    // it.
    if (!sound) {
        mOwnSound = std::make_unique<music::FluidSynthPlayer>();
        sound = mOwnSound.get();
    }
    rbNotePlayer = new music::MusicBox(sound, this);
    rbNotePlayer->setInstrument(2);
    mMenuBar = new KV7MenuBar(this, this);
    const int bar = mMenuBar->sizeHint().height();
    // The whole keyboard shows: 337 rather than the form's 335 rows.
    setFixedSize(700, 337 + bar);
    mMenuBar->setGeometry(0, 0, 700, bar);
    // The coordinates below count from under the menu bar, whose height is added to the window's
    // and not taken from the content.
    mContent = new QWidget(this);
    mContent->setGeometry(0, bar, 700, 337);
    mContent->setAutoFillBackground(true);
    QPalette pal = mContent->palette();
    const QImage back = resourcePicture("KeyboardBackC2.bmp");
    if (!back.isNull()) pal.setBrush(QPalette::Window, QBrush(back));
    else pal.setColor(QPalette::Window, QColor(0x65, 0x66, 0x66));
    mContent->setPalette(pal);
    QWidget* c = mContent;

    auto* speedLabel = at(new QLabel(KV7_TEXT("MusicWindow.k再生速度S", "Speed:")), c, -7, -52, 51, 16);
    speedLabel->hide();
    // Kept as a hidden store: TempoSD_ValueChanged writes the speed factor here and
    // PushButton1_Action reads it back.
    NoteSpeed = at(new QLineEdit(QStringLiteral("1.0")), c, 47, -57, 45, 22);
    NoteSpeed->hide();
    PushButton1 = at(new QPushButton(KV7_TEXT("MusicWindow.kPlayBtn", "Play")), c, 613, 181, 70, 20);
    PushButton1->setFont(pixels(12));
    PushButton1->setToolTip(KV7_TEXT("MusicWindow.k再生", "Play"));
    at(whiteLabel(KV7_TEXT("MusicWindow.kMusicString", "Music String:"), 14, true, true), c, 18, 8, 98, 22);
    EditField2 = at(new QPlainTextEdit, c, 15, 35, 515, 92);
    EditField2->setFont(MusicStringFont());
    EditField2->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #CCCCCC; }"));
    UseEditMenuAsContextMenu(EditField2, mMenuBar);
    ListBox1 = at(new InstrumentList, c, 538, 27, 143, 140);
    ListBox1->setFont(pixels(12));
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        // The list has no sideways scrolling: a size at which the longest
        // instrument name reads whole beside the scroll bar.
        QStyle* st = ListBox1->style();
        const int room = ListBox1->width() - 2 * ListBox1->frameWidth() -
                         st->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListBox1) -
                         2 * (st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListBox1) + 1);
        QFont f = ListBox1->font();
        // f is captured by reference, so the loop below measures at the size it has just tried; it
        // stops at 8 pixels even if a name is still too wide.
        auto longest = [&] {
            const QFontMetrics m(f);
            int w = 0;
            for (int i = 0; i < ListBox1->count(); ++i) w = std::max(w, m.horizontalAdvance(ListBox1->item(i)->text()));
            return w;
        };
        while (f.pixelSize() > 8 && longest() > room) f.setPixelSize(f.pixelSize() - 1);
        ListBox1->setFont(f);
    }
    // Clear of the list below, underline included.
    at(whiteLabel(KV7_TEXT("MusicWindow.kInstrument", "Instrument:"), 12, true, true), c, 543, 6, 102, 20);
    // 677 by 113 is what music::MeasuresFor(677) gives: 52 keys of 13 pixels plus 1, and 677 / 6 +
    // 1.
    KeyCan = at(new PianoKeyboard(677), c, 11, 224, 677, 113);
    KeyCan->setBackdrop(resourcePicture("PianoKeyPic.bmp"));
    KeyCan->setTarget(sound);
    // Lies within the keyboard's area, as do CheckBox1 and the red dot. Siblings created later
    // stack on top, so these have to come after KeyCan.
    StaticText3 = at(new QLabel, c, 15, 310, 173, 23);
    StaticText3->setFont(pixels(12));
    StaticText3->setAutoFillBackground(true);
    StaticText3->setStyleSheet(QStringLiteral("background: #E6E6E6;"));
    const int octaveLeft[] = {28, 50, 72, 94, 116, 138, 160};
    for (int i = 0; i < 7; ++i) {
        auto* b = at(new QToolButton, c, octaveLeft[i], 182, 20, 20);
        b->setText(QString::number(i));
        b->setFont(pixels(9, true));
        // The button takes no focus, so EditField2 keeps it and typing can go on at the caret
        // after a click.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] { OctBB_Action(i); });
        OctBB << b;
    }
    struct Len {
        int left, width, px;
        bool bold;
        const char* caption;
        QString tip;
    };
    // The row number is the index given to LenBB_Action and must match music::LengthButtonText: 0
    // is ".", 1 to 9 the digits, 10 the rest and 11 "0". The left edges, not the rows, set the
    // order on screen.
    const Len lens[12] = {{448, 20, 12, false, ".", {}},
                          {210, 20, 9, false, "1", KV7_TEXT("MusicWindow.k全音符", "Whole note")},
                          {232, 20, 9, false, "2", KV7_TEXT("MusicWindow.k2分音符", "Half note")},
                          {254, 20, 9, false, "3", {}},
                          {276, 20, 9, false, "4", KV7_TEXT("MusicWindow.k4分音符", "Quarter note")},
                          {298, 20, 9, false, "5", {}},
                          {320, 20, 9, false, "6", {}},
                          {342, 20, 9, false, "7", {}},
                          {364, 20, 9, false, "8", KV7_TEXT("MusicWindow.k8分音符", "Eighth note")},
                          {386, 20, 9, false, "9", {}},
                          {480, 30, 9, true, "", KV7_TEXT("MusicWindow.kPまたは", "P or ,")},
                          {408, 20, 9, false, "0", KV7_TEXT("MusicWindow.k16分音符", "Sixteenth note")}};
    for (int i = 0; i < 12; ++i) {
        auto* b = at(new QToolButton, c, lens[i].left, 182, lens[i].width, 20);
        // The rest button's caption is a word; the others are length marks.
        b->setText(i == 10 ? KV7_TEXT("MusicWindow.k休符", "Rest") : QString::fromUtf8(lens[i].caption));
        b->setFont(pixels(lens[i].px, lens[i].bold));
        b->setFocusPolicy(Qt::NoFocus);
        if (!lens[i].tip.isEmpty()) b->setToolTip(lens[i].tip);
        connect(b, &QToolButton::clicked, this, [this, i] { LenBB_Action(i); });
        LenBB << b;
    }
    auto* separator = at(new QFrame, c, 189, 163, 2, 41);
    separator->setFrameShape(QFrame::VLine);
    at(whiteLabel(KV7_TEXT("MusicWindow.kオクターブS", "Octave:"), 10, true, true), c, 20, 166, 125, 16);
    at(whiteLabel(KV7_TEXT("MusicWindow.k音符S", "Note:"), 10, true, true), c, 202, 166, 84, 16);
    CheckBox1 = at(new QCheckBox(KV7_TEXT("MusicWindow.k音のみ", "Sound Only")), c, 590, 310, 97, 20);
    CheckBox1->setFont(pixels(12));
    CheckBox1->setToolTip(KV7_TEXT("MusicWindow.k音のみHelp", "A click on the keyboard only sounds the note; the Music String field is left as it is..."));
    ApplyPB = at(new QPushButton(KV7_TEXT("MusicWindow.k適応", "Apply")), c, 532, 181, 69, 20);
    ApplyPB->setFont(pixels(12));
    ApplyPB->setToolTip(KV7_TEXT("MusicWindow.kソースコードに追加する", "Add to the source code..."));
    TempoSD = at(new QSlider(Qt::Horizontal), c, 257, 138, 120, 20);
    TempoSD->setRange(1, 255);
    TempoSD->setSingleStep(1);
    TempoSD->setPageStep(20);
    TempoSD->setValue(100);
    auto* tempoLabel = at(whiteLabel(QStringLiteral("TEMPO: "), 12, true, false), c, 192, 139, 57, 20);
    tempoLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UpDownArrows1 = at(new UpDownArrows, c, 438, 135, 13, 23);
    TempoEF = at(new QLineEdit(QStringLiteral("130")), c, 384, 136, 50, 22);
    TempoEF->setFont(pixels(12));
    BpmST = at(whiteLabel(QStringLiteral("(BPM=144)"), 12, false, false), c, 459, 139, 88, 20);
    SMFPB = at(new QPushButton(KV7_TEXT("MusicWindow.kImportSMF", "Import SMF")), c, 117, 6, 122, 20);
    SMFPB->setFont(pixels(11));
    // Visible, so the import's length correspondence can be chosen.
    NoteLenPM = at(new QComboBox, c, 247, 6, 175, 20);
    NoteLenPM->setFont(pixels(12));
    NoteLenPM->addItem(QStringLiteral("8 = ") + KV7_TEXT("MusicWindow.k8分音符", "8th note (default)"));
    NoteLenPM->addItem(QStringLiteral("8 = ") + KV7_TEXT("MusicWindow.k16分音符", "16th note"));
    NoteLenPM->addItem(QStringLiteral("8 = ") + KV7_TEXT("MusicWindow.k32分音符", "32nd note"));
    // The first addItem has already made row 0 current, before the handler below is connected, so
    // its value is set by hand.
    mNoteLen = 1;
    const QImage side = resourcePicture("KeyboadSide.bmp");
    for (int x : {0, 688}) {
        auto* canvas = at(new QLabel, c, x, 0, x == 0 ? 11 : 12, 337);
        if (!side.isNull()) canvas->setPixmap(QPixmap::fromImage(side));
        canvas->lower();
    }
    // The dot's middle is at x = 305 within the keyboard, which by PressNote's arithmetic is key
    // (305 - 1) / 13 = 23 and so note 60, O3C.
    auto* center = at(new ShapeControl(ShapeControl::Oval), c, 311, 312, 10, 10);
    center->setFillColor(QColor(0xFF, 0, 0));
    center->setBorderColor(Qt::black);
    // Lets a press on the dot reach the key beneath.
    center->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* band = at(new ShapeControl(ShapeControl::Rectangle), c, 0, 211, 700, 12);
    band->setFillColor(QColor(0xE0, 0xE0, 0xE0));
    band->setBorderColor(QColor(0xE0, 0xE0, 0xE0));

    for (QLabel* l : c->findChildren<QLabel*>())
        if (!l->text().isEmpty()) linkgui::fitFont(l);

    // Handlers, then the opening values (the tempo field sets the slider).
    connect(KeyCan, &PianoKeyboard::WhatsNote, this, &MusicWindow::KeyCan_WhatsNote);
    connect(PushButton1, &QPushButton::clicked, this, &MusicWindow::PushButton1_Action);
    connect(rbNotePlayer, &music::MusicBox::DonePlaying, this,
            [this] { PushButton1->setText(KV7_TEXT("MusicWindow.kPlayBtn", "Play")); });
    connect(ListBox1, &InstrumentList::InstrumentChanged, this, [this](int program) { rbNotePlayer->setInstrument(program); });
    connect(TempoSD, &QSlider::valueChanged, this, &MusicWindow::TempoSD_ValueChanged);
    connect(UpDownArrows1, &UpDownArrows::Up, this, [this] {
        // Settles the typed text first. At the limit the slider does not move, so this call alone
        // turns a typed "300" into 255.
        FinishTempoEdit();
        if (TempoSD->value() < 255) TempoSD->setValue(TempoSD->value() + 1);
    });
    connect(UpDownArrows1, &UpDownArrows::Down, this, [this] {
        FinishTempoEdit();
        if (TempoSD->value() > 1) TempoSD->setValue(TempoSD->value() - 1);
    });
    // While the user types, the slider follows the field but the field keeps
    // what is typed (an emptied field must not turn into "1" under the
    // caret, nor move the slider there); the value is made whole and kept in
    // range when editing ends, and an emptied field then shows the tempo kept.
    connect(TempoEF, &QLineEdit::textChanged, this, [this](const QString& text) {
        // setValue runs TempoSD_ValueChanged before it returns, so the flag covers just that call.
        // When the change began at the slider, the value is already equal, nothing is emitted and
        // the two handlers do not chase each other.
        mTempoTyping = true;
        // With 130 settled, typing "1" moves the slider to 1, and clearing the field brings it
        // back to 130.
        TempoSD->setValue(music::TypedTempo(text).value_or(mTempoSettled));
        mTempoTyping = false;
    });
    connect(TempoEF, &QLineEdit::editingFinished, this, &MusicWindow::FinishTempoEdit);
    // Typing that pauses has ended too: the field then shows the tempo that
    // Apply and Play would take (an emptied field waits for the next digits).
    mTempoSettle.setSingleShot(true);
    mTempoSettle.setInterval(kTempoSettleMs);
    // textEdited comes from the user's edits and not from setText, so the window's own rewriting
    // does not start the timer. A further keystroke restarts it.
    connect(TempoEF, &QLineEdit::textEdited, &mTempoSettle, qOverload<>(&QTimer::start));
    connect(&mTempoSettle, &QTimer::timeout, this, [this] {
        if (!TempoEF->text().trimmed().isEmpty()) FinishTempoEdit();
    });
    connect(ApplyPB, &QPushButton::clicked, this, &MusicWindow::ApplyPB_Action);
    connect(SMFPB, &QPushButton::clicked, this, &MusicWindow::SMFPB_Action);
    // Rows 0, 1 and 2 become 1, 2 and 4, doubling as the length chosen for "8" halves.
    connect(NoteLenPM, &QComboBox::currentIndexChanged, this, [this](int row) { mNoteLen = row == 2 ? 4 : (row == 1 ? 2 : 1); });
    // The slider stands at 100 until here, so moving to 130 is a real change: valueChanged fires
    // and fills in BPM 144 and a speed of about 0.997. An equal value would emit nothing.
    TempoSD->setValue(music::TempoFromText(TempoEF->text()));
    EditField2->setPlainText(QString(music::DemonstrationMelody()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Selecting row 0 emits InstrumentChanged(1), so the box ends up with program 1, not the 2 set
    // at the start.
    ListBox1->setCurrentRow(0);
}

// Members, mOwnSound among them, are destroyed before the child rbNotePlayer, which the QWidget
// base deletes; the box has to stop while its player still exists.
MusicWindow::~MusicWindow() { rbNotePlayer->Stop(); }

void MusicWindow::closeEvent(QCloseEvent* event) {
    if (rbNotePlayer->isPlaying) rbNotePlayer->Stop();
    QWidget::closeEvent(event);
}

// Replaces the selection if there is one. The edited cursor is a copy, so it is set back to move
// the visible caret behind the text.
void MusicWindow::insertAtCaret(const QString& text) {
    QTextCursor cursor = EditField2->textCursor();
    cursor.insertText(text);
    EditField2->setTextCursor(cursor);
}

void MusicWindow::KeyCan_WhatsNote(int note, double heldMs) {
    StaticText3->setText(music::KeyLabel(note, heldMs));
    if (CheckBox1->isChecked()) return;
    const music::TextAndCaret r =
        music::InsertKeyNote(EditField2->toPlainText(), EditField2->textCursor().position(), note);
    // Notes outside 24 to 107, such as the lowest key's 21, come back with the text unchanged and
    // leave field and caret alone.
    if (r.text == EditField2->toPlainText()) return;
    EditField2->setPlainText(r.text);
    // setPlainText has put the caret at the start; r.caret is the place behind the new note.
    QTextCursor cursor = EditField2->textCursor();
    cursor.setPosition(r.caret);
    EditField2->setTextCursor(cursor);
}

void MusicWindow::OctBB_Action(int index) { insertAtCaret(music::OctaveButtonText(index)); }

void MusicWindow::LenBB_Action(int index) { insertAtCaret(music::LengthButtonText(index)); }

void MusicWindow::FinishTempoEdit() {
    mTempoSettle.stop();
    // A field left empty (or without a number) keeps the tempo it had.
    TempoSD->setValue(music::TypedTempo(TempoEF->text()).value_or(mTempoSettled));
    // Needed because TempoSD_ValueChanged does not record a change made while typing. A typed
    // "007" settles as 7 here, and the field is rewritten to "7".
    mTempoSettled = TempoSD->value();
    const QString shown = QString::number(TempoSD->value());
    if (TempoEF->text() != shown) TempoEF->setText(shown);
}

void MusicWindow::PushButton1_Action() {
    FinishTempoEdit();
    // The caption is the play state: "Play" starts, anything else stops. The DonePlaying handler
    // compares nothing and just sets it back, so the caption text must be the same in all these
    // places.
    if (PushButton1->text() == KV7_TEXT("MusicWindow.kPlayBtn", "Play")) {
        rbNotePlayer->ParseLine(EditField2->toPlainText());
        rbNotePlayer->SetSpeed(NoteSpeed->text().toFloat());
        // Set before Play, so that a DonePlaying arriving during that call would not be
        // overwritten by "Stop".
        PushButton1->setText(KV7_TEXT("MusicWindow.kStopBtn", "Stop"));
        rbNotePlayer->Play();
    } else {
        PushButton1->setText(KV7_TEXT("MusicWindow.kPlayBtn", "Play"));
        rbNotePlayer->Stop();
    }
}

void MusicWindow::TempoSD_ValueChanged(int t) {
    // Typed values are provisional: recording them would make an emptied field fall back on the
    // last digits typed.
    if (!mTempoTyping) mTempoSettled = t;
    NoteSpeed->setText(QString::number(music::CalcTEMPO2NoteSpeed(t)));
    // Rewritten only when it differs and the change did not come from typing,
    // so the user's text and caret stay.
    if (!mTempoTyping && TempoEF->text() != QString::number(t)) TempoEF->setText(QString::number(t));
    BpmST->setText(QStringLiteral("(BPM=%1)").arg(music::CalcTEMPO2BPM(t)));
}

void MusicWindow::ApplyPB_Action() {
    FinishTempoEdit();
    dazaRorirUtil::CodeWindowAccess* target = dazaRorirUtil::FrontCodeWindow();
    if (!target) {
        platform::Beep();
        return;
    }
    target->InsertAtCaret(music::ApplyText(EditField2->toPlainText(), TempoSD->value()));
}

void MusicWindow::SMFPB_Action() {
    const QString file = platform::Choosers::current().openFile(
        KV7_TEXT("MusicWindow.kImportSMF", "Import SMF"), QString(),
        {{QStringLiteral("Standard MIDI File"), {QStringLiteral("*.mid"), QStringLiteral("*.midi")}}});
    if (file.isEmpty()) return;
    // The importer is a local, so GetMidiData has to hand over its result before this method
    // returns.
    QorMidiWindow importer(this);
    TakeImportResult(importer.GetMidiData(file, mNoteLen));
}

void MusicWindow::TakeImportResult(const QString& result) {
    // The result holds text, BPM and list row, parted by "@@@@@". Ten "@" alone would split into
    // three empty fields and clear the melody, so that value is turned away first, as is a result
    // with no separator.
    if (result == QLatin1String("@@@@@@@@@@") || !result.contains(QLatin1String("@@@@@"))) return;
    const QStringList fields = result.split(QStringLiteral("@@@@@"));
    // As one edit with the tempo, so one Undo brings back the melody and the
    // tempo it was played at (and Redo both of the import's).
    const int before = TempoSD->value();
    // "4CDE@@@@@144@@@@@0" gives tempo 130. A missing or unreadable BPM counts as 0, which lies
    // below the first bracket and gives tempo 1.
    const int after = music::CalcBPM2TEMPO(fields.value(1).toDouble());
    QTextCursor all(EditField2->document());
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    all.insertText(fields.value(0));
    // Appended inside the edit block, so it joins the text change in one undo step. Appending does
    // not run redo(), which is why the slider is set separately below.
    EditField2->document()->appendUndoItem(new TempoUndoItem(TempoSD, before, after));
    all.endEditBlock();
    EditField2->setTextCursor(all);
    TempoSD->setValue(after);
    const QString program = fields.value(2);
    // This field is a zero-based row, so "0" picks program 1; an empty one keeps the current
    // instrument.
    if (!program.isEmpty()) ListBox1->setCurrentRow(program.toInt());
}

// The result tells whether the command was handled. close() deletes the window by a deferred
// delete, so the object still exists at the return.
bool MusicWindow::menuAction(const QString& name, int) {
    if (name == QLatin1String("FileClose")) {
        close();
        return true;
    }
    // The Edit items act on the focused field (the MUSIC string, the tempo).
    return FieldEditAction(this, name);
}

// A command that menuAction handles itself has to be named here as well to be enabled.
void MusicWindow::enableMenuItems(QSet<QString>& enabled) {
    enabled << QStringLiteral("FileClose");
    FieldEditItems(this, enabled);
}
