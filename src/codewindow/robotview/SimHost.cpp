/*
 * Answers the events of a running source program from a simulated robot: motions go to the model
 * in mView, port and remote reads to the callbacks in tools, and program memory to the byte block
 * mObjCode. PrepareSimulatoin belongs before the start of a run: it turns directives in the source
 * into settings of the robot type, and the accelerometer ports among them decide which sliders
 * CalcOrientaton moves after a MOVE. Event answers run inside answer, which swallows exceptions,
 * while the preparation methods catch and log their own. The callbacks may be empty, so each is
 * tested before its call.
 */
#include "codewindow/robotview/SimHost.h"

#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"
#include "codewindow/robotview/RobotView.h"
#include "gamepad/rbPadModule.h"
#include "model3d/Accelerometer.h"
#include "model3d/robo3D.h"
#include "model3d/roboMODEL.h"
#include "platform/Log.h"

#include <cmath>
#include <type_traits>

namespace robotview {

namespace {
// An event answer never lets a failure reach the player: a result is then 0.
template <class F>
auto answer(F&& f) -> std::invoke_result_t<F> {
    try {
        return f();
    } catch (...) {
        // Value-initialised, so an int answer becomes 0. For a callable without a result this is
        // void(), a legal return there, which lets one template serve both kinds of event.
        return std::invoke_result_t<F>();
    }
}

// The text after the first `word` (up to a second one), cut at "-->".
// Letter case counts, as for the speech directive.
QString DirectiveBody(const QString& source, const QString& word) {
    const int at = source.indexOf(word);
    if (at < 0) return {};
    QString body = source.mid(at + word.size());
    // Cutting at a second directive first keeps one that lacks its "-->" from running into the
    // next. An empty result stands for a missing directive as well as for one without a body;
    // callers treat both as not given.
    const int again = body.indexOf(word);
    if (again >= 0) body.truncate(again);
    const int end = body.indexOf(QLatin1String("-->"));
    if (end >= 0) body.truncate(end);
    return body;
}

// A number with its fraction dropped; blanks before it skipped, no number 0.
int LeadingNumber(const QString& field) {
    // " -12.7abc" is trimmed, the scan stops at the "a", and "-12.7" becomes -12. A sign counts
    // only in first place; "1.2.3" passes the scan but fails the conversion and gives 0.
    const QString t = field.trimmed();
    int n = 0;
    while (n < t.size() && (t[n].isDigit() || t[n] == QLatin1Char('.') ||
                            (n == 0 && (t[n] == QLatin1Char('-') || t[n] == QLatin1Char('+')))))
        ++n;
    bool ok = false;
    const double v = t.left(n).toDouble(&ok);
    return ok ? int(std::trunc(v)) : 0;
}

void ReadRow(const QString& body, std::array<int, robo3D::kAccEntryCount>& row) {
    // The whole row is overwritten: "6,10" sets entries 0 and 1 and zeroes the rest, and surplus
    // fields are dropped. Entry 0 is the A/D port of the axis.
    const QStringList fields = body.split(QLatin1Char(','));
    for (int i = 0; i < robo3D::kAccEntryCount; ++i) row[size_t(i)] = i < fields.size() ? LeadingNumber(fields[i]) : 0;
}

bool ValidChannel(int c) { return c >= 0 && c < SimHost::kChannels; }
}  // namespace

// --- preparation ---

bool SimHost::PrepareSimulatoin(const QString& source) {
    // Also the answer when the robot type is invalid or something throws: port 7 then belongs to
    // the remote.
    bool ad7IsIR = true;
    try {
        mView.SetStandardPose();
        const int type = mView.mRoboType;
        if (!robo3D::ValidRoboType(type)) return ad7IsIR;
        auto* pref = &dazaRorirUtil::Pref();
        const bool speechDirective = source.contains(QLatin1String("'<--DRENNIX SPEECH RECOGNITION-->"));
        // The directive can only switch speech on; a source without it leaves the stored choice of
        // this robot type alone.
        if (pref && speechDirective) pref->mKVSpeechRecognition[size_t(type)] = true;
        auto& pitch = robo3D::gAccPitch[size_t(type)];
        auto& roll = robo3D::gAccRoll[size_t(type)];
        const QString pitchBody = DirectiveBody(source, QStringLiteral("'<--ACCELEROMETER PITCH AD"));
        if (!pitchBody.isEmpty()) ReadRow(pitchBody, pitch);
        const QString rollBody = DirectiveBody(source, QStringLiteral("'<--ACCELEROMETER ROLL AD"));
        if (!rollBody.isEmpty()) ReadRow(rollBody, roll);
        const QString touchBody = DirectiveBody(source, QStringLiteral("'<--DRENNIX TOUCH SENSOR AD"));
        if (pref && !touchBody.isEmpty()) pref->mTouchSensorPort[size_t(type)] = LeadingNumber(touchBody);
        const bool anyDirective = speechDirective || !pitchBody.isEmpty() || !rollBody.isEmpty() || !touchBody.isEmpty();
        // A/D ports run from 0 to 7. A pitch port of 9 becomes 6 and a roll port of 9 becomes 5,
        // so two bad ports still end on different sliders. Negative ports pass and make
        // CalcOrientaton skip that axis.
        if (pitch[0] > 7) pitch[0] = 6;
        if (roll[0] > 7) roll[0] = 5;
        if (pref) {
            // A reference into the settings, so the -1 for "no touch port" below is stored there,
            // not just used for this run.
            int& touch = pref->mTouchSensorPort[size_t(type)];
            if (touch < 0 || touch > 7) {
                touch = -1;
            } else {
                if (tools.tickAdCheckBox) tools.tickAdCheckBox(touch);
                if (tools.setAdSlider) tools.setAdSlider(touch, 255);  // not touched
            }
        }
        if (pitch[0] > 0 && tools.tickAdCheckBox) tools.tickAdCheckBox(pitch[0]);
        if (roll[0] > 0 && tools.tickAdCheckBox) tools.tickAdCheckBox(roll[0]);
        robo3D::AccCalcSlop();
        // A program carries its robot's calibration: what its directives set
        // stays the robot type's settings for later runs and starts (both
        // settings files, each written whole and atomically).
        if (pref && anyDirective) pref->WriteData();
        // A pitch or roll row that starts with 7 claims the port for the accelerometer; AD then
        // reads slider 7 instead of the remote.
        ad7IsIR = pitch[0] != 7 && roll[0] != 7;
        if (pref && pref->mSpeechRecognitionONOFF == 1 && listupVoice) listupVoice();
    } catch (...) {
        platform::Log::error(QStringLiteral("PrepareSimulation"), QStringLiteral("CodeWindow"));
    }
    return ad7IsIR;
}

void SimHost::SetSimObjCode() {
    try {
        // A flag rather than a test for an empty block, so an empty answer also counts as made.
        // Making it once lets bytes changed by ROMPOKE last into later runs; if transmitBlock
        // throws, the flag stays false and the next call tries again.
        if (mHasObjCode) return;
        mObjCode = transmitBlock ? transmitBlock() : QByteArray();
        mHasObjCode = true;
    } catch (...) {
        platform::Log::error(QStringLiteral("SetSimObjCode"), QStringLiteral("CodeWindow"));
    }
}

void SimHost::CalcOrientaton() {
    try {
        const auto& robo = mView.mRobo;
        const int type = mView.mRoboType;
        if (!robo || !robo3D::ValidRoboType(type)) return;
        // The grounding selects the motor whose group is taken as the robot's tilt; other values
        // than 1 and 2 use the root joint.
        const int joint = mView.mGrounding == 1 ? 22 : mView.mGrounding == 2 ? 4 : roboMODEL::kRootJoint;
        const auto& group = robo->mMotor[size_t(joint)]->mModel;
        if (!group) return;
        const scene::Quaternion q = group->Orientation();
        const int pitchPort = robo3D::gAccPitch[size_t(type)][0];
        // The fore vector (0,0,90) is turned with the model and its height Y is the measure: 0
        // when level, 90 or -90 when it points straight up or down. Roll does the same with the
        // side vector.
        if (pitchPort >= 0 && tools.setAdSlider)
            tools.setAdSlider(pitchPort, robo3D::AccCalcPitchResult(type, q.Transform(mForeVector).Y));
        const int rollPort = robo3D::gAccRoll[size_t(type)][0];
        if (rollPort >= 0 && tools.setAdSlider)
            tools.setAdSlider(rollPort, robo3D::AccCalcRollResult(type, q.Transform(mSideVector).Y));
    } catch (...) {
        platform::Log::error(QStringLiteral("CalcOrientation"), QStringLiteral("CodeWindow"));
    }
}

// --- event answers ---

void SimHost::ETX(const QString& text) {
    answer([&] {
        if (tools.showTxText) tools.showTxText(QStringLiteral("ETX ") + text);
        // Only files the request; the program fetches the result with a later ERX, whereas RCIN
        // asks and reads in one answer.
        rbPadModule::RequestValue(rbPadModule::EtxStatementName(text));
        const auto* pref = &dazaRorirUtil::Pref();
        const int type = mView.mRoboType;
        const bool speech = pref && robo3D::ValidRoboType(type) && pref->mKVSpeechRecognition[size_t(type)];
        if (speech && text == dazaRorirUtil::EtxByteText(128) && tools.showSpeechRecognition)
            tools.showSpeechRecognition();
    });
}

int SimHost::ERX() {
    return answer([] { return rbPadModule::GetResultValue(); });
}

int SimHost::REMOCON(int slot) {
    return answer([&] { return tools.remocon && slot >= 0 && slot <= 9 ? tools.remocon(slot) : 0; });
}

int SimHost::RCIN(int number) {
    return answer([&] {
        rbPadModule::RequestValue(rbPadModule::RcinName(number));
        return rbPadModule::GetResultValue();
    });
}

int SimHost::AD(int port, bool ad7IsIR) {
    return answer([&] {
        // Goes through REMOCON, so a missing remote gives 0 here too.
        if (port == 7 && ad7IsIR) return REMOCON(7);
        return tools.adSlider && port >= 0 && port <= 7 ? tools.adSlider(port) : 0;
    });
}

void SimHost::SERVO(int channel, int value) {
    answer([&] {
        if (mView.mRobo && ValidChannel(channel)) mView.mRobo->MOVE(channel, value, true);
    });
}

void SimHost::DIR(const std::vector<double>& directions, const std::vector<bool>& named) {
    answer([&] {
        if (!mView.mRobo) return;
        // The shortest of the two lists and the 24 channels sets the limit; a channel beyond the
        // end of named keeps its direction.
        for (size_t i = 0; i < directions.size() && i < size_t(kChannels); ++i)
            if (i < named.size() && named[i]) mView.mRobo->mMotor[i]->SetDirection(directions[i] != 0.0);
    });
}

void SimHost::MOVE(std::array<double, kChannels>& angles, std::array<double, 6>& body) {
    answer([&] {
        // One full turn per event towards zero, written back into the
        // player's own values so its motion continues from there.
        for (size_t r = 3; r < 6; ++r)
            if (std::abs(body[r]) >= kFullTurn) body[r] += body[r] > 0 ? -kFullTurn : kFullTurn;
        auto& robo = mView.mRobo;
        if (!robo) return;
        robo->BODYRESET();
        for (size_t c = 0; c < size_t(kChannels); ++c) robo->mMotor[c]->SetAngle(angles[c]);
        robo->moveALL(true);
        // BODYPOSITION takes no arguments, so position and rotations must be in the robot's fields
        // before it is called.
        robo->mBodyPos = scene::Vector3D(body[0], body[1], body[2]);
        robo->mBodyAngle = scene::Vector3D(body[3], body[4], body[5]);
        robo->BODYPOSITION();
        robo->Update();
        // Last, because it reads the orientation that the calls above have just changed.
        CalcOrientaton();
    });
}

int SimHost::CURRENT_ANGLE(int channel) {
    return answer([&] {
        if (!mView.mRobo || !ValidChannel(channel)) return 0;
        return int(std::lround(mView.mRobo->mMotor[size_t(channel)]->GetAngle()));
    });
}

void SimHost::CHANGE_GROUNDING(int grounding) {
    answer([&] {
        // Compared with the view's grounding, which is kept even without a model;
        // CURRENT_GROUNDING reads the robot's own.
        if (grounding == mView.mGrounding) return;
        mView.mGrounding = grounding;
        if (mView.mRobo) mView.mRobo->ChangeGROUNDING(grounding, true);
    });
}

int SimHost::CURRENT_GROUNDING() {
    return answer([&] { return mView.mRobo ? mView.mRobo->mGrounding : 0; });
}

int SimHost::DIGITAL_IO_IN(int port) {
    return answer([&] { return tools.digitalIn && port >= 0 ? tools.digitalIn(port) : 0; });
}

void SimHost::DIGITAL_IO_OUT(int port, int value) {
    answer([&] {
        if (port < 0) return;
        if (tools.digitalOut) tools.digitalOut(port, value);
        // The panel gets port 52 like the others; the model's LED follows in addition.
        if (port == kLedPort && mView.mRobo) mView.mRobo->SetLED(value > 0);
    });
}

int SimHost::DIGITAL_IO_BYTEIN(int byte) {
    return answer([&] { return tools.digitalByteIn && byte >= 0 ? tools.digitalByteIn(byte) : 0; });
}

void SimHost::DIGITAL_IO_BYTEOUT(int byte, int value) {
    answer([&] {
        if (tools.digitalByteOut && byte >= 0) tools.digitalByteOut(byte, value);
    });
}

int SimHost::ROMPEEK(int address) {
    return answer([&] {
        SetSimObjCode();
        // Through quint8, since a plain char may be signed: byte 0xFF must read as 255, not -1.
        return address >= 0 && address < mObjCode.size() ? int(quint8(mObjCode[address])) : 0;
    });
}

void SimHost::ROMPOKE(int address, int value) {
    answer([&] {
        SetSimObjCode();
        // Keeps the low byte: 258 stores 2 and -1 stores 255. Addresses outside the block are
        // ignored, so it never grows.
        if (address >= 0 && address < mObjCode.size()) mObjCode[address] = char(value & 255);
    });
}

}  // namespace robotview
