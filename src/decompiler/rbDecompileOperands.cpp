#include "decompiler/rbDecompile.h"

#include "compiler/codegen/InstructionSet.h"
#include "decompiler/rbDecompileDetail.h"
#include "music/syntax/MusicSyntax.h"
#include "platform/Localization.h"

// Operand items, expressions, functions, jump targets, motor lists, MUSIC
// notes and serial rates: the pieces that statement lines are made of.
namespace {

using namespace mrc3024;
using decompiler_detail::Hex;

constexpr int kMaxCallDepth = 32;  // function calls inside function arguments

const OperatorInfo* FindOperator(int code) {
    for (const OperatorInfo& o : kOperators)
        if (o.code == code) return &o;
    return nullptr;
}

// The MUSIC length text that reads back as the largest length not above
// `length` (plain digits before dotted ones of the same length).
QString MusicLengthText(int length) {
    int best = -1;
    QString text = QStringLiteral("0");
    for (int digit = 0; digit < 10; ++digit) {
        const int plain = music::kLengthTable[digit];
        const int dotted = plain * 3 / 2;
        if (plain <= length && plain > best) {
            best = plain;
            text = QString::number(digit);
        }
        if (dotted <= length && dotted > best) {
            best = dotted;
            text = QString::number(digit) + QLatin1Char('.');
        }
    }
    return text;
}

}  // namespace

QString rbDecompile::LabelName(int address) {
    return QStringLiteral("LABEL%1_PRENUM").arg(address, 8, 10, QLatin1Char('0'));
}

int rbDecompile::Target(int target) {
    // The compiler only jumps to code of the program itself; anything else
    // means these bytes are data that happen to start like a jump.
    if (target < kCodeStart || target >= mData.size()) throw Invalid{};
    return target;
}

int rbDecompile::Reference(int target) {
    if (!mReferenced.contains(Target(target))) {
        mReferenced.insert(target);
        mNewTargets.push_back(target);
    }
    return target;
}

QString rbDecompile::JumpAddress(int& pos) { return LabelName(Reference(NextINT(pos))); }

QString rbDecompile::GetVariableName(int kind, int address) {
    QList<int>& list = kind == 1 ? mVarByte : mVarInt;
    qsizetype index = list.indexOf(address);
    if (index < 0) {
        list << address;
        index = list.size() - 1;
    }
    return (kind == 1 ? QStringLiteral("A") : QStringLiteral("B")) + QString::number(index);
}

QString rbDecompile::CheckOperator(int& pos) {
    const OperatorInfo* o = FindOperator(NextByte(pos));
    if (!o) return QString();
    const QString text = QString::fromLatin1(o->text.data(), qsizetype(o->text.size()));
    return text[0].isLetter() ? QLatin1Char(' ') + text + QLatin1Char(' ') : text;
}

QString rbDecompile::CheckImidiate(int& pos) {
    if (pos + 1 >= mData.size()) NextByte(pos);  // reports the cut
    const int k = quint8(mData[pos + 1]);
    if (FindOperator(k)) return CheckOperator(pos);
    if (k >= operand::kFunctionFirst && k <= operand::kFunctionLast) return CheckFunction(pos);
    NextByte(pos);
    switch (k) {
    case operand::kZero: return QStringLiteral("0");
    case operand::kOne: return QStringLiteral("1");
    case operand::kByte: return QString::number(NextByte(pos));
    case operand::kWord: return QString::number(NextINT(pos));
    case operand::kTriple: {
        const int b0 = NextByte(pos), b1 = NextByte(pos), b2 = NextByte(pos);
        return QString::number(b0 + 256 * b1 + 65536 * b2);
    }
    case operand::kByteVar: return GetVariableName(1, NextByte(pos));
    case operand::kIntVar: return GetVariableName(2, NextByte(pos));
    case operand::kBitVar: {
        // "name.n": bits 8 to 15 of an INTEGER lie in the byte after its address.
        const int address = NextByte(pos);
        const int mask = NextByte(pos);
        int bit = -1;
        for (int b = 0; b < 8; ++b)
            if (mask == (1 << b)) bit = b;
        if (bit < 0) throw Invalid{};  // the compiler names one bit
        auto isInteger = [&](int a) { return mVarInt.contains(a) || mIntegerHint.contains(a); };
        if (isInteger(address - 1))
            return GetVariableName(2, address - 1) + QLatin1Char('.') + QString::number(bit + 8);
        if (isInteger(address)) return GetVariableName(2, address) + QLatin1Char('.') + QString::number(bit);
        return GetVariableName(1, address) + QLatin1Char('.') + QString::number(bit);
    }
    default: throw Invalid{};  // no operand the compiler writes
    }
}

QString rbDecompile::CompareEqation(int& pos) {
    QString text;
    while (!Peek(pos + 1, kExpressionEnd)) text += CheckImidiate(pos);
    return text;
}

QString rbDecompile::ObjectEqation(int& pos) {
    const QString target = CheckImidiate(pos);
    return target + QLatin1Char('=') + CompareEqation(pos);
}

QString rbDecompile::Comment2000(int opcode) const {
    return QStringLiteral("'2000") + KV7_TEXT("rbDecompile.k系コマンド", " Command") + QStringLiteral("...0x") +
           Hex(opcode);
}

QString rbDecompile::CheckFunction(int& pos) {
    const int opcode = NextByte(pos);
    const InstructionInfo* info = FindInstruction(quint8(opcode));
    if (!info || opcode < operand::kFunctionFirst) throw Invalid{};
    // Calls nest through their arguments; made-up code could nest them
    // deeper than the stack goes.
    if (mCallDepth >= kMaxCallDepth) {
        AddComment(KV7_TEXT("rbDecompile.kTooDeep", "Function calls nested deeper than %1 are not decoded")
                       .arg(kMaxCallDepth));
        return QString();
    }
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(++d) {}
        ~Depth() { --depth; }
    } depth(mCallDepth);
    const QString name = QString::fromLatin1(info->name.data(), qsizetype(info->name.size()));
    switch (info->layout) {
    case Layout::None: return name;
    case Layout::Op2: {
        const QString a = CheckImidiate(pos);
        const QString b = CheckImidiate(pos);
        return name + QLatin1Char('(') + a + QLatin1Char(',') + b + QLatin1Char(')');
    }
    default: {
        // RCIN(n) is stored as AD of n + 100: give the user's own word back.
        const int argStart = pos;
        const QString a = CheckImidiate(pos);
        if (opcode == op::AD && pos == argStart + 2 && quint8(mData[argStart + 1]) == operand::kByte) {
            const int n = a.toInt() - kRcinOffset;
            const ParamRule& rule = detail::kRcin[0];
            if (n >= rule.min && n <= rule.max) return QStringLiteral("RCIN(") + QString::number(n) + QLatin1Char(')');
        }
        return name + QLatin1Char('(') + a + QLatin1Char(')');
    }
    }
}

QString rbDecompile::MotorPrefix(int first, int count) {
    for (const MotorGroup& g : kMotorGroups)
        if (g.first == first && g.count == count)
            return QString::fromLatin1(g.name.data(), qsizetype(g.name.size())) + QLatin1Char(',');
    if (first != 0)
        AddComment(KV7_TEXT("rbDecompile.kGroupStart",
                            "The motors of the next line start at motor %1, which no group name gives")
                       .arg(first));
    return QString();
}

QString rbDecompile::MotorSource(int& pos) {
    const int first = NextByte(pos);
    const int count = NextByte(pos);
    // The compiler's motor lists stay inside the controller's channels.
    if (first + count > kMotorChannels) throw Invalid{};
    QString text = MotorPrefix(first, count);
    for (int i = 0; i < count; ++i) {
        if (i) text += QLatin1Char(',');
        text += QString::number(NextByte(pos));
    }
    return text;
}

QString rbDecompile::MoterSourceBIT(int& pos) {
    const int first = NextByte(pos);
    const int count = NextByte(pos);
    // The compiler's motor lists stay inside the controller's channels.
    if (first + count > kMotorChannels) throw Invalid{};
    QString text = MotorPrefix(first, count);
    // The compiler packs the directions in as many bytes as the count needs
    // (at least one) and writes none beyond 32 motors.
    const int bytes = count > kMotorChannels ? 0 : DirBitBytes(count);
    quint64 mask = 0;
    for (int i = 0; i < bytes; ++i) mask |= quint64(NextByte(pos)) << (8 * i);
    for (int i = 0; i < count; ++i) {
        if (i) text += QLatin1Char(',');
        text += (i < 64 && (mask >> i) & 1) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text;
}

QString rbDecompile::MakeMusicCode(int& pos) {
    const int start = pos;
    const int end = NextINT(pos);
    // Going back to the end address would decode bytes twice (or forever):
    // no MUSIC the compiler writes, so the bytes are data.
    if (end < start + 4) throw Invalid{};
    if (end - 1 >= mData.size()) {
        if (mWhole) throw Invalid{};
        mTruncated = true;
        throw Stop{};
    }
    static const char* const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    QString text;
    int length = music::kStartLength;
    int octave = music::kStartOctave;
    for (int i = pos + 1; i <= end - 2; i += 2) {
        const int noteLength = quint8(mData[i]);
        int pitch = quint8(mData[i + 1]);
        const bool rest = pitch == music::kRestPitch;
        QString name;
        if (!rest) {
            int noteOctave = pitch / 12;
            name = QLatin1String(names[pitch % 12]);
            // The octave mark takes one digit: the top note is B# of octave 9.
            if (pitch >= 120) {
                if (pitch > 120)
                    AddComment(KV7_TEXT("rbDecompile.kMusicPitch", "MUSIC pitch %1 lies above O9B#; written as O9B#")
                                   .arg(pitch));
                pitch = 120;
                noteOctave = 9;
                name = QStringLiteral("B#");
            }
            if (noteOctave != octave) {
                octave = noteOctave;
                text += QLatin1Char('O') + QString::number(octave);
            }
        }
        if (noteLength != length) {
            length = noteLength;
            text += MusicLengthText(noteLength);
        }
        text += rest ? QStringLiteral("P") : name;
    }
    pos = end - 1;
    return text;
}

QString rbDecompile::NumberToPortSpeed(int& pos) {
    const int code = NextByte(pos);
    for (const PortRate& r : kPortRates)
        if (r.code == code) return QString::number(r.rate);
    throw Invalid{};  // no rate the compiler writes
}

// One instruction from the opcode at pos; pos ends on its last byte.
