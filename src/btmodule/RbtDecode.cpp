/*
 * Turns the hex digits of one packet into readable texts. AnalizeRbtPacket cuts the header, finds
 * the command entry for its type and opcode and hands the data to RbtDecodeData, which renders it
 * by the command's field list or returns the digits unchanged. While a list is rendered, a Counts
 * object carries values read by earlier fields to later ones whose offset, width or repetition
 * depends on them, so a list must place a count before its first use. Offsets and widths are in
 * bytes, while positions in the text are digits counted from 1.
 */
#include "btmodule/RbtDecode.h"

#include <array>

#include "app/core/dazaRorirUtil.h"
#include "btmodule/RbtFieldLists.h"
#include "btmodule/RbtFieldText.h"
#include "platform/NumberFormat.h"

namespace btmodule {

namespace {

using dazaRorirUtil::gEOW;

// The counts a list has read so far, by letter.
class Counts {
public:
    // Letter 0 means "no count" and gives 0, so offsetOf can add the result without a test. A
    // letter not yet set also gives 0.
    int get(char letter) const { return letter ? mValues[index(letter)] : 0; }
    void set(char letter, int value) { mValues[index(letter)] = value; }

private:
    // The code modulo 32 puts 'A' (65) and 'a' (97) both in slot 1, so upper and lower case share
    // a count. The uchar cast keeps the index from going negative.
    static size_t index(char letter) { return size_t(uchar(letter)) % 32; }
    std::array<int, 32> mValues{};
};

qsizetype offsetOf(const RbtField& f, int base, const Counts& counts) {
    return qsizetype(base) + f.offset + counts.get(f.offsetBy);
}

// With widthBy, `bytes` is the size of one unit: 2 bytes and a count of 3 make 6, and a count of 0
// makes an empty field.
qsizetype widthOf(const RbtField& f, const Counts& counts) {
    return f.widthBy ? qsizetype(f.bytes) * counts.get(f.widthBy) : f.bytes;
}

// Positions and lengths in digits, clamped so that a count that promises
// more than the data holds reads only what is there.
int digitPosition(qsizetype offset, const QString& data) {
    // With 10 digits of data, byte 2 starts at digit 5, while byte 9 would be digit 19 and is
    // clamped to 11, just past the end, where data.mid(pos - 1) is empty.
    return int(qMin<qsizetype>(2 * offset + 1, data.size() + 1));
}
int digitLength(qsizetype bytes, const QString& data) { return int(qMin<qsizetype>(2 * bytes, data.size())); }

QString inquiryDuration(const QString& data, int position) {
    // A byte of 10 gives 10 * 128 / 100.0 = 12.8 seconds.
    const double seconds = RbtByteAt(data, position) * 128 / 100.0;  // units of 1.28 s
    return QStringLiteral("Duration of inquiry: ") + platform::FormatNumber(seconds, u"#.00") + QLatin1Char('s') +
           gEOW;
}

QString renderField(const RbtTables& tables, const RbtField& f, const QString& data, int base, Counts& counts) {
    const int pos = digitPosition(offsetOf(f, base, counts), data);
    const int len = digitLength(widthOf(f, counts), data);
    const QString label = QString::fromLatin1(f.label);
    // Stored before the switch, so a Count field takes effect although it shows nothing, and a
    // displayed field can set a count as well. Its own position and length were worked out
    // earlier, with the previous counts.
    if (f.sets) counts.set(f.sets, HexToVal(RbtFieldSlice(data, pos, len)));
    switch (f.show) {
    case RbtShow::Count: return QString();
    case RbtShow::ValStr: return RbtResValStr(label, data, pos, len);
    case RbtShow::Hex: return RbtResHex(label, data, pos, len);
    case RbtShow::Str: return RbtResStr(label, data, pos, len);
    case RbtShow::Bool: return RbtResBool(label, data, pos);
    case RbtShow::Status: return RbtGetStatus(tables.gRbtGnrErr, data, pos);
    case RbtShow::SecurityMode: return RbtResSecurityMode(data, pos);
    // This case and RfTest pass the whole data, so the field's offset and width have no influence
    // on them.
    case RbtShow::ScanMode: return RbtResSCANMODE(data);
    case RbtShow::RfTest: return RbtResRfTestMode(data);
    case RbtShow::InquiryDuration: return inquiryDuration(data, pos);
    // Hands over everything from the field onward; the - 1 turns the digit position into QString's
    // index from 0.
    case RbtShow::PowerSave: return RbtResPOWERSAVEMODECHANGED(data.mid(pos - 1));
    case RbtShow::AclError: return RbtResACLErrorCode(tables.gRbtAclErr, data.mid(pos - 1));
    case RbtShow::Number: return f.number(HexToVal(RbtFieldSlice(data, pos, len)));
    }
    return QString();
}

QString renderList(const RbtTables& tables, const RbtFieldList& list, const QString& data) {
    Counts counts;
    QString out;
    for (const RbtField& f : list.fields) out += renderField(tables, f, data, 0, counts);
    if (!list.repeatBy) return out;
    // The count is one byte, so at most 255 elements; each element's fields
    // are cut within the data like any other.
    const int elements = counts.get(list.repeatBy);
    // `from` is the byte where the first element starts. The counts are kept from one element to
    // the next until a field sets them again.
    qsizetype base = list.from;
    for (int i = 0; i < elements; ++i) {
        qsizetype size = 0;
        for (const RbtField& f : list.element) {
            out += renderField(tables, f, data, int(base), counts);
            // An element reaches to the end of its farthest field. Fields at 0 with 6 bytes and at
            // 7 with a counted 5 give 12, so the next element starts 12 bytes on.
            size = qMax(size, f.offset + counts.get(f.offsetBy) + widthOf(f, counts));
        }
        base += size;
    }
    return out;
}

// The first list with the name wins. The result points into what RbtFieldListsOf returns, so those
// lists must outlive its use.
const RbtFieldList* listFor(int type, const QString& name) {
    const QString listName = RbtFieldListName(name);
    for (const RbtFieldList& list : RbtFieldListsOf(type))
        for (const char* n : list.names)
            if (listName == QLatin1String(n)) return &list;
    return nullptr;
}

// The empty text for other types is also how AnalizeRbtPacket recognises an entry of no known
// kind.
QString typeText(int type) {
    switch (type) {
    case kTypeREQ: return QStringLiteral("Request (0x52)");
    case kTypeCFM: return QStringLiteral("Confirm (0x43)");
    case kTypeIND: return QStringLiteral("Indication (0x69)");
    case kTypeRES: return QStringLiteral("Response (0x72)");
    default: return QString();
    }
}

}  // namespace

QString RbtFieldListName(const QString& commandName) {
    static const std::array<std::pair<const char*, const char*>, 3> kOtherSpellings = {{
        {"GAP_LIST_PAIRED_DEVICES", "LIST_PAIRED_DEVICES"},
        {"SPP_INCOMMING_LINK_ESTABLISHED", "SPP_INCOMING_LINK_ESTABLISHED"},
        {"RBT-001_READY", "DEVICE_READY"},
    }};
    for (const auto& [spelled, listed] : kOtherSpellings)
        if (commandName == QLatin1String(spelled)) return QString::fromLatin1(listed);
    return commandName;
}

// Gives the lists' own spellings; pass an opcode name through RbtFieldListName before comparing.
QStringList RbtFieldListNames(int type) {
    QStringList out;
    for (const RbtFieldList& list : RbtFieldListsOf(type))
        for (const char* n : list.names) out << QString::fromLatin1(n);
    return out;
}

QString RbtDecodeData(const RbtTables& tables, int type, const QString& name, const QString& data) {
    const RbtFieldList* list = listFor(type, name);
    return list ? renderList(tables, *list, data) : data;
}

std::optional<RbtPacketView> AnalizeRbtPacket(const RbtTables& tables, const QString& packetText) {
    if (packetText.isEmpty()) return std::nullopt;
    // Digits by index: 2 type, 4 opcode, 6 to 9 data length, 10 checksum, 12 onward data. The
    // first two are not read here.
    const int type = HexToVal(packetText.mid(2, 2));
    const int opcode = HexToVal(packetText.mid(4, 2));
    const RbtCmdClass* entry = nullptr;
    // Slot 0 is not searched, and empty slots are skipped.
    for (size_t i = 1; i < tables.gRbtCmd.size() && !entry; ++i) {
        const auto& e = tables.gRbtCmd[i];
        if (e && e->mType == type && e->mOpcode == opcode) entry = e.get();
    }
    // An entry of no known kind cannot describe a packet.
    if (!entry || typeText(entry->mType).isEmpty()) return std::nullopt;
    const int dataLength = HexToVal(packetText.mid(6, 4));
    // A length of 3 takes 6 digits; mid returns fewer when the text ends early, and digits beyond
    // the length are left out.
    const QString data = packetText.mid(12, 2 * qsizetype(dataLength));
    RbtPacketView view;
    view.packetType = typeText(entry->mType);
    view.opcode = entry->mName;
    view.dataLength = QString::number(dataLength);
    // Shows the digits as received; they are not compared with the data.
    view.checksum = QStringLiteral("0x") + packetText.mid(10, 2);
    view.note = entry->mDescription + gEOW + entry->mNote;
    view.packetData = RbtDecodeData(tables, entry->mType, entry->mName, data);
    return view;
}

}  // namespace btmodule
