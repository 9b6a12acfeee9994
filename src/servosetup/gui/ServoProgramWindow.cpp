/*
 * Connects a form of 24 direction boxes to a ServoDirRun, which holds the rows and does the
 * reading and writing over an EngineServoBus. User actions go to the run as calls; the run's
 * signals come back to redraw rows, buttons, bars and the status line. Closing goes through
 * mayClose, which may ask about unwritten changes, and then finish, which stops the run. A Write
 * chosen there leaves the window open, and the end of the run closes it if nothing is left
 * unwritten. The three flags mFinished, mCloseAfterWrite and mQuitAnswered keep these paths from
 * asking twice.
 */
#include "servosetup/gui/ServoProgramWindow.h"

#include "app/core/MenuTable.h"
#include "app/widgets/MyPicBtnClass.h"
#include "link/TransmitEngine.h"
#include "link/gui/ProgressShown.h"
#include "app/widgets/StatusLine.h"
#include "platform/Localization.h"
#include "platform/SpecialFolders.h"
#include "servosetup/EngineServoBus.h"
#include "servosetup/ServoDirRun.h"
#include "servosetup/gui/FormParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>

namespace servosetup {

namespace {

QString kReadHelp() {
    return KV7_TEXT("ServoProgramWindow.kDIRデータをサーボから読込みます", "Read DIR data from servo motor...");
}
QString kWriteHelp() {
    return KV7_TEXT("ServoProgramWindow.kDIRデータをサーボに書込みます", "Write DIR data to servo motor...");
}

QLabel* label(QWidget* parent, const QString& text, const QRect& r, Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// A picture that cannot be loaded leaves a label of 1 x 1 pixel, so the form is built all the
// same.
QLabel* picture(QWidget* parent, const QString& file, const QPoint& at) {
    auto* l = new QLabel(parent);
    const QPixmap pix(platform::SpecialFolders::resource(file));
    l->setPixmap(pix);
    l->setGeometry(QRect(at, pix.isNull() ? QSize(1, 1) : pix.size()));
    return l;
}

}  // namespace

ServoProgramWindow::ServoProgramWindow(TransmitEngine& engine, QWidget* parent)
    : QDialog(parent), mEngine(engine) {
    // The run works on the bus by reference, so the bus is made first. The members are declared in
    // the same order, which destroys the run before the bus.
    mBus = std::make_unique<EngineServoBus>(engine);
    mRun = std::make_unique<ServoDirRun>(*mBus);
    setWindowTitle(KV7_TEXT("ServoProgramWindow.kTitle", "Servo DIR Program"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(560, 220);
    setModal(true);
    // The widgets must exist before the connections below. Choosing row 0 of the menu in there
    // also reaches no slot yet, so it does not call SetTarget.
    buildForm();

    connect(mRun.get(), &ServoDirRun::rowChanged, this, &ServoProgramWindow::showRow);
    connect(mRun.get(), &ServoDirRun::message, MsgST, &StatusLine::setStatus);
    connect(mRun.get(), &ServoDirRun::writeEnabledChanged, this, &ServoProgramWindow::EnableDisableButton);
    connect(mRun.get(), &ServoDirRun::runEnded, this, [this] {
        if (!mCloseAfterWrite) return;
        // Cleared before reject, because mayClose refuses to close while it is set.
        mCloseAfterWrite = false;
        // A servo that took no write keeps the window open, its row shown.
        if (!mRun->HasUnwrittenChanges()) reject();
    });
    // The run drives StepBar and decides when both bars and the step text are seen; the engine's
    // own progress, connected next, fills StepCar as well.
    connect(mRun.get(), &ServoDirRun::progressChanged, this, [this](int value, int maximum, bool visible) {
        linkgui::ShowProgress(*StepBar, value, maximum);
        StepBar->setVisible(visible);
        StepCar->setVisible(visible);
        StepMsgST->setVisible(visible);
    });
    connect(&mEngine, &TransmitEngine::progressChanged, this, [this](int value, int maximum, const QString&) {
        linkgui::ShowProgress(*StepCar, value, maximum);
    });
    connect(ReadCnv, &MyPicBtnClass::Action, this, [this] { mRun->DIR_READWRITE_FROM_SERVO(true); });
    connect(WriteCnv, &MyPicBtnClass::Action, this, [this] { mRun->DIR_READWRITE_FROM_SERVO(false); });
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, [this](int row) { mRun->SetTarget(row); });
    connect(CancelPB, &QPushButton::clicked, this, &ServoProgramWindow::reject);
    // The first showRow copies the run's state into each box. It blocks the box's signals, so
    // connecting toggled beforehand sends nothing back to the run.
    for (int i = 0; i < 24; ++i) {
        connect(Rdir[i], &QCheckBox::toggled, this, [this, i](bool on) { mRun->SetChecked(i, on); });
        showRow(i);
    }
    EnableDisableButton();
}

// Covers a window destroyed without being closed; after an ordinary close finish does nothing
// more.
ServoProgramWindow::~ServoProgramWindow() { finish(); }

void ServoProgramWindow::buildForm() {
    ReadCnv = MakePicBtn(this, QStringLiteral("UploadProgramBtn"), QRect(12, 6, 32, 32), kReadHelp());
    auto* dir1 = label(ReadCnv, QStringLiteral("DIR"), QRect(0, 0, 32, 12), Qt::AlignHCenter);
    dir1->setStyleSheet(QStringLiteral("color: #0000FF; font-size: 9px; font-weight: bold;"));
    dir1->setToolTip(kReadHelp());
    // The caption lies over the button, so it must let the mouse through or clicks on it would not
    // reach the button.
    dir1->setAttribute(Qt::WA_TransparentForMouseEvents);
    ReadST = label(this, KV7_TEXT("ZeroWindow.kCap_Read", "Read"), QRect(2, 39, 52, 14), Qt::AlignHCenter);

    WriteCnv = MakePicBtn(this, QStringLiteral("TransObjBtn"), QRect(62, 6, 32, 32), kWriteHelp());
    auto* dir2 = label(WriteCnv, QStringLiteral("DIR"), QRect(0, 0, 32, 12), Qt::AlignHCenter);
    dir2->setStyleSheet(QStringLiteral("color: #0000FF; font-size: 9px; font-weight: bold;"));
    dir2->setToolTip(kWriteHelp());
    dir2->setAttribute(Qt::WA_TransparentForMouseEvents);
    WriteST = label(this, KV7_TEXT("ZeroWindow.kCap_Write", "Write"), QRect(52, 39, 52, 14), Qt::AlignHCenter);

    label(this, KV7_TEXT("ServoProgramWindow.kMotorNumber", "Motor #"), QRect(112, 4, 70, 16));
    PopupMenu1 = new QComboBox(this);
    PopupMenu1->setGeometry(112, 22, 70, 24);
    const QStringList rows = ServoDirRun::TargetMenuRows();
    for (int i = 0; i < rows.size(); ++i) {
        // A separator takes up an index in the combo box too, so the index passed to SetTarget is
        // the index in TargetMenuRows.
        if (rows[i].isEmpty()) PopupMenu1->insertSeparator(i);
        else PopupMenu1->addItem(rows[i]);
    }
    PopupMenu1->setCurrentIndex(0);

    picture(this, QStringLiteral("servoFRCB.bmp"), QPoint(196, 8));
    label(this, KV7_TEXT("ServoProgramWindow.kForward", ": Forward"), QRect(214, 8, 80, 16));
    label(this, KV7_TEXT("ServoProgramWindow.kReverse", ": Reverse"), QRect(214, 26, 80, 16));
    Separator(this, QRect(6, 56, 288, 4));

    for (int i = 0; i < 24; ++i) {
        // Six boxes to a row, 45 apart across and 25 down: box 8 is in column 2 of row 1, at (102,
        // 89).
        const QPoint box(12 + 45 * (i % 6), 64 + 25 * (i / 6));
        Rdir[i] = new QCheckBox(this);
        Rdir[i]->setGeometry(QRect(box, QSize(20, 20)));
        Rnum[i] = label(this, QString::number(i), QRect(box + QPoint(22, 3), QSize(20, 14)));
    }
    Separator(this, QRect(6, 164, 288, 4));

    StepBar = HiddenStepBar(this, QRect(12, 172, 150, 10));
    StepCar = HiddenStepBar(this, QRect(12, 185, 150, 10));
    StepMsgST = label(this, QString(), QRect(168, 172, 40, 16));
    CancelPB = new QPushButton(MenuLocalizeModule::Text(QStringLiteral("kMenu_FileClose")), this);
    CancelPB->setGeometry(216, 170, 76, 26);
    CancelPB->setAutoDefault(false);
    picture(this, QStringLiteral("ServoProg.bmp"), QPoint(302, 10));
    // The palette's status line: a message longer than the line ends in
    // "..." and is read whole in its help tag. It runs under the picture,
    // whose lowest rows are plain background, so that a message such as the
    // controller's missing answer is read whole; made after the picture, it
    // is drawn above it.
    MsgST = new StatusLine(this);
    MsgST->setGeometry(12, 199, 536, 18);
    MsgST->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Tab walks the buttons, the menu, the boxes in their rows, then Close.
    ReadCnv->setFocusPolicy(Qt::StrongFocus);
    WriteCnv->setFocusPolicy(Qt::StrongFocus);
    QList<QWidget*> order{ReadCnv, WriteCnv, PopupMenu1};
    for (QCheckBox* box : Rdir) order << box;
    order << CancelPB;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void ServoProgramWindow::showRow(int i) {
    const ServoDirRun::Row& row = mRun->Rows()[i];
    // Without the block, setChecked would emit toggled and the run's own change would come back to
    // it through SetChecked as if the user had made it.
    const QSignalBlocker block(Rdir[i]);
    Rdir[i]->setChecked(row.checked);
    Rdir[i]->setEnabled(row.boxEnabled);
    Rnum[i]->setEnabled(row.numberEnabled);
    const char* colour = row.color == ServoDirRun::NumberColor::Blue  ? "#0000FF"
                         : row.color == ServoDirRun::NumberColor::Red ? "#FF0000"
                                                                      : "#000000";
    // A disabled number keeps its colour black (failed) or as it was (excluded).
    Rnum[i]->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
}

// The button and its caption follow the same flag of the run, so they are set together here, once
// at the start and on each writeEnabledChanged.
void ServoProgramWindow::EnableDisableButton() {
    WriteCnv->SetEnable(mRun->WriteEnabled());
    WriteST->setEnabled(mRun->WriteEnabled());
}

// reject, closeEvent and the destructor all come here, and one close can pass through more than
// one of them; the flag lets Stop be called once.
void ServoProgramWindow::finish() {
    if (mFinished) return;
    mFinished = true;
    mRun->Stop();
}

namespace {
QString kWriteDirQuestion() {
    return KV7_TEXT("ServoProgramWindow.kWriteChanges", "Do you want to write the changed directions to the servos?");
}
}  // namespace

// The order of the tests matters: a finished window or an answered quit closes without a question,
// and while a write is to close the window another attempt is refused without asking again. Only
// then do unwritten changes bring up the question.
bool ServoProgramWindow::mayClose() {
    if (mFinished || mQuitAnswered) return true;
    if (mCloseAfterWrite) return false;
    if (!mRun->HasUnwrittenChanges()) return true;
    switch (AskWriteChanges(kWriteDirQuestion())) {
    // Not closed yet: the handler of runEnded calls reject once the write has left nothing
    // unwritten.
    case 1: writeThenClose(); return false;
    case 2: return true;
    default: return false;
    }
}

void ServoProgramWindow::writeThenClose() {
    // Set before the call, so that a run ending within it would still find the flag.
    mCloseAfterWrite = true;
    mRun->DIR_READWRITE_FROM_SERVO(false);
    // Refused at once (another exchange holds the controller): the message says why.
    if (!mRun->Running()) mCloseAfterWrite = false;
}

// Only asks; the answer is carried out by ApplyQuitAnswer. Nothing is returned when there is no
// question to put, which includes a write already under way that will close the window.
dazaRorirUtil::QuitQuestion::Answer ServoProgramWindow::AskBeforeQuit() {
    if (mFinished || mQuitAnswered || mCloseAfterWrite || !mRun->HasUnwrittenChanges()) return Answer::Nothing;
    return QuitAnswerOf(AskWriteChanges(kWriteDirQuestion()));
}

// Discard sets mQuitAnswered and returns true, so the close that follows passes mayClose without a
// second question. Save starts the write and returns false, as does Cancel. QuitStopped clears the
// flag again, so that a later close asks as usual.
bool ServoProgramWindow::ApplyQuitAnswer(Answer answer) {
    return ApplyWriteQuitAnswer(answer, mQuitAnswered, [this] { writeThenClose(); });
}

void ServoProgramWindow::reject() {
    // When this returns early the dialog stays open with its run untouched, either by the user's
    // choice or because a write is to close it.
    if (!mayClose()) return;
    finish();
    QDialog::reject();
}

void ServoProgramWindow::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    // QDialog::closeEvent calls reject on a visible dialog. mFinished is set by then, so mayClose
    // lets that second pass through without asking again.
    finish();
    QDialog::closeEvent(event);
}

void ServoProgramWindow::ShowModal(TransmitEngine& engine, QWidget* parent) {
    // The window lives on the stack: exec returns when it closes, and the destructor then releases
    // the run and the bus.
    ServoProgramWindow window(engine, parent);
    window.exec();
}

}  // namespace servosetup
