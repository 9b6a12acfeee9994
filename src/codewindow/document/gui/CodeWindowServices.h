#pragma once
// What a code window needs from the rest of the program, as replaceable
// functions: the program installs the real ones at start-up, tests install
// their own (a scripted save dialog, a recording controller, ...).
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class CodeWindow;

struct CodeWindowServices {
    // Save dialog: returns the chosen path, or empty when cancelled.
    std::function<QString(CodeWindow*, const QString& proposedName, bool roboscript)> saveDialog;
    // Hands a transmit block to the controller palette ("TRANSMITION");
    // `done` is told how the upload ended (it may never be, when the palette
    // cannot tell) and answers whether a window told the user; when none
    // did (the window that asked has closed), the palette tells a failure.
    using SendDone = std::function<bool(bool ok, const QString& message)>;
    std::function<void(const QByteArray& block, SendDone done)> sendProgram;
    // Why the controller cannot take a send now (it is busy with another
    // command); empty when it can.
    std::function<QString()> controllerBusy;
    // Adds an opened file to the recent-file list; a saved one is put first.
    std::function<void(const QString& path)> pushOpenRecent;
    std::function<void(const QString& path)> putFirstInRecent;
    // Opens an object file in a new window (the application's open path).
    std::function<void(const QString& path)> openObjectFile;
    // The robot type's servo limits (min, max for servos 0..23).
    std::function<void(int roboType, int* min, int* max)> servoLimits;
    // The robot type chosen for new documents.
    std::function<int()> defaultRoboType;
    // Makes the progress display of a build (the progress window); empty:
    // the build records its progress without showing it.
    std::function<std::shared_ptr<class BuildProgress>()> progressFactory;
    // Told when a window comes to the front and when it closes, so tools
    // that act on the front window's editor can follow it.
    std::function<void(CodeWindow&)> windowActivated;
    std::function<void(CodeWindow&)> windowClosed;

    // The tools the window's buttons and menu items open, each given the
    // window it was asked from. A tool fills its hook when the program starts;
    // until then the button beeps.
    struct Tools {
        std::function<void(CodeWindow&)> playSource;    // play the source (SrcPlayCV)
        std::function<void(CodeWindow&)> stopSource;    // stop playing (SrcStopCV)
        std::function<void(CodeWindow&)> playSettings;  // IN and AD values for playing (PlaySetCV)
        std::function<void(CodeWindow&)> zeroPoint;     // zero point of the window's robot type
        std::function<void(CodeWindow&)> musicEditor;   // MusicEditorBB
        std::function<void(CodeWindow&)> commandList;   // ReferencesBB
        std::function<void(CodeWindow&, const QString& text)> speak;  // "Speech Selection..."
    } tools;

    static CodeWindowServices& instance();
};
