#include "codewindow/document/ObjectHexListing.h"

QString MakeObjectHexString(const QByteArray& code) {
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    const qsizetype rows = (code.size() + 15) / 16;
    out.reserve(rows * 72);
    for (qsizetype r = 0; r < rows; ++r) {
        if (r > 0) out += QLatin1Char('\r');
        out += QLatin1Char('[') + QStringLiteral("%1").arg(r * 16, 8, 10, QLatin1Char('0')) + QStringLiteral("] ");
        const qsizetype start = r * 16;
        const qsizetype count = qMin<qsizetype>(16, code.size() - start);
        // Hex part: groups of four bytes separated by one blank; a short last
        // row is filled with blanks so the text part stays in its column.
        for (int i = 0; i < 16; ++i) {
            if (i > 0 && i % 4 == 0) out += QLatin1Char(' ');
            if (i < count) {
                const auto b = static_cast<unsigned char>(code.at(start + i));
                out += QLatin1Char(digits[b >> 4]);
                out += QLatin1Char(digits[b & 0xF]);
            } else {
                out += QStringLiteral("  ");
            }
        }
        out += QStringLiteral("   ");
        for (qsizetype i = 0; i < count; ++i) {
            const auto b = static_cast<unsigned char>(code.at(start + i));
            out += b >= 32 && b <= 127 ? QChar(b) : QLatin1Char('.');
        }
    }
    return out;
}
