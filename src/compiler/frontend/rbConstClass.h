#pragma once
// A CONST definition: "NAME = number".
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
