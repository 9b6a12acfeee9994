#include "codewindow/document/gui/CodeWindowRegistry.h"

#include "codewindow/document/gui/CodeWindow.h"

CodeWindowRegistry& CodeWindowRegistry::instance() {
    static CodeWindowRegistry r;
    return r;
}

void CodeWindowRegistry::add(CodeWindow* w) {
    if (!mOpen.contains(w)) mOpen.append(w);
    mFront = w;
}

void CodeWindowRegistry::activate(CodeWindow* w) { mFront = w; }

void CodeWindowRegistry::remove(CodeWindow* w) {
    mOpen.removeAll(w);
    mOpen.removeAll(nullptr);
    if (mFront == w) mFront = nullptr;
}

CodeWindow* CodeWindowRegistry::front() const { return mFront.data(); }

QList<CodeWindow*> CodeWindowRegistry::open() const {
    QList<CodeWindow*> out;
    for (const auto& p : mOpen)
        if (p) out << p.data();
    return out;
}

QStringList CodeWindowRegistry::openTitles() const {
    QStringList t;
    for (CodeWindow* w : open()) t << w->Title();
    return t;
}

bool CodeWindowRegistry::anyDirty() const {
    for (CodeWindow* w : open())
        if (w->IsDirty()) return true;
    return false;
}
