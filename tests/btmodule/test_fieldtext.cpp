/*
 * Checks the functions that turn single fields into text, without packets or the shipped tables.
 * One group cuts a field out of the data digits by a start position and a number of digits and
 * puts a label before it. The other takes a code, as a number or as digits, and spells out its
 * bits, range or table line. Results are compared whole, line ends included, because a decoded
 * packet is these texts strung together.
 */
#include <gtest/gtest.h>

#include "btmodule/RbtFieldText.h"

using namespace btmodule;

namespace {
std::string s(const QString& text) { return text.toStdString(); }
}  // namespace

// Positions count digits from 1, so the second byte starts at 3. A field that runs past the data
// is cut to what is there, and the label is printed even if nothing is left.
TEST(RbtFieldRenderers, LabelsSlicesAndEmptyFields) {
    EXPECT_EQ(s(RbtResValStr("Length", "0A", 1, 2)), "Length : 10\r\n");
    EXPECT_EQ(s(RbtResValStr("Break Length", "2003", 1, 4)), "Break Length : 323\r\n");  // 32 and 3 joined
    EXPECT_EQ(s(RbtResValStr("Index", "01", 5, 2)), "Index : \r\n");                       // past the end
    EXPECT_EQ(s(RbtResValStr("Index", "01A", 3, 2)), "Index : 10\r\n");                    // one digit left
    EXPECT_EQ(s(RbtResHex("BDA", "112233445566AA", 1, 12)), "BDA : 112233445566\r\n");
    EXPECT_EQ(s(RbtResHex("BDA", "1122", 1, 12)), "BDA : 1122\r\n");
    // Four digits from position 3 are 42 and 43, the letters B and C.
    EXPECT_EQ(s(RbtResStr("Name", "41424344", 3, 4)), "Name: BC\r\n");
    EXPECT_EQ(s(RbtResStr("Name", "41424344", 1, 0)), "Name: \r\n");
    // A length below zero has to act like zero, not like "up to the end".
    EXPECT_EQ(s(RbtResStr("Name", "41424344", 1, -4)), "Name: \r\n");
    EXPECT_EQ(RbtResStr("Name", "E9", 1, 2), QString::fromUtf8("Name: \u00e9\r\n"));  // Latin-1
    EXPECT_EQ(s(RbtResBool("Status", "00", 1)), "Status: False\r\n");
    EXPECT_EQ(s(RbtResBool("Status", "01", 1)), "Status: True\r\n");
    EXPECT_EQ(s(RbtResBool("Status", "FF", 1)), "Status: True\r\n");
    // No digits read as 0, hence False; any value other than 0 is True.
    EXPECT_EQ(s(RbtResBool("Status", "", 1)), "Status: False\r\n");
}

TEST(RbtFieldRenderers, StatusLineWithinTheTable) {
    QStringList table;
    for (int i = 0; i <= 56; ++i) table << QStringLiteral("code %1").arg(i);
    EXPECT_EQ(s(RbtGetStatus(table, "38", 1)), "Status: code 56\r\n");
    // 0x39 is 57, one past the range, and even the label is dropped.
    EXPECT_EQ(s(RbtGetStatus(table, "39", 1)), "\r\n");
    EXPECT_EQ(s(RbtGetStatus(table, "FF", 1)), "\r\n");
    // Missing digits read as code 0, so empty data shows the first line of the table.
    EXPECT_EQ(s(RbtGetStatus(table, "", 1)), "Status: code 0\r\n");
    // A code the table has no line for shows the label alone, never a line past the end.
    EXPECT_EQ(s(RbtGetStatus(table.mid(0, 3), "05", 1)), "Status: \r\n");
}

TEST(RbtFieldDecoders, BitFields) {
    // Bits 0 and 1 hold the data bits (0 is 5, 3 is 8), bit 2 the stop bits, bit 3 parity on or
    // off, and bits 4 and 5 the parity type. 0x1C therefore has 5 data bits, 1.5 stop bits, parity
    // on and type 1, EVEN. The type is printed even when parity is off, as 0x30 shows.
    EXPECT_EQ(s(RbtResPortsettings(0x03)), "Data Bits: 8 bits\r\nStop Bits: 1\r\nParity: No parity\r\nParityType: ODD\r\n");
    EXPECT_EQ(s(RbtResPortsettings(0x1C)), "Data Bits: 5 bits\r\nStop Bits: 1.5\r\nParity: parity\r\nParityType: EVEN\r\n");
    EXPECT_EQ(s(RbtResPortsettings(0x30)), "Data Bits: 5 bits\r\nStop Bits: 1\r\nParity: No parity\r\nParityType: SPACE\r\n");
    // 0x21 sets bits 0 and 5, the first and the last of the six lines.
    EXPECT_EQ(s(RbtResFlowControl(0x21)),
              "Xon/Xoff On Input: Enable\r\nXon/Xoff On Output: Disable\r\nRTR On Input: Disable\r\n"
              "RTR On Output: Disable\r\nRTC On Input: Disable\r\nRTC On Output: Enable\r\n");
    // Only set bits give a line, so 0 gives no text at all, not even a line end. 0x88 and 0x77
    // together cover all eight bits.
    EXPECT_EQ(s(RbtResPortStatus(0)), "");
    EXPECT_EQ(s(RbtResPortStatus(0x88)), "CTS 0\r\nDLC established\r\n");
    EXPECT_EQ(s(RbtResPortStatus(0x77)), "DTR\r\nRTS\r\nDSR\r\nOverrun Error\r\nParity Error\r\nFraming Error\r\n");
    EXPECT_EQ(s(RbtResLINKPOLICY(0)), "Link Policy: \r\n");
    EXPECT_EQ(s(RbtResLINKPOLICY(5)), "Link Policy: Master-slave switch allowed\r\nSniff mode allowed\r\n\r\n");
    // 0x1A is bits 1, 3 and 4. Bit 1 is hold and bit 3 is park; bit 4 has no text and is passed
    // over.
    EXPECT_EQ(s(RbtResLINKPOLICY(0x1A)), "Link Policy: Hold mode allowed\r\nPark mode allowed\r\n\r\n");
    EXPECT_EQ(s(RbtResPORTSTOOPEN(5)), "PORTS_TO_OPEN: 1, 3, \r\n");
    EXPECT_EQ(s(RbtResPORTSTOOPEN(1 << 30)), "PORTS_TO_OPEN: \r\n");
    // Bits 29, 30 and 31 are set, which makes the int negative. Bit 29 is port 30, the highest one
    // listed, so the two bits above it add nothing.
    EXPECT_EQ(s(RbtResPORTSTOOPEN(int(0xE0000000u))), "PORTS_TO_OPEN: 30, \r\n");
    EXPECT_EQ(s(RbtResEntryStatus(0)), "Entry is not stored\r\nCommand mode\r\n");
    EXPECT_EQ(s(RbtResEntryStatus(3)), "Entry is stored\r\nTransparent mode\r\n");
}

TEST(RbtFieldDecoders, RangesAtTheirBounds) {
    // The range text appears from 400 to 65535 for the timeout and from 2 to 400 for the latency;
    // the rows stand on and beside those bounds. Outside them the plain number follows the label,
    // and 0 has a text of its own.
    const struct {
        int value;
        const char* timeout;
        const char* latency;
    } rows[] = {
        {0, "Link Timeout: 0x0000: No link supervision timeout (the timer is disabled)",
         "Link Latency: 0x0000: No link latency requirement (default)"},
        {1, "Link Timeout: 1", "Link Latency: 1"},
        {2, "Link Timeout: 2", "Link Latency: Valid timeout range (in slots)2"},
        {399, "Link Timeout: 399", "Link Latency: Valid timeout range (in slots)399"},
        {400, "Link Timeout: Valid timeout range (in slots) 400", "Link Latency: Valid timeout range (in slots)400"},
        {401, "Link Timeout: Valid timeout range (in slots) 401", "Link Latency: 401"},
        {65535, "Link Timeout: Valid timeout range (in slots) 65535", "Link Latency: 65535"},
        {65536, "Link Timeout: 65536", "Link Latency: 65536"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(s(RbtResLinkTimeout(r.value)), std::string(r.timeout) + "\r\n") << r.value;
        EXPECT_EQ(s(RbtResLinkLatency(r.value)), std::string(r.latency) + "\r\n") << r.value;
    }
}

TEST(RbtFieldDecoders, CodeTablesAndMissingCodes) {
    // Codes without a text do not all end alike: baud rate 9 and encryption 0x01 keep their label,
    // while security mode 04 leaves a bare line end. The rows hold their text without the final
    // line end, which the loop adds.
    const struct {
        QString actual;
        const char* expected;
    } rows[] = {
        {RbtResBaudrate(7), "Baudrate :115200 baud"},
        {RbtResBaudrate(9), "Baudrate :"},
        {RbtResSecurityMode("0083", 3), "0x83 Security mode 3 with link level encryption"},
        {RbtResSecurityMode("04", 1), ""},
        {RbtResPOWERSAVEMODECHANGED("02FF"), "0x02 = Sniff mode (Sniff mode entered)"},
        {RbtResPOWERSAVEMODECHANGED(""), "0x00 = Active mode (Left power save mode)"},
        {RbtResOPERATIONMODE(0), "0x00 Automatic Operation OFF"},
        {RbtResOPERATIONMODE(7), "0x01 Automatic Operation ON"},
        {RbtResInquiry(0), "Mode: General Inquiry"},
        {RbtResInquiry(2), "Limited Inquiry"},
        {RbtResRFCOMMReleaseReasons(2), "Reason: 0x02 RFCR_DLC_DISC_ACL_FAILURE ACL link failure/ link supervision timeout."},
        {RbtResParityBit(1), "Parity Bit: 0x01 Even"},
        {RbtResStopBit(1), "StopBit: 0x01 Two Stop bits"},
        {RbtResForceMasterRole(0), "Role: 0x00 Don't care about role"},
        {RbtResEventFilter(3), "Filter: 0x03: No events generated, UART break not generated or detected."},
        {RbtResSdpRecode(1), "State: 0x01 Enable the record."},
        {RbtResAuthentication(0x20),
         "Authentication: 0x20 Authentication is only required for this profile for outgoing connections."},
        {RbtResEncryption(0x44), "Encryption: 0x44 Encryption is required for this profile for connections in both directions."},
        {RbtResEncryption(0x01), "Encryption: "},
        {RbtResTestMode(0), "Test Mode: "},
        {RbtResRSSI(0xFF), "RSSI: 0xFF: Too Low"},
        {RbtResSCANMODE("8183"),
         "Connectability: 0x81 = Connectable using Interlaced Scanning\r\n"
         "Discoverability: 0x83 = Automatic limited discoverable mode using Interlaced Scanning"},
    };
    for (const auto& r : rows) EXPECT_EQ(s(r.actual), std::string(r.expected) + "\r\n");
}

TEST(RbtFieldDecoders, RfTestChannelLines) {
    // The digits after scenario and channel: 000F for the modulation control, eight pattern bytes,
    // the payload and the options.
    const QString tail = "000F" "0102030405060708" "AA" "01";
    EXPECT_EQ(s(RbtResRfTestMode("03" "4E" + tail)),
              "Test Scenario: 0x03: Continuous transmit, sends all-1 if ModulationPayload is nonzero, otherwise all-0\r\n"
              "Channel: 2480MHz\r\n"
              "Modulation Control:15: Bluetooth DH5 packet (339 bytes)\r\n"
              "Modulation Pattern : 0102030405060708\r\n"
              "Modulation Payload : AA\r\n"
              "Options:1: Whitening is enabled for transmit.\r\n");
    // The channel is added to 2402 MHz: 4E is 78 and gives 2480, the last one with a frequency. 4F
    // is one too many and loses its line, while FF is the separate code for hopping.
    EXPECT_FALSE(RbtResRfTestMode("05" "4F" + tail).contains("Channel"));
    EXPECT_TRUE(RbtResRfTestMode("05" "FF" + tail).contains("\r\nChannel: (0xFF): Hopping in connection state\r\n"));
    EXPECT_TRUE(RbtResRfTestMode("05" "00" + tail).startsWith("Test Scenario: 0x05: continuous receive at fixed channel\r\nChannel: 2402MHz\r\n"));
    // Nothing but the lines of code 0 from an empty text.
    EXPECT_EQ(s(RbtResRfTestMode("")),
              "Test Scenario: 0x00: Stop transmit\r\nChannel: 2402MHz\r\nModulation Control:0: No modulation\r\n"
              "Modulation Pattern : \r\nModulation Payload : \r\nOptions:0: Whitening is disabled for transmit.\r\n");
}

TEST(RbtFieldDecoders, AclErrorLookup) {
    // The first line starts with 23 on purpose, to show that it is skipped even when its number
    // fits. The other lines carry their code with and without 0x, and both forms must be found.
    const QStringList table = {"23 Codes of the link layer", "0x1F Unspecified error",
                               "20 Unsupported LMP parameter value", "22"};
    // Upper and lower case digits match alike, and in the next check only the first two digits
    // count.
    EXPECT_EQ(s(RbtResACLErrorCode(table, "1f")), "ACL Error: 0x1F Unspecified error\r\n");
    EXPECT_EQ(s(RbtResACLErrorCode(table, "1F00")), "ACL Error: 0x1F Unspecified error\r\n");
    EXPECT_EQ(s(RbtResACLErrorCode(table, "20")), "ACL Error: 20 Unsupported LMP parameter value\r\n");
    EXPECT_EQ(s(RbtResACLErrorCode(table, "22")), "ACL Error: 22\r\n");  // a line without a blank is its own field
    EXPECT_EQ(s(RbtResACLErrorCode(table, "23")), "\r\n");  // the heading is never read
    EXPECT_EQ(s(RbtResACLErrorCode(table, "")), "\r\n");
    // An empty code must not match an empty table line.
    EXPECT_EQ(s(RbtResACLErrorCode({"heading", ""}, "")), "\r\n");
    EXPECT_EQ(s(RbtResACLErrorCode({}, "1F")), "\r\n");
}
