#pragma once
// What the module terminal knows about the RBT-001 module without asking it:
// the command reference read from the resources, and the conversions between
// bytes, hex text and numbers that every packet operation uses.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace btmodule {

// One command of the reference, one packet kind.
struct RbtCmdClass {
    int mType = 0;      // 0x52 REQ, 0x43 CFM, 0x69 IND, 0x72 RES; 0 when unknown
    QString mName;
    int mOpcode = -1;   // -1 when no opcode line names the command
    QString mLength;
    int mChecksum = 0;
    QString mDescription;
    QString mData;
    QString mNote;
};

constexpr int kTypeREQ = 0x52;
constexpr int kTypeCFM = 0x43;
constexpr int kTypeIND = 0x69;
constexpr int kTypeRES = 0x72;

// Resource lines may end in CR, LF or CR LF; every one becomes a CR.
QByteArray RbtNormalizeLineEnds(const QByteArray& text);
QStringList RbtSplitLines(const QByteArray& text);

// The tables the loader fills. Position 0 of the command table is an
// empty placeholder, so readers walk it from 1.
class RbtTables {
public:
    RbtTables();
    // Fills the tables from the three resource texts, unless a previous load
    // already produced an entry.
    void load(const QByteArray& cmdRef, const QByteArray& opcodes, const QByteArray& statusCodes);

    std::vector<std::shared_ptr<const RbtCmdClass>> gRbtCmd;
    QStringList gRbtOpc;
    QStringList gRbtGnrErr;
    // The ACL error resource's lines; line 0 is its heading.
    QStringList gRbtAclErr;
    void loadAclErrors(const QByteArray& aclCodes) { gRbtAclErr = RbtSplitLines(aclCodes); }

    // The request entries the opcode pop-up offers: those with an opcode.
    std::vector<std::shared_ptr<const RbtCmdClass>> offeredRequests() const;
};

// The program-wide tables.
RbtTables& RbtModuleTables();
// Loads the program-wide tables from the resource files (once per run).
void RbtCmdLoad2();

int RbtTypeStrToVal(const QString& text);

QString ValToHex(int value, int byteCount, bool littleEndian = false);
QString StrToHex(const QByteArray& bytes);
// Little-endian by default (the first pair is the lowest byte); with the
// flag the text is read big-endian.
int HexToVal(const QString& hex, bool bigEndian = false);
QString HexToStr(const QString& hex);
QString HexToValStr(const QString& hex);

// The pairs of a hex text as byte values, each read up to its first
// character that is no hex digit ("1G" is 0x01, "G1" 0x00).
std::vector<int> RbtHexPairs(const QString& hex);

}  // namespace btmodule
