#pragma once
// The incremental search box above the editor: an editable combo box whose
// text is searched on every change (two characters or more), and again half
// a second after the source changed. The hits go to the window's result list
// through `hitsFound`; a word kept for two seconds joins the top of the list.
#include "codewindow/editing/Find.h"

#include <QComboBox>
#include <QTimer>

namespace editing {

class SourceEditor;

class SearchBox : public QComboBox {
    Q_OBJECT
public:
    explicit SearchBox(SourceEditor* editor, QWidget* parent = nullptr);
    void SearchBoxTextChange();  // the search itself
    void clearText();            // the clear button
    const SearchWordMemory& remembered() const { return mSearchWord; }
    void searchTimerTick();      // tests call the 2-second tick directly
    bool searchTimerActive() const { return mSearchTimer.isActive(); }

signals:
    void resultsCleared();                      // InfoLBClear
    // The rows for the result list: texts, tags ("pos/len") and the hit count.
    void hitsFound(const QStringList& rows, const QStringList& tags, int count);
    void clearEnabled(bool enabled);            // FindClearCnv

private:
    SourceEditor* mEditor;
    SearchWordMemory mSearchWord;
    QTimer mSearchTimer;     // 2000 ms: remember the word
    QTimer mSearchBoxTimer;  // 500 ms: search again after an edit
};

}  // namespace editing
