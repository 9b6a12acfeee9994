/*
 * Turns single statements of the robot language into the object-code bytes that the instruction
 * tables describe. The fixed statements simply return their opcode, while FILL, PRINT and MUSIC
 * parse their parameter text themselves. Problems are not thrown: they are appended to the
 * caller's issue list, and the returned bytes are either empty, as for a refused FILL, or still a
 * complete instruction, as for PRINT and MUSIC. No state is kept between calls, so the encoders
 * can run in any order.
 */
#include "compiler/codegen/MRC3024_OBJECT_CODE.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/CodeGen.h"
#include "compiler/codegen/CodegenText.h"
#include "compiler/codegen/NumberText.h"
#include "compiler/codegen/CodeContext.h"
#include "music/syntax/MusicSyntax.h"
#include "platform/Localization.h"
#include "platform/TextEncoding.h"

using namespace mrc3024;

namespace MRC3024_OBJECT_CODE {

using codegen::AddIssue;

namespace {
// Takes ints so that opcodes above 0x7F can be listed directly; each value is cut to its low 8
// bits.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(list.size()));
    for (int b : list) out.append(static_cast<char>(b));
    return out;
}
}  // namespace

QString kIs_not_parameter() { return KV7_TEXT("MRC3024_OBJECT_CODE.kIs_not_parameter", " is not parameter..."); }
// Starts with a space because the offending value is put in front, as in "300 is wrong range...".
QString kIs_wrong_range() { return KV7_TEXT("MRC3024_OBJECT_CODE.kIs_wrong_range", " is wrong range..."); }
QString kTooManyParams() { return KV7_TEXT("MRC3024_OBJECT_CODE.kTooManyParams", "There are too many parameters..."); }
QString kFillCountMissing() {
    return KV7_TEXT("MRC3024_OBJECT_CODE.kFillCountMissing", "The number of bytes is missing...");
}
QString kLcdCannotShow() { return KV7_TEXT("MRC3024_OBJECT_CODE.kLcdCannotShow", " cannot be shown on the LCD..."); }

// Returns the operator's code byte, or -1 when the text is no operator. The match is exact and
// case-sensitive: "<=" passes over "<" because the lengths differ and gives 0x32, while "and"
// gives -1.
int OperatorCode(QStringView text) {
    // Most tokens are operands longer than any operator, or one character.
    static constexpr size_t kLongest = [] {
        size_t n = 0;
        for (const auto& o : kOperators) n = std::max(n, o.text.size());
        return n;
    }();
    // Indexed by character, with -1 for those that are no operator: '+' is entry 43 and holds
    // 0x21.
    static constexpr std::array<int, 128> kOneCharacter = [] {
        std::array<int, 128> codes{};
        codes.fill(-1);
        for (const auto& o : kOperators)
            if (o.text.size() == 1) codes[static_cast<unsigned char>(o.text[0])] = o.code;
        return codes;
    }();
    if (text.isEmpty() || text.size() > static_cast<qsizetype>(kLongest)) return -1;
    const char16_t first = text.at(0).unicode();
    // The bound keeps a non-ASCII character from indexing past the 128 entries.
    if (text.size() == 1) return first < 128 ? kOneCharacter[first] : -1;
    for (const auto& o : kOperators) {
        // Equal length is settled here, so the loop below can index both texts with the same i.
        if (static_cast<unsigned char>(o.text[0]) != first || text.size() != static_cast<qsizetype>(o.text.size()))
            continue;
        qsizetype i = 1;
        while (i < text.size() && text.at(i).unicode() == static_cast<unsigned char>(o.text[size_t(i)])) ++i;
        if (i == text.size()) return o.code;
    }
    return -1;
}

QByteArray Operator_Arithmetic(const QString& text) {
    const int code = OperatorCode(text);
    return code < 0 ? QByteArray() : QByteArray(1, static_cast<char>(code));
}

QByteArray Flow_RETURN() { return bytes({op::RETURN}); }
QByteArray Flow_BREAK() { return bytes({op::BREAK}); }
QByteArray Flow_WAIT() { return bytes({op::WAIT}); }
QByteArray Flow_STOP() { return bytes({op::STOP}); }
QByteArray Flow_RUN() { return bytes({op::RUN}); }
QByteArray Lcd_LCDINIT() { return bytes({op::LCDINIT}); }
QByteArray Lcd_CLS() { return bytes({op::CLS}); }
QByteArray Lcd_CSON() { return bytes({op::CSON}); }
QByteArray Lcd_CSOFF() { return bytes({op::CSOFF}); }
QByteArray Snd_BEEP_2000() { return bytes({op::BEEP, kBeepTail[0], kBeepTail[1], kBeepTail[2]}); }

QByteArray Flow_ENDOFOBJ(int ownAddress) { return bytes({op::GOTO}) + dazaRorirUtil::IntTo2Chr(ownAddress); }

// Both sequences store a constant in the BYTE at RAM 0x40, then enter the
// controller's built-in motion program.
QByteArray Flow_GOTO_AUTO() {
    return bytes({op::LET, operand::kByteVar, kRamVariableStart, operand::kZero, kExpressionEnd, op::GOTO}) +
           dazaRorirUtil::IntTo2Chr(kAutoProgramAddress);
}

QByteArray Other_ACTION(const QString& text) {
    // The sum is widened to 64 bits so that a huge number cannot overflow, then cut to one byte:
    // ACTION 3 stores 53. The 0..31 range is not checked here. GOSUB, unlike the GOTO of the
    // sequence above, lets the program go on after the motion.
    const int n = codegen::LeadingInt(text);
    return bytes({op::LET, operand::kByteVar, kRamVariableStart, operand::kByte, static_cast<int>((qint64(n) + kActionBase) & 0xFF),
                  kExpressionEnd, op::GOSUB}) +
           dazaRorirUtil::IntTo2Chr(kAutoProgramAddress);
}

// Gives the one byte that stands for a character, or -1. ASCII passes unchanged; anything else
// must encode to a single Shift-JIS byte, so half-width katakana is accepted (U+FF71 gives 0xB1)
// and two-byte kanji is not.
int LcdCharCode(QChar c) {
    if (c.unicode() < 0x80) return c.unicode();
    if (c.isSurrogate()) return -1;
    const platform::EncodeResult r = platform::TextEncoding::toShiftJis(QString(c));
    if (!r.ok || r.bytes.size() != 1) return -1;
    return static_cast<unsigned char>(r.bytes.at(0));
}

QByteArray Lcd_PRINT(const QString& text, Issues* issues) {
    // The text is shown as written: all of it is read.
    codegen::Read(issues, text);
    QString t = text.trimmed();
    // Each quote is optional and only one is removed per end, so further quotes are part of the
    // shown text.
    if (t.startsWith(QLatin1Char('"'))) t.remove(0, 1);
    if (t.endsWith(QLatin1Char('"'))) t.chop(1);
    QByteArray out = bytes({op::PRINT, operand::kPrintText});
    QString bad;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const int code = LcdCharCode(c);
        if (code >= 0) {
            out.append(static_cast<char>(code));
            continue;
        }
        // Report whole characters (a surrogate pair is one), each once.
        QString ch(c);
        // Taking the low half here also advances i, so the loop doesn't meet it again as a
        // character of its own.
        if (c.isHighSurrogate() && i + 1 < t.size()) ch += t.at(++i);
        if (!bad.contains(ch)) bad += ch;
    }
    if (!bad.isEmpty()) AddIssue(issues, QStringLiteral("PRINT...\"") + bad + QLatin1Char('"') + kLcdCannotShow());
    out.append(static_cast<char>(kExpressionEnd));
    return out;
}

QByteArray Mem_FILL(const QByteArray& unit, int count) { return count <= 0 ? QByteArray() : unit.repeated(count); }

QByteArray Mem_FILL(const QString& text, Issues* issues) {
    // Commas inside quotes are no separators: FILL ",", 1 is one comma byte.
    const codegen::ParamFields f(text, issues);
    const QString cmd = QStringLiteral("FILL...");
    bool failed = false;
    // Checks one field and stores its value. A failure only sets the flag, so the other parameter
    // is still examined and one run reports the problems of both.
    auto number = [&](int index, int max, int& value) {
        const QStringView field = f.at(index);
        double v = 0;
        codegen::Read(issues, field);
        // Three characters with quotes at both ends: "A" gives 65.
        if (field.size() == 3 && field.front() == QLatin1Char('"') && field.back() == QLatin1Char('"') &&
            LcdCharCode(field.at(1)) >= 0) {
            v = LcdCharCode(field.at(1));  // a quoted character stands for its code
        } else if (!codegen::IsNumber(field, &v)) {
            AddIssue(issues, codegen::CannotUseParam(cmd, field.toString(), index));
            failed = true;
            return;
        } else if (v != std::trunc(v)) {
            AddIssue(issues, CodeContext::Missing(CodeContext::kNoWholeNumber(), field));
            failed = true;
            return;
        }
        value = codegen::ToInt(v);
        if (value < 0 || value > max) {
            AddIssue(issues, QString::number(value) + kIs_wrong_range());
            failed = true;
        }
    };
    int value = 0;
    int count = 0;
    number(1, 255, value);
    if (f.at(2).isEmpty()) {
        // Without a count the data would silently shift every later address.
        AddIssue(issues, cmd + kFillCountMissing());
        return {};
    }
    number(2, 65535, count);
    if (f.size() > 2) {
        AddIssue(issues, cmd + kTooManyParams());
        failed = true;
    }
    // Any failure yields no bytes at all. Otherwise FILL "A", 3 becomes 41 41 41, and a count of 0
    // is accepted but also gives nothing.
    if (failed) return {};
    return Mem_FILL(QByteArray(1, static_cast<char>(value)), count);
}

QByteArray Snd_MUSIC(const QString& text, Issues* issues) {
    // The melody is the quoted text; a text without quotes is all melody.
    // Anything outside the quotes is not read: the line is refused for it.
    const QStringView t(text);
    const qsizetype open = t.indexOf(QLatin1Char('"'));
    const qsizetype close = open < 0 ? -1 : t.indexOf(QLatin1Char('"'), open + 1);
    // The slice keeps its quotes; a missing closing quote makes the melody run to the end of the
    // text.
    const QStringView melody = open < 0 ? t : t.mid(open, close < 0 ? -1 : close - open + 1);
    codegen::Read(issues, melody);
    // The two zeros hold the place of the 2-byte target that precedes the pairs in the Music
    // layout.
    QByteArray out = bytes({op::MUSIC, 0, 0});
    bool outside = false;
    // Clamps so that each event still takes exactly two bytes (300 becomes 255); the flag makes
    // many bad values a single message after the loop.
    auto byteOf = [&outside](int v) {
        if (v < 0 || v > 255) outside = true;
        return static_cast<char>(qBound(0, v, 255));
    };
    QString skipped;
    for (const music::MusicEvent& e : music::ReadMusic(melody.toString(), &skipped)) {
        out.append(byteOf(e.length));
        out.append(byteOf(e.pitch));
    }
    if (outside)
        AddIssue(issues, codegen::OutOfRange(QStringLiteral("MUSIC..."), 0, 255));
    // The controller skips them too, but they were meant as something.
    if (!skipped.isEmpty() && issues)
        issues->append({QStringLiteral("MUSIC...\"") + skipped +
                            KV7_TEXT("MRC3024_OBJECT_CODE.kMusicSkipped", "\" is no part of a melody and is skipped..."),
                        true});
    out.append(static_cast<char>(kExpressionEnd));
    return out;
}

}  // namespace MRC3024_OBJECT_CODE
