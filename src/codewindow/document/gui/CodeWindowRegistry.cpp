/*
 * Reads and changes the shared window list, casting its entries to CodeWindow on the way out. The
 * list may also hold other objects, so the queries differ in what they do with an entry that fails
 * the cast.
 */
#include "codewindow/document/gui/CodeWindowRegistry.h"

#include "app/core/WindowRegistry.h"
#include "codewindow/document/gui/CodeWindow.h"

// The program-wide list (dazaRorirUtil::gCodeWinRef) is the one store; this
// class only sees its entries as code windows.

CodeWindowRegistry& CodeWindowRegistry::instance() {
    static CodeWindowRegistry r;
    return r;
}

void CodeWindowRegistry::add(CodeWindow* w) { dazaRorirUtil::gCodeWinRef.append(w); }
void CodeWindowRegistry::activate(CodeWindow* w) { dazaRorirUtil::gCodeWinRef.activate(w); }
void CodeWindowRegistry::remove(CodeWindow* w) { dazaRorirUtil::gCodeWinRef.remove(w); }

// Null when the list has no front entry, and also when the front entry is not a code window.
CodeWindow* CodeWindowRegistry::front() const { return qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front()); }

QList<CodeWindow*> CodeWindowRegistry::open() const {
    QList<CodeWindow*> out;
    for (QObject* o : dazaRorirUtil::gCodeWinRef.open())
        if (auto* w = qobject_cast<CodeWindow*>(o)) out << w;
    return out;
}

// Other widgets are listed too, so this can return more entries than open(). Their titles lose
// "[*]", the mark Qt uses for the modified state.
QStringList CodeWindowRegistry::openTitles() const {
    QStringList t;
    for (QObject* o : dazaRorirUtil::gCodeWinRef.open()) {
        if (auto* w = qobject_cast<CodeWindow*>(o)) t << w->Title();
        else if (auto* widget = qobject_cast<QWidget*>(o)) t << widget->windowTitle().remove(QStringLiteral("[*]"));
    }
    return t;
}

bool CodeWindowRegistry::anyDirty() const {
    for (CodeWindow* w : open())
        if (w->IsDirty()) return true;
    return false;
}
