/*
 * Both methods grow the rows and pad the current one up to the cursor first, so PrintData can
 * splice at mX without a gap.
 */
#include "player/LcdBuffer.h"

void LcdBuffer::SetLocation(int x, int y) {
    mX = x;
    mY = y;
    if (!OnDisplay(x, y)) return;
    while (mRows.size() < y + 1) mRows.append(QString());
    QString& row = mRows[y];
    if (row.size() < x) row += QString(x - row.size(), QLatin1Char(' '));
}

void LcdBuffer::PrintData(const QString& text) {
    SetLocation(mX, mY);
    if (!OnDisplay(mX, mY)) return;
    QString& row = mRows[mY];
    row = row.left(mX) + text + row.mid(mX + text.size());
}
