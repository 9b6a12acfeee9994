// The Japanese program does not mix its languages within one window: a
// window or dialog that shows Japanese shows no English caption, help tag,
// title, menu item or pop-up entry.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <algorithm>

#include "app/windows/ProgramWindows.h"
#include "app/windows/WindowRules.h"
#include "link/tools/TestCommands.h"
#include "model3d/robo3D.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"
#include "prefswindow/CommonSession.h"

using namespace programwindows;
using windowrules::EnglishTexts;
using windowrules::JapaneseTexts;

namespace {

// Runs with LANG=ja_JP.UTF-8: the program takes its language from the
// user's locale, as it starts.
class JapaneseTextsTest : public ProgramWindowsTest {
public:
    void SetUp() override {
        ASSERT_EQ(platform::Localization::language().toStdString(), "ja");
        ProgramWindowsTest::SetUp();
    }
    // Data shown as it is stored, in no language of the program's.
    static QSet<QString> Names() {
        QSet<QString> names;
        for (const QString& f : QFontDatabase::families()) names << f;
        names << QStringLiteral("System");  // the font choice that stands for the system's
        for (const QString& r : robo3D::gRoboName) names << r;
        for (const QString& floor : prefswindow::BuiltInFloorRows()) names << floor;
        for (const QString& placeholder : linktools::PlaceholderWords()) names << placeholder;
        names << QStringLiteral("Gxx");  // any motor group, as the Command Test writes it
        return names;
    }
    static QStringList Mixed(QWidget* w, const QString& name) {
        const QStringList japanese = JapaneseTexts(w), english = EnglishTexts(w, Names());
        QStringList found;
        if (japanese.isEmpty()) return found;  // wholly English: none of it translated
        for (const QString& e : english) found << name + QStringLiteral(": ") + e;
        return found;
    }
};

// A message box is one dialog: its title, texts and buttons.
QStringList MixedMessages() {
    QStringList found;
    for (const platform::MessageRequest& m : platform::recordingUiSink().messages) {
        QStringList texts = {m.title, m.message, m.explanation, m.actionCaption, m.cancelCaption, m.alternateCaption};
        texts.removeAll(QString());
        const bool japanese = std::any_of(texts.begin(), texts.end(), windowrules::HasJapanese);
        const bool english =
            std::any_of(texts.begin(), texts.end(), [](const QString& t) { return windowrules::HoldsEnglishWords(t); });
        if (japanese && english) found << QStringLiteral("message: ") + texts.join(QStringLiteral(" | "));
    }
    return found;
}

TEST_F(JapaneseTextsTest, NoWindowOfTheJapaneseProgramMixesJapaneseAndEnglish) {
    QStringList found = OpenEveryWindow(Mixed) + MixedMessages();
    EXPECT_TRUE(found.isEmpty()) << Lines(found);
}

// Qt's own file dialog showed its buttons and columns in English under the
// program's Japanese title.
TEST_F(JapaneseTextsTest, TheFileDialogIsJapaneseToo) {
    QWidget* p = palette();
    ASSERT_NE(p, nullptr);
    const QStringList found =
        Open(QStringLiteral("Open"), Menu(p, QStringLiteral("FileOpen")), [](QWidget* w, const QString& name) {
            QStringList f = Mixed(w, name);
            if (!qobject_cast<QFileDialog*>(w)) f << name + QStringLiteral(": no file dialog");
            if (JapaneseTexts(w).isEmpty()) f << name + QStringLiteral(": not translated");
            return f;
        });
    EXPECT_TRUE(found.isEmpty()) << Lines(found);
}

TEST(JapaneseStartUp, TheSplashAndTheDisclaimerAreWhollyJapanese) {
    ASSERT_EQ(platform::Localization::language().toStdString(), "ja");
    QStringList found;
    const StartUpSeen seen = LookAtStartUpWindows([&](QWidget* w, const QString& name) {
        if (JapaneseTexts(w).isEmpty()) found << name + QStringLiteral(": not translated");
        found += JapaneseTextsTest::Mixed(w, name);
    });
    EXPECT_TRUE(seen.splash && seen.disclaimer);
    EXPECT_TRUE(found.isEmpty()) << Lines(found);
}

}  // namespace
