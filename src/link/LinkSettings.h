#pragma once
// The settings the controller link works from: the remembered port, how it
// reaches the controller, the wireless chunk size and whether the port stays
// open between commands. The settings file keeps them as a key line followed
// by value lines; toLines()/readKey() are that mapping, so the settings file
// and the link agree on it in one place.
#include "link/SerialPortInfo.h"

#include <QStringList>
#include <optional>

struct LinkSettings {
    enum ConnectType { kDirect = 0, kWireless = 1, kBlueSMiRF = 2 };
    static constexpr int kMinWirelessWriteSize = 1;
    static constexpr int kMaxWirelessWriteSize = 16;

    std::optional<SerialPortInfo> mPortInfo;  // none: no port chosen yet
    int mConnectType = kDirect;
    int mWirelessWriteSize = 1;
    bool mNotAutoDisconnect = false;

    // "SerialPort" + name, input driver, output driver (only while a port is
    // remembered), "ConnectType", "WirelessWriteSize", "NotAutoDisconnect".
    QStringList toLines() const;
    // lines[index] is a key line. When the key is one of the link's (the
    // legacy "BlueSMiRF" included), its value lines are read and the number of
    // lines used, key included, is returned; otherwise 0. Values out of range
    // are replaced by the defaults and logged; a truncated entry is ignored.
    int readKey(const QStringList& lines, int index);
    // Every key of `lines` that belongs to the link, in file order.
    static LinkSettings fromLines(const QStringList& lines);

    bool operator==(const LinkSettings&) const = default;
};
