#pragma once
// Shared helpers of the code-generator tests: a compile document with a fixed
// set of variables and labels, hex formatting and the error list as text.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "compiler/codegen/CodeGen.h"
#include "compiler/frontend/rbDataClass.h"

namespace codegen_test {

inline QString Hex(const QByteArray& b) {
    if (b.isEmpty()) return QStringLiteral("-");
    QStringList parts;
    for (char c : b) parts << QStringLiteral("%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

// "line:message" of every entry, joined by " | ".
inline QString Entries(const rbDataClass& doc) {
    QStringList out;
    for (int i = 1; i <= doc.ErrorCount(); ++i)
        out << QString::number(doc.mErrLine.at(i)) + QLatin1Char(':') + doc.mErrStr.at(i);
    return out.join(QStringLiteral(" | "));
}

// DIM A AS BYTE (0x40), B AS INTEGER (0x41), C AS BYTE (0x43), IN AS BYTE (0x44).
inline void DeclareVariables(rbDataClass& doc) {
    for (const char* d : {"A AS BYTE", "B AS INTEGER", "C AS BYTE", "IN AS BYTE"})
        doc.mDIM.emplace_back(QString::fromLatin1(d), 1);
    doc.SetDimAddress();
}

constexpr int kLine = 12;

// Encodes one statement as source line 12, followed by the labels L1..L3 and
// HOME at fixed addresses; label statements get their second encoding too.
inline QByteArray EncodeStatement(rbDataClass& doc, const QString& source) {
    DeclareVariables(doc);
    doc.mLine.emplace_back(kLine, source);
    const struct { const char* name; int address; } labels[] = {
        {"L1:", 0x100}, {"L2:", 0x200}, {"L3:", 0x300}, {"HOME:", 0x400}};
    for (const auto& l : labels) doc.mLine.emplace_back(kLine + 1, QString::fromLatin1(l.name));
    doc.mTargetIndex = 1;
    MakeOutputCommand(doc, doc.Line(1));
    SetObjAddress(doc);
    for (int i = 0; i < 4; ++i) doc.Line(i + 2).mAddress = labels[i].address;
    rbSrcLineClass& line = doc.Line(1);
    if (HasLabelOperand(line)) line.mObj = EncodeLabelStatement(doc, line, 1);
    return line.mObj;
}

// A whole check-only build of `source` (lines joined by CR).
inline void Build(rbDataClass& doc, const QString& source) {
    doc.mErrChk = true;
    doc.MakeObject(source);
}

// The code of the transmit block, behind the 16-byte program-info block.
inline QString Code(const rbDataClass& doc) { return Hex(doc.mTrs.mid(16)); }

struct TableRow {
    int fileLine = 0;
    QStringList columns;
};

// Rows of a tab-separated table under tests/data/codegen; '#' lines are comments.
inline QList<TableRow> ReadTable(const QString& name) {
    QFile f(QStringLiteral(KV7_TEST_DATA "/codegen/") + name);
    QList<TableRow> rows;
    if (!f.open(QIODevice::ReadOnly)) return rows;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& l = lines.at(i);
        if (l.isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
        rows.append({i + 1, l.split(QLatin1Char('\t'))});
    }
    return rows;
}

inline bool AnyCaution(const QString& entries) { return entries.contains(QStringLiteral("(Caution)")); }
inline bool AnyError(const QString& entries) {
    if (entries.isEmpty()) return false;
    for (const QString& e : entries.split(QStringLiteral(" | ")))
        if (!e.endsWith(QStringLiteral("(Caution)"))) return true;
    return false;
}

}  // namespace codegen_test
