#pragma once
// A statement cut into the pieces one keystroke too few would drop or one
// too many would add: words and numbers, quoted texts, signs, commas and
// parentheses, each with the blanks before it. Joined again they give the
// statement as written.
#include <QString>
#include <QStringList>

inline QStringList StatementPieces(const QString& statement) {
    QStringList out;
    qsizetype i = 0;
    while (i < statement.size()) {
        const qsizetype start = i;
        while (i < statement.size() && statement.at(i) == QLatin1Char(' ')) ++i;
        if (i >= statement.size()) break;
        const QChar c = statement.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype close = statement.indexOf(QLatin1Char('"'), i + 1);
            i = close < 0 ? statement.size() : close + 1;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('.')) {
            while (i < statement.size() && (statement.at(i).isLetterOrNumber() || statement.at(i) == QLatin1Char('.')))
                ++i;
        } else if ((c == QLatin1Char('<') || c == QLatin1Char('>')) && i + 1 < statement.size() &&
                   QStringLiteral("<>=").contains(statement.at(i + 1))) {
            i += 2;
        } else {
            ++i;
        }
        out << statement.mid(start, i - start);
    }
    return out;
}
