/*
 * Keeps two separate lists of windows, one for the Window menu and one for the code windows with
 * the front one. Both hold QPointers, so they own no window and a destroyed one turns null by
 * itself. The menu list emits changed() after its changes so that views can follow; the code
 * window list has no signal.
 */
#include "app/core/WindowRegistry.h"

#include <QDir>
#include <algorithm>

namespace dazaRorirUtil {

WindowMenuList gWindowMenu;
CodeWindowList gCodeWinRef;

void WindowMenuList::add(QObject* window, const QString& title, const QString& folder) {
    if (!window || contains(window)) return;
    mEntries.append({window, title, folder});
    // A window destroyed without closing properly must not leave its entry.
    connect(window, &QObject::destroyed, this, [this, window] { remove(window); });
    emit changed();
}

void WindowMenuList::remove(QObject* window) {
    for (qsizetype i = 0; i < mEntries.size(); ++i) {
        // Qt clears QPointers before it emits destroyed(), so a call from that signal finds the
        // entry null rather than equal to the window. Null entries are therefore removed as well.
        if (mEntries.at(i).window.data() == window || mEntries.at(i).window.isNull()) {
            const bool mine = mEntries.at(i).window.data() == window;
            mEntries.removeAt(i);
            if (window) disconnect(window, &QObject::destroyed, this, nullptr);
            emit changed();
            if (mine) return;
            // The next entry has moved into this place, so the index steps back to look at it.
            --i;
        }
    }
}

void WindowMenuList::setTitle(QObject* window, const QString& title, const QString& folder) {
    for (Entry& e : mEntries) {
        if (e.window.data() == window && (e.title != title || e.folder != folder)) {
            e.title = title;
            e.folder = folder;
            emit changed();
        }
    }
}

QStringList WindowMenuList::texts() const {
    const QList<Entry> live = entries();
    QStringList out;
    for (const Entry& e : live) {
        // The count includes the entry itself, so more than one means another window has the same
        // title.
        const bool shared = std::count_if(live.cbegin(), live.cend(), [&e](const Entry& o) { return o.title == e.title; }) > 1;
        out << (shared && !e.folder.isEmpty() ? QStringLiteral("%1 (%2)").arg(e.title, QDir::toNativeSeparators(e.folder))
                                              : e.title);
    }
    return out;
}

QList<WindowMenuList::Entry> WindowMenuList::entries() const {
    QList<Entry> live;
    for (const Entry& e : mEntries) {
        if (e.window) live << e;
    }
    return live;
}

bool WindowMenuList::contains(QObject* window) const {
    for (const Entry& e : mEntries) {
        if (e.window.data() == window) return true;
    }
    return false;
}

void CloseThisWindow(QObject* window) { gWindowMenu.remove(window); }

void CodeWindowList::append(QObject* window) {
    if (!window) return;
    mOpen.append(window);
    mFront = window;
}

void CodeWindowList::activate(QObject* window) {
    if (window) mFront = window;
}

void CodeWindowList::remove(QObject* window) {
    mOpen.removeIf([window](const QPointer<QObject>& w) { return w.isNull() || w.data() == window; });
    // The front passes to the window opened last among those left, not to the one active before.
    if (mFront.data() == window) mFront = mOpen.isEmpty() ? nullptr : mOpen.last().data();
}

QList<QObject*> CodeWindowList::open() const {
    QList<QObject*> out;
    for (const auto& w : mOpen) {
        if (w) out << w.data();
    }
    return out;
}

}  // namespace dazaRorirUtil

#include "app/core/CodeWindowAccess.h"

namespace dazaRorirUtil {

// Null when there is no front window or when it is no CodeWindowAccess.
CodeWindowAccess* FrontCodeWindow() { return dynamic_cast<CodeWindowAccess*>(gCodeWinRef.front()); }

}  // namespace dazaRorirUtil
