#pragma once
// Edits that work on whole lines of the selection: comment toggling and the
// "[" / "]" block shift, plus the tab run that auto-indent carries over.
#include "codewindow/editing/EditBuffer.h"

namespace editing {

// The leading TABs of a line (spaces do not count).
QString LeadingTabs(QStringView line);

// Comments the lines of the selection (a "'" in front of each line that has
// none) or, when the first line starts with "'", uncomments them. Returns the
// number of lines changed. A selection that ends right at a line start does
// not take in that line.
int CommentUncomment(EditBuffer& buffer);
// True when the line's very first character is "'".
bool IsCommentLine(QStringView line);

// One TAB more ("]", indent true) or less ("[") on every line that the
// selection touches; the shifted block stays selected with its tabs. A
// selection of whole lines ends at the end of the last shifted line
// afterwards, so it is still whole lines and the same lines shift again.
void ShiftLines(EditBuffer& buffer, bool indent);
// True when the selection holds whole lines: it is not empty, starts at a
// line's first character and ends at a line's end or right after one.
bool SelectionIsWholeLines(const EditBuffer& buffer);

// Inserts statements (CR-separated lines) by the caret, which is the
// selection's start; the selection is not replaced. The statements stand on
// lines of their own and the caret's line stays whole: they go before that
// line when the caret is at its start, after it otherwise, each with the
// caret line's indentation. The caret ends right after the statements.
void InsertStatements(EditBuffer& buffer, const QString& statements);

// Where a text dropped at offset `at` goes in, and what goes in; the text
// already there is never changed, and the dropped text is never glued to a
// word. Whole lines (a text that ends with a line end) land at the start of
// the line under the drop point, so they stay whole lines, or after the last
// line when dropped below the text (`belowText`), a line end put before them
// when that line has none. A text without a line end dropped where only
// blanks stand before it on its line, ahead of that line's first word, gets
// a line end and those blanks after it ("MOVE G6A,100END"); dropped right
// after a line's last word, it goes on a line of its own below, indented as
// that line ("WAITEND"). Anywhere else it gets a blank on a side where it
// would touch a word ("MOVE G6A END,100"). `text` has CR line ends; the
// dropped text itself, the part to select afterwards, is the `length`
// characters from `at + lead`.
struct DropPlace {
    int at = 0;
    QString text;
    int length = 0;
    int lead = 0;
};
DropPlace PlaceDrop(const EditBuffer& buffer, int at, const QString& dropped, bool belowText = false);

// The number an Alt+wheel step makes of a selected number: its whole part
// plus the step, never below 0 (and never beyond the largest int). Empty
// when the selection is not a number.
QString WheelStepNumber(const QString& selected, int step);

}  // namespace editing
