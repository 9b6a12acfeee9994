#pragma once
// The text operations of the source player. Every search and comparison
// ignores the case of letters, so a program written in lower case parses like
// one in upper case; the text keeps its letters as written. The *OutsideQuotes
// forms skip double-quoted text, so a colon, an apostrophe or a THEN inside a
// PRINT text is part of that text.
#include <QString>
#include <QStringList>
#include <QStringView>

namespace playertext {

// 0-based index of the first x in t at or after `from`, -1 when none.
qsizetype Find(const QString& t, QStringView x, qsizetype from = 0);
// The same, but occurrences that start inside double quotes do not count.
qsizetype FindOutsideQuotes(const QString& t, QStringView x, qsizetype from = 0);
// A whole word THEN outside quotes (a blank before it, a blank or the end after it).
qsizetype FindThen(const QString& t);

// Field k (1-based) of t at x: the text between the (k-1)-th and the k-th x;
// all of t for k = 1 without any x; empty when t has fewer than k-1 x.
QString Field(const QString& t, QStringView x, int k);
// Every field of t at x, in order (one field when x does not occur).
QStringList Fields(const QString& t, QStringView x);

bool Same(QStringView a, QStringView b);
bool StartsWith(QStringView t, QStringView x);
void ReplaceFirst(QString& t, QStringView x, QStringView y);
// Every x by y, left to right without overlap; inserted text is not searched again.
void ReplaceAll(QString& t, QStringView x, QStringView y);
// Every run of blanks becomes one blank.
void CollapseBlanks(QString& t);

// The text-to-number rule: the number at the start of the text as the
// compiler reads it (codegen's one number reader: decimal with sign and
// fraction, or "&h", "&o", "&b"); 0 when the text begins with no number.
double TextToNumber(const QString& text);
// The "&h", "&o" or "&b" number the text begins with; false for any other text.
bool PrefixedInteger(const QString& text, qint64* value);
// True when the whole trimmed text is one number; *value gets it.
bool WholeNumber(const QString& text, double* value);
// The language has whole numbers only: true when the text is one number
// with a fraction, which every reader of a value refuses with the message
// NoWholeNumber names it in.
bool HasFraction(const QString& text);
QString NoWholeNumber(const QString& number);

}  // namespace playertext
