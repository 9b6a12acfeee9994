/*
 * Supplies the texts and number handling for trying out controller commands: sample command rows,
 * checks on typed bytes, move groups with their positions, result dumps and a decimal/hexadecimal
 * converter. Typed numbers go through ReadTypedNumber, which classifies the text, and
 * NumberRefusal, which turns a bad class or range into a message for the user. An empty message
 * means the input was accepted, and callers rely on that. The functions keep no state between
 * calls apart from constant tables built on first use.
 */
#include "link/tools/TestCommands.h"

#include <QRegularExpression>
#include <limits>

#include "app/core/dazaRorirUtil.h"
#include "platform/Localization.h"

namespace linktools {

// Built once, at the first call, so the rows keep the texts KV7_TEXT gave then. The bytes of a row
// start after " = ", which CommandRowBytes searches for, so a changed or translated row must keep
// that separator. The empty rows have none and yield no bytes.
const QStringList& TestCommandList() {
    static const QStringList rows = {
        KV7_TEXT("TestWindow.kRowExtRead", "Extrnal EEPROM Read = F2 Lo Hi 00"),
        KV7_TEXT("TestWindow.kRowIntRead", "Internal EEPROM Read = B3 Lo Hi 00"),
        KV7_TEXT("TestWindow.kRowSramRead", "SRAM Read = F7 Lo Hi 00"),
        KV7_TEXT("TestWindow.kRowExtWrite", "Extrnal EEPROM write = F4 0B Lo Hi Da Da"),
        KV7_TEXT("TestWindow.kRowIntWrite", "Internal EEPROM write = B4 4B Lo Hi Da Da"),
        KV7_TEXT("TestWindow.kRowSramWrite", "SRAM write = F8 Lo Hi Da"),
        QString(),
        QStringLiteral("PTP SET OFF = B1 00"),
        QStringLiteral("PTP SET ON = B1 01"),
        QStringLiteral("SERVO ON = E7 No"),
        QStringLiteral("SERVO OF = E8 No"),
        QStringLiteral("SPEED = E9 Sp"),
        QStringLiteral("SPEED = B2 Sp"),
        QString(),
        KV7_TEXT("TestWindow.kRowMotorRead", "Motor read = D2 No 00"),
        KV7_TEXT("TestWindow.kRowG6ARead", "Motor G6A read = D7 00 00 00 00 00 00 "),
        KV7_TEXT("TestWindow.kRowG6BRead", "Motor G6B read = D8 00 00 00 00 00 00 "),
        KV7_TEXT("TestWindow.kRowG6CRead", "Motor G6C read = D9 00 00 00 00 00 00 "),
        KV7_TEXT("TestWindow.kRowG6DRead", "Motor G6D read = DA 00 00 00 00 00 00 "),
        KV7_TEXT("TestWindow.kRowG6ERead", "Motor G6E read = DB 00 00 00 00 00 00 "),
        KV7_TEXT("TestWindow.kRowGroupMove", "Motor Gxx move(write) = EB No Nm An An An An An An"),
        KV7_TEXT("TestWindow.kRowMotorMove", "Motor move(write) = E6 No An"),
        QString(),
        QStringLiteral("PORT IN = E0 No 00"),
        QStringLiteral("BYTE IN = E1 No 00"),
        QStringLiteral("AD IN = E2 No 00"),
        QStringLiteral("PORT OUT = E3 No Bi"),
        QStringLiteral("BYTE OUT = E4 No By"),
        QStringLiteral("PWM = E5 No Va"),
        QString(),
        KV7_TEXT("TestWindow.kRowStop", "Stop = FA"),
        KV7_TEXT("TestWindow.kRowRun", "Run = FB"),
        KV7_TEXT("TestWindow.kRowReset", "Reset = FC"),
    };
    return rows;
}

QString CommandRowBytes(const QString& row) {
    const qsizetype at = row.indexOf(QStringLiteral(" = "));
    // The 3 skips the separator itself: "SERVO ON = E7 No" gives "E7 No".
    return at < 0 ? QString() : row.mid(at + 3);
}

const QStringList& PlaceholderWords() {
    static const QStringList words = {QStringLiteral("Lo"), QStringLiteral("Hi"), QStringLiteral("Da"),
                                      QStringLiteral("No"), QStringLiteral("An"), QStringLiteral("Sp"),
                                      QStringLiteral("Nm"), QStringLiteral("Bi"), QStringLiteral("By"),
                                      QStringLiteral("Va")};
    return words;
}

QStringList PlaceholdersIn(const QString& text) {
    // Placeholders are written with a capital and a small letter; a byte the
    // user types ("DA", "da") is never taken for one. Both the blank-separated
    // words and the pairs the sender reads (blanks removed) are looked at.
    QStringList found;
    // Each placeholder is noted once, in the order found, so "Da Da" gives a single "Da".
    auto note = [&](const QString& w) {
        if (PlaceholderWords().contains(w) && !found.contains(w)) found << w;
    };
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Words and pairs catch different cases. In "E7No" only the pairs E7 and No reveal the
    // placeholder; in "F Lo" the packed text pairs as FL and a lone o, so only the word pass finds
    // Lo.
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts)) note(word);
    QString packed = text;
    packed.remove(blanks);
    for (qsizetype i = 0; i + 1 < packed.size(); i += 2) note(packed.mid(i, 2));
    return found;
}

// Looks at the characters only, not at the length: "F21" passes, "G2" is returned. An empty result
// means that no bad word was found, which is also the answer for blank text.
QString FirstNonHexWord(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
        for (const QChar c : word)
            if (DigitOfBase(c, 16) < 0) return word;
    return {};
}

// The row order is shared with CaptionOfBaseRow and the base table in BaseOfCaption; a row moved
// here must move in both.
const QStringList& BaseMenuRows() {
    static const QStringList rows = {KV7_TEXT("TestWindow.kBinary", "Binary"), KV7_TEXT("TestWindow.kOctal", "Octal"),
                                     KV7_TEXT("TestWindow.kDecimal", "Decimal"),
                                     KV7_TEXT("TestWindow.kHexadecimal", "Hexadecimal")};
    return rows;
}

int BaseOfCaption(const QString& caption) {
    // The caption is the one CaptionOfBaseRow gave, in the program's language.
    const int bases[] = {2, 8, 10, 16};
    for (int row = 0; row < 4; ++row)
        if (caption == CaptionOfBaseRow(row)) return bases[row];
    // An unknown caption counts as decimal, just as CaptionOfBaseRow names an unknown row "Dec".
    return 10;
}

QString CaptionOfBaseRow(int row) {
    switch (row) {
    case 0: return KV7_TEXT("TestWindow.kBin", "Bin");
    case 1: return KV7_TEXT("TestWindow.kOct", "Oct");
    case 3: return KV7_TEXT("TestWindow.kHexBase", "Hex");
    default: return KV7_TEXT("TestWindow.kDecBase", "Dec");
    }
}

int DigitOfBase(QChar c, int base) {
    // The position in the string is the digit's value, so "a" is 10: valid in base 16, refused in
    // base 10. Characters beyond ASCII are refused before the lookup, so full-width digits do not
    // count.
    const int d = c.unicode() < 128 ? QStringLiteral("0123456789abcdef").indexOf(c.toLower()) : -1;
    return d < base ? d : -1;
}

TypedNumber ReadTypedNumber(const QString& text, int base) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    const bool negative = t.startsWith(QLatin1Char('-'));
    const qsizetype from = negative ? 1 : 0;
    // A minus sign with nothing after it is not a number.
    if (from == t.size()) return {TypedNumber::Kind::NoNumber};
    quint64 value = 0;
    bool tooLarge = false;
    for (qsizetype i = from; i < t.size(); ++i) {
        const int d = DigitOfBase(t.at(i), base);
        if (d < 0) return {TypedNumber::Kind::NoNumber};
        // Tests before multiplying, because a quint64 would wrap silently. In base 10,
        // 1844674407370955161 may be followed by 5, which gives the maximum, but not by 6. The
        // loop goes on after an overflow so that a wrong character further along is still reported
        // as NoNumber.
        if (value > (std::numeric_limits<quint64>::max() - quint64(d)) / quint64(base)) tooLarge = true;
        else value = value * quint64(base) + quint64(d);
    }
    // "-0" passes as the number 0; "-5" is Negative, and so is a negative number too large to
    // hold.
    if (negative && (tooLarge || value != 0)) return {TypedNumber::Kind::Negative};
    if (tooLarge) return {TypedNumber::Kind::TooLarge};
    return {TypedNumber::Kind::Number, value};
}

QString NumberRefusal(const TypedNumber& n, const QString& subject, const QString& text, int base, quint64 min,
                      quint64 max) {
    using Kind = TypedNumber::Kind;
    // The order of the tests matters: once accepted, empty and non-numeric input are dealt with,
    // what remains is negative, too large or outside min to max, and all of it gets the range
    // message at the end.
    if (n.kind == Kind::Number && n.value >= min && n.value <= max) return {};
    if (n.kind == Kind::Empty) return KV7_TEXT("TestWindow.kNumberEmpty", "%1 is empty.").arg(subject);
    if (n.kind == Kind::NoNumber) {
        QString kind, digits;
        switch (base) {
        case 2:
            kind = KV7_TEXT("TestWindow.kABinaryNumber", "a binary number");
            digits = KV7_TEXT("TestWindow.kBinaryDigits", "0 and 1");
            break;
        case 8:
            kind = KV7_TEXT("TestWindow.kAnOctalNumber", "an octal number");
            digits = KV7_TEXT("TestWindow.kOctalDigits", "0 to 7");
            break;
        case 16:
            kind = KV7_TEXT("TestWindow.kAHexadecimalNumber", "a hexadecimal number");
            digits = KV7_TEXT("TestWindow.kHexadecimalDigits", "0 to 9 and A to F");
            break;
        default:
            kind = KV7_TEXT("TestWindow.kADecimalNumber", "a decimal number");
            digits = KV7_TEXT("TestWindow.kDecimalDigits", "0 to 9");
        }
        // The four texts are filled in by one arg call, so a "%3" typed by the user is shown as it
        // is and not replaced.
        return KV7_TEXT("TestWindow.kNoNumber", "%1 \"%2\" is not %3: type only the digits %4.")
            .arg(subject, text.trimmed(), kind, digits);
    }
    // The limits are printed in the base the user types in: a maximum of 255 appears as FF in base
    // 16.
    return KV7_TEXT("TestWindow.kNumberOutOfRange", "%1 \"%2\" is out of range: type a number from %3 to %4.")
        .arg(subject, text.trimmed(), QString::number(min, base).toUpper(), QString::number(max, base).toUpper());
}

std::optional<MoveGroup> LookupMoveGroup(const QString& name) {
    struct Row {
        const char* name;
        int first, count;
    };
    // Each row gives a zero-based start and a count, so "MOVE G6C" covers 12 to 17. The groups
    // overlap, and the name must match exactly, including case.
    static const Row rows[] = {
        {"MOVE G8A", 0, 8},  {"MOVE G8B", 8, 8},   {"MOVE G8C", 16, 8}, {"MOVE G8D", 24, 8},
        {"MOVE G6A", 0, 6},  {"MOVE G6B", 6, 6},   {"MOVE G6C", 12, 6}, {"MOVE G6D", 18, 6},
        {"MOVE G6E", 24, 6}, {"MOVE G12", 0, 12},  {"MOVE G16", 0, 16}, {"MOVE G24", 0, 24},
    };
    for (const Row& r : rows) {
        if (name == QLatin1String(r.name)) return MoveGroup{r.first, r.count};
    }
    return std::nullopt;
}

MoveLine SplitMoveLine(const QString& text) {
    // Only the first comma splits: "MOVE G6A,100,90" gives "MOVE G6A" and "100,90". Without a
    // comma the whole text is the name and the positions are empty.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0) return {text, QString()};
    return {text.left(comma), text.mid(comma + 1)};
}

MovePositions ReadMovePositions(const MoveLine& line, int count) {
    // Splitting an empty text would give one empty entry, which would be refused as position 1; an
    // empty list lets the positions default to 0 instead.
    const QStringList given =
        line.positions.trimmed().isEmpty() ? QStringList() : line.positions.split(QLatin1Char(','));
    QStringList positions;
    for (int i = 0; i < count; ++i) {
        // Positions left out at the end become 0: "100,90" with a count of 6 gives
        // "100,90,0,0,0,0". An empty entry between commas is refused, and entries beyond the count
        // are not read.
        if (i >= given.size()) {
            positions << QStringLiteral("0");
            continue;
        }
        const TypedNumber n = ReadTypedNumber(given[i], 10);
        const QString why =
            NumberRefusal(n, KV7_TEXT("TestWindow.kPositionN", "Position %1").arg(i + 1), given[i], 10, 0, 255);
        if (!why.isEmpty()) return {QString(), why};
        // Written back from the value, so " 007" becomes "7".
        positions << QString::number(n.value);
    }
    return {positions.join(QLatin1Char(',')), QString()};
}

QString HexDump(const QByteArray& data, int hexlen, int linelen, const QString& lineStart,
                const QString& lineEnd, const QString& spacer, const QString& filler) {
    if (data.isEmpty()) return {};
    // Rounded down to an even count of at least 2, so that a group does not split a byte: 5
    // becomes 4 and 0 becomes 2.
    const int groupDigits = qMax(2, hexlen - hexlen % 2);
    const int groupsPerLine = qMax(1, linelen);
    const QString digits = dazaRorirUtil::HexStr(data);
    QStringList groups;
    for (qsizetype i = 0; i < digits.size(); i += groupDigits) groups << digits.mid(i, groupDigits);
    // Only the last group can be short. It is padded so that columns line up; last() needs at
    // least one group, which is why empty data returns early.
    QString& last = groups.last();
    while (last.size() < groupDigits && !filler.isEmpty()) last += filler;
    QString out;
    for (qsizetype g = 0; g < groups.size(); g += groupsPerLine) {
        out += lineStart + groups.mid(g, groupsPerLine).join(spacer) + lineEnd;
    }
    return out;
}

QString ResultDump(const QByteArray& data) {
    // Groups of 8 digits, 4 to a line. The digits 0102030405 give "01020304", a blank, then "05"
    // padded with six blanks and the line end.
    return HexDump(data, 8, 4, QString(), dazaRorirUtil::gEOM, QStringLiteral(" "), QStringLiteral(" "));
}

QString ConverterRangeRefusal(const QString& text) {
    return KV7_TEXT("TestWindow.kOutOfRange",
                    "\"%1\" is out of the converter's range: it takes whole numbers from 0 to "
                    "18446744073709551615 (hexadecimal FFFFFFFFFFFFFFFF).")
        .arg(text.trimmed());
}

namespace {

// The number to convert, or why it is refused.
std::optional<quint64> converterNumber(const QString& text, int base, QString* refusal) {
    // Negative and too large numbers get the converter's own range message. Only empty or
    // non-numeric text reaches NumberRefusal, so the limits passed there do not affect the
    // wording. The refusal is written only when no number is returned.
    const TypedNumber n = ReadTypedNumber(text, base);
    if (n.kind == TypedNumber::Kind::Number) return n.value;
    *refusal = n.kind == TypedNumber::Kind::Negative || n.kind == TypedNumber::Kind::TooLarge
                   ? ConverterRangeRefusal(text)
                   : NumberRefusal(n, KV7_TEXT("TestWindow.kNumberToConvert", "The number to convert"), text, base,
                                   0, std::numeric_limits<quint64>::max());
    return std::nullopt;
}

}  // namespace

Conversion DecimalToHex(const QString& decimalText) {
    QString refusal;
    const std::optional<quint64> v = converterNumber(decimalText, 10, &refusal);
    if (!v) return {QString(), refusal};
    QString hex = QString::number(*v, 16).toUpper();
    // Pads to whole bytes: 10 gives "0A" and 256 gives "0100".
    if (hex.size() % 2) hex.prepend(QLatin1Char('0'));
    return {hex, QString()};
}

Conversion HexToDecimal(const QString& hexText) {
    QString refusal;
    // Only bare digits are taken: "FF" gives 255, while "0xFF" is refused because of the x.
    const std::optional<quint64> v = converterNumber(hexText, 16, &refusal);
    if (!v) return {QString(), refusal};
    return {QString::number(*v), QString()};
}

QString PortLine(const std::optional<SerialPortInfo>& port, int connectType) {
    // No port gives an empty line; a direct or unknown connection type gives the port name alone.
    if (!port) return {};
    QString line = port->mName;
    if (connectType == 1) line += KV7_TEXT("TestWindow.kWirelessly", " / Wirelessly");
    else if (connectType == 2) line += QStringLiteral(" / BlueSMiRF");
    return line;
}

}  // namespace linktools
