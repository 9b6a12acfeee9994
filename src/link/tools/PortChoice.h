#pragma once
// The port settings dialog's decisions without the dialog: which row it
// selects, which port a typed entry names, and what OK stores. Cancel stores
// nothing at all. The controller link works from a LinkSettings copy of the
// program settings; LinkSettingsOf and StoreLinkSettings keep the two equal.
#include <QList>
#include <QString>
#include <optional>

#include "link/LinkSettings.h"
#include "link/SerialPortInfo.h"

namespace dazaRorirUtil {
class PreferClass;
}

namespace linktools {

LinkSettings LinkSettingsOf(const dazaRorirUtil::PreferClass& pref);
void StoreLinkSettings(const LinkSettings& link, dazaRorirUtil::PreferClass& pref);

// The first row whose name equals the remembered name; else row 0; -1 for
// an empty list.
int InitialPortRow(const QList<SerialPortInfo>& ports, const std::optional<SerialPortInfo>& remembered);
// The row of a stored connection type (0 direct, 1 wireless, 2 BlueSMiRF);
// a value outside them selects "Directly".
int ConnectTypeRow(int connectType);
// The row of a stored wireless write size 1..16; outside it row 0 ("1").
int WirelessSizeRow(int writeSize);

// The port that the dialog's entry names: a listed port of that name (the
// first), or a device path the user typed ("/dev/..."). None for empty text
// or a name the system does not list.
std::optional<SerialPortInfo> ResolvePortEntry(const QList<SerialPortInfo>& ports, const QString& entry);

struct PortDialogChoice {
    std::optional<SerialPortInfo> port;  // none: keep the remembered port
    int connectType = 0;
    int wirelessWriteSize = 1;
    bool notAutoDisconnect = false;
};
// OK: the four values into the settings and the settings file written once.
// Returns false when the file could not be written.
bool ApplyPortDialog(dazaRorirUtil::PreferClass& pref, const PortDialogChoice& choice);

}  // namespace linktools
