#pragma once
// A speech engine that records what it is asked to say, for the speech tests.
#include <QPair>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "app/core/PreferClass.h"
#include "gamepad/rbPadModule.h"
#include "simpanels/SpeechQOR.h"

struct SpokenLog {
    std::vector<QPair<QString, int>> said;  // text and voice
};

class RecordingSpeechEngine : public simpanels::SpeechEngine {
public:
    RecordingSpeechEngine(std::shared_ptr<SpokenLog> log, QStringList voices, bool available = true)
        : mLog(std::move(log)), mVoices(std::move(voices)), mAvailable(available) {}
    bool Available() const override { return mAvailable; }
    QStringList VoiceNames() const override { return mVoices; }
    void Speak(const QString& text, int voice) override { mLog->said.push_back({text, voice}); }

private:
    std::shared_ptr<SpokenLog> mLog;
    QStringList mVoices;
    bool mAvailable;
};

// Installs a recording engine for every new speech object, a fresh shared
// object slot, an empty mailbox and settings that write into a temporary folder.
struct SpeechFixture {
    std::shared_ptr<SpokenLog> log = std::make_shared<SpokenLog>();
    QTemporaryDir dir;
    explicit SpeechFixture(QStringList voices = {QStringLiteral("kal"), QStringLiteral("slt")}, bool available = true) {
        simpanels::SetSpeechEngineFactory([log = log, voices, available] {
            return std::make_unique<RecordingSpeechEngine>(log, voices, available);
        });
        simpanels::SpeechModule::gSpeech.reset();
        rbPadModule::ResetForTests();
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>(dazaRorirUtil::PreferClass::DefaultsOnly{});
        dazaRorirUtil::gPref->mFile = dir.filePath(QStringLiteral("KV7Basic.Pref"));
    }
    ~SpeechFixture() {
        simpanels::SetSpeechEngineFactory(nullptr);
        simpanels::SpeechModule::gSpeech.reset();
        dazaRorirUtil::gPref.reset();
    }
    QStringList SettingsFileLines() const {
        QFile f(dazaRorirUtil::gPref->mFile);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }
    // The value line after a key line of the settings file, or "" when absent.
    QString SettingAfter(const QString& key) const {
        const QStringList lines = SettingsFileLines();
        const int i = lines.indexOf(key);
        return i >= 0 && i + 1 < lines.size() ? lines.at(i + 1) : QString();
    }
};
