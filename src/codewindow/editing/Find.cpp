/*
 * Finds and replaces text without regard to letter case, with the progress kept in one shared
 * FindState. Its gFindPos is the 1-based position of the last hit, and DoFindFind first moves it
 * on by the word length. A start therefore sets it to 1 minus that length, and must come before
 * the calls that continue the search. IncrementalSearch is separate: it keeps its own position and
 * lists its hits as rows with tags, which ParseSearchRowTag reads back.
 */
#include "codewindow/editing/Find.h"
#include "codewindow/document/CodeWindowTexts.h"

#include "codewindow/editing/Labels.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

#include <QElapsedTimer>
#include <algorithm>

namespace editing {

FindState& gFind() {
    static FindState state;
    return state;
}

FindTarget*& gActiveFindTarget() {
    static FindTarget* target = nullptr;
    return target;
}

// The state holds plain pointers, so this must run before a target is destroyed. A stale passedIn
// could also match a new target at the same address.
void ForgetFindTarget(FindTarget* target) {
    if (gFind().gFindWindow == target) gFind().gFindWindow = nullptr;
    if (gFind().passedIn == target) gFind().passedIn = nullptr;
    if (gActiveFindTarget() == target) gActiveFindTarget() = nullptr;
}

QString kLineNumS() { return CodeWindowText::kLineNumS(); }

void DoFindFind(FindTarget& target, HitFocus focus) {
    FindState& f = gFind();
    f.gFindNotFound = true;
    // Taken before the position moves on. After a start with a non-empty word gFindPos is 0 or
    // less, so a miss then counts as NotFound and not as PassedLast.
    const bool afterAHit = f.gFindPos >= 1;
    // For a five-letter word a start sets -4, which becomes 1, the top of the text. After a hit at
    // position 10 the search goes on from 15.
    f.gFindPos += int(f.gFindWord.size());
    const QString text = target.text();
    const int from = std::max(1, f.gFindPos);
    // An empty word is made a miss, because indexOf would match it at once.
    const int hit = f.gFindWord.isEmpty() ? -1 : int(text.indexOf(f.gFindWord, from - 1, Qt::CaseInsensitive));
    if (hit < 0) {
        platform::Beep();
        f.gFindWindow = nullptr;
        f.outcome = afterAHit ? FindOutcome::PassedLast : FindOutcome::NotFound;
        f.passedIn = afterAHit ? &target : nullptr;
        return;
    }
    f.outcome = FindOutcome::Hit;
    if (focus == HitFocus::Editor) {
        target.bringToFront();
        target.focusEditor();
    } else {
        target.showHit();
    }
    f.gFindNotFound = false;
    target.setSelection(hit, int(f.gFindWord.size()));
    target.setFirstVisibleLine(FirstVisibleFor(target.lineAt(hit)));
    f.gFindPos = hit + 1;
}

void DoFindReplaceFindNext(FindTarget& target, HitFocus focus) {
    FindState& f = gFind();
    if (f.gFindWord.isEmpty()) return;
    if (!target.editable()) {
        platform::Beep();
        f.gFindNotFound = true;  // a Replace All running over it ends here
        return;
    }
    const int wl = int(f.gFindWord.size());
    // The text may have changed since the hit, so it is compared again; if the word is no longer
    // there, nothing is replaced and only the search goes on.
    if (f.gFindPos >= 1 &&
        QStringView(target.text()).mid(f.gFindPos - 1, wl).compare(f.gFindWord, Qt::CaseInsensitive) == 0) {
        target.setSelection(f.gFindPos - 1, wl);
        target.replaceSelection(f.gFindRepWord);
        // Allows for the word length that DoFindFind adds. With a hit at 10, a word of 3 and a
        // replacement of 5, this gives 12 and the search starts at 15, just behind the new text.
        // Replacing "a" by "aa" therefore comes to an end.
        f.gFindPos += int(f.gFindRepWord.size()) - wl;
    }
    DoFindFind(target, focus);
}

void DoFindStart(FindTarget& target, HitFocus focus) {
    FindState& f = gFind();
    // Starting at the top right after the last hit was passed goes round.
    const bool round = f.outcome == FindOutcome::PassedLast && f.passedIn == &target;
    // The test above has to come first, since passedIn is cleared here and DoFindFind overwrites
    // the outcome.
    f.passedIn = nullptr;
    f.gFindPos = 1 - int(f.gFindWord.size());
    f.gFindWindow = &target;
    DoFindFind(target, focus);
    if (round && f.outcome == FindOutcome::Hit) f.outcome = FindOutcome::HitFromTop;
}

void ReplaceAllRun::start(FindTarget& target, HitFocus focus) {
    mReplacements = 0;
    mFocus = focus;
    FindState& f = gFind();
    f.gFindPos = 1 - int(f.gFindWord.size());
    f.gFindWindow = &target;
    // With the not-found flag set, the first step reports the end at once with no replacements.
    if (f.gFindWord.isEmpty()) {
        f.gFindNotFound = true;
        return;
    }
    DoFindFind(target, focus);
}

// Does at most count replacements and returns true when the run is over, so a caller can do other
// work between batches.
bool ReplaceAllRun::step(FindTarget& target, int count) {
    FindState& f = gFind();
    if (!target.editable() && !f.gFindNotFound) {
        DoFindReplaceFindNext(target, mFocus);  // refuses: one beep, the run ends
        return true;
    }
    for (int i = 0; i < count && !f.gFindNotFound; ++i) {
        DoFindReplaceFindNext(target, mFocus);
        // Each pass replaces the current hit and looks for the next, so three hits take three
        // passes, the last of which ends in the miss.
        ++mReplacements;
    }
    return f.gFindNotFound;
}

int DoFindReplaceAll(FindTarget& target) {
    ReplaceAllRun run;
    run.start(target);
    while (!run.step(target, 1 << 20)) {
    }
    return run.replacements();
}

void IncrementalSearch::start(const QString& word) {
    mWord = word;
    mLine = 0;
    mHits = 0;
    // Words under two characters are finished at once and give no rows.
    mDone = word.size() < 2;
}

// Returns false when the time is used up; mLine stays, and the next call resumes there and appends
// to the lists. The buffer must stay unchanged between calls, as the tags hold positions in it.
bool IncrementalSearch::step(const EditBuffer& buffer, QStringList& rows, QStringList& tags, qint64 budgetNs) {
    if (mDone) return true;
    QElapsedTimer clock;
    clock.start();
    const int n = int(mWord.size());
    const int lines = buffer.lineCount();
    for (int checked = 0; mLine < lines; ++mLine) {
        // The clock is read only once per kLinesPerCheck lines. A budget of 0 or less searches to
        // the end in one call.
        if (budgetNs > 0 && ++checked > kLinesPerCheck) {
            if (clock.nsecsElapsed() >= budgetNs) return false;
            checked = 1;
        }
        const QString line = buffer.lineText(mLine);
        int at = int(line.indexOf(mWord, 0, Qt::CaseInsensitive));
        if (at < 0) continue;
        const int start = buffer.lineStart(mLine);
        const QString row = SearchRowText(mLine, line);
        // Steps over the whole word, so hits do not overlap: "aa" in "aaaa" counts twice. Each hit
        // repeats the row of its line.
        for (; at >= 0; at = int(line.indexOf(mWord, at + n, Qt::CaseInsensitive))) {
            rows << row;
            // For a line starting at offset 20 and a five-letter hit at 4 the tag is "25/5",
            // counted from 1.
            tags << SearchRowTag(start + at + 1, n);
            ++mHits;
        }
    }
    mDone = true;
    return true;
}

QString SearchRowText(int line, const QString& lineText) {
    return QString::number(line + 1) + kLineNumS() + lineText.trimmed();
}

QString SearchRowTag(int pos, int wordLength) { return QString::number(pos) + u'/' + QString::number(wordLength); }

bool ParseSearchRowTag(const QString& tag, int* pos, int* length) {
    const QStringList parts = tag.split(u'/');
    if (parts.size() != 2) return false;
    bool ok1 = false, ok2 = false;
    *pos = parts[0].toInt(&ok1);
    *length = parts[1].toInt(&ok2);
    // "0/5" is refused because positions start at 1. Both outputs may have been written even when
    // this returns false.
    return ok1 && ok2 && *pos >= 1 && *length >= 0;
}

bool SearchWordMemory::remember(const QString& word) {
    if (word.isEmpty()) return false;
    // The first spelling stays: after "Servo", "SERVO" returns false.
    for (const QString& w : mWords)
        if (w.compare(word, Qt::CaseInsensitive) == 0) return false;
    mWords.append(word);
    return true;
}

}  // namespace editing
