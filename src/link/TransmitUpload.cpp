// The command engine: program upload and delete, wired and wireless. The
// first reply must echo the command byte (EC, F1; the engine checks it);
// after it any reply paces the next write: controllers have answered a block
// with its sum and with ACK, and what others answer is not known, so only a
// missing reply or a lost line fails an upload once it has begun.
#include "link/TransmitEngine.h"

#include "app/core/dazaRorirUtil.h"
#include "link/LinkBytes.h"
#include "link/TransmitNames.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

using namespace dazaRorirUtil;
using namespace transmit;

// ---------------------------------------------------------------------------
// Upload and delete

void TransmitEngine::Receive_TRANSMITION(const QByteArray&) {
    switch (mZelStep) {
    case 0:
        if (Change_BARDRATE()) return;
        setRate(kHighRate);
        SetMsg(KV7_TEXT("TransmitWindow.kプログラム転送", "Sending Program...") + QString::number(LineRate()) +
               QStringLiteral(" baud"));
        mStackCheckType = 2;  // nothing of an upload is ever sent twice
        mZelStep = 1;
        writeOut(IntToChrLow(mDataSize));
        break;
    case 1: mZelStep = 2; writeOut(IntToChrHigh(mDataSize)); break;
    case 2: mZelStep = 3; writeOut(QByteArrayLiteral("?")); break;
    case 3: {
        const QByteArray block = MakeSendData129(mWriteData.left(kUploadBlockData));
        mWriteData.remove(0, kUploadBlockData);
        ++mBlockNo;
        mBlockAnswered = false;
        if (!mWriteData.isEmpty()) {
            writeOut(block + QByteArrayLiteral("?"));
        } else {
            mZelStep = 4;
            writeOut(block);
        }
        break;
    }
    default:
        mBlockAnswered = true;
        if (Change_BARDRATE()) return;
        setRate(kLowRate);
        mCntCmd = 0;
        mCloseTransmitTimer.start();
    }
}

void TransmitEngine::Receive_Wireless_TRANSMITION(const QByteArray&) {
    switch (mZelStep) {
    case 0: mZelStep = 1; writeOut(IntToChrLow(0x0E)); break;
    case 1: mZelStep = 2; writeOut(IntToChrLow(mDataSize)); break;
    case 2: mZelStep = 3; writeOut(IntToChrHigh(mDataSize)); break;
    case 3: {
        const QByteArray chunk = mWriteData.left(mWirelessChunk);
        mWriteData.remove(0, mWirelessChunk);
        ++mBlockNo;
        mBlockAnswered = false;
        if (mWriteData.isEmpty()) mZelStep = 4;
        writeOut(chunk);
        break;
    }
    default:
        mBlockAnswered = true;
        mCntCmd = 0;
        mCloseTransmitTimer.start();
    }
}

// An upload or delete broken off once a block has gone out: the controller
// has begun to overwrite its program.
QString TransmitEngine::uploadFailure(const QString& what) const {
    const bool erase = mZelCmd == kDelete || mZelCmd == kWirelessPrefix + kDelete;
    return (erase ? KV7_TEXT("TransmitWindow.kDeleteFailed", "The delete failed: ")
                  : KV7_TEXT("TransmitWindow.kUploadFailed", "The upload failed: ")) +
           what + QStringLiteral(" ") +
           KV7_TEXT("TransmitWindow.kMayBeIncomplete", "The program in the controller may be incomplete.");
}

void TransmitEngine::CloseTransmitTimer_Action() {
    finishExchange(true, QString());
    setRate(kLowRate);
    RbPortClose(false);
}
