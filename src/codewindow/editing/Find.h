#pragma once
// Find and replace over the program-wide find state, and the incremental
// search of the search box. Positions are 1-based; letter case is ignored.
#include "codewindow/editing/EditBuffer.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace editing {

// An editor that can be searched: it can also come to the front.
class FindTarget : public EditBuffer {
public:
    virtual void bringToFront() {}
    // Shows its window with the hit, leaving the keyboard where it is.
    virtual void showHit() {}
    // False while the editor may not be changed (its window shows the
    // object code): finds still run, replacements are refused.
    virtual bool editable() const { return true; }
};

// What the last search came to, for the find window to tell the user: a
// hit; a hit found from the top again after the last one had been passed;
// the last hit passed (nothing after it, the next search starts at the
// top); nothing at all.
enum class FindOutcome { None, Hit, HitFromTop, PassedLast, NotFound };

// The one find state of the program.
struct FindState {
    QString gFindWord;
    QString gFindRepWord;
    int gFindPos = 0;               // 1-based position of the current hit; 0 none
    FindTarget* gFindWindow = nullptr;  // the editor being searched
    bool gFindNotFound = false;
    FindOutcome outcome = FindOutcome::None;
    FindTarget* passedIn = nullptr;  // the editor whose last hit was passed
};
FindState& gFind();

// The editor activated last (the code window sets it; editors set it when
// they get the focus and clear it when they go).
FindTarget*& gActiveFindTarget();
// An editor that goes away calls this so no state points at it.
void ForgetFindTarget(FindTarget* target);

// Where a hit leaves the keyboard: in the searched editor, whose window comes
// to the front, or in the find window, whose next key (a second Return) must
// never type over the hit.
enum class HitFocus { Editor, Finder };

// Find next hit of gFindWord in the target (gFindWindow): selects it, scrolls
// it to the sixth visible line; no hit beeps and clears gFindWindow.
void DoFindFind(FindTarget& target, HitFocus focus = HitFocus::Editor);
// Replaces the current hit (when it is still there) and finds the next. A
// target that is not editable is left as it is: a beep, and the run ends.
void DoFindReplaceFindNext(FindTarget& target, HitFocus focus = HitFocus::Editor);
// The find window's start: from character 1 of the target.
void DoFindStart(FindTarget& target, HitFocus focus = HitFocus::Editor);
// Replace All in steps, so a long run can be cancelled between steps.
class ReplaceAllRun {
public:
    // Sets the search to the top of the target and finds the first hit.
    void start(FindTarget& target, HitFocus focus = HitFocus::Editor);
    // Up to `count` replacements; true when the run has ended.
    bool step(FindTarget& target, int count = 1);
    void cancel() { gFind().gFindNotFound = true; }
    int replacements() const { return mReplacements; }

private:
    int mReplacements = 0;
    HitFocus mFocus = HitFocus::Editor;
};
// The whole Replace All at once.
int DoFindReplaceAll(FindTarget& target);

// --- incremental search ---
// The search box's search: every hit of a word, letter case ignored, hits
// not overlapping, each listed as a row with a tag. It goes through the
// text line by line, a slice at a time, so keys typed meanwhile are painted
// between slices. A word typed into the box holds no line end, so every hit
// lies within one line; a word of fewer than 2 characters lists nothing.
class IncrementalSearch {
public:
    void start(const QString& word);
    // Searches from the next line on, to the end of the text or until
    // `budgetNs` has passed (asked every kLinesPerCheck lines; 0: no limit),
    // and appends the rows and tags of the hits found. True at the end.
    bool step(const EditBuffer& buffer, QStringList& rows, QStringList& tags, qint64 budgetNs = 0);
    bool done() const { return mDone; }
    int hits() const { return mHits; }
    static constexpr int kLinesPerCheck = 64;

private:
    QString mWord;
    int mLine = 0;
    int mHits = 0;
    bool mDone = true;
};
// Result row: line number (from 1), the localized suffix, the trimmed line.
QString SearchRowText(int line, const QString& lineText);
// Row tag: "pos/length", pos counted from 1 in the whole text.
QString SearchRowTag(int pos, int wordLength);
// "153/4" back into position and length; false when malformed.
bool ParseSearchRowTag(const QString& tag, int* pos, int* length);
// The remembered search words: a word is added once, letter case ignored.
class SearchWordMemory {
public:
    // True when the word was new and is now remembered.
    bool remember(const QString& word);
    const QStringList& words() const { return mWords; }

private:
    QStringList mWords;
};
QString kLineNumS();

}  // namespace editing
