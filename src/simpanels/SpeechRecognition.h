#pragma once
// The speech-recognition panel's logic: the robot's name and its nine
// command words, the result code and the spoken text of each, the cycle of
// name, word and closing, and the stored speaking choice. The panel's
// window turns clicks into these calls.
#include <QString>
#include <array>

namespace simpanels {

struct SpeechWord {
    QString caption;  // what the button shows
    int code;         // the result code the program receives
    QString spoken;   // the caption's sound for the system's voices
};

const SpeechWord& DrennixWord();
// The word buttons in order; word i posts 129 + i (no button posts 128).
const std::array<SpeechWord, 9>& CommandWords();
inline constexpr int kRemoconWord = 8;  // the word that ends the dialogue

// The speaking choices of the panel's radio buttons.
enum SpeechChoice { kSpeechOff = 0, kSpeechOn = 1, kSpeechRecognize = 2 };

class SpeechRecognitionLogic {
public:
    enum class State { WaitingForName, WaitingForWord, Closing };

    // Each click posts its code first, then speaks it when the stored choice
    // is Speech, so a failing voice never loses the program's answer.
    void ClickName();
    void ClickWord(int i);
    // Stores the choice and writes the settings at once; Speech makes the
    // shared speech object.
    static void ChooseSpeaking(int k);
    static int StoredChoice();

    State state() const { return mState; }
    bool NameEnabled() const { return mState == State::WaitingForName; }
    bool WordsEnabled() const { return mState == State::WaitingForWord; }

private:
    static void SpeakWhenChosen(const QString& text);
    State mState = State::WaitingForName;
};

}  // namespace simpanels
