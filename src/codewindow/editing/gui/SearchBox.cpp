#include "codewindow/editing/gui/SearchBox.h"
#include "codewindow/document/CodeWindowTexts.h"

#include "codewindow/editing/gui/SourceEditor.h"
#include "platform/Localization.h"
#include "platform/Log.h"

#include <QLineEdit>

namespace editing {

SearchBox::SearchBox(SourceEditor* editor, QWidget* parent) : QComboBox(parent), mEditor(editor) {
    setEditable(true);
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
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& t) {
        SearchBoxTextChange();
        emit clearEnabled(!t.isEmpty());
    });
    if (editor)
        connect(editor, &SourceEditor::textChangedByUser, this, [this] {
            if (!currentText().isEmpty()) mSearchBoxTimer.start();
        });
}

void SearchBox::SearchBoxTextChange() {
    try {
        emit resultsCleared();
        const QString word = currentText();
        if (word.size() < 2 || !mEditor) {
            mSearchTimer.stop();
            return;
        }
        const QString text = mEditor->text();
        QStringList rows, tags;
        for (const SearchHit& h : SearchHits(text, word)) {
            rows << SearchRowText(text, h);
            tags << SearchRowTag(h, int(word.size()));
        }
        emit hitsFound(rows, tags, int(rows.size()));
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
