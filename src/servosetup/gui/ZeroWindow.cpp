/*
 * Runs the modal zero-point dialog: 24 value controls lie over a robot picture, the buttons pass
 * commands to a ZeroSequencer, and the sequencer's signals bring back values, progress and state.
 * Its mHasRead and IsReading decide which controls work, except in edit mode, which takes over the
 * buttons and swaps the value controls for draggable markers on the canvas. Save copies the
 * markers' places and a newly chosen picture into gZeroPref; Cancel goes back to the stored ones.
 * Prepare must run before the window is shown. Closing normally waits for the sequencer's reset to
 * finish, and mClosed marks that the window may really go.
 */
#include "servosetup/gui/ZeroWindow.h"

#include "app/core/MenuTable.h"
#include "app/core/MotorNames.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/ScrolledForm.h"
#include "link/TransmitEngine.h"
#include "link/gui/ProgressShown.h"
#include "model3d/robo3D.h"
#include "platform/Choosers.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"
#include "platform/UserFile.h"
#include "servosetup/KV7ZeroPreferClass.h"
#include "servosetup/ZeroSequencer.h"
#include "servosetup/ZeroText.h"
#include "servosetup/gui/DragCanvas.h"
#include "servosetup/gui/FormParts.h"
#include "servosetup/gui/UpdownArrowClass.h"
#include "servosetup/gui/ZeroPictures.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

using dazaRorirUtil::gZeroPref;

namespace servosetup {

namespace {

// The canvas starts this far down the form. The settings and the value controls use form
// coordinates, the markers canvas ones, so 60 is taken off or added at each crossing: a control at
// y 396 becomes a marker at y 336.
constexpr int kPictureTop = 60;
// The status line's place below the bars.
constexpr int kMsgLeft = 15, kMsgTop = 521, kMsgHeight = 20;
// The form's places of the value controls (those of types 1 and 3).
constexpr int kFormPlaces[24][2] = {
    {285, 396}, {285, 358}, {285, 312}, {285, 260}, {285, 236}, {285, 196}, {252, 92},  {275, 155},
    {329, 105}, {379, 155}, {90, 447},  {170, 447}, {148, 92},  {130, 155}, {76, 105},  {21, 155},
    {250, 447}, {330, 447}, {120, 396}, {120, 358}, {120, 312}, {120, 260}, {120, 236}, {120, 196}};

// Centred under its button, wider than it so that longer words fit.
QLabel* caption(QWidget* parent, const QString& text, const QRect& r) {
    auto* l = new QLabel(text, parent);
    // A 32-pixel button at x 10 gets a caption from x 4 that is 44 wide. The next button stands 44
    // pixels further on, so neighbouring captions touch but do not overlap.
    l->setGeometry(r.adjusted(-6, 0, 6, 0));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSize(10);
    l->setFont(f);
    return l;
}

void zeroLabel(MyPicBtnClass* button, const QString& help) {
    auto* l = new QLabel(QStringLiteral("ZERO"), button);
    l->setGeometry(0, 5, 32, 20);
    l->setAlignment(Qt::AlignCenter);
    // The form's sizes are pixels: "ZERO" fills the 32-pixel button at 9.
    l->setStyleSheet(QStringLiteral("color: #0000FF; font-weight: bold; font-size: 9px;"));
    l->setToolTip(help);
    // The label is a child that covers part of the button; without this it would take the clicks
    // meant for the button.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Gives 100 for all 24 servos, the middle of the controls' 80 to 120, when there are no settings
// or the type is not valid.
std::array<int, 24> poseOf(int t) {
    std::array<int, 24> pose;
    pose.fill(100);
    if (gZeroPref && robo3D::ValidRoboType(t)) pose = gZeroPref->mZeroPose[t];
    return pose;
}

QString kNoSave() {
    return KV7_TEXT("ZeroWindow.kSaveFailed", "The zero-point settings could not be saved; edit mode stays on.");
}

}  // namespace

QString ZeroWindow::kLoadKinetraxdataflie() {
    return KV7_TEXT("ZeroWindow.kLoadKinetraxdataflie", "Load Kinetrax data file...");
}
QString ZeroWindow::kLoadpicturefile() { return KV7_TEXT("ZeroWindow.kLoadpicturefile", "Load picture file..."); }

// The hook lives in a function-local static and starts empty, so a caller has to test it before
// calling it, as ZERO_INSERT does. Callers assign through the returned reference.
std::function<editing::EditBuffer*()>& ZeroWindow::FrontEditor() {
    static std::function<editing::EditBuffer*()> hook;
    return hook;
}

ZeroWindow::ZeroWindow(TransmitEngine& engine, QWidget* parent) : QDialog(parent), mEngine(engine) {
    mSeq = std::make_unique<ZeroSequencer>(engine);
    setWindowTitle(MenuLocalizeModule::PlainText(QStringLiteral("kMenu_ControllerZeroPointSetting")));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // A screen too small for the form (twice the scale on a 1600 x 1000
    // screen) scrolls it: Close stays in reach.
    mForm = ScrolledForm(this, {470, 540});
    setAcceptDrops(true);
    buildForm();

    // Single shot, and each start begins the 50 ms anew, so several changes of type or picture in
    // quick succession lay the form out once.
    ChangeRoboTimer.setSingleShot(true);
    ChangeRoboTimer.setInterval(50);
    connect(&ChangeRoboTimer, &QTimer::timeout, this, &ZeroWindow::ChangeRoboTimer_Action);
    // Repeats until ChangeRoboTimer_Action has set mInitializeFinish. The markers take their
    // places from the value controls, so edit mode must not begin before the controls stand where
    // the settings put them.
    EditModeTimer.setInterval(50);
    connect(&EditModeTimer, &QTimer::timeout, this, [this] {
        if (!mInitializeFinish) return;
        EditModeTimer.stop();
        SetEditMode(true);
    });

    connect(mSeq.get(), &ZeroSequencer::message, this, &ZeroWindow::SetMsg);
    connect(mSeq.get(), &ZeroSequencer::progressChanged, this, [this](int value, int maximum) {
        linkgui::ShowProgress(*StepBar, value, maximum);
    });
    connect(mSeq.get(), &ZeroSequencer::stepNumberChanged, this,
            [this](int step) { StepMsgST->setText(QString::number(step)); });
    // The step bar and step number belong to a read only, while StepCar, fed by the engine's own
    // progress, shows during any busy time.
    connect(mSeq.get(), &ZeroSequencer::busyChanged, this, [this](bool busy) {
        StepBar->setVisible(busy && mSeq->IsReading());
        StepCar->setVisible(busy);
        StepMsgST->setVisible(busy && mSeq->IsReading());
        if (!busy) StepMsgST->clear();
        EnableDisableButton();
    });
    connect(mSeq.get(), &ZeroSequencer::zeroDataChanged, this, &ZeroWindow::SetZeroData);
    connect(mSeq.get(), &ZeroSequencer::hasReadChanged, this, &ZeroWindow::EnableDisableButton);
    // Matters only after writeThenClose; an ordinary write finds the flag false and changes
    // nothing here. Closing needs both success and no changes left over, so a value that is still
    // unwritten keeps the window open too.
    connect(mSeq.get(), &ZeroSequencer::written, this, [this](bool ok) {
        if (!mCloseAfterWrite) return;
        mCloseAfterWrite = false;
        // A failed write keeps the window open with the failure shown.
        if (ok && !mSeq->HasUnwrittenChanges()) closeAfterReset();
        else CancelPB->setEnabled(!mEditMode);
    });
    connect(mSeq.get(), &ZeroSequencer::closeFinished, this, [this] {
        // Set before the dialog is rejected, so that closeEvent lets the window go and the
        // destructor does not close the port again.
        mClosed = true;
        QDialog::reject();
    });
    connect(&mEngine, &TransmitEngine::progressChanged, this, [this](int value, int maximum, const QString&) {
        linkgui::ShowProgress(*StepCar, value, maximum);
    });

    connect(ReadCnv, &MyPicBtnClass::Action, this, [this] {
        if (mSeq->ZERO_READ()) EnableDisableButton();
    });
    connect(WriteCnv, &MyPicBtnClass::Action, this, [this] { mSeq->ZERO_WRITE(); });
    connect(InsertCnv, &MyPicBtnClass::Action, this, &ZeroWindow::ZERO_INSERT);
    connect(InitCnv, &MyPicBtnClass::Action, this, [this] { mSeq->ZERO_INIT(); });
    connect(CancelCnv, &MyPicBtnClass::Action, this, [this] { mSeq->ZERO_CANCEL(); });
    connect(EditModeCnv, &MyPicBtnClass::Action, this, [this] { SetEditMode(true); });
    connect(EditSaveCnv, &MyPicBtnClass::Action, this, [this] { DoEditSave(); });
    connect(EditCancelCnv, &MyPicBtnClass::Action, this, [this] {
        // Shift or Alt held at this moment turns Cancel into a return to the built-in picture and
        // default places. The query asks the system for the keys' present state instead of the
        // state at the last event.
        const auto mods = QGuiApplication::queryKeyboardModifiers();
        DoEditCancel(mods & (Qt::ShiftModifier | Qt::AltModifier));
    });
    connect(CancelPB, &QPushButton::clicked, this, &ZeroWindow::CancelPB_Action);
    // The activated signal comes from a user's choice only, so the setCurrentIndex call in Prepare
    // does not run SetRoboType a second time.
    connect(ZeroPicPM, &QComboBox::activated, this, &ZeroWindow::SetRoboType);
    connect(RoboPicCV, &DragCanvas::contextMenuRequested, this, &ZeroWindow::showContextMenu);
}

ZeroWindow::~ZeroWindow() {
    // Covers a window destroyed before its reset was answered and outside the quit path: the port
    // would otherwise be left as the dialog had it.
    if (!mClosed) mEngine.RbPortClose(false);
}

void ZeroWindow::buildForm() {
    // Made before the value controls: later siblings stack above earlier ones, so the controls lie
    // over the canvas, and each label over its control.
    RoboPicCV = new DragCanvas(mForm);
    RoboPicCV->setGeometry(0, kPictureTop, 470, 420);
    // A marker's index on the canvas is its servo number, and saving reads the places back by that
    // index, so a click must not change the order.
    RoboPicCV->bringToFrontOnClick() = false;
    for (int i = 0; i < 24; ++i) {
        nzcv[i] = new UpdownArrowClass(mForm);
        nzcv[i]->setGeometry(kFormPlaces[i][0], kFormPlaces[i][1], 57, 17);
        nzst[i] = new QLabel(mForm);
        nzst[i]->resize(28, 17);
        nzst[i]->setAlignment(Qt::AlignCenter);
        // The label lies 3 pixels below the control's top: its number is
        // centred in the part over the control, whatever the font's line
        // height (a Japanese font's is taller and pushed it onto the frame).
        nzst[i]->setContentsMargins(0, 0, 0, 3);
        // Size 10 in pixels keeps the number inside the arrow control's field.
        QFont f = nzst[i]->font();
        f.setPixelSize(10);
        f.setBold(true);
        nzst[i]->setFont(f);
        // The number covers the middle of the control, so presses on it have to fall through for
        // the control to take them.
        nzst[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        nzcv[i]->SetStaticText(nzst[i]);
        // The values mean nothing until a read has succeeded; EnableDisableButton turns the
        // controls on when mHasRead is set.
        nzcv[i]->SetEnabled(false);
        connect(nzcv[i], &UpdownArrowClass::EVENT_ZERO_CHANGE, this,
                [this, i](int value) { mSeq->ZERO_CHANGE(i, value); });
    }
    CancelPB = new QPushButton(MenuLocalizeModule::Text(QStringLiteral("kMenu_FileClose")), mForm);
    CancelPB->setAutoDefault(false);
    StepBar = HiddenStepBar(mForm, QRect(15, 495, 100, 12));
    MsgST = new QLabel(mForm);
    MsgST->setGeometry(kMsgLeft, kMsgTop, 350, kMsgHeight);
    mMsgFont = MsgST->font();
    MsgST->setAttribute(Qt::WA_TransparentForMouseEvents);  // it may reach under the Close button
    ReadCnv = MakePicBtn(mForm, QStringLiteral("UploadProgramBtn"), QRect(10, 8, 32, 32),
                         KV7_TEXT("ZeroWindow.kゼロ点データをコントローラーから読込みます",
                                  "Read Zero point data from the controller..."));
    zeroLabel(ReadCnv, ReadCnv->toolTip());
    WriteCnv = MakePicBtn(mForm, QStringLiteral("TransObjBtn"), QRect(54, 8, 32, 32),
                          KV7_TEXT("ZeroWindow.kゼロ点データをコントローラーに書込みます",
                                   "Write Zero point data to the controller..."));
    zeroLabel(WriteCnv, WriteCnv->toolTip());
    InsertCnv = MakePicBtn(mForm, QStringLiteral("DebuggerEditCode"), QRect(98, 8, 32, 32),
                           KV7_TEXT("ZeroWindow.kゼロ点データをソースコードに挿入します",
                                    "Insert Zero point data in the source code..."));
    InitCnv = MakePicBtn(mForm, QStringLiteral("ListBindings"), QRect(142, 8, 32, 32), KV7_TEXT("ZeroWindow.k初期値に戻す", "Back to the initial values..."));
    CancelCnv = MakePicBtn(mForm, QStringLiteral("DeleteBtn"), QRect(186, 8, 32, 32),
                           KV7_TEXT("ZeroWindow.kキャンセル", "Cancel..."));
    ReadST = caption(mForm, KV7_TEXT("ZeroWindow.kCap_Read", "Read"), QRect(10, 43, 32, 16));
    WriteST = caption(mForm, KV7_TEXT("ZeroWindow.kCap_Write", "Write"), QRect(54, 43, 32, 16));
    InsertST = caption(mForm, KV7_TEXT("ZeroWindow.kCap_Insert", "Insert"), QRect(98, 43, 32, 16));
    InitST = caption(mForm, KV7_TEXT("ZeroWindow.kCap_Init", "Init"), QRect(142, 43, 32, 16));
    CancelST = caption(mForm, KV7_TEXT("ZeroWindow.kCap_Cancel", "Cancel"), QRect(186, 43, 32, 16));
    Separator(mForm, QRect(0, 480, 470, 4))->setObjectName(QStringLiteral("Separator1"));
    StepCar = HiddenStepBar(mForm, QRect(15, 507, 100, 12));
    StepMsgST = new QLabel(mForm);
    StepMsgST->setGeometry(127, 494, 57, 20);
    ZeroPicPM = new QComboBox(mForm);
    ZeroPicPM->setToolTip(KV7_TEXT("ZeroWindow.kSelectRobotType", "Select Robot Type"));
    QFont typeFont = ZeroPicPM->font();
    typeFont.setPixelSize(10);
    ZeroPicPM->setFont(typeFont);
    EditCancelCnv = MakePicBtn(mForm, QStringLiteral("DeleteBtn"), QRect(427, 8, 32, 32),
                               KV7_TEXT("ZeroWindow.kCap_Cancel", "Cancel"));
    EditCancelST = caption(mForm, KV7_TEXT("ZeroWindow.kCap_Cancel", "Cancel"), QRect(427, 43, 32, 16));
    EditModeCnv = MakePicBtn(mForm, QStringLiteral("BuildOptionsBtnG"), QRect(327, 8, 32, 32),
                             KV7_TEXT("ZeroWindow.kEditModeHelp", "Edit Mode..."));
    EditModeST = caption(mForm, KV7_TEXT("ZeroWindow.kCap_Edit", "Edit Mode"), QRect(312, 43, 64, 16));
    EditSaveCnv = MakePicBtn(mForm, QStringLiteral("SaveFilebtn"), QRect(387, 8, 32, 32), KV7_TEXT("ZeroWindow.kCap_Save", "Save"));
    EditSaveST = caption(mForm, KV7_TEXT("ZeroWindow.kCap_Save", "Save"), QRect(387, 43, 32, 16));
    // Items are added in type order, because the index the combo box reports is used directly as
    // the robot type.
    for (int t = 0; t < robo3D::kRoboTypeCount; ++t) ZeroPicPM->addItem(robo3D::gRoboName[t]);
    for (MyPicBtnClass* b : {EditCancelCnv, EditSaveCnv}) b->SetEnable(false);
    for (QLabel* l : {EditCancelST, EditSaveST}) l->setEnabled(false);
    // Tab walks the buttons as they stand, left to right, the 24 values in
    // servo order after Cancel (once a read has enabled them), then Close.
    QList<QWidget*> order = {ReadCnv, WriteCnv, InsertCnv, InitCnv, CancelCnv};
    for (UpdownArrowClass* value : nzcv) order << value;
    order << ZeroPicPM << EditModeCnv << EditSaveCnv << EditCancelCnv << CancelPB;
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        // Only the picture buttons have their focus policy set here; the value controls and
        // standard widgets in the list keep their own.
        if (qobject_cast<MyPicBtnClass*>(w)) w->setFocusPolicy(Qt::StrongFocus);
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
    // The keyboard starts at Read: it had started at Close, made first, so a
    // Space meant for Read closed the window.
    ReadCnv->setFocus();
}

// The controls anchored to the right and bottom edges follow the size.
void ZeroWindow::anchor() {
    const int w = mForm->width(), h = mForm->height();
    // The buttons' places were laid out for a form 470 wide, and dw is the extra width. On a form
    // 600 wide dw is 130, so the Edit Mode button moves from 327 to 457. It must be called again
    // after each ResizeForm, since no layout moves these widgets.
    const int dw = w - 470;
    // The 120 is 60 pixels of buttons above the canvas and 60 of status below it; at the height of
    // 540 the canvas is 420 high and the separator lies at 480, just under it.
    RoboPicCV->setGeometry(0, kPictureTop, w, h - 120);
    CancelPB->setGeometry(w - 80, h - 41, 69, 20);
    // Found by the object name that buildForm gives it, so buildForm has to run first.
    findChild<QFrame*>(QStringLiteral("Separator1"))->setGeometry(0, h - 60, w, 4);
    // The room between the Cancel caption and the Edit Mode button: the
    // default type names read whole.
    ZeroPicPM->setGeometry(220 + dw, 13, 104, 22);
    EditCancelCnv->move(427 + dw, 8);
    EditCancelST->move(421 + dw, 43);
    EditModeCnv->move(327 + dw, 8);
    EditModeST->move(306 + dw, 43);
    EditSaveCnv->move(387 + dw, 8);
    EditSaveST->move(381 + dw, 43);
}

// Puts an invalid type back to 0 before it is used as an index. The flag m shows the type list and
// e starts edit mode. The sequencer gets its pose here, and SetRoboType then starts the timer that
// brings in picture, size and places.
void ZeroWindow::Prepare(int t, bool m, bool e) {
    if (!robo3D::ValidRoboType(t)) t = 0;
    mRoboType = t;
    mSeq->SetRoboType(t, poseOf(t));
    anchor();
    EnableDisableButton();
    ZeroPicPM->setVisible(m);
    ZeroPicPM->setCurrentIndex(t);
    SetRoboType(t);
    if (e) EditModeTimer.start();
}

void ZeroWindow::ShowForZero(TransmitEngine& engine, int t, bool m, bool e, QWidget* parent) {
    // The window lives on the stack for the length of exec, so this call blocks and the destructor
    // runs before it returns.
    ZeroWindow window(engine, parent);
    window.Prepare(t, m, e);
    window.exec();
}

// Records the choice at once but leaves the form to the timer. The setting type changes in memory
// only; no settings file is written here. After a read the sequencer keeps its records, because
// replacing them would lose the values read.
void ZeroWindow::SetRoboType(int t) {
    if (!robo3D::ValidRoboType(t)) return;
    mRoboType = t;
    if (gZeroPref) gZeroPref->mSettingType = t;
    // The read gives the servos this type's zero pose, so the records follow the type.
    if (!mSeq->IsReading() && !mSeq->mHasRead) mSeq->SetRoboType(t, poseOf(t));
    ChangeRoboTimer.start();
    EnableDisableButton();
}

void ZeroWindow::ChangeRoboTimer_Action() {
    const QImage& p = ZeroPictures::instance().mPic[mRoboType];
    if (!p.isNull()) {
        // The form is fitted to the picture: 470 x 420 gives a form of 470 x 540. A null picture
        // keeps the present size, and the canvas simply gets an empty backdrop.
        ResizeForm(mForm, {p.width(), p.height() + 120});
        anchor();
    }
    RoboPicCV->setBackdrop(p);
    for (int i = 0; i < 24; ++i) {
        nzcv[i]->setToolTip(dazaRorirUtil::gMotorName[mRoboType][i]);
        if (gZeroPref) nzcv[i]->SetPosition(gZeroPref->mLAPosX[mRoboType][i], gZeroPref->mLAPosY[mRoboType][i]);
    }
    // Releases EditModeTimer, which waits for the places set just above.
    mInitializeFinish = true;
}

void ZeroWindow::SetZeroData() {
    const std::array<int, 24> values = mSeq->ZeroValues();
    for (int i = 0; i < 24; ++i) nzcv[i]->setValue(values[i]);
    EnableDisableButton();
}

void ZeroWindow::EnableDisableZeroServo(bool enabled) {
    for (UpdownArrowClass* c : nzcv) c->SetEnabled(enabled);
}

// There are three states outside edit mode. Before a read, Read and the type list work, and Edit
// Mode too from type 1 up; during a read none of these do; once mHasRead is set, the other four
// buttons and the values work instead.
void ZeroWindow::EnableDisableButton() {
    // In edit mode setEditButtons owns the buttons, and signals from the sequencer must not bring
    // them back. leaveEditMode therefore clears mEditMode before it calls setEditButtons.
    if (mEditMode) return;
    // Taken before anything is disabled, since Qt moves the focus away as soon as its widget goes
    // disabled.
    QWidget* focused = focusWidget();
    const bool h = mSeq->mHasRead;
    const bool reading = mSeq->IsReading();
    ReadCnv->SetEnable(!h && !reading);
    ReadST->setEnabled(!h && !reading);
    for (MyPicBtnClass* b : {WriteCnv, InsertCnv, InitCnv, CancelCnv}) b->SetEnable(h);
    for (QLabel* l : {WriteST, InsertST, InitST, CancelST}) l->setEnabled(h);
    ZeroPicPM->setEnabled(!h && !reading);
    const bool edit = mRoboType >= 1 && !h && !reading;
    EditModeCnv->SetEnable(edit);
    EditModeST->setEnabled(edit);
    EnableDisableZeroServo(h);
    // Qt hands the focus of a button that goes disabled to the next one
    // that is not, often Close, where a Space meant for the next step closes
    // the window. The focus goes where the work goes on: the first value
    // after a read, Read after a Cancel; a focus the user moved meanwhile
    // stays where the user put it.
    const bool lostNow = focused && !focused->isEnabled();
    if (lostNow) mFocusToPlace = true;
    if (mFocusToPlace && (lostNow || focusWidget() == mFocusParkedOn)) {
        // With Read focused, starting a read disables it while the values are still off, so next
        // is null: the wish stays in mFocusToPlace and the widget Qt chose is noted in
        // mFocusParkedOn. When the read ends, the focus goes to the first value if it is still on
        // that widget; if the user has moved it, the wish is dropped.
        QWidget* next = h ? static_cast<QWidget*>(nzcv[0]) : ReadCnv->isEnabled() ? ReadCnv : nullptr;
        mFocusToPlace = !next;
        if (next) next->setFocus(Qt::OtherFocusReason);
        else mFocusParkedOn = focusWidget();
    } else {
        mFocusToPlace = false;
    }
}

// Inserts the numbers shown in the controls, in servo order. Without a hook, or when the hook has
// no editor to give, it beeps and changes nothing.
void ZeroWindow::ZERO_INSERT() {
    editing::EditBuffer* editor = FrontEditor() ? FrontEditor()() : nullptr;
    if (!editor) {
        platform::Beep();
        return;
    }
    std::array<int, 24> shown;
    for (int i = 0; i < 24; ++i) shown[i] = nzcv[i]->Value();
    InsertZeroLines(*editor, ZeroLinesText(shown));
}

namespace {
QString kWriteZeroQuestion() {
    return KV7_TEXT("ZeroWindow.kWriteChanges", "Do you want to write the changed zero points to the controller?");
}
}  // namespace

void ZeroWindow::CancelPB_Action() {
    // Ignored while edit mode is on, a reset is under way or a write before closing is pending, so
    // repeated presses cannot start a second close.
    if (mEditMode || mClosing || mCloseAfterWrite) return;
    // The reset that follows puts the servos back to the zero points the
    // controller keeps: changes not written are asked about first.
    if (!mQuitAnswered && mSeq->HasUnwrittenChanges()) {
        switch (AskWriteChanges(kWriteZeroQuestion())) {
        // Answer 1 writes and lets the written signal go on to the close, 2 gives the changes up
        // and falls through to the reset, and anything else leaves the window open.
        case 1: writeThenClose(); return;
        case 2: break;
        default: return;
        }
    }
    closeAfterReset();
}

void ZeroWindow::closeAfterReset() {
    mClosing = true;
    CancelPB->setEnabled(false);
    mSeq->Close();  // the window closes once the reset is answered
}

void ZeroWindow::writeThenClose() {
    // Set before the write starts, because the handler of the written signal reads it to know that
    // a close should follow.
    mCloseAfterWrite = true;
    CancelPB->setEnabled(false);
    mSeq->ZERO_WRITE();
}

// Only asks; acting on the answer is left to ApplyQuitAnswer. Nothing is returned without a
// question when there is nothing unwritten or a close is already on its way.
dazaRorirUtil::QuitQuestion::Answer ZeroWindow::AskBeforeQuit() {
    if (mQuitAnswered || mClosing || mCloseAfterWrite || !mSeq->HasUnwrittenChanges()) return Answer::Nothing;
    return QuitAnswerOf(AskWriteChanges(kWriteZeroQuestion()));
}

bool ZeroWindow::ApplyQuitAnswer(Answer answer) {
    // Once mQuitAnswered is set, neither AskBeforeQuit nor CancelPB_Action asks again, and
    // closeEvent stops waiting for the reset's answer.
    return ApplyWriteQuitAnswer(answer, mQuitAnswered, [this] { writeThenClose(); });
}

// Escape arrives here as well, so it takes the same way as the Close button, question and reset
// included, instead of hiding the dialog at once. In edit mode it only beeps, and the user has to
// choose Save or Cancel first.
void ZeroWindow::reject() {
    if (mClosed) {
        QDialog::reject();
        return;
    }
    if (mEditMode) {
        platform::Beep();
        return;
    }
    CancelPB_Action();
}

void ZeroWindow::closeEvent(QCloseEvent* event) {
    if (mClosed) {
        QDialog::closeEvent(event);
        return;
    }
    // The program's quit closes every window at once: the reset goes out
    // and the window does not wait for its answer.
    if (mQuitAnswered && !event->spontaneous()) {
        if (!mClosing) closeAfterReset();
        mClosed = true;
        QDialog::closeEvent(event);
        return;
    }
    // The request is refused for now and handed to reject; the window goes later, when
    // closeFinished has set mClosed.
    event->ignore();
    reject();
}

// --- edit mode ---------------------------------------------------------------

QImage ZeroWindow::EditModePic(int channel) {
    const QImage& arrow = UpdownArrowClass::ArrowPicture();
    // If the arrow picture could not be loaded, the marker is a plain white 57 x 17 field with the
    // number, so there is still something to drag.
    QImage marker(arrow.size().isEmpty() ? QSize(57, 17) : arrow.size(), QImage::Format_ARGB32);
    marker.fill(Qt::white);
    QPainter p(&marker);
    p.drawImage(0, 0, arrow);
    QFont f = QApplication::font();
    f.setPointSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, marker.width(), marker.height()), Qt::AlignCenter, QString::number(channel));
    return marker;
}

void ZeroWindow::setEditButtons() {
    const bool e = mEditMode;
    for (MyPicBtnClass* b : {EditSaveCnv, EditCancelCnv}) b->SetEnable(e);
    for (QLabel* l : {EditSaveST, EditCancelST}) l->setEnabled(e);
    CancelPB->setEnabled(!e);
    if (e) {
        for (MyPicBtnClass* b : {ReadCnv, WriteCnv, InsertCnv, InitCnv, CancelCnv, EditModeCnv}) b->SetEnable(false);
        for (QLabel* l : {ReadST, WriteST, InsertST, InitST, CancelST, EditModeST}) l->setEnabled(false);
        ZeroPicPM->setEnabled(false);
    } else {
        // mEditMode is already false here, so this sets the buttons from the sequencer's state
        // instead of returning early.
        EnableDisableButton();
    }
}

void ZeroWindow::SetEditMode(bool on) {
    // This only switches edit mode on, and a second call must not add another 24 markers; the way
    // out is leaveEditMode, through Save or Cancel.
    if (!on || mEditMode) return;
    mEditMode = true;
    setEditButtons();
    for (int i = 0; i < 24; ++i) {
        nzcv[i]->hide();
        nzst[i]->hide();
        nzcv[i]->mEditMode = true;
        // Added in servo order, so picture i on the canvas stands for servo i wherever it is
        // dragged.
        RoboPicCV->AddPicture(EditModePic(i), nzcv[i]->x(), nzcv[i]->y() - kPictureTop);
    }
    RoboPicCV->update();
}

// Serves Save and Cancel alike: the controls first take the markers' places. After Save these are
// the stored places; after Cancel, with settings present, ChangeRoboTimer_Action puts the stored
// ones back.
void ZeroWindow::leaveEditMode() {
    mEditMode = false;
    if (RoboPicCV->CountPics() >= 23) {
        for (int i = 0; i < 24; ++i) nzcv[i]->SetPosition(RoboPicCV->GetX(i), RoboPicCV->GetY(i) + kPictureTop);
        RoboPicCV->DeleteAllPic();
    }
    for (int i = 0; i < 24; ++i) {
        nzcv[i]->show();
        nzst[i]->show();
        nzcv[i]->mEditMode = false;
    }
    setEditButtons();
}

// Copies a new picture first, then records the places, then writes the settings. True means the
// settings were written and edit mode has ended; every false return leaves edit mode as it was, so
// the user can try again.
bool ZeroWindow::DoEditSave() {
    if (!mEditMode || !gZeroPref) return false;
    const int t = mRoboType;
    // A copy of the whole settings, because the picture name and places are changed in place
    // before it is known whether WriteData succeeds.
    KV7ZeroPreferClass saved = *gZeroPref;
    QString copied;
    if (!mPendingPic.isNull() && QFileInfo(mPendingFile).isFile() && !gZeroPref->mPreferFolder.isEmpty()) {
        // A generated name: never the settings file or another type's picture.
        const QByteArray bytes = platform::ReadPictureFile(mPendingFile).bytes;
        const QString hash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12));
        QString suffix = QFileInfo(mPendingFile).suffix().toLower();
        // The suffix comes from the user's file name and becomes part of a new one, so it is
        // tested as the end of a bare name; an empty or refused suffix becomes img.
        if (suffix.isEmpty() || !KV7ZeroPreferClass::IsBareFileName(QStringLiteral("x.") + suffix)) suffix = QStringLiteral("img");
        // For type 2, a file Robot.PNG whose hash starts with 0123456789ab is stored as
        // type2-0123456789ab.png. The same bytes and suffix give the same name again.
        const QString name = QStringLiteral("type%1-%2.%3").arg(t).arg(hash, suffix);
        const QString target = QDir(gZeroPref->mPreferFolder).filePath(name);
        QFile::remove(target + QStringLiteral(".part"));
        // The bytes go to a .part file that is renamed only when all of them are written, so a
        // broken copy does not appear under the final name.
        QFile out(target + QStringLiteral(".part"));
        const bool ok = !bytes.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() &&
                        out.flush();
        // Closed before the rename, since Windows may refuse to rename a file that is open.
        out.close();
        // QFile::rename does not overwrite, so an earlier copy with the same name has to be
        // removed first.
        if (!ok || (QFileInfo::exists(target) && !QFile::remove(target)) ||
            !QFile::rename(target + QStringLiteral(".part"), target)) {
            QFile::remove(target + QStringLiteral(".part"));
            SetMsg(kNoSave());
            platform::Beep();
            return false;
        }
        copied = name;
        gZeroPref->mPicFileName[t] = name;
    }
    for (int i = 0; i < 24 && RoboPicCV->CountPics() >= 23; ++i) {
        gZeroPref->mLAPosX[t][i] = RoboPicCV->GetX(i);
        gZeroPref->mLAPosY[t][i] = RoboPicCV->GetY(i) + kPictureTop;
    }
    if (!gZeroPref->WriteData()) {
        *gZeroPref = saved;
        SetMsg(kNoSave());
        platform::Beep();
        return false;
    }
    mPendingPic = QImage();
    mPendingFile.clear();
    leaveEditMode();
    // SetCustomPicture has already put the new picture in mPic; only the icons still show the old
    // one.
    ZeroPictures::instance().MakePicIcon();
    return true;
}

// The status line spans the window below the bars. A long message (a refused
// read names its channel and the range) takes a smaller face and, if it still
// does not fit, two lines that reach up over the bars, so it is read whole.
void ZeroWindow::SetMsg(const QString& text) {
    // Leaves the left margin free on both sides: a form 470 wide has 440 pixels for the text.
    const int room = mForm->width() - 2 * kMsgLeft;
    const int size = QFontInfo(mMsgFont).pixelSize();
    const int smallest = std::max(1, size - 2);
    QFont f = mMsgFont;
    // Set in pixels because a font sized in points reports a pixelSize of -1, which would end the
    // loop below at once. From 13 pixels the text may shrink to 11 but no further.
    f.setPixelSize(size);
    while (f.pixelSize() > smallest && QFontMetrics(f).horizontalAdvance(text) > room)
        f.setPixelSize(f.pixelSize() - 1);
    const bool twoLines = QFontMetrics(f).horizontalAdvance(text) > room;
    MsgST->setFont(f);
    MsgST->setWordWrap(twoLines);
    // Two lines stay left of the Close button, which stands above the line.
    const int extra = twoLines ? QFontMetrics(f).lineSpacing() : 0;
    // On a form 470 wide the Close button starts at 390, which leaves 371 pixels for each of the
    // two lines.
    const int width = twoLines ? CancelPB->x() - kMsgLeft - 4 : room;
    MsgST->setGeometry(kMsgLeft, kMsgTop - extra, width, kMsgHeight + extra);
    MsgST->setText(text);
}

void ZeroWindow::DoEditCancel(bool builtIn) {
    if (!mEditMode) return;
    leaveEditMode();
    mPendingPic = QImage();
    mPendingFile.clear();
    if (!gZeroPref) return;
    auto& pictures = ZeroPictures::instance();
    if (builtIn) {
        // The stored choice is given up, not just the unsaved edit: name, picture and places all
        // go back to the defaults, and the settings are written at once.
        gZeroPref->mPicFileName[mRoboType].clear();
        pictures.mPic[mRoboType] = ZeroPictures::BuiltIn(mRoboType);
        gZeroPref->SetLittleArrowPos(mRoboType);
        if (!gZeroPref->WriteData()) SetMsg(kNoSave());
        pictures.MakePicIcon();
    } else {
        // Undoes a picture tried in this session, which SetCustomPicture had put straight into
        // mPic: the stored name decides again.
        pictures.LoadPicture(*gZeroPref, mRoboType);
    }
    // Started last, so that the layout uses the picture and places chosen above.
    ChangeRoboTimer.start();
}

// Decodes before it changes anything, so a file that fails leaves the present picture alone. A
// failed read also shows its error, while a file that was read but is no picture only beeps. The
// path is kept with the image because DoEditSave copies the original file, not the decoded pixels.
bool ZeroWindow::SetCustomPicture(const QString& path) {
    const platform::UserFileRead read = platform::ReadPictureFile(path);
    const QImage pic = QImage::fromData(read.bytes);
    if (pic.isNull()) {
        platform::Beep();
        if (!read.ok()) SetMsg(read.error);
        return false;
    }
    mPendingPic = pic;
    mPendingFile = path;
    ZeroPictures::instance().mPic[mRoboType] = pic;
    ChangeRoboTimer.start();
    return true;
}

void ZeroWindow::LoadKinetraxFile(const QString& path) {
    // A place line for each of the 24 markers: a few kilobytes at the most.
    constexpr qint64 kMaxKinetraxFileBytes = 1024 * 1024;
    const platform::UserFileRead read = platform::ReadUserFile(
        path, kMaxKinetraxFileBytes, KV7_TEXT("ZeroWindow.kLargestKinetrax", "the largest Kinetrax data file"));
    if (!read.ok()) {
        platform::Beep();
        SetMsg(read.error);
        return;
    }
    const QList<KinetraxPlace> places = ReadKinetraxPlaces(read.bytes, mForm->width(), mForm->height());
    for (const KinetraxPlace& p : places) {
        // In edit mode the markers move, so that Save keeps the places.
        if (mEditMode && RoboPicCV->CountPics() >= 23) {
            const DragPicRef pic = RoboPicCV->stack().Pics().at(p.channel);
            pic->x = p.left;
            pic->y = p.top;
        } else {
            // The places read are canvas ones. A top of 100 moves a marker to 100, but outside
            // edit mode the control goes to 160 on the form.
            nzcv[p.channel]->SetPosition(p.left, p.top + kPictureTop);
        }
    }
    if (mEditMode) RoboPicCV->setBackdrop(RoboPicCV->backdrop());  // the markers moved: draw the canvas anew
}

void ZeroWindow::DropFile(const QString& path) {
    // An empty path stands for a drop without a local file, such as a web address, and is answered
    // with a beep like a drop outside edit mode.
    if (!mEditMode || path.isEmpty()) {
        platform::Beep();
        return;
    }
    // The ending alone decides, in either case of letters: POSE.DAT is read as places, and
    // anything else is tried as a picture.
    if (path.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive)) LoadKinetraxFile(path);
    else SetCustomPicture(path);
}

void ZeroWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag with URLs is accepted here, whatever the mode or file type; DropFile decides when
    // the drop comes.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void ZeroWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first of several dropped files is used.
    DropFile(urls.isEmpty() ? QString() : urls.first().toLocalFile());
    event->acceptProposedAction();
}

QStringList ZeroWindow::ContextRows() const {
    // Type 0 has no rows and so no menu, in line with its Edit Mode button, which stays disabled.
    if (mRoboType < 1) return {};
    return {kLoadKinetraxdataflie(), kLoadpicturefile()};
}

// Rows are recognised by their translated text, so the menu has to pass on the same strings that
// ContextRows returns. A chooser that gives back an empty name changes nothing.
void ZeroWindow::ContextAction(const QString& row) {
    if (mRoboType < 1) return;
    auto& choosers = platform::Choosers::current();
    if (row == kLoadKinetraxdataflie()) {
        const QString file = choosers.openFile(row, QString(), {{QStringLiteral("Kinetrax data"), {QStringLiteral("*.dat")}}});
        if (!file.isEmpty()) LoadKinetraxFile(file);
    } else if (row == kLoadpicturefile()) {
        const QString file = choosers.openFile(row, QString(), {});
        if (!file.isEmpty()) SetCustomPicture(file);
    }
}

void ZeroWindow::showContextMenu(const QPoint& at) {
    const QStringList rows = ContextRows();
    if (rows.isEmpty()) return;
    QMenu menu(this);
    for (const QString& r : rows) menu.addAction(r);
    // The point arrives in canvas coordinates and the menu needs screen ones. Dismissing the menu
    // gives null, and no action follows.
    if (QAction* chosen = menu.exec(RoboPicCV->mapToGlobal(at))) ContextAction(chosen->text());
}

}  // namespace servosetup
