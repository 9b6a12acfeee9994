/*
 * Builds a menu bar from the shared menu table and keeps its items in step with the window that
 * owns it. build() turns table rows into menus and actions and records them by name in mItems and
 * mMenus; refresh() then sets state and text through those names. A triggered table item goes
 * through dispatch() to the owner and, if that declines, to the application target. Window and
 * recent-file entries are rebuilt when their lists signal a change, and refresh() leaves their
 * state alone. Mnemonics are given after texts change, since they depend on a menu's whole set of
 * titles.
 */
#include "app/widgets/MenuBar.h"

#include <QApplication>
#include <algorithm>
#include <QAbstractSpinBox>
#include <QActionEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

#include "app/core/MenuMnemonics.h"
#include "app/core/MenuTable.h"
#include "app/core/RecentFiles.h"
#include "app/core/WindowRegistry.h"
#include "app/widgets/WindowFront.h"

using dazaRorirUtil::MenuItemDef;

namespace {
// A function-local static is made at first use, so the target can be set before any bar exists,
// and all bars share it.
MenuTarget*& appTarget() {
    static MenuTarget* t = nullptr;
    return t;
}
std::function<void(const QString&)>& recentOpener() {
    static std::function<void(const QString&)> f;
    return f;
}
const char* kIndexProperty = "kv7Index";
const char* kEntryProperty = "kv7Entry";  // window and recent entries: always enabled
const char* kSourceTextProperty = "kv7SourceText";  // the text last given at a refresh, before its mnemonic

// Every title and item of `menu` (the bar or one of its menus, and their
// submenus) with a mnemonic unique within its menu, whoever added it.
void giveMnemonics(QWidget* menu) {
    // Separators are left out of both lists, so items and texts run in step and the result can be
    // matched to them by index.
    QList<QAction*> items;
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        items << a;
        texts << a->text();
        if (a->menu()) giveMnemonics(a->menu());
    }
    const QStringList given = dazaRorirUtil::WithUniqueMnemonics(texts);
    for (qsizetype i = 0; i < items.size(); ++i)
        if (given.at(i) != texts.at(i)) items.at(i)->setText(given.at(i));
}

// Alt with a key is a menu's key, never typing: where no menu takes it, a
// text field of any window (a dialog's too) drops it instead of typing the
// letter. Ctrl+Alt stays: it is AltGr on some keyboards.
class AltKeysNeverType : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & Qt::AltModifier) || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        // Keys without printable text, such as Alt with an arrow, still reach the field.
        if (key->text().isEmpty() || !key->text().at(0).isPrint()) return false;
        return qobject_cast<QLineEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched) ||
               qobject_cast<QTextEdit*>(watched) || qobject_cast<QAbstractSpinBox*>(watched);
    }
};

void keepAltKeysFromTyping() {
    // The static's initializer runs once, so one filter serves the application however many bars
    // call this.
    static AltKeysNeverType* guard = [] {
        auto* g = new AltKeysNeverType;
        qApp->installEventFilter(g);
        return g;
    }();
    Q_UNUSED(guard);
}
}  // namespace

void KV7MenuBar::setApplicationTarget(MenuTarget* app) { appTarget() = app; }
void KV7MenuBar::setRecentOpener(std::function<void(const QString&)> open) { recentOpener() = std::move(open); }

KV7MenuBar::KV7MenuBar(MenuTarget* owner, QWidget* parent) : QMenuBar(parent), mOwner(owner) {
    setNativeMenuBar(false);
    for (const MenuItemDef& m : dazaRorirUtil::MenuBar1()) {
        QMenu* menu = build(m, this);
        addMenu(menu);
        connect(menu, &QMenu::aboutToShow, this, &KV7MenuBar::refresh);
    }
    connect(&dazaRorirUtil::gWindowMenu, &dazaRorirUtil::WindowMenuList::changed, this, &KV7MenuBar::rebuildWindowEntries);
    connect(&dazaRorirUtil::gRecent, &dazaRorirUtil::RecentFileList::changed, this, &KV7MenuBar::rebuildRecentEntries);
    // focusChanged is application-wide, so each bar answers only while its own window is active.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (window() && window()->isActiveWindow()) refresh();
    });
    // A shortcut acts on the items' state as it is now (a document typed
    // into since the last refresh can be saved), not when the menu last opened.
    qApp->installEventFilter(this);
    keepAltKeysFromTyping();
    // F10 opens the bar at its first menu, as on other desktops.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, [this] {
        if (!actions().isEmpty()) setActiveAction(actions().first());
    });
    rebuildWindowEntries();
    rebuildRecentEntries();
    refresh();
}

void KV7MenuBar::actionEvent(QActionEvent* event) {
    QMenuBar::actionEvent(event);
    // A menu a window adds to its own bar follows the same rule at once:
    // Alt with its key opens it before any refresh.
    if (event->type() == QEvent::ActionAdded) giveMnemonics(this);
}

QMenu* KV7MenuBar::build(const MenuItemDef& def, QWidget* parent) {
    auto* menu = new QMenu(def.text, parent);
    menu->setObjectName(def.name);
    menu->menuAction()->setObjectName(def.name);
    // The name goes into both hashes: item() finds the action that opens the menu, menuNamed() the
    // menu itself.
    mMenus.insert(def.name, menu);
    mItems.insert(def.name, menu->menuAction());
    for (const MenuItemDef& c : def.children) {
        if (c.role == MenuItemDef::Role::Submenu) {
            QMenu* sub = build(c, menu);
            menu->addMenu(sub);
            continue;
        }
        QAction* a = c.role == MenuItemDef::Role::Separator ? menu->addSeparator() : menu->addAction(c.text);
        a->setObjectName(c.name);
        if (!c.shortcut.isEmpty()) {
            a->setShortcut(QKeySequence(c.shortcut, QKeySequence::PortableText));
            // Every bar holds the same shortcuts; limited to their own window they do not become
            // ambiguous between windows.
            a->setShortcutContext(Qt::WindowShortcut);
        }
        if (c.role == MenuItemDef::Role::Quit) a->setMenuRole(QAction::QuitRole);
        else if (c.role == MenuItemDef::Role::About) a->setMenuRole(QAction::AboutRole);
        else if (c.role == MenuItemDef::Role::Preferences) a->setMenuRole(QAction::PreferencesRole);
        else a->setMenuRole(QAction::NoRole);
        if (c.index >= 0) {
            a->setProperty(kIndexProperty, c.index);
            mTextSize << a;
        }
        if (!mItems.contains(c.name)) mItems.insert(c.name, a);
        if (c.role != MenuItemDef::Role::Separator) {
            const QString name = c.name;
            const int index = c.index;
            connect(a, &QAction::triggered, this, [this, name, index] { dispatch(name, index); });
        }
    }
    return menu;
}

bool KV7MenuBar::eventFilter(QObject* watched, QEvent* event) {
    // ShortcutOverride reaches the focus widget before Qt looks for a matching shortcut, so a
    // refresh here is in time. The filter sees the whole application's events, hence the window
    // test; plain typing without Ctrl, Alt or Meta costs no refresh.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (command && static_cast<QWidget*>(watched)->window() == window()) refresh();
    }
    return QMenuBar::eventFilter(watched, event);
}

QAction* KV7MenuBar::item(const QString& name) const { return mItems.value(name); }

// The bar's size hint lays every title out in one row, whatever its width now.
int KV7MenuBar::wholeWidth() const { return sizeHint().width(); }
QMenu* KV7MenuBar::menuNamed(const QString& name) const { return mMenus.value(name); }

bool KV7MenuBar::dispatch(const QString& name, int index) {
    // The owner comes first; the application gets the item only when there is no owner or it
    // returned false. The result is false when neither handled it.
    if (mOwner && mOwner->menuAction(name, index)) return true;
    return appTarget() && appTarget()->menuAction(name, index);
}

bool KV7MenuBar::choose(const QString& name, int index) {
    refresh();
    // A name unknown to mItems is not stopped here but goes on to dispatch, where a target may
    // still know it.
    if (QAction* a = item(name); a && !a->isEnabled()) return false;
    return dispatch(name, index);
}

void KV7MenuBar::refresh() {
    // The set starts with the items the application enables, and the owner adds its own. The owner
    // also fills texts second, so for a name both supply, its text wins.
    QSet<QString> enabled = dazaRorirUtil::AppEnabledItems();
    QHash<QString, QString> texts;
    if (appTarget()) appTarget()->menuTexts(texts);
    if (mOwner) {
        mOwner->enableMenuItems(enabled);
        mOwner->menuTexts(texts);
    }
    // mMenus holds submenus as well, so this flat loop reaches them without recursion. Titles on
    // the bar itself are in none of these menus and keep their state, as do menus added to the bar
    // without build().
    for (QMenu* menu : mMenus) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || a->property(kEntryProperty).toBool()) continue;
            const QString name = a->objectName();
            // State goes by name, so items that share a name, as the Text Size entries do, switch
            // together.
            a->setEnabled(enabled.contains(name));
            // Given anew only when it changed: the text shown carries the mnemonic given below.
            if (texts.contains(name) && a->property(kSourceTextProperty).toString() != texts.value(name)) {
                // A name that is no longer supplied keeps the text it was last given.
                a->setProperty(kSourceTextProperty, texts.value(name));
                a->setText(texts.value(name));
            }
        }
    }
    // A submenu of sizes none of which applies is itself disabled.
    if (QAction* sizes = item(QStringLiteral("kMenu_EditMenuTextSize"))) {
        const bool any = std::any_of(mTextSize.cbegin(), mTextSize.cend(), [](QAction* a) { return a->isEnabled(); });
        // This only narrows: the submenu stays disabled when its own name is not enabled, even if
        // a size is.
        sizes->setEnabled(sizes->isEnabled() && any);
    }
    for (const QString& hidden : dazaRorirUtil::HiddenItems()) {
        if (QAction* a = item(hidden)) a->setVisible(false);
    }
    giveMnemonics(this);
}

void KV7MenuBar::rebuildWindowEntries() {
    QMenu* menu = menuNamed(QStringLiteral("WindowMenu"));
    if (!menu) return;
    const QList<QAction*> actions = menu->actions();
    // The first kWindowMenuFixedItems actions stay, and all after them are removed as entries of
    // an earlier rebuild. The constant must therefore match the number of fixed items in the
    // table's Window menu.
    for (int i = dazaRorirUtil::kWindowMenuFixedItems; i < actions.size(); ++i) {
        menu->removeAction(actions.at(i));
        // deleteLater keeps an action alive to the end of its own triggered signal, should that
        // have led to this rebuild.
        actions.at(i)->deleteLater();
    }
    const auto entries = dazaRorirUtil::gWindowMenu.entries();
    const QStringList texts = dazaRorirUtil::gWindowMenu.texts();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto& entry = entries.at(i);
        QAction* a = menu->addAction(dazaRorirUtil::EscapedForMenu(texts.at(i)));
        a->setProperty(kEntryProperty, true);
        // Should the window be destroyed while its entry is still listed, the QPointer is null and
        // choosing the entry does nothing.
        QPointer<QObject> window = entry.window;
        connect(a, &QAction::triggered, this, [window] {
            if (auto* w = qobject_cast<QWidget*>(window.data())) {
                ShowInFront(w);
            }
        });
    }
    giveMnemonics(menu);
}

void KV7MenuBar::rebuildRecentEntries() {
    QMenu* menu = menuNamed(QStringLiteral("FileOpenRecent"));
    if (!menu) return;
    // Unlike the Window menu this one has no fixed items to keep, so it is emptied whole.
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        a->deleteLater();
    }
    for (const QString& path : dazaRorirUtil::gRecent.entries()) {
        QAction* a = menu->addAction(dazaRorirUtil::EscapedForMenu(dazaRorirUtil::RecentEntryText(path)));
        a->setProperty(kEntryProperty, true);
        a->setData(path);
        connect(a, &QAction::triggered, this, [this, path] {
            // A file deleted meanwhile keeps its entry; the opener says why
            // it is not opened.
            if (recentOpener()) recentOpener()(path);
        });
    }
    giveMnemonics(menu);
}

namespace {
// At depth 1 an enabled window entry with the text &Plan comes out as two spaces and then
// (entry)|&Plan||on; having no shortcut leaves that field empty.
void dumpMenu(const QMenu* menu, int depth, QStringList& out) {
    const QString indent(depth * 2, QLatin1Char(' '));
    for (const QAction* a : menu->actions()) {
        QString name = a->objectName();
        if (a->property(kEntryProperty).toBool()) name = QStringLiteral("(entry)");
        if (a->property(kIndexProperty).isValid()) name += QStringLiteral("[%1]").arg(a->property(kIndexProperty).toInt());
        QString line = indent + name;
        if (a->isSeparator()) line += QStringLiteral("|-");
        else {
            line += QLatin1Char('|') + a->text() + QLatin1Char('|') + a->shortcut().toString(QKeySequence::PortableText) +
                    QLatin1Char('|') + (a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
        }
        if (!a->isVisible()) line += QStringLiteral("|hidden");
        out << line;
        if (a->menu()) dumpMenu(a->menu(), depth + 1, out);
    }
}
}  // namespace

QString KV7MenuBar::dump() {
    refresh();
    QStringList out;
    for (const QAction* a : actions()) {
        out << a->objectName() + QLatin1Char('|') + a->text() + QStringLiteral("||") +
                   (a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
        if (a->menu()) dumpMenu(a->menu(), 1, out);
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
