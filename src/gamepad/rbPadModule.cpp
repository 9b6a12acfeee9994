#include "gamepad/rbPadModule.h"

namespace rbPadModule {

std::shared_ptr<PadMapping> gRPM;
int gResult = 0;

void RequestValue(const QString& name) {
    gResult = (gRPM && !name.isEmpty()) ? gRPM->GetNumber(name) : -1;
}

int GetResultValue() {
    const int value = gResult;
    gResult = -1;
    return value;
}

void SetResult(int value) { gResult = value; }

QString RcinName(int n) { return QStringLiteral("RCIN(%1)").arg(n); }

QString EtxByteName(unsigned char byte) {
    const QString c = (byte >= 0x20 && byte <= 0x7E)
                          ? QString(QChar(char16_t(byte)))
                          : QStringLiteral("\\x") + QStringLiteral("%1").arg(int(byte), 2, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("ETX \"") + c + QLatin1Char('"');
}

QString EtxStatementName(const QString& statementText) { return QStringLiteral("ETX ") + statementText; }

void ResetForTests() {
    gRPM.reset();
    gResult = 0;
}

}  // namespace rbPadModule
