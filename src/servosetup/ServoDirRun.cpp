/*
 * Reads or writes the servos' direction flags as a state machine: mCmd names the command under
 * way, and one command is on the link at a time. The timer polls for the answer and passes it to
 * handle(), which repeats the command, sends the next one or has ReadNextServo open the next
 * servo. A read begins with two opening commands, then opens and reads each target; a write begins
 * at the open and writes only boxes that differ from mSet. A refused send ends the run inside
 * send(), so code after a send checks that the run still goes on.
 */
#include "servosetup/ServoDirRun.h"

#include "platform/Localization.h"

namespace servosetup {

namespace {

const QString kStop = QStringLiteral("READ(STOP) from Servo");
const QString kFirst = QStringLiteral("READ(READ_SERVO_FIRST)");
const QString kOpen = QStringLiteral("READ(OPEN_SERVO)");
const QString kReadDir = QStringLiteral("READ(READ_SERVO_DIR)");
const QString kWriteDir = QStringLiteral("WRITE(WRITE_SERVO_DIR)");

constexpr quint8 kPresent = 0x6E;   // 'n'
constexpr quint8 kBusy = 0x00;      // the servo is not ready: ask again
constexpr quint8 kReverse = 0x28;   // '(' flag false
constexpr quint8 kForward = 0x29;   // ')' flag true
constexpr quint8 kAccepted = 0x03;

QByteArray idByte(int id) { return QByteArray(1, char(id & 0xFF)); }

}  // namespace

ServoDirRun::ServoDirRun(ServoBusLink& link, QObject* parent) : QObject(parent), mLink(link) {
    mTimer.setInterval(kTickMs);
    connect(&mTimer, &QTimer::timeout, this, &ServoDirRun::ReadWriteTimer_Action);
    SetTarget(0);
}

ServoDirRun::~ServoDirRun() = default;

QStringList ServoDirRun::TargetMenuRows() {
    QStringList rows;
    for (int i = 0; i < 24; ++i) rows << QString::number(i);
    rows << QString() << KV7_TEXT("ServoProgramWindow.kTargetAll", "All");
    return rows;
}

// Choosing one servo excludes the other rows at once. Choosing all only widens the range: excluded
// rows stay so until RnumColor or RnumError sets them anew.
void ServoDirRun::SetTarget(int row) {
    if (row == kAllRow) {
        mTStart = 0;
        mTEnd = 23;
        return;
    }
    if (row < 0 || row > 23) return;
    mTStart = mTEnd = row;
    for (int j = 0; j < 24; ++j) {
        if (j == row) continue;
        Row& r = mRows[j];
        r.state = RowState::Excluded;
        r.boxEnabled = false;
        r.numberEnabled = false;
        emit rowChanged(j);
    }
}

// Only rows with a known flag count, so a changed box in an excluded or failed row is not
// reported.
bool ServoDirRun::HasUnwrittenChanges() const {
    for (int i = 0; i < 24; ++i)
        if (mRows[i].state == RowState::Known && mRows[i].checked != mSet[i]) return true;
    return false;
}

void ServoDirRun::SetChecked(int i, bool checked) {
    // An unchanged value sends no signal, so a view that sets its box from rowChanged and reports
    // back here does not start a loop.
    if (i < 0 || i >= 24 || mRows[i].checked == checked) return;
    mRows[i].checked = checked;
    emit rowChanged(i);
}

void ServoDirRun::setProgressShown(bool shown) {
    mProgressShown = shown;
    emit progressChanged(mStepValue, mStepMax, shown);
}

// This also shows the bar, so calling it after READ_FINISH would bring the hidden bar back.
void ServoDirRun::IncPrg() {
    ++mStepValue;
    setProgressShown(true);
}

// mPendingStart is -1 for none, 0 for a write and 1 for a read; a further request during the wait
// replaces the earlier one.
void ServoDirRun::DIR_READWRITE_FROM_SERVO(bool reading) {
    if (Running() && mAwaiting) {
        // The answer to the command under way would be taken for the new
        // run's first one: the new run waits for it and drops it.
        mPendingStart = reading ? 1 : 0;
        return;
    }
    start(reading);
}

void ServoDirRun::start(bool reading) {
    // The first command goes out before anything changes, so a start that
    // the link refuses leaves the rows, the bar and the port as they were.
    const QByteArray first = reading ? QByteArray::fromHex("FAFAFAFA") : cF70000 + idByte(mTStart);
    const QString refusal = mLink.Send(first);
    if (!refusal.isEmpty()) {
        mAwaiting = false;
        if (Running()) READ_FINISH(refusal);
        else emit message(refusal);
        return;
    }
    ++mSends;
    mAwaiting = true;
    mReading = reading;
    mChk = 0;
    mPendingStart = -1;
    mUnanswered = 0;
    mFailedRows = 0;
    mStepValue = 0;
    mStepMax = reading ? 48 : 24;
    mTargets = mTEnd - mTStart + 1;
    mDataReaded = true;
    mNum = mTStart;
    // A write run starts at the open command of its first servo.
    mCmd = reading ? kStop : kOpen;
    setProgressShown(true);
    mTimer.start();
}

// False means that READ_FINISH has already ended the run, so the caller must return without
// stepping it further.
bool ServoDirRun::send(const QByteArray& bytes) {
    const QString refusal = mLink.Send(bytes);
    if (!refusal.isEmpty()) {
        mAwaiting = false;
        READ_FINISH(refusal);
        return false;
    }
    ++mSends;
    mAwaiting = true;
    return true;
}

void ServoDirRun::sendOpen() { send(cF70000 + idByte(mNum)); }

void ServoDirRun::sendFlagCommand() {
    if (mReading) {
        send(cF11B00 + idByte(mNum));
    } else {
        // The box as it stands now: the user may have changed it meanwhile.
        const char f = char(mRows[mNum].checked ? kForward : kReverse);
        send(cF21B + QByteArray(1, f) + idByte(mNum));
    }
}

void ServoDirRun::ReadWriteTimer_Action() {
    if (!Running()) return;
    quint8 r = 0;
    QString text;
    const ServoBusLink::Answer a = mLink.TakeAnswer(&r, &text);
    if (a == ServoBusLink::Answer::None) return;
    mAwaiting = false;
    // Handled before a waiting start, so a failed link drops that start too, through READ_FINISH.
    if (a == ServoBusLink::Answer::Failed) {
        READ_FINISH(text);
        return;
    }
    if (mPendingStart >= 0) {
        start(mPendingStart == 1);
        return;
    }
    handle(a == ServoBusLink::Answer::Byte, r, text);
}

void ServoDirRun::handle(bool answered, quint8 r, const QString& noAnswer) {
    if (mCmd == kStop || mCmd == kFirst) {
        // Any byte counts as an answer here, and a single silence is passed over.
        if (!answered && ++mUnanswered >= 2) {
            // Neither command was answered: no controller is listening.
            READ_FINISH(noAnswer);
            return;
        }
        if (mCmd == kStop) {
            mCmd = kFirst;
            if (!send(cD00000 + idByte(mNum))) return;
        } else {
            mCmd = kOpen;
            sendOpen();
            if (!Running()) return;
        }
        IncPrg();
        return;
    }
    if (mCmd == kOpen) {
        // Only a busy byte repeats the open, with kOpenLimit sends at most: at a limit of 3 the
        // third busy answer makes the servo count as absent. Silence counts so at once.
        if (answered && r == kBusy && ++mChk < kOpenLimit) {
            sendOpen();
            return;
        }
        const bool present = answered && r == kPresent;
        Row& row = mRows[mNum];
        if (mReading) {
            row.boxEnabled = present;
            emit rowChanged(mNum);
        }
        if (present && mReading) {
            mChk = 0;
            mCmd = kReadDir;
            sendFlagCommand();
            if (Running()) IncPrg();
            return;
        }
        if (present) {
            if (row.checked != mSet[mNum]) {
                mChk = 0;  // the write gets its own full count of sends
                mCmd = kWriteDir;
                sendFlagCommand();
                if (Running()) IncPrg();
                return;
            }
            if (!ReadNextServo()) IncPrg();
            return;
        }
        // Has to come before RnumError, whose rowChanged then shows the restored box.
        if (row.checked != mSet[mNum]) row.checked = mSet[mNum];  // a change to an absent servo is dropped
        RnumError();
        if (!ReadNextServo()) IncPrg();
        return;
    }
    if (mCmd == kReadDir || mCmd == kWriteDir) {
        // Silence and a wrong byte are both tried again here, unlike at the open. The count is
        // compared before it is raised, so a flag command goes out up to kFlagLimit + 2 times: at
        // a limit of 3, bad answers at counts 0..3 send again and the one at 4 fails the row.
        const bool good = answered && (mReading ? (r == kReverse || r == kForward) : r == kAccepted);
        if (good) {
            mChk = 0;
            if (mReading) {
                RnumColor(r == kForward);
            } else {
                mSet[mNum] = mRows[mNum].checked;
                RnumColor(mRows[mNum].checked);
            }
        } else if (mChk > kFlagLimit) {
            mChk = 0;
            RnumError();
        } else {
            ++mChk;
            sendFlagCommand();
            return;
        }
        if (!ReadNextServo()) IncPrg();
        return;
    }
    IncPrg();
}

// True means the run is over, because the last target is done or the open was refused; callers
// step the bar only on false.
bool ServoDirRun::ReadNextServo() {
    mChk = 0;
    ++mNum;
    if (mNum > mTEnd) {
        READ_FINISH();
        return true;
    }
    mCmd = kOpen;
    sendOpen();
    return !Running();
}

// The flag goes into both the box and mSet, so the row has no unwritten change afterwards. The
// first row to get here also enables writing, and mHasRead keeps later rows from announcing it
// again.
void ServoDirRun::RnumColor(bool flag) {
    Row& row = mRows[mNum];
    row.state = RowState::Known;
    row.color = flag ? NumberColor::Blue : NumberColor::Red;
    row.boxEnabled = true;
    row.numberEnabled = true;
    row.checked = flag;
    mSet[mNum] = flag;
    emit rowChanged(mNum);
    if (!mHasRead) {
        mHasRead = true;
        emit writeEnabledChanged(true);
    }
}

void ServoDirRun::RnumError() {
    Row& row = mRows[mNum];
    row.state = RowState::Failed;
    row.boxEnabled = false;
    row.numberEnabled = false;
    row.color = NumberColor::Black;
    ++mFailedRows;
    emit rowChanged(mNum);
}

void ServoDirRun::READ_FINISH(const QString& failure) {
    // The run is closed before the first signal goes out, so listeners find it ended.
    mCmd.clear();
    mTimer.stop();
    mAwaiting = false;
    mPendingStart = -1;
    mStepValue = 0;
    mStepMax = 0;
    setProgressShown(false);
    QString text = failure;
    if (text.isEmpty()) {
        text = KV7_TEXT("ZeroWindow.k完了", "Finish...");
        if (mFailedRows > 0)
            text += QLatin1Char(' ') + KV7_TEXT("ServoProgramWindow.kNoAnswerCount",
                                                "%1 of %2 servos gave no usable answer.")
                                           .arg(mFailedRows)
                                           .arg(mTargets);
    }
    emit message(text);
    // The palette's buttons come back; a kept connection stays open.
    mLink.Release();
    // Sent after Release, so that a run started by a listener does not have its link released
    // under it.
    emit runEnded();
}

// Ends a run without a message or runEnded, and releases the link even when no run was on. Rows
// keep the state they had reached.
void ServoDirRun::Stop() {
    mTimer.stop();
    const bool wasRunning = Running();
    mCmd.clear();
    mAwaiting = false;
    mPendingStart = -1;
    if (wasRunning) {
        mStepValue = 0;
        mStepMax = 0;
        setProgressShown(false);
    }
    mLink.Release();
}

}  // namespace servosetup
