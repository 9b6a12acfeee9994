#pragma once
// The source player: runs a dazaRORIR program from its source text on a code
// window's robot model, without a controller. Start parses the whole source
// into statement records; then every tick (Event_Action, every 10 ms) runs
// one statement, one step of a motion or one step of a delay.
//
// The player owns no timer: it keeps Period and Mode, and the window's timer
// (its driver) calls Event_Action while Mode is not Off, re-reading both
// whenever TimerChanged fires. Motions and delays are timed with the
// microsecond clock (SetClock; the platform's monotonic clock by default).
//
// Every input and output is an event: one std::function per event, which the
// owner may leave empty. An empty event does nothing, its result counts as 0
// and the operands that would be its arguments are not evaluated.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "player/NotePlayer.h"
#include "player/rbLinePlayerClass.h"

class rbSrcPlayerClass {
public:
    enum class TimerMode { Off = 0, Single = 1, Multiple = 2 };
    static constexpr int kChannels = 24;
    static constexpr int kBodyValues = 6;
    static constexpr int kTickMs = 10;
    static constexpr int kMaxReturns = 10;  // pending GOSUB returns before "Stack overflow..."
    using Angles = std::array<double, kChannels>;
    using Body = std::array<double, kBodyValues>;
    using Self = rbSrcPlayerClass;

    rbSrcPlayerClass();
    ~rbSrcPlayerClass();
    rbSrcPlayerClass(const rbSrcPlayerClass&) = delete;
    rbSrcPlayerClass& operator=(const rbSrcPlayerClass&) = delete;

    // --- what the code window calls ---
    // The tick: runs Execute and keeps any failure inside.
    void Event_Action();
    // Parses a non-empty source and runs it from its first statement; the
    // empty text runs the last good parse again (a beep when there is none).
    // False when nothing runs: the parse failed (mParseError says why; the
    // player is then stopped with no program) or there is no parse to rerun.
    bool Start(const QString& source);
    // Timer off, play position 1, state 0; a running motion or delay ends.
    void Stop();
    // Paused: run again; otherwise pause. Resuming restarts the clock of a
    // motion or delay, so the paused time does not count.
    void Pause();
    // The next tick runs one statement (with the motion or delay it starts),
    // then STEP_STOP.
    void StepByStep();
    // Variable `index` (1 = the first DIM name) := value, kept in the
    // variable's width as the controller keeps it; false when there is none.
    bool SetVal(int value, int index);
    // Source line of the statement fetched last.
    int GetPauseLine() const;
    void ConstValueCheck();
    void DefaultBodyState(int grounding);

    // --- shared by the parse and the executor ---
    int FindVarNum(const QString& name) const;  // -1 when no variable has the name
    int GetVal(const QString& operand) const;   // throws PlayerFault
    // One byte of the controller's RAM as the program sees it: the variables
    // at their addresses (an INTEGER low byte first), other bytes as POKE
    // left them (0 before).
    int PeekRam(int address) const;
    void PokeRam(int address, int value);
    int GotoLabel(const QString& name) const;   // -1 when no label has the name

    // The microsecond clock (tests install a fake one).
    void SetClock(std::function<double()> clock);
    // How a MUSIC statement gets its note player (the installed factory by default).
    void SetNotePlayerFactory(NotePlayerFactory factory);
    bool IsMoving() const { return mMoving; }

    // Readable forms of the parse for tests and diagnostics: one text per
    // prepared line ("n: text") and per statement record (see the .cpp).
    QStringList DumpLines() const;
    QStringList DumpCommands() const;

    // --- the timer the driver follows ---
    int Period = kTickMs;
    TimerMode Mode = TimerMode::Off;
    std::function<void()> TimerChanged;

    // --- events (the player itself first) ---
    std::function<void(Self&, const QString& text)> ETX;
    std::function<int(Self&)> ERX;
    std::function<int(Self&, int number)> REMOCON;
    std::function<int(Self&, int number)> RCIN;
    std::function<int(Self&, int port)> AD;
    std::function<int(Self&, int port)> SONAR;
    std::function<void(Self&, int channel, int value)> SERVO;
    std::function<void(Self&, const QString& text)> ERROR_MESSAGE;
    std::function<void(Self&)> STOP_EVENT;
    // The statement's 24 direction values and which channels it names; only
    // the named channels change.
    std::function<void(Self&, const QList<double>& directions, const QList<bool>& named)> DIR;
    // The player's own lists: a change made here is where the motion goes on from.
    std::function<void(Self&, Angles& angles, Body& body)> MOVE;
    std::function<int(Self&, int channel)> CURRENT_ANGLE;
    std::function<void(Self&, int grounding)> CHANGE_GROUNDING;
    std::function<int(Self&)> CURRENT_GROUNDING;
    std::function<void(Self&)> STEP_STOP;
    std::function<void(Self&)> LCD_LCDINIT;
    std::function<void(Self&)> LCD_CLS;
    std::function<void(Self&, int x, int y)> LCD_LOCATE;
    std::function<void(Self&, const QString& text)> LCD_PRINT;
    std::function<void(Self&)> PAUSE_EVENT;
    std::function<int(Self&, int port)> DIGITAL_IO_IN;
    std::function<void(Self&, int port, int value)> DIGITAL_IO_OUT;
    std::function<int(Self&, int port)> DIGITAL_IO_BYTEIN;
    std::function<void(Self&, int port, int value)> DIGITAL_IO_BYTEOUT;
    std::function<int(Self&, int channel)> MOTORIN;
    std::function<int(Self&, int address)> ROMPEEK;
    std::function<void(Self&, int address, int value)> ROMPOKE;

    // --- state (lists numbered from 1 keep a placeholder at index 0) ---
    int mPlayPos = 0;
    int mSpeed = 3;
    QList<int> mStack{0};
    QList<qint32> mVarValue{0};
    Angles mAngleCurrent{};
    Angles mAngleSpeed{};
    Angles mAngleAttein{};
    QList<rbLineDataClass> mLine;  // the prepared lines of the last parse
    QStringList mVarName{QString()};
    QList<int> mVarType{0};     // rbDimClass::kTypeByte or kTypeInteger of each variable
    QList<int> mVarAddress{0};  // its RAM address, as the compiler gives it
    QStringList mConstValue{QString()};
    QStringList mConstName{QString()};
    QList<std::shared_ptr<rbLinePlayerClass>> mCmd{nullptr};
    int mCmdCnt = 0;
    int mTempo = 0;
    std::unique_ptr<NotePlayer> mNotePlayer;
    double mDelay = 0;
    double mPrevTime = 0;
    bool mHighspeed = false;
    bool mSrcOK = false;
    int mStatus = 0;  // 0 stopped, 1 paused, 2 running, 3 step asked, 4 step under way
    int mGrounding = 0;
    int mDoPos = 0;
    bool mLCDINIT = false;
    Body mBodyAttein{};
    Body mBodyCurrent{};
    Body mBodySpeed{};
    std::shared_ptr<rbLinePlayerClass> mBodyState;
    bool mAD7PortIsIR = false;
    QString mParseError;  // why the last Start with a source failed

private:
    friend class PlayerExecutor;

    void SetSrc(const QString& source);  // throws PlayerFault when the program cannot be linked
    void Execute();
    void CalcMoveSpeed();
    void CalcMoveAngle();
    void SetVal(int value, const QString& name);  // throws PlayerFault; a NAME.BIT name sets that bit
    qint32& VarAt(int index);                     // throws PlayerFault
    // Stores into variable `index` what the controller keeps of the value:
    // the low 8 bits of a BYTE, the low 16 of an INTEGER.
    void StoreVar(int index, qint64 value);       // throws PlayerFault
    qint32 Random();
    // The variable (index) and the bit position (shift) of a RAM byte; false
    // for a byte outside the variables.
    bool VariableByte(int address, int* index, int* shift) const;
    void SetTimer(TimerMode mode);
    void Fail(const QString& message);  // stops, then ERROR_MESSAGE
    double Now() const;

    // Parse stages.
    void PrepareSource(const QString& source);
    void ClassifyStatements();
    void ParseMotorGroups();
    void LinkProgram();

    bool mMoving = false;
    QStringList mMarkerName{QString()};
    QList<int> mMarkerJump{0};
    // Lookups that give the same first match as the scans they replace.
    QHash<QString, int> mVarIndex;     // upper-case name -> first index from 0
    QHash<QString, int> mMarkerIndex;  // upper-case label -> first index in mMarkerName
    QHash<int, quint8> mRam;           // RAM bytes POKE wrote outside the variables
    quint32 mRandomState = 0x2545F491u;
    std::function<double()> mClock;
    NotePlayerFactory mNotePlayerFactory;
};
