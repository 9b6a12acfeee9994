#pragma once
// The label list of a source and the back/forward history of jumps.
#include "codewindow/editing/EditBuffer.h"

#include <QList>
#include <QString>

namespace editing {

// The label a line declares: the text before the first ":" of the line with
// its TABs removed, trimmed, cut before any "'". Empty when there is none,
// also when the text before the colon is a statement.
QString LabelOfLine(QStringView line);

// Whether the code of a line (its comment taken off) starts with a label, as
// the compiler, the player and the label list read it: a statement with a
// colon behind it ("A = A + 1:", "NEXT I:") declares none.
bool CodeDeclaresLabel(QStringView code);

struct LabelRow {
    QString name;
    int line = 0;  // 1-based
    friend bool operator==(const LabelRow&, const LabelRow&) = default;
};

// Where the scan writes its rows; the widget's list model implements it so
// rows are rewritten in place and the list never empties during a rescan.
// Each step of the scan hands over its rows in one call, so a list shown
// beside the editor changes (and repaints) once per step, not once per row.
class LabelSink {
public:
    virtual ~LabelSink() = default;
    virtual int rowCount() const = 0;
    // Rows from `first` on take these values; those past the last row are
    // appended. `first` is at most rowCount().
    virtual void writeRows(int first, const QList<LabelRow>& rows) = 0;
    // Keeps the first `count` rows (count <= rowCount()).
    virtual void truncate(int count) = 0;
};

class VectorLabelSink : public LabelSink {
public:
    int rowCount() const override { return int(rows.size()); }
    void writeRows(int first, const QList<LabelRow>& values) override;
    void truncate(int count) override { rows.resize(count); }
    QList<LabelRow> rows;
};

// The scan in batches: start() then step() until it returns true.
class LabelScan {
public:
    static constexpr int kBatchLines = 10;
    void start() { mNextLine = 1; mWritten = 0; mRunning = true; }
    // Reads up to `batch` lines from the buffer into the sink; true when the
    // end of the text was reached and surplus rows were removed.
    bool step(const EditBuffer& buffer, LabelSink& sink, int batch = kBatchLines);
    bool running() const { return mRunning; }

private:
    int mNextLine = 1;  // 1-based
    int mWritten = 0;
    bool mRunning = false;
};

// The jump history: 1-based line numbers and a pointer to the current entry.
class JumpHistory {
public:
    // A jump to 0-based `target` from the 1-based line `from`.
    void record(int target, int from);
    // 0 back, 1 forward: the 1-based line of the entry then current.
    int go(int direction);
    bool canGoBack() const { return mPointer > 0; }
    bool canGoForward() const { return mPointer < int(mEntries.size()) - 1; }
    const QList<int>& entries() const { return mEntries; }
    int pointer() const { return mPointer; }

private:
    QList<int> mEntries{0};
    int mPointer = 0;
};

// Scroll target of a jump: five lines above the target line, not above the top.
inline int FirstVisibleFor(int line0) { return line0 - 5 < 0 ? 0 : line0 - 5; }

// Back/forward on the buffer: scrolls and selects the entry's line (up to
// its CR, at most 300 characters).
void GoBackForward(EditBuffer& buffer, JumpHistory& history, int direction);

// The go-to-line field: accepted when it is a number greater than 0.
bool GoToLineAccepts(const QString& field);
int GoToLineNumber(const QString& field);  // whole part; 0 when not accepted
// Caret to the start of 1-based line n, first visible line n - 5, jump recorded.
void DataJump(EditBuffer& buffer, JumpHistory& history, int n);

// The label an Option double click at `caret` (0-based) names: from a GOTO
// or GOSUB in the caret's line (outside comments and strings), or, in an
// ON ... GOTO list, the comma-separated name around the caret. `beep` for
// GOTO AUTO. Empty name: no jump.
struct JumpName {
    bool beep = false;
    QString name;
};
JumpName JumpLabelName(const QString& text, int caret);

// The framework's numeric test: optional sign, digits with at most one
// point, optional exponent; surrounding blanks allowed.
bool IsNumericText(const QString& text);

}  // namespace editing
