#include "link/tools/TestSession.h"

#include "app/core/ControllerPalette.h"
#include "app/core/dazaRorirUtil.h"
#include "link/TransmitEngine.h"
#include "link/tools/TestCommands.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

namespace linktools {

namespace {
const QString kHexCmd = QStringLiteral("HEXCMD");
const QString kMoveMotor = QStringLiteral("MOVE_MOTOR");
const QString kGetMoter = QStringLiteral("Get_MOTER");
}  // namespace

TestSession::TestSession(TransmitEngine* engine, QObject* parent) : QObject(parent), mEngine(engine) {
    mTimer1.setSingleShot(true);
    mTimer1.setInterval(10);
    connect(&mTimer1, &QTimer::timeout, this, &TestSession::MyDataAvailable);
}

void TestSession::arm() { mTimer1.start(); }

namespace {
// The controller's addresses are two bytes.
constexpr quint64 kLastAddress = 0xFFFF;
}  // namespace

bool TestSession::StartMemoryRead(int memoryRow, const QString& startText, const QString& startCaption,
                                  const QString& lengthText, const QString& lengthCaption, QString* refusal) {
    if (refusal) refusal->clear();
    const int startBase = BaseOfCaption(startCaption);
    const int lengthBase = BaseOfCaption(lengthCaption);
    const TypedNumber start = ReadTypedNumber(startText, startBase);
    QString why = NumberRefusal(start, KV7_TEXT("TestWindow.kTheStartAddress", "The start address"), startText,
                                startBase, 0, kLastAddress);
    // The length is refused past the last address from the start on.
    const TypedNumber length = ReadTypedNumber(lengthText, lengthBase);
    if (why.isEmpty())
        why = NumberRefusal(length, KV7_TEXT("TestWindow.kTheReadLength", "The read length"), lengthText,
                            lengthBase, 1, kLastAddress + 1 - start.value);
    if (!why.isEmpty()) {
        // Read as far as its digits go, the field would read some other
        // address than the user meant, and without a word.
        platform::Beep();
        if (refusal) *refusal = why + QLatin1Char(' ') + KV7_TEXT("TestWindow.kNothingRead", "Nothing was read.");
        return false;
    }
    mCmd = kHexCmd;
    const int from = static_cast<int>(start.value);
    const int count = static_cast<int>(length.value);
    switch (memoryRow) {
    case 1: mId = mEngine->Cmd_INTROM_READ(from, count); break;
    case 2: mId = mEngine->Cmd_SRAM_READ(from, count); break;
    default: mId = mEngine->Cmd_EXTROM_READ(from, count); break;
    }
    arm();
    return true;
}

bool TestSession::SendData(const QString& text, QString* refusal) {
    if (refusal) refusal->clear();
    const QStringList left = PlaceholdersIn(text);
    if (!left.isEmpty()) {
        // A command-list row sent as it stands would write its placeholders
        // as data (an EEPROM write of DA to address 0).
        platform::Beep();
        if (refusal)
            *refusal = KV7_TEXT("TestWindow.kPlaceholders",
                                "Replace the placeholders (%1) with byte values before sending.")
                           .arg(left.join(QStringLiteral(", ")));
        return false;
    }
    const QString word = FirstNonHexWord(text);
    if (!word.isEmpty()) {
        // Read as far as its digits go, it would go out as some other byte
        // than the user meant.
        platform::Beep();
        if (refusal)
            *refusal = KV7_TEXT("TestWindow.kNoHexByte",
                                "\"%1\" is no hexadecimal byte: type each byte as two of the digits 0 to 9 and A to F, "
                                "with or without blanks between them. Nothing was sent.")
                           .arg(word);
        return false;
    }
    const QByteArray bytes = dazaRorirUtil::HexStrToAscStr(text);
    if (bytes.isEmpty()) return false;
    mCmd = kHexCmd;
    mId = mEngine->Cmd_Excute(bytes, true);
    mEngine->NameTask(mId, KV7_TEXT("TestWindow.kTaskSend", "sending the data"));
    arm();
    return true;
}

bool TestSession::Move(const QString& text, QString* refusal) {
    if (refusal) refusal->clear();
    mCmd = kMoveMotor;
    const MoveLine line = SplitMoveLine(text);
    const std::optional<MoveGroup> group = LookupMoveGroup(line.group);
    const MovePositions positions = group ? ReadMovePositions(line, group->count) : MovePositions{};
    if (!group || !positions.refusal.isEmpty()) {
        platform::Beep();
        if (refusal)
            *refusal = group ? positions.refusal + QLatin1Char(' ') +
                                   KV7_TEXT("TestWindow.kNothingSent", "Nothing was sent.")
                             : KV7_TEXT("TestWindow.kNoMoveGroup",
                                        "\"%1\" is not a servo group: begin the line with MOVE G6A to G6E, MOVE G8A to "
                                        "G8D, MOVE G12, MOVE G16 or MOVE G24, then a comma and the positions. "
                                        "Nothing was sent.")
                                   .arg(line.group.trimmed());
        return false;
    }
    // The engine ends the move and releases the port; a refused move leaves
    // no close flag behind (a refusal clears it).
    mTimer1.stop();
    mEngine->mAllowClose = true;
    mId = mEngine->Cmd_SERVO_POS_SET(group->first, group->count, positions.text);
    // A move that could not start (no port) says why; one under way is
    // polled, so that a controller that does not answer it is told here too.
    if (mEngine->State(mId) == TransmitEngine::ExchangeState::Failed) {
        const QString message = mEngine->FailureMessage(mId);
        showFailure(message.isEmpty() ? KV7_TEXT("TestWindow.kFailed", "The command failed.") : message);
        return false;
    }
    mEngine->NameTask(mId, dazaRorirUtil::kTaskMoveServos());
    arm();
    return true;
}

void TestSession::ReadPositions(bool groupsOfEight) {
    mCmd = kGetMoter;
    mStep = groupsOfEight ? 0 : 4;
    readGroup();
}

void TestSession::readGroup() {
    mId = mEngine->Cmd_SERVO_POS_GET_GROUP(mStep);
    mEngine->NameTask(mId, dazaRorirUtil::kTaskReadServos());
    arm();
}

void TestSession::Disconnect() {
    mEngine->RbPortClose(true);
    mTimer1.stop();
}

void TestSession::showFailure(const QString& message) {
    mResult += dazaRorirUtil::gEOM + message;
    emit resultChanged(mResult);
}

void TestSession::MyDataAvailable() {
    const TransmitEngine::ExchangeState state = mEngine->State(mId);
    if (state == TransmitEngine::ExchangeState::Running) {
        arm();
        return;
    }
    if (state != TransmitEngine::ExchangeState::Finished) {
        const QString message = mEngine->FailureMessage(mId);
        showFailure(message.isEmpty() ? KV7_TEXT("TestWindow.kFailed", "The command failed.") : message);
        return;
    }
    // A move has no reply to show, and the engine released the port at its end.
    if (mCmd == kMoveMotor) return;
    QByteArray data;
    if (!mEngine->TakeReadData(mId, &data)) {
        // Another command has replaced ours: its reply is not ours to show.
        showFailure(KV7_TEXT("TestWindow.kReplaced",
                             "Another command used the controller before the reply could be read."));
        return;
    }
    // Taken: the exchange is still the engine's current one, so the port is ours to release.
    if (mCmd == kHexCmd) {
        SetResultHex(data, true);
        mEngine->RbPortClose(false);
    } else if (mCmd == kGetMoter) {
        SetResultHex(data, false);
        if (mStep == 2 || mStep == 7) {
            mEngine->RbPortClose(false);
            return;
        }
        ++mStep;
        readGroup();
    }
}

void TestSession::SetResultHex(const QByteArray& data, bool clear) {
    if (clear) mResult.clear();
    mResult = mResult + dazaRorirUtil::gEOM + ResultDump(data);
    emit resultChanged(mResult);
}

}  // namespace linktools
