#pragma once
// Every top-level window of the program carries its own menu bar built from
// the one menu table, so all bars are the same. A chosen item goes to the
// window that owns the bar first, then to the application. Before a menu
// opens (and when the focus moves, so shortcuts follow) the bar refreshes:
// an item is enabled when the application or the window in front enables
// it; items nobody handles stay disabled. Every title and item carries a
// key of its own in its menu; F10 opens the bar, and Alt with a key opens
// its menu and never types into a field.
#include <QHash>
#include <QList>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <functional>

namespace dazaRorirUtil {
struct MenuItemDef;
}

// A window or the application that handles menu items by name.
class MenuTarget {
public:
    virtual ~MenuTarget() = default;
    // True when the item was handled. index: the Text Size entry's index, else -1.
    virtual bool menuAction(const QString& name, int index) = 0;
    // Adds the names of the items it handles now (menu refresh).
    virtual void enableMenuItems(QSet<QString>& enabled) {}
    // Changes of item texts at refresh (e.g. "Comment"/"Uncomment").
    virtual void menuTexts(QHash<QString, QString>& texts) {}
};

class KV7MenuBar : public QMenuBar {
    Q_OBJECT
public:
    // owner: the window's handler (may be nullptr); the application handler is global.
    KV7MenuBar(MenuTarget* owner, QWidget* parent);
    static void setApplicationTarget(MenuTarget* app);
    // Opens a chosen Open Recent entry.
    static void setRecentOpener(std::function<void(const QString&)> open);

    // The item with this name (the first of the Text Size entries for "TextSizeMenu").
    QAction* item(const QString& name) const;
    // The least width at which the bar shows every menu title; narrower, the
    // last menus hide behind its extension button. A window that carries the
    // bar is at least this wide (a translation's titles are longer).
    int wholeWidth() const;
    QMenu* menuNamed(const QString& name) const;
    void refresh();
    // One line per item: name|text|shortcut|on/off[|hidden], nested items indented.
    QString dump();
    // Runs the item as a choice by the user would.
    bool choose(const QString& name, int index = -1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    QMenu* build(const dazaRorirUtil::MenuItemDef& def, QWidget* parent);
    void rebuildWindowEntries();
    void rebuildRecentEntries();
    bool dispatch(const QString& name, int index);

    MenuTarget* mOwner;
    QHash<QString, QAction*> mItems;
    QHash<QString, QMenu*> mMenus;
    QList<QAction*> mTextSize;
};
