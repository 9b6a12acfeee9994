#pragma once
// The line re-colouring queue: line numbers waiting to be coloured, front
// first. Adding a line removes its earlier copies; putting one at the front
// does not. A whole-text pass feeds every line from a first one on.
#include <QList>
#include <list>
#include <unordered_map>

namespace editing {

class RecolorQueue {
public:
    void add(int line);        // removes every queued copy, appends
    void pushFront(int line);  // keeps other copies
    bool empty() const { return mLines.empty(); }
    int size() const { return int(mLines.size()); }
    int takeFront();           // -1 when empty
    QList<int> lines() const { return QList<int>(mLines.begin(), mLines.end()); }
    void clear();

    // Whole-text pass: lines first .. total - 1 are appended one per tick.
    void startPass(int firstLine, int lineTotal);
    bool passActive() const { return mPassActive; }
    // One tick: appends the next line (copies kept); false when the pass ended.
    bool passTick();

private:
    std::list<int> mLines;
    std::unordered_multimap<int, std::list<int>::iterator> mWhere;
    bool mPassActive = false;
    int mPassValue = -1;
    int mPassTotal = 0;
};

}  // namespace editing
