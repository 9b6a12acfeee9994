#pragma once
// The simulated controller ports' rules: which check box a port number
// names, how an entry field's text reads as a port number, the bits of a
// byte of eight ports, and the pages of the transmit-value buttons.
#include <QString>
#include <array>
#include <optional>

namespace simpanels {

inline constexpr int kDigitalPorts = 40;   // DigtalCB(0..39)
inline constexpr int kSelectablePorts = 6; // DigSelCB/DigSelEF(0..5)
inline constexpr int kAnalogPorts = 8;     // ADSlider(0..7); port 32 + i is analog input i
inline constexpr int kTxButtons = 32;
inline constexpr int kPortBytes = 4;       // bytes 0..3 = ports 0..31

// The number an entry holds: its trimmed text as a decimal number, or none
// for empty or other text ("52.0" holds 52.0, "52x" nothing).
std::optional<double> EntryNumber(const QString& text);

struct PortRef {
    enum Kind { None, Digital, Selectable } kind = None;
    int index = -1;
    bool operator==(const PortRef&) const = default;
};
// Below 0 nothing; 0..39 DigtalCB(p) whatever its enabled state; from 40 on
// the lowest entry whose number equals p as a real.
PortRef MapPort(int port, const std::array<QString, kSelectablePorts>& entries);

// Byte b covers ports 8b..8b+7; bit i is port 8b + i.
inline bool ByteInRange(int byte) { return byte >= 0 && byte < kPortBytes; }
// Bit i of value, counting a negative value in two's complement.
inline bool ByteBit(int value, int i) { return (static_cast<unsigned>(value) >> i) & 1u; }

// The transmit pages: 0, 32, ..., 224, then 0 again.
int NextTxPage(int txNum);
// NumBB's caption: the range its next click shows ("32-63" on the first page).
QString NumBBCaption(int txNum);

}  // namespace simpanels
