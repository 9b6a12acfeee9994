#pragma once
// The floating "LCD" window that stands in for the controller's character
// display while the source player runs a program. One window serves every
// code window: Shared() makes and shows it on first use, beside the code
// window of the run; closing it discards it, and the next use makes a new,
// empty one. A minimise holds for the rest of the run (the Window menu
// brings it back), and a new run shows it again. The text lives in an
// LcdBuffer; the list box only shows its rows.
#include <QPointer>
#include <QWidget>

#include "player/LcdBuffer.h"

class QListWidget;

class LCDWindow : public QWidget {
public:
    static LCDWindow* Shared();
    // A run of `runner` starts: its first use of the LCD shows it, minimised
    // or not; a new LCD opens beside `runner`.
    static void NewRun(QWidget* runner);

    explicit LCDWindow(QWidget* parent = nullptr);

    void SetLocation(int x, int y);
    void PrintData(const QString& text);
    // Deletes every row; the cursor stays.
    void DeleteAllRows();
    // The cursor back at (0,0); the rows stay.
    void ResetCursor() { mBuffer.ResetCursor(); }

    const LcdBuffer& Buffer() const { return mBuffer; }
    QListWidget* LcdLB = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowRows();

    LcdBuffer mBuffer;
    bool mShowAtNextUse = false;
};
