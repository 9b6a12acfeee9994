// The player's public operations, the tick and the operations that the parse
// and the executor share (variable lookup, operand values, labels).
#include <cmath>

#include "compiler/codegen/MRC3024_OBJECT_CODE.h"
#include "compiler/codegen/NumberText.h"
#include "platform/Localization.h"
#include "compiler/frontend/rbDimClass.h"
#include "platform/Clock.h"
#include "platform/UiSink.h"
#include "player/PlayerExecutor.h"
#include "player/PlayerText.h"
#include "player/rbSrcPlayerClass.h"

using namespace playertext;

namespace {
// A local static is built on first use, so a factory installed while other globals are still being
// set up finds it ready.
NotePlayerFactory& Factory() {
    static NotePlayerFactory factory;
    return factory;
}

// The low 32 bits, as the player's 32-bit arithmetic keeps them.
qint32 Low32(qint64 v) { return qint32(quint32(quint64(v))); }
}  // namespace

void InstallNotePlayerFactory(NotePlayerFactory factory) { Factory() = std::move(factory); }
const NotePlayerFactory& InstalledNotePlayerFactory() { return Factory(); }

// The player copies the factory installed at this moment; a later install reaches only players
// made after it.
rbSrcPlayerClass::rbSrcPlayerClass()
    : mClock([] { return double(platform::Clock::microseconds()); }), mNotePlayerFactory(InstalledNotePlayerFactory()) {
    mVarIndex.insert(QString(), 0);
}

rbSrcPlayerClass::~rbSrcPlayerClass() = default;

void rbSrcPlayerClass::SetClock(std::function<double()> clock) { mClock = std::move(clock); }

void rbSrcPlayerClass::SetNotePlayerFactory(NotePlayerFactory factory) { mNotePlayerFactory = std::move(factory); }

double rbSrcPlayerClass::Now() const { return mClock ? mClock() : 0.0; }

// TimerChanged hears only of real changes, and Mode and Period are already set when it is called,
// so it can read them.
void rbSrcPlayerClass::SetTimer(TimerMode mode) {
    const bool changed = Mode != mode || Period != kTickMs;
    Mode = mode;
    Period = kTickMs;
    if (changed && TimerChanged) TimerChanged();
}

void rbSrcPlayerClass::Event_Action() {
    // A tick queued before the timer went off finds nothing to do.
    if (Mode == TimerMode::Off) return;
    try {
        Execute();
    } catch (...) {
        // A failure of the error handler itself: the tick ends, the player goes on.
    }
}

// One tick does one thing: a step of the motion, a part of the delay, or one statement. The tick
// on which a motion arrives still returns, so the next statement waits for the following tick.
void rbSrcPlayerClass::Execute() {
    if (mMoving) {
        CalcMoveAngle();
        if (MOVE) MOVE(*this, mAngleCurrent, mBodyCurrent);
        return;
    }
    if (mDelay > 0) {
        const double t = Now();
        // The clock counts microseconds and mDelay milliseconds: a tick 10000 after the last one
        // takes off 10. The rest may fall below 0, which counts as over.
        mDelay -= (t - mPrevTime) * 0.001;
        mPrevTime = Now();
        return;
    }
    // In a single step, status 3 lets one statement run and becomes 4. Motion and delay are
    // handled above, so a stepped MOVE reaches its target before status 4 stops the timer and
    // reports STEP_STOP.
    if (mStatus == 3) {
        mStatus = 4;
    } else if (mStatus == 4) {
        SetTimer(TimerMode::Off);
        if (STEP_STOP) STEP_STOP(*this);
        return;
    }
    // A position past the end falls back to the last statement. With an empty program mCmdCnt is
    // 0, so the position becomes 0, whose record is null, and the tick does nothing.
    mPlayPos = std::max(mPlayPos, 1);
    mPlayPos = std::min(mPlayPos, mCmdCnt);
    if (mPlayPos < 0 || mPlayPos >= mCmd.size() || !mCmd.at(mPlayPos)) return;
    // GetPauseLine reports this position, which still names the statement begun when mPlayPos has
    // moved on.
    mDoPos = mPlayPos;
    const std::shared_ptr<rbLinePlayerClass> record = mCmd.at(mPlayPos);  // kept alive if a handler restarts
    try {
        PlayerExecutor::Run(*this, *record);
    } catch (...) {  // the statement's own faults and those of its event handlers
        Fail(KV7_TEXT("rbSrcPlayerClass.kException", "Exception error ..."));
    }
}

// Stopping comes first, so the handler sees a stopped player and a Start made from within it is
// not undone.
void rbSrcPlayerClass::Fail(const QString& message) {
    Stop();
    if (ERROR_MESSAGE) ERROR_MESSAGE(*this, message);
}

// A source is parsed and run; an empty one runs the last parsed program again, with tempo and
// speed back at 130 and 3. False means that nothing was started: mParseError holds the reason of a
// failed parse, while a replay without a good program only beeps.
bool rbSrcPlayerClass::Start(const QString& source) {
    if (!source.isEmpty()) {
        DefaultBodyState(1);
        // Cleared before the parse, so that after a failure a replay is refused as well.
        mSrcOK = false;
        mParseError.clear();
        try {
            SetSrc(source);
        } catch (const std::exception& e) {
            // A half-linked list must never run.
            mParseError = QString::fromStdString(e.what());
            mCmd = {nullptr};
            mCmdCnt = 0;
            Stop();
            return false;
        }
        mSrcOK = true;
    } else {
        if (!mSrcOK) {
            platform::Beep();
            return false;
        }
        mTempo = 130;
        mSpeed = 3;
    }
    mMoving = false;
    mDelay = 0;
    // The first MOVE measures its distances from these angles, so they are read anew at each
    // start; without a handler they are 0.
    for (int c = 0; c < kChannels; ++c) mAngleCurrent[c] = CURRENT_ANGLE ? double(CURRENT_ANGLE(*this, c)) : 0.0;
    mGrounding = CURRENT_GROUNDING ? CURRENT_GROUNDING(*this) : 0;
    mStatus = 2;
    mPlayPos = 1;
    SetTimer(TimerMode::Multiple);
    return true;
}

// The order is fixed: ParseMotorGroups leaves null records where it joined lines, and LinkProgram
// closes those gaps before it stores jumps as record indexes. A stage that moved records
// afterwards would make the jumps wrong.
void rbSrcPlayerClass::SetSrc(const QString& source) {
    PrepareSource(source);
    ClassifyStatements();
    ParseMotorGroups();
    LinkProgram();
}

// The parsed program and mSrcOK stay, so Start with an empty source can run it again.
void rbSrcPlayerClass::Stop() {
    mMoving = false;
    mDelay = 0;
    mPlayPos = 1;
    mStatus = 0;
    SetTimer(TimerMode::Off);
}

// A toggle: status 1 resumes, any other status pauses.
void rbSrcPlayerClass::Pause() {
    if (mStatus == 1) {
        mStatus = 2;
        // The time spent paused must not count. Without this, the first tick after a pause of five
        // seconds would carry a motion five seconds further or take 5000 off a delay.
        mPrevTime = Now();
        SetTimer(TimerMode::Multiple);
    } else {
        mStatus = 1;
        SetTimer(TimerMode::Off);
    }
}

void rbSrcPlayerClass::StepByStep() {
    mStatus = 3;
    mPrevTime = Now();
    SetTimer(TimerMode::Multiple);
}

// An index outside the table is answered with false here, where VarAt would throw.
bool rbSrcPlayerClass::SetVal(int value, int index) {
    if (index < 0 || index >= mVarValue.size()) return false;
    StoreVar(index, value);
    return true;
}

int rbSrcPlayerClass::GetPauseLine() const {
    if (mDoPos < 1 || mDoPos >= mCmd.size() || !mCmd.at(mDoPos)) return 0;
    return mCmd.at(mDoPos)->mLine;
}

void rbSrcPlayerClass::ConstValueCheck() {
    // A constant is its number in decimal, the whole part of one with a
    // fraction, as the compiler writes it into the line (CONST M = &H10 is
    // 16, CONST N = 1.5 is 1).
    for (qsizetype k = 1; k < mConstValue.size(); ++k) {
        // The prefixed forms are tried first and fractions last; text that none of the readings
        // accepts stays as it is.
        const QString head = mConstValue.at(k).left(2);
        qint64 whole = 0;
        double value = 0;
        if ((Same(head, u"&h") || Same(head, u"&o") || Same(head, u"&b")) && PrefixedInteger(mConstValue.at(k), &whole))
            mConstValue[k] = QString::number(whole);
        else if (codegen::ReadIntegerText(mConstValue.at(k), &whole))
            mConstValue[k] = QString::number(whole);  // +5 is 5
        else if (WholeNumber(mConstValue.at(k), &value))
            mConstValue[k] = QString::number(codegen::ToInt(value));
    }
}

// Slots 0 to 5 are the body values, all 0, and slot 6 is the grounding. A grounding other than 0,
// 1 or 2 gets an empty word but is still stored.
void rbSrcPlayerClass::DefaultBodyState(int grounding) {
    const QString word = grounding == 0   ? QStringLiteral("FREE")
                         : grounding == 1 ? QStringLiteral("RIGHT")
                         : grounding == 2 ? QStringLiteral("LEFT")
                                          : QString();
    mBodyState = std::make_shared<rbLinePlayerClass>(0, QStringLiteral("FOOTGROUNDING"), word);
    mBodyState->mBody = QList<double>(7, 0.0);
    mBodyState->mBody[6] = grounding;
}

// Index 0 is the placeholder, so it is answered with -1 like an unknown name.
int rbSrcPlayerClass::FindVarNum(const QString& name) const {
    const int i = mVarIndex.value(name.toUpper(), -1);
    return i >= 1 ? i : -1;
}

qint32& rbSrcPlayerClass::VarAt(int index) {
    if (index < 0 || index >= mVarValue.size())
        throw PlayerFault(KV7_TEXT("rbSrcPlayerClass.kNoSuchVariable", "no such variable").toStdString());
    return mVarValue[index];
}

// Values are kept unsigned in their width: 300 stored in a BYTE becomes 44, and -1 in an INTEGER
// becomes 65535.
void rbSrcPlayerClass::StoreVar(int index, qint64 value) {
    qint32& v = VarAt(index);
    // The placeholder at index 0 has no type; a variable without one is kept as an INTEGER.
    const bool byte = mVarType.value(index) == rbDimClass::kTypeByte;
    v = qint32(quint64(value) & (byte ? 0xFFu : 0xFFFFu));
}

// The name may carry a bit number after its first dot. With A at 5, setting A.3 uses mask 8 and
// gives 13; clearing it gives 5 again. StoreVar still cuts the result to the width of the
// variable, so bits 8 to 15 of a BYTE stay 0.
void rbSrcPlayerClass::SetVal(int value, const QString& name) {
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const auto i = mVarIndex.constFind((dot < 0 ? name : name.left(dot)).toUpper());
    if (i == mVarIndex.constEnd())
        throw PlayerFault(KV7_TEXT("rbSrcPlayerClass.kUndeclared", "undeclared variable %1").arg(name).toStdString());
    if (dot < 0) {
        StoreVar(*i, value);
        return;
    }
    // A bit target: a value other than 0 sets the bit, 0 clears it.
    const double bit = TextToNumber(name.mid(dot + 1));
    if (!(bit >= 0 && bit <= 15))
        throw PlayerFault(KV7_TEXT("rbSrcPlayerClass.kNoBit", "no bit %1").arg(name).toStdString());
    const qint32 mask = qint32(1) << int(bit);
    StoreVar(*i, value != 0 ? (VarAt(*i) | mask) : (VarAt(*i) & ~mask));
}

// Finds the variable that covers a RAM address. The low byte comes first: for an INTEGER at 100,
// address 100 gives shift 0 and 101 gives shift 8. The outputs are untouched when no variable
// matches.
bool rbSrcPlayerClass::VariableByte(int address, int* index, int* shift) const {
    for (int k = 1; k < mVarAddress.size() && k < mVarValue.size(); ++k) {
        const qint64 offset = qint64(address) - mVarAddress.at(k);
        const int size = mVarType.value(k) == rbDimClass::kTypeByte ? 1 : 2;
        if (offset < 0 || offset >= size) continue;
        *index = k;
        *shift = int(8 * offset);
        return true;
    }
    return false;
}

// Variables come before mRam, so PEEK sees their current values; a cell never written reads 0.
int rbSrcPlayerClass::PeekRam(int address) const {
    int k = 0, shift = 0;
    if (VariableByte(address, &k, &shift)) return (quint32(mVarValue.at(k)) >> shift) & 0xFFu;
    return mRam.value(address & 0xFFFF, 0);
}

void rbSrcPlayerClass::PokeRam(int address, int value) {
    const quint32 byte = quint32(value) & 0xFFu;
    int k = 0, shift = 0;
    if (VariableByte(address, &k, &shift)) {
        // Only the addressed byte is replaced: poking &HFF into the upper byte of &H1234 uses mask
        // &HFF00 and leaves &HFF34.
        const quint32 mask = 0xFFu << shift;
        mVarValue[k] = qint32((quint32(mVarValue.at(k)) & ~mask) | (byte << shift));
        return;
    }
    mRam.insert(address & 0xFFFF, quint8(byte));
}

qint32 rbSrcPlayerClass::Random() {
    // A byte from a small xorshift generator: RND gives 0 to 255.
    mRandomState ^= mRandomState << 13;
    mRandomState ^= mRandomState >> 17;
    mRandomState ^= mRandomState << 5;
    // The top eight bits are the result. The three steps turn 0 into 0, so the state must never
    // start at 0.
    return qint32(mRandomState >> 24);
}

// Numbers are tried before the dot is looked for, since 1.5 would otherwise be read as bit 5 of a
// variable named 1. An undeclared name throws, which ends the run when a statement asks for it.
int rbSrcPlayerClass::GetVal(const QString& operand) const {
    qint64 whole = 0;
    if (codegen::ReadIntegerText(operand, &whole)) return Low32(whole);
    double number = 0;
    if (codegen::IsNumber(operand, &number)) {
        // A fraction is dropped; a number beyond 64 bits keeps no meaningful low bits.
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return 0;
        return Low32(qint64(std::trunc(number)));
    }
    const qsizetype dot = operand.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        if (operand.startsWith(QLatin1Char('"')) && operand.endsWith(QLatin1Char('"'))) {
            if (operand.size() < 2) return 0;  // a double quote alone: the compiler encodes 0
            // The controller's single-byte code (ｱ is 177), as the compiler writes it.
            const int code = MRC3024_OBJECT_CODE::LcdCharCode(operand.at(1));
            if (code < 0) throw PlayerFault(operand.toStdString() + " has no code");
            return code;
        }
        const auto i = mVarIndex.constFind(operand.toUpper());
        if (i == mVarIndex.constEnd())
            throw PlayerFault(
                KV7_TEXT("rbSrcPlayerClass.kUndeclared", "undeclared variable %1").arg(operand).toStdString());
        return mVarValue.value(*i);
    }
    const QString name = operand.left(dot);
    const auto i = mVarIndex.constFind(name.toUpper());
    if (i == mVarIndex.constEnd())
        throw PlayerFault(KV7_TEXT("rbSrcPlayerClass.kUndeclared", "undeclared variable %1").arg(name).toStdString());
    const double bit = TextToNumber(Field(operand, u".", 2));
    // Reading a bit outside 0 to 63 gives 0, where SetVal throws. The value is widened to 64 bits
    // so that each accepted shift is defined: with A at 5, A.2 is 1 and A.1 is 0.
    if (!(bit >= 0 && bit < 64)) return 0;
    return int((quint64(qint64(mVarValue.value(*i))) >> int(bit)) & 1u);
}

// Gives the record index of a label, whatever its case, or -1. It reads the tables LinkProgram
// fills in its step 6, so the ERX targets are resolved after that.
int rbSrcPlayerClass::GotoLabel(const QString& name) const {
    const int i = mMarkerIndex.value(name.toUpper(), -1);
    return i < 1 ? -1 : mMarkerJump.value(i, -1);
}
