#include "codewindow/editing/gui/SearchBox.h"
#include "codewindow/document/CodeWindowTexts.h"

#include "codewindow/editing/gui/SourceEditor.h"
#include "platform/Localization.h"
#include "platform/Log.h"

#include <QEvent>
#include <QLineEdit>

namespace editing {

namespace {
// How long a change waits for its paint before it searches anyway (a box in
// a window that is not on the screen is never painted).
constexpr int kPaintGraceMs = 100;
// A slice of the search: short enough that a key typed meanwhile shows well
// within a frame.
constexpr qint64 kSliceBudgetNs = 4'000'000;
}  // namespace

SearchBox::SearchBox(SourceEditor* editor, QWidget* parent) : QComboBox(parent), mEditor(editor) {
    setEditable(true);
    // What is searched is what was typed: an editable box would complete a
    // typed "mo" to "moVE" from its list.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    addItems({QStringLiteral("MOVE"), QStringLiteral("SPEED"), QStringLiteral("WAIT"), QStringLiteral("GOTO")});
    setCurrentIndex(-1);
    setEditText(QString());
    setToolTip(CodeWindowText::kこのソースコード内のワードについて検索を行います());
    mSearchTimer.setSingleShot(true);
    mSearchTimer.setInterval(2000);
    mSearchBoxTimer.setSingleShot(true);
    mSearchBoxTimer.setInterval(500);
    connect(&mSearchTimer, &QTimer::timeout, this, &SearchBox::searchTimerTick);
    connect(&mSearchBoxTimer, &QTimer::timeout, this, &SearchBox::SearchBoxTextChange);  // it logs its own failures
    mSearchSoon.setSingleShot(true);
    mSearchSoon.setInterval(0);
    connect(&mSearchSoon, &QTimer::timeout, this, &SearchBox::SearchBoxTextChange);
    mPaintGrace.setSingleShot(true);
    mPaintGrace.setInterval(kPaintGraceMs);
    connect(&mPaintGrace, &QTimer::timeout, this, [this] { mSearchSoon.start(); });
    mSlice.setSingleShot(true);
    mSlice.setInterval(0);
    connect(&mSlice, &QTimer::timeout, this, &SearchBox::searchSlice);
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& t) {
        searchAfterPaint();
        emit clearEnabled(!t.isEmpty());
    });
    if (editor)
        connect(editor, &SourceEditor::textChangedByUser, this, [this] {
            // The lines a search under way has still to read have moved; the
            // search of the edited text follows the edit.
            mSlice.stop();
            if (!currentText().isEmpty()) mSearchBoxTimer.start();
        });
}

void SearchBox::searchAfterPaint() {
    // A search not run or not ended yet is superseded: only the newest text
    // is searched.
    mSearchSoon.stop();
    mSlice.stop();
    if (!lineEdit()->isVisible()) {
        mPaintGrace.stop();
        mSearchSoon.start();
        return;
    }
    mPaintGrace.start();
}

bool SearchBox::eventFilter(QObject* watched, QEvent* event) {
    // The paint of the new text runs now; the search starts in the next
    // pass of the event loop, after the window has been put on the screen.
    if (watched == lineEdit() && event->type() == QEvent::Paint && waitingForPaint()) {
        mPaintGrace.stop();
        mSearchSoon.start();
    }
    return QComboBox::eventFilter(watched, event);
}

void SearchBox::SearchBoxTextChange() {
    // Whatever asked for it, this search reads the newest text.
    mSearchSoon.stop();
    mPaintGrace.stop();
    mSlice.stop();
    try {
        emit resultsCleared();
        const QString word = currentText();
        if (word.size() < 2 || !mEditor) {
            mSearchTimer.stop();
            return;
        }
        mRun.start(word);
        mSlice.start();
    } catch (...) {
        platform::Log::error(QStringLiteral("SearchBoxTextChange"), QStringLiteral("CodeWindow"));
    }
}

void SearchBox::searchSlice() {
    try {
        QStringList rows, tags;
        const bool end = mRun.step(*mEditor, rows, tags, kSliceBudgetNs);
        if (!rows.isEmpty()) emit hitsAdded(rows, tags);
        if (!end) {
            mSlice.start();
            return;
        }
        emit searchFinished(mRun.hits());
        mSearchTimer.start();
    } catch (...) {
        platform::Log::error(QStringLiteral("SearchBoxTextChange"), QStringLiteral("CodeWindow"));
    }
}

void SearchBox::searchTimerTick() {
    try {
        const QString w = currentText();
        if (mSearchWord.remember(w)) {
            const QSignalBlocker block(this);
            insertItem(0, w);
            setCurrentIndex(-1);
            setEditText(w);
        }
    } catch (...) {
        platform::Log::error(QStringLiteral("SearchTimer"), QStringLiteral("CodeWindow"));
    }
}

void SearchBox::clearText() {
    setEditText(QString());
    emit clearEnabled(false);
}

}  // namespace editing
