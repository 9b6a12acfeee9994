#pragma once
// The list of the 128 General MIDI instruments; reports the chosen one as
// its program number (1..128), 0 when none is chosen, on every change of the
// selection, by the user or by code.
#include <QListWidget>

class InstrumentList : public QListWidget {
    Q_OBJECT
public:
    explicit InstrumentList(QWidget* parent = nullptr);

signals:
    void InstrumentChanged(int program);
};
