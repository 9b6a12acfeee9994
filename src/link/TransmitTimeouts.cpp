// The command engine: replies that do not come (time-outs, the stalled
// memory read pushed on) and a line that fails.
#include "link/TransmitEngine.h"

#include "app/core/dazaRorirUtil.h"
#include "link/LinkBytes.h"
#include "link/TransmitNames.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

using namespace dazaRorirUtil;
using namespace transmit;

// The command as the user knows it, for messages: never its wire name.
QString TransmitEngine::commandTitle() const {
    // A wireless command is the prefix followed by the same command bytes, so cutting the prefix
    // gives both forms one title. Each test below is a whole-value comparison; a command matching
    // none of them gets the plain word "command".
    const QByteArray c = mZelCmd.startsWith(kWirelessPrefix) ? mZelCmd.mid(kWirelessPrefix.size()) : mZelCmd;
    if (c == cSRAM_READ) return KV7_TEXT("TransmitWindow.kCmdSramRead", "SRAM read");
    if (c == cSRAM_WRITE) return KV7_TEXT("TransmitWindow.kCmdSramWrite", "SRAM write");
    if (c == cINTROM_READ) return KV7_TEXT("TransmitWindow.kCmdIntRomRead", "internal EEPROM read");
    if (c == cINTROM_WRITE) return KV7_TEXT("TransmitWindow.kCmdIntRomWrite", "internal EEPROM write");
    if (c == cEXTROM_READ) return KV7_TEXT("TransmitWindow.kCmdExtRomRead", "external EEPROM read");
    if (c == cEXTROM_WRITE) return KV7_TEXT("TransmitWindow.kCmdExtRomWrite", "external EEPROM write");
    if (c == kInformation || c == kSramChecksum || c == kProgramInformation)
        return KV7_TEXT("TransmitWindow.kCmdInformation", "controller information request");
    if (c == kTransmition) return KV7_TEXT("TransmitWindow.kCmdUpload", "program upload");
    if (c == kDelete) return KV7_TEXT("TransmitWindow.kCmdDelete", "program delete");
    if (c == kRun) return KV7_TEXT("TransmitWindow.kCmdRun", "run command");
    if (c == kStop) return KV7_TEXT("TransmitWindow.kCmdStop", "stop command");
    if (c == kReset) return KV7_TEXT("TransmitWindow.kCmdReset", "reset command");
    if (c == kBreak) return KV7_TEXT("TransmitWindow.kCmdBreak", "break command");
    if (c == kStatusCommand) return KV7_TEXT("TransmitWindow.kCmdDirect", "direct command");
    if (c == kSendString) return KV7_TEXT("TransmitWindow.kCmdServo", "servo command");
    return KV7_TEXT("TransmitWindow.kCmdOther", "command");
}

QString TransmitEngine::noReplyMessage() const {
    return KV7_TEXT("TransmitWindow.kNoReplyTo", "The controller does not answer the %1.").arg(commandTitle());
}

QString TransmitEngine::noReplyFailure() {
    // A user who asked to read servo positions or the program back knows
    // nothing of the commands and memory reads that is made of: the Log
    // keeps which one went unanswered.
    if (const QString task = mResults.value(mZelId).task; !task.isEmpty()) {
        // The user sees only the task below, so this diagnostic is the one place that names the
        // command itself.
        emit diagnostic(noReplyMessage());
        return KV7_TEXT("TransmitWindow.kStoppedWhile", "The controller stopped answering while %1.").arg(task);
    }
    // The read-back wording needs both conditions: the read-back command, and the current exchange
    // being the very one it was started as. Another exchange failing meanwhile gets the plain
    // message.
    if (mDirCmd != kGetProgramCode || mZelId != mDirId) return noReplyMessage();
    emit diagnostic(noReplyMessage());
    return KV7_TEXT("TransmitWindow.kReadBackStopped",
                    "The controller stopped answering while the program was read back.");
}

// Sorts a missing reply into cases, and their order matters: the string command first, then
// nothing awaited, then a memory read byte that may go out again. What is left is a failure,
// worded by how far the exchange had come.
void TransmitEngine::onReplyTimeout() {
    // Judged by the exchange state and handled before the mFrame test, so a string command's
    // time-out ends it even when no frame is awaited.
    if (mZelCmd == kSendString && State(mZelId) == ExchangeState::Running) {
        const QString message = noReplyMessage();
        // In quiet mode the exchange still ends unsuccessfully with its message, but without going
        // through fail().
        if (mQuietStringTimeout) {
            finishExchange(false, message);
            return;
        }
        fail(message, true);
        return;
    }
    // With no command or no awaited frame, the time-out has nothing left to fail and is ignored.
    if (mZelCmd.isEmpty() || mFrame == Frame::None) return;
    // Only a memory read waiting on a single written byte is repeated. An upload sets
    // mStackCheckType to 2 and so never gets in here. With mRetryLimit at 3, the resends are
    // reported as 1 of 3 to 3 of 3, and the fourth time-out falls through to the failure.
    if (mStackCheckType == 1 && isMemoryRead(mZelCmd) && mLastWrite.size() == 1 && mRetries < mRetryLimit) {
        emit diagnostic(QStringLiteral("no reply, %1 sent again (%2 of %3)")
                            .arg(HexStr(mLastWrite))
                            .arg(mRetries + 1)
                            .arg(mRetryLimit));
        // The counter goes up inside resendLast(), which is why the diagnostic above adds 1
        // itself.
        resendLast();
        return;
    }
    QString message;
    if (mFrame == Frame::ModemLine) {
        message = KV7_TEXT("TransmitWindow.kNoModemReply", "The BlueSMiRF modem does not answer.");
        // Past the first block the program may already be partly overwritten, so the modem's
        // silence is also worded as an upload failure.
        if (mBlockNo > 0) message = uploadFailure(message);
    } else if (mBlockNo > 0 && !mBlockAnswered) {
        // mBlockAnswered stays false from the first block until the reply to the last one, so a
        // silence after any block names the block most recently written.
        message = uploadFailure(KV7_TEXT("TransmitWindow.kNoBlockReply", "the controller did not answer block %1 of %2.")
                                    .arg(mBlockNo)
                                    .arg(mBlockCount));
    } else {
        message = noReplyFailure();
    }
    fail(message, true);
}

// Pushes a stalled memory read on by repeating its byte. The received bytes are not used. It
// shares mRetries with onReplyTimeout(), so resends from both paths count towards one limit, and
// reaching that limit fails the exchange here.
void TransmitEngine::Receive_RAM_READWRITE(const QByteArray&) {
    if (!isMemoryRead(mZelCmd) || mFrame == Frame::None || mLastWrite.size() != 1) return;
    if (mRetries >= mRetryLimit) {
        fail(noReplyFailure(), true);
        return;
    }
    resendLast();
}

void TransmitEngine::resendLast() {
    ++mRetries;
    // Whether the byte or its reply was lost cannot be told apart: the byte
    // read in this exchange is not trusted, the address is read once more.
    mByteResent = true;
    // The awaited frame is passed on unchanged, so the repeated byte expects the same kind of
    // reply as the first one.
    writeOut(mLastWrite, mFrame);
}

// A line failure either fails the running exchange or, when none runs, is reported directly. Both
// paths end in one lineLost signal, sent after the failure has been dealt with.
void TransmitEngine::onLineFailed(const QString& detail) {
    emit diagnostic(QStringLiteral("line failed: ") + detail);
    const QString message = KV7_TEXT("TransmitWindow.kエラーが起きました", "Error...") + QStringLiteral(" ") +
                            KV7_TEXT("TransmitWindow.kLineLost", "The connection to the controller was lost.");
    if (!mZelCmd.isEmpty() && State(mZelId) == ExchangeState::Running) {
        // A block is still unanswered, so the text must say which one and warn that the program
        // may be incomplete.
        if (mBlockNo > 0 && !mBlockAnswered)
            fail(uploadFailure(KV7_TEXT("TransmitWindow.kLineLostAtBlock",
                                        "the connection to the controller was lost at block %1 of %2.")
                                   .arg(mBlockNo)
                                   .arg(mBlockCount)));
        else
            fail(message);
        // The text is looked up by exchange id after fail() has run, because the block case above
        // words it differently from message.
        emit lineLost(FailureMessage(mZelId));
        return;
    }
    // No exchange is there to carry the failure, so the beep, the port closing and the status
    // message are done here.
    platform::Beep();
    RbPortClose(true);
    SetMsg(message);
    emit lineLost(message);
}
