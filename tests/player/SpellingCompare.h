#pragma once
// Whether a decompiled program says, statement by statement and word by
// word, what its source says. Both texts are read into statements of tokens;
// they may differ only in spelling:
// - blanks, letter case, comments, labels standing alone and declarations;
// - numbers: any base (&H10 is 16), a point or an exponent of a whole
//   value (3., .0, 1E3), -0 is 0, a quoted character is its code
//   (of a quoted text the first character's, as the compiler cautions; of ""
//   the closing quote's), "+"
//   before a value is the value, a constant is its value (the whole part of
//   a number with a fraction), and commas behind the last parameter (of a
//   statement or a call);
// - names: each variable of the source has one name in the decompiled text,
//   of the same type (of a variable whose bits alone are read, the code
//   holds no type, and its second byte may have a name of its own); each
//   label one label;
// - the synonyms of the language: WAIT n is DELAY n, MOVE24 is MOVE G24,
//   ELSE IF is ELSEIF, END IF is ENDIF, GOTOAUTO is GOTO AUTO, MOD is %,
//   => is >= and =< is <=; RND takes no argument; a one-line IF is the IF,
//   its statement and ENDIF; ELSE and an IF block that ends with it is
//   ELSEIF; an empty branch before ELSE or ELSEIF, and an empty ELSE, are a
//   GOTO to the block's end; a GOTO to the labels right before it is END
//   (the code ends in a jump to itself);
// - what the code does not hold: the group name of MOVEPOS; a motor list
//   with every motor of its group (an empty or missing value is 0, a
//   direction other than 0 is 1); FILL of 0, or 0 times; FILLs of one value
//   one behind the other are one run; MOTOR, MOTOROFF, AIMOTOR and AIMOTOROFF of
//   a group (or ALLON) are one statement per motor; a melody is its notes;
//   PRINT shows its text without the enclosing quotes, blanks aside (MOD is
//   % there too).
// Nothing else: a word left out, one more, or one read otherwise is a
// difference.
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cmath>

#include "music/syntax/MusicSyntax.h"

namespace spelling {

using Tokens = QStringList;

struct Program {
    QList<Tokens> lines;   // statements; variables "@v:NAME", labels "@l:NAME"
    QList<int> numbers;    // the text line each statement stands on (1-based)
    QHash<QString, int> types;  // variable -> 1 BYTE, 2 INTEGER
};

namespace detail {

inline bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('&') ||
           c == QLatin1Char('?');
}

// The text before the first apostrophe or REMARK outside quotes, a tab
// outside a closed pair of quotes a blank.
inline QString Code(QString line) {
    bool quoted = false;
    const qsizetype lastQuote = line.lastIndexOf(QLatin1Char('"'));
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (c == QLatin1Char('\t') && !(quoted && i < lastQuote)) line[i] = QLatin1Char(' ');
        if (quoted) continue;
        if (c == QLatin1Char('\'')) return line.left(i);
        if (line.mid(i, 7).compare(QLatin1String("REMARK "), Qt::CaseInsensitive) == 0) return line.left(i);
    }
    return line;
}

// The first position of c outside quotes, from `from`; -1 when none.
inline qsizetype OutsideQuotes(const QString& t, QChar c, qsizetype from = 0) {
    bool quoted = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char('"')) quoted = !quoted;
        if (!quoted && i >= from && t.at(i) == c) return i;
    }
    return -1;
}

// Words (upper case), quoted texts (as written), operators and marks. Two
// signs join as the compiler joins them, with blanks between or not.
inline Tokens Tokenize(const QString& text) {
    Tokens out;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? text.size() : close + 1;
            out << text.mid(i, end - i);
            i = end;
        } else if (IsWordChar(c)) {
            qsizetype end = i;
            while (end < text.size() && IsWordChar(text.at(end))) ++end;
            out << text.mid(i, end - i).toUpper();
            i = end;
        } else {
            out << QString(c);
            ++i;
        }
    }
    static const struct {
        const char* a;
        const char* b;
        const char* joined;
    } kJoins[] = {{"<", "<", "<<"}, {">", ">", ">>"}, {"<", ">", "<>"}, {">", "=", ">="},
                  {"<", "=", "<="}, {"=", "<", "<="}, {"=", ">", ">="}};
    for (const auto& j : kJoins) {
        for (qsizetype k = 0; k + 1 < out.size(); ++k) {
            if (out.at(k) == QLatin1String(j.a) && out.at(k + 1) == QLatin1String(j.b)) {
                out[k] = QLatin1String(j.joined);
                out.removeAt(k + 1);
            }
        }
    }
    return out;
}

// A whole number as written (decimal, &H, &O, &B, or decimal with a point
// or an exponent and a whole value: 3., 3.0, 1E3), in decimal; empty for
// any other word.
inline QString NumberText(const QString& word) {
    if (word.isEmpty()) return {};
    static const QRegularExpression kDecimal(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][0-9]+)?$"));
    if ((word.at(0).isDigit() || word.at(0) == QLatin1Char('.')) && kDecimal.match(word).hasMatch()) {
        const double d = word.toDouble();
        if (d == std::trunc(d) && d < 1e18) return QString::number(qulonglong(d));
        return {};
    }
    int base = 10;
    QString digits = word;
    if (word.startsWith(QLatin1Char('&'))) {
        if (word.size() < 3) return {};
        const QChar b = word.at(1);
        base = b == QLatin1Char('H') ? 16 : b == QLatin1Char('O') ? 8 : b == QLatin1Char('B') ? 2 : 0;
        if (base == 0) return {};
        digits = word.mid(2);
    }
    bool ok = false;
    const qulonglong v = digits.toULongLong(&ok, base);
    if (!ok || (base == 10 && !digits.at(0).isDigit())) return {};
    return QString::number(v);
}

inline bool IsOperator(const QString& t) {
    static const QStringList kOperators = {"+", "-", "*", "/", "%", "AND", "OR", "XOR", "<<", ">>",
                                           "<", ">", "<=", ">=", "<>", "="};
    return kOperators.contains(t);
}

struct MotorGroup {
    const char* name;
    int first;
    int count;
};
inline const MotorGroup* FindGroup(const QString& name) {
    static const MotorGroup kGroups[] = {{"G6A", 0, 6},  {"G6B", 6, 6},   {"G6C", 12, 6}, {"G6D", 18, 6},
                                         {"G6E", 24, 6}, {"G8A", 0, 8},   {"G8B", 8, 8},  {"G8C", 16, 8},
                                         {"G8D", 24, 8}, {"G12", 0, 12},  {"G16", 0, 16}, {"G24", 0, 24},
                                         {"G32", 0, 32}};
    for (const MotorGroup& g : kGroups)
        if (name == QLatin1String(g.name)) return &g;
    return nullptr;
}

// Tokens split at commas.
inline QList<Tokens> Fields(const Tokens& t, qsizetype from) {
    QList<Tokens> out{{}};
    for (qsizetype k = from; k < t.size(); ++k) {
        if (t.at(k) == QLatin1String(",")) out << Tokens();
        else out.last() << t.at(k);
    }
    return out;
}

// One number of a motor list: empty is 0, a sign joins its digits.
inline bool FieldNumber(const Tokens& f, long long* value) {
    if (f.isEmpty()) {
        *value = 0;
        return true;
    }
    Tokens t = f;
    bool negative = false;
    if (t.size() == 2 && (t.at(0) == QLatin1String("-") || t.at(0) == QLatin1String("+"))) {
        negative = t.at(0) == QLatin1String("-");
        t.removeFirst();
    } else if (t.size() == 1 && t.at(0).size() > 1 && t.at(0).startsWith(QLatin1Char('-'))) {
        negative = true;
        t[0] = t.at(0).mid(1);
    }
    if (t.size() != 1) return false;
    const QString n = NumberText(t.at(0));
    if (n.isEmpty()) return false;
    *value = negative ? -n.toLongLong() : n.toLongLong();
    return true;
}

class Reader {
public:
    explicit Reader(Program& p) : mProgram(p) {}

    // Declarations first: constants and variables are known on every line.
    void Declare(const QStringList& lines) {
        for (const QString& raw : lines) {
            QString code = Code(raw).trimmed();
            const qsizetype colon = OutsideQuotes(code, QLatin1Char(':'));
            if (colon >= 0 && IsLabel(code.left(colon).trimmed())) code = code.mid(colon + 1);
            else if (colon >= 0 && code.mid(colon + 1).trimmed().isEmpty()) code = code.left(colon);
            const Tokens t = Tokenize(code.trimmed());
            if (t.size() >= 4 && t.at(0) == QLatin1String("CONST") && t.at(2) == QLatin1String("=")) {
                mConstants.insert(t.at(1), ConstantValue(t.mid(3)));
            } else if (t.size() >= 2 && t.at(0) == QLatin1String("DIM")) {
                DeclareVariables(t.mid(1));
            }
        }
    }

    void Read(const QStringList& lines) {
        for (int n = 0; n < lines.size(); ++n) {
            mLine = n + 1;
            QString code = Code(lines.at(n)).trimmed();
            if (code.isEmpty()) continue;
            const Tokens first = Tokenize(code);
            if (!first.isEmpty() && (first.at(0) == QLatin1String("DIM") || first.at(0) == QLatin1String("CONST"))) {
                // A declaration with anything else on its line is a statement to compare.
                const qsizetype colon = OutsideQuotes(code, QLatin1Char(':'));
                if (colon < 0 || code.mid(colon + 1).trimmed().isEmpty()) continue;
            }
            const qsizetype colon = OutsideQuotes(code, QLatin1Char(':'));
            if (colon >= 0) {
                const QString left = code.left(colon).trimmed();
                const QString right = code.mid(colon + 1).trimmed();
                if (IsLabel(left)) {
                    mLabelsHere << Label(Tokenize(left));
                    code = right;
                    // A second colon holds a second statement.
                    const qsizetype second = OutsideQuotes(code, QLatin1Char(':'));
                    if (second >= 0) {
                        if (!code.mid(second + 1).trimmed().isEmpty()) Add(Tokenize(code));
                        code = code.left(second).trimmed();
                    }
                } else if (right.isEmpty()) {
                    code = left;  // a statement with a colon behind it
                } else {
                    Add(Tokenize(code));  // two statements on one line: as written
                    continue;
                }
                if (code.isEmpty()) continue;
            }
            const Tokens words = Tokenize(code);
            if (words.value(0) == QLatin1String("DIM") || words.value(0) == QLatin1String("CONST")) continue;
            Statement(code);
        }
    }

private:
    // The text before a colon is a label when it is one word (signs and
    // commas stand apart as words), or words of letters and digits that
    // begin with no statement word.
    static bool IsLabel(const QString& left) {
        if (left.isEmpty()) return true;
        bool oneWord = true;
        for (const QChar c : left)
            if (QStringLiteral(" ,+-*/%<>=").contains(c)) oneWord = false;
        if (oneWord) return true;
        for (const QChar c : left)
            if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && c != QLatin1Char('_')) return false;
        const QStringList words = left.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        static const QStringList kStatementWords = {
            "IF", "ELSEIF", "ELSE", "ENDIF", "FOR", "NEXT", "BREAK", "DELAY", "END", "ACTION", "GOSUB", "GOTO",
            "GOTOAUTO", "RETURN", "STOP", "RUN", "WAIT", "ACCEL", "AIMOTOR", "AIMOTOROFF", "DIR", "FPWM", "GETMOTORSET",
            "HIGHSPEED", "INIT", "MOTOR", "MOTOROFF", "MOVE", "MOVE24", "MOVEPOS", "POS", "PTP", "PWM", "SERVO",
            "SPEED", "ZERO", "GYROSET", "GYRODIR", "GYROSENSE", "FILL", "POKE", "ROMPOKE", "BYTEOUT", "OUT", "PULSE",
            "TOGGLE", "CLS", "CONT", "CSOFF", "CSON", "LCDINIT", "LOCATE", "PRINT", "ERX", "ETX", "MUSIC", "TEMPO",
            "BEEP", "ON", "DIM", "CONST"};
        return words.size() == 1 || !kStatementWords.contains(words.first().toUpper());
    }

    // A constant's value: one number, with a sign, whole part of a fraction.
    static Tokens ConstantValue(Tokens t) {
        QString sign;
        if (t.size() == 2 && (t.at(0) == QLatin1String("-") || t.at(0) == QLatin1String("+"))) {
            sign = t.at(0) == QLatin1String("-") ? QStringLiteral("-") : QString();
            t.removeFirst();
        }
        if (t.size() != 1) return t << QStringLiteral("@unreadable");
        QString n = NumberText(t.at(0));
        if (n.isEmpty()) {
            bool ok = false;
            const double d = t.at(0).toDouble(&ok);
            if (!ok) return t << QStringLiteral("@unreadable");
            n = QString::number(qint64(d));
        }
        // A constant is one value, a negative one too.
        if (sign.isEmpty() || n == QLatin1String("0")) return {n};
        return {sign + n};
    }

    // "A, B AS BYTE, C": a name takes the type written after it or after
    // the next name that has one; names behind the last type are INTEGERs.
    // A name is all the text before AS, marks too ("D;").
    void DeclareVariables(const Tokens& t) {
        QStringList waiting;
        for (Tokens f : Fields(t, 0)) {
            const qsizetype as = f.indexOf(QStringLiteral("AS"));
            const qsizetype nameEnd = as < 0 ? f.size() : as;
            if (nameEnd > 1) {
                f[0] = f.mid(0, nameEnd).join(QString());
                f.remove(1, nameEnd - 1);
            }
            if (f.size() == 1) {
                waiting << f.at(0);
            } else if (f.size() == 3 && f.at(1) == QLatin1String("AS") &&
                       (f.at(2) == QLatin1String("BYTE") || f.at(2) == QLatin1String("INTEGER"))) {
                waiting << f.at(0);
                for (const QString& name : std::as_const(waiting))
                    mProgram.types.insert(name, f.at(2) == QLatin1String("BYTE") ? 1 : 2);
                waiting.clear();
            } else {
                mProgram.types.insert(QStringLiteral("@unreadable declaration"), 0);
            }
        }
        for (const QString& name : std::as_const(waiting)) mProgram.types.insert(name, 2);
    }

    void Add(const Tokens& t) {
        mProgram.lines << t;
        mProgram.numbers << mLine;
        mLabelsHere.clear();
    }

    // The tokens of the text with constants, numbers, characters, names
    // and the operator synonyms written one way.
    Tokens Spelled(const Tokens& in, bool trailingCommas = false) const {
        Tokens t;
        for (qsizetype k = 0; k < in.size(); ++k) {
            const QString& w = in.at(k);
            if (mConstants.contains(w)) {
                t << mConstants.value(w);
            } else if (w == QLatin1String("MOD")) {
                t << QStringLiteral("%");
            } else if (w == QLatin1String("RND") && k + 1 < in.size() && in.at(k + 1) == QLatin1String("(")) {
                // RND takes no argument: what its parentheses hold is not read.
                const qsizetype close = in.indexOf(QStringLiteral(")"), k + 1);
                t << w;
                if (close > 0) k = close;
            } else if (const QString n = NumberText(w); !n.isEmpty()) {
                t << n;
            } else if (w.size() >= 2 && w.startsWith(QLatin1Char('"')) && w.endsWith(QLatin1Char('"'))) {
                // Of "" the character after the opening quote is the closing one.
                t << QString::number(CharacterCode(w.at(1)));
            } else if (mProgram.types.contains(w.section(QLatin1Char('.'), 0, 0)) &&
                       (w.count(QLatin1Char('.')) == 0 || !NumberText(w.section(QLatin1Char('.'), 1)).isEmpty())) {
                t << QStringLiteral("@v:") + w;
            } else {
                t << w;
            }
        }
        // Where a value begins, a "-" joins its number (-0 is 0), and then a
        // "+" before a value is that value.
        const auto valueStarts = [&t](qsizetype k) {
            return k <= 1 || IsOperator(t.at(k - 1)) || t.at(k - 1) == QLatin1String("(") ||
                   t.at(k - 1) == QLatin1String(",") || t.at(k - 1) == QLatin1String("TO");
        };
        for (qsizetype k = 0; k + 1 < t.size(); ++k) {
            if (t.at(k) == QLatin1String("-") && valueStarts(k) && !NumberText(t.at(k + 1)).isEmpty()) {
                t[k] = t.at(k + 1) == QLatin1String("0") ? QStringLiteral("0") : QLatin1Char('-') + t.at(k + 1);
                t.removeAt(k + 1);
            }
        }
        for (qsizetype k = 0; k + 1 < t.size(); ++k)
            if (t.at(k) == QLatin1String("+") && valueStarts(k) && !IsOperator(t.at(k + 1))) t.removeAt(k--);
        // A comma behind a call's last argument holds nothing.
        for (qsizetype k = 0; k + 1 < t.size(); ++k)
            if (t.at(k) == QLatin1String(",") && t.at(k + 1) == QLatin1String(")")) t.removeAt(k--);
        while (!trailingCommas && !t.isEmpty() && t.last() == QLatin1String(",")) t.removeLast();
        return t;
    }

    static int CharacterCode(QChar c) {
        // The LCD's single-byte set: ASCII and the half-width kana of Shift-JIS.
        if (c.unicode() < 0x80) return c.unicode();
        if (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) return c.unicode() - 0xFF61 + 0xA1;
        return -1;
    }

    static QString Melody(const QString& text) {
        QStringList notes;
        for (const music::MusicEvent& e : music::ReadMusic(text)) notes << QStringLiteral("%1/%2").arg(e.length).arg(e.pitch);
        return notes.join(' ');
    }

    static QString Label(const Tokens& t) { return QStringLiteral("@l:") + t.join(' '); }

    void Statement(const QString& code) {
        Tokens t = Tokenize(code);
        if (t.isEmpty()) return;
        // Two-word and one-word forms.
        if (t.size() >= 2 && t.at(0) == QLatin1String("ELSE") && t.at(1) == QLatin1String("IF")) {
            t[0] = QStringLiteral("ELSEIF");
            t.removeAt(1);
        } else if (t.size() >= 2 && t.at(0) == QLatin1String("END") && t.at(1) == QLatin1String("IF")) {
            t[0] = QStringLiteral("ENDIF");
            t.removeAt(1);
        } else if (t.at(0) == QLatin1String("GOTOAUTO")) {
            t = Tokens{QStringLiteral("GOTO"), QStringLiteral("AUTO")} + t.mid(1);
        } else if (t.at(0) == QLatin1String("WAIT") && t.size() > 1) {
            t[0] = QStringLiteral("DELAY");
        } else if (t.at(0) == QLatin1String("MOVE24")) {
            t = Tokens{QStringLiteral("MOVE"), QStringLiteral("G24"), QStringLiteral(",")} + t.mid(1);
        }
        const QString word = t.at(0);
        if (word == QLatin1String("IF") || word == QLatin1String("ELSEIF")) {
            const qsizetype then = t.indexOf(QStringLiteral("THEN"));
            if (then > 0 && then + 1 < t.size() && word == QLatin1String("IF")) {
                // A one-line IF: the statement behind THEN is a block of its own.
                Add(Spelled(t.mid(0, then + 1)));
                const qsizetype at = code.indexOf(QLatin1String("THEN"), 0, Qt::CaseInsensitive);
                Statement(code.mid(at + 4).trimmed());
                Add({QStringLiteral("ENDIF")});
                return;
            }
            Add(Spelled(t));
            return;
        }
        if (word == QLatin1String("PRINT")) {
            const QString param = code.mid(code.indexOf(QLatin1String("PRINT"), 0, Qt::CaseInsensitive) + 5).trimmed();
            // FORMAT( as one word; FORMAT ( with a blank is text.
            if (param.startsWith(QLatin1String("FORMAT("), Qt::CaseInsensitive)) {
                Add(Spelled(t));
                return;
            }
            // The text as the LCD shows it: a constant is its value where the
            // compiler finds its name (between blanks, commas, parentheses and
            // the end, outside quotes, once the normaliser has set commas and
            // operators apart); the normaliser writes " MOD " as
            // " % " before it ends the line with a blank; blanks aside.
            QString text;
            bool quoted = false;
            for (qsizetype i = 0; i < param.size();) {
                const QChar c = param.at(i);
                if (c == QLatin1Char('"')) quoted = !quoted;
                if (quoted || c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('(') ||
                    c == QLatin1Char(')') || c == QLatin1Char('"')) {
                    if (c != QLatin1Char(' ')) text += c;
                    ++i;
                    continue;
                }
                qsizetype end = i;
                while (end < param.size() && !QStringLiteral(" ,()\"").contains(param.at(end))) ++end;
                const QString w = param.mid(i, end - i);
                const QChar before = i == 0 ? QLatin1Char(' ') : param.at(i - 1);
                const QChar after = end == param.size() ? QLatin1Char(' ') : param.at(end);
                // The normaliser sets commas and operators apart by blanks.
                const bool word = QStringLiteral(" ,(+-*/%<>=").contains(before) && QStringLiteral(" ),+-*/%<>=").contains(after);
                const bool mod = w.toUpper() == QLatin1String("MOD") && end < param.size() && after == QLatin1Char(' ') &&
                                 before == QLatin1Char(' ');
                text += word && mConstants.contains(w.toUpper()) ? mConstants.value(w.toUpper()).join(QString())
                        : mod                                    ? QStringLiteral("%")
                                                                 : w;
                i = end;
            }
            if (text.startsWith(QLatin1Char('"'))) text.remove(0, 1);
            if (text.endsWith(QLatin1Char('"'))) text.chop(1);
            Add({word, QStringLiteral("text:") + text});
            return;
        }
        if (word == QLatin1String("MUSIC")) {
            const QString param = code.mid(code.indexOf(QLatin1String("MUSIC"), 0, Qt::CaseInsensitive) + 5).trimmed();
            const qsizetype open = param.indexOf(QLatin1Char('"'));
            if (open < 0) {
                Add({word, QStringLiteral("notes:") + Melody(param)});
                return;
            }
            const qsizetype close = param.indexOf(QLatin1Char('"'), open + 1);
            const QString inside = param.mid(open + 1, close < 0 ? -1 : close - open - 1);
            Tokens line{word, QStringLiteral("notes:") + Melody(inside)};
            // Text outside the quotes is read as written.
            line += Tokenize(param.left(open));
            if (close >= 0) line += Tokenize(param.mid(close + 1));
            Add(line);
            return;
        }
        static const QStringList kMotorLists = {"MOVE", "POS", "INIT", "ZERO", "GETMOTORSET", "GYROSET", "GYRODIR",
                                                "GYROSENSE", "DIR"};
        if (kMotorLists.contains(word)) {
            // Without a group every field is a motor, an empty one too.
            Add(MotorList(Spelled(t, true)));
            return;
        }
        static const QStringList kPerMotor = {"MOTOR", "MOTOROFF", "AIMOTOR", "AIMOTOROFF"};
        while (kPerMotor.contains(word) && t.size() > 2 && t.last() == QLatin1String(",")) t.removeLast();
        if (kPerMotor.contains(word) && t.size() == 2) {
            const MotorGroup* g = FindGroup(t.at(1));
            const bool all = t.at(1) == QLatin1String("ALLON") && word.startsWith(QLatin1String("MOTOR"));
            if (g || all) {
                const int first = g ? g->first : 0;
                const int count = g ? g->count : 32;
                for (int m = first; m < first + count; ++m) Add({word, QString::number(m)});
                return;
            }
        }
        Tokens s = Spelled(t);
        // FILL of the value 0, or 0 times, writes no byte.
        if (word == QLatin1String("FILL")) {
            const QList<Tokens> f = Fields(s, 1);
            long long value = 1, count = 1;
            if (f.size() == 2 && FieldNumber(f.at(0), &value) && FieldNumber(f.at(1), &count) && (value == 0 || count == 0))
                return;
        }
        // Jump targets are labels, however they are spelled.
        if ((word == QLatin1String("GOTO") || word == QLatin1String("GOSUB")) && s.size() >= 2 &&
            !(s.size() == 2 && s.at(1) == QLatin1String("AUTO"))) {
            // A GOTO to the labels right before it jumps to itself, as END does.
            if (word == QLatin1String("GOTO") && mLabelsHere.contains(Label(t.mid(1)))) Add({QStringLiteral("END")});
            else Add({word, Label(t.mid(1))});
            return;
        }
        if (word == QLatin1String("MOVEPOS")) {
            while (t.size() > 2 && t.last() == QLatin1String(",")) t.removeLast();
            const QList<Tokens> f = Fields(t, 1);
            // The group is not in the code.
            if (f.size() == 2 && f.at(0).size() == 1 && FindGroup(f.at(0).at(0))) {
                Add({word, Label(f.at(1))});
            } else if (f.size() == 1 && !f.at(0).isEmpty()) {
                Add({word, Label(f.at(0))});
            } else {
                Add(s);
            }
            return;
        }
        if (word == QLatin1String("ON")) {
            const qsizetype go = s.indexOf(QStringLiteral("GOTO"));
            if (go > 0) {
                Tokens line = s.mid(0, go + 1);
                const QList<Tokens> labels = Fields(t, t.indexOf(QStringLiteral("GOTO")) + 1);
                for (qsizetype k = 0; k < labels.size(); ++k) {
                    if (k + 1 == labels.size() && labels.at(k).isEmpty()) break;  // a comma behind the last
                    if (k) line << QStringLiteral(",");
                    line << Label(labels.at(k));
                }
                Add(line);
                return;
            }
        }
        if (word == QLatin1String("ERX")) {
            const QList<Tokens> f = Fields(s, 1);
            if (f.size() == 3 && f.at(2).size() == 1) {
                Tokens line = s.mid(0, s.size() - 1);
                line << Label(Fields(t, 1).at(2));
                Add(line);
                return;
            }
        }
        Add(s);
    }

    // KEYWORD, the group (or "-"), then one value per motor.
    static Tokens MotorList(const Tokens& t) {
        QList<Tokens> f = Fields(t, 1);
        QString group = QStringLiteral("-");
        int count = int(f.size());
        if (!f.isEmpty() && f.at(0).size() == 1 && f.at(0).at(0).startsWith(QLatin1Char('G'))) {
            const MotorGroup* g = FindGroup(f.at(0).at(0));
            if (!g) return t;
            group = f.at(0).at(0);
            count = g->count;
            f.removeFirst();
            while (!f.isEmpty() && f.last().isEmpty()) f.removeLast();
        }
        if (f.size() > count) return t;
        // A list of motors from 0 on is the group of that many, when there is one.
        if (group == QLatin1String("-"))
            for (const char* name : {"G6A", "G8A", "G12", "G16", "G24", "G32"})
                if (FindGroup(QLatin1String(name))->count == count) group = QLatin1String(name);
        const bool directions = t.at(0) == QLatin1String("DIR") || t.at(0) == QLatin1String("GYRODIR");
        Tokens out{t.at(0), group};
        for (int k = 0; k < count; ++k) {
            long long v = 0;
            if (k < f.size() && !FieldNumber(f.at(k), &v)) return t;
            out << QString::number(directions ? (v != 0 ? 1 : 0) : v);
        }
        return out;
    }

    Program& mProgram;
    QHash<QString, Tokens> mConstants;
    QSet<QString> mLabelsHere;  // the labels behind the last statement
    int mLine = 0;
};

}  // namespace detail

namespace detail {
// The statements between an IF block's head and its ENDIF: the index of
// the ENDIF, or -1.
inline qsizetype BlockEnd(const QList<Tokens>& lines, qsizetype head) {
    int depth = 0;
    for (qsizetype k = head; k < lines.size(); ++k) {
        const QString w = lines.at(k).value(0);
        if (w == QLatin1String("IF")) ++depth;
        if (w == QLatin1String("ENDIF") && --depth == 0) return k;
    }
    return -1;
}

// ELSE, then an IF block that ends where the outer block ends, is the same
// code as ELSEIF: written one way.
inline void JoinElseIf(Program& p) {
    for (qsizetype k = 0; k + 1 < p.lines.size(); ++k) {
        if (p.lines.at(k) != Tokens{QStringLiteral("ELSE")} || p.lines.at(k + 1).value(0) != QLatin1String("IF")) continue;
        const qsizetype end = BlockEnd(p.lines, k + 1);
        if (end < 0 || end + 1 >= p.lines.size() || p.lines.at(end + 1) != Tokens{QStringLiteral("ENDIF")}) continue;
        p.lines[k + 1][0] = QStringLiteral("ELSEIF");
        p.lines.removeAt(end);
        p.numbers.removeAt(end);
        p.lines.removeAt(k);
        p.numbers.removeAt(k);
        k = -1;
    }
}

// An IF whose branch is empty, then ELSE or ELSEIF, is the same code as an
// IF whose branch jumps to the block's end, followed by the other branches
// (the ELSE's lines, or a block of the ELSEIF); an empty ELSE is that jump
// alone: written one way.
inline void EmptyBranchAsJump(Program& p) {
    const auto jump = [&p](qsizetype at, qsizetype head) {
        p.lines[at] = Tokens{QStringLiteral("GOTO"), QStringLiteral("@l:end of the block in line %1").arg(p.numbers.at(head))};
    };
    for (qsizetype k = 0; k + 1 < p.lines.size(); ++k) {
        const Tokens& next = p.lines.at(k + 1);
        if (p.lines.at(k) == Tokens{QStringLiteral("ELSE")} && next == Tokens{QStringLiteral("ENDIF")}) {
            jump(k, k);
            continue;
        }
        if (p.lines.at(k).value(0) == QLatin1String("ELSEIF") && next == Tokens{QStringLiteral("ELSE")}) {
            // ELSEIF c (empty) ELSE: an ELSE that jumps to the end when c holds.
            p.lines[k][0] = QStringLiteral("IF");
            jump(k + 1, k);
            p.lines.insert(k + 2, Tokens{QStringLiteral("ENDIF")});
            p.numbers.insert(k + 2, p.numbers.at(k + 1));
            p.lines.insert(k, Tokens{QStringLiteral("ELSE")});
            p.numbers.insert(k, p.numbers.at(k));
            continue;
        }
        if (p.lines.at(k).value(0) != QLatin1String("IF")) continue;
        const bool toElse = next == Tokens{QStringLiteral("ELSE")};
        if (!toElse && next.value(0) != QLatin1String("ELSEIF")) continue;
        const qsizetype end = BlockEnd(p.lines, k);
        if (end < 0) continue;
        if (toElse) {
            p.lines.removeAt(end);
            p.numbers.removeAt(end);
            jump(k + 1, k);
        } else {
            p.lines[k + 1][0] = QStringLiteral("IF");
            p.lines.insert(k + 1, Tokens());
            p.numbers.insert(k + 1, p.numbers.at(k));
            jump(k + 1, k);
        }
        p.lines.insert(k + 2, Tokens{QStringLiteral("ENDIF")});
        p.numbers.insert(k + 2, p.numbers.at(k + 1));
    }
}

// FILL v, a then FILL v, b write one run of a + b bytes v.
inline void JoinFillRuns(Program& p) {
    const auto run = [&p](qsizetype k, QString* value, long long* count) {
        const Tokens& t = p.lines.at(k);
        bool ok = false;
        if (t.size() != 4 || t.at(0) != QLatin1String("FILL") || t.at(2) != QLatin1String(",")) return false;
        *value = t.at(1);
        *count = t.at(3).toLongLong(&ok);
        return ok;
    };
    for (qsizetype k = 0; k + 1 < p.lines.size(); ++k) {
        QString a, b;
        long long m = 0, n = 0;
        if (!run(k, &a, &m) || !run(k + 1, &b, &n) || a != b) continue;
        p.lines[k][3] = QString::number(m + n);
        p.lines.removeAt(k + 1);
        p.numbers.removeAt(k + 1);
        --k;
    }
}

inline void Normalise(Program& p) {
    JoinElseIf(p);
    EmptyBranchAsJump(p);
    JoinFillRuns(p);
}
}  // namespace detail

inline Program Read(const QString& text) {
    Program p;
    const QStringList lines = QString(text).replace(QLatin1Char('\n'), QLatin1Char('\r')).split(QLatin1Char('\r'));
    detail::Reader r(p);
    r.Declare(lines);
    r.Read(lines);
    detail::Normalise(p);
    return p;
}

// Empty when the decompiled program says what the source says; otherwise
// the first statements that differ.
inline QString Difference(const QString& source, const QString& decompiled) {
    const Program a = Read(source);
    const Program b = Read(decompiled);
    if (a.types.contains(QStringLiteral("@unreadable declaration"))) return QStringLiteral("a declaration is unreadable");
    QHash<QString, QString> vars, varsBack, labels;
    const auto sameToken = [&](const QString& x, const QString& y) {
        if (x.startsWith(QLatin1String("@v:")) && y.startsWith(QLatin1String("@v:"))) {
            QString xn = x.mid(3).section(QLatin1Char('.'), 0, 0);
            const QString yn = y.mid(3).section(QLatin1Char('.'), 0, 0);
            const QString bit = x.mid(3).section(QLatin1Char('.'), 1);
            const QString ybit = y.mid(3).section(QLatin1Char('.'), 1);
            // A bit above 7 of an INTEGER lies in its second byte, which the
            // code names as a byte of its own when nothing reads it whole.
            if (bit.toInt() >= 8 && ybit == QString::number(bit.toInt() - 8)) {
                xn += QStringLiteral("#high byte");
            } else if (bit != ybit) {
                return false;
            }
            // A variable whose bits alone are read has no type in the code.
            if (bit.isEmpty() && a.types.value(xn) != b.types.value(yn)) return false;
            if (vars.value(xn, yn) != yn || varsBack.value(yn, xn) != xn) return false;
            vars.insert(xn, yn);
            varsBack.insert(yn, xn);
            return true;
        }
        if (x.startsWith(QLatin1String("@l:")) && y.startsWith(QLatin1String("@l:"))) {
            if (labels.value(x, y) != y) return false;
            labels.insert(x, y);
            return true;
        }
        return x == y;
    };
    const qsizetype n = std::max(a.lines.size(), b.lines.size());
    for (qsizetype k = 0; k < n; ++k) {
        const Tokens x = a.lines.value(k), y = b.lines.value(k);
        bool same = x.size() == y.size();
        for (qsizetype i = 0; same && i < x.size(); ++i) same = sameToken(x.at(i), y.at(i));
        if (!same)
            return QStringLiteral("source line %1: %2\ndecompiled line %3: %4")
                .arg(a.numbers.value(k))
                .arg(x.join(' '))
                .arg(b.numbers.value(k))
                .arg(y.join(' '));
    }
    return {};
}

}  // namespace spelling
