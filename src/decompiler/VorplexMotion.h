#pragma once
// Motion files of the outside robot simulator (".srm", one frame per line)
// in both directions: frames become SPEED / MOVE G24 / WAIT / DELAY lines,
// and dazaRORIR motion text becomes frames, frame files and whole programs.
//
// Line ends: every text these classes return uses CR LF, the form of the
// motion files themselves; the caller turns them into the editor's CR.
#include "model3d/TextValue.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace motion {

// Numbers as the frame files write them.
// "-#.000": three rounded decimals, no leading zero (.057, -.055, .000).
QString FormatFixed3(double value);
// "#": rounded to a whole number.
QString FormatWhole(double value);
// Numbers in frame and motion text read as in the robot model's files.
using robo3D::LeadingInt;
using robo3D::LeadingNumber;
// Field n (from 1) of text cut at separator, letter case ignored; empty
// beyond the last field.
QString Field(const QString& text, int n, const QString& separator);

struct Vector3 {
    double x = 0, y = 0, z = 0;
};

// One joint of the simulator's body and the servo channel it drives:
// file value = servo value - offset.
struct JointMap {
    const char* name;
    int channel;
    int offset;
    const char* sought;   // text the reader looks for
    const char* endMark;  // text that ends the value
};
extern const std::array<JointMap, 16> kJointTable;

class VorplexFrameClass {
public:
    VorplexFrameClass();  // the standard pose at time 0

    // Reads one frame line (without its line end); a field the line lacks
    // reads as 0 (a joint as 0 plus its offset).
    void SetVorplexMotionData(const QString& line);
    // What makes a frame line unfit to convert, as a user reads it (a line
    // cut short, a joint missing, a value that is no number or drives its
    // servo out of range, naming the value and the channel); empty for a
    // sound line. The reader above reads any line; the import asks this first.
    static QString LineProblem(const QString& line);
    // The frame line with its CR LF.
    QString GetVorplexMotionData() const;
    // dazaRORIR lines (CR LF) for the step from `previous` to this frame;
    // sets mMaxAngle.
    QString GetDazaRorirMotionData(const VorplexFrameClass& previous);
    // Channels and time from one normalised MOVE G24 or DELAY line.
    void SetDazaRorirMotionData(const VorplexFrameClass& previous, const QString& line, int speed);

    double mFrame = 0;
    Vector3 mPosition;
    Vector3 mRotation;
    std::array<int, 24> mMotor{};
    QString mBase;
    double mMaxAngle = 0;
};

// The caller's answers for the writers: which file to save a frame file to,
// and whether an existing file may be replaced. The defaults ask through
// the program's save chooser (motion files, which also asks about
// replacing) and its message sink (replacing the program beside it).
struct WriteHost {
    // Full path chosen for `suggestedName`, or empty when cancelled.
    std::function<QString(const QString& suggestedName)> chooseSaveFile;
    // True when the existing file at path may be replaced.
    std::function<bool(const QString& path)> confirmReplace;
};
WriteHost DefaultWriteHost();

class VorplexMotionClass {
public:
    VorplexMotionClass() = default;

    // --- import: frame file -> dazaRORIR ---
    // Reads a ".srm" file into frames (nothing when the name lacks ".srm"
    // or the file cannot be read).
    void OpenFile(const QString& path);
    // Cuts a whole file text into frames and appends them: every non-empty
    // line that is a sound frame line is a frame; the others are kept in
    // mBadLines with their line number and are not converted.
    void SetVorplexMotionData(const QString& text);
    // The dazaRORIR text of the motion (CR LF); empty with fewer than two frames.
    QString GetDazaRorirMotionData();

    // --- export: dazaRORIR -> frames, frame file, program ---
    // Frames of a dazaRORIR motion text (normalised first).
    void SetDazaRorirText(const QString& text);
    static QString ArrangeMoveData(const QString& values);
    static QString ArrangeDazaRorirData(const QString& text);
    void SetDazaRorirMotionData(const QString& normalisedText);
    QString GetVorplexMotionData() const;
    // Asks the host for a file ("Untitled.srm" suggested) and writes text
    // there in Shift-JIS; returns the file name or empty.
    QString WriteAsVorplex(const QString& text, const WriteHost& host = DefaultWriteHost());
    // Writes the whole program "<base>.bas" beside the ".srm" file; returns
    // "<base>.bas" or empty.
    QString WriteAsDazaRorir(const QString& srmPath, const QString& text,
                             const WriteHost& host = DefaultWriteHost());
    // The program text the writer puts in that file (CR LF).
    static QString ProgramText(const QString& srmPath, const QString& text);
    // base made a legal label: letters, digits and '_' only, starting with a
    // letter, and no keyword.
    static QString LabelFromName(const QString& base);

    // Why the last write failed (empty after a success).
    const QString& LastError() const { return mLastError; }
    // Why OpenFile could not read its file (empty when it read it).
    const QString& OpenError() const { return mOpenError; }

    std::vector<VorplexFrameClass> mMotion;
    int mSpeed = 3;
    // The frame lines that were not converted: line number (from 1) and why.
    struct BadLine {
        int line;
        QString problem;
    };
    std::vector<BadLine> mBadLines;

private:
    bool DoWriteData(const QString& path, const QString& text, bool toShiftJIS, const WriteHost& host);

    QString mLastError;
    QString mOpenError;
};

// The import the application runs when a motion file is opened: the text
// for the new untitled window (CR line ends) and its title ("<name without
// .srm>.bas"). A file that gives no MOVE line gives no text; the reason is
// shown through the program's message sink and kept in `reason`. Frame lines
// that could not be converted are reported the same way, with their lines.
struct VorplexImport {
    QString text;
    QString title;
    QString reason;
};
VorplexImport ImportVorplexFile(const QString& path);

}  // namespace motion

using motion::VorplexFrameClass;
using motion::VorplexMotionClass;
