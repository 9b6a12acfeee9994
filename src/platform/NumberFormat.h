#pragma once
// The two ways the program writes a real number as text, shared by every
// window and tool that shows or writes one (directives, value labels,
// statistics, decoded packets).
#include <QString>
#include <QStringView>

namespace platform {

// The default text of a real number: fixed notation, 7 significant digits
// and at most 6 decimals, no trailing zeros and never "-0"
// (1.5, 0, -2, 1.01, -10, 0.3).
QString RealToText(double value);

// A number written by a pattern such as "#", "-#.0", "#.00", "#.000", "000":
// the count of characters after the point is the number of decimals (a "0"
// there is always written, a "#" only when not zero at the end), each "0"
// before the point is a digit always written, "#" a digit written only when
// it is not a leading zero, so below 1 no digit stands before the point
// (0.5 with "#.0" is ".5"). Halves round away from zero (-1.25 with "-#.0"
// is "-1.3"). A negative value keeps its minus sign; the "-" of a pattern is
// accepted and changes nothing. A pattern without a point and without "0"
// writes "0" for a value that rounds to zero, so a whole number always shows.
QString FormatNumber(double value, QStringView pattern);

}  // namespace platform
