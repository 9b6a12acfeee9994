// Every command within keyboard reach: each menu title and item of every
// window carries a key of its own within its menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "app/core/MenuMnemonics.h"
#include "app/windows/ProgramWindows.h"

using namespace programwindows;

namespace {

// The titles of a bar, or the items of a menu, that have no key or share
// theirs; the submenus are looked at in turn.
void KeyFaults(QWidget* menu, const QString& where, QStringList& faults) {
    QHash<QChar, QString> owner;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QString text = a->text();
        const QChar key = dazaRorirUtil::MnemonicOf(text);
        if (key.isNull()) faults << where + QStringLiteral(": \"") + text + QStringLiteral("\" has no key");
        else if (owner.contains(key))
            faults << where + QStringLiteral(": \"") + text + QStringLiteral("\" shares its key with \"") + owner.value(key) +
                          QLatin1Char('"');
        else owner.insert(key, text);
        if (a->menu()) KeyFaults(a->menu(), where + QStringLiteral(" > ") + dazaRorirUtil::WithoutMnemonic(text), faults);
    }
}

QStringList MenuKeyFaults(QWidget* w, const QString& name) {
    QStringList faults;
    for (QMenuBar* bar : w->findChildren<QMenuBar*>()) KeyFaults(bar, name, faults);
    return faults;
}

class MenuKeysTest : public ProgramWindowsTest {};

// The check itself: an item without a key and two items sharing one are found.
TEST(MenuKeyCheck, AnItemWithoutAKeyAndTwoSharingOneAreFound) {
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"));
    file->addAction(QStringLiteral("&Next"));
    file->addSeparator();
    file->addAction(QStringLiteral("Quit"));
    bar.addMenu(QStringLiteral("&Find"));
    QStringList faults;
    KeyFaults(&bar, QStringLiteral("bar"), faults);
    EXPECT_EQ(faults.size(), 3) << Lines(faults);
}

TEST_F(MenuKeysTest, EveryTitleAndItemOfEveryWindowsMenusHasAKeyOfItsOwn) {
    const QStringList faults = OpenEveryWindow(MenuKeyFaults);
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

}  // namespace
