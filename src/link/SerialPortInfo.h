#pragma once
// A remembered serial port: its name and the input and output driver names.
// On Linux a port has one device path, kept in both driver fields; ports are
// matched by name.
#include <QString>

struct SerialPortInfo {
    QString mName;
    QString mInputDriver;
    QString mOutputDriver;
    bool isEmpty() const { return mName.isEmpty(); }
    bool operator==(const SerialPortInfo&) const = default;
};
