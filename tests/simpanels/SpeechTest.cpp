// The text-to-speech object over a recording engine, and the speech panel's logic.
#include <gtest/gtest.h>

#include <QFile>

#include "SpeechFake.h"
#include "platform/Log.h"
#include "simpanels/SpeechRecognition.h"

using namespace simpanels;
using Said = std::vector<QPair<QString, int>>;

TEST(SpeechQORTest, VoicesAndSpeakingTable) {
    SpeechFixture fx;
    // Each underscore becomes one space, so the double one leaves two spaces in the spoken text.
    SpeechModule::Speech("A_B__C");  // made on first use, voice 1 without any list filled
    EXPECT_EQ(fx.log->said, (Said{{"A B  C", 1}}));
    SpeechQOR& s = *SpeechModule::gSpeech;
    EXPECT_TRUE(s.mAvailable);
    EXPECT_EQ(s.mVoiceCount, 2);
    // Voice numbers start at 1. With an available engine, a number outside the list gives "?" as
    // its name.
    EXPECT_EQ(s.GetVoiceName(1), "kal");
    EXPECT_EQ(s.GetVoiceName(0), "?");
    EXPECT_EQ(s.GetVoiceName(3), "?");
    // Voice 0 means silence, both through the shared call and on the object itself, so the log
    // keeps its single entry.
    s.SetVoice(0);
    SpeechModule::Speech("silent");
    s.SpeechString("silent");
    EXPECT_EQ(fx.log->said.size(), 1u);
    s.SetVoice(2);
    s.SpeechString("plain");
    EXPECT_EQ(fx.log->said.back(), (QPair<QString, int>{"plain", 2}));
    // A voice that does not exist changes nothing and is logged.
    platform::Log::clear();
    // The rejected number leaves voice 2 in force, so later texts are still spoken with it.
    s.SetVoice(9);
    EXPECT_EQ(s.mVoiceTarget, 2);
    s.SpeechString("still two");
    EXPECT_EQ(fx.log->said.back().second, 2);
    EXPECT_EQ(platform::Log::lines().size(), 1);
    EXPECT_EQ(&SpeechModule::Shared(), &s);  // one shared object
}

TEST(SpeechQORTest, UnavailableEngineIsSilent) {
    SpeechFixture fx({QStringLiteral("kal")}, false);
    SpeechQOR s;
    EXPECT_FALSE(s.mAvailable);
    // The engine does list a voice, but an unavailable engine counts as having none; names come
    // back empty and SetVoice leaves the target at 1.
    EXPECT_EQ(s.mVoiceCount, 0);
    EXPECT_EQ(s.GetVoiceName(1), "");
    s.SetVoice(0);
    EXPECT_EQ(s.mVoiceTarget, 1);
    s.SpeechString("x");
    EXPECT_TRUE(fx.log->said.empty());
    SpeechQOR none(nullptr);  // no engine at all
    EXPECT_FALSE(none.mAvailable);
    none.SpeechString("x");
}

// The engine is available, yet the default target, voice 1, is not in its empty list, so the text
// never reaches Speak.
TEST(SpeechQORTest, MissingFirstVoiceStaysSilentUntilOneIsChosen) {
    SpeechFixture fx(QStringList{});
    SpeechQOR s;
    EXPECT_TRUE(s.mAvailable);
    s.SpeechString("x");
    EXPECT_TRUE(fx.log->said.empty());
}

TEST(SpeechRecognitionTest, WordTable) {
    EXPECT_EQ(DrennixWord().code, 127);
    EXPECT_EQ(DrennixWord().spoken, "Drennix");
    // The nine command words take the codes 129 to 137 in list order, so inserting or moving a
    // word changes the codes sent for others.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(CommandWords()[size_t(i)].code, 129 + i);
    // The spoken text is spelled for the voice and differs from the caption; its trailing space is
    // part of what the engine receives.
    EXPECT_EQ(CommandWords()[2].spoken, "He dahlia ");
    EXPECT_EQ(CommandWords()[4].caption, "こんにちは");
    EXPECT_EQ(CommandWords()[kRemoconWord].caption, "リモコン");
}

TEST(SpeechRecognitionTest, CycleCodesAndSpeakingByStoredChoice) {
    // Only a stored 1 speaks; 0 and 2 both stay silent, while the codes and the button states are
    // the same for all three.
    for (int stored : {1, 0, 2}) {
        SpeechFixture fx;
        // The fixture creates the settings object, so the choice can only be set after it.
        dazaRorirUtil::gPref->mSpeechRecognitionONOFF = stored;
        SpeechRecognitionLogic panel;
        EXPECT_TRUE(panel.NameEnabled());
        EXPECT_FALSE(panel.WordsEnabled());
        // A word clicked before the name is dropped and the mailbox stays at 0. The name opens the
        // words for one click, after which the name is needed again.
        panel.ClickWord(4);  // words are not live yet
        EXPECT_EQ(rbPadModule::GetResultValue(), 0);
        panel.ClickName();
        EXPECT_EQ(rbPadModule::GetResultValue(), 127);
        EXPECT_TRUE(panel.WordsEnabled());
        EXPECT_FALSE(panel.NameEnabled());
        panel.ClickWord(4);
        EXPECT_EQ(rbPadModule::GetResultValue(), 133);
        EXPECT_TRUE(panel.NameEnabled());
        panel.ClickName();
        panel.ClickWord(2);
        panel.ClickName();
        // This word is the last of the list, 129 + 8 = 137. It ends the cycle in the closing
        // state, where neither the name nor the words are enabled.
        panel.ClickWord(kRemoconWord);
        EXPECT_EQ(rbPadModule::GetResultValue(), 137);
        EXPECT_EQ(panel.state(), SpeechRecognitionLogic::State::Closing);
        EXPECT_FALSE(panel.NameEnabled() || panel.WordsEnabled());
        const Said expected = stored == 1 ? Said{{"Drennix", 1}, {"Con Nitch Wa", 1}, {"Drennix", 1},
                                                 {"He dahlia ", 1}, {"Drennix", 1}, {"Remocon", 1}}
                                          : Said{};
        EXPECT_EQ(fx.log->said, expected) << "stored " << stored;
        // The settings file is never created in this run, so reading it gives an empty list.
        EXPECT_TRUE(fx.SettingsFileLines().isEmpty()) << "clicks write no settings";
    }
}

TEST(SpeechRecognitionTest, FailingVoiceNeverLosesTheCode) {
    SpeechFixture fx;
    struct Throwing : SpeechEngine {
        bool Available() const override { return true; }
        QStringList VoiceNames() const override { return {"v"}; }
        void Speak(const QString&, int) override { throw std::runtime_error("no audio"); }
    };
    // The fixture has already installed its recording engine, so this must come after it and
    // before the first click creates the speech object. The fixture's destructor removes this
    // factory as well.
    SetSpeechEngineFactory([] { return std::make_unique<Throwing>(); });
    dazaRorirUtil::gPref->mSpeechRecognitionONOFF = 1;
    platform::Log::clear();
    SpeechRecognitionLogic panel;
    panel.ClickName();
    // The exception from Speak must not leave ClickName: the code is delivered, the words open as
    // usual, and the failure shows up only as one log line.
    EXPECT_EQ(rbPadModule::GetResultValue(), 127);
    EXPECT_TRUE(panel.WordsEnabled());
    ASSERT_EQ(platform::Log::lines().size(), 1);
    EXPECT_TRUE(platform::Log::lines().at(0).contains("no audio"));
}

TEST(SpeechRecognitionTest, ChoosingWritesTheSettingsAtOnce) {
    SpeechFixture fx;
    SpeechRecognitionLogic::ChooseSpeaking(kSpeechOff);
    EXPECT_EQ(fx.SettingAfter("SpeechRecognitionONOFF"), "0");
    // Switching speech off does not create the speech object; switching it on does, and a second
    // time keeps the same one.
    EXPECT_FALSE(SpeechModule::gSpeech);
    SpeechRecognitionLogic::ChooseSpeaking(kSpeechOn);
    EXPECT_EQ(fx.SettingAfter("SpeechRecognitionONOFF"), "1");
    ASSERT_TRUE(SpeechModule::gSpeech);
    const SpeechQOR* made = SpeechModule::gSpeech.get();
    SpeechRecognitionLogic::ChooseSpeaking(kSpeechOn);
    EXPECT_EQ(SpeechModule::gSpeech.get(), made);
    EXPECT_EQ(dazaRorirUtil::gPref->mSpeechRecognitionONOFF, 1);
}

TEST(SpeechRecognitionTest, FailedSettingsWriteKeepsTheChoiceInMemory) {
    SpeechFixture fx;
    // The folder does not exist, so the file cannot be opened for writing. The new choice must
    // still hold for the running program, with the failure logged.
    dazaRorirUtil::gPref->mFile = fx.dir.filePath("missing-folder/KV7Basic.Pref");
    platform::Log::clear();
    SpeechRecognitionLogic::ChooseSpeaking(kSpeechOff);
    EXPECT_EQ(dazaRorirUtil::gPref->mSpeechRecognitionONOFF, 0);
    EXPECT_FALSE(QFile::exists(dazaRorirUtil::gPref->mFile));
    EXPECT_FALSE(platform::Log::lines().isEmpty());
}
