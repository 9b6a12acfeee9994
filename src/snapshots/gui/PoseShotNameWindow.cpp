/*
 * Lets the user name a snapshot and draw a caption on it. SetFileName loads the stored caption
 * style and the caller's values into the controls, runs the dialog and hands back what the members
 * then hold. Edits to the caption restart Timer1, whose timeout has MakeNamePic draw mPic with its
 * caption into mNamePic, so mPic itself stays without one. A pose selected in the code field
 * enables the pose buttons, which replace mPic through the renderer. OK checks the name, draws
 * once more, stores the style and sets mOK.
 */
#include "snapshots/gui/PoseShotNameWindow.h"

#include "app/core/SnapPoseModule.h"
#include "app/widgets/DialogKeys.h"
#include "app/widgets/ShapeControl.h"
#include "app/widgets/UpDownArrows.h"
#include "model3d/MoveText.h"
#include "platform/Choosers.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"
#include "snapshots/SnapshotCaption.h"
#include "snapshots/SnapshotExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>

namespace snapshots {

namespace {

constexpr int kWidth = 590;
// The height the positions in build() are laid out for; resizeEvent hands any surplus to the code
// field.
constexpr int kHeight = 400;
constexpr int kRedrawDelayMs = 500;
const QString kSystemFont = QStringLiteral("System");

// Puts a control at its fixed place and returns it with its own type, so build() can create, place
// and store it in one expression. The parent also takes ownership, so nothing here is deleted by
// hand.
template <class W>
W* at(W* w, QWidget* parent, int x, int y, int width, int height) {
    w->setParent(parent);
    w->setGeometry(x, y, width, height);
    return w;
}

QFont pixels(int px, bool bold = false, bool underline = false) {
    QFont f;
    f.setPixelSize(px);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

QLabel* label(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text);
    l->setAlignment(align);
    return l;
}

// Tracking makes valueChanged fire during a drag, so the number beside the slider follows the
// handle.
QSlider* slider(int low, int high, int value) {
    auto* s = new QSlider(Qt::Horizontal);
    s->setRange(low, high);
    s->setValue(value);
    s->setSingleStep(1);
    s->setPageStep(20);
    s->setTracking(true);
    return s;
}

// One step of a slider, held inside its range.
void step(QSlider* s, int by) { s->setValue(qBound(s->minimum(), s->value() + by, s->maximum())); }

// The editor keeps LF; the program's texts use CR.
QString toEditor(QString text) {
    // CR LF must become a single CR first; otherwise the next replacement would turn one line end
    // into two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
QString fromEditor(QString text) {
    // A cursor's selectedText separates paragraphs with U+2029, while toPlainText gives LF. Both
    // end up as CR here, so whole texts and selections go through the same function.
    text.replace(QChar(0x2029), QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text;
}

}  // namespace

// The static inside the function exists from the first call on, so start-up code can assign the
// renderer at any moment. Until then it is an empty function and the pose buttons do nothing.
PoseShotNameWindow::PoseRenderer& PoseShotNameWindow::poseRenderer() {
    static PoseRenderer renderer;
    return renderer;
}

// Button 0 (R) gives 1, button 1 (F) gives 0 and button 2 (L) gives 2. An index outside the row
// gives 0, free.
int PoseShotNameWindow::GroundingOfPoseButton(int index) {
    // The buttons read R, F, L; the model counts 0 free, 1 right, 2 left.
    static constexpr int kGrounding[3] = {1, 0, 2};
    return index >= 0 && index < 3 ? kGrounding[index] : 0;
}

// Has the signature of SnapshotNamer, so it can be installed as the export's naming dialog. The
// dialog lives only for this call, so mOK and the texts start fresh for each snapshot.
bool PoseShotNameWindow::NameSnapshot(QImage& pic, QString& name, QString& text,
                                      const SnapPoseModule::NameCheck& mayUse) {
    PoseShotNameWindow dialog;
    dialog.mNameCheck = mayUse;
    return dialog.SetFileName(pic, name, text);
}

PoseShotNameWindow::PoseShotNameWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint) {
    setWindowTitle(QStringLiteral("KV7Snap"));
    setModal(true);
    setFont(pixels(11));
    // Equal minimum and maximum widths leave only the height to the user.
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kWidth, 32000);
    // The dialog is still hidden, so the resize event comes when it is shown, after build() has
    // created the controls that resizeEvent moves.
    resize(kWidth, kHeight);
    // Being single-shot and restarted by ArmTimer, the timer fires 500 ms after the last edit. Ten
    // quick keystrokes cause one redraw, not ten.
    Timer1.setSingleShot(true);
    Timer1.setInterval(kRedrawDelayMs);
    // build() must come before wire(), which connects the controls it creates.
    build();
    wire();
}

PoseShotNameWindow::~PoseShotNameWindow() = default;

void PoseShotNameWindow::build() {
    NamePicIW = at(new QLabel, this, 10, 10, 220, 220);
    NamePicIW->setAlignment(Qt::AlignCenter);
    NamePicIW->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    NameCB = at(new QCheckBox(KV7_TEXT("PoseShotNameWindow.kFileName", "FileName: ")), this, 242, 13, 88, 20);
    NameCB->setFont(pixels(11, true, true));
    // While this is ticked the caption copies the file name as it is typed; unticking it lets the
    // two differ.
    NameCB->setChecked(true);
    NameEF = at(new QLineEdit, this, 332, 12, 210, 22);
    at(label(QStringLiteral(".jpg")), this, 548, 14, 32, 20)->setFont(pixels(12, true));
    ImageEF = at(new QLineEdit, this, 246, 43, 324, 50);

    BoldCB = at(new QCheckBox(KV7_TEXT("PoseShotNameWindow.kBold", "Bold")), this, 257, 105, 56, 20);
    ItalicCB = at(new QCheckBox(KV7_TEXT("PoseShotNameWindow.kItalic", "Italic")), this, 323, 105, 51, 20);
    UnderlineCB = at(new QCheckBox(KV7_TEXT("PoseShotNameWindow.kUnderline", "Underline")), this, 388, 105, 84, 20);
    ColorRT = at(new ShapeControl(ShapeControl::Rectangle), this, 490, 103, 50, 24);
    ColorRT->setBorderWidth(3);
    ColorRT->setTopLeftBorderColor(QColor(0x4C, 0x4C, 0x4C));
    ColorRT->setBottomRightBorderColor(QColor(0xB3, 0xB3, 0xB3));
    ColorRT->setFillColor(QColor(0xFF, 0x00, 0x00));

    at(label(KV7_TEXT("PoseShotNameWindow.kTextSize", "Text Size:")), this, 432, 140, 84, 20);
    // The size ends left of its arrows, which reach up beside it.
    SizeST = at(label(QStringLiteral("16"), Qt::AlignRight | Qt::AlignVCenter), this, 518, 140, 24, 20);
    FontPM = at(new QComboBox, this, 246, 154, 161, 20);
    SizeSld = at(slider(6, 96, 12), this, 432, 159, 100, 22);
    SizeUD = at(new UpDownArrows, this, 544, 156, 13, 23);

    at(label(KV7_TEXT("PoseShotNameWindow.kPositionX", "Position X:")), this, 246, 187, 64, 20);
    PosXST = at(label(QStringLiteral("10"), Qt::AlignRight | Qt::AlignVCenter), this, 332, 186, 39, 20);
    PosXSld = at(slider(10, 180, 10), this, 247, 211, 100, 22);
    PosXUD = at(new UpDownArrows, this, 358, 207, 13, 23);
    at(label(KV7_TEXT("PoseShotNameWindow.kPositionY", "Position Y:")), this, 432, 186, 64, 20);
    PosYST = at(label(QStringLiteral("20"), Qt::AlignRight | Qt::AlignVCenter), this, 518, 188, 39, 20);
    PosYSld = at(slider(10, 180, 20), this, 432, 211, 100, 22);
    PosYUD = at(new UpDownArrows, this, 544, 208, 13, 23);

    // The wrap width is the user's to change, so its group sits under the
    // position sliders.
    at(label(KV7_TEXT("PoseShotNameWindow.kDrawWidth", "Draw Width:")), this, 246, 237, 76, 20);
    WidthSld = at(slider(30, 180, 180), this, 326, 236, 100, 22);
    WidthST = at(label(QStringLiteral("180"), Qt::AlignRight | Qt::AlignVCenter), this, 432, 237, 39, 20);
    WidthUD = at(new UpDownArrows, this, 476, 235, 13, 23);

    StaticText6 = at(label(KV7_TEXT("PoseShotNameWindow.kSourceCode", "Source code:")), this, 10, 240, 94, 20);
    StaticText6->setFont(pixels(12, true, true));
    CodeEF = at(new QPlainTextEdit, this, 15, 260, 560, 90);
    CodeEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    PushButton3 = at(new QPushButton(KV7_TEXT("PoseShotNameWindow.kSnapFolder", "Snap Folder")), this, 10, 362, 140, 20);
    PoseST = at(label(KV7_TEXT("PoseShotNameWindow.kChangePose", "Change Pose"), Qt::AlignRight | Qt::AlignVCenter),
                this, 160, 366, 100, 20);
    PoseST->setFont(pixels(11, true));
    // The pose label and buttons stay disabled until DoReadMove finds a pose in the selection.
    PoseST->setEnabled(false);
    const char* captions[3] = {"R", "F", "L"};
    for (int i = 0; i < 3; ++i) {
        PoseBB[size_t(i)] = at(new QToolButton, this, 269 + 21 * i, 362, 22, 22);
        PoseBB[size_t(i)]->setText(QString::fromLatin1(captions[i]));
        PoseBB[size_t(i)]->setFont(pixels(11, true));
        PoseBB[size_t(i)]->setEnabled(false);
    }
    PushButton2 = at(new QPushButton(KV7_TEXT("PoseShotNameWindow.kCancel", "Cancel")), this, 388, 362, 90, 20);
    PushButton1 = at(new QPushButton(QStringLiteral("OK")), this, 490, 362, 80, 20);
    dialogkeys::ReturnPresses(PushButton1);
}

void PoseShotNameWindow::wire() {
    connect(&Timer1, &QTimer::timeout, this, &PoseShotNameWindow::MakeNamePic);
    connect(ImageEF, &QLineEdit::textChanged, this, [this] { ArmTimer(); });
    // Nothing arms the timer here: with the box ticked, the changed caption field does it through
    // its own signal. With it unticked, the name does not appear in the picture and no redraw is
    // needed.
    connect(NameEF, &QLineEdit::textChanged, this, [this](const QString& text) {
        mNameStr = text;
        if (NameCB->isChecked()) ImageEF->setText(mNameStr);
    });
    connect(CodeEF, &QPlainTextEdit::textChanged, this, [this] { mCodeStr = fromEditor(CodeEF->toPlainText()); });
    // Moving the selection alone decides whether the pose buttons work; no separate command reads
    // the pose.
    connect(CodeEF, &QPlainTextEdit::selectionChanged, this, &PoseShotNameWindow::DoReadMove);
    connect(FontPM, &QComboBox::currentIndexChanged, this, [this] { ArmTimer(); });
    for (QCheckBox* b : {BoldCB, ItalicCB, UnderlineCB}) connect(b, &QCheckBox::toggled, this, [this] { ArmTimer(); });
    const std::pair<QSlider*, QLabel*> shown[] = {{SizeSld, SizeST}, {PosXSld, PosXST}, {PosYSld, PosYST},
                                                  {WidthSld, WidthST}};
    for (const auto& [s, l] : shown) {
        // The label changes at once while the picture waits for the timer. Writing l = l copies
        // the pointer into the lambda, because C++17 does not allow a structured binding to be
        // captured directly.
        connect(s, &QSlider::valueChanged, this, [this, l = l](int value) {
            l->setText(QString::number(value));
            ArmTimer();
        });
    }
    // The size's up arrow enlarges; a position's up arrow moves the caption
    // left or up; the width's up arrow widens.
    connect(SizeUD, &UpDownArrows::Up, this, [this] { step(SizeSld, 1); });
    connect(SizeUD, &UpDownArrows::Down, this, [this] { step(SizeSld, -1); });
    connect(PosXUD, &UpDownArrows::Up, this, [this] { step(PosXSld, -1); });
    connect(PosXUD, &UpDownArrows::Down, this, [this] { step(PosXSld, 1); });
    connect(PosYUD, &UpDownArrows::Up, this, [this] { step(PosYSld, -1); });
    connect(PosYUD, &UpDownArrows::Down, this, [this] { step(PosYSld, 1); });
    connect(WidthUD, &UpDownArrows::Up, this, [this] { step(WidthSld, 1); });
    connect(WidthUD, &UpDownArrows::Down, this, [this] { step(WidthSld, -1); });
    connect(ColorRT, &ShapeControl::MouseDown, this, [this] { ColorRT_MouseDown(); });
    connect(PushButton1, &QPushButton::clicked, this, &PoseShotNameWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, [this] { reject(); });
    connect(PushButton3, &QPushButton::clicked, this, &PoseShotNameWindow::PushButton3_Action);
    for (int i = 0; i < 3; ++i)
        connect(PoseBB[size_t(i)], &QToolButton::clicked, this, [this, i] { PoseBB_Action(i); });
}

// The signals are already connected, so filling the controls arms the timer several times over;
// each start replaces the one before, and the first preview is drawn once exec() runs the event
// loop.
bool PoseShotNameWindow::SetFileName(QImage& pic, QString& name, QString& text) {
    // Added first so that it is row 0, where the search below starts.
    FontPM->addItem(kSystemFont);
    FontPM->addItems(platform::Choosers::current().fontFamilies());
    // The last row that matches wins; a font that is not installed shows
    // (and draws) as the system's.
    const CaptionStyle style = CaptionStyleFromSettings();
    int row = 0;
    for (int i = 0; i < FontPM->count(); ++i)
        if (FontPM->itemText(i).compare(style.font, Qt::CaseInsensitive) == 0) row = i;
    FontPM->setCurrentIndex(row);
    BoldCB->setChecked(style.bold);
    ItalicCB->setChecked(style.italic);
    UnderlineCB->setChecked(style.underline);
    ColorRT->setFillColor(QColor::fromRgb(style.color));
    // A slider clamps what it is given to its range, so a stored size of 120 shows and draws as
    // 96.
    SizeSld->setValue(style.size);
    PosXSld->setValue(style.x);
    PosYSld->setValue(style.y);
    WidthSld->setValue(style.drawWidth);
    mPic = pic;
    NameEF->setText(name);
    mNameStr = name;  // also when the field held this text already
    ImageEF->setText(name);
    CodeEF->setPlainText(toEditor(text));
    // Read back from the editor so that the line ends are CR even if the user never touches the
    // text: CR LF in the input is returned as CR.
    mCodeStr = fromEditor(CodeEF->toPlainText());
    ArmTimer();
    // The user names the snapshot first: typed letters go into the name.
    NameEF->setFocus(Qt::OtherFocusReason);

    exec();

    // These are handed back after Cancel as well, when the picture is whatever the last preview
    // drew, or null if none was drawn yet. The caller has to go by the return value.
    pic = mNamePic;
    name = mNameStr;
    text = mCodeStr;
    return mOK;
}

// The single reading of the style controls. Preview and stored settings both come from it, so a
// new style control has to be added here and in SetFileName.
CaptionStyle PoseShotNameWindow::styleOfControls() const {
    CaptionStyle s;
    s.font = FontPM->currentText();
    s.size = SizeSld->value();
    s.bold = BoldCB->isChecked();
    s.italic = ItalicCB->isChecked();
    s.underline = UnderlineCB->isChecked();
    // Drops the alpha byte: opaque red reads 0xFFFF0000 and is kept as 0xFF0000.
    s.color = ColorRT->fillColor().rgb() & 0xFFFFFF;
    s.x = PosXSld->value();
    s.y = PosYSld->value();
    s.drawWidth = WidthSld->value();
    return s;
}

// Starts from mPic each time, so an old caption never shows under a new one. OK calls this
// directly, and stopping the timer drops a pending redraw that would only repeat the work.
void PoseShotNameWindow::MakeNamePic() {
    Timer1.stop();
    mNamePic = DrawCaption(mPic, ImageEF->text(), styleOfControls());
    showNamePic();
}

// Only the copy on screen is shrunk; mNamePic keeps its full size for the file. In a space 216
// square, a 400 by 300 picture shows as 216 by 162, while a smaller one is not enlarged.
void PoseShotNameWindow::showNamePic() {
    QImage shown = mNamePic;
    const QSize well = NamePicIW->contentsRect().size();
    if (!shown.isNull() && (shown.width() > well.width() || shown.height() > well.height()))
        shown = shown.scaled(well, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    NamePicIW->setPixmap(shown.isNull() ? QPixmap() : QPixmap::fromImage(shown));
}

// Runs on each change of selection. Without "Move" in the arranged text, mPose is emptied and the
// buttons go grey, so a click cannot use a pose selected earlier.
void PoseShotNameWindow::DoReadMove() {
    const QString pose = robo3D::ArrangeMoveData(fromEditor(CodeEF->textCursor().selectedText()), false);
    const bool found = pose.contains(QLatin1String("Move"), Qt::CaseInsensitive);
    mPose = found ? pose : QString();
    PoseST->setEnabled(found);
    for (QToolButton* b : PoseBB) b->setEnabled(found);
}

// Asks for the new view at the size of the present picture, so the caption's position keeps its
// meaning. If the renderer gives no picture, the old one stays. The result replaces mPic and the
// caption is drawn over it by the timer.
void PoseShotNameWindow::PoseBB_Action(int index) {
    const PoseRenderer& render = poseRenderer();
    if (!render || mPic.isNull()) return;
    const QImage picture = render(GroundingOfPoseButton(index), mPose, mPic.size());
    if (picture.isNull()) return;
    mPic = picture;
    ArmTimer();
}

void PoseShotNameWindow::ColorRT_MouseDown() {
    const std::optional<quint32> colour = platform::Choosers::current().color(
        KV7_TEXT("PoseShotNameWindow.kTextColor", "Text Color..."), ColorRT->fillColor().rgb() & 0xFFFFFF);
    // No value means the chooser gave no colour; the old one stays and nothing is redrawn.
    if (!colour) return;
    ColorRT->setFillColor(QColor::fromRgb(*colour));
    ArmTimer();
}

// Checks the form of the name before calling mNameCheck, so the user is not asked about replacing
// a file whose name could not be used anyway. Either refusal returns with the dialog still open
// and the focus back in the name field.
void PoseShotNameWindow::PushButton1_Action() {
    if (!SnapPoseModule::IsUsableSnapshotName(NameEF->text())) {
        platform::MessageRequest r;
        r.icon = 1;
        r.message = KV7_TEXT("PoseShotNameWindow.kBadName", "\"%1\" cannot be used as a file name.").arg(NameEF->text());
        r.explanation = KV7_TEXT("PoseShotNameWindow.kBadNameHint",
                                 "Type a name that is not empty and holds no \"/\", \"\\\", \"..\" and no control "
                                 "characters.");
        r.actionCaption = QStringLiteral("OK");
        platform::UiSink::current().message(r);
        NameEF->setFocus();
        return;
    }
    // With no check set, a usable name is accepted as it is.
    if (mNameCheck && !mNameCheck(NameEF->text())) {
        NameEF->setFocus();  // another name, or OK again
        return;
    }
    // Drawn now, so a confirmed snapshot always has its caption and picture.
    MakeNamePic();
    // Only a confirmed dialog gets here, so Cancel leaves the stored caption style as it was.
    StoreCaptionStyle(styleOfControls());
    SnapPoseModule::WritePrefer();
    // SetFileName returns this flag, not the result of exec(), so accept() alone would count as a
    // cancel.
    mOK = true;
    accept();
}

void PoseShotNameWindow::PushButton3_Action() {
    const QString folder = SnapPoseModule::gSnapPoseFolder;
    // With no folder set, or one that has gone, the button does nothing.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// Repeats the positions from build() with the extra height added, so a control moved there must be
// moved here too. At a height of 500, grow is 100: the code field becomes 190 high and the lower
// buttons move from 362 to 462.
void PoseShotNameWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int grow = height() - kHeight;
    CodeEF->setGeometry(15, 260, 560, 90 + grow);
    PushButton3->move(10, 362 + grow);
    PoseST->move(160, 366 + grow);
    for (int i = 0; i < 3; ++i) PoseBB[size_t(i)]->move(269 + 21 * i, 362 + grow);
    PushButton2->move(388, 362 + grow);
    PushButton1->move(490, 362 + grow);
}

}  // namespace snapshots
