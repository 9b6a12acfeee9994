#pragma once
// The simulated controller of one code window while its source player runs:
// the answers to the player's events (model, ports, remote, game-pad
// mailbox, program memory), the simulator directives that Play reads from
// the source, and the simulated accelerometer. Headless: the port panel,
// the speech-recognition panel and the infrared remote come in through
// SimTools, which other tools fill; without them inputs read 0 and outputs
// go nowhere.
#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "scene/Math3D.h"

namespace robotview {

class RobotView;

// The simulation panel's ports as the host uses them; every member may be
// left empty.
struct SimTools {
    std::function<int(int port)> adSlider;              // A/D slider 0..7 (0..255)
    std::function<void(int port, int value)> setAdSlider;
    std::function<void(int port)> tickAdCheckBox;       // mark a port as A/D input
    std::function<int(int port)> digitalIn;
    std::function<void(int port, int value)> digitalOut;
    std::function<int(int byte)> digitalByteIn;
    std::function<void(int byte, int value)> digitalByteOut;
    std::function<void(const QString& text)> showTxText;  // the panel's TxST label
    std::function<void()> showSpeechRecognition;        // the speech-recognition panel
    std::function<int(int slot)> remocon;               // the simulated infrared key, read once
};

class SimHost {
public:
    static constexpr int kChannels = 24;
    static constexpr double kFullTurn = 6.283;
    static constexpr int kLedPort = 52;

    explicit SimHost(RobotView& view) : mView(view) {}
    SimTools tools;
    // The transmit block of the last check, for the simulated program memory.
    std::function<QByteArray()> transmitBlock;
    // Fills the window's voice pop-up (spoken recognition words).
    std::function<void()> listupVoice;

    // --- Play's preparation ---
    // Applies the simulator directives of the source to the window's robot
    // type (settings, A/D check boxes, touch slider); returns whether A/D
    // port 7 answers from the infrared remote.
    bool PrepareSimulatoin(const QString& source);
    // The simulated program memory, made once per window.
    void SetSimObjCode();
    // The accelerometer sliders from the model's tilt.
    void CalcOrientaton();

    // --- event answers (a failure inside gives 0 and changes nothing more) ---
    void ETX(const QString& text);
    int ERX();
    int REMOCON(int slot);
    int RCIN(int number);
    int AD(int port, bool ad7IsIR);
    void SERVO(int channel, int value);
    // Only the channels the statement names change.
    void DIR(const std::vector<double>& directions, const std::vector<bool>& named);
    // The player's own lists: full turns taken off the body rotations are
    // where its motion goes on from.
    void MOVE(std::array<double, kChannels>& angles, std::array<double, 6>& body);
    int CURRENT_ANGLE(int channel);
    void CHANGE_GROUNDING(int grounding);
    int CURRENT_GROUNDING();
    int DIGITAL_IO_IN(int port);
    void DIGITAL_IO_OUT(int port, int value);
    int DIGITAL_IO_BYTEIN(int byte);
    void DIGITAL_IO_BYTEOUT(int byte, int value);
    int ROMPEEK(int address);
    void ROMPOKE(int address, int value);

    QByteArray mObjCode;
    bool mHasObjCode = false;
    scene::Vector3D mForeVector{0, 0, 90};
    scene::Vector3D mSideVector{90, 0, 0};

private:
    RobotView& mView;
};

}  // namespace robotview
