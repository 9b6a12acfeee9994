/*
 * Exercises an undo that remembers one earlier text and toggles between it and the current one. A
 * pause in typing stores a pending snapshot, the next change of the text promotes it to the saved
 * state, and undo swaps the saved text with the buffer's. The tests drive this order by hand
 * through a small editor, then check the text, the selection and the recoloured lines.
 */
#include "codewindow/editing/Undo.h"

#include <QList>

#include <gtest/gtest.h>

using namespace editing;

namespace {

// The editor as the window wires it: every change runs the undo's text-change step.
struct Editor {
    StringBuffer buffer;
    OneStepUndo undo;
    QList<int> recoloured;
    // The callbacks are set after the buffer has its text, so loading doesn't count as a change.
    // They capture this, so an Editor must not be copied or moved.
    explicit Editor(const QString& text) : buffer(text) {
        buffer.onChange = [this] { undo.onTextChanged(); };
        buffer.onRecolour = [this](int l) { recoloured << l; };
    }
    void pause() {
        undo.takeSnapshotIfChanged(buffer);
    }
    // With removed at 0 this inserts; with an empty string it deletes.
    void type(int at, int removed, const QString& s) {
        buffer.setSelection(at, removed);
        buffer.replaceSelection(s);
    }
};

QString crs(const char* s) { return QString::fromUtf8(s).replace(u'\n', u'\r'); }

struct UndoCase {
    const char* name;
    const char* before;
    const char* after;
};

// The rows beside equal lines are the tricky ones: adding a B to A, B, B, C leaves three equal
// lines at the start and three at the end, which overlap in a text of four lines.
const UndoCase kCases[] = {
    {"middle_line_edit", "A\nB\nC", "A\nBX\nC"},
    {"line_inserted", "A\nB\nC", "A\nB\nN\nC"},
    {"line_deleted", "A\nB\nC", "A\nC"},
    {"inserted_next_to_equal_line", "A\nB\nB\nC", "A\nB\nB\nB\nC"},
    {"deleted_next_to_equal_line", "A\nB\nB\nC", "A\nB\nC"},
    {"first_line", "A\nB\nC", "Z\nB\nC"},
    {"last_line", "A\nB\nC", "A\nB\nCZ"},
    {"line_added_at_end", "A\nB", "A\nB\nC"},
    {"line_removed_at_end", "A\nB\nC", "A\nB"},
    {"trailing_line_end_added", "A\nB", "A\nB\n"},
    {"case_only_change", "move g6a\nEND", "MOVE G6A\nEND"},
    {"one_line_text", "MOVE", "MOVE G6A"},
    {"line_replaced_by_two", "A\nB\nC", "A\nB1\nB2\nC"},
};

class UndoTable : public ::testing::TestWithParam<UndoCase> {};

// before, after, after one undo, after a second undo.
TEST_P(UndoTable, ToggleBetweenTexts) {
    const UndoCase& c = GetParam();
    const QString before = crs(c.before), after = crs(c.after);
    Editor e(before);
    e.pause();                                  // snapshot of the loaded text
    e.type(0, int(before.size()), after);       // one change: the snapshot becomes the saved state
    ASSERT_EQ(e.buffer.text(), after);
    EXPECT_TRUE(e.undo.canUndo(e.buffer.text()));
    e.undo.undo(e.buffer);
    EXPECT_EQ(e.buffer.text(), before);
    // The first undo kept the text it replaced, so the second acts as a redo.
    e.undo.undo(e.buffer);
    EXPECT_EQ(e.buffer.text(), after);
}

// The row name becomes part of the test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Texts, UndoTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UndoReplacement, OnlyTheDifferingLinesAreReplaced) {
    // The current text comes first, the wanted one second. "BX" and its line end fill offsets 2 to
    // 4, hence length 3.
    const BlockReplacement r = UndoReplacement(crs("A\nBX\nC"), crs("A\nB\nC"));
    EXPECT_EQ(r.start, 2);
    EXPECT_EQ(r.length, 3);
    EXPECT_EQ(r.text, crs("B\n"));
}

TEST(Undo, BurstOfTypingGoesAtOnceAndSelectionReturns) {
    Editor e(crs("A\nB\nC"));
    e.buffer.setSelection(2, 0);
    e.pause();
    // No pause falls between the three insertions, so they share one saved state.
    for (int i = 0; i < 3; ++i) e.type(3 + i, 0, QStringLiteral("x"));
    EXPECT_EQ(e.buffer.text(), crs("A\nBxxx\nC"));
    e.undo.undo(e.buffer);
    EXPECT_EQ(e.buffer.text(), crs("A\nB\nC"));
    EXPECT_EQ(e.buffer.selStart(), 2);
    EXPECT_EQ(e.recoloured, (QList<int>{1, 2}));
}

// The undo's own change promotes the pending "B1" text over the saved one, so undo must hold on to
// its target before it touches the buffer. Caret 4 lies beyond the three characters restored and
// ends at 3.
TEST(Undo, PendingSnapshotIsPromotedDuringTheUndo) {
    Editor e(crs("A\nB"));
    e.pause();
    e.type(3, 0, QStringLiteral("1"));  // "A\nB1", saved = "A\nB"
    e.buffer.setSelection(4, 0);
    e.pause();                          // snapshot of "A\nB1" pending, caret 4
    e.undo.undo(e.buffer);
    EXPECT_EQ(e.buffer.text(), crs("A\nB"));
    EXPECT_EQ(e.buffer.selStart(), 3);  // the snapshot's selection, clamped to the text
    e.undo.undo(e.buffer);
    EXPECT_EQ(e.buffer.text(), crs("A\nB1"));
}

// Had the empty text become a snapshot, the undo would have promoted it.
TEST(Undo, EmptyTextIsNeverSnapshotted) {
    Editor e(crs("A\nB"));
    e.pause();
    e.type(0, 3, QString());
    EXPECT_TRUE(e.buffer.text().isEmpty());
    e.pause();  // the empty text is not a snapshot
    EXPECT_TRUE(e.undo.pending().text.isEmpty());
    e.undo.undo(e.buffer);
    EXPECT_EQ(e.buffer.text(), crs("A\nB"));
}

TEST(Undo, NothingToUndoInANewDocument) {
    Editor e{QString()};
    // No pause came before this change, so there is no state to return to.
    e.type(0, 0, QStringLiteral("abc"));
    EXPECT_FALSE(e.undo.canUndo(e.buffer.text()));
    e.undo.undo(e.buffer);
    EXPECT_EQ(e.buffer.text(), QStringLiteral("abc"));
}

TEST(Undo, CaseOnlyDifferenceStillOffersUndo) {
    Editor e(QStringLiteral("move"));
    e.pause();
    e.type(0, 4, QStringLiteral("MOVE"));
    EXPECT_TRUE(e.undo.canUndo(e.buffer.text()));
}

}  // namespace
