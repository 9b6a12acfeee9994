#pragma once
// Tab leads from control to control in every window of the program. A
// table (QTableView) takes Tab for itself by default and walks its cells
// with it, round from the last to the first, so the controls after it were
// out of reach of the keyboard; the arrow keys walk its cells, and Tab in a
// cell being typed into still goes on to the next cell. A scroll area that
// holds a form of controls is no stop of its own: Tab goes to the controls,
// each scrolled into view.

// From now on no list or table of the program keeps Tab to itself, and
// Ctrl+Tab (Ctrl+Shift+Tab) leads on (back) from every text area, also one
// whose Tab types a tab; the program calls it once, at start-up.
void KeepTabLeadingOn();

class QPlainTextEdit;

// A field of several lines that holds bytes typed in hexadecimal, where a
// tab is no byte: Tab, Shift+Tab and Ctrl+Tab move the focus on (back) as in
// a one-line field, and no tab is typed into it.
void TabLeavesField(QPlainTextEdit* field);
