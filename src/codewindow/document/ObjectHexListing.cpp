#include "codewindow/document/ObjectHexListing.h"

#include "app/core/dazaRorirUtil.h"

QString MakeObjectHexString(const QByteArray& code) {
    constexpr int kRow = 16;
    constexpr int kGroup = 4;
    QString out;
    const qsizetype rows = (code.size() + kRow - 1) / kRow;
    out.reserve(rows * 72);
    for (qsizetype r = 0; r < rows; ++r) {
        if (r > 0) out += QLatin1Char('\r');
        const QByteArray row = code.mid(r * kRow, kRow);
        out += QLatin1Char('[') + QStringLiteral("%1").arg(r * kRow, 8, 10, QLatin1Char('0')) + QStringLiteral("] ");
        // Hex part: groups of four bytes separated by one blank; a short last
        // row is filled with blanks so the text part stays in its column.
        for (int g = 0; g < kRow / kGroup; ++g) {
            if (g > 0) out += QLatin1Char(' ');
            out += dazaRorirUtil::HexStr(row.mid(g * kGroup, kGroup)).leftJustified(2 * kGroup, QLatin1Char(' '));
        }
        out += QStringLiteral("   ");
        for (char c : row) {
            const auto b = static_cast<unsigned char>(c);
            out += b >= 32 && b <= 127 ? QChar(b) : QLatin1Char('.');
        }
    }
    return out;
}
