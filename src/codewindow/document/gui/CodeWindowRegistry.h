#pragma once
// The open code windows as code windows: front() is the window activated
// last, open() the open windows in the order they got their documents. A
// closed window leaves every list at once, front() included, so no tool acts
// on a window that is gone. The numbering of untitled documents lives here.
#include <QList>
#include <QPointer>
#include <QStringList>

class CodeWindow;

class CodeWindowRegistry {
public:
    static CodeWindowRegistry& instance();

    void add(CodeWindow* w);        // appended and made element 0
    void activate(CodeWindow* w);   // element 0
    void remove(CodeWindow* w);
    CodeWindow* front() const;      // element 0, or nullptr
    QList<CodeWindow*> open() const;  // elements 1..n
    QStringList openTitles() const;
    bool anyDirty() const;

    int mCodeWinCnt = 0;  // numbers untitled documents
};
