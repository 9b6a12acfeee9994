#include "decompiler/rbDecompile.h"

#include "compiler/codegen/InstructionSet.h"
#include "decompiler/rbDecompileDetail.h"
#include "platform/Localization.h"
#include "platform/TextEncoding.h"

// One statement line (or comment) from each instruction's bytes.
using namespace mrc3024;
using decompiler_detail::Hex;

namespace {

// Whether the compiler reads `written` behind PRINT as the text itself. Only
// a closed pair of quotes keeps what it holds as written: outside one the line
// is normalised (signs set apart, blanks joined) and a colon or a comment
// ends the statement; in a quote the line never closes only the colon and
// the comment are the text's.
bool PrintReadsBack(QStringView written) {
    const qsizetype lastQuote = written.lastIndexOf(QLatin1Char('"'));
    bool quoted = false;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted && i < lastQuote) continue;
        if (QStringView(u",=+-*/%<>()\t").contains(c)) return false;
        if (c == QLatin1Char(' ') && i + 1 < written.size() && written.at(i + 1) == QLatin1Char(' ')) return false;
        if (quoted) continue;
        if (c == QLatin1Char(':') || c == QLatin1Char('\'') ||
            written.mid(i, 6).compare(QLatin1String("REMARK"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

// The PRINT line of a text: in quotes, or, where the quotes the text holds
// would leave some of it outside a pair (X" : 'c), as it stands, when the
// compiler reads that back.
QString PrintLine(const QString& text) {
    const QString quoted = QLatin1Char('"') + text + QLatin1Char('"');
    const bool bare = !PrintReadsBack(quoted) && !text.isEmpty() && PrintReadsBack(text) &&
                      text.front() != QLatin1Char('"') && text.back() != QLatin1Char('"') &&
                      text.front() != QLatin1Char(' ') && text.back() != QLatin1Char(' ') &&
                      !text.contains(QLatin1String("FORMAT"), Qt::CaseInsensitive);
    return QStringLiteral("PRINT ") + (bare ? text : quoted);
}

}  // namespace

bool rbDecompile::DecodeInstruction(int& pos) {
    const int start = pos;
    const int opcode = quint8(mData[pos]);
    auto item = [&] { return CheckImidiate(pos); };
    auto keyword = [](const InstructionInfo* info) {
        return QString::fromLatin1(info->name.data(), qsizetype(info->name.size()));
    };

    switch (opcode) {
    case 0x00:
    case 0xFF: throw Invalid{};  // never an opcode: data (FILL) or padding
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
    case op::MOVEPOS:
        // The code holds no group name, and MOVEPOS without one gives the
        // same bytes: a group would be made up, and G?? names none.
        AddLine(QStringLiteral("MOVEPOS ") + JumpAddress(pos));
        return true;
    case op::MODE:
    case op::PTP: {
        const int sub = NextByte(pos);
        for (const ModeInfo& m : kModeInstructions) {
            if (m.opcode != opcode || m.sub != sub) continue;
            AddLine(QString::fromLatin1(m.statement.data(), qsizetype(m.statement.size())) + QLatin1Char(' ') +
                    QString::fromLatin1(m.word.data(), qsizetype(m.word.size())));
            return true;
        }
        throw Invalid{};  // no mode the compiler writes: the bytes are data
    }
    case op::MUSIC: {
        const QString notes = MakeMusicCode(pos);
        AddLine(QStringLiteral("MUSIC \"") + notes + QLatin1Char('"'));
        return true;
    }
    case 0xBB:
    case 0xBC:
    case 0xBD:
    case 0xBE:
        // Opcodes the compiler never writes: their note, and the byte as data.
        mDataNote = QLatin1Char('\'') + KV7_TEXT("rbDecompile.k未対応コマンド", "Uncorrespondence command") +
                    QStringLiteral("...0x") + Hex(opcode);
        throw Invalid{};
    case op::IF: {
        const int target = Target(NextINT(pos));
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
        const int exit = Target(NextINT(pos));
        mForExit[start] = exit;
        mPending += QStringLiteral(" TO ") + last;
        AddLine(mPending);
        return true;
    }
    case op::NEXT: {
        const QString var = item();
        Target(NextINT(pos));  // the loop-back address is implied by the FOR
        mPending = QStringLiteral("NEXT ") + var;
        AddLine(mPending);
        return true;
    }
    case op::GOTO: {
        const int target = NextINT(pos);
        if (target == start) {
            AddLine(QStringLiteral("END"));
        } else if (target == kAutoProgramAddress && target >= mData.size()) {
            // In a program that reaches this address an instruction may
            // start there; GotoAutoWithoutLabel decides once all are known.
            AddLine(QStringLiteral("GOTO AUTO"));
        } else {
            Reference(target);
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
    case 0xD7:
    case 0xF4: mDataNote = Comment2000(opcode); throw Invalid{};
    case op::BEEP: {
        // BEEP is the only form of this opcode the compiler writes.
        const int a = NextByte(pos), b = NextByte(pos), c = NextByte(pos);
        if (a != 0x14 || b != 0x02 || c != 0x00) {
            mDataNote = Comment2000(opcode);
            throw Invalid{};
        }
        AddLine(Comment2000(opcode));
        AddLine(QStringLiteral("BEEP"));
        return true;
    }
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
            AddLine(PrintLine(text));
            return true;
        }
        const QString value = item();
        const int digits = NextByte(pos);
        const QString kind = selector == operand::kFormatHex   ? QStringLiteral("HEX")
                             : selector == operand::kFormatDec ? QStringLiteral("DEC")
                             : selector == operand::kFormatBin ? QStringLiteral("BIN")
                                                               : QString();
        if (kind.isEmpty()) throw Invalid{};
        AddLine(QStringLiteral("PRINT FORMAT(") + value + QLatin1Char(',') + kind + QLatin1Char(',') +
                QString::number(digits) + QLatin1Char(')'));
        return true;
    }
    case op::ACCEL: {
        const int value = NextByte(pos);
        if (value % op::kAccelStep) throw Invalid{};  // no ACCEL n gives this byte
        AddLine(QStringLiteral("ACCEL ") + QString::number(value / op::kAccelStep));
        return true;
    }
    default: break;
    }

    const InstructionInfo* info = FindInstruction(quint8(opcode));
    if (info && opcode >= operand::kFunctionFirst) {
        // A function where a statement stands: its call alone. A bare
        // name (RND) is no statement the compiler takes.
        if (info->layout == Layout::None) throw Invalid{};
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
    mDataNote = QStringLiteral("'Unknown...0x") + Hex(opcode);
    throw Invalid{};
}
