#pragma once
// Command names and controller addresses that the parts of the command
// engine share (one file per kind of exchange); private to src/link.
#include <QByteArray>
#include <QString>

namespace transmit {

inline const QByteArray kInformation = QByteArrayLiteral("CONTROLER_INFORMATION");
inline const QByteArray kSramChecksum = QByteArrayLiteral("SRAM_CHECKSUM");
inline const QByteArray kProgramInformation = QByteArrayLiteral("PROGRAM_INFORMATION");
inline const QByteArray kBreak = QByteArrayLiteral("BREAK");
inline const QByteArray kStop = QByteArrayLiteral("STOP");
inline const QByteArray kRun = QByteArrayLiteral("RUN");
inline const QByteArray kReset = QByteArrayLiteral("RESET");
inline const QByteArray kTransmition = QByteArrayLiteral("TRANSMITION");
inline const QByteArray kDelete = QByteArrayLiteral("DELETE");
inline const QByteArray kWirelessPrefix = QByteArrayLiteral("Wireless_");
inline const QByteArray kStatusCommand = QByteArrayLiteral("STATUS_COMMAND");
inline const QByteArray kSendString = QByteArrayLiteral("SEND_STRING_COMMAND");
inline const QByteArray kTerminal = QByteArrayLiteral("TerminalCommand");
inline const QString kGetProgramCode = QStringLiteral("Get_PROGRAM_CODE");
// The program that a delete stores in place of the user's.
inline constexpr char kDeleteName[] = "NoData!!";

// Addresses of the controller's program checksum (SRAM) and the stored
// program's info block (external EEPROM).
inline constexpr int kChecksumFirst = 1266;
inline constexpr int kChecksumLast = 1267;
inline constexpr int kProgramInfoLast = 15;
inline constexpr int kProgramLengthAddress = 14;
inline constexpr int kMaxAddress = 0xFFFF;
inline constexpr int kKeptResults = 64;
// Replies of the information exchange: F0, six information bytes, then
// four for each of the 2 checksum bytes and the 16 program-info bytes.
inline constexpr int kInformationReplies =
    1 + 6 + 4 * (kChecksumLast - kChecksumFirst + 1) + 4 * (kProgramInfoLast + 1);

}  // namespace transmit
