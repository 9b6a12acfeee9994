#pragma once
// The game-pad tools' shared module: the one-value mailbox through which the
// simulator's ETX, ERX and RCIN answers, the simulation panels and the
// ETX/ERX responder meet, and the mapping that is switched on. Main thread
// only; whatever is stored last wins.
#include <QString>
#include <memory>

namespace rbPadModule {

// A switched-on game-pad mapping: the value of a named variable, evaluated
// from the device's live elements, or -1 when it has no variable of that name.
class PadMapping {
public:
    virtual ~PadMapping() = default;
    virtual int GetNumber(const QString& name) = 0;
};

// The active mapping; none while game-pad control is off.
extern std::shared_ptr<PadMapping> gRPM;
// The mailbox: -1 holds no value; any other number is what the next read returns.
extern int gResult;

// Asks the active mapping for the named value and leaves the answer in the
// mailbox (-1 without a mapping, for an empty name or one it lacks).
void RequestValue(const QString& name);
// Returns the mailbox and leaves -1 behind.
int GetResultValue();
// Stores a value that the next read returns.
void SetResult(int value);

// The request names the consumers use.
// "RCIN(n)".
QString RcinName(int n);
// The responder's name of one received byte: ETX "c", with a printable
// character (0x20..0x7E) as itself and any other byte as \x and two
// upper-case hex digits (ETX "\x0D").
QString EtxByteName(unsigned char byte);
// The simulator's name of an ETX statement: "ETX " + the statement's text.
QString EtxStatementName(const QString& statementText);

// Back to the state at program start (tests).
void ResetForTests();

}  // namespace rbPadModule
