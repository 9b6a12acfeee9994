#include "terminal/ByteConverter.h"

#include "link/tools/TestCommands.h"
#include "platform/Localization.h"

namespace terminal {

namespace {

QString padded(QString digits, int width) {
    if (digits.size() < width) digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    return digits;
}

int baseOf(int row) {
    switch (row) {
    case kCnvBin:
    case kCnvBinRvrs: return 2;
    case kCnvHex:
    case kCnvHexRvrs: return 16;
    default: return 10;
    }
}

// A number row's text read as every typed number is (linktools), with its
// blanks dropped first so digits may be grouped. A minus sign is out of
// range even before a zero: the converter takes no sign.
linktools::TypedNumber readCnv(const QString& text, int base) {
    QString digits;
    for (const QChar c : text)
        if (!c.isSpace()) digits += c;
    linktools::TypedNumber n = linktools::ReadTypedNumber(digits, base);
    if (n.kind == linktools::TypedNumber::Kind::Number && digits.startsWith(QLatin1Char('-')))
        n = {linktools::TypedNumber::Kind::Negative};
    return n;
}

// Why a number row's text, read as `n`, was not converted: past 64 bits or
// negative is out of range; anything else holds no number of the row's base.
QString CnvProblem(const linktools::TypedNumber& n, const QString& text, int base) {
    using Kind = linktools::TypedNumber::Kind;
    if (n.kind == Kind::Negative || n.kind == Kind::TooLarge) return linktools::ConverterRangeRefusal(text);
    const QString kind = base == 2    ? KV7_TEXT("BinDecHexWin.kBinary", "binary")
                         : base == 16 ? KV7_TEXT("BinDecHexWin.kHexadecimal", "hexadecimal")
                                      : KV7_TEXT("BinDecHexWin.kDecimal", "decimal");
    return KV7_TEXT("BinDecHexWin.kNoNumber", "\"%1\" is no %2 number.").arg(text.trimmed(), kind);
}

}  // namespace

bool ReadCnvNumber(const QString& text, int base, quint64* n) {
    const linktools::TypedNumber r = readCnv(text, base);
    if (r.kind != linktools::TypedNumber::Kind::Number) return false;
    if (n) *n = r.value;
    return true;
}

quint64 CnvComplement(quint64 n) { return n ^ 0xFFu; }

QString FillHex(quint64 value, int bytes) { return padded(QString::number(value, 16).toUpper(), 2 * bytes); }

QString FillBin(quint64 value, int bytes) { return padded(QString::number(value, 2), 8 * bytes); }

CnvResult ConvertCnvRow(int row, const QString& text) {
    CnvResult r;
    if (row < 0 || row >= kCnvRows) return r;
    r.fields[row] = text;
    if (row == kCnvAscii) {
        QString hex, rvrs;
        for (const char b : text.toUtf8()) {
            const quint64 k = static_cast<quint8>(b);
            hex += FillHex(k, 1);
            rvrs += FillHex(CnvComplement(k), 1);
        }
        r.fields[kCnvHex] = hex;
        r.fields[kCnvHexRvrs] = rvrs;
        r.ok = true;
        return r;
    }
    const linktools::TypedNumber read = readCnv(text, baseOf(row));
    if (read.kind != linktools::TypedNumber::Kind::Number) {
        r.problem = CnvProblem(read, text, baseOf(row));
        return r;
    }
    const quint64 n = read.value;
    const bool complementRow = row == kCnvBinRvrs || row == kCnvDecRvrs || row == kCnvHexRvrs;
    const quint64 v = complementRow ? CnvComplement(n) : n;
    const quint64 c = complementRow ? n : CnvComplement(n);
    const CnvFields shown = {QString::number(v, 2), QString::number(c, 2), QString::number(v),
                             QString::number(c), QString::number(v, 16).toUpper(),
                             QString::number(c, 16).toUpper(), QString()};
    for (int i = 0; i < kCnvAscii; ++i)
        if (i != row) r.fields[i] = shown[i];
    r.ok = true;
    return r;
}

}  // namespace terminal
