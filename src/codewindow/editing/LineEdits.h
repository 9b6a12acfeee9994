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

// The number an Alt+wheel step makes of a selected number: its whole part
// plus the step, never below 0 (and never beyond the largest int). Empty
// when the selection is not a number.
QString WheelStepNumber(const QString& selected, int step);

}  // namespace editing
