#pragma once
// What a data-monitor run polls and how: the request of each target row, the
// address, interval and automatic-stop texts turned into run parameters.
// Nothing here talks to the controller.
#include <QByteArray>
#include <QString>
#include <optional>
#include <QStringList>
#include <cstdint>

namespace monitor {

// The controller numbers its byte and bit inputs from 1 on the wire: the row
// "BYTEIN 0" asks for E1 01 00, "IN 0" for E0 01 00. Nothing known about the
// controller says otherwise, so the offset is kept as the program has it.
constexpr int kInputWireOffset = 1;

constexpr int kTargetRowCount = 100;
constexpr int kSramAddressRow = 25;

struct TargetRequest {
    bool selectable = true;      // false for the "-" separator rows
    bool controllerData = false; // true: a status command of `cmd`; false: an SRAM read
    QByteArray cmd;              // three bytes of the status request
    int address = 0;             // SRAM address (row 25: taken from the address field)
    bool usesAddressField = false;
    int maxValue = 255;
};

// The 100 rows of the target pop-up, in order.
QStringList TargetRows();
// The request of row `row` (0 to 99); out-of-range rows are not selectable.
TargetRequest RequestForRow(int row);

// The eight address presets, "0x0300: #0 Motor specified angle" and so on.
QStringList AddressPresets();
// The preset's address text: the part before the first ": ".
QString PresetAddressText(const QString& preset);

// Hexadecimal address text: "0x"/"0X" and "&h"/"&H" removed anywhere, spaces
// removed, then the leading hexadecimal digits.
qint64 HexAddressToNum(const QString& text);
// The same text when it is wholly one hexadecimal number (prefixes and spaces
// aside), or none: what a run may start with. "-5", "1fg" and an empty
// field are none, where HexAddressToNum reads 0 or the leading digits.
std::optional<qint64> AddressValue(const QString& text);
constexpr qint64 kMaxAddress = 0xFFFF;
QString AddressText(qint64 value);  // "0x" + upper-case digits, even count
QString AddressUp(const QString& text);
QString AddressDown(const QString& text);

// Interval field: the leading decimal number × 1000, in microseconds.
double IntervalMicroseconds(const QString& text);
// Automatic-stop field: the count, or kNoAutoStop.
constexpr std::uint32_t kNoAutoStop = 4294967295u;
std::uint32_t AutoStopCount(const QString& text);

QStringList IntervalPresets();
QStringList AutoStopPresets();  // first row: the localized "none"
QString kNone();

// The export name of a target: its first "(" and first ")" replaced by spaces.
QString TargetNameOf(const QString& rowText);

}  // namespace monitor
