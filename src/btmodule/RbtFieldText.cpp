/*
 * Turns pieces of a packet's hex text, or values already read from it, into labelled text lines.
 * Functions that take the data cut out their digits with RbtFieldSlice or RbtByteAt and convert
 * them with the helpers of RbtModule; functions that take an int look the code up in a table or
 * test its bits. Both kinds build their lines with gEOW as the line end. Nothing is stored between
 * calls; the status and ACL texts are passed in by the caller.
 */
#include "btmodule/RbtFieldText.h"

#include <initializer_list>

#include "app/core/dazaRorirUtil.h"
#include "btmodule/RbtModule.h"

namespace btmodule {

namespace {

using dazaRorirUtil::gEOW;

// One row of a code table. The text usually repeats the code, since the view shows the text alone.
struct CodeText {
    int code;
    const char* text;
};
using CodeTable = std::initializer_list<CodeText>;

// A code the table lacks has the empty text.
QString textOf(CodeTable table, int code) {
    // The first row with the code wins. The tables are short, so a linear scan is enough and rows
    // need no order.
    for (const CodeText& row : table)
        if (row.code == code) return QString::fromLatin1(row.text);
    return QString();
}

// A code missing from the table still gives a line with the bare label, so 5 looked up in kRoles
// yields "Role: " and a line end.
QString line(const char* label, CodeTable table, int code) {
    return QLatin1String(label) + textOf(table, code) + gEOW;
}

QString enabled(bool on) { return on ? QStringLiteral("Enable") : QStringLiteral("Disable"); }

// An initializer_list does not own its rows. At namespace scope the array behind it lives as long
// as the program; a table built in a function and kept beyond it would point to dead storage.
constexpr CodeTable kSecurityModes = {
    {0x01, "0x01 Security mode 1"},
    {0x02, "0x02 Security mode 2"},
    {0x03, "0x03 Security mode 3"},
    {0x83, "0x83 Security mode 3 with link level encryption"},
};
constexpr CodeTable kPowerSaveModes = {
    {0x00, "0x00 = Active mode (Left power save mode)"},
    {0x01, "0x01 = Hold mode (Hold mode entered)"},
    {0x02, "0x02 = Sniff mode (Sniff mode entered)"},
    {0x03, "0x03 = Park mode (Park mode entered)"},
};
// Here the codes are consecutive from 0 to 8, and a higher code leaves only the label.
constexpr CodeTable kBaudrates = {
    {0, "2400 baud"},  {1, "4800 baud"},  {2, "7200 baud"},   {3, "9600 baud"},   {4, "19200 baud"},
    {5, "38400 baud"}, {6, "57600 baud"}, {7, "115200 baud"}, {8, "230400 baud"},
};
constexpr CodeTable kReleaseReasons = {
    {0x00, "0x00 RFCR_DLC_DISC_LOCAL_DEVICE The local device has disconnected the DLC."},
    {0x01, "0x01 RFCR_DLC_DISC_REMOTE_DEVICE The remote device has disconnected the DLC."},
    {0x02, "0x02 RFCR_DLC_DISC_ACL_FAILURE ACL link failure/ link supervision timeout."},
    {0x03, "0x03 RFCR_DLC_DISC_LOWER_LAYER Lower layer (e.g. L2CAP) has disconnected the DLC."},
};
constexpr CodeTable kParityBits = {{0x00, "0x00 None"}, {0x01, "0x01 Even"}, {0x02, "0x02 Odd"}};
constexpr CodeTable kStopBits = {{0x00, "0x00 One Stop bit"}, {0x01, "0x01 Two Stop bits"}};
constexpr CodeTable kRoles = {
    {0x00, "0x00 Don't care about role"},
    {0x01, "0x01 Force master role at connection setup"},
};
constexpr CodeTable kEventFilters = {
    {0x00, "0x00: All events reported"},
    {0x01, "0x01: No ACL Link Indicators (default)"},
    {0x02, "0x02: No events reported, UART break still generated and detected."},
    {0x03, "0x03: No events generated, UART break not generated or detected."},
};
constexpr CodeTable kSdpRecordStates = {{0x00, "0x00 Disable the record."}, {0x01, "0x01 Enable the record."}};
// The codes combine one value per direction: 0x02 for incoming and 0x20 for outgoing give 0x22 for
// both. They are still matched as whole values, so an unlisted combination has no text.
constexpr CodeTable kAuthentications = {
    {0x00, "0x00 No authentication requirements."},
    {0x02, "0x02 Authentication is only required for this profile for incoming connections."},
    {0x20, "0x20 Authentication is only required for this profile for outgoing connections."},
    {0x22, "0x22 Authentication is required for this profile for connections in both directions."},
};
// Built like the authentication codes, with 0x04 and 0x40 joining to 0x44.
constexpr CodeTable kEncryptions = {
    {0x00, "0x00 No encryption requirements."},
    {0x04, "0x04 Encryption is only required for this profile for incoming connections."},
    {0x40, "0x40 Encryption is only required for this profile for outgoing connections."},
    {0x44, "0x44 Encryption is required for this profile for connections in both directions."},
};
constexpr CodeTable kTestModes = {{0x01, "0x01 Enable Bluetooth test mode"}, {0x02, "0x02 Enable local loopback mode"}};
constexpr CodeTable kRssi = {{0x00, "0x00: Good"}, {0x01, "0x01: Too High"}, {0xFF, "0xFF: Too Low"}};
constexpr CodeTable kConnectability = {
    {0x00, "0x00 = Not connectable"},
    {0x01, "0x01 = Connectable"},
    {0x81, "0x81 = Connectable using Interlaced Scanning"},
};
// The interlaced variants are the plain codes with 0x80 added, so 0x02 becomes 0x82.
// kConnectability follows the same pattern with 0x01 and 0x81.
constexpr CodeTable kDiscoverability = {
    {0x00, "0x00 = Non discoverable"},
    {0x01, "0x01 = General discoverable"},
    {0x02, "0x02 = Limited discoverable"},
    {0x03, "0x03 = Automatic limited discoverable mode"},
    {0x81, "0x81 = General discoverable using Interlaced Scanning"},
    {0x82, "0x82 = Limited discoverable using Interlaced Scanning"},
    {0x83, "0x83 = Automatic limited discoverable mode using Interlaced Scanning"},
};
constexpr CodeTable kTestScenarios = {
    {0x00, "0x00: Stop transmit"},
    {0x01, "0x01: Burst transmit, take payload from this command"},
    {0x02, "0x02: Burst transmit, use PRBS-9 sequence"},
    {0x03, "0x03: Continuous transmit, sends all-1 if ModulationPayload is nonzero, otherwise all-0"},
    {0x04, "0x04: Hopping receive"},
    {0x05, "0x05: continuous receive at fixed channel"},
};
constexpr CodeTable kModulations = {
    {0, "0: No modulation"},
    {1, "1: Access code only (68 us TX data every 1250 us)"},
    {2, "2: Bluetooth DH1 packet with defined payload"},
    {3, "3: Bluetooth DM1 packet (17 bytes)"},
    {4, "4: Bluetooth DH1 packet (27 bytes)"},
    {5, "5: Invalid"},
    {6, "6: Invalid"},
    {7, "7: Bluetooth HV3 packet (30 bytes)"},
    {8, "8: Invalid"},
    {9, "9: Bluetooth AUX1 packet (29 bytes)"},
    {10, "10: Bluetooth DM3 packet (121 bytes)"},
    {11, "11: Bluetooth DH3 packet (183 bytes)"},
    {12, "12: Invalid"},
    {13, "13: Invalid"},
    {14, "14: Bluetooth DM5 packet (224 bytes)"},
    {15, "15: Bluetooth DH5 packet (339 bytes)"},
};
constexpr CodeTable kWhitening = {
    {0, "0: Whitening is disabled for transmit."},
    {1, "1: Whitening is enabled for transmit."},
};

// Bit texts in bit order, from bit 0.
QStringList setBits(int value, std::initializer_list<const char*> names) {
    // The texts are copied into the list, so the result does not depend on the caller's temporary
    // name array.
    QStringList out;
    int bit = 0;
    for (const char* name : names) {
        // A value of 5 picks the names at places 0 and 2. Bits beyond the last name are ignored.
        if (value & (1 << bit)) out << QString::fromLatin1(name);
        ++bit;
    }
    return out;
}

}  // namespace

QString RbtFieldSlice(const QString& data, int position, int length) {
    // The check on length is needed because mid() takes a negative length as "up to the end".
    // Positions start at 1, so 0 is refused as well.
    if (length <= 0 || position < 1 || position > data.size()) return QString();
    // mid() shortens a slice that runs past the end: from "0A0B0C", position 5 with length 4 gives
    // "0C".
    return data.mid(position - 1, length);
}

// A missing byte and a real 0 look the same here. A caller that must tell them apart has to check
// the text first, as RbtResACLErrorCode does.
int RbtByteAt(const QString& data, int position) { return HexToVal(RbtFieldSlice(data, position, 2)); }

// Each byte is written as its own decimal number with nothing between them, so the digits "0A10"
// appear as 1016.
QString RbtResValStr(const QString& label, const QString& data, int position, int length) {
    return label + QStringLiteral(" : ") + HexToValStr(RbtFieldSlice(data, position, length)) + gEOW;
}

// Shows the digits in the order they have in the data, without swapping bytes.
QString RbtResHex(const QString& label, const QString& data, int position, int length) {
    return label + QStringLiteral(" : ") + RbtFieldSlice(data, position, length) + gEOW;
}

QString RbtResStr(const QString& label, const QString& data, int position, int length) {
    return label + QStringLiteral(": ") + HexToStr(RbtFieldSlice(data, position, length)) + gEOW;
}

QString RbtResBool(const QString& label, const QString& data, int position) {
    return label + (RbtByteAt(data, position) > 0 ? QStringLiteral(": True") : QStringLiteral(": False")) + gEOW;
}

// Codes up to 0x38 get the "Status: " label, even if the table has no such line; from 0x39 on the
// result is a line end alone. value() makes the short table harmless by returning an empty string
// for an index out of range.
QString RbtGetStatus(const QStringList& statusTable, const QString& data, int position) {
    constexpr int kLastStatusCode = 0x38;
    const int code = RbtByteAt(data, position);
    if (code > kLastStatusCode) return gEOW;
    // A table shorter than the codes leaves the label alone.
    return QStringLiteral("Status: ") + statusTable.value(code) + gEOW;
}

QString RbtResSecurityMode(const QString& data, int position) {
    return line("", kSecurityModes, RbtByteAt(data, position));
}

// Reads two separate bytes, connectability at digit position 1 and discoverability at position 3,
// which is why the field list gives this view 2 bytes.
QString RbtResSCANMODE(const QString& data) {
    return line("Connectability: ", kConnectability, RbtByteAt(data, 1)) +
           line("Discoverability: ", kDiscoverability, RbtByteAt(data, 3));
}

QString RbtResPOWERSAVEMODECHANGED(const QString& text) { return line("", kPowerSaveModes, RbtByteAt(text, 1)); }

QString RbtResACLErrorCode(const QStringList& aclTable, const QString& text) {
    const QString code = text.left(2);
    // No code at all names no error, whatever blank lines the table holds.
    if (code.isEmpty()) return gEOW;
    for (qsizetype i = 1; i < aclTable.size(); ++i) {
        const QString& row = aclTable[i];
        const qsizetype blank = row.indexOf(QLatin1Char(' '));
        // The code is the part of the row before the first blank, with "0x" taken off, so a row
        // beginning "0x1A " matches the digits "1a" as well as "1A". The whole row, code included,
        // is then shown.
        QString field = blank < 0 ? row : row.left(blank);
        const qsizetype prefix = field.indexOf(QStringLiteral("0x"));
        if (prefix >= 0) field.remove(prefix, 2);
        if (field.compare(code, Qt::CaseInsensitive) == 0) return QStringLiteral("ACL Error: ") + row + gEOW;
    }
    // An unknown code gives an empty line without the label.
    return gEOW;
}

// Works on a fixed layout of 14 bytes, 28 digits: scenario at position 1, channel at 3, modulation
// at 7, an 8-byte pattern at 9, the payload byte at 25 and the options at 27.
QString RbtResRfTestMode(const QString& data) {
    QString out = line("Test Scenario: ", kTestScenarios, RbtByteAt(data, 1));
    const int channel = RbtByteAt(data, 3);
    constexpr int kLastChannel = 78;
    // Channel n is shown as 2402 + n MHz, so 0 to 78 map to 2402 to 2480 MHz. 0xFF has its own
    // text, and the values from 79 to 254 add no line.
    if (channel <= kLastChannel)
        out += QStringLiteral("Channel: ") + QString::number(2402 + channel) + QStringLiteral("MHz") + gEOW;
    else if (channel == 0xFF)
        out += QStringLiteral("Channel: (0xFF): Hopping in connection state") + gEOW;
    out += line("Modulation Control:", kModulations, RbtByteAt(data, 7));
    out += RbtResHex(QStringLiteral("Modulation Pattern"), data, 9, 16);
    out += RbtResHex(QStringLiteral("Modulation Payload"), data, 25, 2);
    out += line("Options:", kWhitening, RbtByteAt(data, 27));
    return out;
}

// The first mode shares a line with the label and the others follow on their own lines; a closing
// empty line ends the block. For 5 the modes are the switch and sniff; for 0 only the label line
// remains.
QString RbtResLINKPOLICY(int value) {
    QString out = QStringLiteral("Link Policy: ");
    const QStringList modes = setBits(value, {"Master-slave switch allowed", "Hold mode allowed",
                                              "Sniff mode allowed", "Park mode allowed"});
    for (const QString& mode : modes) out += mode + gEOW;
    return out + gEOW;
}

QString RbtResBaudrate(int value) { return line("Baudrate :", kBaudrates, value); }

// Bits 0 and 1 give the data bits above 5, bit 2 the stop bits, bit 3 whether parity is used, and
// bits 4 and 5 its type. For 0x1B that means 8 data bits, 1 stop bit, parity, EVEN. The type line
// is written even when parity is off, and the mask of 3 keeps the index inside the four names.
QString RbtResPortsettings(int value) {
    static const char* const kParityTypes[] = {"ODD", "EVEN", "MARK", "SPACE"};
    return QStringLiteral("Data Bits: ") + QString::number(5 + (value & 3)) + QStringLiteral(" bits") + gEOW +
           QStringLiteral("Stop Bits: ") + (value & 4 ? QStringLiteral("1.5") : QStringLiteral("1")) + gEOW +
           QStringLiteral("Parity: ") + (value & 8 ? QStringLiteral("parity") : QStringLiteral("No parity")) + gEOW +
           QStringLiteral("ParityType: ") + QLatin1String(kParityTypes[(value >> 4) & 3]) + gEOW;
}

// Unlike the port status, each of the six bits gets a line whether set or not: 0x03 shows the two
// Xon/Xoff lines as Enable and the other four as Disable.
QString RbtResFlowControl(int value) {
    static const char* const kLabels[] = {"Xon/Xoff On Input: ", "Xon/Xoff On Output: ", "RTR On Input: ",
                                          "RTR On Output: ",     "RTC On Input: ",       "RTC On Output: "};
    QString out;
    for (int bit = 0; bit < 6; ++bit) out += QLatin1String(kLabels[bit]) + enabled(value & (1 << bit)) + gEOW;
    return out;
}

// Lists only the bits that are set, so 0x81 gives DTR and DLC established, and 0 gives an empty
// string without a line end.
QString RbtResPortStatus(int value) {
    QString out;
    for (const QString& name : setBits(value, {"DTR", "RTS", "DSR", "CTS 0", "Overrun Error", "Parity Error",
                                               "Framing Error", "DLC established"}))
        out += name + gEOW;
    return out;
}

QString RbtResRFCOMMReleaseReasons(int value) { return line("Reason: ", kReleaseReasons, value); }

// Two independent bits: 3 reads as stored and transparent, 0 as not stored and command mode.
// Higher bits are ignored.
QString RbtResEntryStatus(int value) {
    return (value & 1 ? QStringLiteral("Entry is stored") : QStringLiteral("Entry is not stored")) + gEOW +
           (value & 2 ? QStringLiteral("Transparent mode") : QStringLiteral("Command mode")) + gEOW;
}

QString RbtResLinkTimeout(int value) {
    if (value == 0)
        return QStringLiteral("Link Timeout: 0x0000: No link supervision timeout (the timer is disabled)") + gEOW;
    // The range text appears only from 400 to 65535. Values from 1 to 399 fall through to the
    // plain number.
    if (value >= 400 && value <= 65535)
        return QStringLiteral("Link Timeout: Valid timeout range (in slots) ") + QString::number(value) + gEOW;
    return QStringLiteral("Link Timeout: ") + QString::number(value) + gEOW;
}

QString RbtResParityBit(int value) { return line("Parity Bit: ", kParityBits, value); }
QString RbtResStopBit(int value) { return line("StopBit: ", kStopBits, value); }

// Any value other than 0 reads as ON, although the text names 0x01.
QString RbtResOPERATIONMODE(int value) {
    return (value == 0 ? QStringLiteral("0x00 Automatic Operation OFF") : QStringLiteral("0x01 Automatic Operation ON")) +
           gEOW;
}

QString RbtResPORTSTOOPEN(int value) {
    constexpr int kPorts = 30;  // the two top bits name no port
    QString out = QStringLiteral("PORTS_TO_OPEN: ");
    // Taken as unsigned so that a mask with the top bit set, negative as an int, is tested bit by
    // bit without sign effects. Bit 0 is port 1, so a mask of 5 lists "1, 3, ".
    const quint32 mask = quint32(value);
    for (int port = 1; port <= kPorts; ++port)
        if (mask & (quint32(1) << (port - 1))) out += QString::number(port) + QStringLiteral(", ");
    return out + gEOW;
}

QString RbtResForceMasterRole(int value) { return line("Role: ", kRoles, value); }
QString RbtResEventFilter(int value) { return line("Filter: ", kEventFilters, value); }

QString RbtResLinkLatency(int value) {
    if (value == 0) return QStringLiteral("Link Latency: 0x0000: No link latency requirement (default)") + gEOW;
    // 0 has its own text, and 1 as well as values above 400 show only the number.
    if (value >= 2 && value <= 400)
        return QStringLiteral("Link Latency: Valid timeout range (in slots)") + QString::number(value) + gEOW;
    return QStringLiteral("Link Latency: ") + QString::number(value) + gEOW;
}

QString RbtResSdpRecode(int value) { return line("State: ", kSdpRecordStates, value); }
QString RbtResAuthentication(int value) { return line("Authentication: ", kAuthentications, value); }
QString RbtResEncryption(int value) { return line("Encryption: ", kEncryptions, value); }
QString RbtResTestMode(int value) { return line("Test Mode: ", kTestModes, value); }

QString RbtResInquiry(int value) {
    return (value == 0 ? QStringLiteral("Mode: General Inquiry") : QStringLiteral("Limited Inquiry")) + gEOW;
}

// The code is compared as an unsigned byte, so Too Low matches 255, not -1.
QString RbtResRSSI(int value) { return line("RSSI: ", kRssi, value); }

}  // namespace btmodule
