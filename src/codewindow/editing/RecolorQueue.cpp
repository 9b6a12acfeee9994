/*
 * Keeps the waiting lines in a list, with an index from line number to list positions so that add
 * can drop earlier copies without a search. Each change to the list must be mirrored in the index,
 * or add would erase through a dead iterator.
 */
#include "codewindow/editing/RecolorQueue.h"

namespace editing {

void RecolorQueue::add(int line) {
    auto [b, e] = mWhere.equal_range(line);
    for (auto it = b; it != e; ++it) mLines.erase(it->second);
    mWhere.erase(line);
    mLines.push_back(line);
    mWhere.emplace(line, std::prev(mLines.end()));
}

void RecolorQueue::pushFront(int line) {
    mLines.push_front(line);
    mWhere.emplace(line, mLines.begin());
}

int RecolorQueue::takeFront() {
    if (mLines.empty()) return -1;
    const int line = mLines.front();
    auto [b, e] = mWhere.equal_range(line);
    // The line may be queued several times; only the front copy's index entry goes.
    for (auto it = b; it != e; ++it)
        if (it->second == mLines.begin()) {
            mWhere.erase(it);
            break;
        }
    mLines.pop_front();
    return line;
}

void RecolorQueue::clear() {
    mLines.clear();
    mWhere.clear();
    mPassActive = false;
}

void RecolorQueue::startPass(int firstLine, int lineTotal) {
    mPassActive = true;
    // One below the first line, because passTick steps before it appends: 0 and 3 give 0, 1, 2,
    // then false.
    mPassValue = firstLine - 1;
    mPassTotal = lineTotal;
}

bool RecolorQueue::passTick() {
    if (!mPassActive) return false;
    if (mPassValue + 1 < mPassTotal) {
        ++mPassValue;
        mLines.push_back(mPassValue);
        mWhere.emplace(mPassValue, std::prev(mLines.end()));
        return true;
    }
    mPassActive = false;
    return false;
}

}  // namespace editing
