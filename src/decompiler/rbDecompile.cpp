#include "decompiler/rbDecompile.h"

#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/InstructionSet.h"
#include "compiler/frontend/BuildProgress.h"
#include "compiler/frontend/ObjectFormat.h"
#include "music/syntax/MusicSyntax.h"
#include "platform/Localization.h"
#include "platform/TextEncoding.h"

#include <QFile>
#include <algorithm>

namespace {

using namespace mrc3024;

constexpr int kObjectHeader = MRC3024_OBJECT_CODE::kHeaderSize;  // in front of the counts
constexpr int kMaxIndent = 64;        // TABs in front of a line at the most
constexpr int kMaxCallDepth = 32;     // function calls inside function arguments

QString Hex(int value) { return QString::number(value, 16).toUpper(); }

int Le16(const QByteArray& b, int at) { return quint8(b[at]) + 256 * quint8(b[at + 1]); }

const OperatorInfo* FindOperator(int code) {
    for (const OperatorInfo& o : kOperators)
        if (o.code == code) return &o;
    return nullptr;
}

QString Stripped(const QString& line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] == QLatin1Char('\t')) ++i;
    return line.mid(i);
}

bool IsLabelLine(const QString& line) {
    // "LABEL" + 8 digits + "_PRENUM:" before renaming.
    return line.size() == 21 && line.startsWith(QLatin1String("LABEL")) && line.endsWith(QLatin1String("_PRENUM:"));
}

// Calls f(start, length) for every "LABELnnnnnnnn_PRENUM" outside double quotes.
template <typename F>
void ForEachLabelToken(const QString& line, F f) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (quoted || c != QLatin1Char('L') || i + 20 > line.size()) continue;
        if (line.mid(i, 5) != QLatin1String("LABEL") || line.mid(i + 13, 7) != QLatin1String("_PRENUM")) continue;
        bool digits = true;
        for (int k = 5; k < 13; ++k) digits = digits && line[i + k].isDigit();
        if (!digits) continue;
        f(i, 20);
        i += 19;
    }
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

rbDecompile::rbDecompile(const QByteArray& bytes, BuildProgress* progress) { Object2Source(bytes, progress); }

bool rbDecompile::OpenObjectFile(const QString& path, BuildProgress* progress) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    Object2Source(file.readAll(), progress);
    return true;
}

bool rbDecompile::IsObjectFile(const QByteArray& b) {
    if (b.size() < 34) return false;
    return b[0] == 0 && b[1] == 0 && b[2] == 0 && b[31] == 0x20 && b[32] == 0x20 && b[33] == 0x20;
}

QByteArray rbDecompile::TrimmingObject(const QByteArray& bytes) {
    if (!IsObjectFile(bytes)) return bytes;
    const QByteArray rest = bytes.mid(kObjectHeader);
    if (rest.size() < 4) return QByteArray();
    const int length = Le16(rest, 2);
    // The length comes from the file: never take more than the file holds.
    return rest.right(std::min<qsizetype>(length, rest.size()));
}

QString rbDecompile::NotAProgramReason(const QByteArray& bytes) {
    QByteArray block = bytes;
    if (IsObjectFile(bytes)) {
        const QByteArray rest = bytes.mid(kObjectHeader);
        if (rest.size() < 4) return KV7_TEXT("rbDecompile.kObjectCut", "The object file ends inside its header.");
        const int length = Le16(rest, 2);
        if (length > rest.size())
            return KV7_TEXT("rbDecompile.kObjectShort", "The object file is shorter than its program (%1 bytes).")
                .arg(length);
        block = rest.right(length);
    }
    if (block.size() < kCodeStart + 3)
        return KV7_TEXT("rbDecompile.kTooShort", "%1 bytes are too few for a program.").arg(block.size());
    const int total = Le16(block, 14);
    if (total != block.size())
        return KV7_TEXT("rbDecompile.kLengthMismatch",
                        "The program-info block gives a length of %1 bytes, but there are %2.")
            .arg(total)
            .arg(block.size());
    return QString();
}

void rbDecompile::ReadHeader(const QByteArray& bytes) {
    mData = TrimmingObject(bytes);
    // The name field is padded with 0x14 (this system) or 0x20 (others);
    // neither belongs to the name.
    QByteArray name;
    for (int i = 0; i < 8 && i < mData.size(); ++i) {
        const char c = mData[i];
        if (c != 0x20 && c != 0x14 && c != 0x00) name += c;
    }
    const QString utf8 = QString::fromUtf8(name);
    mFileName = utf8.toUtf8() == name ? utf8 : QString::fromLatin1(name);
    auto at = [&](int i) { return i < mData.size() ? int(quint8(mData[i])) : 0; };
    mModDate = {at(8) + 2000, at(9), at(10), at(11), at(12), at(13)};
}

void rbDecompile::SetHeaderData(const QByteArray& bytes) { ReadHeader(bytes); }

void rbDecompile::Announce(const QString& text) {
    if (mProgress) mProgress->CountUp(text);
}

int rbDecompile::NextByte(int& pos) {
    if (pos + 1 >= mData.size() || pos + 1 < 0) {
        mTruncated = true;
        throw Stop{};
    }
    ++pos;
    return quint8(mData[pos]);
}

int rbDecompile::NextINT(int& pos) {
    const int low = NextByte(pos);
    return low + 256 * NextByte(pos);
}

QString rbDecompile::LabelName(int address) {
    return QStringLiteral("LABEL%1_PRENUM").arg(address, 8, 10, QLatin1Char('0'));
}

QString rbDecompile::JumpAddress(int& pos) {
    const int target = NextINT(pos);
    mReferenced.insert(target);
    return LabelName(target);
}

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
        if (bit < 0) {
            AddComment(KV7_TEXT("rbDecompile.kBadBitMask", "Bit mask 0x%1 names no single bit").arg(Hex(mask)));
            bit = 0;
        }
        auto isInteger = [&](int a) { return mVarInt.contains(a) || mIntegerHint.contains(a); };
        if (isInteger(address - 1))
            return GetVariableName(2, address - 1) + QLatin1Char('.') + QString::number(bit + 8);
        if (isInteger(address)) return GetVariableName(2, address) + QLatin1Char('.') + QString::number(bit);
        return GetVariableName(1, address) + QLatin1Char('.') + QString::number(bit);
    }
    default: return QString();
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
    if (opcode == 0xF4) {
        // Never inside the expression: the rest of the line would become a comment.
        AddComment(Comment2000(opcode).mid(1));
        return QString();
    }
    const InstructionInfo* info = FindInstruction(quint8(opcode));
    if (!info || opcode < operand::kFunctionFirst) return QString();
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
    if (end < start + 4) {
        // Going back to the end address would decode bytes twice (or forever).
        AddComment(KV7_TEXT("rbDecompile.kMusicEnd", "MUSIC end address %1 does not lie after the MUSIC at %2")
                       .arg(end)
                       .arg(start));
        return QString();
    }
    if (end - 1 >= mData.size()) {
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
    AddComment(KV7_TEXT("rbDecompile.kRateCode", "Serial rate code %1 is unknown; written as 9600").arg(code));
    return QStringLiteral("9600");
}

// One instruction from the opcode at pos; pos ends on its last byte.
bool rbDecompile::DecodeInstruction(int& pos) {
    const int start = pos;
    const int opcode = quint8(mData[pos]);
    auto item = [&] { return CheckImidiate(pos); };
    auto keyword = [](const InstructionInfo* info) {
        return QString::fromLatin1(info->name.data(), qsizetype(info->name.size()));
    };

    switch (opcode) {
    case 0x00:
    case 0xFF: return true;
    case op::GYROSET:
    case op::GYRODIR:
    case op::GYROSENSE:
    case op::MOVE:
    case op::ZERO:
    case op::INIT:
    case op::GETMOTORSET:
    case op::POS: {
        const QString list = MotorSource(pos);
        AddLine(keyword(FindInstruction(quint8(opcode))) + QLatin1Char(' ') + list);
        return true;
    }
    case op::DIR: {
        const QString list = MoterSourceBIT(pos);
        AddLine(QStringLiteral("DIR ") + list);
        return true;
    }
    case op::MOVEPOS: AddLine(QStringLiteral("MOVEPOS G??,") + JumpAddress(pos)); return true;
    case op::MODE:
    case op::PTP: {
        const int sub = NextByte(pos);
        for (const ModeInfo& m : kModeInstructions) {
            if (m.opcode != opcode || m.sub != sub) continue;
            AddLine(QString::fromLatin1(m.statement.data(), qsizetype(m.statement.size())) + QLatin1Char(' ') +
                    QString::fromLatin1(m.word.data(), qsizetype(m.word.size())));
            return true;
        }
        // Nothing after an unknown mode byte can be trusted; say why the text ends.
        AddLine(QLatin1Char('\'') +
                KV7_TEXT("rbDecompile.kUnknownSub", "Decoding stopped: sub-code 0x%1 of 0x%2 is unknown")
                    .arg(Hex(sub))
                    .arg(Hex(opcode)));
        return false;
    }
    case op::MUSIC: {
        const QString notes = MakeMusicCode(pos);
        if (pos == start + 2) {  // end address refused: no notes to show
            return true;
        }
        AddLine(QStringLiteral("MUSIC \"") + notes + QLatin1Char('"'));
        return true;
    }
    case 0xBB:
    case 0xBC:
    case 0xBD:
    case 0xBE:
        AddLine(QLatin1Char('\'') + KV7_TEXT("rbDecompile.k未対応コマンド", "Uncorrespondence command") +
                QStringLiteral("...0x") + Hex(opcode));
        return true;
    case op::IF: {
        const int target = NextINT(pos);
        const QString condition = CompareEqation(pos);
        if (Peek(pos + 1, kExpressionEnd)) ++pos;
        mIfTarget[start] = target;
        mIfEnd[start] = pos + 1;
        mOpenIfs.emplace_back(start, target);
        AddLine(QStringLiteral("IF ") + condition + QStringLiteral(" THEN"));
        return true;
    }
    case op::FOR: {
        const QString var = item();
        const QString first = item();
        mPending = QStringLiteral("FOR ") + var + QLatin1Char('=') + first;
        return true;
    }
    case op::TO: {
        item();
        const QString last = item();
        const int exit = NextINT(pos);
        mForExit[start] = exit;
        mPending += QStringLiteral(" TO ") + last;
        AddLine(mPending);
        return true;
    }
    case op::NEXT: {
        const QString var = item();
        NextINT(pos);  // the loop-back address is implied by the FOR
        mPending = QStringLiteral("NEXT ") + var;
        AddLine(mPending);
        return true;
    }
    case op::GOTO: {
        const int target = NextINT(pos);
        if (target == start) {
            AddLine(QStringLiteral("END"));
        } else if (target == kAutoProgramAddress) {
            AddLine(QStringLiteral("GOTO AUTO"));
        } else {
            mReferenced.insert(target);
            mGotoTarget[start] = target;
            AddLine(QStringLiteral("GOTO ") + LabelName(target));
        }
        return true;
    }
    case op::GOSUB: AddLine(QStringLiteral("GOSUB ") + JumpAddress(pos)); return true;
    case op::ONGOTO: {
        const QString selector = item();
        const int count = NextByte(pos);
        QString line = QStringLiteral("ON ") + selector + QStringLiteral(" GOTO ");
        for (int i = 0; i < count; ++i) {
            if (i) line += QLatin1Char(',');
            line += JumpAddress(pos);
        }
        AddLine(line);
        return true;
    }
    case 0xCE:
    case 0xD7: AddLine(Comment2000(opcode)); return true;
    case op::BEEP:
        AddLine(Comment2000(opcode));
        AddLine(QStringLiteral("BEEP"));
        for (int i = 0; i < 3; ++i) NextByte(pos);
        return true;
    case op::LET: {
        // GOTO AUTO and ACTION store a value at RAM 0x40 and jump to the
        // firmware: give them back as the statements they were.
        auto is = [&](std::initializer_list<int> bytes) {  // -1: any byte
            int i = start;
            for (int b : bytes) {
                if (i >= mData.size() || (b >= 0 && quint8(mData[i]) != b)) return false;
                ++i;
            }
            return true;
        };
        const int lo = kAutoProgramAddress & 0xFF, hi = kAutoProgramAddress >> 8;
        if (is({op::LET, operand::kByteVar, kRamVariableStart, operand::kZero, kExpressionEnd, op::GOTO, lo, hi})) {
            AddLine(QStringLiteral("GOTO AUTO"));
            pos = start + 7;
            return true;
        }
        if (is({op::LET, operand::kByteVar, kRamVariableStart, operand::kByte, -1, kExpressionEnd, op::GOSUB, lo,
                hi})) {
            const int n = quint8(mData[start + 4]) - kActionBase;
            const ParamRule& rule = detail::kAction[0];
            if (n >= rule.min && n <= rule.max) {
                AddLine(QStringLiteral("ACTION ") + QString::number(n));
                pos = start + 8;
                return true;
            }
        }
        const QString line = ObjectEqation(pos);
        if (Peek(pos + 1, kExpressionEnd)) ++pos;
        AddLine(line);
        return true;
    }
    case op::DELAY: {
        const QString value = item();
        if (Peek(pos + 1, op::WAIT)) ++pos;
        AddLine(QStringLiteral("DELAY ") + value);
        return true;
    }
    case op::ERX: {
        const QString rate = NumberToPortSpeed(pos);
        const QString var = item();
        AddLine(QStringLiteral("ERX ") + rate + QLatin1Char(',') + var + QLatin1Char(',') + JumpAddress(pos));
        return true;
    }
    case op::ETX: {
        const QString rate = NumberToPortSpeed(pos);
        AddLine(QStringLiteral("ETX ") + rate + QLatin1Char(',') + item());
        return true;
    }
    case op::PRINT: {
        const int selector = NextByte(pos);
        if (selector == operand::kPrintText) {
            // The LCD takes one byte per character: ASCII and half-width kana.
            QString text;
            for (int c = NextByte(pos); c != 0; c = NextByte(pos)) {
                if (c >= 0x20 && c < 0x7F) {
                    text += QChar(c);
                } else if (c >= 0xA1 && c <= 0xDF) {
                    text += platform::TextEncoding::fromShiftJis(QByteArray(1, char(c))).text;
                } else {
                    AddComment(KV7_TEXT("rbDecompile.kPrintByte", "PRINT byte 0x%1 has no character; written as ?")
                                   .arg(Hex(c)));
                    text += QLatin1Char('?');
                }
            }
            AddLine(QStringLiteral("PRINT \"") + text + QLatin1Char('"'));
            return true;
        }
        const QString value = item();
        const int digits = NextByte(pos);
        const QString kind = selector == operand::kFormatHex   ? QStringLiteral("HEX")
                             : selector == operand::kFormatDec ? QStringLiteral("DEC")
                             : selector == operand::kFormatBin ? QStringLiteral("BIN")
                                                               : QString();
        AddLine(QStringLiteral("PRINT FORMAT(") + value + QLatin1Char(',') + kind + QLatin1Char(',') +
                QString::number(digits) + QLatin1Char(')'));
        return true;
    }
    case op::ACCEL: AddLine(QStringLiteral("ACCEL ") + QString::number(NextByte(pos) / op::kAccelStep)); return true;
    case 0xF4: AddLine(Comment2000(opcode)); return true;
    default: break;
    }

    const InstructionInfo* info = FindInstruction(quint8(opcode));
    if (info && opcode >= operand::kFunctionFirst) {
        // A function where a statement stands: its call alone.
        int p = pos - 1;
        const QString text = CheckFunction(p);
        pos = p;
        if (Peek(pos + 1, kExpressionEnd)) ++pos;
        AddLine(text);
        return true;
    }
    if (info && !info->name.empty()) {
        int operands = -1;
        switch (info->layout) {
        case Layout::None: operands = 0; break;
        case Layout::Op1: operands = 1; break;
        case Layout::Op2: operands = 2; break;
        case Layout::Op3: operands = 3; break;
        default: break;
        }
        if (operands >= 0) {
            QString line = keyword(info);
            for (int i = 0; i < operands; ++i) line += (i ? QStringLiteral(",") : QStringLiteral(" ")) + item();
            AddLine(line);
            return true;
        }
    }
    AddLine(QStringLiteral("'Unknown...0x") + Hex(opcode));
    return true;
}

void rbDecompile::Object2Source(const QByteArray& bytes, BuildProgress* progress) {
    mIntegerHint.clear();
    Decode(bytes, progress);
    // A bit of an INTEGER used before the INTEGER itself reads as a BYTE
    // variable inside it; the compiler never overlaps variables, so decode
    // once more knowing the INTEGERs, and every name stands for its own RAM.
    bool overlaps = false;
    for (int address : std::as_const(mVarByte))
        overlaps = overlaps || mVarInt.contains(address) || mVarInt.contains(address - 1);
    if (overlaps) {
        mIntegerHint = QSet<int>(mVarInt.begin(), mVarInt.end());
        Decode(bytes, nullptr);  // the progress window closed with the first pass
    }
}

void rbDecompile::Decode(const QByteArray& bytes, BuildProgress* progress) {
    mProgress = progress;
    if (mProgress) mProgress->setMaximum(9);
    Announce(KV7_TEXT("rbDecompile.kDecompile", "Decompile..."));
    mLine.clear();
    mVarByte.clear();
    mVarInt.clear();
    mTruncated = false;
    mCallDepth = 0;
    mDeferred.clear();
    mPending.clear();
    mOpenIfs.clear();
    mEndifs.clear();
    mIfTarget.clear();
    mIfEnd.clear();
    mGotoTarget.clear();
    mForExit.clear();
    mReferenced.clear();
    ReadHeader(bytes);
    mIsStart.assign(size_t(std::max<qsizetype>(mData.size(), 0)) + 1, 0);

    if (mData.size() < 14) mTruncated = true;
    int pos = kCodeStart;
    int cutAt = mTruncated ? int(mData.size()) : -1;
    while (!mTruncated && pos < mData.size()) {
        for (auto it = mOpenIfs.end(); it != mOpenIfs.begin();) {
            --it;
            if (it->second == pos) {
                AddLine(LabelName(pos) + QLatin1Char(':'));
                mEndifs.push_back({int(mLine.size()), it->first, pos});
                AddLine(QStringLiteral("ENDIF"));
                it = mOpenIfs.erase(it);
            } else if (it->second < pos) {
                it = mOpenIfs.erase(it);  // a target inside an instruction never closes
            }
        }
        AddLine(LabelName(pos) + QLatin1Char(':'));
        mIsStart[size_t(pos)] = 1;
        const qsizetype before = mLine.size();
        const int start = pos;
        bool goOn = true;
        try {
            goOn = DecodeInstruction(pos);
        } catch (const Stop&) {
            while (mLine.size() > before) mLine.removeLast();
            mDeferred.clear();
            cutAt = start;
            break;
        }
        mLine << mDeferred;
        mDeferred.clear();
        if (!goOn) break;
        ++pos;
    }
    if (mTruncated)
        mLine << QLatin1Char('\'') +
                     KV7_TEXT("rbDecompile.kTruncated", "Truncated... the code ends inside the instruction at %1")
                         .arg(cutAt);
    LabelArrenge();
    if (mProgress) mProgress->close();
    mProgress = nullptr;
}

std::vector<rbDecompile::Decision> rbDecompile::DecideEndifs() const {
    // An IF whose THEN branch ends in a GOTO forward is an IF..ELSE when the
    // whole chain, IF to the GOTO's target, nests with every other block;
    // otherwise the GOTO stays, and the text still means the same code.
    struct Span {
        int a, b;
    };
    std::vector<Span> blocks;
    for (const auto& [address, target] : mIfTarget)
        if (target > address) blocks.push_back({address, target});
    for (const auto& [address, exit] : mForExit)
        if (exit > address) blocks.push_back({address, exit});
    auto nests = [](Span x, Span y) {
        return y.b <= x.a || y.a >= x.b || (y.a >= x.a && y.b <= x.b) || (y.a <= x.a && y.b >= x.b);
    };
    auto isStart = [&](int a) { return a >= 0 && size_t(a) < mIsStart.size() && mIsStart[size_t(a)]; };

    std::vector<Decision> decisions(mEndifs.size());
    std::vector<Span> chains;
    int lastPosition = -1;
    for (size_t i = 0; i < mEndifs.size(); ++i) {
        const EndifAt& e = mEndifs[i];
        const bool innermost = e.position != lastPosition;  // the first ENDIF written at a position
        lastPosition = e.position;
        if (!innermost) continue;
        const int g = e.position - 3;
        const auto goTo = mGotoTarget.find(g);
        if (goTo == mGotoTarget.end() || !isStart(g)) continue;
        const auto ifEnd = mIfEnd.find(e.ifAddress);
        if (ifEnd == mIfEnd.end() || g <= ifEnd->second) continue;  // a lone GOTO stays IF..GOTO
        const int x = goTo->second;
        if (x <= e.position || !isStart(x)) continue;
        // A chain that ends here holds the GOTO in its own ELSE branch.
        const bool gotoInInnerChain =
            std::any_of(chains.begin(), chains.end(), [&](Span c) { return c.b == e.position; });
        if (gotoInInnerChain) continue;
        const Span chain{e.ifAddress, x};
        bool ok = std::all_of(blocks.begin(), blocks.end(), [&](Span b) { return nests(chain, b); }) &&
                  std::all_of(chains.begin(), chains.end(), [&](Span b) { return nests(chain, b); });
        if (!ok) continue;
        chains.push_back(chain);
        decisions[i] = {EndKind::Else, x};
    }
    // ELSE whose branch is one IF chain that ends where the outer chain ends:
    // the same program as ELSEIF.
    std::map<int, size_t> endifOf;  // IF address -> its ENDIF
    for (size_t i = 0; i < mEndifs.size(); ++i) endifOf.emplace(mEndifs[i].ifAddress, i);
    for (size_t i = 0; i < mEndifs.size(); ++i) {
        if (decisions[i].kind != EndKind::Else) continue;
        const int p = mEndifs[i].position;
        if (!mIfTarget.count(p) || mReferenced.contains(p)) continue;
        int chainEnd = -1;
        const auto j = endifOf.find(p);
        if (j != endifOf.end())
            chainEnd = decisions[j->second].kind == EndKind::Endif ? mEndifs[j->second].position
                                                                    : decisions[j->second].elseEnd;
        if (chainEnd == decisions[i].elseEnd) decisions[i].kind = EndKind::ElseIf;
    }
    return decisions;
}

void rbDecompile::LabelArrenge() {
    // 1. ELSE and ELSEIF.
    const std::vector<Decision> decisions = DecideEndifs();
    QHash<QString, int> elseEnds;  // label line of a chain's end -> chains ending there
    auto at = [&](qsizetype i) -> QString& {
        static QString none;
        none.clear();
        return i >= 0 && i < mLine.size() ? mLine[i] : none;
    };
    for (size_t k = 0; k < mEndifs.size(); ++k) {
        const int i = mEndifs[k].line;
        if (decisions[k].kind == EndKind::ElseIf) {
            at(i - 2).clear();
            at(i - 1).clear();
            at(i).clear();
            at(i + 1).clear();
            QString& next = at(i + 2);
            const qsizetype word = next.indexOf(QLatin1String("IF "));
            if (word >= 0) next.replace(word, 3, QStringLiteral("ELSEIF "));
        } else if (decisions[k].kind == EndKind::Else) {
            // The label of the ELSE branch stays after ELSE, where its code begins.
            at(i) = QStringLiteral("ELSE");
            at(i - 1).clear();
            at(i - 2).clear();
            ++elseEnds[LabelName(decisions[k].elseEnd) + QLatin1Char(':')];
        }
    }

    // 2. ENDIF at the end of every ELSE chain.
    Announce(KV7_TEXT("rbDecompile.kChecking", "Checking Statements..."));
    if (!elseEnds.isEmpty()) {
        QStringList out;
        out.reserve(mLine.size() + 2 * elseEnds.size());
        for (qsizetype j = 0; j < mLine.size(); ++j) {
            const QString& line = mLine[j];
            if (IsLabelLine(line)) {
                const bool endifFollows = j + 1 < mLine.size() && mLine[j + 1] == QLatin1String("ENDIF");
                const int ends = endifFollows ? 0 : elseEnds.value(line);
                for (int e = 0; e < ends; ++e) out << line << QStringLiteral("ENDIF");
            }
            out << line;
        }
        mLine = out;
    }

    // 3, 4. Labels that no line names are dropped.
    Announce(KV7_TEXT("rbDecompile.kWait", "Wait... take a long time..."));
    QSet<QString> named;
    int references = 0;
    for (const QString& line : std::as_const(mLine)) {
        if (line.isEmpty() || IsLabelLine(line)) continue;
        bool any = false;
        ForEachLabelToken(line, [&](qsizetype s, qsizetype n) {
            named.insert(line.mid(s, n));
            any = true;
        });
        if (any) ++references;
    }
    Announce(KV7_TEXT("rbDecompile.kWait", "Wait... take a long time..."));
    for (QString& line : mLine)
        if (IsLabelLine(line) && !named.contains(line.left(20))) line.clear();
    // An ENDIF or an ELSE end stands between copies of its position's label
    // line; ENDIF makes no code, so the last copy, right before the
    // instruction, names the same address, and two would be one label twice.
    {
        QSet<QString> later;
        for (qsizetype j = mLine.size() - 1; j >= 0; --j) {
            QString& line = mLine[j];
            if (!IsLabelLine(line)) continue;
            if (later.contains(line))
                line.clear();
            else
                later.insert(line);
        }
    }

    // 5. Empty lines go (the last line is the closing END or the cut note).
    Announce(KV7_TEXT("rbDecompile.kDeleting", "Line deleting..."));
    {
        QStringList out;
        out.reserve(mLine.size());
        for (qsizetype j = 0; j < mLine.size(); ++j)
            if (!mLine[j].isEmpty() || j == mLine.size() - 1) out << mLine[j];
        mLine = out;
    }

    // 6. Short label names, numbered on from the count of referring lines.
    Announce(KV7_TEXT("rbDecompile.kLabelNames", "Label name setting..."));
    QHash<QString, QString> newName;
    int counter = references;
    for (const QString& line : std::as_const(mLine)) {
        if (!IsLabelLine(line)) continue;
        const QString old = line.left(20);
        if (!newName.contains(old))
            newName.insert(old, QStringLiteral("LABEL") + QStringLiteral("%1").arg(++counter, 2, 10, QLatin1Char('0')));
    }
    for (QString& line : mLine) {
        QString out;
        qsizetype done = 0;
        ForEachLabelToken(line, [&](qsizetype s, qsizetype n) {
            const auto it = newName.constFind(line.mid(s, n));
            if (it == newName.constEnd()) return;
            out += line.mid(done, s - done) + *it;
            done = s + n;
        });
        if (done) line = out + line.mid(done);
    }

    // 7. Indentation, from the first label on.
    Announce(KV7_TEXT("rbDecompile.kArranging", "Line arranging..."));
    auto isLabel = [](const QString& line) {
        return line.startsWith(QLatin1String("LABEL")) && line.endsWith(QLatin1Char(':'));
    };
    int level = 0;
    for (QString& line : mLine) {
        if (level < 1) {
            if (isLabel(line)) level = 1;
            continue;
        }
        if (isLabel(line) || line.startsWith(QLatin1Char('\'')) || line.isEmpty()) continue;
        if (line.startsWith(QLatin1String("ENDIF"))) level = std::max(1, level - 1);
        const bool opens = line.startsWith(QLatin1String("IF "));
        // IFs that never close (cut or made-up code) must not make every
        // later line thousands of TABs long.
        line = QString(std::min(level, kMaxIndent), QLatin1Char('\t')) + line;
        if (opens) ++level;
    }

    // 8. An IF block of one statement becomes one line.
    Announce(KV7_TEXT("rbDecompile.kIfThen", "IF...THEN Arrange..."));
    {
        // From the last line up; a joined block is not looked at again, so
        // the lines can be collected in one pass (reversed).
        static const char* const blocks[] = {"IF ", "ELSE", "ENDIF", "FOR ", "NEXT "};
        QStringList reversed;
        reversed.reserve(mLine.size());
        qsizetype n = mLine.size() - 1;
        while (n >= 0) {
            if (n >= 2 && mLine[n].endsWith(QLatin1String("ENDIF"))) {
                const QString& head = mLine[n - 2];
                const QString body = Stripped(mLine[n - 1]).trimmed();
                // Only a plain statement can stand behind THEN on the same line.
                bool plain = head.endsWith(QLatin1String(" THEN")) &&
                             Stripped(head).trimmed().startsWith(QLatin1String("IF ")) && !body.isEmpty() &&
                             !body.startsWith(QLatin1Char('\'')) && !isLabel(body);
                for (const char* b : blocks) plain = plain && !body.startsWith(QLatin1String(b));
                if (plain) {
                    reversed << head + QLatin1Char(' ') + body;
                    n -= 3;
                    continue;
                }
            }
            reversed << mLine[n];
            --n;
        }
        std::reverse(reversed.begin(), reversed.end());
        mLine = reversed;
    }

    // 9. 24 single-motor lines of one statement become its G24 line.
    Announce(KV7_TEXT("rbDecompile.kMotorGroups", "Motor group setting rearranging..."));
    static const char* const motorWords[] = {"MOTOR", "MOTOROFF", "AIMOTOR", "AIMOTOROFF"};
    for (qsizetype k = 0; k + 23 < mLine.size(); ++k) {
        const QString first = Stripped(mLine[k]);
        for (const char* w : motorWords) {
            const QString word = QLatin1String(w) + QLatin1Char(' ');
            if (first != word + QLatin1Char('0')) continue;
            bool all = true;
            for (int m = 1; m < 24 && all; ++m) all = Stripped(mLine[k + m]) == word + QString::number(m);
            if (!all) continue;
            mLine[k].chop(1);
            mLine[k] += QStringLiteral("G24");
            mLine.remove(k + 1, 23);
            break;
        }
    }
    Announce(KV7_TEXT("rbDecompile.kComplete", "Complite..."));
}

QString rbDecompile::DimLines() const {
    // The compiler gives the variables their RAM in the order of their DIM
    // lines, from the first variable address on. The lines stand in the
    // order of the addresses, and RAM that no statement touches is declared
    // too, so that compiling the text again puts every variable where the
    // code had it (PEEK and POKE of a variable's address depend on that).
    struct Var {
        int address;
        bool integer;
        qsizetype index;
    };
    std::vector<Var> vars;
    for (qsizetype i = 0; i < mVarByte.size(); ++i) vars.push_back({mVarByte[i], false, i});
    for (qsizetype i = 0; i < mVarInt.size(); ++i) vars.push_back({mVarInt[i], true, i});
    std::stable_sort(vars.begin(), vars.end(), [](const Var& a, const Var& b) { return a.address < b.address; });
    const QString& eom = dazaRorirUtil::gEOM;
    auto dim = [&](const Var& v) {
        return QStringLiteral("DIM ") + (v.integer ? QLatin1Char('B') : QLatin1Char('A')) + QString::number(v.index) +
               (v.integer ? QStringLiteral(" AS INTEGER") : QStringLiteral(" AS BYTE")) + eom;
    };
    QString laidOut, elsewhere;
    int next = kRamVariableStart;
    int fillers = 0;
    for (const Var& v : vars) {
        // Below the variable area, or inside a variable already laid out:
        // made-up code; the variable gets the next free address.
        if (v.address < next) {
            elsewhere += dim(v);
            continue;
        }
        for (; next < v.address; ++next)
            laidOut += QStringLiteral("DIM C") + QString::number(fillers++) + QStringLiteral(" AS BYTE") + eom;
        laidOut += dim(v);
        next = v.address + (v.integer ? 2 : 1);
    }
    QString text = laidOut + elsewhere;
    if (fillers == 1)
        text += QLatin1Char('\'') +
                KV7_TEXT("rbDecompile.kUnusedRamOne",
                         "C0 holds RAM that the code does not use: it keeps the addresses of the variables after it") +
                eom;
    else if (fillers > 1)
        text += QLatin1Char('\'') +
                KV7_TEXT("rbDecompile.kUnusedRam", "C0 to C%1 hold RAM that the code does not use: they keep the "
                                                    "addresses of the variables after them")
                    .arg(fillers - 1) +
                eom;
    return text;
}

QString rbDecompile::SourceText() const {
    const QString& eom = dazaRorirUtil::gEOM;
    const QString rule = QStringLiteral("'====================");
    QString text = DimLines();
    text += eom + rule + eom;
    // The compiler ends every program with END by itself: that one is left out.
    qsizetype count = mLine.size();
    if (count && mLine.last().trimmed() == QLatin1String("END")) --count;
    for (qsizetype i = 0; i < count; ++i) {
        const QString& line = mLine[i];
        if (line.startsWith(QLatin1String("LABEL"))) text += eom + rule + eom;
        text += line + eom;
        const QString t = line.trimmed();
        if (t == QLatin1String("WAIT") || t.startsWith(QLatin1String("NEXT "))) text += eom;
    }
    return text;
}
