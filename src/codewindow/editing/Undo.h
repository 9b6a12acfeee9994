#pragma once
// The editor's one-step undo that toggles: a snapshot is taken after a pause
// in typing, the first change after it makes it the saved state, and undo
// swaps the editor's text with the saved state, replacing only the lines
// that differ. Texts are compared exactly, letter case included, so the
// editor always ends up holding the saved text.
#include "codewindow/editing/EditBuffer.h"

#include <QString>

namespace editing {

struct SavedState {
    QString text;  // empty: none
    int selStart = 0;
    int selLength = 0;
};

// Characters [start, start + length) of `current` replaced by `text` give
// `target`: the leading and trailing lines that both share stay.
struct BlockReplacement {
    int start = 0;
    int length = 0;
    QString text;
    bool isNoOp() const { return length == 0 && text.isEmpty(); }
};
BlockReplacement UndoReplacement(const QString& current, const QString& target);

class OneStepUndo {
public:
    const SavedState& pending() const { return mPending; }
    const SavedState& saved() const { return mSaved; }

    // Every change of the editor text: a pending snapshot becomes the saved state.
    void onTextChanged();
    // The undo timer: the buffer's text and selection become the pending
    // snapshot when the text differs from the pending one; true when taken.
    bool takeSnapshotIfChanged(const EditBuffer& buffer);
    // Undo is offered while there is a saved text that differs from the editor's.
    bool canUndo(const QString& current) const { return !mSaved.text.isEmpty() && mSaved.text != current; }
    // One undo step on the buffer; its replacement runs onTextChanged through
    // the buffer's change handling, as any edit does.
    void undo(EditBuffer& buffer);
    void clear() { mPending = {}; mSaved = {}; }

private:
    SavedState mPending;
    SavedState mSaved;
};

}  // namespace editing
