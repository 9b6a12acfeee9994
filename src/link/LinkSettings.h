#pragma once
// The settings the controller link works from: the remembered port, how it
// reaches the controller, the wireless chunk size and whether the port stays
// open between commands. The program settings file holds them (keys
// "SerialPort", "ConnectType", "WirelessWriteSize", "NotAutoDisconnect");
// the palette copies them in and out (linktools::LinkSettingsOf,
// StoreLinkSettings), bringing hand-edited values into range.
#include "link/SerialPortInfo.h"

#include <optional>

struct LinkSettings {
    enum ConnectType { kDirect = 0, kWireless = 1, kBlueSMiRF = 2 };
    static constexpr int kMinWirelessWriteSize = 1;
    static constexpr int kMaxWirelessWriteSize = 16;

    std::optional<SerialPortInfo> mPortInfo;  // none: no port chosen yet
    int mConnectType = kDirect;
    int mWirelessWriteSize = 1;
    bool mNotAutoDisconnect = false;

    bool operator==(const LinkSettings&) const = default;
};
