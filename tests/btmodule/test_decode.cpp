/*
 * Feeds the hex text of whole packets to AnalizeRbtPacket together with a table set and compares
 * the header texts, note and rendered data that come back, or checks that nothing comes back when
 * no entry fits. The helpers build a packet from the shipped reference out of a type, a list name
 * and data digits, so a test can state just the data. RbtDecodeData is called directly where the
 * list name or an element count matters more than the header. Tests that need special entries load
 * small tables of their own. The last test ties the decoder's list names, in their order, to the
 * shipped reference.
 */
#include <gtest/gtest.h>

#include "btmodule/RbtDecode.h"
#include "btmodule/RbtPacket.h"
#include "btmodule/ShippedTables.h"

using namespace btmodule;
using btmodule::test::ShippedTables;

namespace {

std::string s(const QString& text) { return text.toStdString(); }

// The packet text of a command of the shipped reference with these data digits.
QString packetFor(int type, const QString& listName, const QString& data) {
    const QString packet = btmodule::test::ShippedPacket(type, listName, data);
    // ADD_FAILURE marks the test as failed but goes on, so the empty text is still returned;
    // decoding it gives no view, which the caller has to cope with.
    if (packet.isEmpty()) ADD_FAILURE() << "no entry " << listName.toStdString();
    return packet;
}

QString decoded(int type, const QString& listName, const QString& data) {
    const auto view = AnalizeRbtPacket(ShippedTables(), packetFor(type, listName, data));
    // The marker keeps "no view" apart from a view with empty data, which is a valid result: a
    // request without a field list and without data gives an empty text.
    return view ? view->packetData : QStringLiteral("<nothing>");
}

QString status(int code) { return "Status: " + ShippedTables().gRbtGnrErr.value(code) + "\r\n"; }

// Finds the first entry with this type and name, passing over null slots. A reference cannot say
// "not found", so a missing entry throws, which GoogleTest reports as a failure of the running
// test.
const RbtCmdClass& entry(int type, const char* name) {
    for (const auto& e : ShippedTables().gRbtCmd)
        if (e && e->mType == type && e->mName == QLatin1String(name)) return *e;
    throw std::runtime_error(name);
}

}  // namespace

TEST(RbtAnalize, HeaderTextsOfAConfirm) {
    // Bytes in order: start 02, type 43, opcode 03, length 0600, checksum 4C, then the data and
    // the end byte 03. The length has its low byte first, so 0600 is 6, and 43 + 03 + 06 + 00
    // gives 4C. The data is status 00, name length 04 and the four letters.
    const auto view = AnalizeRbtPacket(ShippedTables(), "02430306004C000441424344" "03");
    ASSERT_TRUE(view);
    const RbtCmdClass& e = entry(kTypeCFM, "GAP_READ_LOCAL_NAME");
    EXPECT_EQ(s(view->packetType), "Confirm (0x43)");
    EXPECT_EQ(s(view->opcode), "GAP_READ_LOCAL_NAME");
    EXPECT_EQ(s(view->dataLength), "6");
    EXPECT_EQ(s(view->checksum), "0x4C");
    EXPECT_EQ(view->note, e.mDescription + "\r\n" + e.mNote);
    EXPECT_EQ(view->packetData, status(0) + "Name: ABCD\r\n");
    // The helper status() supplies the expected text in many tests, so its own line is checked
    // here once.
    EXPECT_EQ(s(status(0)), "Status: " + s(ShippedTables().gRbtGnrErr.value(0)) + "\r\n");
}

TEST(RbtAnalize, TypeLabelsAndRawData) {
    // A field list is chosen by type and name together. GAP_READ_LOCAL_NAME has a list as a
    // confirm but not as a request, and GAP_ENTER_PARK_MODE has one as a request but not as a
    // confirm, so both rows fall back to the data digits.
    const struct {
        int type;
        const char* name;
        const char* label;
    } rows[] = {{kTypeREQ, "GAP_READ_LOCAL_NAME", "Request (0x52)"},
                {kTypeCFM, "GAP_ENTER_PARK_MODE", "Confirm (0x43)"},
                {kTypeIND, "SDAP_CONNECTION_LOST", "Indication (0x69)"}};
    for (const auto& r : rows) {
        const auto view = AnalizeRbtPacket(ShippedTables(), packetFor(r.type, r.name, "00AB12"));
        ASSERT_TRUE(view) << r.name;
        EXPECT_EQ(s(view->packetType), r.label);
        EXPECT_EQ(s(view->packetData), "00AB12") << r.name;  // no list: the data digits
    }
    // A response is shown by its header and data digits, whatever its name.
    RbtTables t;
    // The entry itself holds only a name; its opcode 03 comes from the second text, where the same
    // name stands with its number. Without that line the packet below would find no entry.
    t.load("Description:Answer\rType:RES\rOpcode:GAP_READ_LOCAL_NAME\rLength:1\rData:\rNote:\rfirst\r",
           "GAP_READ_LOCAL_NAME (0x03)\r", "ok\r");
    const auto view = AnalizeRbtPacket(t, "02720301007701" "03");
    ASSERT_TRUE(view);
    EXPECT_EQ(s(view->packetType), "Response (0x72)");
    EXPECT_EQ(s(view->packetData), "01");
    // The note is the description, a line end, and the note text with its own closing carriage
    // return still in place.
    EXPECT_EQ(s(view->note), "Answer\r\nfirst\r");
}

TEST(RbtAnalize, NothingForEmptyOrUnknownPackets) {
    EXPECT_FALSE(AnalizeRbtPacket(ShippedTables(), ""));
    EXPECT_FALSE(AnalizeRbtPacket(ShippedTables(), "02440300004703"));   // no such type
    EXPECT_FALSE(AnalizeRbtPacket(ShippedTables(), "025299000000EB03"));  // no such opcode
    EXPECT_FALSE(AnalizeRbtPacket(RbtTables(), "02520300005503"));        // no tables
    // An entry without an opcode line has opcode -1, which no packet carries.
    RbtTables t;
    t.load("Description:x\rType:REQ\rOpcode:UNLISTED\rLength:0\rData:\r", "", "");
    // FF is the telling opcode here: the same bits in a signed byte would be -1 and equal the
    // entry's value. It has to count as 255 and match nothing.
    EXPECT_FALSE(AnalizeRbtPacket(t, "0252FF0000FF03"));
}

TEST(RbtAnalize, FirstOfTwoEntriesWithOneOpcodeDecides) {
    RbtTables t;
    // This line divides the reference text into entries, so the text below loads as two, in the
    // order written.
    const QByteArray sep = "//////////COMMAND//////////\r";
    t.load(sep + "Description:first\rType:REQ\rOpcode:A_NAME\rLength:0\rData:\r" + sep +
               "Description:second\rType:REQ\rOpcode:B_NAME\rLength:0\rData:\r",
           "A_NAME (0x66)\rB_NAME (0x66)\r", "");
    // Both names stand for opcode 66, and both entries are requests, so only their order can
    // decide. Sorting the entries while loading would change the answer.
    const auto view = AnalizeRbtPacket(t, "02526600" "00B8" "03");
    ASSERT_TRUE(view);
    EXPECT_EQ(s(view->opcode), "A_NAME");
    EXPECT_TRUE(view->note.startsWith("first\r\n"));
}

TEST(RbtAnalize, DataCutByTheLengthField) {
    // Too long a length takes in the end byte; too short leaves the rest out.
    EXPECT_EQ(s(AnalizeRbtPacket(ShippedTables(), "0243390300" "7F" "0102" "03")->packetData), "010203");
    // Length 1 ends the data after 01; the bytes 02 and 03 are not looked at. The digits come back
    // unrendered because this confirm has no field list.
    EXPECT_EQ(s(AnalizeRbtPacket(ShippedTables(), "0243390100" "7D" "010203" "03")->packetData), "01");
    // The length text repeats the field from the header, not the number of bytes that are there:
    // FFFF is 65535 although one data byte follows.
    EXPECT_EQ(s(AnalizeRbtPacket(ShippedTables(), "024339FFFF" "7A" "01" "03")->dataLength), "65535");
    // A request list still renders every line of an empty data text.
    EXPECT_EQ(s(decoded(kTypeREQ, "SPP_PORT_SET_DTR", "")), "Local RFCOMM port : \r\nStatus: False\r\n");
    EXPECT_EQ(s(decoded(kTypeREQ, "GAP_READ_LOCAL_NAME", "")), "");
}

TEST(RbtAnalize, RequestExamples) {
    // The fields are port 01, six address bytes and remote port 02. The address digits are shown
    // in packet order, without turning the bytes round.
    EXPECT_EQ(s(decoded(kTypeREQ, "SPP_ESTABLISH_LINK", "0111223344556602")),
              "Local RFCOMM port : 1\r\nBDA : 112233445566\r\nRemote RFCOMM port : 2\r\n");
    // The duration counts steps of 1.28 s: 0x30 is 48, and 48 * 1.28 = 61.44.
    EXPECT_EQ(s(decoded(kTypeREQ, "GAP_INQUIRY", "300501")),
              "Duration of inquiry: 61.44s\r\nMaximum number of responses : 5\r\nLimited Inquiry\r\n");
    EXPECT_TRUE(decoded(kTypeREQ, "GAP_INQUIRY", "0A0000").startsWith("Duration of inquiry: 12.80s\r\n"));
    // Two decimals are kept, as in 12.80, but a value below one has no zero before the point.
    EXPECT_TRUE(decoded(kTypeREQ, "GAP_INQUIRY", "000000").startsWith("Duration of inquiry: .00s\r\n"));
    // L = 2 and A = 1: fields from offsets 0, 1, 3 and 4.
    EXPECT_EQ(s(decoded(kTypeREQ, "SDAP_SERVICE_SEARCH", "02" "1101" "01" "22" "FF")),
              "Search Pattern Length : 2\r\nSearchPattern : 1101\r\nAttributes Pattern Length : 1\r\n"
              "Attributes Pattern : 22\r\n");
    // Two bytes per count.
    EXPECT_EQ(s(decoded(kTypeREQ, "SDAP_SERVICE_REQUEST", "03" "010203040506" "07")),
              "Search Pattern Length : 3\r\nSearch Pattern : 010203040506\r\n");
}

TEST(RbtAnalize, ConfirmAndIndicationExamples) {
    // A confirm has four bytes per count where the request of the same name has two: count 2 takes
    // eight bytes, and the trailing 09 is left out.
    EXPECT_EQ(decoded(kTypeCFM, "SDAP_SERVICE_REQUEST", "00" "02" "0102030405060708" "09"),
              status(0) + "Result : 0102030405060708\r\n");
    EXPECT_EQ(decoded(kTypeCFM, "GAP_READ_LOCAL_BDA", "00" "112233445566"), status(0) + "BDA : 112233445566\r\n");
    // This confirm carries no status byte. The two bytes are the policy, low byte first, so 0100
    // is 1; the second line end closes the list of allowed modes.
    EXPECT_EQ(s(decoded(kTypeCFM, "GET_DEFAULT_LINK_POLICY", "0100")),
              "Link Policy: Master-slave switch allowed\r\n\r\n");
    // Here the index comes before the status, the other way round from confirms that open with
    // their status.
    EXPECT_EQ(decoded(kTypeCFM, "SPP_DELETE_DEFAULT_CON", "0203"), "Index : 2\r\n" + status(3));
    // Four bytes, low byte first, make 5; bits 0 and 2 are set, and bit n stands for port n + 1.
    EXPECT_EQ(decoded(kTypeCFM, "GET_PORTS_TO_OPEN", "00" "05000000"), status(0) + "PORTS_TO_OPEN: 1, 3, \r\n");
    // Without a reason byte the error line shrinks to a bare line end instead of being dropped.
    EXPECT_EQ(s(decoded(kTypeIND, "GAP_ACL_TERMINATED", "112233445566")), "BDA : 112233445566\r\n\r\n");
    EXPECT_TRUE(decoded(kTypeIND, "GAP_ACL_TERMINATED", "112233445566" "13")
                    .endsWith("\r\nACL Error: " + ShippedTables().gRbtAclErr.filter("0x13 ").value(0) + "\r\n"));
}

TEST(RbtAnalize, OtherSpellingsSelectTheSameList) {
    // Entry names in the reference can differ from the names the decoder keys its lists by.
    // RbtFieldListName translates them, and a name already in the decoder's form has to come back
    // unchanged.
    EXPECT_EQ(s(RbtFieldListName("GAP_LIST_PAIRED_DEVICES")), "LIST_PAIRED_DEVICES");
    EXPECT_EQ(s(RbtFieldListName("SPP_INCOMMING_LINK_ESTABLISHED")), "SPP_INCOMING_LINK_ESTABLISHED");
    EXPECT_EQ(s(RbtFieldListName("RBT-001_READY")), "DEVICE_READY");
    EXPECT_EQ(s(RbtFieldListName("DEVICE_READY")), "DEVICE_READY");
    const RbtTables& t = ShippedTables();
    EXPECT_EQ(s(RbtDecodeData(t, kTypeIND, "RBT-001_READY", "03" "312E30")), "version: 1.0\r\n");
    EXPECT_EQ(s(RbtDecodeData(t, kTypeIND, "DEVICE_READY", "03" "312E30")), "version: 1.0\r\n");
    EXPECT_EQ(s(RbtDecodeData(t, kTypeIND, "SPP_INCOMMING_LINK_ESTABLISHED", "112233445566" "01")),
              "BDA : 112233445566\r\nLocal RFCOMM port : 1\r\n");
}

TEST(RbtAnalize, RepeatedElements) {
    const RbtTables& t = ShippedTables();
    // Status 00 and count 00: no element is rendered, so the status line stands alone.
    EXPECT_EQ(RbtDecodeData(t, kTypeCFM, "LIST_PAIRED_DEVICES", "0000"), status(0));
    EXPECT_EQ(RbtDecodeData(t, kTypeCFM, "LIST_PAIRED_DEVICES", "00" "02" "112233445566" "AABBCCDDEEFF"),
              status(0) + "BDA : 112233445566\r\nBDA : AABBCCDDEEFF\r\n");
    // Names of 3 and 5 bytes: the second record starts at offset 11, 22 bytes in all.
    const QString browse = "00" "02" "0110" "0111" "01" "03" "414243" "0210" "0211" "02" "05" "4142434445";
    ASSERT_EQ(browse.size(), 44);
    // Each byte of a number is turned into decimal and the results are joined: 0110 is 1 and 16,
    // hence 116, and 0211 is 2 and 17, hence 217.
    EXPECT_EQ(RbtDecodeData(t, kTypeCFM, "SDAP_SERVICE_BROWSE", browse),
              status(0) +
                  "Browse GroupID : 116\r\nServiceID : 117\r\nRFCOMM port# : 1\r\nService Name: ABC\r\n"
                  "Browse GroupID : 216\r\nServiceID : 217\r\nRFCOMM port# : 2\r\nService Name: ABCDE\r\n");
    // More elements promised than the data holds: every element, with empty values.
    const QString many = RbtDecodeData(t, kTypeCFM, "SDAP_SERVICE_BROWSE", "00FF01");
    // The count FF asks for 255 records. The one byte left goes to the first GroupID, so 255 names
    // but only 254 GroupIDs are empty.
    EXPECT_EQ(many.count("Service Name: \r\n"), 255);
    EXPECT_EQ(many.count("Browse GroupID : \r\n"), 254);
    EXPECT_TRUE(many.startsWith(status(0) + "Browse GroupID : 1\r\nServiceID : \r\n"));
    const QString devices = RbtDecodeData(t, kTypeCFM, "LIST_PAIRED_DEVICES", "00FF" "1122");
    EXPECT_EQ(devices.count("BDA : \r\n"), 254);
    // An address cut short is shown with the digits it has, which leaves 254 of the 255 elements
    // empty.
    EXPECT_TRUE(devices.contains("BDA : 1122\r\n"));
}

// The names of the field lists as the decoder knows them, in the order they
// are tried, and each of them an entry of that kind in the shipped reference.
TEST(RbtAnalize, EveryListNameIsInTheTables) {
    // The pieces are joined before the split, so each one but the last must end in a blank;
    // without it two names would run together into one.
    const QStringList requests = QStringLiteral(
        "GAP_INQUIRY GAP_WRITE_LOCAL_NAME GAP_SET_FIXED_PIN GAP_GET_PIN GAP_SET_SCANMODE GAP_SET_SECURITY_MODE "
        "GAP_REMOVE_PAIRING GAP_EXIT_SNIFF_MODE GAP_EXIT_PARK_MODE GAP_GET_LINK_POLICY GAP_ENTER_SNIFF_MODE "
        "GAP_ENTER_PARK_MODE GAP_ENTER_HOLD_MODE GAP_SET_LINK_POLICY SPP_SET_PORT_CONFIG SPP_GET_PORT_CONFIG "
        "SPP_GET_PORT_STATUS SPP_PORT_OVERRUN_ERROR SPP_PORT_PARITY_ERROR SPP_PORT_FRAMING_ERROR SPP_RELEASE_LINK "
        "SPP_TRANSPARENT_MODE SPP_PORT_SET_DTR SPP_PORT_SET_RTS SPP_PORT_BREAK SPP_ESTABLISH_LINK SPP_SEND_DATA "
        "SPP_CONNECT_DEFAULT_CON SPP_GET_LIST_DEFAULT_CON SPP_DELETE_DEFAULT_CON SPP_STORE_DEFAULT_CON "
        "SPP_SET_LINK_TIMEOUT SPP_GET_LINK_TIMEOUT SDAP_CONNECT READ_RSSI GAP_REMOTE_DEVICE_NAME SDAP_SERVICE_BROWSE "
        "SDAP_SERVICE_SEARCH SDAP_SERVICE_REQUEST SDAP_ATTRIBUTE_REQUEST CHANGE_NVS_UART_SPEED CHANGE_UART_SETTINGS "
        "SET_PORTS_TO_OPEN STORE_CLASS_OF_DEVICE FORCE_MASTER_ROLE SET_DEFAULT_LINK_POLICY SET_EVENT_FILTER "
        "SET_DEFAULT_LINK_TIMEOUT SET_DEFAULT_LINK_LATENCY ENABLE_SDP_RECORD STORE_SDP_RECORD TEST_MODE "
        "RF_TEST_MODE READ_NVS WRITE_NVS").split(' ');
    const QStringList confirms = QStringLiteral(
        "GAP_REMOTE_DEVICE_NAME GAP_READ_LOCAL_NAME GAP_GET_FIXED_PIN GAP_READ_LOCAL_BDA SPP_SET_LINK_TIMEOUT "
        "GAP_GET_SECURITY_MODE LIST_PAIRED_DEVICES GAP_GET_LINK_POLICY SPP_SET_PORT_CONFIG SPP_PORT_SET_DTR "
        "SPP_PORT_SET_RTS SPP_PORT_BREAK SPP_PORT_OVERRUN_ERROR SPP_PORT_PARITY_ERROR SPP_PORT_FRAMING_ERROR "
        "SPP_ESTABLISH_LINK SPP_RELEASE_LINK SPP_SEND_DATA SPP_TRANSPARENT_MODE SPP_GET_PORT_CONFIG "
        "SPP_GET_PORT_STATUS SPP_GET_LIST_DEFAULT_CON SPP_DELETE_DEFAULT_CON SPP_GET_LINK_TIMEOUT "
        "SDAP_SERVICE_BROWSE SDAP_SERVICE_SEARCH SDAP_SERVICE_REQUEST SDAP_ATTRIBUTE_REQUEST READ_OPERATION_MODE "
        "GET_PORTS_TO_OPEN GET_DEFAULT_LINK_POLICY GET_EVENT_FILTER GET_DEFAULT_LINK_TIMEOUT "
        "GET_DEFAULT_LINK_LATENCY ENABLE_SDP_RECORD STORE_SDP_RECORD READ_RSSI READ_NVS WRITE_NVS "
        "GAP_INQUIRY GAP_WRITE_LOCAL_NAME GAP_SET_SCANMODE GAP_SET_FIXED_PIN GAP_GET_PIN GAP_SET_SECURITY_MODE "
        "GAP_REMOVE_PAIRING GAP_ENTER_SNIFF_MODE GAP_EXIT_SNIFF_MODE GAP_ENTER_HOLD_MODE GAP_SET_LINK_POLICY "
        "DISABLE_TL SPP_CONNECT_DEFAULT_CON SPP_STORE_DEFAULT_CON SDAP_CONNECT SDAP_DISCONNECT "
        "CHANGE_NVS_UART_SPEED CHANGE_UART_SETTINGS RESTORE_FACTORY_SETTINGS STORE_CLASS_OF_DEVICE "
        "FORCE_MASTER_ROLE SET_DEFAULT_LINK_POLICY SET_EVENT_FILTER SET_DEFAULT_LINK_TIMEOUT "
        "SET_DEFAULT_LINK_LATENCY DELETE_SDP_RECORDS TEST_MODE RF_TEST_MODE").split(' ');
    const QStringList indications = QStringLiteral(
        "GAP_GET_PIN GAP_DEVICE_FOUND GAP_SET_SCANMODE TL_ENABLED GAP_POWER_SAVE_MODE_CHANGED GAP_ACL_ESTABLISHED "
        "GAP_ACL_TERMINATED SPP_PORT_CONFIG_CHANGED SPP_PORT_STATUS_CHANGED SPP_LINK_ESTABLISHED "
        "SPP_INCOMING_LINK_ESTABLISHED SPP_LINK_RELEASED SPP_INCOMING_DATA SPP_TRANSPARENT_MODE DEVICE_READY")
                                       .split(' ');
    const struct {
        int type;
        const QStringList& names;
    } groups[] = {{kTypeREQ, requests}, {kTypeCFM, confirms}, {kTypeIND, indications}};
    for (const auto& g : groups) {
        EXPECT_EQ(RbtFieldListNames(g.type), g.names);
        for (const QString& name : g.names) {
            bool found = false;
            // The entry needs an opcode of 0 or more, since one with -1 can never be reached by a
            // packet. Its name is translated first, so an entry in another spelling counts for its
            // list.
            for (const auto& e : ShippedTables().gRbtCmd)
                found = found || (e && e->mType == g.type && e->mOpcode >= 0 && RbtFieldListName(e->mName) == name);
            EXPECT_TRUE(found) << g.type << " " << name.toStdString();
        }
    }
    // No lists for responses, which is why they are shown by their data digits.
    EXPECT_TRUE(RbtFieldListNames(kTypeRES).isEmpty());
}
