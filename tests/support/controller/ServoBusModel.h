#pragma once
// The robot's servo bus behind the emulated controller: four host bytes make
// one command, answered by servos with IDs 0 to 23 (presence from the
// controller's channels). Commands: FA FA FA FA stop, D0 00 00 id first,
// F7 00 00 id open ("n" when present), F1 1B 00 id read the direction flag
// ("(" false, ")" true), F2 1B f id write it (03 accepted). It can answer 00
// to the first n opens, a wrong byte to the first n flag commands, refuse
// writes, let absent servos answer a set byte or stay silent, and send
// trailing bytes or a late duplicate in pieces after an answer.
#include "support/controller/ServoChannels.h"

#include <QByteArray>
#include <QList>
#include <array>

namespace kv7test {

class ServoBusModel {
public:
    struct Options {
        int busyOpens = 0;          // the first n opens answer 00
        int wrongFlagAnswers = 0;   // the first n flag commands answer 00
        bool refuseWrites = false;  // writes answer 15 and store nothing
        int absentAnswer = -1;      // what an absent servo answers an open with; -1: silence
        int trailingBytes = 0;      // extra bytes after every answer, in pieces
        bool lateDuplicate = false;  // every answer again, in a piece of its own
    };

    // One host byte; the answer when it completes a command (empty: none).
    QByteArray byte(quint8 b, const ServoChannels& channels);
    // Whether the last answer goes out in pieces.
    bool inPieces() const { return mOptions.trailingBytes > 0 || mOptions.lateDuplicate; }

    Options mOptions;
    std::array<bool, 24> mFlag{};
    QList<QByteArray> mCommands;  // every complete command, in arrival order
    int mOpens = 0;
    int mFlagCommands = 0;

private:
    QByteArray answer(const QByteArray& cmd, const ServoChannels& channels);
    QByteArray mCmd;
};

}  // namespace kv7test
