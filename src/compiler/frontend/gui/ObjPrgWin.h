#pragma once
// A small floating window with a progress bar and one line of text, shown
// while a build, a file load or a decompile runs on the main thread.
#include "compiler/frontend/BuildProgress.h"

#include <QWidget>

class QLabel;
class QProgressBar;

class ObjPrgWin : public QWidget, public BuildProgress {
    Q_OBJECT
public:
    explicit ObjPrgWin(QWidget* parent = nullptr);

    void setMaximum(int maximum) override;
    void CountUp(const QString& text) override;
    void close() override { QWidget::close(); }

    QProgressBar* Prg() const { return mPrg; }
    QLabel* Msg() const { return mMsg; }
    int value() const { return mValue; }

    // The one window the code window's file loading uses.
    static ObjPrgWin& shared();
    // Makes a new, shown window for each build.
    static BuildProgressFactory factory();

    static QString k進行状況();

private:
    QProgressBar* mPrg;
    QLabel* mMsg;
    int mValue = 0;  // may pass the maximum; the bar then stays full
};
