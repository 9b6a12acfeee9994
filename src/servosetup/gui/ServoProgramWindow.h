#pragma once
// "Servo DIR Program": the modal 560 x 220 window that reads and writes the
// servos' direction flags. A thin face of ServoDirRun over the controller
// palette's engine: 24 check boxes with their numbers, the target menu, the
// Read and Write buttons, the progress bars and the status line. Every
// showing is a fresh window; every way of closing it ends its own run and
// gives back the port that run took. Another tool's exchange (an upload, an
// EEPROM write) is never ended from here.
#include <QDialog>
#include <array>
#include <memory>

#include "app/core/QuitQuestion.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class MyPicBtnClass;
class TransmitEngine;
class StatusLine;

namespace servosetup {

class EngineServoBus;
class ServoDirRun;

class ServoProgramWindow : public QDialog, public dazaRorirUtil::QuitQuestion {
    Q_OBJECT
public:
    explicit ServoProgramWindow(TransmitEngine& engine, QWidget* parent = nullptr);
    ~ServoProgramWindow() override;

    // A new window, shown modally; returns when it has closed.
    static void ShowModal(TransmitEngine& engine, QWidget* parent = nullptr);

    ServoDirRun& run() { return *mRun; }

    MyPicBtnClass* ReadCnv = nullptr;
    MyPicBtnClass* WriteCnv = nullptr;
    QLabel* ReadST = nullptr;
    QLabel* WriteST = nullptr;
    QComboBox* PopupMenu1 = nullptr;
    std::array<QCheckBox*, 24> Rdir{};
    std::array<QLabel*, 24> Rnum{};
    QProgressBar* StepBar = nullptr;
    QProgressBar* StepCar = nullptr;
    QLabel* StepMsgST = nullptr;
    StatusLine* MsgST = nullptr;
    QPushButton* CancelPB = nullptr;

    void reject() override;  // Escape and the close box end like Close

    // --- QuitQuestion: directions changed but not written ---
    Answer AskBeforeQuit() override;
    bool ApplyQuitAnswer(Answer answer) override;
    void QuitStopped() override { mQuitAnswered = false; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    void showRow(int i);
    void EnableDisableButton();
    void finish();
    // True when the window may close now; changed directions not written
    // are asked about first (a Write closes the window once written).
    bool mayClose();
    void writeThenClose();

    TransmitEngine& mEngine;
    std::unique_ptr<EngineServoBus> mBus;
    std::unique_ptr<ServoDirRun> mRun;
    bool mFinished = false;
    bool mCloseAfterWrite = false;
    bool mQuitAnswered = false;  // the quit's question answered: the close asks nothing
};

}  // namespace servosetup
