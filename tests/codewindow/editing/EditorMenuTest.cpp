/*
 * Checks the editor's context menu, the queue of lines waiting to be recoloured, and the settings
 * read from default preferences. The menu is built from two flags, selection and paste, and its
 * texts can be turned back into commands. The queue is filled by single lines or by a pass over
 * the whole text that advances one tick at a time.
 */
#include "codewindow/editing/EditorMenu.h"
#include "codewindow/editing/RecolorQueue.h"

#include <gtest/gtest.h>

using namespace editing;

namespace {

QStringList texts(const QList<MenuEntry>& m) {
    QStringList t;
    for (const MenuEntry& e : m) t << e.text;
    return t;
}

TEST(ContextMenu, EntriesWithSelection) {
    const QList<MenuEntry> m = ContextMenuEntries(true, false);
    // The size is asserted first because the checks below read fixed positions up to 25.
    ASSERT_EQ(m.size(), 26);
    EXPECT_EQ(texts(m).count(QStringLiteral("-")), 8);
    EXPECT_EQ(m[0].text, QStringLiteral("Check Source Code"));
    EXPECT_EQ(m[4].text, QStringLiteral("Cut"));
    EXPECT_TRUE(m[4].enabled);
    EXPECT_FALSE(m[6].enabled);  // Paste follows the paste button
    EXPECT_EQ(m[8].text, QStringLiteral("Copy as HTML"));
    EXPECT_EQ(m[10].text, QStringLiteral("Move the motors to \"MOVE\" command data of the cursor line."));
    EXPECT_EQ(m[20].text, QStringLiteral("Motor All On"));
    EXPECT_EQ(m[21].text, QStringLiteral("Motor All Off"));
    EXPECT_EQ(m[25].text, QStringLiteral("Speech Selection..."));
}

TEST(ContextMenu, EntriesWithoutSelection) {
    const QList<MenuEntry> m = ContextMenuEntries(false, true);
    // Two fewer than with a selection: Copy as HTML and one separator are left out, so later
    // entries move up by two.
    ASSERT_EQ(m.size(), 24);
    EXPECT_EQ(texts(m).count(QStringLiteral("-")), 7);
    EXPECT_FALSE(m[4].enabled);
    EXPECT_FALSE(m[5].enabled);
    EXPECT_TRUE(m[6].enabled);
    EXPECT_FALSE(texts(m).contains(QStringLiteral("Copy as HTML")));
    EXPECT_EQ(m[8].command, MenuCommand::SendMoveData);
}

// The lookup ignores case. A text that matches no entry gives Separator, which thus also stands
// for "no command".
TEST(ContextMenu, TextsBackToCommands) {
    EXPECT_EQ(MenuCommandForText(QStringLiteral("motor all off")), MenuCommand::ServoAllOff);
    EXPECT_EQ(MenuCommandForText(QStringLiteral("Read and Paste G6A,B,C,D motors...")), MenuCommand::PasteG6ABCD);
    EXPECT_EQ(MenuCommandForText(QStringLiteral("nothing")), MenuCommand::Separator);
    EXPECT_EQ(ReadGroupOf(MenuCommand::PasteG6C), QStringLiteral("MOTOR G6C"));
}

// add() takes out every earlier copy and appends the line, while pushFront() leaves copies alone.
// So 5, 5, 3, 7 becomes 3, 7, 5 after add(5). A line already taken from the front can be added
// again.
TEST(RecolorQueue, AddRemovesCopiesFrontKeepsThem) {
    RecolorQueue q;
    q.add(3);
    q.pushFront(5);
    q.pushFront(5);
    q.add(7);
    EXPECT_EQ(q.lines(), (QList<int>{5, 5, 3, 7}));
    q.add(5);
    EXPECT_EQ(q.lines(), (QList<int>{3, 7, 5}));
    EXPECT_EQ(q.takeFront(), 3);
    q.add(3);
    EXPECT_EQ(q.lines(), (QList<int>{7, 5, 3}));
}

TEST(RecolorQueue, WholeTextPass) {
    RecolorQueue q;
    q.startPass(0, 3);
    EXPECT_TRUE(q.passTick());
    EXPECT_TRUE(q.passTick());
    EXPECT_TRUE(q.passTick());
    EXPECT_FALSE(q.passTick());
    EXPECT_EQ(q.lines(), (QList<int>{0, 1, 2}));
    q.startPass(5, 3);  // a first line beyond the text queues nothing
    EXPECT_FALSE(q.passTick());
    EXPECT_FALSE(q.passActive());
}

TEST(RecolorQueue, ManyAddsStayCheap) {
    RecolorQueue q;
    // Each of the 1000 line numbers is added 200 times but stays in the queue once.
    for (int i = 0; i < 200000; ++i) q.add(i % 1000);
    EXPECT_EQ(q.size(), 1000);
}

}  // namespace

#include "codewindow/editing/EditorSettings.h"

namespace {

// The palette's own initial values and the preference defaults must agree, so a change to one
// needs the same change in the other.
TEST(EditorSettings, DefaultSettingsGiveTheDefaultPalette) {
    const dazaRorirUtil::PreferClass pref{dazaRorirUtil::PreferClass::DefaultsOnly{}};
    const editing::SyntaxPalette p = editing::PaletteFromPrefs(pref);
    const editing::SyntaxPalette defaults;
    EXPECT_EQ(p.color, defaults.color);
    EXPECT_EQ(p.size, 14);
    const editing::HelpTagSettings t = editing::HelpTagSettingsFromPrefs(pref);
    EXPECT_TRUE(t.enabled);
    EXPECT_EQ(t.distanceY, 18);
    EXPECT_TRUE(t.options.jointName);
    EXPECT_FALSE(t.options.limitValue);
}

}  // namespace
