#pragma once
// "Set Motor Zero Point...": the modal window with the robot picture and the
// 24 zero-value controls, thin over the zero-point sequencer. It lays the
// chosen robot type's picture out, turns button clicks and control steps
// into sequencer calls and mirrors the sequencer's state, and has the
// picture edit mode (numbered markers dragged on the picture, a custom
// picture, Kinetrax places).
#include <QDialog>
#include <QPointer>
#include <QFont>
#include <QImage>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "app/core/QuitQuestion.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class MyPicBtnClass;
class TransmitEngine;

namespace editing {
class EditBuffer;
}

namespace servosetup {

class DragCanvas;
class UpdownArrowClass;
class ZeroSequencer;

class ZeroWindow : public QDialog, public dazaRorirUtil::QuitQuestion {
    Q_OBJECT
public:
    explicit ZeroWindow(TransmitEngine& engine, QWidget* parent = nullptr);
    ~ZeroWindow() override;

    // Opens a new window for robot type t (m: the type menu shown, e: edit
    // mode after the first layout) and returns when it has closed.
    static void ShowForZero(TransmitEngine& engine, int t, bool m, bool e, QWidget* parent = nullptr);
    // Everything ShowForZero does before the window runs (tests show it themselves).
    void Prepare(int t, bool m, bool e);

    // The editor the ZERO lines go into: the code window activated last.
    static std::function<editing::EditBuffer*()>& FrontEditor();

    void SetRoboType(int t);
    void ChangeRoboTimer_Action();
    void SetEditMode(bool on);
    bool DoEditSave();
    // With `builtIn` (Shift or Alt held) the type goes back to its built-in picture and places.
    void DoEditCancel(bool builtIn);
    bool SetCustomPicture(const QString& path);
    void LoadKinetraxFile(const QString& path);
    void DropFile(const QString& path);
    QStringList ContextRows() const;
    void ContextAction(const QString& row);
    void EnableDisableButton();

    ZeroSequencer& sequencer() { return *mSeq; }
    bool mEditMode = false;
    bool mInitializeFinish = false;
    int mRoboType = 0;

    DragCanvas* RoboPicCV = nullptr;
    std::array<UpdownArrowClass*, 24> nzcv{};
    std::array<QLabel*, 24> nzst{};
    QPushButton* CancelPB = nullptr;
    QProgressBar* StepBar = nullptr;
    QProgressBar* StepCar = nullptr;
    QLabel* MsgST = nullptr;
    QLabel* StepMsgST = nullptr;
    MyPicBtnClass *ReadCnv = nullptr, *WriteCnv = nullptr, *InsertCnv = nullptr, *InitCnv = nullptr,
                  *CancelCnv = nullptr, *EditModeCnv = nullptr, *EditSaveCnv = nullptr, *EditCancelCnv = nullptr;
    QLabel *ReadST = nullptr, *WriteST = nullptr, *InsertST = nullptr, *InitST = nullptr, *CancelST = nullptr,
           *EditModeST = nullptr, *EditSaveST = nullptr, *EditCancelST = nullptr;
    QComboBox* ZeroPicPM = nullptr;
    QTimer ChangeRoboTimer;
    QTimer EditModeTimer;

    static QString kLoadKinetraxdataflie();
    static QString kLoadpicturefile();
    // A copy of UpdownArrow.bmp with the channel number on it.
    static QImage EditModePic(int channel);

    void reject() override;  // Escape and the window manager's close: Close

    // --- QuitQuestion: zero points changed but not written ---
    Answer AskBeforeQuit() override;
    bool ApplyQuitAnswer(Answer answer) override;
    void QuitStopped() override { mQuitAnswered = false; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* mForm = nullptr;  // the controls, scrolled in the window on a small screen
    void buildForm();
    void anchor();
    void SetZeroData();
    void EnableDisableZeroServo(bool enabled);
    void setEditButtons();
    void leaveEditMode();
    void CancelPB_Action();
    // The reset goes out and the window closes once it is answered.
    void closeAfterReset();
    // The EEPROM write, the close following once it succeeded.
    void writeThenClose();
    void ZERO_INSERT();
    void showContextMenu(const QPoint& at);
    void SetMsg(const QString& text);

    TransmitEngine& mEngine;
    std::unique_ptr<ZeroSequencer> mSeq;
    QImage mPendingPic;
    QString mPendingFile;
    bool mClosing = false;
    bool mClosed = false;
    bool mCloseAfterWrite = false;
    // A button the keyboard pressed went disabled (Read, Cancel): the focus
    // waits where Qt parked it until the next step is open to it.
    bool mFocusToPlace = false;
    QPointer<QWidget> mFocusParkedOn;
    bool mQuitAnswered = false;  // the quit's question answered: the close asks nothing
    QFont mMsgFont;  // the status line's own face, before a long message shrinks it
};

}  // namespace servosetup
