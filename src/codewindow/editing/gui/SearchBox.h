#pragma once
// The incremental search box above the editor: an editable combo box whose
// text is searched on every change (two characters or more), and again half
// a second after the source changed. The hits go to the window's result list
// through `hitsFound`; a word kept for two seconds joins the top of the list.
// The key shows first: a change's search runs once the box has painted its
// new text, and a change that comes before then takes the search over. The
// search itself runs in slices of a few milliseconds, the rows of each
// slice going to the list as it ends, so a key typed during the search of a
// long source is painted after the slice under way, and its own search
// replaces the rest.
#include "codewindow/editing/Find.h"

#include <QComboBox>
#include <QTimer>

namespace editing {

class SourceEditor;

class SearchBox : public QComboBox {
    Q_OBJECT
public:
    explicit SearchBox(SourceEditor* editor, QWidget* parent = nullptr);
    void SearchBoxTextChange();  // the search itself: the list cleared, the first slice asked for
    // Another producer fills the result list: a search under way stops.
    void stopSearch() { mSlice.stop(); }
    void clearText();            // the clear button
    const SearchWordMemory& remembered() const { return mSearchWord; }
    void searchTimerTick();      // tests call the 2-second tick directly
    bool searchTimerActive() const { return mSearchTimer.isActive(); }
    // A change whose search has not run or not ended yet.
    bool searchPending() const { return waitingForPaint() || mSearchSoon.isActive() || mSlice.isActive(); }

signals:
    void resultsCleared();                      // InfoLBClear
    // Rows for the result list, a slice at a time: texts and tags ("pos/len").
    void hitsAdded(const QStringList& rows, const QStringList& tags);
    // The search has reached the end of the text: the hit count.
    void searchFinished(int count);
    void clearEnabled(bool enabled);            // FindClearCnv

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void searchAfterPaint();
    void searchSlice();
    // A change waits for the box to paint its text while the grace runs.
    bool waitingForPaint() const { return mPaintGrace.isActive(); }
    SourceEditor* mEditor;
    IncrementalSearch mRun;
    SearchWordMemory mSearchWord;
    QTimer mSearchTimer;     // 2000 ms: remember the word
    QTimer mSearchBoxTimer;  // 500 ms: search again after an edit
    QTimer mSearchSoon;      // 0 ms: the search, once the new text is painted
    QTimer mPaintGrace;      // a box that is not painted still searches
    QTimer mSlice;           // 0 ms: the next slice of the search under way
};

}  // namespace editing
