#pragma once
// What a person can do about a serial port that did not open. The palette,
// the terminal and the ETX/ERX line all say it alike, so that a port the
// user may not open tells how to get access wherever it was tried.
#include "link/SerialLink.h"

#include <QString>

// The explanation under the message for `kind` on `devicePath`. NotFound
// also stands for a port the system no longer lists.
QString PortOpenAdvice(SerialOpenError kind, const QString& devicePath);

// A port the user chose for a line of its own (not the controller's) did
// not open: one beep and a message under `title` that names the port as the
// user chose it, with `explanation` below.
void TellPortNotOpened(const QString& portName, const QString& explanation, const QString& title);
