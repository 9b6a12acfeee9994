#pragma once
// The 3D-model settings file "KV7Robo3D.prf" in "Tavisk Utilities/KV7Robo3D":
// the robot-type configuration of robo3D.h as key lines, each followed by a
// fixed number of value lines (16 records, 668 lines). The file is written
// whole and atomically; the reader takes the records in any order.
#include <QString>
#include <QStringList>

namespace robo3D {

inline const QString kModel3DFolderName = QStringLiteral("KV7Robo3D");
inline const QString kModel3DFileName = QStringLiteral("KV7Robo3D.prf");
inline const QString kCustomFloorFileName = QStringLiteral("KV7ActionFloor.3dmf");
constexpr int kModel3DFileLineCount = 668;
// The largest custom floor file the program reads: a floor model is a few
// hundred kilobytes; anything far larger is not one.
constexpr qint64 kMaxCustomFloorBytes = 32 * 1024 * 1024;

// Reads the file into the configuration, applies the floor rule and the
// clamps and recomputes the accelerometer slopes. When the file does not
// exist it is written from the configuration instead. Returns false (and
// logs why) when the folder is missing or the file cannot be read.
bool ReadModel3DPrefer();
// Replaces the file with the configuration and recomputes the slopes.
// An existing file that this run has neither read nor written is never
// replaced: the configuration in memory may still be the defaults and the
// file the user's own. Returns false (and logs why) when nothing was written.
bool WriteModel3DPrefer();
// The folder "KV7Robo3D", created when missing; empty (and logged) when the
// maker's settings folder cannot be had.
QString Model3DFolder();
// Forgets which file this run has read or written (a new start).
void ForgetModel3DPreferSession();

// The file's lines for the configuration as it stands (no line ends).
QStringList Model3DPreferLines();
// Stores the records found in the lines; no clamps, no slopes.
void ApplyModel3DPreferLines(const QStringList& lines);

QString BoolToStr(bool value);
// True for "TRUE", "1" or "YES" as whole texts, letter case ignored, untrimmed.
bool StrToBool(const QString& text);
// Real in the pattern "#.##########": 20 -> "20.", 0.03 -> ".03", -0.5 -> "-.5".
QString FormatReal(double value);

// The robot-type records that the main settings file also accepts on
// reading ("UboundRoboTypeX" .. "AccelometerSimulatorX2"): the number of
// value lines of such a key (letter case ignored), -1 for any other key.
int XKeyValueLineCount(const QString& key);
// Stores the value lines of one such record, as the 3D-model file reader
// does (range checks included). False when the key is not one of them.
// Fewer lines than the record holds store what is there.
bool ReadXKey(const QString& key, const QStringList& valueLines);

}  // namespace robo3D
