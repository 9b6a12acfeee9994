#pragma once
// What the body-settings window shows of a model and writes into it: six
// body values (position X, Y, Z in scene units, rotation X, Y, Z in degrees)
// held by sliders at ten times the value, 24 motor fields of whole servo
// values, the foot-grounding directive and MOVE lines built from them, and
// the step that sets the body down onto the floor.
#include <QString>

#include <array>
#include <optional>

class roboMODEL;

namespace bodysettings {

constexpr int kBodyValueCount = 6;
constexpr int kMotorCount = 24;
constexpr int kMotorMin = 10;
constexpr int kMotorMax = 190;

using SliderValues = std::array<int, kBodyValueCount>;
using MotorTexts = std::array<QString, kMotorCount>;

// Slider range of body value i: +-1000 for positions, +-3600 for rotations.
int SliderMinimum(int index);
int SliderMaximum(int index);

// The model's body value i in shown units (rotations in degrees).
double BodyValue(const roboMODEL& model, int index);
// Ten times the body value, unrounded: what the reading compares with a slider.
double SliderTarget(const roboMODEL& model, int index);
// The whole slider step for a target. Rounding, not truncation: a value
// written from slider s comes back as s +- a tiny fraction, and dropping the
// fraction would move the slider one step at every reading.
int SliderStep(double target);
// Sets body value i (degrees for rotations) from the origin: the body is
// reset, the one component set, the whole body pose applied again and the
// view redrawn.
void SetBodyValue(roboMODEL& model, int index, double value);

// The value label of a slider position: value / 10 with "-#.0" (0 -> ".0").
QString ValueLabelText(double sliderValue);
// A position in the directive: tenths written to one decimal, the whole part
// always, ".d" only when d is not 0 (25 -> "2.5", -7 -> "-0.7", 30 -> "3").
QString PositionText(int tenths);
// The directive for the window's grounding (0 free, 1 right, 2 left) from the
// six sliders; empty for any other grounding.
QString GroundingDirective(int grounding, const SliderValues& sliders);
// The four MOVE lines G6A..G6D of the field texts as they stand, joined by CR.
QString MoveLines(const MotorTexts& fields);

// The nearest whole number, held within +-1e9 (also for text that read as
// an infinity or no number at all).
int RoundedWhole(double value);
// The whole number a motor field holds: its leading decimal number, rounded
// ("12abc" -> 12, "12.7" -> 13); 0 for text that is no number.
int FieldValue(const QString& text);
// The same, or none for a text that does not start with a number (emptied
// or typed as junk): such a text keeps the joint's value.
std::optional<int> TypedFieldValue(const QString& text);
int ClampMotor(int value);
// The value a field's text gives the model while it is being typed: only a
// number already inside 10..190; other text waits for the edit to finish.
std::optional<int> LiveMotorValue(const QString& text);
// The servo value of a joint as the fields show it ("###": 99.6 -> 100).
int ShownJointValue(double angle);

// The Y slider's new value that puts the body's lowest point onto the
// floor (both boxes in world space), or none when it already stands there.
std::optional<int> GroundedSlider(const roboMODEL& model, int ySlider);

}  // namespace bodysettings
