#pragma once
// The MR-C3024 object-code format as data: opcodes, operand codes, operators,
// motor groups, serial rates and the statement/function vocabulary with the
// parameter rules the compiler checks. The code generator, the decompiler
// and the source player all read these tables, so the bytes of the format are
// written down in exactly one place.
//
// Conventions of the format:
// - every instruction starts with a one-byte opcode followed by its operands;
// - 16-bit values (constants, jump targets, addresses) are little-endian;
// - code lies in program memory from controller address kCodeStart, behind the
//   16-byte program-info block; the program ends with GOTO to itself.
#include <cstdint>
#include <span>
#include <string_view>

namespace mrc3024 {

constexpr int kCodeStart = 16;          // controller address of the first code byte
constexpr int kRamVariableStart = 0x40; // RAM address of the first DIM variable
constexpr int kRamVariableEnd = 0xFF;   // last RAM address an operand can name
constexpr int kAutoProgramAddress = 0x2728;  // firmware entry of GOTO AUTO / ACTION
constexpr int kActionBase = 50;         // ACTION n stores n + 50 at RAM 0x40
constexpr int kMotorChannels = 32;      // servo channels 0..31
constexpr int kLimitedMotors = 24;      // channels with configurable limits
constexpr int kServoHardMin = 10;       // every servo angle lies in 10..190
constexpr int kServoHardMax = 190;

// ---------------------------------------------------------------------------
// Operand codes: the first byte of an operand tells its kind.
namespace operand {
constexpr uint8_t kZero = 0x10;       // constant 0                   (1 byte)
constexpr uint8_t kOne = 0x11;        // constant 1                   (1 byte)
constexpr uint8_t kByte = 0x12;       // constant, value in 1 byte    (2 bytes)
constexpr uint8_t kWord = 0x13;       // constant, value LE16         (3 bytes)
constexpr uint8_t kTriple = 0x14;     // constant, value LE24 (read only, never written)
constexpr uint8_t kByteVar = 0x15;    // BYTE variable, RAM address   (2 bytes)
constexpr uint8_t kIntVar = 0x16;     // INTEGER variable, RAM address of its low byte
constexpr uint8_t kBitVar = 0x1B;     // bit: RAM address, then a one-bit mask (3 bytes)
constexpr uint8_t kFunctionFirst = 0xF0;  // 0xF0..0xFE: a function call used as a value
constexpr uint8_t kFunctionLast = 0xFE;
// Inside PRINT (0xE3) only:
constexpr uint8_t kPrintText = 0x18;  // text follows, ends with 0x00
constexpr uint8_t kFormatHex = 0x19;  // PRINT FORMAT selectors: operand, then digit byte
constexpr uint8_t kFormatDec = 0x1A;
constexpr uint8_t kFormatBin = 0x1B;  // same value as kBitVar; only a selector after E3
}  // namespace operand

// Operand length in bytes from its first byte (functions excluded: their length
// depends on their own operands). 0 for a byte that starts no simple operand.
constexpr int SimpleOperandLength(uint8_t first) {
    switch (first) {
    case operand::kZero:
    case operand::kOne: return 1;
    case operand::kByte:
    case operand::kByteVar:
    case operand::kIntVar: return 2;
    case operand::kWord:
    case operand::kBitVar: return 3;
    case operand::kTriple: return 4;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Opcodes. No other first byte starts an instruction.
namespace op {
constexpr uint8_t GYROSET = 0xA0, GYRODIR = 0xA1, GYROSENSE = 0xA2;
constexpr uint8_t MOVE = 0xB0, POS = 0xB1, MOVEPOS = 0xB2, ZERO = 0xB3, DIR = 0xB4, INIT = 0xB5;
constexpr uint8_t MODE = 0xB6;  // HIGHSPEED / AIMOTOR / PTP ALL modes: sub-operation byte follows
constexpr uint8_t AIMOTOR = 0xB7, AIMOTOROFF = 0xB8, GETMOTORSET = 0xB9, MUSIC = 0xBA, TEMPO = 0xBF;
constexpr uint8_t IF = 0xC0, FOR = 0xC1, NEXT = 0xC2, TO = 0xC3, GOTO = 0xC4, GOSUB = 0xC5;
constexpr uint8_t RETURN = 0xC6, ONGOTO = 0xC7, BREAK = 0xCB, POKE = 0xCC, ROMPOKE = 0xCD, BEEP = 0xCF;
constexpr uint8_t LET = 0xD0, OUT = 0xD1, PULSE = 0xD2, TOGGLE = 0xD3, DELAY = 0xD4, ERX = 0xD5, ETX = 0xD6;
constexpr uint8_t MOTOR = 0xDA, MOTOROFF = 0xDB, SPEED = 0xDD, PWM = 0xDE, SERVO = 0xDF;
constexpr uint8_t LCDINIT = 0xE0, CLS = 0xE1, LOCATE = 0xE2, PRINT = 0xE3, CSON = 0xE4, CSOFF = 0xE5;
constexpr uint8_t CONT = 0xE6, BYTEOUT = 0xE7, ACCEL = 0xE8, WAIT = 0xE9, STOP = 0xEA, RUN = 0xEB;
// The ACCEL byte is the level 0..15 times this step.
constexpr int kAccelStep = 17;
constexpr uint8_t PTP = 0xED;  // PTP SETOFF / SETON: sub-operation byte follows
constexpr uint8_t FPWM = 0xEE;
constexpr uint8_t IN = 0xF0, KEYIN = 0xF1, BYTEIN = 0xF2, AD = 0xF3, STATE = 0xF6, RND = 0xF8;
constexpr uint8_t PEEK = 0xF9, ROMPEEK = 0xFA, REMOCON = 0xFB, AIMOTORIN = 0xFC, SONAR = 0xFD, MOTORIN = 0xFE;
}  // namespace op

// How the bytes after an opcode are laid out (for readers of object code).
// "op" is one operand, "t" a 2-byte jump target, "h" the motor-group header
// (first channel, count).
enum class Layout : uint8_t {
    None,            // opcode alone
    FixedTail,       // opcode and a fixed tail (BEEP: 14 02 00)
    Op1,             // op
    Op2,             // op op
    Op3,             // op op op
    Target,          // t
    OnGoto,          // op, count byte, count x t
    RateOp,          // rate code byte, op                  (ETX)
    RateOpTarget,    // rate code byte, op, t               (ERX)
    PlainByte,       // one plain byte                      (ACCEL, MODE, PTP)
    GroupValues,     // h, one byte per motor
    GroupBits,       // h, ceil(count/8) bytes of direction bits, LE (at least 1)
    Music,           // t, pairs (length, pitch), 00
    Print,           // 18 text 00  |  19/1A/1B op digit-byte
    Condition,       // t, expression, 00                   (IF)
    ForStart,        // op op                               (FOR; TO follows)
    ForTo,           // op op t                             (TO)
    Next,            // op t
    Let,             // op expression 00
};

struct InstructionInfo {
    uint8_t opcode;
    std::string_view name;  // statement or function keyword as written in source
    Layout layout;
};

inline constexpr InstructionInfo kInstructions[] = {
    {op::GYROSET, "GYROSET", Layout::GroupValues},
    {op::GYRODIR, "GYRODIR", Layout::GroupValues},
    {op::GYROSENSE, "GYROSENSE", Layout::GroupValues},
    {op::MOVE, "MOVE", Layout::GroupValues},
    {op::POS, "POS", Layout::GroupValues},
    {op::MOVEPOS, "MOVEPOS", Layout::Target},
    {op::ZERO, "ZERO", Layout::GroupValues},
    {op::DIR, "DIR", Layout::GroupBits},
    {op::INIT, "INIT", Layout::GroupValues},
    {op::MODE, "", Layout::PlainByte},  // name from kModeInstructions
    {op::AIMOTOR, "AIMOTOR", Layout::Op1},
    {op::AIMOTOROFF, "AIMOTOROFF", Layout::Op1},
    {op::GETMOTORSET, "GETMOTORSET", Layout::GroupValues},
    {op::MUSIC, "MUSIC", Layout::Music},
    {op::TEMPO, "TEMPO", Layout::Op1},
    {op::IF, "IF", Layout::Condition},
    {op::FOR, "FOR", Layout::ForStart},
    {op::NEXT, "NEXT", Layout::Next},
    {op::TO, "TO", Layout::ForTo},
    {op::GOTO, "GOTO", Layout::Target},
    {op::GOSUB, "GOSUB", Layout::Target},
    {op::RETURN, "RETURN", Layout::None},
    {op::ONGOTO, "ON", Layout::OnGoto},
    {op::BREAK, "BREAK", Layout::None},
    {op::POKE, "POKE", Layout::Op2},
    {op::ROMPOKE, "ROMPOKE", Layout::Op2},
    {op::BEEP, "BEEP", Layout::FixedTail},
    {op::LET, "", Layout::Let},
    {op::OUT, "OUT", Layout::Op2},
    {op::PULSE, "PULSE", Layout::Op1},
    {op::TOGGLE, "TOGGLE", Layout::Op1},
    {op::DELAY, "DELAY", Layout::Op1},  // the encoder appends a WAIT (E9)
    {op::ERX, "ERX", Layout::RateOpTarget},
    {op::ETX, "ETX", Layout::RateOp},
    {op::MOTOR, "MOTOR", Layout::Op1},
    {op::MOTOROFF, "MOTOROFF", Layout::Op1},
    {op::SPEED, "SPEED", Layout::Op1},
    {op::PWM, "PWM", Layout::Op2},
    {op::SERVO, "SERVO", Layout::Op2},
    {op::LCDINIT, "LCDINIT", Layout::None},
    {op::CLS, "CLS", Layout::None},
    {op::LOCATE, "LOCATE", Layout::Op2},
    {op::PRINT, "PRINT", Layout::Print},
    {op::CSON, "CSON", Layout::None},
    {op::CSOFF, "CSOFF", Layout::None},
    {op::CONT, "CONT", Layout::Op1},
    {op::BYTEOUT, "BYTEOUT", Layout::Op2},
    {op::ACCEL, "ACCEL", Layout::PlainByte},
    {op::WAIT, "WAIT", Layout::None},
    {op::STOP, "STOP", Layout::None},
    {op::RUN, "RUN", Layout::None},
    {op::PTP, "PTP", Layout::PlainByte},
    {op::FPWM, "FPWM", Layout::Op3},
    // functions, used as operands
    {op::IN, "IN", Layout::Op1},
    {op::KEYIN, "KEYIN", Layout::Op2},
    {op::BYTEIN, "BYTEIN", Layout::Op1},
    {op::AD, "AD", Layout::Op1},  // RCIN(n) is AD with the constant n + 100
    {op::STATE, "STATE", Layout::Op1},
    {op::RND, "RND", Layout::None},
    {op::PEEK, "PEEK", Layout::Op1},
    {op::ROMPEEK, "ROMPEEK", Layout::Op1},
    {op::REMOCON, "REMOCON", Layout::Op1},
    {op::AIMOTORIN, "AIMOTORIN", Layout::Op1},
    {op::SONAR, "SONAR", Layout::Op1},
    {op::MOTORIN, "MOTORIN", Layout::Op1},
};

// nullptr when the byte starts no instruction.
constexpr const InstructionInfo* FindInstruction(uint8_t opcode) {
    for (const auto& i : kInstructions)
        if (i.opcode == opcode) return &i;
    return nullptr;
}

constexpr uint8_t kBeepTail[] = {0x14, 0x02, 0x00};
constexpr int kRcinOffset = 100;  // RCIN(n) reads AD channel n + 100

// ---------------------------------------------------------------------------
// Operators of expressions and conditions (flat, evaluated in source order).
struct OperatorInfo {
    std::string_view text;
    uint8_t code;
};
inline constexpr OperatorInfo kOperators[] = {
    {"+", 0x21},   {"-", 0x22},   {"*", 0x23},  {"/", 0x24},  {"%", 0x26},  {"AND", 0x27},
    {"OR", 0x28},  {"XOR", 0x2A}, {"<<", 0x2C}, {">>", 0x2D}, {"<", 0x30},  {">", 0x31},
    {"<=", 0x32},  {">=", 0x33},  {"<>", 0x34}, {"=", 0x35},
};
constexpr uint8_t kExpressionEnd = 0x00;

// ---------------------------------------------------------------------------
// Mode instructions: MODE (B6) and PTP (ED) take a sub-operation byte.
struct ModeInfo {
    std::string_view statement;
    std::string_view word;
    uint8_t opcode;
    uint8_t sub;
};
inline constexpr ModeInfo kModeInstructions[] = {
    {"HIGHSPEED", "SETOFF", op::MODE, 0x00}, {"HIGHSPEED", "SETON", op::MODE, 0x01},
    {"AIMOTOR", "SETOFF", op::MODE, 0x02},   {"AIMOTOR", "SETON", op::MODE, 0x03},
    {"AIMOTOR", "INIT", op::MODE, 0x04},     {"PTP", "ALLOFF", op::MODE, 0x05},
    {"PTP", "ALLON", op::MODE, 0x06},        {"PTP", "SETOFF", op::PTP, 0x00},
    {"PTP", "SETON", op::PTP, 0x01},
};

// ---------------------------------------------------------------------------
// Motor groups: a name stands for a run of consecutive channels.
struct MotorGroup {
    std::string_view name;
    int first;
    int count;
};
inline constexpr MotorGroup kMotorGroups[] = {
    {"G6A", 0, 6},  {"G6B", 6, 6},  {"G6C", 12, 6}, {"G6D", 18, 6}, {"G6E", 24, 6},
    {"G8A", 0, 8},  {"G8B", 8, 8},  {"G8C", 16, 8}, {"G8D", 24, 8}, {"G12", 0, 12},
    {"G16", 0, 16}, {"G24", 0, 24}, {"G32", 0, 32},
};

// Bytes of direction bits that DIR writes for `count` motors (at least one).
constexpr int DirBitBytes(int count) { return count <= 8 ? 1 : (count + 7) / 8; }

// ---------------------------------------------------------------------------
// Serial rates of ETX / ERX and their one-byte codes.
struct PortRate {
    int rate;
    uint8_t code;
};
inline constexpr PortRate kPortRates[] = {
    {2400, 0},   {4800, 1},   {9600, 2},   {14400, 3},  {19200, 4},   {28800, 5},
    {38400, 6},  {57600, 7},  {76800, 8},  {115200, 9}, {230400, 10},
};

// ---------------------------------------------------------------------------
// Statement and function vocabulary with the parameter rules the compiler
// applies. Kinds: a "Variable" parameter takes a number, a quoted character or
// a DIM variable; a "Number" parameter a number or a quoted character.
enum class ParamKind : uint8_t { Number, Variable };

struct ParamRule {
    int index;       // 1-based parameter number
    ParamKind kind;
    int min, max;    // hard range: outside is an error
    int cautionMin, cautionMax;  // both 0: no caution range
};

// What the code generator does with a statement keyword.
enum class StatementAction : uint8_t {
    Control,        // IF ELSEIF ELSE ENDIF FOR NEXT: encoded by the control pass
    Fixed,          // fixed bytes, parameter text ignored
    OneOperand,     // opcode + operand of the whole text
    TwoOperands,    // opcode + operands of fields 1 and 2
    Special,        // an encoder of its own
};

struct StatementInfo {
    std::string_view keyword;
    StatementAction action;
    uint8_t opcode;                  // first byte written (0 when none)
    std::string_view commandText;    // heads the parameter messages ("SERVO...")
    std::span<const ParamRule> rules;
};

namespace detail {
inline constexpr ParamRule kDelay[] = {{1, ParamKind::Variable, 0, 65535, 0, 0}};
inline constexpr ParamRule kAction[] = {{1, ParamKind::Number, 0, 31, 0, 0}};
inline constexpr ParamRule kAccel[] = {{1, ParamKind::Number, 0, 15, 0, 0}};
inline constexpr ParamRule kFpwm[] = {{1, ParamKind::Variable, 0, 255, 0, 63},
                                      {2, ParamKind::Variable, 0, 255, 0, 0},
                                      {3, ParamKind::Variable, 0, 255, 0, 0}};
inline constexpr ParamRule kPortValue[] = {{1, ParamKind::Variable, 0, 255, 0, 63},
                                           {2, ParamKind::Variable, 0, 255, 0, 0}};
inline constexpr ParamRule kServo[] = {{1, ParamKind::Variable, 0, 255, 0, 23},
                                       {2, ParamKind::Variable, 0, 255, 10, 190}};
inline constexpr ParamRule kSpeed[] = {{1, ParamKind::Variable, 0, 255, 1, 63}};
inline constexpr ParamRule kPoke[] = {{1, ParamKind::Variable, 0, 65535, 0, 0},
                                      {2, ParamKind::Variable, 0, 255, 0, 0}};
inline constexpr ParamRule kRomPoke[] = {{1, ParamKind::Variable, 0, 65535, 0, 0},
                                         {2, ParamKind::Variable, 0, 65535, 0, 255}};
inline constexpr ParamRule kByteOut[] = {{1, ParamKind::Variable, 0, 255, 0, 7},
                                         {2, ParamKind::Variable, 0, 255, 0, 0}};
inline constexpr ParamRule kPort[] = {{1, ParamKind::Variable, 0, 255, 0, 63}};
inline constexpr ParamRule kCont[] = {{1, ParamKind::Variable, 0, 65535, 0, 0}};
inline constexpr ParamRule kLocate[] = {{1, ParamKind::Variable, 0, 255, 0, 0},
                                        {2, ParamKind::Variable, 0, 255, 0, 0}};
inline constexpr ParamRule kErx[] = {{2, ParamKind::Variable, 0, 65535, 0, 0}};
// The rate of ETX is checked against kPortRates only (every table rate is legal).
inline constexpr ParamRule kEtx[] = {{2, ParamKind::Variable, 0, 65535, 0, 0}};
inline constexpr ParamRule kTempo[] = {{1, ParamKind::Variable, 1, 255, 0, 0}};
}  // namespace detail

// In the order the dispatcher compares them; the first equal keyword wins.
inline constexpr StatementInfo kStatements[] = {
    {"IF", StatementAction::Control, op::IF, "", {}},
    {"ELSEIF", StatementAction::Control, op::GOTO, "", {}},
    {"ELSE", StatementAction::Control, op::GOTO, "", {}},
    {"ENDIF", StatementAction::Control, 0, "", {}},
    {"FOR", StatementAction::Control, op::FOR, "", {}},
    {"NEXT", StatementAction::Control, op::NEXT, "", {}},
    {"BREAK", StatementAction::Fixed, op::BREAK, "", {}},
    {"DELAY", StatementAction::Special, op::DELAY, "DELAY...", detail::kDelay},
    {"END", StatementAction::Special, op::GOTO, "", {}},
    {"ACTION", StatementAction::Special, op::LET, "ACTION...", detail::kAction},
    {"GOSUB", StatementAction::Special, op::GOSUB, "", {}},
    {"GOTO", StatementAction::Special, op::GOTO, "", {}},
    {"GOTOAUTO", StatementAction::Fixed, op::LET, "", {}},
    {"RETURN", StatementAction::Fixed, op::RETURN, "", {}},
    {"STOP", StatementAction::Fixed, op::STOP, "", {}},
    {"RUN", StatementAction::Fixed, op::RUN, "", {}},
    {"WAIT", StatementAction::Fixed, op::WAIT, "", {}},
    {"ACCEL", StatementAction::Special, op::ACCEL, "ACCEL...", detail::kAccel},
    {"AIMOTOR", StatementAction::Special, op::AIMOTOR, "AIMOTOR...", {}},
    {"AIMOTOROFF", StatementAction::Special, op::AIMOTOROFF, "AIMOTOROFF...", {}},
    {"DIR", StatementAction::Special, op::DIR, "DIR...", {}},
    {"FPWM", StatementAction::Special, op::FPWM, "FPWM...", detail::kFpwm},
    {"GETMOTORSET", StatementAction::Special, op::GETMOTORSET, "GETMOTORSET...", {}},
    {"HIGHSPEED", StatementAction::Special, op::MODE, "", {}},
    {"INIT", StatementAction::Special, op::INIT, "INIT...", {}},
    {"MOTOR", StatementAction::Special, op::MOTOR, "MOTOR...", {}},
    {"MOTOROFF", StatementAction::Special, op::MOTOROFF, "MOTOROFF...", {}},
    {"MOVE", StatementAction::Special, op::MOVE, "MOVE...", {}},
    {"MOVE24", StatementAction::Special, op::MOVE, "MOVE...", {}},
    {"MOVEPOS", StatementAction::Special, op::MOVEPOS, "", {}},
    {"POS", StatementAction::Special, op::POS, "POS...", {}},
    {"PTP", StatementAction::Special, op::PTP, "", {}},
    {"PWM", StatementAction::TwoOperands, op::PWM, "PWM...", detail::kPortValue},
    {"SERVO", StatementAction::TwoOperands, op::SERVO, "SERVO...", detail::kServo},
    {"SPEED", StatementAction::OneOperand, op::SPEED, "SPEED ... ", detail::kSpeed},
    {"ZERO", StatementAction::Special, op::ZERO, "ZERO...", {}},
    {"GYROSET", StatementAction::Special, op::GYROSET, "GYROSET...", {}},
    {"GYRODIR", StatementAction::Special, op::GYRODIR, "GYRODIR...", {}},
    {"GYROSENSE", StatementAction::Special, op::GYROSENSE, "GYROSENSE...", {}},
    {"FILL", StatementAction::Special, 0, "FILL...", {}},
    {"POKE", StatementAction::TwoOperands, op::POKE, "POKE...", detail::kPoke},
    {"ROMPOKE", StatementAction::TwoOperands, op::ROMPOKE, "ROMPOKE...", detail::kRomPoke},
    {"BYTEOUT", StatementAction::TwoOperands, op::BYTEOUT, "BYTEOUT...", detail::kByteOut},
    {"OUT", StatementAction::TwoOperands, op::OUT, "OUT...", detail::kPortValue},
    {"PULSE", StatementAction::OneOperand, op::PULSE, "PULSE...", detail::kPort},
    {"TOGGLE", StatementAction::OneOperand, op::TOGGLE, "TOGGLE...", detail::kPort},
    {"CLS", StatementAction::Fixed, op::CLS, "", {}},
    {"CONT", StatementAction::OneOperand, op::CONT, "CONS...", detail::kCont},
    {"CSOFF", StatementAction::Fixed, op::CSOFF, "", {}},
    {"CSON", StatementAction::Fixed, op::CSON, "", {}},
    {"LCDINIT", StatementAction::Fixed, op::LCDINIT, "", {}},
    {"LOCATE", StatementAction::TwoOperands, op::LOCATE, "LOCATE...", detail::kLocate},
    {"PRINT", StatementAction::Special, op::PRINT, "PRINT...", {}},
    {"ERX", StatementAction::Special, op::ERX, "ERX...", detail::kErx},
    {"ETX", StatementAction::Special, op::ETX, "ETX...", detail::kEtx},
    {"MUSIC", StatementAction::Special, op::MUSIC, "MUSIC...", {}},
    {"TEMPO", StatementAction::OneOperand, op::TEMPO, "TEMPO...", detail::kTempo},
    {"BEEP", StatementAction::Fixed, op::BEEP, "", {}},
    {"ON", StatementAction::Special, op::ONGOTO, "", {}},
};

// ---------------------------------------------------------------------------
// Functions used as operands; tried in this order against the start of an
// operand text (so "AIMOTORIN(" before "MOTORIN(", "BYTEIN(" before "IN(").
enum class FunctionForm : uint8_t {
    OneOperand,   // opcode, operand of the argument
    TwoOperands,  // KEYIN: opcode, operand, operand
    Rcin,         // AD opcode, constant argument + 100
    NoArgument,   // RND
    Format,       // PRINT FORMAT(value, HEX|DEC|BIN, digits): a whole PRINT instruction
    Unsupported,  // MININ, INKEY: reported, no bytes
};

struct FunctionInfo {
    std::string_view prefix;       // text an operand begins with
    FunctionForm form;
    uint8_t opcode;
    std::string_view commandText;  // "AD..."
    std::span<const ParamRule> rules;
};

namespace detail {
inline constexpr ParamRule kAny255[] = {{1, ParamKind::Variable, 0, 255, 0, 0}};
inline constexpr ParamRule kPort7[] = {{1, ParamKind::Variable, 0, 255, 0, 7}};
inline constexpr ParamRule kPort63[] = {{1, ParamKind::Variable, 0, 255, 0, 63}};
inline constexpr ParamRule kMotor23[] = {{1, ParamKind::Variable, 0, 255, 0, 23}};
inline constexpr ParamRule kAddress[] = {{1, ParamKind::Variable, 0, 65535, 0, 0}};
inline constexpr ParamRule kRcin[] = {{1, ParamKind::Number, 0, 7, 0, 0}};
inline constexpr ParamRule kKeyin[] = {{1, ParamKind::Variable, 0, 255, 0, 0},
                                       {2, ParamKind::Variable, 0, 255, 0, 0}};
inline constexpr ParamRule kFormat[] = {{1, ParamKind::Variable, 0, 65535, 0, 0},
                                        {3, ParamKind::Number, 0, 255, 0, 0}};
}  // namespace detail

inline constexpr FunctionInfo kFunctions[] = {
    {"AD(", FunctionForm::OneOperand, op::AD, "AD...", detail::kPort7},
    {"RCIN(", FunctionForm::Rcin, op::AD, "RCIN...", detail::kRcin},
    {"SONAR(", FunctionForm::OneOperand, op::SONAR, "SONAR...", detail::kAny255},
    {"REMOCON(", FunctionForm::OneOperand, op::REMOCON, "REMOCON...", detail::kAny255},
    {"PRINT FORMAT(", FunctionForm::Format, op::PRINT, "FORMAT...", detail::kFormat},
    {"AIMOTORIN(", FunctionForm::OneOperand, op::AIMOTORIN, "AIMOTORIN...", detail::kMotor23},
    {"MOTORIN(", FunctionForm::OneOperand, op::MOTORIN, "MOTORIN...", detail::kMotor23},
    {"RND", FunctionForm::NoArgument, op::RND, "", {}},
    {"BYTEIN(", FunctionForm::OneOperand, op::BYTEIN, "BYTEIN...", detail::kPort7},
    {"IN(", FunctionForm::OneOperand, op::IN, "IN...", detail::kPort63},
    {"KEYIN(", FunctionForm::TwoOperands, op::KEYIN, "KEYIN...", detail::kKeyin},
    {"PEEK(", FunctionForm::OneOperand, op::PEEK, "PEEK...", detail::kAddress},
    {"ROMPEEK(", FunctionForm::OneOperand, op::ROMPEEK, "ROMPEEK...", detail::kAddress},
    {"STATE(", FunctionForm::OneOperand, op::STATE, "STATE...", detail::kAny255},
    {"MININ(", FunctionForm::Unsupported, 0, "MINIIN", {}},
    {"INKEY(", FunctionForm::Unsupported, 0, "INKEY", {}},
};

}  // namespace mrc3024
