/*
 * Loads the command reference, opcode list and error texts into shared tables, and converts
 * between hex text and values for the rest of the module. RbtCmdLoad2 fills the single RbtTables
 * instance once from the built-in resources; load() splits the reference into records, finds each
 * opcode by name and links repeated descriptions to the record before. Slot 0 of gRbtCmd is a null
 * placeholder, so loops start at 1 and a size above 1 means loaded. The hex helpers depend on none
 * of this state.
 */
#include "btmodule/RbtModule.h"

#include "app/core/dazaRorirUtil.h"
#include "btmodule/RbtResources.h"

namespace btmodule {

namespace {

// Ends in a bare CR, so it matches only after RbtNormalizeLineEnds has run on the text.
const QByteArray kSeparator = QByteArrayLiteral("//////////COMMAND//////////\r");
const QString kBackReference = QStringLiteral("to the request above.");
const QString kNoteLine = QStringLiteral("Note:\r");

int hexDigit(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// A piece of hex text read up to its first character that is no hex digit.
quint32 readHexPrefix(QStringView piece) {
    // Unsigned, so more than eight digits wrap and only the last eight count. Text without a
    // leading hex digit gives 0.
    quint32 v = 0;
    for (QChar c : piece) {
        const int d = hexDigit(c);
        if (d < 0) break;
        v = v * 16 + quint32(d);
    }
    return v;
}

// Drops only the first occurrence, so a key word that comes up again in the value is kept.
QString removeFirst(const QString& line, const QString& key) {
    const qsizetype at = line.indexOf(key);
    if (at < 0) return line;
    QString s = line;
    s.remove(at, key.size());
    return s;
}

// The opcode of the line whose first field is the name; a name that is only
// part of a longer name (TEST_MODE in RF_TEST_MODE) does not match.
int opcodeOf(const QString& name, const QStringList& opcodeLines) {
    for (const QString& line : opcodeLines) {
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.value(0) != name) continue;
        // The second field looks like "(0x1A)"; with the brackets and prefix removed, "1A" reads
        // as 26.
        QString value = fields.value(1);
        value.remove(QStringLiteral("(0x"));
        value.remove(QLatin1Char(')'));
        return int(readHexPrefix(value));
    }
    // -1 marks a name without an opcode, and offeredRequests leaves such entries out.
    return -1;
}

}  // namespace

RbtTables::RbtTables() { gRbtCmd.push_back(nullptr); }

QByteArray RbtNormalizeLineEnds(const QByteArray& text) {
    QByteArray s = text;
    // Must come before the replacement of single LFs, or each CR LF would turn into two line ends.
    s.replace("\r\n", "\r");
    s.replace('\n', '\r');
    return s;
}

QStringList RbtSplitLines(const QByteArray& text) {
    if (text.isEmpty()) return {};
    QStringList lines = QString::fromLatin1(RbtNormalizeLineEnds(text)).split(QLatin1Char('\r'));
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();  // the last line's end
    return lines;
}

void RbtTables::load(const QByteArray& cmdRef, const QByteArray& opcodes, const QByteArray& statusCodes) {
    // A second call would append every record again, so a filled table is left alone.
    if (gRbtCmd.size() > 1) return;
    const QString ref = QString::fromLatin1(RbtNormalizeLineEnds(cmdRef));
    const QStringList records = ref.split(QString::fromLatin1(kSeparator));
    gRbtOpc = RbtSplitLines(opcodes);
    for (const QString& record : records) {
        // A separator at the start or end of the text leaves an empty piece.
        if (record.isEmpty()) continue;
        auto entry = std::make_shared<RbtCmdClass>();
        const QStringList lines = record.split(QLatin1Char('\r'));
        // The fields are found by line number, not by key. value() returns an empty string for a
        // line a short record lacks.
        entry->mDescription = removeFirst(lines.value(0), QStringLiteral("Description:"));
        entry->mType = RbtTypeStrToVal(removeFirst(lines.value(1), QStringLiteral("Type:")));
        entry->mName = removeFirst(lines.value(2), QStringLiteral("Opcode:"));
        entry->mLength = removeFirst(lines.value(3), QStringLiteral("Length:"));
        entry->mData = removeFirst(lines.value(4), QStringLiteral("Data:"));
        const qsizetype noteAt = record.indexOf(kNoteLine);
        if (noteAt >= 0) {
            const qsizetype from = noteAt + kNoteLine.size();
            const qsizetype end = record.indexOf(kNoteLine, from);
            // The note runs to the next "Note:" line or, with -1, to the end of the record.
            entry->mNote = record.mid(from, end < 0 ? -1 : end - from);
        }
        entry->mOpcode = opcodeOf(entry->mName, gRbtOpc);
        // A back-reference at the very start has nothing to copy and stays as written.
        if (entry->mDescription == kBackReference && gRbtCmd.size() > 1)
            entry->mDescription = gRbtCmd.back()->mDescription;
        // Added only after the copy above, so back() there is still the previous record. In a run
        // of back-references each copies an already filled-in description.
        gRbtCmd.push_back(std::move(entry));
    }
    gRbtGnrErr = RbtSplitLines(statusCodes);
}

std::vector<std::shared_ptr<const RbtCmdClass>> RbtTables::offeredRequests() const {
    std::vector<std::shared_ptr<const RbtCmdClass>> out;
    // The entries are shared, not copied.
    for (size_t i = 1; i < gRbtCmd.size(); ++i)
        if (gRbtCmd[i]->mType == kTypeREQ && gRbtCmd[i]->mOpcode >= 0) out.push_back(gRbtCmd[i]);
    return out;
}

RbtTables& RbtModuleTables() {
    static RbtTables tables;
    return tables;
}

void RbtCmdLoad2() {
    RbtTables& t = RbtModuleTables();
    // Spares fetching the resources again once the commands are loaded.
    if (t.gRbtCmd.size() > 1) return;
    t.load(RbtCmdRef2(), RbtOpcode(), RbtGenericErrorCodes());
    t.loadAclErrors(RbtACLErrorCodes());
}

int RbtTypeStrToVal(const QString& text) {
    if (text == QLatin1String("REQ")) return kTypeREQ;
    if (text == QLatin1String("CFM")) return kTypeCFM;
    if (text == QLatin1String("IND")) return kTypeIND;
    if (text == QLatin1String("RES")) return kTypeRES;
    return 0;
}

QString ValToHex(int value, int byteCount, bool littleEndian) {
    // A negative value is written as its 32-bit two's complement.
    QString digits = QString::number(quint32(value), 16).toUpper();
    // Pads but never cuts: a value that needs more digits than byteCount allows keeps them all.
    if (digits.size() < 2 * byteCount) digits.prepend(QString(2 * byteCount - digits.size(), QLatin1Char('0')));
    if (!littleEndian) return digits;
    QString out;
    out.reserve(digits.size());
    // Prepending pair by pair reverses the bytes: 500 in 2 bytes is "01F4" and becomes "F401".
    for (qsizetype i = 0; i < digits.size(); i += 2) out.prepend(digits.mid(i, 2));
    return out;
}

QString StrToHex(const QByteArray& bytes) { return dazaRorirUtil::HexStr(bytes); }

std::vector<int> RbtHexPairs(const QString& hex) {
    std::vector<int> out;
    out.reserve(size_t(hex.size() + 1) / 2);
    // An odd last digit forms a value of its own, so "ABC" gives 0xAB and 0xC.
    for (qsizetype i = 0; i < hex.size(); i += 2) out.push_back(int(readHexPrefix(QStringView(hex).mid(i, 2))));
    return out;
}

int HexToVal(const QString& hex, bool bigEndian) {
    quint32 sum = 0;
    quint32 weight = 1;
    if (!bigEndian) {
        for (int v : RbtHexPairs(hex)) {
            sum += quint32(v) * weight;
            // After four bytes the weight wraps to 0, so further bytes add nothing. "F401" gives
            // 0xF4 + 256 = 500.
            weight *= 256;
        }
    } else {
        // Pieces from the end: an odd text keeps its first digit alone, so ABC is 0xABC.
        for (qsizetype end = hex.size(); end > 0; end -= 2) {
            const qsizetype from = qMax<qsizetype>(0, end - 2);
            sum += readHexPrefix(QStringView(hex).mid(from, end - from)) * weight;
            weight *= 256;
        }
    }
    // Four bytes of FF come out as -1; callers that need a bit mask convert back to unsigned.
    return int(sum);
}

QString HexToStr(const QString& hex) {
    QString out;
    for (int v : RbtHexPairs(hex)) out += QChar(ushort(v));  // Latin-1 characters
    return out;
}

QString HexToValStr(const QString& hex) {
    QString out;
    // No padding or separator, so the bytes cannot be told apart afterwards; this is for display
    // only.
    for (int v : RbtHexPairs(hex)) out += QString::number(v);
    return out;
}

}  // namespace btmodule
