#pragma once
// Texts the zero-point tools read and write: the four ZERO lines put into a
// program, and the control places of a Kinetrax data file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

namespace editing {
class EditBuffer;
}

namespace servosetup {

// "ZERO G6A,v0,...,v5" CR ... "ZERO G6D,v18,...,v23" CR.
QString ZeroLinesText(const std::array<int, 24>& values);

// Puts `text` (whole lines ending in CR) into the editor without splitting
// a statement: with no selection at the start of the caret's line when the
// caret stands there, else at the start of the next line; a selection is
// replaced, with a CR before the text when it does not start a line.
void InsertZeroLines(editing::EditBuffer& buffer, const QString& text);

// One accepted section of a Kinetrax data file: the channel's control at
// (left, top) of the picture (the window adds the picture's offset).
struct KinetraxPlace {
    int channel = 0;
    int left = 0;
    int top = 0;
    friend bool operator==(const KinetraxPlace&, const KinetraxPlace&) = default;
};

// The sections in file order; a section is kept only when its channel text
// starts with a digit, the channel is 0..23 and 0 < left < width,
// 0 < top < height. Line ends may be CR, LF or CR LF.
QList<KinetraxPlace> ReadKinetraxPlaces(const QByteArray& text, int width, int height);

}  // namespace servosetup
