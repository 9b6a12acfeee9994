#pragma once
// Program-wide lists of open code windows, kept by identity (the window
// object), never by title: two windows may share a title.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace dazaRorirUtil {

// The window entries of the Window menu, in opening order: the code
// windows and the program's other windows while they show
// (app/widgets/WindowEntries.h). Every window's menu bar shows them
// after the menu's fixed items and follows every change.
class WindowMenuList : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QPointer<QObject> window;
        QString title;
        QString folder;  // of the file the title names; empty for a document without one
    };
    // Appends an entry for the window (none when it has one already).
    void add(QObject* window, const QString& title, const QString& folder = QString());
    // Removes the window's entry; nothing happens when it has none.
    void remove(QObject* window);
    // The entry follows its window's title.
    void setTitle(QObject* window, const QString& title, const QString& folder = QString());
    QList<Entry> entries() const;
    // The menu's text of each entry, in order: the title, and the folder as
    // well where titles are shared, so two motion.bas can be told apart.
    QStringList texts() const;
    bool contains(QObject* window) const;

signals:
    void changed();

private:
    QList<Entry> mEntries;
};

extern WindowMenuList gWindowMenu;

// Removes a closing window's Window-menu entry.
void CloseThisWindow(QObject* window);

// The open code windows: front() is the one activated last, open() those
// still open in opening order. Tool windows act on front() or on all.
class CodeWindowList {
public:
    // A new document window: appended and made the front one.
    void append(QObject* window);
    void activate(QObject* window);
    // A closing window leaves the open list; front() drops it too.
    void remove(QObject* window);
    QObject* front() const { return mFront; }
    QList<QObject*> open() const;

private:
    QPointer<QObject> mFront;
    QList<QPointer<QObject>> mOpen;
};

extern CodeWindowList gCodeWinRef;

}  // namespace dazaRorirUtil
