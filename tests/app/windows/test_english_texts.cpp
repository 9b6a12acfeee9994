// The English program speaks English: no window or dialog it opens shows a
// Japanese caption, help tag, title, pop-up entry or field text, and no
// message it shows on the way holds one. The Japanese texts are those of the
// Japanese translation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/windows/ProgramWindows.h"
#include "app/windows/WindowRules.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

using namespace programwindows;
using windowrules::JapaneseTexts;

namespace {

// The check itself: each kind of text a window shows is read.
TEST(EnglishTextCheck, AJapaneseTextInAnyPlaceOfAWindowIsFound) {
    // Each row's `put` places one text in one spot of the given widget, and new children take that
    // widget as parent, so they go when it does. Filler texts are plain English: the help-tag
    // button reads "Play", and the combo box gets "1" first, so "しない" is its second entry and not
    // the one displayed. The last two rows hold no kana or kanji, just full-width forms ("２＆") or
    // a single U+3000 blank between English words.
    const struct {
        const char* place;
        std::function<void(QWidget*, const QString&)> put;
        const char* english;
        const char* japanese;
    } places[] = {
        {"caption", [](QWidget* w, const QString& t) { new QLabel(t, w); }, "Play", "再生"},
        {"button", [](QWidget* w, const QString& t) { new QPushButton(t, w); }, "Play", "再生"},
        {"help tag", [](QWidget* w, const QString& t) { (new QPushButton(QStringLiteral("Play"), w))->setToolTip(t); },
         "Whole note", "全音符"},
        {"title", [](QWidget* w, const QString& t) { w->setWindowTitle(t); }, "Zero point", "ゼロ点"},
        {"field", [](QWidget* w, const QString& t) { new QLineEdit(t, w); }, "none", "しない"},
        {"pop-up entry", [](QWidget* w, const QString& t) { (new QComboBox(w))->addItems({QStringLiteral("1"), t}); },
         "none", "しない"},
        {"menu item", [](QWidget* w, const QString& t) { (new QMenu(w))->addAction(t); }, "Play", "再生"},
        {"full-width forms", [](QWidget* w, const QString& t) { new QLabel(t, w); }, "2 & 3", "２＆3"},
        {"wide blank", [](QWidget* w, const QString& t) { new QLabel(t, w); }, "present angle", "present\u3000angle"},
    };
    // Every row gets two fresh widgets, so a text from one row or language can't count in another.
    // Neither is shown before it is read.
    for (const auto& p : places) {
        SCOPED_TRACE(p.place);
        QWidget english;
        p.put(&english, QString::fromUtf8(p.english));
        EXPECT_TRUE(JapaneseTexts(&english).isEmpty()) << Lines(JapaneseTexts(&english));
        QWidget japanese;
        p.put(&japanese, QString::fromUtf8(p.japanese));
        // Exactly one: 0 means the place is not read, 2 that the same text is reported twice.
        EXPECT_EQ(JapaneseTexts(&japanese).size(), 1) << Lines(JapaneseTexts(&japanese));
    }
}

class EnglishTextsTest : public ProgramWindowsTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that whatever it builds is already built in English.
        platform::Localization::setLanguage(QStringLiteral("en"));
        ProgramWindowsTest::SetUp();
    }
    void TearDown() override {
        ProgramWindowsTest::TearDown();
        // The language is a static setting that outlives the fixture; without this reset, the test
        // that switches to "ja" would pass Japanese on to later tests in the same process.
        platform::Localization::setLanguage(QStringLiteral("en"));
    }
    // Has the form of a look that OpenEveryWindow calls with a window and its name; the name is
    // prefixed so a failure tells which window held the text.
    static QStringList Japanese(QWidget* w, const QString& name) {
        QStringList found;
        for (const QString& f : JapaneseTexts(w)) found << name + QStringLiteral(": ") + f;
        return found;
    }
};

TEST_F(EnglishTextsTest, NoWindowOrMessageOfTheEnglishProgramShowsJapaneseText) {
    // Runs first, because the messages read below are those the sink has recorded by then.
    QStringList found = OpenEveryWindow(Japanese);
    for (const platform::MessageRequest& m : platform::recordingUiSink().messages)
        for (const QString& t : {m.message, m.explanation, m.title, m.actionCaption, m.cancelCaption, m.alternateCaption})
            if (windowrules::HasJapanese(t)) found << QStringLiteral("message \"") + t + QLatin1Char('"');
    EXPECT_TRUE(found.isEmpty()) << Lines(found);
}

// The texts the English program now shows in English are the translation's.
TEST_F(EnglishTextsTest, TheJapaneseProgramShowsTheJapaneseHelpTags) {
    // SetUp has just chosen English, so the switch must come before the music window is opened.
    platform::Localization::setLanguage(QStringLiteral("ja"));
    QWidget* p = palette();
    ASSERT_NE(p, nullptr);
    // Menu only returns the command; the trailing call runs it.
    Menu(p, QStringLiteral("EditMusic"))();
    MusicWindow* music = MusicWindow::instance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(music));
    EXPECT_EQ(music->PushButton1->toolTip(), QStringLiteral("再生"));
    EXPECT_EQ(music->ApplyPB->toolTip(), QStringLiteral("ソースコードに追加する..."));
    EXPECT_EQ(music->LenBB[1]->toolTip(), QStringLiteral("全音符"));
    EXPECT_EQ(music->LenBB[10]->toolTip(), QStringLiteral("Pまたは,"));
    music->close();
}

}  // namespace
