// The command engine: the request/reply exchanges: memory, servo and
// status commands, the controller information, the borrowed terminal
// connection and the program read-back.
#include "link/TransmitEngine.h"

#include "app/core/dazaRorirUtil.h"
#include "link/LinkBytes.h"
#include "link/TransmitNames.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

using namespace dazaRorirUtil;
using namespace transmit;

namespace {

// The number at the start of `field` as a whole number (0 when there is none).
int leadingNumber(const QString& field) {
    // The scan takes an optional sign, then digits and dots, and the cast drops the fraction
    // toward zero: "12.7abc" gives 12 and "-3.9" gives -3. A lone sign or an empty field does not
    // convert and gives 0.
    const QString f = field.trimmed();
    int i = 0;
    if (i < f.size() && (f[i] == QLatin1Char('+') || f[i] == QLatin1Char('-'))) ++i;
    while (i < f.size() && (f[i].isDigit() || f[i] == QLatin1Char('.'))) ++i;
    bool ok = false;
    const double v = f.left(i).toDouble(&ok);
    return ok ? static_cast<int>(v) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Builders

quint64 TransmitEngine::Cmd_SRAM_READ(int address, int count) {
    // A read hands over data as well, one byte for each address, because memoryReadWrite runs the
    // same steps for reads and writes and puts out one data byte per address.
    return RbCmdSend(cSRAM_READ, NewString(count), address);
}

quint64 TransmitEngine::Cmd_INTROM_READ(int address, int count) {
    return RbCmdSend(cINTROM_READ, NewString(count), address);
}

quint64 TransmitEngine::Cmd_EXTROM_READ(int address, int count) {
    return RbCmdSend(cEXTROM_READ, NewString(count), address);
}

quint64 TransmitEngine::Cmd_SRAM_WRITE(int address, const QByteArray& data) {
    return RbCmdSend(cSRAM_WRITE, data, address);
}

quint64 TransmitEngine::Cmd_INTROM_WRITE(int address, const QByteArray& data) {
    return RbCmdSend(cINTROM_WRITE, data, address);
}

quint64 TransmitEngine::Cmd_EXTROM_WRITE(int address, const QByteArray& data) {
    return RbCmdSend(cEXTROM_WRITE, data, address);
}

quint64 TransmitEngine::statusCommand(const QByteArray& bytes) { return RbCmdSend(kStatusCommand, bytes); }

quint64 TransmitEngine::Cmd_IsMOVING() { return statusCommand(IntToChrLow(0xB0) + IntToChrLow(0)); }
quint64 TransmitEngine::Cmd_PTP_SET(bool on) {
    return statusCommand(IntToChrLow(0xB1) + IntToChrLow(on ? 1 : 0));
}

quint64 TransmitEngine::Cmd_SPEED(int speed) { return statusCommand(IntToChrLow(0xB2) + IntToChrLow(speed)); }
quint64 TransmitEngine::Cmd_SERVO_POS_GET(int servo) {
    return statusCommand(IntToChrLow(0xD2) + IntToChrLow(servo) + IntToChrLow(0));
}

quint64 TransmitEngine::Cmd_SERVO_POS_GET_GROUP(int group) {
    // The group is added to the code 0xD3 below, so this range keeps the code between 0xD3 and
    // 0xDB.
    if (group < 0 || group > 8)
        return refuse(KV7_TEXT("TransmitWindow.kNoSuchGroup", "There is no servo group %1.").arg(group));
    // Groups 0 to 3 get 8 data bytes and groups 4 to 8 get 6. Group 2 sends 0xD5 with 8 bytes
    // after it, group 8 sends 0xDB with 6.
    return statusCommand(IntToChrLow(0xD3 + group) + NewString(group <= 3 ? 8 : 6));
}

quint64 TransmitEngine::Cmd_SERVO_POS_SET(int servo, int position) {
    return statusCommand(IntToChrLow(0xE6) + IntToChrLow(servo) + IntToChrLow(position));
}

quint64 TransmitEngine::Cmd_SERVO_POS_SET(int first, int count, const QString& positions) {
    // Exactly count servos are addressed, whatever the list holds: surplus fields are ignored and
    // missing ones count as position 0. With first 3, count 2 and positions "90" the bytes are E7
    // 03 E6 03 5A, then E7 04 E6 04 00.
    const QStringList fields = positions.split(QLatin1Char(','));
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        const int servo = first + i;
        const int p = i < fields.size() ? leadingNumber(fields[i]) : 0;
        bytes += IntToChrLow(0xE7) + IntToChrLow(servo);  // servo on
        bytes += IntToChrLow(0xE6) + IntToChrLow(servo) + IntToChrLow(p);
    }
    return statusCommand(bytes);
}

quint64 TransmitEngine::Cmd_SERVO_SET(int servo, bool on) {
    return statusCommand(IntToChrLow(on ? 0xE7 : 0xE8) + IntToChrLow(servo));
}

quint64 TransmitEngine::Cmd_SPEED_V(int speed) {
    return statusCommand(IntToChrLow(0xE9) + IntToChrLow(speed));
}

quint64 TransmitEngine::Cmd_Excute(const QByteArray& bytes, bool closeAfter) {
    // The close flag belongs to this command only: a start takes it, a
    // refusal clears it, so it is never left over for the next command.
    mAllowClose = closeAfter;
    return RbCmdSend(kStatusCommand, bytes);
}

quint64 TransmitEngine::Cmd_DirectValue(int key, bool closeAfter) {
    // Only the low byte counts, so 300 becomes 44 and goes out as a single byte.
    key &= 0xFF;
    // Keys from 128 up need the 0xFF prefix, and they ask for the close whatever closeAfter says:
    // key 200 goes out as FF C8.
    if (key > 127) return Cmd_Excute(IntToChrLow(0xFF) + IntToChrLow(key), true);
    return Cmd_Excute(IntToChrLow(key), closeAfter);
}

// ---------------------------------------------------------------------------
// Controller information: six information bytes, the checksum in SRAM and the
// stored program's info block.

void TransmitEngine::Receive_CONTROLER_INFORMATION(const QByteArray& reply) {
    // The reply at step 0 only acknowledges the command and is not stored. Steps 1 to 5 store and
    // echo five information bytes; the sixth arrives at step 6 and is stored without an echo,
    // since the checksum read follows at once.
    if (mZelStep == 0) {
        mZelStep = 1;
        writeOut(IntToChrLow(0));
    } else if (mZelStep <= 5) {
        mInfoCtrlr += reply;
        ++mZelStep;
        writeOut(reply);  // the controller wants its byte back
    } else {
        mInfoCtrlr += reply;
        mInfoChecksum.clear();
        mZelStep = 0;
        mZelAddr = kChecksumFirst;
        // From here on mZelCmd names the stage and is not the byte sent, so the later stages write
        // cSRAM_READ or cEXTROM_READ themselves rather than mZelCmd.
        mZelCmd = kSramChecksum;
        writeOut(cSRAM_READ);
    }
}

// Steps 0 to 2 of reading one byte: address low, address high, 00. False at
// step 3, whose reply is the byte read.
bool TransmitEngine::readAddressStep() {
    switch (mZelStep) {
    // Address 1266 (0x04F2) goes out as F2, then 04. The step is set before each write because a
    // failed write ends the command inside the call; setting it afterwards would overwrite the
    // ended state.
    case 0: mZelStep = 1; writeOut(IntToChrLow(mZelAddr)); return true;
    case 1: mZelStep = 2; writeOut(IntToChrHigh(mZelAddr)); return true;
    case 2: mZelStep = 3; writeOut(IntToChrLow(0)); return true;
    default: return false;
    }
}

void TransmitEngine::Receive_SRAM_CHECKSUM(const QByteArray& reply) {
    if (readAddressStep()) return;
    // One byte takes four replies: three are used up by readAddressStep and the fourth lands here.
    // The stage runs for addresses 1266 and 1267, and at 1268 it hands over to the program
    // information.
    mInfoChecksum += reply;
    ++mZelAddr;
    mZelStep = 0;
    if (mZelAddr <= kChecksumLast) {
        writeOut(cSRAM_READ);
        return;
    }
    mInfoProg.clear();
    mZelAddr = 0;
    mZelCmd = kProgramInformation;
    writeOut(cEXTROM_READ);
}

void TransmitEngine::Receive_PROGRAM_INFORMATION(const QByteArray& reply) {
    if (readAddressStep()) return;
    // Addresses 0 to 15 are collected, 16 bytes in all, each with its own cEXTROM_READ.
    mInfoProg += reply;
    ++mZelAddr;
    mZelStep = 0;
    if (mZelAddr <= kProgramInfoLast) {
        writeOut(cEXTROM_READ);
        return;
    }
    // The total is 1 + 6 + 4 * 2 + 4 * 16 = 79 replies.
    setProgress(kInformationReplies, kInformationReplies);  // the last reply is in
    // The success is recorded before RbPortClose runs, because stopExchange settles a command that
    // is still open as ended too early. The callback gets its data before the clean-up and while
    // the port has not yet been closed here.
    finishExchange(true, QString());
    if (mOnControllerInformation) mOnControllerInformation(mInfoCtrlr, mInfoChecksum, mInfoProg);
    InitPrg(false);
    RbPortClose(false);
}

// ---------------------------------------------------------------------------
// Memory exchanges: every byte is a complete exchange of its own.

void TransmitEngine::memoryReadWrite(const QByteArray& reply) {
    switch (mZelStep) {
    case 0: mZelStep = 1; writeOut(IntToChrLow(mZelAddr)); break;
    case 1: mZelStep = 2; writeOut(IntToChrHigh(mZelAddr)); break;
    case 2:
        mZelStep = 3;
        // The byte is kept in mByteData after it leaves mWriteData, so that memoryEndTest can put
        // it back when the address has to be read again.
        mByteData = mWriteData.left(1);
        mWriteData.remove(0, 1);
        writeOut(mByteData);
        break;
    default: memoryEndTest(reply);
    }
}

void TransmitEngine::Receive_ROM_WRITE(const QByteArray& reply) {
    switch (mZelStep) {
    // A ROM write has two steps more than memoryReadWrite: this extra byte, which depends on the
    // memory written, and a second sending of the data byte.
    case 0: mZelStep = 1; writeOut(IntToChrLow(mZelCmd == cEXTROM_WRITE ? 0x0B : 0x4B)); break;
    case 1: mZelStep = 2; writeOut(IntToChrLow(mZelAddr)); break;
    case 2: mZelStep = 3; writeOut(IntToChrHigh(mZelAddr)); break;
    // The data byte stays in mWriteData here, because step 4 sends the same byte again and only
    // then removes it.
    case 3: mZelStep = 4; writeOut(mWriteData.left(1)); break;
    case 4:
        mZelStep = 5;
        writeOut(mWriteData.left(1));
        mWriteData.remove(0, 1);
        break;
    default: memoryEndTest(reply);
    }
}

void TransmitEngine::memoryEndTest(const QByteArray& reply) {
    if (mByteResent && isMemoryRead(mZelCmd)) {
        // The controller may have taken the resent byte as the next field:
        // the address is read again, and only a clean exchange counts.
        mByteResent = false;
        // mRereads counts repeats of one address, since a clean exchange sets it back to 0. With a
        // limit of 3, three repeats are made and the fourth attempt fails the command.
        if (++mRereads > mRetryLimit) {
            fail(noReplyFailure(), true);
            return;
        }
        emit diagnostic(QStringLiteral("address %1 read again after a byte was sent again").arg(mZelAddr));
        // Without the byte put back, mWriteData would run out one address before the end of the
        // range.
        mWriteData.prepend(mByteData);
        mZelStep = 0;
        writeOut(mZelCmd);
        return;
    }
    mRereads = 0;
    mReadData += reply;
    // mDataSize is compared as the last address, not as a count: a read of 2 bytes from address 14
    // ends at 15.
    if (mZelAddr >= mDataSize) {
        InitPrg(true);
        // Marked finished before the port may close, or the close would settle the command as
        // ended early.
        markFinished();
        if (mCloseAtEnd) RbPortClose(false);
        return;
    }
    ++mZelAddr;
    mZelStep = 0;
    writeOut(mZelCmd);
}

void TransmitEngine::statusReply(const QByteArray& reply) {
    mReadData += reply;
    // Each reply releases one more byte of mWriteData; the reply that finds it empty is the last
    // one and ends the command.
    if (mWriteData.isEmpty()) {
        mSerialBackUpTimer.stop();
        InitPrg(true);
        markFinished();
        if (mCloseAtEnd) RbPortClose(false);
        return;  // the last reply counts no step
    }
    const QByteArray next = mWriteData.left(1);
    mWriteData.remove(0, 1);
    // The timer is started afresh for each byte and before the write: a failed write ends the
    // command, and a start after that would leave the timer running with no command.
    mSerialBackUpTimer.start();
    writeOut(next);
    if (!mZelCmd.isEmpty()) progressStep();  // a failed write has ended the command
}

// ---------------------------------------------------------------------------
// Borrowed connection

bool TransmitEngine::BorrowForTerminal(TerminalReceiver receiver) {
    // The terminal never opens the port itself; it needs one that is open and idle.
    if (IsBusy() || !mZelOpen) return false;
    // Terminal traffic has no reply to wait for, so a reply timer still running must not end the
    // loan. The loan lasts until RbPortClose, which clears both the receiver and mZelCmd.
    mReplyTimer.stop();
    mFrame = Frame::None;
    mZelCmd = kTerminal;
    mTTW = std::move(receiver);
    return true;
}

bool TransmitEngine::TerminalWrite(const QByteArray& bytes) {
    // Once the loan has ended mZelCmd is no longer kTerminal, so a late write from the terminal is
    // refused and cannot mix with another command.
    if (mZelCmd != kTerminal || !mZelOpen) return false;
    return mLink->write(bytes) && mLink->waitUntilSent(true);
}

bool TransmitEngine::AddBorrower() {
    if (!mZelOpen) return false;
    ++mBorrowers;
    emit forceCloseVisibleChanged(true);
    return true;
}

void TransmitEngine::ReleaseBorrower() {
    // A close of the port sets the count to 0 at once, so borrowers that release afterwards are
    // ignored instead of driving it negative.
    if (mBorrowers == 0) return;
    // With two borrowers the first release leaves the port alone and the second closes it, unless
    // the settings keep the connection open.
    if (--mBorrowers == 0) RbPortClose(false);
}

// ---------------------------------------------------------------------------
// Program read-back

void TransmitEngine::MyCmd_GET_PROGRAM_CODE() {
    platform::Beep();
    const int answer = MsgDlg(
        2, KV7_TEXT("TransmitWindow.k開始", "Start"), KV7_TEXT("TransmitWindow.kキャンセル", "Cancel"), QString(),
        KV7_TEXT("TransmitWindow.kコントローラーに転送されているプログラムをコンピュータに読込みます",
                 "The program being forwarded by the controller is read to the computer. \r"),
        KV7_TEXT("TransmitWindow.k読込みには少々時間がかかります宜しいですか",
                 "It takes time to read a little. Is it good?"),
        KV7_TEXT("TransmitWindow.kプログラムの読込み", "Read Program"));
    if (answer == 0) return;
    // Tested after the box, so that a command begun while the box was open is noticed too.
    if (IsBusy()) {
        refuse(busyMessage());
        emit readBackEnded(false, busyMessage());
        return;
    }
    mDirCmd = kGetProgramCode;
    // Step 0 waits for the stored length and step 1 for the program itself. mDirId is the command
    // that DirectCommandTimer_Action watches in either step.
    mDirStep = 0;
    mDirId = Get_PROGRAM_SIZE();
    mDirectCommandTimer.start();
}

quint64 TransmitEngine::Get_PROGRAM_SIZE() {
    return Cmd_EXTROM_READ(kProgramLengthAddress, 2);
}

quint64 TransmitEngine::Get_PROGRAM_CODE(int size) {
    SetMsg(KV7_TEXT("TransmitWindow.kプログラムを読込み中", "Reading Program..."));
    // Kept for the final check, which compares it with both the bytes received and the length
    // inside the block.
    mDirExpected = size;
    return Cmd_EXTROM_READ(0, size);
}

void TransmitEngine::failReadBack(const QString& message) {
    platform::Beep();
    emit diagnostic(message);
    // If another command has started since, mZelId differs and closing the port would end that
    // command.
    if (mZelId == mDirId) RbPortClose(false);
    // Set after the close, whose own connection text would otherwise replace it.
    SetMsg(message);
    emit readBackEnded(false, message);
}

void TransmitEngine::DirectCommandTimer_Action() {
    if (mDirCmd != kGetProgramCode) return;
    const ExchangeState state = State(mDirId);
    if (state == ExchangeState::Failed) {
        // A port that would not open has had its box already; the status
        // line still says why.
        const bool shown = FailureShown(mDirId);
        if (shown) SetMsg(FailureMessage(mDirId));
        // An empty text with false tells the listener that the failure has been shown already.
        emit readBackEnded(false, shown ? QString() : FailureMessage(mDirId));
        return;
    }
    if (state != ExchangeState::Finished) {
        // Each look arms the next one, so a return without this start ends the watching.
        mDirectCommandTimer.start();
        return;
    }
    QByteArray data;
    if (!TakeReadData(mDirId, &data)) {
        failReadBack(KV7_TEXT("TransmitWindow.kReadBackLost", "The program read was interrupted."));
        return;
    }
    if (mDirStep == 0) {
        if (data.size() != 2) {
            failReadBack(KV7_TEXT("TransmitWindow.kBadLength", "The controller sent a wrong program length."));
            return;
        }
        // Low byte first: 34 12 gives 52 + 256 * 18 = 4660. The casts matter where char is signed,
        // as 0x90 would otherwise count as -112 instead of 144.
        const int length = static_cast<quint8>(data[0]) + 256 * static_cast<quint8>(data[1]);
        // A length below the info block cannot describe a program, and stopping here also avoids a
        // read of zero bytes.
        if (length < kProgramInfoSize) {
            failReadBack(KV7_TEXT("TransmitWindow.kNoProgram",
                                  "The controller holds no program (its stored length is %1 bytes).")
                             .arg(length));
            return;
        }
        // The second read is watched by the same timer, now under the new id.
        mDirStep = 1;
        mDirId = Get_PROGRAM_CODE(length);
        mDirectCommandTimer.start();
        return;
    }
    // The read must be the whole block, and the block's own length field
    // must agree with the length that was read first.
    const bool whole = data.size() == mDirExpected && data.size() >= kProgramInfoSize &&
                       static_cast<quint8>(data[14]) + 256 * static_cast<quint8>(data[15]) == mDirExpected;
    if (!whole) {
        failReadBack(KV7_TEXT("TransmitWindow.kBadProgram",
                              "The program read from the controller is incomplete or damaged."));
        return;
    }
    // The exchange is over before the callback runs, so the receiver may start a command without
    // this close ending it. The bytes are in a local and outlive the close.
    RbPortClose(false);
    if (mOnProgramRead) mOnProgramRead(data);
    emit readBackEnded(true, QString());
}
