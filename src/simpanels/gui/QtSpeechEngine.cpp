/*
 * Speaks text through Qt's speech synthesis behind the SpeechEngine interface. The voice list is
 * read once at construction, and VoiceNames and Speak both work from it, so a voice number keeps
 * its meaning for the engine's life. InstallQtSpeechEngine registers the maker function, not a
 * ready engine.
 */
#include "simpanels/gui/QtSpeechEngine.h"

#include <QTextToSpeech>
#include <QVoice>

#include "platform/Log.h"

namespace simpanels {

namespace {
class QtSpeechEngine : public SpeechEngine {
public:
    QtSpeechEngine() {
        // mTts stays null here, which makes Available() false and Speak() do nothing.
        if (QTextToSpeech::availableEngines().isEmpty()) return;
        mTts = std::make_unique<QTextToSpeech>();
        if (mTts->state() == QTextToSpeech::Error) return;
        mVoices = mTts->availableVoices();
        // Without a sound device speaking ends in the error state; the
        // program goes on and the next text tries again.
        QObject::connect(mTts.get(), &QTextToSpeech::stateChanged, [](QTextToSpeech::State s) {
            if (s == QTextToSpeech::Error)
                platform::Log::error(QStringLiteral("Speak"), QStringLiteral("SpeechQOR"),
                                     QStringLiteral("the speech engine reported an error"));
        });
    }
    bool Available() const override { return mTts && mTts->state() != QTextToSpeech::Error; }
    QStringList VoiceNames() const override {
        QStringList names;
        for (const QVoice& v : mVoices) names << v.name();
        return names;
    }
    void Speak(const QString& text, int voice) override {
        // Voices count from 1 in the order of VoiceNames(): voice 1 is mVoices.at(0). An engine
        // that failed at construction has an empty list, so this check refuses whatever number
        // comes in.
        if (!mTts || voice < 1 || voice > mVoices.size()) return;
        const QVoice& v = mVoices.at(voice - 1);
        if (mTts->voice() != v) mTts->setVoice(v);
        if (mTts->state() == QTextToSpeech::Speaking) mTts->stop();
        mTts->say(text);
    }

private:
    std::unique_ptr<QTextToSpeech> mTts;
    QList<QVoice> mVoices;
};
}  // namespace

std::unique_ptr<SpeechEngine> MakeQtSpeechEngine() { return std::make_unique<QtSpeechEngine>(); }

void InstallQtSpeechEngine() { SetSpeechEngineFactory(&MakeQtSpeechEngine); }

}  // namespace simpanels
