#pragma once
// The serial port entry of the port dialogs (the palette's, the ETX/ERX
// line's) and of the terminal: a pop-up of the ports the system lists that
// also takes a typed device path (a USB adapter's udev link, a
// pseudo-terminal), which the system does not list.
#include <QList>
#include <QString>
#include <optional>

#include "link/SerialPortInfo.h"

class QComboBox;

namespace linkgui {

// Makes `popup` such an entry.
void MakePortEntry(QComboBox* popup);
// Lists `ports` and shows the remembered port: its row, or the path it was
// typed as when no listed port has that name.
void FillPortEntry(QComboBox* popup, const QList<SerialPortInfo>& ports,
                   const std::optional<SerialPortInfo>& remembered);
// What OK takes from the entry: the listed port of its row or name, or the
// typed path; none for an empty entry, unless `emptyRefused`. A name that is
// no port (or a refused empty entry) beeps, says so under the dialog's
// `title` and sets *refused (the dialog stays open).
std::optional<SerialPortInfo> PortOfEntry(const QComboBox* popup, const QList<SerialPortInfo>& ports,
                                          const QString& title, bool* refused, bool emptyRefused = false);
// Beeps and says, under `title`, that `entry` names no port (an empty one:
// that no port is chosen).
void RefusePortEntry(const QString& entry, const QString& title);

}  // namespace linkgui
