/*
 * Runs the panel's cycle: the name click opens the word buttons, and a word click returns to the
 * name or closes. Clicks that do not fit the current state are ignored, so one name click admits
 * one word. Clicking the name and then word 0 posts 127 and 129; word 8 posts 137 and ends in
 * Closing, after which neither click does anything.
 */
#include "simpanels/SpeechRecognition.h"

#include "app/core/PreferClass.h"
#include "gamepad/rbPadModule.h"
#include "simpanels/SpeechQOR.h"

namespace simpanels {

const SpeechWord& DrennixWord() {
    static const SpeechWord w{QStringLiteral("ドレニクス"), 127, QStringLiteral("Drennix")};
    return w;
}

const std::array<SpeechWord, 9>& CommandWords() {
    // The order matters: callers pick words by index, and kRemoconWord must stay the index of the
    // closing word.
    static const std::array<SpeechWord, 9> words{{
        {QStringLiteral("歩け"), 129, QStringLiteral("R Rukey")},
        {QStringLiteral("右へ"), 130, QStringLiteral("Me Gear")},
        {QStringLiteral("左へ"), 131, QStringLiteral("He dahlia ")},  // the blank is part of the sound
        {QStringLiteral("さがれ"), 132, QStringLiteral("Saga Ray")},
        {QStringLiteral("こんにちは"), 133, QStringLiteral("Con Nitch Wa")},
        {QStringLiteral("バイバイ"), 134, QStringLiteral("Bye-Bye")},
        {QStringLiteral("ダンス"), 135, QStringLiteral("Dance")},
        {QStringLiteral("腕立て"), 136, QStringLiteral("Woo Day Tatay")},
        {QStringLiteral("リモコン"), 137, QStringLiteral("Remocon")},
    }};
    return words;
}

int SpeechRecognitionLogic::StoredChoice() { return dazaRorirUtil::Pref().mSpeechRecognitionONOFF; }

void SpeechRecognitionLogic::SpeakWhenChosen(const QString& text) {
    // The preference is read at each click, so a changed choice counts from the next one.
    if (StoredChoice() == kSpeechOn) SpeechModule::Speech(text);
}

void SpeechRecognitionLogic::ClickName() {
    if (mState != State::WaitingForName) return;
    rbPadModule::SetResult(DrennixWord().code);
    mState = State::WaitingForWord;
    SpeakWhenChosen(DrennixWord().spoken);
}

void SpeechRecognitionLogic::ClickWord(int i) {
    if (mState != State::WaitingForWord || i < 0 || i >= int(CommandWords().size())) return;
    const SpeechWord& w = CommandWords()[size_t(i)];
    rbPadModule::SetResult(w.code);
    mState = i == kRemoconWord ? State::Closing : State::WaitingForName;
    SpeakWhenChosen(w.spoken);
}

void SpeechRecognitionLogic::ChooseSpeaking(int k) {
    if (k < kSpeechOff || k > kSpeechRecognize) return;
    // Made before the choice is stored, so if making it throws, the old setting remains.
    if (k == kSpeechOn) SpeechModule::Shared();
    dazaRorirUtil::PreferClass& pref = dazaRorirUtil::Pref();
    pref.mSpeechRecognitionONOFF = k;
    pref.WriteData();
}

}  // namespace simpanels
