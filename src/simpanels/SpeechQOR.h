#pragma once
// The program's one text-to-speech object: whether speech can be used, the
// voices, the chosen voice, and speaking with "_" read as a blank. It speaks
// through a small engine interface; the program installs the system's
// engine at start-up, tests a recording fake.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace simpanels {

class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // The engine exists and can speak.
    virtual bool Available() const = 0;
    // The voices' names in the engine's order; voice n is entry n - 1.
    virtual QStringList VoiceNames() const = 0;
    // Starts speaking; a new text replaces one still spoken.
    virtual void Speak(const QString& text, int voice) = 0;
};

using SpeechEngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;
// The engine every new SpeechQOR gets; without one, speech is unavailable.
void SetSpeechEngineFactory(SpeechEngineFactory factory);

class SpeechQOR {
public:
    // With the installed engine; voice 1 chosen.
    SpeechQOR();
    explicit SpeechQOR(std::unique_ptr<SpeechEngine> engine);

    void SpeechString(const QString& text);
    // "" when speech is unavailable, "?" for a voice that does not exist.
    QString GetVoiceName(int n) const;
    // 0 or below turns speaking off; a voice that does not exist changes nothing.
    void SetVoice(int n);

    bool mAvailable = false;
    int mVoiceTarget = 1;
    int mVoiceCount = 0;

private:
    std::unique_ptr<SpeechEngine> mSpeechMac;
    int mVoiceCh = 0;  // the voice speaking is set up for; 0 before any could be
};

namespace SpeechModule {
// Made by the first who needs it, kept until the program ends.
extern std::unique_ptr<SpeechQOR> gSpeech;
// gSpeech, made when missing.
SpeechQOR& Shared();
// Speaks through the shared object; a failure of the engine is logged.
void Speech(const QString& text);
}  // namespace SpeechModule

}  // namespace simpanels
