// Second stage of the parse: each prepared line becomes at most one
// statement record (a label, a known statement word, an assignment from an
// input function or a calculation); then an empty placeholder goes before
// every ELSE and ELSEIF, which linking turns into the jump to the ENDIF.
#include <array>

#include "compiler/frontend/rbConstClass.h"
#include "compiler/frontend/rbSrcLineClass.h"
#include "player/PlayerText.h"
#include "player/PlayerWords.h"
#include "player/rbSrcPlayerClass.h"

using namespace playertext;

namespace {

bool OneOf(const QString& w, std::initializer_list<QStringView> words) {
    for (QStringView x : words)
        if (Same(w, x)) return true;
    return false;
}

// Words after which an operand is expected, so that "-" and a number there
// are one negative number ("A = -5", "FOR I = -3 TO -1", "IF A > -1").
bool ExpectsOperand(const QString& previous) {
    if (previous.endsWith(QLatin1Char('('))) return true;
    return OneOf(previous, {u"=", u"+", u"-", u"*", u"/", u"%", u"MOD", u"AND", u"OR", u"XOR", u"<<", u">>",
                            u"<", u">", u"<=", u">=", u"<>", u",", u"TO"});
}

// Where the compiler takes a "+" before a number as its sign: where a value
// begins, not behind an arithmetic operator ("+ +" is two operators).
bool BeginsValue(const QString& previous) {
    if (previous.endsWith(QLatin1Char('('))) return true;
    return OneOf(previous, {u"=", u",", u"<", u">", u"<=", u">=", u"<>"});
}

// The words of a text split at blanks outside double quotes: a quoted
// character with blanks in its quotes (" A", "A ") is one operand, as the
// compiler reads it.
QStringList BlankSeparated(const QString& text) {
    QStringList words;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        qsizetype end = i;
        bool quoted = false;
        while (end < text.size() && (quoted || text.at(end) != QLatin1Char(' '))) {
            if (text.at(end) == QLatin1Char('"')) quoted = !quoted;
            ++end;
        }
        // The compiler trims its tokens of every blank, the full-width blank
        // of a Japanese input method too, but cuts them at the ASCII blank only.
        const QString word = text.mid(i, end - i).trimmed();
        if (!word.isEmpty()) words.append(word);
        i = end;
    }
    return words;
}

// The words of a blank-separated text, a sign joined to the number behind it
// where an operand is expected ("+5" is 5, as the compiler reads it).
QStringList Words(const QString& text) {
    QStringList out;
    const QStringList words = BlankSeparated(text);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words.at(i);
        const bool sign = w == QLatin1String("-") ? out.isEmpty() || ExpectsOperand(out.back())
                          : w == QLatin1String("+") ? out.isEmpty() || BeginsValue(out.back())
                                                    : false;
        // A number that has its own sign (a negative constant written in) is
        // no digits to join: the sign before it is an operator.
        const bool digits = i + 1 < words.size() && !words.at(i + 1).startsWith(QLatin1Char('-')) &&
                            !words.at(i + 1).startsWith(QLatin1Char('+')) && WholeNumber(words.at(i + 1), nullptr);
        if (sign && digits) {
            out.append(w + words.at(i + 1));
            ++i;
        } else {
            out.append(w);
        }
    }
    return out;
}

std::shared_ptr<rbLinePlayerClass> WordRecord(int n, const QString& word, const QStringList& operands) {
    auto r = std::make_shared<rbLinePlayerClass>(n, word);
    r->mPrm.append(operands);
    return r;
}

// The text after the first `mark` (empty when there is none); it runs to the
// end of the line even where the mark occurs again.
QString After(const QString& c, QStringView mark) {
    const qsizetype at = Find(c, mark);
    return at < 0 ? QString() : c.mid(at + mark.size());
}

// A sign, blanks and a number as one signed operand text ("- 5" -> "-5",
// "+ 5" -> "+5").
QString JoinedSign(const QString& operand) {
    const QString t = operand.trimmed();
    if (!t.startsWith(QLatin1Char('-')) && !t.startsWith(QLatin1Char('+'))) return t;
    const QString rest = t.mid(1).trimmed();
    return WholeNumber(rest, nullptr) ? t.at(0) + rest : t;
}

std::shared_ptr<rbLinePlayerClass> CommaRecord(int n, const QString& word, const QString& text) {
    auto r = std::make_shared<rbLinePlayerClass>(n, word, text, QStringLiteral(","));
    for (qsizetype k = 1; k < r->mPrm.size(); ++k) r->mPrm[k] = JoinedSign(r->mPrm.at(k));
    return r;
}

// The text of a PRINT as the compiler takes it: the parameter text of its
// statement (a label before it, or the IF of a one-line IF, set apart).
// `fallback` when the line holds no such statement.
QString CompilerPrintText(const rbLineDataClass& line, const QString& fallback) {
    if (line.code.isEmpty()) return fallback;
    rbSrcLineClass statement(line.n, line.code);
    if (Same(statement.mCmd, u"IF")) {
        std::unique_ptr<rbSrcLineClass> branch = statement.CheckIFTHEN();
        if (!branch) return fallback;
        statement = *branch;
    }
    return Same(statement.mCmd, u"PRINT") ? statement.mParam : fallback;
}

// Constant names replaced by their values as the compiler's constant pass
// writes them into the line before a PRINT is encoded (PRINT FORMAT(N, DEC, 2)):
// the same texts, in the same order. The text stands behind the word PRINT
// and a blank.
QString WithConstants(const QString& text, const QStringList& names, const QStringList& values) {
    if (names.size() < 2) return text;
    QString line = QLatin1Char(' ') + text;
    for (qsizetype k = 1; k < names.size(); ++k) {
        if (names.at(k).isEmpty()) continue;
        for (const rbConstPair& pair : rbConstantPairs(names.at(k), values.value(k))) rbReplaceConstant(line, pair);
    }
    return line.mid(1);
}

constexpr QStringView kInputForms[] = {
    u"= IN(", u"= BYTEIN( ", u"= KEYIN( ", u"= STATE( ", u"= PEEK( ", u"= ROMPEEK( ",
    u"= AD( ", u"= REMOCON( ", u"= SONAR( ", u"= MOTORIN( ", u"= RCIN( ",
};

}  // namespace

void rbSrcPlayerClass::ClassifyStatements() {
    mCmd.reserve(mLine.size() + 1);
    for (const rbLineDataClass& line : std::as_const(mLine)) {
        const QString& c = line.s;
        const int n = line.n;
        if (c.isEmpty()) continue;
        std::shared_ptr<rbLinePlayerClass> r;
        // A label line ends in its colon; a colon in a quoted text that the
        // line never closes (PRINT "X :) is part of that text.
        if (c.endsWith(QLatin1Char(':')) && FindOutsideQuotes(c, u":") == c.size() - 1) {
            // The label's name without the blanks before its colon (L1 :).
            r = std::make_shared<rbLinePlayerClass>(n, c.left(c.indexOf(QLatin1Char(':'))).trimmed());
            r->mMarker = true;
            mCmd.append(r);
            continue;
        }
        // Trimmed of the full-width blank too, as the compiler trims its words.
        const QString w1Written = Field(c, u" ", 1);
        const QString w1 = w1Written.trimmed();
        const QString w2 = Field(c, u" ", 2).trimmed();
        const QString afterW1 = c.mid(w1Written.size() + 1);
        namespace pw = playerwords;
        pw::Word word = pw::WordOf(w1);
        // The two-word block words, read as the compiler reads them.
        if (word == pw::ELSE && Same(w2, u"IF")) {
            mCmd.append(WordRecord(n, QStringLiteral("ELSEIF"), Words(After(c, u"ELSE IF "))));
            continue;
        }
        if (word == pw::END && Same(w2, u"IF")) word = pw::ENDIF;
        // A WAIT with a time is a DELAY to the compiler.
        if (word == pw::WAIT && !w2.isEmpty()) word = pw::DELAY;
        switch (word) {
        case pw::IF:
        case pw::ELSEIF:
            r = WordRecord(n, w1, Words(After(c, word == pw::IF ? u"IF " : u"ELSEIF ")));
            break;
        case pw::FOR:
            r = WordRecord(n, w1, Words(After(c, u"FOR ")));
            r->mVarNum = FindVarNum(w2);
            break;
        case pw::NEXT:
            r = std::make_shared<rbLinePlayerClass>(n, w1, w2);
            r->mVarNum = FindVarNum(w2);
            break;
        case pw::ON: {
            r = std::make_shared<rbLinePlayerClass>(n, w1, After(c, u"GOTO "), QStringLiteral(","));
            // A comma behind the last label adds no label, as the compiler counts them.
            if (r->PrmCount() > 1 && r->mPrm.last().isEmpty()) r->mPrm.removeLast();
            const qsizetype selectorEnd = Find(c, u" GOTO ");
            r->mSelector.append(Words(c.mid(w1.size() + 1, selectorEnd < 0 ? 0 : selectorEnd - w1.size() - 1)));
            break;
        }
        case pw::RUN: case pw::STOP: case pw::END: case pw::WAIT: case pw::LCDINIT: case pw::CLS: case pw::ELSE: case pw::RETURN:
        case pw::BEEP:
            r = std::make_shared<rbLinePlayerClass>(n, w1);
            break;
        case pw::ENDIF:
            r = std::make_shared<rbLinePlayerClass>(n, QStringLiteral("ENDIF"));
            break;
        case pw::GOTO:
        case pw::GOSUB:
            r = std::make_shared<rbLinePlayerClass>(n, w1, w2);
            break;
        case pw::GOTOAUTO:  // the compiler reads the one-word form as pw::GOTO AUTO
            r = std::make_shared<rbLinePlayerClass>(n, QStringLiteral("GOTO"), QStringLiteral("AUTO"));
            break;
        case pw::MOVEPOS: {
            const QString rest = After(c, u"MOVEPOS ");
            const qsizetype comma = rest.indexOf(QLatin1Char(','));
            r = std::make_shared<rbLinePlayerClass>(n, w1, comma >= 0 ? rest.mid(comma + 1) : w2);
            break;
        }
        case pw::DELAY: case pw::SPEED: case pw::PULSE: case pw::TOGGLE: case pw::TEMPO: case pw::ACTION: case pw::CONT: case pw::PTP:
        case pw::HIGHSPEED: {
            const QStringList words = Words(afterW1);
            r = std::make_shared<rbLinePlayerClass>(n, word == pw::DELAY ? QStringLiteral("DELAY") : w1,
                                                    words.isEmpty() ? QString() : words.first());
            break;
        }
        case pw::OUT: case pw::BYTEOUT: case pw::POKE: case pw::ROMPOKE: case pw::LOCATE: case pw::SERVO: case pw::PWM: case pw::ETX: case pw::FPWM:
        case pw::ERX: case pw::MOVE: case pw::ZERO: case pw::MOTOR: case pw::MOTOROFF: case pw::DIR: case pw::INIT: case pw::GETMOTORSET:
        case pw::MOVE24:
            r = CommaRecord(n, w1, afterW1);
            break;
        case pw::MUSIC:
            r = std::make_shared<rbLinePlayerClass>(n, w1, afterW1);
            break;
        case pw::PRINT:
            r = std::make_shared<rbLinePlayerClass>(
                n, w1, WithConstants(CompilerPrintText(line, afterW1), mConstName, mConstValue));
            break;
        case pw::FOOTGROUNDING:
        case pw::BODYSTATE:
            r = std::make_shared<rbLinePlayerClass>(n, w1, w2);
            r->SetBodyState(w2.isEmpty() ? QString() : afterW1.mid(w2.size()));
            break;
        case pw::Other: {
            bool input = false;
            for (QStringView form : kInputForms) input = input || Find(c, form) >= 0;
            if (input) {
                r = WordRecord(n, w1, Words(c));
                if (r->mPrm.size() > 3) r->mCmd = r->mPrm.at(3);
            } else if (c.contains(QLatin1String(" = "))) {
                r = WordRecord(n, QStringLiteral("CALC"), Words(c));
            }
            break;
        }
        }
        if (r) mCmd.append(r);
    }

    // A placeholder before every ELSE and ELSEIF; the one before a first
    // record has no record before it and takes line 0.
    QList<std::shared_ptr<rbLinePlayerClass>> withPlaceholders;
    withPlaceholders.reserve(mCmd.size() + mCmd.size() / 8);
    for (const std::shared_ptr<rbLinePlayerClass>& r : std::as_const(mCmd)) {
        const playerwords::Word w = r && !r->mMarker ? playerwords::WordOf(r->mCmd) : playerwords::Other;
        if (w == playerwords::ELSEIF || w == playerwords::ELSE) {
            const int line = withPlaceholders.size() > 1 ? withPlaceholders.back()->mLine : 0;
            withPlaceholders.append(std::make_shared<rbLinePlayerClass>(line));
        }
        withPlaceholders.append(r);
    }
    mCmd = std::move(withPlaceholders);
}
