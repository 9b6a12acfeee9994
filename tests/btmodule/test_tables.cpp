/*
 * Feeds the table loader small texts built in memory, then the shipped resource files, and checks
 * the entries that come out. A load takes three texts: the command reference, cut into records at
 * separator lines; the opcode lines, joined to the records by name; and the status texts, one per
 * line. Index 0 holds a null pointer and entries start at 1, so the expected sizes are one above
 * the number of records. Sizes are asserted before entries are read, since indexing past the end
 * is undefined behaviour.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "btmodule/RbtModule.h"

using namespace btmodule;

namespace {
const QByteArray kSep = "//////////COMMAND//////////\r";

// Builds a record in the line order the loader reads: description, type, opcode name, length,
// data. The note heading is the sixth line and the note's text follows it; without a note the
// record ends at the data line.
QByteArray record(const char* desc, const char* type, const char* name, const char* note = nullptr) {
    QByteArray r = QByteArray("Description:") + desc + "\rType:" + type + "\rOpcode:" + name + "\rLength:2\rData:0102\r";
    if (note) r += QByteArray("Note:\r") + note;
    return r;
}

// Gives an empty array when the file cannot be opened; the checks in the calling test then fail
// instead of passing over nothing.
QByteArray readShipped(const char* name) {
    QFile f(QStringLiteral(KV7_SOURCE_RESOURCES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(RbtLoader, RecordsFieldsAndNote) {
    RbtTables t;
    // The second record's description is exactly the back-reference, so it takes the text of the
    // entry before it. The third differs by a leading blank and is not recognised as one.
    const QByteArray ref = kSep + record("Reads the name.", "REQ", "GAP_READ_LOCAL_NAME", "line 1\rline 2\r") + kSep +
                           record("to the request above.", "CFM", "GAP_READ_LOCAL_NAME") + kSep +
                           record(" to the request above.", "CFM", "GAP_READ_LOCAL_NAME");
    t.load(ref, "GAP_READ_LOCAL_NAME (0x03)\r", "No error\rBad\r");
    ASSERT_EQ(t.gRbtCmd.size(), 4u);  // no entry for the empty text before the first separator
    EXPECT_EQ(t.gRbtCmd[0], nullptr);
    const RbtCmdClass& a = *t.gRbtCmd[1];
    EXPECT_EQ(a.mDescription, "Reads the name.");
    EXPECT_EQ(a.mType, kTypeREQ);
    EXPECT_EQ(a.mName, "GAP_READ_LOCAL_NAME");
    EXPECT_EQ(a.mOpcode, 3);
    EXPECT_EQ(a.mLength, "2");
    EXPECT_EQ(a.mData, "0102");
    EXPECT_EQ(a.mNote, "line 1\rline 2\r");
    EXPECT_EQ(a.mChecksum, 0);
    EXPECT_EQ(t.gRbtCmd[2]->mDescription, "Reads the name.");         // back-reference
    EXPECT_EQ(t.gRbtCmd[3]->mDescription, " to the request above.");  // stored as written
    EXPECT_EQ(t.gRbtGnrErr, (QStringList{"No error", "Bad"}));
}

TEST(RbtLoader, KeysRemovedOnceAndNothingTrimmed) {
    RbtTables t;
    // Fields are taken by line position, not by key. The key is cut off once, and the blank behind
    // it stays. The sixth line is passed over as the note's heading, whatever it says, so the note
    // is empty here.
    t.load("Description: Description:x\rType:REQ\rName\rLength:Length:\rData:\rignored\r", "", "");
    ASSERT_EQ(t.gRbtCmd.size(), 2u);
    EXPECT_EQ(t.gRbtCmd[1]->mDescription, " Description:x");
    EXPECT_EQ(t.gRbtCmd[1]->mName, "Name");  // a line without its key is taken whole
    EXPECT_EQ(t.gRbtCmd[1]->mLength, "Length:");
    EXPECT_EQ(t.gRbtCmd[1]->mNote, "");
}

TEST(RbtLoader, ShortRecordAndLeadingBackReference) {
    RbtTables t;
    // The record stops after two lines, so the other text fields stay empty. No entry comes before
    // it, so the back-reference has nothing to copy and is kept as text.
    t.load("Description:to the request above.\rType:CFM", "", "");
    ASSERT_EQ(t.gRbtCmd.size(), 2u);
    EXPECT_EQ(t.gRbtCmd[1]->mDescription, "to the request above.");
    EXPECT_EQ(t.gRbtCmd[1]->mType, kTypeCFM);
    EXPECT_EQ(t.gRbtCmd[1]->mName, "");
    EXPECT_EQ(t.gRbtCmd[1]->mData, "");
}

TEST(RbtLoader, OpcodeFromLineNamingExactlyThatCommand) {
    RbtTables t;
    const QByteArray ref = record("a", "REQ", "TEST_MODE") + kSep + record("b", "REQ", "RF_TEST_MODE") + kSep +
                           record("c", "REQ", "GAP_REMOVE_PAIRING") + kSep + record("d", "REQ", "UNKNOWN") + kSep +
                           record("e", "REQ", "NOBLANK");
    // RF_TEST_MODE comes first and contains TEST_MODE, so a plain substring search would give the
    // first record 0x4B instead of 0x24. A name without a line gets -1; a line without a blank
    // gives 0.
    t.load(ref, "RF_TEST_MODE (0x4B)\rTEST_MODE (0x24)\rGAP_REMOVE_PAIRING (0x1B)\rNOBLANK\r", "");
    ASSERT_EQ(t.gRbtCmd.size(), 6u);
    EXPECT_EQ(t.gRbtCmd[1]->mOpcode, 0x24);
    EXPECT_EQ(t.gRbtCmd[2]->mOpcode, 0x4B);
    EXPECT_EQ(t.gRbtCmd[3]->mOpcode, 27);
    EXPECT_EQ(t.gRbtCmd[4]->mOpcode, -1);
    EXPECT_EQ(t.gRbtCmd[5]->mOpcode, 0);
    // Of the five requests the one with opcode -1 is left out. The one with 0 stays, because 0 is
    // a valid opcode.
    const auto offered = t.offeredRequests();
    ASSERT_EQ(offered.size(), 4u);
    for (const auto& e : offered) EXPECT_NE(e->mName, "UNKNOWN");
}

TEST(RbtLoader, SecondLoadChangesNothing) {
    RbtTables t;
    t.load(record("a", "REQ", "X"), "X (0x01)", "ok");
    // The tables are filled once: other names and more records arrive here, yet entries, opcode
    // lines and status texts stay those of the first call.
    t.load(record("b", "REQ", "Y") + kSep + record("c", "REQ", "Z"), "Y (0x02)", "other");
    ASSERT_EQ(t.gRbtCmd.size(), 2u);
    EXPECT_EQ(t.gRbtCmd[1]->mName, "X");
    EXPECT_EQ(t.gRbtOpc, QStringList{"X (0x01)"});
    EXPECT_EQ(t.gRbtGnrErr, QStringList{"ok"});
}

TEST(RbtLoader, CrLfAndCrLfFilesLoadAlike) {
    const QByteArray cr = kSep + record("d", "IND", "GAP_DEVICE_FOUND", "n1\rn2\r");
    // The same text with line feeds, then with both characters, so the three loads differ in
    // nothing but their line endings.
    QByteArray lf = cr;
    lf.replace('\r', '\n');
    QByteArray crlf = cr;
    crlf.replace("\r", "\r\n");
    RbtTables a, b, c;
    a.load(cr, "GAP_DEVICE_FOUND (0x01)\r", "s0\rs1\r");
    b.load(lf, "GAP_DEVICE_FOUND (0x01)\n", "s0\ns1\n");
    c.load(crlf, "GAP_DEVICE_FOUND (0x01)\r\n", "s0\r\ns1\r\n");
    for (const RbtTables* t : {&b, &c}) {
        ASSERT_EQ(t->gRbtCmd.size(), 2u);
        EXPECT_EQ(t->gRbtCmd[1]->mName, a.gRbtCmd[1]->mName);
        EXPECT_EQ(t->gRbtCmd[1]->mType, kTypeIND);
        EXPECT_EQ(t->gRbtCmd[1]->mOpcode, 1);
        // The note spans two lines, so this also checks that line endings inside a field come out
        // the same.
        EXPECT_EQ(t->gRbtCmd[1]->mNote, a.gRbtCmd[1]->mNote);
        EXPECT_EQ(t->gRbtGnrErr, a.gRbtGnrErr);
    }
}

// Every name the decoder's field lists use has an entry of that type in the
// shipped reference, and each entry carries the opcode of its opcode line.
TEST(RbtShippedResources, CoverDecoderNamesAndStatusCodes) {
    RbtTables t;
    t.load(readShipped("RbtCmdRef2.txt"), readShipped("RbtOpcode.txt"), readShipped("RbtGenericErrorCodes.txt"));
    EXPECT_EQ(t.gRbtOpc.size(), 89);
    // At least 57 texts, so the indexes 0 to 0x38 exist.
    EXPECT_GE(t.gRbtGnrErr.size(), 0x39);
    QHash<QString, int> opcodeLine;
    for (const QString& line : t.gRbtOpc) {
        const QStringList f = line.split(' ');
        ASSERT_EQ(f.size(), 2) << line.toStdString();
        // The second part looks like (0x4B): skipping three characters and taking two leaves 4B,
        // which is 75.
        opcodeLine.insert(f[0], f[1].mid(3, 2).toInt(nullptr, 16));
    }
    QSet<QString> have[3];
    for (size_t i = 1; i < t.gRbtCmd.size(); ++i) {
        const RbtCmdClass& e = *t.gRbtCmd[i];
        ASSERT_TRUE(opcodeLine.contains(e.mName)) << e.mName.toStdString();
        EXPECT_EQ(e.mOpcode, opcodeLine.value(e.mName)) << e.mName.toStdString();
        EXPECT_NE(e.mDescription, "to the request above.");
        // Turns the type into an index of the three sets. Another type gives -1, which the
        // assertion below stops before it can index the array.
        const int k = e.mType == kTypeREQ ? 0 : e.mType == kTypeCFM ? 1 : e.mType == kTypeIND ? 2 : -1;
        ASSERT_GE(k, 0) << e.mName.toStdString();
        have[k].insert(e.mName);
    }
    const QStringList requests = QStringLiteral(
        "GAP_INQUIRY GAP_WRITE_LOCAL_NAME GAP_SET_FIXED_PIN GAP_GET_PIN GAP_SET_SCANMODE GAP_SET_SECURITY_MODE "
        "GAP_REMOVE_PAIRING GAP_EXIT_SNIFF_MODE GAP_EXIT_PARK_MODE GAP_GET_LINK_POLICY GAP_ENTER_SNIFF_MODE "
        "GAP_ENTER_PARK_MODE GAP_ENTER_HOLD_MODE GAP_SET_LINK_POLICY SPP_SET_PORT_CONFIG SPP_GET_PORT_CONFIG "
        "SPP_GET_PORT_STATUS SPP_PORT_OVERRUN_ERROR SPP_PORT_PARITY_ERROR SPP_PORT_FRAMING_ERROR SPP_PORT_SET_DTR "
        "SPP_PORT_SET_RTS SPP_PORT_BREAK SPP_ESTABLISH_LINK SPP_SEND_DATA SPP_CONNECT_DEFAULT_CON "
        "SPP_GET_LIST_DEFAULT_CON SPP_DELETE_DEFAULT_CON SPP_STORE_DEFAULT_CON SPP_SET_LINK_TIMEOUT "
        "SPP_GET_LINK_TIMEOUT SDAP_CONNECT READ_RSSI GAP_REMOTE_DEVICE_NAME SDAP_SERVICE_BROWSE SDAP_SERVICE_SEARCH "
        "SDAP_SERVICE_REQUEST SDAP_ATTRIBUTE_REQUEST CHANGE_NVS_UART_SPEED CHANGE_UART_SETTINGS SET_PORTS_TO_OPEN "
        "STORE_CLASS_OF_DEVICE FORCE_MASTER_ROLE SET_DEFAULT_LINK_POLICY SET_EVENT_FILTER SET_DEFAULT_LINK_TIMEOUT "
        "SET_DEFAULT_LINK_LATENCY ENABLE_SDP_RECORD STORE_SDP_RECORD").split(' ');
    const QStringList confirms = QStringLiteral(
        "GAP_REMOTE_DEVICE_NAME GAP_READ_LOCAL_NAME GAP_GET_FIXED_PIN GAP_READ_LOCAL_BDA SPP_SET_LINK_TIMEOUT "
        "GAP_GET_SECURITY_MODE GAP_LIST_PAIRED_DEVICES GAP_GET_LINK_POLICY SPP_SET_PORT_CONFIG SPP_PORT_SET_DTR "
        "SPP_PORT_SET_RTS SPP_PORT_BREAK SPP_PORT_OVERRUN_ERROR SPP_PORT_PARITY_ERROR SPP_PORT_FRAMING_ERROR "
        "SPP_GET_PORT_CONFIG SPP_GET_PORT_STATUS SPP_GET_LIST_DEFAULT_CON SPP_DELETE_DEFAULT_CON "
        "SPP_GET_LINK_TIMEOUT SDAP_SERVICE_BROWSE SDAP_SERVICE_SEARCH SDAP_SERVICE_REQUEST SDAP_ATTRIBUTE_REQUEST "
        "READ_OPERATION_MODE GET_PORTS_TO_OPEN GET_DEFAULT_LINK_POLICY GET_EVENT_FILTER GET_DEFAULT_LINK_TIMEOUT "
        "GET_DEFAULT_LINK_LATENCY ENABLE_SDP_RECORD STORE_SDP_RECORD READ_RSSI READ_NVS WRITE_NVS GAP_INQUIRY "
        "GAP_SET_SCANMODE GAP_ENTER_PARK_MODE GAP_EXIT_PARK_MODE RESTORE_FACTORY_SETTINGS DISABLE_TL "
        "RF_TEST_MODE TEST_MODE").split(' ');
    const QStringList indications = QStringLiteral(
        "GAP_GET_PIN GAP_DEVICE_FOUND GAP_SET_SCANMODE TL_ENABLED GAP_POWER_SAVE_MODE_CHANGED GAP_ACL_ESTABLISHED "
        "GAP_ACL_TERMINATED SPP_PORT_CONFIG_CHANGED SPP_PORT_STATUS_CHANGED SPP_LINK_ESTABLISHED "
        "SPP_INCOMMING_LINK_ESTABLISHED SPP_LINK_RELEASED SPP_INCOMING_DATA SPP_TRANSPARENT_MODE RBT-001_READY")
                                       .split(' ');
    for (const QString& n : requests) EXPECT_TRUE(have[0].contains(n)) << "REQ " << n.toStdString();
    for (const QString& n : confirms) EXPECT_TRUE(have[1].contains(n)) << "CFM " << n.toStdString();
    for (const QString& n : indications) EXPECT_TRUE(have[2].contains(n)) << "IND " << n.toStdString();
    // Every request of the opcode list can be composed.
    for (const QString& line : t.gRbtOpc) {
        const QString n = line.section(' ', 0, 0);
        // True for a name that is an indication and nothing else. GAP_GET_PIN is also a request,
        // so it still needs a request entry. The two names spelled out below are in none of the
        // three lists and have to be excepted by name.
        const bool event = indications.contains(n) && !requests.contains(n) && !confirms.contains(n);
        if (!event && n != "SDAP_CONNECTION_LOST" && n != "AWAIT_INITIALIZATION_EVENT") {
            EXPECT_TRUE(have[0].contains(n)) << "REQ " << n.toStdString();
        }
    }
    const QStringList acl = QString::fromLatin1(readShipped("RbtACLErrorCodes.txt")).split('\n', Qt::SkipEmptyParts);
    // The loop skips the first line, so at least two are needed for it to test anything; a file
    // that could not be read fails here.
    ASSERT_GT(acl.size(), 1);
    for (qsizetype i = 1; i < acl.size(); ++i) EXPECT_TRUE(acl[i].startsWith("0x")) << acl[i].toStdString();
}
