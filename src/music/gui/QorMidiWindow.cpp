/*
 * Shows a modal dialog that reads a Standard MIDI File, converts one track and channel into a
 * MUSIC string and hands it back with tempo and program as one joined string. GetMidiData is the
 * way in: it loads the file, runs the dialog and joins what the OK handler stored. Loading fills
 * the track list and then selects a row, and that selection starts the conversion. Later choices
 * of track, channel or note length convert again from the file kept in mMid, which replaces the
 * text in the MUSIC field. The tempo field settles separately, after a pause in typing or when
 * editing ends.
 */
#include "music/gui/QorMidiWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

#include "music/MidiConvert.h"
#include "music/MusicEditing.h"
#include "music/gui/MusicStringFont.h"
#include "platform/Choosers.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"
#include "app/widgets/DialogKeys.h"
#include "app/widgets/ScrolledForm.h"
#include "app/widgets/WindowFront.h"

namespace QorMidiTexts {
QString kNoNoteData() { return KV7_TEXT("QorMidiWindow.kNoNoteData", "This track holds no note data..."); }
QString kIncludeZeroNote() { return KV7_TEXT("QorMidiWindow.kIncludeZeroNote", "There are some notes of zero..."); }
QString kOctavesMoved() {
    return KV7_TEXT("QorMidiWindow.kOctavesMoved", "Some notes were moved by octaves into O0 to O6.");
}
QString kMelodyCut() {
    return KV7_TEXT("QorMidiWindow.kMelodyCut", "The melody is too long for one MUSIC string and was cut.");
}
// The %1 receives the numbers of all cut tracks joined by commas, such as "1, 3".
QString kFileDamaged() {
    return KV7_TEXT("QorMidiWindow.kFileDamaged",
                    "The file is damaged: track %1 ends early. What could be read is shown.");
}
}  // namespace QorMidiTexts

namespace {
// The warning lines' place under the MUSIC field (10, 94, 370 wide): 15, 319,
// 355 x 20 for one line; the field ends 7 above the first line.
// As the music editor's tempo field: a pause this long ends the typing.
constexpr int kBpmSettleMs = 1000;
constexpr int kWarningWidth = 355;
constexpr int kWarningHeight = 20;
constexpr int kWarningBottom = 339;
QFont pixels(int px, bool bold = false) {
    QFont f = QApplication::font();
    if (px > 0) f.setPixelSize(px);
    f.setBold(bold);
    return f;
}
// Parents, places and optionally sizes the font of a widget, then returns it with its own type so
// that creation and layout fit in one expression. The form owns the widget from here on; a px of 0
// leaves its font alone.
template <class W>
W* at(W* w, QWidget* parent, int x, int y, int width, int height, int px = 0) {
    w->setParent(parent);
    w->setGeometry(x, y, width, height);
    if (px > 0) w->setFont(pixels(px));
    return w;
}
void message(const QString& text) {
    platform::Beep();
    platform::MessageRequest r;
    r.icon = 1;
    r.message = text;
    platform::UiSink::current().message(r);
}
}  // namespace

namespace {
// The header list starts at 410 and is 460 wide, so it ends at 870; 10 more make the margin.
constexpr int kFormWidth = 880;  // to the header list's right edge and a margin
constexpr int kFormHeight = 440;
}  // namespace

QorMidiWindow::QorMidiWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(KV7_TEXT("QorMidiWindow.kTitle", "Standard Midi File"));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The controls keep their places. The form shows them all, the reading
    // steps' own (Read, the tempo field, the header list) on the right too,
    // and is never made so small that it cuts one; a smaller window (at
    // twice the scale on a 1600 x 1000 screen) scrolls it.
    QWidget* form = ScrolledForm(this, {kFormWidth, kFormHeight}, {kFormWidth, kFormHeight});
    auto* message = at(new QLabel(KV7_TEXT("QorMidiWindow.kMidiMessage",
                                           "Please choose a track number and Correspondence of note...")),
                       form, 10, 14, 330, 39, 14);
    message->setFont(pixels(14, true));
    message->setWordWrap(true);
    auto* trackLabel = at(new QLabel(KV7_TEXT("QorMidiWindow.kTrackNumber", "Track #:")), form, 10, 65, 89, 20, 12);
    trackLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TrackPM = at(new QComboBox, form, 103, 61, 188, 20, 12);
    ChannelPM = at(new QComboBox, form, 303, 61, 77, 20, 12);
    for (int c = 0; c < 16; ++c) ChannelPM->addItem(QStringLiteral("CH=%1").arg(c));
    RbMusicEF = new QPlainTextEdit(form);
    RbMusicEF->setFont(MusicStringFont());
    IncludeZeroST = new QLabel(form);
    IncludeZeroST->setFont(pixels(11, true));
    IncludeZeroST->setWordWrap(true);
    IncludeZeroST->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    IncludeZeroST->setStyleSheet(QStringLiteral("color: #FF0000;"));
    showWarnings({});  // places the MUSIC field and the hidden warning line
    auto* corr = at(new QLabel(KV7_TEXT("QorMidiWindow.kCorrespondence", "Correspondence:")), form, 10, 345, 119, 20, 12);
    corr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NoteLenPM = at(new QComboBox, form, 141, 342, 229, 20, 12);
    BpmST = at(new QLabel(QStringLiteral("(BPM=144)")), form, 141, 374, 163, 20);
    CancelPB = at(new QPushButton(KV7_TEXT("QorMidiWindow.kCancel", "Cancel")), form, 189, 400, 90, 20, 12);
    ConvPB = at(new QPushButton(QStringLiteral("OK")), form, 290, 400, 80, 20, 12);
    // OK stays disabled until updateOk finds a loaded file and a MUSIC text that is not blank.
    ConvPB->setEnabled(false);
    PushButton1 = at(new QPushButton(KV7_TEXT("QorMidiWindow.kRead", "Read")), form, 410, 14, 80, 20);
    BpmEF = at(new QLineEdit(QStringLiteral("120")), form, 410, 99, 80, 22);
    Lb = at(new QTreeWidget, form, 410, 149, 460, 174, 10);
    Lb->setColumnCount(6);
    Lb->setHeaderLabels(QStringList(6, QString()));
    Lb->setRootIsDecorated(false);
    // The 0 marks column 4, which gets no fixed width because it stretches over the room the
    // others leave.
    const int widths[] = {100, 120, 100, 100, 0, 80};
    for (int i = 0; i < 6; ++i)
        if (widths[i]) Lb->setColumnWidth(i, widths[i]);
    Lb->header()->setSectionResizeMode(4, QHeaderView::Stretch);
    dialogkeys::ReturnPresses(ConvPB);

    // NoteLenPM's rows, then the handlers: a choice by code converts as one by the user does.
    NoteLenPM->addItem(QStringLiteral("8 = ") + KV7_TEXT("QorMidiWindow.k8分音符", "8th note (default)"));
    NoteLenPM->addItem(QStringLiteral("8 = ") + KV7_TEXT("QorMidiWindow.k16分音符", "16th note"));
    NoteLenPM->addItem(QStringLiteral("8 = ") + KV7_TEXT("QorMidiWindow.k32分音符", "32nd note"));
    // Adding the first row already selected it, before any handler was connected, so the factor
    // that belongs to row 0 is set by hand.
    mNoteLen = 1.0;
    connect(NoteLenPM, &QComboBox::currentIndexChanged, this, [this](int row) {
        mNoteLen = row == 2 ? 4.0 : (row == 1 ? 2.0 : 1.0);
        Convert2RbMusic();
    });
    connect(TrackPM, &QComboBox::currentIndexChanged, this, [this] { Convert2RbMusic(); });
    connect(ChannelPM, &QComboBox::currentIndexChanged, this, [this](int row) {
        mNoteCH = row;
        Convert2RbMusic();
    });
    connect(BpmEF, &QLineEdit::textChanged, this, [this] { showBpm(); });
    connect(BpmEF, &QLineEdit::editingFinished, this, &QorMidiWindow::finishBpmEdit);
    mBpmSettle = new QTimer(this);
    mBpmSettle->setSingleShot(true);
    mBpmSettle->setInterval(kBpmSettleMs);
    // textEdited comes only from the user's typing, not from setText, so a tempo written by a
    // conversion does not start the timer. Each keystroke restarts it, which makes the pause count
    // from the last one.
    connect(BpmEF, &QLineEdit::textEdited, mBpmSettle, qOverload<>(&QTimer::start));
    connect(mBpmSettle, &QTimer::timeout, this, [this] {
        if (!BpmEF->text().trimmed().isEmpty()) finishBpmEdit();  // an emptied field waits for digits
    });
    connect(RbMusicEF, &QPlainTextEdit::textChanged, this, &QorMidiWindow::updateOk);
    connect(ConvPB, &QPushButton::clicked, this, [this] {
        // The text is taken from the field, not from the conversion, so changes made by hand are
        // returned too.
        mResNote = RbMusicEF->toPlainText();
        // Settling comes before the text is read: OK may be pressed before the typing pause has
        // run out, and the result must hold the kept tempo, not a half-typed one.
        finishBpmEdit();
        mResBpm = BpmEF->text();
        mAccepted = true;
        accept();
    });
    connect(CancelPB, &QPushButton::clicked, this, &QDialog::reject);
    // The empty name makes LoadMidiData ask for a file.
    connect(PushButton1, &QPushButton::clicked, this, [this] { LoadMidiData(QString()); });
    FocusFirstField(this);
}

// Appends one row to the header list, padded with empty cells or cut to exactly six; an empty list
// gives a blank spacer row.
void QorMidiWindow::AddData(const QStringList& cells) {
    QStringList row = cells;
    while (row.size() < 6) row << QString();
    Lb->addTopLevelItem(new QTreeWidgetItem(row.mid(0, 6)));
}

// Reads a file, or asks for one when no name is given, and starts its conversion. If the chooser
// is cancelled the reading is skipped: with no file loaded nothing happens, otherwise the earlier
// file is converted again from its default track.
void QorMidiWindow::LoadMidiData(const QString& given) {
    QString file = given;
    if (file.isEmpty()) {
        file = platform::Choosers::current().openFile(KV7_TEXT("QorMidiWindow.kTitle", "Standard Midi File"), QString(),
                                                      {{KV7_TEXT("QorMidiWindow.kFileKind", "Standard MIDI File"),
                                                        {QStringLiteral("*.mid"), QStringLiteral("*.midi")}}});
    }
    if (!file.isEmpty()) {
        QString readError;
        auto midi = std::make_unique<music::QorMidiClass>(music::QorMidiClass::fromFile(file, &readError));
        // A read error takes precedence over a format problem. Either one makes the file not
        // convertible, although mMid already holds it, so later code must test mConvertible as
        // well as mMid.
        const QString problem = readError.isEmpty() ? music::MidiFileProblem(*midi) : readError;
        mMid = std::move(midi);
        mConvertible = problem.isEmpty();
        QStringList cut;
        for (int i : mMid->CutTracks()) cut << QString::number(i);
        mDamage = cut.isEmpty() ? QString() : QorMidiTexts::kFileDamaged().arg(cut.join(QStringLiteral(", ")));
        Lb->clear();
        TrackPM->blockSignals(true);
        TrackPM->clear();
        TrackPM->blockSignals(false);
        AddData({KV7_TEXT("QorMidiWindow.kHeader", "Header")});
        AddData({KV7_TEXT("QorMidiWindow.kFormat", "Format"), QString::number(mMid->mFormat)});
        AddData({KV7_TEXT("QorMidiWindow.kTrackCount", "Tracks"), QString::number(mMid->mNumTracks)});
        AddData({KV7_TEXT("QorMidiWindow.kQuarterTicks", "Ticks per quarter note"), QString::number(mMid->mDeltatime)});
        // The header captions read whole: the first column grows to the longest.
        Lb->resizeColumnToContents(0);
        if (Lb->columnWidth(0) < 100) Lb->setColumnWidth(0, 100);
        AddData({});
        AddData({KV7_TEXT("QorMidiWindow.kTrackData", "Track data")});
        if (!mConvertible) {
            // Nothing of the previous file stays to be taken for this one's.
            RbMusicEF->clear();
            showWarnings({});
            message(readError.isEmpty() ? KV7_TEXT("QorMidiWindow.kNotConvertible", "%1 cannot be imported: %2.")
                                              .arg(QFileInfo(file).fileName(), problem)
                                        : readError);
            updateOk();
            return;
        }
        // The first item added to an empty combo box becomes current and would start a conversion
        // while the list is still being filled, so signals stay blocked until it is complete.
        TrackPM->blockSignals(true);
        for (int i = 0; i < mMid->mTrack.size(); ++i) {
            QString label = QString::number(i);
            // Meta event 3 is the track name in a Standard MIDI File; track 2 with the name
            // "Piano" is listed as "2: Piano". The row's position, not this label, is what the
            // conversion uses as track number.
            for (const music::QorMidiEventClass& e : mMid->mTrack[i].mEvent)
                if (e.mEvent == 0xFF && e.meta() == 3) label += QStringLiteral(": ") + music::MetaEventText(e.mData);
            TrackPM->addItem(label);
        }
        // With no row selected, choosing the default row below is a real change and so triggers
        // the conversion through the handler.
        TrackPM->setCurrentIndex(-1);
        TrackPM->blockSignals(false);
    }
    if (!mMid || !mConvertible) return;
    // Track 0 of a multitrack file often holds only tempo and other setup events, so track 1 is
    // the default where it exists; a single track gives row 0.
    const int row = TrackPM->count() >= 2 ? 1 : 0;
    // Selecting the row that is already current emits no signal, so in that case the conversion is
    // called directly.
    if (TrackPM->currentIndex() == row) Convert2RbMusic();
    else TrackPM->setCurrentIndex(row);
    mLoaded = true;
    updateOk();
}

void QorMidiWindow::updateOk() {
    // An empty MUSIC text would replace the editor's melody with nothing.
    ConvPB->setEnabled(mLoaded && mConvertible && !RbMusicEF->toPlainText().trimmed().isEmpty());
}

// Converts the selected track with the current channel and note length and spreads the result over
// the fields, the warnings and the program kept for the return value. The change handlers call it
// at any time, so it does nothing until a convertible file is loaded and a track is selected.
void QorMidiWindow::Convert2RbMusic() {
    if (!mMid || !mConvertible || TrackPM->currentIndex() < 0) return;
    const music::MidiConversion c = music::Convert2RbMusic(*mMid, TrackPM->currentIndex(), mNoteCH, mNoteLen);
    if (c.noNoteData) {
        // The damage warning still appears here, since a track that ends early may be the reason
        // why no notes were found.
        showWarnings(mDamage.isEmpty() ? QStringList() : QStringList{mDamage});
        message(QorMidiTexts::kNoNoteData());
        return;
    }
    mIncludeZero = c.includeZero;
    mResInstNum = c.program;
    RbMusicEF->setPlainText(c.music);
    BpmEF->setText(c.bpmText);
    finishBpmEdit();  // the conversion's BPM, kept within what a TEMPO can give
    showBpm();  // also when the text stayed the same: the label then still shows the opening value
    QStringList warnings;
    if (!mDamage.isEmpty()) warnings << mDamage;
    if (c.includeZero) warnings << QorMidiTexts::kIncludeZeroNote();
    if (c.movedOctaves) warnings << QorMidiTexts::kOctavesMoved();
    if (c.cut) warnings << QorMidiTexts::kMelodyCut();
    showWarnings(warnings);
}

void QorMidiWindow::showWarnings(const QStringList& warnings) {
    // One warning per line, wrapped where one is too long; the MUSIC field
    // gives up the room the lines need, the lines keep their bottom edge.
    const QString text = warnings.join(QLatin1Char('\n'));
    IncludeZeroST->setText(text);
    const int lines = warnings.isEmpty() ? kWarningHeight
                                         : IncludeZeroST->fontMetrics()
                                               .boundingRect(QRect(0, 0, kWarningWidth, 10000), Qt::TextWordWrap, text)
                                               .height();
    const int height = std::max(kWarningHeight, lines);
    IncludeZeroST->setGeometry(15, kWarningBottom - height, kWarningWidth, height);
    // A 20 high warning starts at 319 and leaves the field 218 high, ending at 312. At 40 the
    // warning starts at 299 and the field shrinks to 198, which keeps the gap of 7.
    RbMusicEF->setGeometry(10, 94, 370, kWarningBottom - height - 7 - 94);
    IncludeZeroST->setVisible(!warnings.isEmpty());
}

// Shows the tempo as a whole number, so 120.5 reads 121. While the field gives no value, as during
// typing, the label falls back to the last kept tempo, and to 120 if that gives none either.
void QorMidiWindow::showBpm() {
    const double bpm = music::TypedBpm(BpmEF->text()).value_or(music::TypedBpm(mBpmKept).value_or(120));
    BpmST->setText(QStringLiteral("(BPM = %1)").arg(qint64(std::llround(bpm))));
}

// Settles the tempo field: a text that gives a value becomes the new kept tempo in the form
// BpmFieldText returns, any other is replaced by the previous one. Stopping the timer first
// prevents a second settling of the same edit.
void QorMidiWindow::finishBpmEdit() {
    mBpmSettle->stop();
    const QString typed = BpmEF->text();
    const std::optional<double> bpm = music::TypedBpm(typed);
    mBpmKept = bpm ? music::BpmFieldText(typed, *bpm) : mBpmKept;
    // mBpmKept is already updated here, because setText runs showBpm at once. An unchanged text is
    // not written again, which would move the caret to the end.
    if (typed != mBpmKept) BpmEF->setText(mBpmKept);
}

// Returns music, tempo and program joined by "@@@@@", for example "CDE@@@@@120@@@@@5". A cancelled
// dialog or a file that cannot be imported gives the two separators with nothing between them, so
// a caller that splits the result still finds three parts; an empty file name gives an empty
// string.
QString QorMidiWindow::GetMidiData(const QString& file, int noteLen) {
    if (file.isEmpty()) return {};
    // Set directly because setCurrentIndex emits nothing when the row is already current. A
    // noteLen of 2 gives factor 2.0 and row 1, 4 gives 4.0 and row 2, and other values fall back
    // to 1.0 and row 0.
    mNoteLen = noteLen == 4 ? 4.0 : (noteLen == 2 ? 2.0 : 1.0);
    NoteLenPM->setCurrentIndex(noteLen == 4 ? 2 : (noteLen == 2 ? 1 : 0));
    LoadMidiData(file);
    // Cleared before the dialog runs, so that an OK from an earlier use does not make a cancel
    // look accepted.
    mAccepted = false;
    // A file that cannot be imported has been reported: there is nothing to show.
    if (!mConvertible) return QStringLiteral("@@@@@@@@@@");
    exec();
    if (!mAccepted) return QStringLiteral("@@@@@@@@@@");
    return mResNote + QStringLiteral("@@@@@") + mResBpm + QStringLiteral("@@@@@") + mResInstNum;
}
