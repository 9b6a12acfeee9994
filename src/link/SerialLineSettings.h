#pragma once
// The line settings of a serial port besides its rate: data bits, parity,
// stop bits, flow control and the DTR line. The controller link uses the
// defaults (8N1, no flow control, DTR low); the serial terminal and the
// ETX/ERX responder open their own ports with the user's choice.
struct SerialLineSettings {
    enum class Parity { None, Odd, Even };
    enum class StopBits { One, OneAndHalf, Two };
    int dataBits = 8;  // 5 to 8
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    bool xonXoff = false;  // software flow control
    bool cts = false;      // RTS/CTS hardware flow control; wins over XON/XOFF
    bool dtr = false;      // the DTR line's level; no DTR/DSR handshake
    bool operator==(const SerialLineSettings&) const = default;
};
