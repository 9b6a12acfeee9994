/*
 * Resolves port numbers to controls and pages the transmit buttons, without state.
 */
#include "simpanels/PortMap.h"

#include <QRegularExpression>

namespace simpanels {

std::optional<double> EntryNumber(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!decimal.match(t).hasMatch()) return std::nullopt;
    return t.toDouble();
}

PortRef MapPort(int port, const std::array<QString, kSelectablePorts>& entries) {
    if (port < 0) return {};
    if (port < kDigitalPorts) return {PortRef::Digital, port};
    for (int k = 0; k < kSelectablePorts; ++k) {
        // Ports below 40 have already returned, so an entry of "5" never matches. "52.0" matches
        // port 52, "52.5" none.
        const std::optional<double> n = EntryNumber(entries[size_t(k)]);
        if (n && *n == double(port)) return {PortRef::Selectable, k};
    }
    return {};
}

int NextTxPage(int txNum) {
    const int next = txNum + kTxButtons;
    return next > 255 ? 0 : next;
}

QString NumBBCaption(int txNum) {
    // The caption announces the next page, so page 224 shows "0-31".
    const int f = NextTxPage(txNum);
    return QString::number(f) + QLatin1Char('-') + QString::number(f + kTxButtons - 1);
}

}  // namespace simpanels
