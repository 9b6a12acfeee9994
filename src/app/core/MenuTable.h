#pragma once
// The one menu bar of the program as a table: File, Edit, Compile,
// Controller, Window and Help with every item's name, text, shortcut and
// enabling. Every top-level window builds its own bar from this table, so
// all bars are the same. Handlers find items by name; the twelve Text Size
// entries share the name "TextSizeMenu" and are told apart by their index.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace MenuLocalizeModule {
// The localized text of a menu constant ("kMenu_FileNew"), looked up as
// "MenuLocalizeModule.kMenu_FileNew" with its English default. Each text
// carries its mnemonic ("&New").
QString Text(const QString& constant);
// The same text without its mnemonic, as a help tag or a title shows it.
QString PlainText(const QString& constant);
// The English defaults of all menu constants, by constant name.
QStringList ConstantNames();
}  // namespace MenuLocalizeModule

namespace dazaRorirUtil {

struct MenuItemDef {
    enum class Role { Plain, Separator, Submenu, About, Preferences, Quit };
    QString name;
    QString text;
    QString shortcut;  // portable key-sequence text ("Ctrl+N"); empty: none
    bool autoEnable = true;
    int index = -1;    // only the Text Size entries carry one
    Role role = Role::Plain;
    QList<MenuItemDef> children;
};

// The six menus, texts in the current language.
const QList<MenuItemDef>& MenuBar1();
// The menu definition by name ("WindowMenu"), or nullptr.
const MenuItemDef* FindMenuDef(const QString& name);

// Items the application object handles, and so keeps enabled at every
// refresh (with the Help submenus). Items whose handler belongs to a window
// are enabled by that window while it is in front; items without any
// handler stay disabled.
const QSet<QString>& AppEnabledItems();
// Items that are never shown.
const QSet<QString>& HiddenItems();

// Fixed items at the head of the Window menu; code-window entries follow.
constexpr int kWindowMenuFixedItems = 3;

}  // namespace dazaRorirUtil
