/*
 * Runs the zero-point jobs one at a time against the transmit engine. The public calls queue a
 * job, startJob sends its first exchange, and the engine's exchangeEnded signal comes back through
 * onExchangeEnded and handleExchange, which either ends the job or, for a read, moves a state
 * machine on by one step. A read fills mReading and replaces mServo only when its last step
 * succeeds. mCurrent, mWaiting and mExchangeId together say which job runs and which reply it
 * awaits, so they must stay in step. Close is the last job accepted.
 */
#include "servosetup/ZeroSequencer.h"

#include "app/core/PreferClass.h"
#include "link/TransmitEngine.h"
#include "model3d/robo3D.h"
#include "platform/Localization.h"
#include "servosetup/ZeroText.h"

namespace servosetup {

namespace {

// Controller memory of the zero-point tools.
constexpr int kInitialAngleAddress = 768;   // SRAM 0x300..0x317
// This and the other per-channel tables hold one byte per channel, so a channel's cell is the base
// plus its index: channel 5 has its present angle at 800 + 5 = 805.
constexpr int kPresentAngleAddress = 800;   // SRAM 0x320..0x337
constexpr int kZeroPointAddress = 832;      // SRAM 0x340..0x357
constexpr int kSpeedAddress = 960;          // SRAM 0x3C0
// Only the Write job sends to this address. Reads, live changes and Init use the SRAM table at
// 832.
constexpr int kStoredZeroAddress = 4064;    // internal EEPROM 0xFE0..0xFF7
constexpr char kSpeedByte = 0x0F;
constexpr char kStopByte = char(0xFA);
constexpr char kServoOnByte = char(0xE7);
constexpr int kGroupReplySize = 7;  // the group code's echo, then six positions
constexpr int kMinPose = 10;
constexpr int kMaxPose = 190;

// These texts are functions, not constants, so KV7_TEXT is evaluated at each use and not once
// during static initialisation.
QString kAcquire() { return KV7_TEXT("ZeroWindow.k現在のサーボの角度を取得", "Acquire the angle of the motors."); }
QString kSetSpeed() { return KV7_TEXT("ZeroWindow.kスピードを設定", "Set Speed"); }
QString kCheckExist() { return KV7_TEXT("ZeroWindow.kサーボの存在をチェックしなさい", "Check the existence of the motors."); }
QString kGetZero() { return KV7_TEXT("ZeroWindow.kゼロ点を取得", "Get Zero Point"); }
QString kServoOn() { return KV7_TEXT("ZeroWindow.kサーボをオンに設定", "Set motor on"); }
QString kFinish() { return KV7_TEXT("ZeroWindow.k完了", "Finish..."); }
QString kNotConnected() { return KV7_TEXT("ZeroWindow.k接続されていません", "Not connected..."); }
// What the window's commands do, as a controller that stops answering is told.
QString kTaskRead() { return KV7_TEXT("ZeroWindow.kTaskRead", "reading zero points"); }
QString kTaskWrite() { return KV7_TEXT("ZeroWindow.kTaskWrite", "writing zero points"); }
QString kTaskSet() { return KV7_TEXT("ZeroWindow.kTaskSet", "setting zero points"); }
QString kWrite() { return KV7_TEXT("ZeroWindow.kCap_Write", "Write"); }

// The order must match enum St, because setState uses the state's number as the index here;
// St::CheckServoExist is 6 and gives "READ(CHECK_SERVO_EXIST)".
const char* const kStateNames[] = {
    "READ(STOP)",        "READ(GET_G6A)",           "READ(GET_G6B)",           "READ(GET_G6C)",
    "READ(GET_G6D)",     "READ(SET_SPEED)",         "READ(CHECK_SERVO_EXIST)", "READ(SET_PRESENT_ANGLE)",
    "READ(SET_SERVO_ON)", "READ(GET_ZERO_POINT)",   "READ(SET_SERVO_DEFAULT)", "READ(SET_SERVO_ALLON)",
};

QByteArray oneByte(int v) { return QByteArray(1, char(v & 0xFF)); }

}  // namespace

// An index outside the table gives a null string, so the caller needs no range check.
QString ZeroSequencer::kReadStates(int index) {
    if (index < 0 || index >= int(std::size(kStateNames))) return {};
    return QString::fromLatin1(kStateNames[index]);
}

ZeroSequencer::ZeroSequencer(TransmitEngine& engine, QObject* parent) : QObject(parent), mEngine(engine) {
    // Queued: the engine finishes its own handling of a reply (closing the
    // port, counting progress) before the next exchange starts.
    connect(&mEngine, &TransmitEngine::exchangeEnded, this, &ZeroSequencer::onExchangeEnded,
            Qt::QueuedConnection);
    // A placeholder pose of 100 on each channel, so that the records and byte strings are filled
    // before the window calls SetRoboType with the real pose.
    std::array<int, 24> pose;
    pose.fill(100);
    SetRoboType(0, pose);
}

// The engine outlives this object, so a read cut off here must still put back the check type it
// changed; failRead and finishRead do the same on the normal ways out.
ZeroSequencer::~ZeroSequencer() {
    if (mCurrent == Op::Read) mEngine.mStackCheckType = mSavedStackCheckType;
}

// Rebuilding during a read would mix two poses: the read sends mInitialAngles and mServoAllOn near
// its end, and finishRead then overwrites mServo with copies taken at its start. The new records
// also drop any zero values held so far. mServoAllOn becomes 24 pairs of command byte and channel,
// 48 bytes in all.
void ZeroSequencer::SetRoboType(int type, const std::array<int, 24>& zeroPose) {
    if (mCurrent == Op::Read) return;
    mRoboType = type;
    mSERVO_ON = QByteArray(1, kServoOnByte);
    mInitialAngles.clear();
    mServoAllOn.clear();
    for (int i = 0; i < 24; ++i) {
        mServo[i] = ServoClass(i, zeroPose[i]);
        mInitialAngles += oneByte(zeroPose[i]);
        mServoAllOn += mSERVO_ON + oneByte(i);
    }
}

std::array<int, 24> ZeroSequencer::ZeroValues() const {
    std::array<int, 24> v{};
    for (int i = 0; i < 24; ++i) v[i] = mServo[i].GetZero();
    return v;
}

QString ZeroSequencer::ZeroText() const { return ZeroLinesText(ZeroValues()); }

// Must agree with the countStep calls. Six replies (stop, four groups, speed), 24 existence checks
// and two closing replies make 32. A present servo adds two exchanges. If channel 23 is absent,
// one more check at step 24 starts the zero read. All present gives 32 + 48 = 80; ten present
// without channel 23 gives 32 + 20 + 1 = 53. The final reply ends the read uncounted.
int ZeroSequencer::StepCount(const std::array<bool, 24>& present) {
    int n = 0;
    for (bool p : present) n += p ? 1 : 0;
    return 32 + 2 * n + (present[23] ? 0 : 1);
}

void ZeroSequencer::setMessage(const QString& text) { emit message(text); }

// ---------------------------------------------------------------------------
// The queue

void ZeroSequencer::enqueue(Job job) {
    if (mClosing) return;  // nothing after Close
    // Only waiting jobs are compared, not the running one. A change made while the same channel's
    // exchange is under way therefore gets a job of its own, since the byte already sent is out of
    // date.
    if (job.op == Op::Change) {
        for (const Job& j : mQueue)
            if (j.op == Op::Change && j.channel == job.channel) return;  // it sends the newest value
    }
    if (job.op == Op::Close) mClosing = true;
    mQueue.append(job);
    if (mCurrent == Op::None) runNext();
}

// Loops because startJob can finish without an exchange, for instance when the port is not open;
// mCurrent is then None again and the next job must be taken here, as no reply will arrive to do
// it.
void ZeroSequencer::runNext() {
    while (mCurrent == Op::None && !mQueue.isEmpty()) {
        const Job job = mQueue.takeFirst();
        startJob(job);
    }
    if (mCurrent == Op::None) emit busyChanged(false);
}

// May start the next job before it returns, so callers must not touch the state of the finished
// job afterwards.
void ZeroSequencer::endJob() {
    mCurrent = Op::None;
    mWaiting = false;
    runNext();
}

// Records the id after the command was issued. That is early enough because exchangeEnded is
// delivered queued, even for an exchange that fails at once. mCurrent must already be set, as it
// selects the task name.
void ZeroSequencer::send(quint64 id) {
    mExchangeId = id;
    mWaiting = true;
    // The read is a stop, group reads, writes and a memory read: the user
    // asked to read zero points, and a failure says so.
    const QString task = mCurrent == Op::Read                            ? kTaskRead()
                         : mCurrent == Op::Write                         ? kTaskWrite()
                         : mCurrent == Op::Change || mCurrent == Op::Init ? kTaskSet()
                                                                          : QString();
    if (!task.isEmpty()) mEngine.NameTask(id, task);
}

void ZeroSequencer::startJob(const Job& job) {
    mCurrent = job.op;
    mCurrentChannel = job.channel;
    emit busyChanged(true);
    switch (job.op) {
    case Op::Read: {
        // The read works on a copy, so a failed or stopped read leaves the records in mServo as
        // they were.
        mReading = mServo;
        mStepValue = 0;
        // Until the groups are read every channel counts as present; the
        // count of the channels found replaces it after G6D.
        std::array<bool, 24> all{};
        all.fill(true);
        mStepMax = StepCount(all);
        mStep = 0;
        emit progressChanged(mStepValue, mStepMax);
        mSavedStackCheckType = mEngine.mStackCheckType;
        mEngine.mStackCheckType = 1;  // a late memory reply is asked for again, never made up
        setState(St::Stop);
        send(mEngine.Cmd_Excute(QByteArray(1, kStopByte), false));
        // Close resets the controller only when the read reached it: a read
        // that got no port sent nothing, and a reset would ask for the port
        // the user just gave up.
        if (mEngine.State(mExchangeId) != TransmitEngine::ExchangeState::Failed) mZeroDataReaded = true;
        return;
    }
    case Op::Change:
        if (!mEngine.mZelOpen) {
            setMessage(kNotConnected());
            mCurrent = Op::None;
            return;
        }
        mEngine.mAllowClose = false;
        // The value is taken from the record now, not when the change was queued. Three changes of
        // channel 3 during a running Write thus become one byte, the last value, sent to 832 + 3 =
        // 835.
        send(mEngine.Cmd_SRAM_WRITE(kZeroPointAddress + job.channel, oneByte(mServo[job.channel].GetZeroDirect())));
        return;
    case Op::Write: {
        if (!mEngine.mZelOpen) {
            setMessage(kNotConnected());
            mCurrent = Op::None;
            emit written(false);
            return;
        }
        QByteArray bytes;
        for (int i = 0; i < 24; ++i) {
            // Keeps what is being sent. If a value goes from 5 to 7 while the write is under way,
            // mStoredValues later gets the 5 and HasUnwrittenChanges still reports the difference.
            mWriting[i] = mServo[i].GetZero();
            bytes += oneByte(mServo[i].GetZeroDirect());
        }
        setMessage(kWrite());
        mEngine.mAllowClose = false;
        send(mEngine.Cmd_INTROM_WRITE(kStoredZeroAddress, bytes));
        return;
    }
    case Op::Init: {
        QByteArray bytes;
        for (const ServoClass& s : mServo) bytes += oneByte(s.GetZeroDirect());
        mEngine.mAllowClose = false;
        send(mEngine.Cmd_SRAM_WRITE(kZeroPointAddress, bytes));
        return;
    }
    case Op::Close:
        if (mZeroDataReaded) {
            send(mEngine.RbCmdSend("RESET"));
            return;
        }
        mEngine.RbPortClose(false);
        mCurrent = Op::None;
        // Queued, because this branch can run inside the caller's own Close(); the signal then
        // arrives after that call has returned.
        QMetaObject::invokeMethod(this, &ZeroSequencer::closeFinished, Qt::QueuedConnection);
        return;
    case Op::None: mCurrent = Op::None; return;
    }
}

void ZeroSequencer::onExchangeEnded(quint64 id, bool ok, const QString& text) {
    // The engine reports each exchange by id, so one that is not the current job's, or was already
    // handled, is dropped here.
    if (!mWaiting || id != mExchangeId) return;
    mWaiting = false;
    handleExchange(ok, text);
}

void ZeroSequencer::handleExchange(bool ok, const QString& text) {
    QByteArray data;
    // An exchange that ended well but whose data cannot be taken counts as failed, so readStep is
    // not given an empty reply as if it were valid.
    if (ok && !mEngine.TakeReadData(mExchangeId, &data)) {
        ok = false;
    }
    const QString failure = ok ? QString() : (text.isEmpty() ? mEngine.FailureMessage(mExchangeId) : text);
    switch (mCurrent) {
    case Op::Read:
        if (!ok) failRead(failure);
        else if (mStopRead) failRead(QString());
        else readStep(data);
        return;
    case Op::Change:
    case Op::Init:
        setMessage(ok ? kFinish() : failure);
        break;
    case Op::Write:
        if (ok) {
            // Remembered only once the controller holds them.
            auto& pref = dazaRorirUtil::Pref();
            pref.mLastZeroSettings = mWriting;
            pref.WriteData();
            mStoredValues = mWriting;
            setMessage(kFinish());
        } else {
            setMessage(failure);
        }
        emit written(ok);
        break;
    // The outcome of the reset is not looked at: the port is released and closeFinished sent
    // either way, so a silent controller cannot keep the window open. No endJob is needed, since
    // nothing can be queued behind Close.
    case Op::Close:
        mEngine.RbPortClose(false);
        mCurrent = Op::None;
        emit closeFinished();
        return;
    case Op::None: break;
    }
    endJob();
}

// ---------------------------------------------------------------------------
// Public operations

QString ZeroSequencer::refuseReadReason() const {
    // An unknown type is checked against the limits of type 0, which keeps the table index valid.
    // The narrower bound wins on each side: a type maximum of 200 is cut to 190, one of 150 stays
    // 150.
    const int t = robo3D::ValidRoboType(mRoboType) ? mRoboType : 0;
    for (int c = 0; c < 24; ++c) {
        const int v = mServo[c].mInitialAngle;
        const int lo = std::max(kMinPose, robo3D::gDefaultLimitMin[t][c]);
        const int hi = std::min(kMaxPose, robo3D::gDefaultLimitMax[t][c]);
        if (v < lo || v > hi)
            return KV7_TEXT("ZeroWindow.kPoseOutOfRange",
                            "The zero pose of channel %1 is %2, outside %3 to %4; the servos are not read.")
                .arg(c)
                .arg(v)
                .arg(lo)
                .arg(hi);
    }
    return {};
}

bool ZeroSequencer::ZERO_READ() {
    if (mClosing || mCurrent == Op::Read) return false;
    for (const Job& j : mQueue)
        if (j.op == Op::Read) return false;
    const QString refusal = refuseReadReason();
    if (!refusal.isEmpty()) {
        setMessage(refusal);
        return false;
    }
    enqueue({Op::Read, 0});
    return true;
}

void ZeroSequencer::ZERO_CHANGE(int channel, int value) {
    if (channel < 0 || channel >= 24) return;
    mServo[channel].SetZero(value);
    enqueue({Op::Change, channel});
}

void ZeroSequencer::ZERO_WRITE() { enqueue({Op::Write, 0}); }

// The records and the window change at once, even if the job has to wait or is refused after
// Close.
void ZeroSequencer::ZERO_INIT() {
    for (ServoClass& s : mServo) s.SetZeroToInit();
    emit zeroDataChanged();
    enqueue({Op::Init, 0});
}

void ZeroSequencer::ZERO_CANCEL() {
    ZERO_INIT();
    mHasRead = false;
    emit hasReadChanged(false);
}

void ZeroSequencer::Close() {
    // A read is not worth finishing on a robot about to be reset; changes,
    // Write and Init still go out first.
    if (mCurrent == Op::Read) mStopRead = true;
    // Reads still waiting are dropped before Close is queued, so the jobs left ahead of it are
    // changes, Write and Init.
    mQueue.removeIf([](const Job& j) { return j.op == Op::Read; });
    enqueue({Op::Close, 0});
}

// ---------------------------------------------------------------------------
// The read

void ZeroSequencer::setState(St s) {
    mState = s;
    mCmd = kReadStates(int(s));
}

void ZeroSequencer::countStep() {
    ++mStepValue;
    emit progressChanged(mStepValue, mStepMax);
}

// A false result means endJob has already run and another job may be under way, so neither the
// step count nor the state may be touched after it.
void ZeroSequencer::readStep(const QByteArray& data) {
    if (!handleRead(data)) return;  // finished or failed
    countStep();
    // The existence check of a channel without a servo needs no exchange.
    while (mCurrent == Op::Read && !mWaiting && mState == St::CheckServoExist) {
        checkServoExist();
        if (mCurrent == Op::Read) countStep();
    }
}

bool ZeroSequencer::handleRead(const QByteArray& data) {
    const auto groupRead = [&](int group, St next) {
        if (data.size() != kGroupReplySize) {
            failRead(KV7_TEXT("ZeroWindow.kBadGroupReply",
                              "The controller answered the servo group read with %1 bytes instead of %2.")
                         .arg(data.size())
                         .arg(kGroupReplySize));
            return false;
        }
        // Groups 4 to 7 cover six channels each: group 5 starts at 6 * (5 - 4) = 6 and fills
        // channels 6 to 11. Byte 0 of the reply is the echo, hence k + 1 below.
        const int first = 6 * (group - 4);
        for (int k = 0; k < 6; ++k) {
            const int b = static_cast<quint8>(data[k + 1]);
            mReading[first + k].mPresentAngle = b;
            // A position of 0 means no servo answered on that channel; the read then skips its
            // present-angle and servo-on exchanges.
            mReading[first + k].mExist = b > 0;
        }
        if (next != St::SetSpeed) {
            setState(next);
            send(mEngine.Cmd_SERVO_POS_GET_GROUP(group + 1));
        }
        return true;
    };
    switch (mState) {
    case St::Stop:
        setMessage(kAcquire());
        setState(St::G6A);
        send(mEngine.Cmd_SERVO_POS_GET_GROUP(4));
        return true;
    case St::G6A: return groupRead(4, St::G6B);
    case St::G6B: return groupRead(5, St::G6C);
    case St::G6C: return groupRead(6, St::G6D);
    case St::G6D: {
        if (!groupRead(7, St::SetSpeed)) return false;
        std::array<bool, 24> present{};
        for (int i = 0; i < 24; ++i) present[i] = mReading[i].mExist;
        mStepMax = StepCount(present);
        setMessage(kSetSpeed());
        setState(St::SetSpeed);
        mEngine.mAllowClose = false;
        send(mEngine.Cmd_SRAM_WRITE(kSpeedAddress, QByteArray(1, kSpeedByte)));
        return true;
    }
    // Sends nothing. Returning true lets the loop in readStep go through the channels until one
    // with a servo starts an exchange.
    case St::SetSpeed:
        mStep = 0;
        emit stepNumberChanged(mStep);
        setMessage(kCheckExist());
        setState(St::CheckServoExist);
        return true;
    case St::SetPresentAngle:
        setMessage(kServoOn());
        setState(St::SetServoOn);
        send(mEngine.Cmd_Excute(mSERVO_ON + oneByte(mStep), false));
        return true;
    // With a servo on channel 23 the zero read starts from here; otherwise checkServoExist starts
    // it once mStep reaches 24.
    case St::SetServoOn:
        emit stepNumberChanged(mStep);
        if (mStep >= 23) {
            zeroRead();
        } else {
            ++mStep;
            setState(St::CheckServoExist);
        }
        return true;
    case St::GetZeroPoint:
        if (data.size() != 24) {
            failRead(KV7_TEXT("ZeroWindow.kBadZeroReply",
                              "The controller answered the zero-point read with %1 bytes instead of 24.")
                         .arg(data.size()));
            return false;
        }
        for (int k = 0; k < 24; ++k) mReading[k].SetZeroDirect(static_cast<quint8>(data[k]), true);
        setState(St::SetServoDefault);
        mEngine.mAllowClose = false;
        send(mEngine.Cmd_SRAM_WRITE(kInitialAngleAddress, mInitialAngles));
        return true;
    case St::SetServoDefault:
        setMessage(kServoOn());
        setState(St::SetServoAllOn);
        send(mEngine.Cmd_Excute(mServoAllOn, false));
        return true;
    case St::SetServoAllOn:
        finishRead();
        return false;
    case St::CheckServoExist: return true;
    }
    return true;
}

// Handles one channel per call and either starts an exchange or moves to the next channel, so the
// loop in readStep ends. The step signal can carry 24, when channel 23 has no servo. The present
// angle is written before the servo is switched on.
void ZeroSequencer::checkServoExist() {
    emit stepNumberChanged(mStep);
    if (mStep > 23) {
        zeroRead();
    } else if (mReading[mStep].mExist) {
        setMessage(kAcquire());
        setState(St::SetPresentAngle);
        mEngine.mAllowClose = false;
        send(mEngine.Cmd_SRAM_WRITE(kPresentAngleAddress + mStep, oneByte(mReading[mStep].mPresentAngle)));
    } else {
        ++mStep;
    }
}

void ZeroSequencer::zeroRead() {
    setMessage(kGetZero());
    setState(St::GetZeroPoint);
    send(mEngine.Cmd_SRAM_READ(kZeroPointAddress, 24));
}

// The signal goes out while mCurrent is still Read, so a directly connected slot that calls
// ZERO_READ is refused. endJob comes last because it may start the next job.
void ZeroSequencer::failRead(const QString& text) {
    mEngine.mStackCheckType = mSavedStackCheckType;
    mCmd.clear();
    mStopRead = false;
    if (!text.isEmpty()) setMessage(text);
    emit readFinished(false);
    endJob();
}

void ZeroSequencer::finishRead() {
    mEngine.mStackCheckType = mSavedStackCheckType;
    // The results replace the records in one go, and must do so before ZeroValues() is taken as
    // the stored state, or HasUnwrittenChanges would compare with the old values.
    mServo = mReading;
    mStoredValues = ZeroValues();
    mCmd.clear();
    mHasRead = true;
    setMessage(kFinish());
    emit zeroDataChanged();
    emit hasReadChanged(true);
    emit readFinished(true);
    endJob();
}

}  // namespace servosetup
