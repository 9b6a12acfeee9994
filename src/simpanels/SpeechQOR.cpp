/*
 * Speaks text through an engine obtained from an installed factory, and stays silent when there is
 * none. The shared object is built on first use and keeps its engine, so the factory must be
 * installed before that; a later one reaches only objects made afterwards. SetVoice decides
 * whether and with which voice SpeechString speaks.
 */
#include "simpanels/SpeechQOR.h"

#include <exception>

#include "platform/Log.h"

namespace simpanels {

namespace {
const QString kClassName = QStringLiteral("SpeechQOR");

// A function-local static exists from its first use, so installing a factory does not depend on
// the order of static initialisation.
SpeechEngineFactory& Factory() {
    static SpeechEngineFactory factory;
    return factory;
}
}  // namespace

void SetSpeechEngineFactory(SpeechEngineFactory factory) { Factory() = std::move(factory); }

SpeechQOR::SpeechQOR() : SpeechQOR(Factory() ? Factory()() : nullptr) {}

SpeechQOR::SpeechQOR(std::unique_ptr<SpeechEngine> engine) : mSpeechMac(std::move(engine)) {
    mVoiceTarget = 1;
    mAvailable = mSpeechMac && mSpeechMac->Available();
    if (mAvailable) mVoiceCount = int(mSpeechMac->VoiceNames().size());
    // Sets mVoiceCh for voice 1. An engine with no voices leaves it at 0, which keeps SpeechString
    // silent.
    SetVoice(mVoiceTarget);
}

void SpeechQOR::SpeechString(const QString& text) {
    if (!mAvailable || mVoiceTarget <= 0 || mVoiceCh <= 0) return;
    QString spoken = text;
    spoken.replace(QLatin1Char('_'), QLatin1Char(' '));
    mSpeechMac->Speak(spoken, mVoiceCh);
}

QString SpeechQOR::GetVoiceName(int n) const {
    if (!mAvailable) return QString();
    const QStringList names = mSpeechMac->VoiceNames();
    if (n < 1 || n > names.size()) return QStringLiteral("?");
    return names.at(n - 1);
}

void SpeechQOR::SetVoice(int n) {
    if (!mAvailable) return;
    if (n <= 0) {
        // Off; the voice stays set up for the next choice above 0.
        mVoiceTarget = n;
        return;
    }
    // Both voice fields stay as they were, so an unknown voice chosen while speech is off leaves
    // it off.
    if (n > mSpeechMac->VoiceNames().size()) {
        platform::Log::error(QStringLiteral("SetVoice"), kClassName, QStringLiteral("no voice %1").arg(n));
        return;
    }
    mVoiceTarget = n;
    mVoiceCh = n;
}

namespace SpeechModule {

std::unique_ptr<SpeechQOR> gSpeech;

SpeechQOR& Shared() {
    if (!gSpeech) gSpeech = std::make_unique<SpeechQOR>();
    return *gSpeech;
}

void Speech(const QString& text) {
    try {
        // Shared is called inside the try because making the engine can throw as well.
        Shared().SpeechString(text);
    } catch (const std::exception& e) {
        platform::Log::error(QStringLiteral("Speech"), QStringLiteral("SpeechModule"), QString::fromUtf8(e.what()));
    } catch (...) {
        platform::Log::error(QStringLiteral("Speech"), QStringLiteral("SpeechModule"));
    }
}

}  // namespace SpeechModule

}  // namespace simpanels
