#pragma once
// Hand-made transmit blocks for the decompiler tests.
#include "decompiler/rbDecompile.h"

#include <QByteArray>
#include <QStringList>

namespace decompile_test {

// A transmit block named `name` (padded with 0x14), dated 2009-03-14
// 15:09:26, holding code from address 16 and the closing END after it.
inline QByteArray Block(const QByteArray& code, const QByteArray& name = "TEST") {
    QByteArray b = name.left(8);
    while (b.size() < 8) b += '\x14';
    b += QByteArray::fromHex("09030E0F091A");
    const int end = 16 + int(code.size());
    const QByteArray c = code + char(0xC4) + char(end & 0xFF) + char(end >> 8);
    const int total = 16 + int(c.size());
    b += char(total & 0xFF);
    b += char(total >> 8);
    return b + c;
}

// An object file around a transmit block, with `variables` table entries.
inline QByteArray ObjectFile(const QByteArray& block, int variables = 1) {
    QByteArray b(25, '\0');
    b += QByteArray(100, ' ');
    b += char(variables & 0xFF);
    b += char(variables >> 8);
    b += char(block.size() & 0xFF);
    b += char(block.size() >> 8);
    for (int i = 0; i < variables; ++i) {
        QByteArray entry = QByteArray("V") + QByteArray::number(i);
        entry += QByteArray(32 - entry.size(), ' ');
        entry += char(0x40 + i);
        entry += '\0';
        entry += '\x02';
        b += entry;
    }
    return b + block;
}

// The decoded lines of code given in hex, without the closing END.
inline QStringList Lines(const char* hex) {
    rbDecompile d(Block(QByteArray::fromHex(hex)));
    QStringList lines = d.mLine;
    if (!lines.isEmpty() && lines.last().trimmed() == QLatin1String("END")) lines.removeLast();
    return lines;
}

}  // namespace decompile_test
