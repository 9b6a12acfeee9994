// The speech-recognition panel's window, and speaking through the system's engine.
#include <QApplication>
#include <QWindow>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../SpeechFake.h"
#include "simpanels/gui/KVSpeechRecogWindow.h"
#include "simpanels/gui/QtSpeechEngine.h"

using namespace simpanels;

namespace {
// Clicks as the user does, so the window's own connections are what is tested.
void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// A deferred delete waits for the event loop, which these tests do not run between steps, so it is
// sent here at once. Without it a later Instance() could still meet the panel that was just
// closed. With no panel open nothing is closed.
void CloseAnyPanel() {
    if (KVSpeechRecogWindow* w = KVSpeechRecogWindow::Existing()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

TEST(SpeechPanelTest, FormAndStoredChoiceShown) {
    // The three radio buttons stand for 0, 1 and 2. A stored 7 matches none of them, so the check
    // on each k expects all three to be off.
    for (int stored : {0, 1, 2, 7}) {
        SpeechFixture fx;
        dazaRorirUtil::gPref->mSpeechRecognitionONOFF = stored;
        KVSpeechRecogWindow* w = KVSpeechRecogWindow::Instance();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->size(), QSize(280, 160));
        EXPECT_EQ(w->windowTitle(), "Speech Recognition");
        EXPECT_EQ(w->DrenBB()->geometry(), QRect(20, 14, 240, 30));
        EXPECT_EQ(w->RcgBB(4)->geometry(), QRect(100, 71, 80, 24));
        EXPECT_EQ(w->RcgBB(8)->text(), "リモコン");
        // The word buttons have indexes 0 to 8 and the radio buttons 0 to 2; one past either end
        // gives null instead of a bad pointer.
        EXPECT_EQ(w->RcgBB(9), nullptr);
        EXPECT_EQ(w->SpeechRB(3), nullptr);
        EXPECT_TRUE(w->DrenBB()->isEnabled());
        for (int i = 0; i < 9; ++i) EXPECT_FALSE(w->RcgBB(i)->isEnabled());
        EXPECT_FALSE(w->SpeechRB(2)->isEnabled());
        for (int k = 0; k < 3; ++k) EXPECT_EQ(w->SpeechRB(k)->isChecked(), k == stored) << stored << " " << k;
        // Making the panel writes nothing and makes no speech object.
        EXPECT_TRUE(fx.SettingsFileLines().isEmpty());
        // Even a stored 1 makes no speech object when the panel opens; one first appears when
        // speech is needed.
        EXPECT_FALSE(SpeechModule::gSpeech);
        if (stored == 1) {
            QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
            w->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/speech_panel.png"));
        }
        CloseAnyPanel();
    }
}

// The word buttons showed their Japanese words only: a user who reads no
// Japanese learns each word's meaning from its help tag.
TEST(SpeechPanelTest, EachWordButtonTellsItsMeaningInItsHelpTag) {
    SpeechFixture fx;
    KVSpeechRecogWindow* w = KVSpeechRecogWindow::Instance();
    QList<QAbstractButton*> words{w->DrenBB()};
    for (int i = 0; i < 9; ++i) words << w->RcgBB(i);
    QStringList tags;
    for (QAbstractButton* b : words) {
        const QString tag = b->toolTip();
        EXPECT_FALSE(tag.trimmed().isEmpty()) << b->text().toStdString();
        // Kana and kanji lie above U+3000, so a tag that repeats the Japanese word fails here.
        for (const QChar c : tag) EXPECT_LT(c.unicode(), 0x3000) << b->text().toStdString() << ": " << tag.toStdString();
        tags << tag;
    }
    // Ten tags go in, one from DrenBB and nine from the word buttons; two words sharing a meaning
    // would leave fewer than 10.
    tags.removeDuplicates();
    EXPECT_EQ(tags.size(), 10) << "each word its own meaning";
    EXPECT_EQ(w->RcgBB(0)->toolTip(), "Walk");
    CloseAnyPanel();
}

// The panel once had no minimise box, and a close box it should not have.
TEST(SpeechPanelTest, PanelHasAMinimiseBoxAndNoZoomOrCloseBox) {
    SpeechFixture fx;
    KVSpeechRecogWindow* w = KVSpeechRecogWindow::Instance();
    // windowHandle() is null until the native window exists, so the flags can be read only after
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const Qt::WindowFlags asked = w->windowHandle()->flags();
    EXPECT_TRUE(asked.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(asked.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(asked.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(asked.testFlag(Qt::CustomizeWindowHint)) << "only the boxes asked for";
    // The window type is a value spread over several bits, not one flag, so it is compared under
    // the mask; testFlag could match another type that shares those bits.
    EXPECT_EQ(asked & Qt::WindowType_Mask, Qt::Tool) << "still a floating panel";
    w->showMinimized();
    EXPECT_TRUE(w->isMinimized());
    w->showNormal();
    EXPECT_TRUE(w->DrenBB()->isEnabled()) << "minimising changes no button";
    CloseAnyPanel();
}

TEST(SpeechPanelTest, ClicksPostSpeakAndRemoconCloses) {
    SpeechFixture fx;
    dazaRorirUtil::gPref->mSpeechRecognitionONOFF = 1;
    KVSpeechRecogWindow* w = KVSpeechRecogWindow::Instance();
    EXPECT_EQ(KVSpeechRecogWindow::Instance(), w);  // one panel
    Click(w->DrenBB());
    // DrenBB posts 127 and a word button posts 129 plus its index: 4 gives 133 here and 8 gives
    // 137 below.
    EXPECT_EQ(rbPadModule::GetResultValue(), 127);
    // DrenBB and the words take turns: a click on DrenBB turns it off and the words on, and a
    // click on a word turns them back.
    EXPECT_FALSE(w->DrenBB()->isEnabled());
    EXPECT_TRUE(w->RcgBB(0)->isEnabled());
    Click(w->RcgBB(4));
    EXPECT_EQ(rbPadModule::GetResultValue(), 133);
    EXPECT_TRUE(w->DrenBB()->isEnabled());
    EXPECT_FALSE(w->RcgBB(4)->isEnabled());
    Click(w->DrenBB());
    Click(w->RcgBB(8));
    // The 127 from the DrenBB click just before was never read, so the later post has taken its
    // place.
    EXPECT_EQ(rbPadModule::GetResultValue(), 137);
    EXPECT_FALSE(w->DrenBB()->isEnabled());
    EXPECT_FALSE(w->RcgBB(0)->isEnabled());
    EXPECT_TRUE(w->CloseTimer()->isActive());
    EXPECT_EQ(w->CloseTimer()->interval(), 500);
    // QPointer turns null when the panel is deleted, which shows that the timer removed it and did
    // not merely hide it. The long limit allows for a slow machine; the wait ends as soon as the
    // panel is gone.
    QPointer<KVSpeechRecogWindow> old(w);
    EXPECT_TRUE(QTest::qWaitFor([&] { return old.isNull(); }, 20000));
    // Four clicks spoke, in order DrenBB, word 4, DrenBB, word 8, so entry 1 belongs to word 4.
    EXPECT_EQ(fx.log->said.size(), 4u);
    EXPECT_EQ(fx.log->said.at(1).first, "Con Nitch Wa");
    // The next request makes a fresh panel.
    KVSpeechRecogWindow* fresh = KVSpeechRecogWindow::Instance();
    EXPECT_TRUE(fresh->DrenBB()->isEnabled());
    EXPECT_FALSE(fresh->RcgBB(0)->isEnabled());
    CloseAnyPanel();
}

TEST(SpeechPanelTest, RadioWritesSettingsAndCloseBoxPostsNothing) {
    SpeechFixture fx;
    KVSpeechRecogWindow* w = KVSpeechRecogWindow::Instance();
    Click(w->SpeechRB(0));
    EXPECT_EQ(fx.SettingAfter("SpeechRecognitionONOFF"), "0");
    EXPECT_FALSE(SpeechModule::gSpeech);
    // With speech off the click says nothing but still enables the words, which the click on word
    // 2 below depends on.
    Click(w->DrenBB());
    EXPECT_TRUE(fx.log->said.empty());
    Click(w->SpeechRB(1));
    EXPECT_EQ(fx.SettingAfter("SpeechRecognitionONOFF"), "1");
    EXPECT_TRUE(SpeechModule::gSpeech);
    Click(w->RcgBB(2));
    EXPECT_EQ(fx.log->said, (std::vector<QPair<QString, int>>{{"He dahlia ", 1}}));
    EXPECT_EQ(rbPadModule::GetResultValue(), 131);
    // Reading takes the value away: a second read gives -1 until something new is posted. The read
    // after closing relies on this to show that closing posted nothing.
    EXPECT_EQ(rbPadModule::GetResultValue(), -1);
    CloseAnyPanel();  // the close box
    EXPECT_EQ(rbPadModule::GetResultValue(), -1);
    EXPECT_EQ(KVSpeechRecogWindow::Existing(), nullptr);
}

TEST(SpeechPanelTest, SystemEngineSmoke) {
    SpeechQOR s(MakeQtSpeechEngine());
    if (!s.mAvailable) GTEST_SKIP() << "no speech engine on this machine";
    EXPECT_GE(s.mVoiceCount, 1);
    const QString name = s.GetVoiceName(1);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_NE(name, "?");
    s.SpeechString("Hello_robot");
    // Keeps the event loop running briefly, so the engine can act on the request before s is
    // destroyed.
    QTest::qWait(50);
}
