/*
 * Shows a small fixed-size panel of word buttons and a choice of speaking mode. A click on a word
 * goes to mLogic, which holds the state; ShowState then copies that state to the buttons, so the
 * handlers that change the logic call it afterwards. When a command word brings the logic to
 * Closing, a single-shot timer closes the panel, and closing destroys it. The speaking choice
 * takes another path: it is read and written through static functions of SpeechRecognitionLogic,
 * not through this panel's mLogic.
 */
#include "simpanels/gui/KVSpeechRecogWindow.h"

#include "simpanels/gui/FormControls.h"
#include "app/widgets/WindowFront.h"
#include "platform/Localization.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

namespace simpanels {

// QPointer turns null by itself when the window is destroyed, so after a close Existing() returns
// nullptr and Instance() builds a new panel.
QPointer<KVSpeechRecogWindow> KVSpeechRecogWindow::sInstance;

KVSpeechRecogWindow* KVSpeechRecogWindow::Instance() {
    if (!sInstance) {
        sInstance = new KVSpeechRecogWindow();
        sInstance->show();
    }
    // A run waits for the answer: a minimised panel comes back.
    ShowInFront(sInstance);
    return sInstance;
}

KVSpeechRecogWindow* KVSpeechRecogWindow::Existing() { return sInstance; }

// No close box: the panel closes after the word that ends remote control, or
// when the program quits.
KVSpeechRecogWindow::KVSpeechRecogWindow()
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowMinimizeButtonHint) {
    // The object made by Instance() has no parent to delete it; this attribute does so once the
    // close is accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(KV7_TEXT("KVSpeechRecogWindow.kTitle", "Speech Recognition"));
    setFixedSize(280, 160);

    // The buttons show the words as the robot hears them, in Japanese; each
    // help tag says what its word means.
    mDrenBB = MakeBevel(this, DrennixWord().caption, QRect(20, 14, 240, 30), 12);
    mDrenBB->setToolTip(KV7_TEXT("KVSpeechRecogWindow.kDrennixHelp", "Drennix (the robot's name)"));
    const QString meanings[9] = {
        KV7_TEXT("KVSpeechRecogWindow.kWalkHelp", "Walk"),
        KV7_TEXT("KVSpeechRecogWindow.kRightHelp", "To the right"),
        KV7_TEXT("KVSpeechRecogWindow.kLeftHelp", "To the left"),
        KV7_TEXT("KVSpeechRecogWindow.kBackHelp", "Step back"),
        KV7_TEXT("KVSpeechRecogWindow.kHelloHelp", "Hello"),
        KV7_TEXT("KVSpeechRecogWindow.kByeHelp", "Bye-bye"),
        KV7_TEXT("KVSpeechRecogWindow.kDanceHelp", "Dance"),
        KV7_TEXT("KVSpeechRecogWindow.kPushUpsHelp", "Push-ups"),
        KV7_TEXT("KVSpeechRecogWindow.kRemoconHelp", "Remote control"),
    };
    // Three columns by three rows, filled row by row: word 5 lands in column 2, row 1, at x 180, y
    // 71. The index must mean the same word in meanings, CommandWords() and mRcgBB, because
    // RcgBB_Action passes it on to ClickWord.
    for (int i = 0; i < 9; ++i) {
        mRcgBB[size_t(i)] = MakeBevel(this, CommandWords()[size_t(i)].caption,
                                      QRect(20 + 80 * (i % 3), 47 + 24 * (i / 3), 80, 24), 11);
        mRcgBB[size_t(i)]->setToolTip(meanings[i]);
    }
    const struct { QString caption; QRect geometry; } radios[3] = {
        {QStringLiteral("OFF"), QRect(35, 131, 50, 20)},
        {KV7_TEXT("KVSpeechRecogWindow.kSpeech", "Speech"), QRect(91, 131, 70, 20)},
        {KV7_TEXT("KVSpeechRecogWindow.kRecognize", "Recognize"), QRect(166, 131, 80, 20)}};
    auto* group = new QButtonGroup(this);
    // A new panel shows the stored choice: the clicks follow it.
    const int stored = SpeechRecognitionLogic::StoredChoice();
    for (int k = 0; k < 3; ++k) {
        auto* rb = new QRadioButton(radios[k].caption, this);
        SetTextSize(rb, 11);
        rb->setGeometry(radios[k].geometry);
        rb->setChecked(k == stored);
        // Recognize can show as the stored choice but cannot be clicked.
        rb->setEnabled(k != kSpeechRecognize);
        group->addButton(rb, k);
        mSpeechRB[size_t(k)] = rb;
    }
    if (stored < kSpeechOff || stored > kSpeechRecognize) {
        group->setExclusive(false);  // exclusive groups always keep one button checked
        for (QRadioButton* rb : mSpeechRB) rb->setChecked(false);
        group->setExclusive(true);
    }
    mCloseTimer.setSingleShot(true);
    mCloseTimer.setInterval(kCloseDelayMs);
    ShowState();

    connect(mDrenBB, &QPushButton::clicked, this, &KVSpeechRecogWindow::DrenBB_Action);
    for (int i = 0; i < 9; ++i) connect(mRcgBB[size_t(i)], &QPushButton::clicked, this, [this, i] { RcgBB_Action(i); });
    // idClicked reports user clicks, not setChecked, so showing the stored choice does not write
    // it back. The id is the k given to addButton.
    connect(group, &QButtonGroup::idClicked, this, &KVSpeechRecogWindow::SpeechRB_Action);
    connect(&mCloseTimer, &QTimer::timeout, this, &KVSpeechRecogWindow::CloseTimer_Action);
}

QPushButton* KVSpeechRecogWindow::RcgBB(int i) const { return i >= 0 && i < 9 ? mRcgBB[size_t(i)] : nullptr; }
QRadioButton* KVSpeechRecogWindow::SpeechRB(int k) const { return k >= 0 && k < 3 ? mSpeechRB[size_t(k)] : nullptr; }

void KVSpeechRecogWindow::ShowState() {
    mDrenBB->setEnabled(mLogic.NameEnabled());
    for (QPushButton* b : mRcgBB) b->setEnabled(mLogic.WordsEnabled());
}

void KVSpeechRecogWindow::DrenBB_Action() {
    mLogic.ClickName();
    ShowState();
}

void KVSpeechRecogWindow::RcgBB_Action(int i) {
    mLogic.ClickWord(i);
    ShowState();
    // The 500 ms keep the panel on screen, showing its last state, before it goes.
    if (mLogic.state() == SpeechRecognitionLogic::State::Closing) mCloseTimer.start();
}

void KVSpeechRecogWindow::SpeechRB_Action(int k) { SpeechRecognitionLogic::ChooseSpeaking(k); }

void KVSpeechRecogWindow::CloseTimer_Action() { close(); }

}  // namespace simpanels
