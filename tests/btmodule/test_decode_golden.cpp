// One packet for every command that has a field list, decoded with the
// shipped reference and compared byte for byte with the golden texts.
// KV7_UPDATE_GOLDEN=1 writes the golden files from the decoder first.
#include <gtest/gtest.h>

#include "btmodule/RbtDecode.h"
#include "btmodule/RbtPacket.h"
#include "btmodule/ShippedTables.h"

using namespace btmodule;
using btmodule::test::ShippedTables;

namespace {

// The name is a field list name, not necessarily the entry's own spelling. The data is only the
// data part in hex digits; ShippedPacket puts the rest of the packet around it.
struct Case {
    const char* name;
    const char* data;
};

// Stands for the whole data of a case. A pointer cannot be joined to neighbouring literals by the
// compiler, so cases with further fields spell the address out.
constexpr const char* kBda = "A1B2C3D4E5F6";

// Must stay in the order of RbtFieldListNames(kTypeREQ), which the last test compares. Splitting
// the data into several literals only makes the fields visible; the compiler joins them. Counts
// have to agree with what follows: in SPP_SEND_DATA, 0500 is 5 with the low byte first, and five
// bytes come after it.
const std::vector<Case> kRequests = {
    {"GAP_INQUIRY", "300501"},
    {"GAP_WRITE_LOCAL_NAME", "03524254"},
    {"GAP_SET_FIXED_PIN", "0431323334"},
    {"GAP_GET_PIN", "A1B2C3D4E5F6" "04" "31323334"},
    {"GAP_SET_SCANMODE", "0103"},
    {"GAP_SET_SECURITY_MODE", "83"},
    {"GAP_REMOVE_PAIRING", kBda},
    {"GAP_EXIT_SNIFF_MODE", kBda},
    {"GAP_EXIT_PARK_MODE", kBda},
    {"GAP_GET_LINK_POLICY", kBda},
    {"GAP_ENTER_SNIFF_MODE", "A1B2C3D4E5F6" "2003" "1000" "0100" "0800"},
    {"GAP_ENTER_PARK_MODE", "A1B2C3D4E5F6" "0010" "0008"},
    {"GAP_ENTER_HOLD_MODE", "A1B2C3D4E5F6" "0020" "0004"},
    {"GAP_SET_LINK_POLICY", "A1B2C3D4E5F6" "0F00"},
    {"SPP_SET_PORT_CONFIG", "01" "07" "03" "21" "11" "13"},
    {"SPP_GET_PORT_CONFIG", "01"},
    {"SPP_GET_PORT_STATUS", "02"},
    {"SPP_PORT_OVERRUN_ERROR", "03"},
    {"SPP_PORT_PARITY_ERROR", "04"},
    {"SPP_PORT_FRAMING_ERROR", "05"},
    {"SPP_RELEASE_LINK", "06"},
    {"SPP_TRANSPARENT_MODE", "07"},
    {"SPP_PORT_SET_DTR", "0101"},
    {"SPP_PORT_SET_RTS", "0100"},
    {"SPP_PORT_BREAK", "012C01"},
    {"SPP_ESTABLISH_LINK", "0111223344556602"},
    {"SPP_SEND_DATA", "00" "01" "0500" "48656C6C6F"},
    {"SPP_CONNECT_DEFAULT_CON", "00"},
    {"SPP_GET_LIST_DEFAULT_CON", "01"},
    {"SPP_DELETE_DEFAULT_CON", "02"},
    {"SPP_STORE_DEFAULT_CON", "00" "01" "02" "A1B2C3D4E5F6" "01"},
    {"SPP_SET_LINK_TIMEOUT", "A1B2C3D4E5F6" "9001"},
    {"SPP_GET_LINK_TIMEOUT", kBda},
    {"SDAP_CONNECT", kBda},
    {"READ_RSSI", kBda},
    {"GAP_REMOTE_DEVICE_NAME", kBda},
    {"SDAP_SERVICE_BROWSE", "0210"},
    {"SDAP_SERVICE_SEARCH", "02" "1101" "01" "22"},
    {"SDAP_SERVICE_REQUEST", "03" "010203040506"},
    {"SDAP_ATTRIBUTE_REQUEST", "00010000" "02" "11223344"},
    {"CHANGE_NVS_UART_SPEED", "07"},
    {"CHANGE_UART_SETTINGS", "0201"},
    {"SET_PORTS_TO_OPEN", "05000000"},
    {"STORE_CLASS_OF_DEVICE", "200408"},
    {"FORCE_MASTER_ROLE", "01"},
    {"SET_DEFAULT_LINK_POLICY", "0500"},
    {"SET_EVENT_FILTER", "02"},
    {"SET_DEFAULT_LINK_TIMEOUT", "0000"},
    {"SET_DEFAULT_LINK_LATENCY", "0200"},
    {"ENABLE_SDP_RECORD", "0105"},
    {"STORE_SDP_RECORD", "01" "22" "44" "0300" "350319"},
    {"TEST_MODE", "02"},
    {"RF_TEST_MODE", "03" "4E" "00" "0F" "AA55AA55AA55AA55" "FF" "01"},
    {"READ_NVS", "1000" "08"},
    {"WRITE_NVS", "1000" "03" "010203"},
};

// From GAP_INQUIRY on, each case is a single byte with a value of its own, so that a mixed-up
// status line shows in the golden text. The last two are 38 and 39: 56 is the highest code
// RbtGetStatus gives a status line for, and 57 gives a bare line end. Other values sit beside
// limits too: with the low byte first, 8F01 is 399 and 9101 is 401, either side of 400.
const std::vector<Case> kConfirms = {
    {"GAP_REMOTE_DEVICE_NAME", "00" "A1B2C3D4E5F6" "03" "414243"},
    {"GAP_READ_LOCAL_NAME", "00" "04" "41424344"},
    {"GAP_GET_FIXED_PIN", "00" "04" "31323334"},
    {"GAP_READ_LOCAL_BDA", "00" "A1B2C3D4E5F6"},
    {"SPP_SET_LINK_TIMEOUT", "01" "A1B2C3D4E5F6"},
    {"GAP_GET_SECURITY_MODE", "0002"},
    {"LIST_PAIRED_DEVICES", "00" "02" "112233445566" "A1B2C3D4E5F6"},
    {"GAP_GET_LINK_POLICY", "00" "0300"},
    {"SPP_SET_PORT_CONFIG", "0001"},
    {"SPP_PORT_SET_DTR", "0102"},
    {"SPP_PORT_SET_RTS", "0203"},
    {"SPP_PORT_BREAK", "0304"},
    {"SPP_PORT_OVERRUN_ERROR", "0405"},
    {"SPP_PORT_PARITY_ERROR", "0506"},
    {"SPP_PORT_FRAMING_ERROR", "0607"},
    {"SPP_ESTABLISH_LINK", "0708"},
    {"SPP_RELEASE_LINK", "0809"},
    {"SPP_SEND_DATA", "090A"},
    {"SPP_TRANSPARENT_MODE", "0A0B"},
    {"SPP_GET_PORT_CONFIG", "00" "01" "03" "1C" "3F" "11" "13"},
    {"SPP_GET_PORT_STATUS", "00" "01" "88" "6400"},
    {"SPP_GET_LIST_DEFAULT_CON", "00" "03" "A1B2C3D4E5F6" "01" "02"},
    {"SPP_DELETE_DEFAULT_CON", "0100"},
    {"SPP_GET_LINK_TIMEOUT", "00" "A1B2C3D4E5F6" "8F01"},
    {"SDAP_SERVICE_BROWSE", "00" "02" "0110" "0111" "01" "03" "414243" "0210" "0211" "02" "05" "4142434445"},
    {"SDAP_SERVICE_SEARCH", "00" "0300" "010203"},
    {"SDAP_SERVICE_REQUEST", "00" "02" "0102030405060708"},
    {"SDAP_ATTRIBUTE_REQUEST", "00" "0200" "FF" "0A0B"},
    {"READ_OPERATION_MODE", "0001"},
    {"GET_PORTS_TO_OPEN", "00" "05000040"},
    {"GET_DEFAULT_LINK_POLICY", "0500"},
    {"GET_EVENT_FILTER", "01"},
    {"GET_DEFAULT_LINK_TIMEOUT", "401F"},
    {"GET_DEFAULT_LINK_LATENCY", "9101"},
    {"ENABLE_SDP_RECORD", "0001"},
    {"STORE_SDP_RECORD", "0002"},
    {"READ_RSSI", "00FF"},
    {"READ_NVS", "00" "1000" "02" "ABCD"},
    {"WRITE_NVS", "00" "1000" "02"},
    {"GAP_INQUIRY", "00"},
    {"GAP_WRITE_LOCAL_NAME", "01"},
    {"GAP_SET_SCANMODE", "02"},
    {"GAP_SET_FIXED_PIN", "03"},
    {"GAP_GET_PIN", "04"},
    {"GAP_SET_SECURITY_MODE", "05"},
    {"GAP_REMOVE_PAIRING", "06"},
    {"GAP_ENTER_SNIFF_MODE", "07"},
    {"GAP_EXIT_SNIFF_MODE", "08"},
    {"GAP_ENTER_HOLD_MODE", "09"},
    {"GAP_SET_LINK_POLICY", "0A"},
    {"DISABLE_TL", "0B"},
    {"SPP_CONNECT_DEFAULT_CON", "0C"},
    {"SPP_STORE_DEFAULT_CON", "0D"},
    {"SDAP_CONNECT", "0E"},
    {"SDAP_DISCONNECT", "0F"},
    {"CHANGE_NVS_UART_SPEED", "10"},
    {"CHANGE_UART_SETTINGS", "11"},
    {"RESTORE_FACTORY_SETTINGS", "12"},
    {"STORE_CLASS_OF_DEVICE", "13"},
    {"FORCE_MASTER_ROLE", "14"},
    {"SET_DEFAULT_LINK_POLICY", "15"},
    {"SET_EVENT_FILTER", "16"},
    {"SET_DEFAULT_LINK_TIMEOUT", "17"},
    {"SET_DEFAULT_LINK_LATENCY", "18"},
    {"DELETE_SDP_RECORDS", "37"},
    {"TEST_MODE", "38"},
    {"RF_TEST_MODE", "39"},
};

// GAP_ACL_TERMINATED takes its text for code 13 from the shipped error table, so a change to that
// table alters the golden file even if the decoder stays the same.
const std::vector<Case> kIndications = {
    {"GAP_GET_PIN", kBda},
    {"GAP_DEVICE_FOUND", "A1B2C3D4E5F6" "200408"},
    {"GAP_SET_SCANMODE", "00"},
    {"TL_ENABLED", "01"},
    {"GAP_POWER_SAVE_MODE_CHANGED", "00" "A1B2C3D4E5F6" "02"},
    {"GAP_ACL_ESTABLISHED", "A1B2C3D4E5F6" "00"},
    {"GAP_ACL_TERMINATED", "A1B2C3D4E5F6" "13"},
    {"SPP_PORT_CONFIG_CHANGED", "01" "07" "03" "00" "11" "13"},
    {"SPP_PORT_STATUS_CHANGED", "01" "03" "0000"},
    {"SPP_LINK_ESTABLISHED", "00" "A1B2C3D4E5F6" "01" "02"},
    {"SPP_INCOMING_LINK_ESTABLISHED", "A1B2C3D4E5F6" "01"},
    {"SPP_LINK_RELEASED", "01" "0000000000" "01"},
    {"SPP_INCOMING_DATA", "01" "0300" "414243"},
    {"SPP_TRANSPARENT_MODE", "0001"},
    {"DEVICE_READY", "05" "312E302E30"},
};

// Each case as a heading line with the packet, then the decoded data exactly.
QByteArray decodeAll(int type, const std::vector<Case>& cases) {
    QByteArray out;
    for (const Case& c : cases) {
        const QString packet = btmodule::test::ShippedPacket(type, QLatin1String(c.name), QLatin1String(c.data));
        // EXPECT is needed here: the ASSERT macros return without a value and do not compile in a
        // function that returns one. A case that fails is therefore recorded and the loop goes on.
        EXPECT_FALSE(packet.isEmpty()) << c.name;
        const auto view = AnalizeRbtPacket(ShippedTables(), packet);
        EXPECT_TRUE(view) << c.name;
        // The "### " mark is what compareWithGolden splits on, so it must open each case and must
        // not turn up in decoded text. The heading is written even when there is no view, which
        // keeps the cases in step with the golden file.
        out += "### " + QByteArray(c.name) + ' ' + packet.toLatin1() + '\n';
        // Decoded names are Latin-1 text, so this conversion keeps one byte per character;
        // compareWithGolden reads the bytes back the same way.
        if (view) out += view->packetData.toLatin1();
        out += '\n';
    }
    return out;
}

void compareWithGolden(const char* file, const QByteArray& actual) {
    // KV7_TEST_DATA has to be defined by the build as a quoted string, because it is joined to the
    // literal after it at compile time.
    QFile f(QStringLiteral(KV7_TEST_DATA "/btmodule/") + QLatin1String(file));
    // The variable counts as set whatever its value, even 0 or empty. Without it the second
    // condition is not evaluated, so a normal run never opens the file for writing, which would
    // empty it. No text mode is used here or below, so the mixed \r\n and \n line ends stay as
    // they are.
    if (qEnvironmentVariableIsSet("KV7_UPDATE_GOLDEN") && f.open(QIODevice::WriteOnly)) {
        f.write(actual);
        // The same QFile is opened again below, and open() fails on a file that is still open.
        f.close();
    }
    // An update run passes through here as well and compares what it has just written.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << file;
    const QByteArray golden = f.readAll();
    if (golden == actual) return;
    // Name the first case that differs.
    const QStringList want = QString::fromLatin1(golden).split(QStringLiteral("### "));
    // Nothing stands before the first mark, so part 0 is empty and part n is case n, counted from
    // 1.
    const QStringList got = QString::fromLatin1(actual).split(QStringLiteral("### "));
    // Runs to the longer of the two lists. value() gives an empty string past the end, so a case
    // missing from one side shows up as a difference instead of an index out of range.
    for (qsizetype i = 0; i < qMax(want.size(), got.size()); ++i)
        if (want.value(i) != got.value(i)) {
            ADD_FAILURE() << file << ": expected\n" << want.value(i).toStdString() << "\nbut got\n"
                          << got.value(i).toStdString();
            // One case is enough to report; after an inserted or removed case all later ones could
            // differ as well.
            return;
        }
}

}  // namespace

TEST(RbtDecodeGolden, Requests) { compareWithGolden("decode_requests.txt", decodeAll(kTypeREQ, kRequests)); }
TEST(RbtDecodeGolden, Confirms) { compareWithGolden("decode_confirms.txt", decodeAll(kTypeCFM, kConfirms)); }
TEST(RbtDecodeGolden, Indications) {
    compareWithGolden("decode_indications.txt", decodeAll(kTypeIND, kIndications));
}

// The cases cover every name of every list.
TEST(RbtDecodeGolden, OnePacketPerListName) {
    // The references point at the case tables above, so nothing is copied.
    const struct {
        int type;
        const std::vector<Case>& cases;
    } groups[] = {{kTypeREQ, kRequests}, {kTypeCFM, kConfirms}, {kTypeIND, kIndications}};
    for (const auto& g : groups) {
        QStringList names;
        for (const Case& c : g.cases) names << QLatin1String(c.name);
        // Compares whole lists, so a missing, doubled or moved name fails. A new field list in the
        // decoder needs a case at the same place here and a fresh golden file.
        EXPECT_EQ(names, RbtFieldListNames(g.type));
    }
}
