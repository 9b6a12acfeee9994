#pragma once
// The zero-point window's exchanges with the controller, headless over the
// link's command engine: the read (stop, servo groups, present angles, servo
// on, zero points, initial angles, all servos on), live changes, the EEPROM
// write, Init, Cancel and the reset on Close. One exchange runs at a time;
// the others wait in a queue in the order they were asked for, and each
// step advances when the engine reports its exchange ended. A failed
// exchange ends its operation with the engine's message and stores nothing.
#include "servosetup/ServoClass.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <array>

class TransmitEngine;

namespace servosetup {

class ZeroSequencer : public QObject {
    Q_OBJECT
public:
    explicit ZeroSequencer(TransmitEngine& engine, QObject* parent = nullptr);
    ~ZeroSequencer() override;

    // The records and byte strings for a robot type and its zero pose (the
    // initial angles the read gives the servos). Ignored while a read runs.
    void SetRoboType(int type, const std::array<int, 24>& zeroPose);

    // Starts the read; false (with a message) when a read is running or
    // queued, or a zero-pose angle lies outside 10..190 or the type's limits.
    bool ZERO_READ();
    // The record takes the value at once; the controller gets it in turn
    // (a step not yet sent sends the channel's newest value).
    void ZERO_CHANGE(int channel, int value);
    void ZERO_WRITE();
    void ZERO_INIT();
    void ZERO_CANCEL();
    // After the queue: the reset when a read was started, then the port
    // released (RbPortClose(false)); closeFinished follows. A running read
    // is stopped after its current exchange.
    void Close();

    // The values the records hold, as the value controls show them.
    std::array<int, 24> ZeroValues() const;
    // After a read, values that differ from those the controller keeps
    // (read, or written since): the reset on Close would drop them.
    bool HasUnwrittenChanges() const { return mHasRead && ZeroValues() != mStoredValues; }
    QString ZeroText() const;

    bool IsReading() const { return mCurrent == Op::Read; }
    bool IsIdle() const { return mCurrent == Op::None && mQueue.isEmpty(); }
    int StepValue() const { return mStepValue; }
    int StepMaximum() const { return mStepMax; }
    // The exact count of steps a read of `present` servos takes.
    static int StepCount(const std::array<bool, 24>& present);

    // --- state, by the names the window knows ---
    std::array<ServoClass, 24> mServo;
    QByteArray mSERVO_ON;
    QByteArray mInitialAngles;
    QByteArray mServoAllOn;
    QString mCmd;  // the read's state text; empty when no read runs
    int mStep = 0;
    bool mHasRead = false;
    bool mZeroDataReaded = false;  // a read reached the controller: Close resets it
    int mRoboType = 0;

    static QString kReadStates(int index);  // "READ(STOP)" ... "READ(SET_SERVO_ALLON)"

signals:
    void message(const QString& text);
    void progressChanged(int value, int maximum);
    void stepNumberChanged(int step);
    // The records changed as a whole (read finished, Init, Cancel).
    void zeroDataChanged();
    void readFinished(bool ok);
    void hasReadChanged(bool hasRead);
    // An exchange started or the queue ran empty.
    void busyChanged(bool busy);
    void written(bool ok);
    void closeFinished();

private:
    enum class Op { None, Read, Change, Write, Init, Close };
    struct Job {
        Op op = Op::None;
        int channel = 0;
    };
    enum class St {
        Stop, G6A, G6B, G6C, G6D, SetSpeed, CheckServoExist, SetPresentAngle, SetServoOn,
        GetZeroPoint, SetServoDefault, SetServoAllOn
    };

    void enqueue(Job job);
    void runNext();
    void startJob(const Job& job);
    void endJob();
    void send(quint64 id);
    void onExchangeEnded(quint64 id, bool ok, const QString& text);
    void handleExchange(bool ok, const QString& text);

    // The read
    QString refuseReadReason() const;
    void setState(St s);
    void readStep(const QByteArray& data);
    bool handleRead(const QByteArray& data);
    void checkServoExist();
    void zeroRead();
    void failRead(const QString& text);
    void finishRead();
    void countStep();

    void setMessage(const QString& text);

    TransmitEngine& mEngine;
    QList<Job> mQueue;
    Op mCurrent = Op::None;
    int mCurrentChannel = 0;
    quint64 mExchangeId = 0;
    bool mWaiting = false;  // an exchange of the current job is under way
    bool mStopRead = false;
    bool mClosing = false;

    St mState = St::Stop;
    std::array<ServoClass, 24> mReading;  // the read's results until it completes
    int mSavedStackCheckType = 0;
    int mStepValue = 0;
    int mStepMax = 0;
    std::array<int, 24> mWriting{};  // the values an EEPROM write sends
    std::array<int, 24> mStoredValues{};  // the values the controller's EEPROM holds, as far as known
};

}  // namespace servosetup
