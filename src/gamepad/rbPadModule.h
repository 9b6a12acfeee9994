#pragma once
// The game-pad tools' shared module: the one-value mailbox through which the
// simulator's ETX, ERX and RCIN answers, the simulation panels and the
// ETX/ERX responder meet, and the mapping that is switched on. Main thread
// only; whatever is stored last wins.
#include <QString>
#include <memory>

#include "app/core/GamePadChoice.h"

namespace gamepad {
class GameInputManager;
}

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

// The shared game-input manager: made by the first user that needs
// devices, dropped when game-pad control is switched off or the editor
// closes. Mappings keep the devices they bound.
extern std::shared_ptr<gamepad::GameInputManager> gGIM;

// The folder of a device's setting files, Documents/"Tavisk Utilities"/
// product/"GamePad"/device, each level created on the way. The device name
// comes from the device itself, so it is made a plain folder name first
// (DeviceFolderName). Empty when there is no Documents folder.
QString GetSaveFolderForGamePad(const QString& product, const QString& deviceName);
// The setting file setting + ".txt" in that folder (not created); empty for a
// setting name that is empty, starts with "." or holds "/".
QString GetSaveFileForGamePad(const QString& product, const QString& deviceName, const QString& settingName);
// "/" and NUL become "_", as does a leading "."; empty gives "_"; at most
// 200 bytes of UTF-8, cut at a character boundary.
QString DeviceFolderName(const QString& deviceName);
bool IsUsableSettingName(const QString& settingName);

QString kGP_InputDevice();
QString kGP_Setting();
QString kGP_Control();

// Back to the state at program start (tests).
void ResetForTests();

}  // namespace rbPadModule
