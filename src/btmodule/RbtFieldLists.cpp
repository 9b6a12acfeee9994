/*
 * Describes as data how the payload bytes of request, confirm and indication packets are laid out
 * for the decoded view. Small constexpr builders each make one field, a table row joins command
 * names with the fields they share, and RbtFieldListsOf picks the table for a packet type. Within
 * a row the order of fields matters, because a count taken by one field can set the width or the
 * shift of a later one. The tables are built on first use and only read afterwards.
 */
#include "btmodule/RbtFieldLists.h"

#include "btmodule/RbtFieldText.h"
#include "btmodule/RbtModule.h"

namespace btmodule {

namespace {

// Offsets and widths in these builders are bytes counted from 0, while the renderers in
// RbtFieldText count hex digits from 1. A field at offset 6 with 2 bytes therefore covers the 4
// digits from position 13. Members not named in the braces keep their defaults, so a plain field
// has no count attached.
constexpr RbtField ValStr(const char* label, int offset, int bytes) { return {RbtShow::ValStr, label, offset, bytes}; }
constexpr RbtField Hex(const char* label, int offset, int bytes) { return {RbtShow::Hex, label, offset, bytes}; }
constexpr RbtField Str(const char* label, int offset, int bytes) { return {RbtShow::Str, label, offset, bytes}; }
// The width is fixed at 1 because RbtResBool looks at a single byte, and a value above 0 in it
// reads as True.
constexpr RbtField Bool(const char* label, int offset) { return {RbtShow::Bool, label, offset, 1}; }
// Needs no label, since RbtGetStatus writes its own "Status: ". The offset stays a parameter
// because some confirms put another byte first: SPP_DELETE_DEFAULT_CON has its index at 0 and the
// status at 1.
constexpr RbtField Status(int offset) { return {RbtShow::Status, nullptr, offset, 1}; }
// Stores the field's value under a letter and shows nothing. It must stand before the fields that
// use the letter through per() or after(). A length that should also be visible is written as
// ValStr(...).into(letter) instead, as in the SDAP requests.
constexpr RbtField Count(char count, int offset, int bytes) {
    return RbtField{RbtShow::Count, nullptr, offset, bytes}.into(count);
}
// For renderers that bring their own labels. A width of 0 marks the ones that read from the offset
// to the end of the data, PowerSave and AclError.
constexpr RbtField Show(RbtShow show, int offset, int bytes) { return {show, nullptr, offset, bytes}; }
// The three zeros fill offsetBy, widthBy and sets, so that the decoder lands in the last member.
// They have to follow the member order of RbtField. The decoder receives the value as an int, so a
// field can be at most 4 bytes wide without losing bits, which is the width used for the port
// mask.
constexpr RbtField Number(QString (*decoder)(int), int offset, int bytes) {
    return {RbtShow::Number, nullptr, offset, bytes, 0, 0, 0, decoder};
}

constexpr const char* kBda = "BDA";
constexpr const char* kLocalPort = "Local RFCOMM port";
constexpr const char* kRemotePort = "Remote RFCOMM port";

// These four fields recur in many rows, so they are defined once. The suffix is the byte offset:
// At0 is for data that opens with the field, At1 for data with one byte in front, mostly a status,
// but the local port in SPP_ESTABLISH_LINK and the index in SPP_STORE_DEFAULT_CON. An address
// takes 6 bytes, so what follows kBdaAt1 starts at byte 7.
constexpr RbtField kBdaAt0 = Hex(kBda, 0, 6);
constexpr RbtField kBdaAt1 = Hex(kBda, 1, 6);
constexpr RbtField kLocalPortAt0 = ValStr(kLocalPort, 0, 1);
constexpr RbtField kLocalPortAt1 = ValStr(kLocalPort, 1, 1);

// Layouts of the data sent with a request. The variable ones chain counts: in SDAP_SERVICE_SEARCH,
// a first byte of 3 sets L, the search pattern takes bytes 1 to 3, the attribute length moves by L
// to byte 4 and sets A, and the attributes fill A bytes from byte 5. With per(), the width given
// is per unit, so the 2-byte patterns of SDAP_SERVICE_REQUEST take 6 bytes when L is 3. The name
// TEST_MODE is also contained in RF_TEST_MODE, whose layout differs, so names have to be compared
// whole.
const std::vector<RbtFieldList>& requestLists() {
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so the returned reference stays valid. The names are plain char pointers and have to be
    // matched by their text, not by address.
    static const std::vector<RbtFieldList> lists = {
        {{"GAP_INQUIRY"},
         {Show(RbtShow::InquiryDuration, 0, 1), ValStr("Maximum number of responses", 1, 1),
          Number(RbtResInquiry, 2, 1)}},
        {{"GAP_WRITE_LOCAL_NAME", "GAP_SET_FIXED_PIN"}, {Count('L', 0, 1), Str("Name", 1, 1).per('L')}},
        {{"GAP_GET_PIN"}, {kBdaAt0, Count('N', 6, 1), Str("Name", 7, 1).per('N')}},
        {{"GAP_SET_SCANMODE"}, {Show(RbtShow::ScanMode, 0, 2)}},
        {{"GAP_SET_SECURITY_MODE"}, {Show(RbtShow::SecurityMode, 0, 1)}},
        {{"GAP_REMOVE_PAIRING", "GAP_EXIT_SNIFF_MODE", "GAP_EXIT_PARK_MODE", "GAP_GET_LINK_POLICY"}, {kBdaAt0}},
        {{"GAP_ENTER_SNIFF_MODE"},
         {kBdaAt0, ValStr("Sniff Maximum Interval", 6, 2), ValStr("Sniff Minimum Interval", 8, 2),
          ValStr("Sniff Attempt", 10, 2), ValStr("Sniff Timeout", 12, 2)}},
        {{"GAP_ENTER_PARK_MODE"},
         {kBdaAt0, ValStr("Beacon Maximum Interval", 6, 2), ValStr("Beacon Minimum Interval", 8, 2)}},
        {{"GAP_ENTER_HOLD_MODE"},
         {kBdaAt0, ValStr("Hold Maximum Interval", 6, 2), ValStr("Hold Minimum Interval", 8, 2)}},
        {{"GAP_SET_LINK_POLICY"}, {kBdaAt0, Number(RbtResLINKPOLICY, 6, 2)}},
        {{"SPP_SET_PORT_CONFIG"},
         {kLocalPortAt0, Number(RbtResBaudrate, 1, 1), Number(RbtResPortsettings, 2, 1),
          Number(RbtResFlowControl, 3, 1), Str("Xon Char", 4, 1), Str("Xoff Char", 5, 1)}},
        {{"SPP_GET_PORT_CONFIG", "SPP_GET_PORT_STATUS", "SPP_PORT_OVERRUN_ERROR", "SPP_PORT_PARITY_ERROR",
          "SPP_PORT_FRAMING_ERROR", "SPP_RELEASE_LINK", "SPP_TRANSPARENT_MODE"},
         {kLocalPortAt0}},
        {{"SPP_PORT_SET_DTR", "SPP_PORT_SET_RTS"}, {kLocalPortAt0, Bool("Status", 1)}},
        {{"SPP_PORT_BREAK"}, {kLocalPortAt0, ValStr("Break Length", 1, 2)}},
        {{"SPP_ESTABLISH_LINK"}, {kLocalPortAt0, kBdaAt1, ValStr(kRemotePort, 7, 1)}},
        {{"SPP_SEND_DATA"}, {Status(0), kLocalPortAt1, Count('N', 2, 2), Str("Payload Data", 4, 1).per('N')}},
        {{"SPP_CONNECT_DEFAULT_CON", "SPP_GET_LIST_DEFAULT_CON", "SPP_DELETE_DEFAULT_CON"}, {ValStr("Index", 0, 1)}},
        {{"SPP_STORE_DEFAULT_CON"},
         {ValStr("Index", 0, 1), kLocalPortAt1, ValStr(kRemotePort, 2, 1), Hex("Remote BDA", 3, 6),
          ValStr("Transparent Mode", 9, 1)}},
        {{"SPP_SET_LINK_TIMEOUT"}, {kBdaAt0, Number(RbtResLinkTimeout, 6, 2)}},
        {{"SPP_GET_LINK_TIMEOUT", "SDAP_CONNECT", "READ_RSSI", "GAP_REMOTE_DEVICE_NAME"}, {kBdaAt0}},
        {{"SDAP_SERVICE_BROWSE"}, {ValStr("Browse GroupID", 0, 2)}},
        {{"SDAP_SERVICE_SEARCH"},
         {ValStr("Search Pattern Length", 0, 1).into('L'), Hex("SearchPattern", 1, 1).per('L'),
          ValStr("Attributes Pattern Length", 1, 1).after('L').into('A'),
          Hex("Attributes Pattern", 2, 1).after('L').per('A')}},
        {{"SDAP_SERVICE_REQUEST"},
         {ValStr("Search Pattern Length", 0, 1).into('L'), Hex("Search Pattern", 1, 2).per('L')}},
        {{"SDAP_ATTRIBUTE_REQUEST"},
         {Hex("Handle", 0, 4), ValStr("Attributes Length", 4, 1).into('A'), Hex("Search Pattern", 5, 2).per('A')}},
        {{"CHANGE_NVS_UART_SPEED"}, {Number(RbtResBaudrate, 0, 1)}},
        {{"CHANGE_UART_SETTINGS"}, {Number(RbtResParityBit, 0, 1), Number(RbtResStopBit, 1, 1)}},
        {{"SET_PORTS_TO_OPEN"}, {Number(RbtResPORTSTOOPEN, 0, 4)}},
        {{"STORE_CLASS_OF_DEVICE"}, {Hex("Class of Device", 0, 3)}},
        {{"FORCE_MASTER_ROLE"}, {Number(RbtResForceMasterRole, 0, 1)}},
        {{"SET_DEFAULT_LINK_POLICY"}, {Number(RbtResLINKPOLICY, 0, 2)}},
        {{"SET_EVENT_FILTER"}, {Number(RbtResEventFilter, 0, 1)}},
        {{"SET_DEFAULT_LINK_TIMEOUT"}, {Number(RbtResLinkTimeout, 0, 2)}},
        {{"SET_DEFAULT_LINK_LATENCY"}, {Number(RbtResLinkLatency, 0, 2)}},
        {{"ENABLE_SDP_RECORD"}, {Number(RbtResSdpRecode, 0, 1), ValStr("Identifier", 1, 1)}},
        {{"STORE_SDP_RECORD"},
         {kLocalPortAt0, Number(RbtResAuthentication, 1, 1), Number(RbtResEncryption, 2, 1), Count('N', 3, 2),
          Hex("SDP Record", 5, 1).per('N')}},
        {{"TEST_MODE"}, {Number(RbtResTestMode, 0, 1)}},
        {{"RF_TEST_MODE"}, {Show(RbtShow::RfTest, 0, 14)}},
        {{"READ_NVS"}, {Hex("Address", 0, 2), ValStr("Length", 2, 1)}},
        {{"WRITE_NVS"}, {Hex("Address", 0, 2), Count('N', 2, 1), Hex("Data", 3, 1).per('N')}},
    };
    return lists;
}

// Layouts of the answers to requests. Many start with a status byte, but not all:
// GET_DEFAULT_LINK_POLICY starts with its value and SPP_GET_LIST_DEFAULT_CON with an index. Rows
// with five parts hold repeated elements, whose own offsets count from the start of the element.
// For LIST_PAIRED_DEVICES with N = 2, the addresses lie at bytes 2 to 7 and 8 to 13. In
// SDAP_SERVICE_BROWSE an element is 6 + L bytes long, so a first service with a 4-character name
// fills bytes 2 to 11 and the next one starts at 12.
const std::vector<RbtFieldList>& confirmLists() {
    // The same command name can also have a row in another table with a different layout, as
    // GAP_GET_PIN does in all three, so a row is right only for its own packet type. The long last
    // row gathers commands whose answer is shown as a status alone.
    static const std::vector<RbtFieldList> lists = {
        {{"GAP_REMOTE_DEVICE_NAME"}, {Status(0), kBdaAt1, Count('N', 7, 1), Str("Name", 8, 1).per('N')}},
        {{"GAP_READ_LOCAL_NAME", "GAP_GET_FIXED_PIN"}, {Status(0), Count('N', 1, 1), Str("Name", 2, 1).per('N')}},
        {{"GAP_READ_LOCAL_BDA", "SPP_SET_LINK_TIMEOUT"}, {Status(0), kBdaAt1}},
        {{"GAP_GET_SECURITY_MODE"}, {Status(0), Show(RbtShow::SecurityMode, 1, 1)}},
        {{"LIST_PAIRED_DEVICES"}, {Status(0), Count('N', 1, 1)}, 'N', 2, {kBdaAt0}},
        {{"GAP_GET_LINK_POLICY"}, {Status(0), Number(RbtResLINKPOLICY, 1, 2)}},
        {{"SPP_SET_PORT_CONFIG", "SPP_PORT_SET_DTR", "SPP_PORT_SET_RTS", "SPP_PORT_BREAK", "SPP_PORT_OVERRUN_ERROR",
          "SPP_PORT_PARITY_ERROR", "SPP_PORT_FRAMING_ERROR", "SPP_ESTABLISH_LINK", "SPP_RELEASE_LINK",
          "SPP_SEND_DATA", "SPP_TRANSPARENT_MODE"},
         {Status(0), kLocalPortAt1}},
        {{"SPP_GET_PORT_CONFIG"},
         {Status(0), kLocalPortAt1, Number(RbtResBaudrate, 2, 1), Number(RbtResPortsettings, 3, 1),
          Number(RbtResFlowControl, 4, 1), Hex("Xon Char", 5, 1), Hex("Xoff Char", 6, 1)}},
        {{"SPP_GET_PORT_STATUS"},
         {Status(0), kLocalPortAt1, Number(RbtResPortStatus, 2, 1), ValStr("Break Length", 3, 2)}},
        {{"SPP_GET_LIST_DEFAULT_CON"},
         {ValStr("Index", 0, 1), Number(RbtResEntryStatus, 1, 1), Hex("Remote BDA", 2, 6), ValStr(kLocalPort, 8, 1),
          ValStr(kRemotePort, 9, 1)}},
        {{"SPP_DELETE_DEFAULT_CON"}, {ValStr("Index", 0, 1), Status(1)}},
        {{"SPP_GET_LINK_TIMEOUT"}, {Status(0), kBdaAt1, Number(RbtResLinkTimeout, 7, 2)}},
        {{"SDAP_SERVICE_BROWSE"},
         {Status(0), Count('N', 1, 1)},
         'N',
         2,
         {ValStr("Browse GroupID", 0, 2), ValStr("ServiceID", 2, 2), ValStr("RFCOMM port#", 4, 1), Count('L', 5, 1),
          Str("Service Name", 6, 1).per('L')}},
        {{"SDAP_SERVICE_SEARCH"}, {Status(0), Count('N', 1, 2), Hex("Result", 3, 1).per('N')}},
        {{"SDAP_SERVICE_REQUEST"}, {Status(0), Count('N', 1, 1), Hex("Result", 2, 4).per('N')}},
        {{"SDAP_ATTRIBUTE_REQUEST"}, {Status(0), Count('N', 1, 2), Hex("Result", 4, 1).per('N')}},
        {{"READ_OPERATION_MODE"}, {Status(0), Number(RbtResOPERATIONMODE, 1, 1)}},
        {{"GET_PORTS_TO_OPEN"}, {Status(0), Number(RbtResPORTSTOOPEN, 1, 4)}},
        {{"GET_DEFAULT_LINK_POLICY"}, {Number(RbtResLINKPOLICY, 0, 2)}},
        {{"GET_EVENT_FILTER"}, {Number(RbtResEventFilter, 0, 1)}},
        {{"GET_DEFAULT_LINK_TIMEOUT"}, {Number(RbtResLinkTimeout, 0, 2)}},
        {{"GET_DEFAULT_LINK_LATENCY"}, {Number(RbtResLinkLatency, 0, 2)}},
        {{"ENABLE_SDP_RECORD", "STORE_SDP_RECORD"}, {Status(0), ValStr("Identifier", 1, 1)}},
        {{"READ_RSSI"}, {Status(0), Number(RbtResRSSI, 1, 1)}},
        {{"READ_NVS"}, {Status(0), Hex("Address", 1, 2), Count('N', 3, 1), Hex("Data", 4, 1).per('N')}},
        {{"WRITE_NVS"}, {Status(0), Hex("Address", 1, 2), ValStr("Length", 3, 1)}},
        {{"GAP_INQUIRY", "GAP_WRITE_LOCAL_NAME", "GAP_SET_SCANMODE", "GAP_SET_FIXED_PIN", "GAP_GET_PIN",
          "GAP_SET_SECURITY_MODE", "GAP_REMOVE_PAIRING", "GAP_ENTER_SNIFF_MODE", "GAP_EXIT_SNIFF_MODE",
          "GAP_ENTER_HOLD_MODE", "GAP_SET_LINK_POLICY", "DISABLE_TL", "SPP_CONNECT_DEFAULT_CON",
          "SPP_STORE_DEFAULT_CON", "SDAP_CONNECT", "SDAP_DISCONNECT", "CHANGE_NVS_UART_SPEED",
          "CHANGE_UART_SETTINGS", "RESTORE_FACTORY_SETTINGS", "STORE_CLASS_OF_DEVICE", "FORCE_MASTER_ROLE",
          "SET_DEFAULT_LINK_POLICY", "SET_EVENT_FILTER", "SET_DEFAULT_LINK_TIMEOUT", "SET_DEFAULT_LINK_LATENCY",
          "DELETE_SDP_RECORDS", "TEST_MODE", "RF_TEST_MODE"},
         {Status(0)}},
    };
    return lists;
}

// Layouts of the events the module reports. The two fields of width 0 take the rest of the data:
// the power save mode from byte 7, behind status and address, and the ACL error from byte 6,
// behind the address.
const std::vector<RbtFieldList>& indicationLists() {
    static const std::vector<RbtFieldList> lists = {
        {{"GAP_GET_PIN"}, {kBdaAt0}},
        {{"GAP_DEVICE_FOUND"}, {kBdaAt0, Hex("Class of the found device", 6, 3)}},
        {{"GAP_SET_SCANMODE", "TL_ENABLED"}, {Status(0)}},
        {{"GAP_POWER_SAVE_MODE_CHANGED"}, {Status(0), kBdaAt1, Show(RbtShow::PowerSave, 7, 0)}},
        {{"GAP_ACL_ESTABLISHED", "GAP_ACL_TERMINATED"}, {kBdaAt0, Show(RbtShow::AclError, 6, 0)}},
        {{"SPP_PORT_CONFIG_CHANGED"},
         {kLocalPortAt0, Number(RbtResBaudrate, 1, 1), Number(RbtResPortsettings, 2, 1),
          Number(RbtResFlowControl, 3, 1), Str("Xon Char", 4, 1), Str("Xoff Char", 5, 1)}},
        {{"SPP_PORT_STATUS_CHANGED"}, {kLocalPortAt0, Number(RbtResPortStatus, 1, 1), ValStr("Break Length", 2, 2)}},
        {{"SPP_LINK_ESTABLISHED"}, {Status(0), kBdaAt1, ValStr(kLocalPort, 7, 1), ValStr(kRemotePort, 8, 1)}},
        {{"SPP_INCOMING_LINK_ESTABLISHED"}, {kBdaAt0, ValStr(kLocalPort, 6, 1)}},
        {{"SPP_LINK_RELEASED"}, {Number(RbtResRFCOMMReleaseReasons, 0, 1), ValStr(kLocalPort, 6, 1)}},
        {{"SPP_INCOMING_DATA"}, {kLocalPortAt0, Count('N', 1, 2), Str("Payload Data", 3, 1).per('N')}},
        {{"SPP_TRANSPARENT_MODE"}, {Status(0), kLocalPortAt1}},
        {{"DEVICE_READY"}, {Count('N', 0, 1), Str("version", 1, 1).per('N')}},
    };
    return lists;
}

}  // namespace

// Types other than these three, including kTypeRES and the 0 that RbtTypeStrToVal gives for
// unknown text, get an empty list, so a caller can loop over the result without testing the type
// first.
const std::vector<RbtFieldList>& RbtFieldListsOf(int type) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<RbtFieldList> none;
    switch (type) {
    case kTypeREQ: return requestLists();
    case kTypeCFM: return confirmLists();
    case kTypeIND: return indicationLists();
    default: return none;
    }
}

}  // namespace btmodule
