#pragma once
// The speech-recognition panel: the robot's name and nine command words
// whose clicks hand the running program the recognition unit's answers, and
// the speaking choice. One panel at a time, destroyed when it closes.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>

#include "simpanels/SpeechRecognition.h"

class QPushButton;
class QRadioButton;

namespace simpanels {

class KVSpeechRecogWindow : public QWidget {
    Q_OBJECT
public:
    // The open panel, or a new one, shown.
    static KVSpeechRecogWindow* Instance();
    // The open panel or none.
    static KVSpeechRecogWindow* Existing();

    QPushButton* DrenBB() const { return mDrenBB; }
    // nullptr outside 0..8 / 0..2.
    QPushButton* RcgBB(int i) const;
    QRadioButton* SpeechRB(int k) const;
    QTimer* CloseTimer() { return &mCloseTimer; }

    void DrenBB_Action();
    void RcgBB_Action(int i);
    void SpeechRB_Action(int k);
    void CloseTimer_Action();

    static constexpr int kCloseDelayMs = 500;

private:
    KVSpeechRecogWindow();
    void ShowState();

    SpeechRecognitionLogic mLogic;
    QPushButton* mDrenBB = nullptr;
    std::array<QPushButton*, 9> mRcgBB{};
    std::array<QRadioButton*, 3> mSpeechRB{};
    QTimer mCloseTimer;
    static QPointer<KVSpeechRecogWindow> sInstance;
};

}  // namespace simpanels
