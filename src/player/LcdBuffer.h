#pragma once
// The text of the simulated character LCD: rows that exist only as far as
// the cursor has gone, written over in place. The LCD window shows it; the
// code window's answers to the player's LCD events change it.
#include <QStringList>

class LcdBuffer {
public:
    // The largest column and row a program can name with a constant.
    static constexpr int kLastPlace = 255;
    static bool OnDisplay(int x, int y) { return x >= 0 && y >= 0 && x <= kLastPlace && y <= kLastPlace; }

    // Moves the cursor and makes sure that the place exists (rows added,
    // the row padded with blanks). A place outside 0..kLastPlace is none of
    // the display's and makes no row: a computed LOCATE cannot make the
    // window allocate without bound.
    void SetLocation(int x, int y);
    // Writes the text at the cursor over what is there; the cursor stays.
    void PrintData(const QString& text);
    // All rows gone; the cursor stays where it was.
    void Clear() { mRows.clear(); }
    // The cursor back at the display's first place (CLS, LCDINIT).
    void ResetCursor() {
        mX = 0;
        mY = 0;
    }

    const QStringList& Rows() const { return mRows; }
    int mX = 0;  // column: characters before the cursor in its row
    int mY = 0;  // row

private:
    QStringList mRows;
};
