/*
 * Carries the port settings between the stored preferences and the link's own copy, and turns the
 * dialog's entries into values that can be stored. Values read from the preferences pass through
 * the row functions, so an odd connection type or chunk size does not reach the link.
 * StoreLinkSettings only copies in memory; the write happens in ApplyPortDialog.
 */
#include "link/tools/PortChoice.h"

#include "app/core/PreferClass.h"
#include "link/SerialLink.h"

namespace linktools {

LinkSettings LinkSettingsOf(const dazaRorirUtil::PreferClass& pref) {
    LinkSettings s;
    s.mPortInfo = pref.mPortInfo;
    // An empty stored port becomes no port, so users of the copy need to test only the optional.
    if (s.mPortInfo && s.mPortInfo->isEmpty()) s.mPortInfo.reset();
    // Hand-edited values outside the choices read as the port dialog shows
    // them: "Directly" and a chunk size of 1.
    s.mConnectType = ConnectTypeRow(pref.mConnectType);
    // The row is the size less one: 16 gives row 15 and 16 again, while 40 gives row 0 and size 1.
    s.mWirelessWriteSize = WirelessSizeRow(pref.mWirelessWriteSize) + 1;
    s.mNotAutoDisconnect = pref.mNotAutoDisconnect;
    return s;
}

void StoreLinkSettings(const LinkSettings& link, dazaRorirUtil::PreferClass& pref) {
    pref.mPortInfo = link.mPortInfo;
    pref.mConnectType = link.mConnectType;
    pref.mWirelessWriteSize = link.mWirelessWriteSize;
    pref.mNotAutoDisconnect = link.mNotAutoDisconnect;
}

int InitialPortRow(const QList<SerialPortInfo>& ports, const std::optional<SerialPortInfo>& remembered) {
    if (ports.isEmpty()) return -1;
    if (remembered) {
        for (int i = 0; i < ports.size(); ++i) {
            if (ports[i].mName == remembered->mName) return i;
        }
    }
    return 0;
}

int ConnectTypeRow(int connectType) {
    return connectType >= LinkSettings::kDirect && connectType <= LinkSettings::kBlueSMiRF ? connectType : 0;
}

int WirelessSizeRow(int writeSize) {
    return writeSize >= LinkSettings::kMinWirelessWriteSize && writeSize <= LinkSettings::kMaxWirelessWriteSize
               ? writeSize - 1
               : 0;
}

std::optional<SerialPortInfo> ResolvePortEntry(const QList<SerialPortInfo>& ports, const QString& entry) {
    const QString name = entry.trimmed();
    if (name.isEmpty()) return std::nullopt;
    for (const SerialPortInfo& p : ports) {
        if (p.mName == name) return p;
    }
    // A typed path has no list entry to copy, so the same text fills all three fields.
    if (IsTypedDevicePath(name)) return SerialPortInfo{name, name, name};
    return std::nullopt;
}

bool ApplyPortDialog(dazaRorirUtil::PreferClass& pref, const PortDialogChoice& choice) {
    pref.mConnectType = ConnectTypeRow(choice.connectType);
    // Here a value outside the range goes to the nearer end, unlike WirelessSizeRow: 40 is stored
    // as 16, not 1.
    pref.mWirelessWriteSize = qBound(LinkSettings::kMinWirelessWriteSize, choice.wirelessWriteSize,
                                     LinkSettings::kMaxWirelessWriteSize);
    pref.mNotAutoDisconnect = choice.notAutoDisconnect;
    if (choice.port) {
        pref.mPortInfo = *choice.port;
    }
    return pref.WriteData();
}

}  // namespace linktools
