#pragma once
// A CONST definition: "NAME = number".
#include <QList>
#include <QString>

class rbConstClass {
public:
    rbConstClass() = default;
    rbConstClass(const QString& definition, int lineNum);

    int Value() const;                       // integer part, toward zero
    void SetValue(const QString& text) { mRawData = text; }
    // The value as read, before it is cut to an integer; false for no number.
    bool NumericValue(double* out) const;
    // The value as written, trimmed.
    const QString& ValueText() const { return mRawData; }

    QString mName;
    QString mComment;
    bool mError = false;
    QString mParam;       // definition text, kept when faulty
    int mLineNum = 0;

private:
    QString mRawData;
};

// How the build writes a constant's value into a line: its name is found
// between blanks, commas, parentheses and the end of the text, outside
// quotes, as one of these eight texts, replaced in this order. The compile
// document's constant pass and the source player's PRINT text use them, so
// a constant is the same number in both.
struct rbConstPair {
    QString search;
    QString replacement;
    bool atEnd = false;  // matches only at the very end of the text
};
QList<rbConstPair> rbConstantPairs(const QString& name, const QString& value);
// Replaces the pair everywhere outside double-quoted texts; true when the text changed.
bool rbReplaceConstant(QString& text, const rbConstPair& pair);
