#include "link/tools/TestCommands.h"
#include "platform/Localization.h"

#include <QRegularExpression>
#include <climits>
#include <limits>

#include "app/core/dazaRorirUtil.h"
#include "platform/Localization.h"

namespace linktools {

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
    auto note = [&](const QString& w) {
        if (PlaceholderWords().contains(w) && !found.contains(w)) found << w;
    };
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts)) note(word);
    QString packed = text;
    packed.remove(blanks);
    for (qsizetype i = 0; i + 1 < packed.size(); i += 2) note(packed.mid(i, 2));
    return found;
}

QString FirstNonHexWord(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
        if (!hex.match(word).hasMatch()) return word;
    return {};
}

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

int ParseInBase(const QString& text, int base) {
    const QString t = text.trimmed();
    long long value = 0;
    for (const QChar c : t) {
        const int d = c.isDigit() ? c.digitValue()
                      : (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('z'))
                          ? c.toLower().unicode() - 'a' + 10
                          : 99;
        if (d < 0 || d >= base) break;
        value = value * base + d;
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

std::optional<MoveGroup> LookupMoveGroup(const QString& name) {
    struct Row {
        const char* name;
        int first, count;
    };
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
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0) return {text, text};
    return {text.left(comma), text.mid(comma + 1)};
}

QString HexDump(const QByteArray& data, int hexlen, int linelen, const QString& lineStart,
                const QString& lineEnd, const QString& spacer, const QString& filler) {
    if (data.isEmpty()) return {};
    const int groupDigits = qMax(2, hexlen - hexlen % 2);
    const int groupsPerLine = qMax(1, linelen);
    const QString digits = dazaRorirUtil::HexStr(data);
    QStringList groups;
    for (qsizetype i = 0; i < digits.size(); i += groupDigits) groups << digits.mid(i, groupDigits);
    QString& last = groups.last();
    while (last.size() < groupDigits && !filler.isEmpty()) last += filler;
    QString out;
    for (qsizetype g = 0; g < groups.size(); g += groupsPerLine) {
        out += lineStart + groups.mid(g, groupsPerLine).join(spacer) + lineEnd;
    }
    return out;
}

QString ResultDump(const QByteArray& data) {
    return HexDump(data, 8, 4, QString(), dazaRorirUtil::gEOM, QStringLiteral(" "), QStringLiteral(" "));
}

namespace {

// The converter's number: the leading digits of `base`, exactly; none is 0.
// False for digits behind a minus sign or past 64 bits.
bool readConverterNumber(const QString& text, int base, quint64* n) {
    const QString t = text.trimmed();
    quint64 value = 0;
    qsizetype i = 0;
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative) i = 1;
    bool anyDigit = false;
    for (; i < t.size(); ++i) {
        const int d = t.at(i).unicode() < 128 ? QStringLiteral("0123456789abcdef").indexOf(t.at(i).toLower()) : -1;
        if (d < 0 || d >= base) break;
        if (value > (std::numeric_limits<quint64>::max() - quint64(d)) / quint64(base)) return false;
        value = value * quint64(base) + quint64(d);
        anyDigit = true;
    }
    if (negative && anyDigit && value != 0) return false;
    *n = negative ? 0 : value;
    return true;
}

QString outOfRange(const QString& text) {
    return KV7_TEXT("TestWindow.kOutOfRange",
                    "\"%1\" is out of the converter's range: it takes whole numbers from 0 to "
                    "18446744073709551615 (hexadecimal FFFFFFFFFFFFFFFF).")
        .arg(text.trimmed());
}

}  // namespace

Conversion DecimalToHex(const QString& decimalText) {
    quint64 v = 0;
    if (!readConverterNumber(decimalText, 10, &v)) return {QString(), outOfRange(decimalText)};
    QString hex = QString::number(v, 16).toUpper();
    if (hex.size() % 2) hex.prepend(QLatin1Char('0'));
    return {hex, QString()};
}

Conversion HexToDecimal(const QString& hexText) {
    quint64 v = 0;
    if (!readConverterNumber(hexText, 16, &v)) return {QString(), outOfRange(hexText)};
    return {QString::number(v), QString()};
}

QString PortLine(const std::optional<SerialPortInfo>& port, int connectType) {
    if (!port) return {};
    QString line = port->mName;
    if (connectType == 1) line += KV7_TEXT("TestWindow.kWirelessly", " / Wirelessly");
    else if (connectType == 2) line += QStringLiteral(" / BlueSMiRF");
    return line;
}

}  // namespace linktools
