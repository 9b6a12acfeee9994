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
    // The device the line opens: the input driver, or the name for an entry without one.
    QString devicePath() const { return mInputDriver.isEmpty() ? mName : mInputDriver; }
    bool operator==(const SerialPortInfo&) const = default;
};
