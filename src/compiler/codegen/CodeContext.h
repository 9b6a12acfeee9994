#pragma once
// What the encoders need of the program they encode, and nothing more: where
// to file errors and cautions, the variables and labels, the size of the code
// before a line. The front end's compile document implements it; the encoders
// reach the document only through it, so they do not depend on the front end.
#include "compiler/codegen/CodegenText.h"
#include "compiler/codegen/ReadMarks.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>

namespace mrc3024 {
struct StatementInfo;
}
class rbMotorLimitClass;

// The parts of a source line the encoders read and write. The front end's
// line record is one.
class CodeLine {
public:
    QString mData;          // normalised statement text, without its label
    QString mCmd;           // first blank-separated word of mData, as written
    QString mParam;         // the rest of mData, trimmed
    QByteArray mObj;        // the line's MR-C3024 bytes
    int mNum = 0;           // 1-based source line number
    QStringList mElement;   // tokens from index 1; index 0 holds ""
    bool mHasElement = false;
    // The command word as written, where the line reads as another statement
    // (WAIT with a time is a DELAY): messages name what the user wrote.
    QString mWrittenCmd;

    // The code generator's statement of mCmd, kept with the word it was found
    // for: every line is asked in several passes.
    mutable const mrc3024::StatementInfo* mStatement = nullptr;
    mutable QString mStatementWord;

    int GetObjectSize() const { return static_cast<int>(mObj.size()); }
    // mCmd and mParam cut from mData.
    virtual void SetCmdParam() = 0;
    // mElement made from mData.
    virtual void SetElement() = 0;

protected:
    CodeLine() = default;
    CodeLine(const CodeLine&) = default;
    CodeLine(CodeLine&&) = default;
    CodeLine& operator=(const CodeLine&) = default;
    CodeLine& operator=(CodeLine&&) = default;
    ~CodeLine() = default;
};

class CodeContext;

// A text an encoder reads: while the scope lives its readers mark what they
// take. Finish refuses the text that nothing read, quoting it, unless the
// line has been refused already (one message for one fault).
class ReadScope {
public:
    ReadScope(CodeContext& doc, QStringView text);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
    // False, after the message, when text is left over.
    bool Finish();
    ReadMarks& Marks() { return mMarks; }

private:
    CodeContext& mDoc;
    ReadMarks mMarks;
    ReadMarks* mOuter;
};

// How an operand text names a variable of the name: as a whole
// (kWholeVariable), as one of its bits (the bit number, written plainly after
// a point: 0..15 without sign or leading zero), or not (kNotThisVariable).
// Case is ignored. Every operand is matched against the variables in turn.
constexpr int kNotThisVariable = -2;
constexpr int kWholeVariable = -1;
inline int VariableNameMatch(QStringView text, QStringView name) {
    // Letters fold one to one, so only a text of the name's length can be it.
    if (text.size() == name.size()) return codegen::SameIgnoringCase(text, name) ? kWholeVariable : kNotThisVariable;
    if (text.size() <= name.size() || text.at(name.size()) != QLatin1Char('.') ||
        !codegen::SameIgnoringCase(text.left(name.size()), name))
        return kNotThisVariable;
    const QStringView digits = text.mid(name.size() + 1);
    if (digits.isEmpty() || digits.size() > 2) return kNotThisVariable;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return kNotThisVariable;
    if (digits.size() == 2 && digits.at(0) == QLatin1Char('0')) return kNotThisVariable;
    int bit = 0;
    for (const QChar c : digits) bit = bit * 10 + (c.unicode() - u'0');
    return bit <= 15 ? bit : kNotThisVariable;
}

// A variable operand found by name.
struct VariableOperand {
    enum Match { None, Found, BitOutOfRange } match = None;
    char bytes[3] = {};  // the operand bytes when Found
    int size = 0;
};

class CodeContext {
public:
    int mTargetLine = 0;   // source line being encoded: its messages are filed under it
    int mTargetIndex = 0;  // index of the record being encoded
    std::shared_ptr<rbMotorLimitClass> mMotorLimit;  // servo limits; made with the defaults when first asked

    // ---- error list -------------------------------------------------------
    bool SrcError(const QString& message, int line) {
        ++mErrorsFiled;
        return FileError(message, line);
    }
    QString SrcError(int code, int line);  // "#" + code + kコードのエラー
    // A caution: message gets kCmpCaution appended unless it already ends so.
    virtual void SrcCaution(const QString& message, int line) = 0;
    // A fault of the line as written (a text that nothing reads, a number
    // with a fraction): an error said once for the line being encoded,
    // however many readings of it meet the fault.
    void LineFault(const QString& message);
    // The encoding of a line begins: its line fault is yet to be said.
    void BeginLine() {
        mFaultSaid = false;
        mLineErrorsFrom = mErrorsFiled;
    }
    // An error has been filed since the line began.
    bool LineHasError() const { return mErrorsFiled != mLineErrorsFrom; }

    // ---- what the statement being encoded has read ------------------------
    // The marks of the text being read (the innermost ReadScope); none
    // outside a scope.
    ReadMarks* mReads = nullptr;
    void Read(QStringView part) {
        if (mReads) mReads->Read(part);
    }

    // ---- what the program declares ------------------------------------------
    // The first variable (in declaration order) that the trimmed text names,
    // as a whole ("A") or as one of its bits ("A.3", bit written plainly).
    virtual VariableOperand FindVariableOperand(QStringView text) const = 0;
    // The name of the first sound variable that holds the RAM byte at
    // address; nothing when none does.
    virtual std::optional<QString> VariableAtRam(int address) const = 0;
    // The controller address of the first line carrying the label (case
    // ignored), or -1 when no line carries it.
    virtual int LabelAddress(const QString& label) const = 0;
    // The size of the code of the lines before this one; the line being
    // encoded when the line is none of the program's.
    virtual int CodeSizeBefore(const CodeLine& line) const = 0;
    // line.SetElement(), or the tokens made of the same statement text before.
    virtual void SetLineElements(CodeLine& line) = 0;

    // ---- messages the encoders give (localized as "rbDataClass.<name>") ---------
    static QString kコードのエラー();
    static QString kValueOutOfRange();
    static QString kラベルが見つかりません();
    static QString kポート速度が正しくない();
    static QString kIs_not_defined();
    static QString kCannotBeUseParam();
    static QString kCmpCaution();
    static QString kIs_not_support();
    static QString kIs_unknown_keyword();
    static QString kParm数値();
    static QString kParm変数();
    static QString kParm文字();
    static QString kParm関数();
    static QString kParmエラー();
    static QString kOneStatementPerLine();
    static QString kBitOutOfRange();
    static QString kONGOTO文に問題があります();
    static QString kTextAfterRndIgnored();   // The text "<--A-->" after RND is ignored...
    // What an incomplete statement lacks: <--A--> names the statement,
    // function or operator, <--B--> the parameter number or the neighbour.
    static QString kParameterMissing();      // parameter#<--B--> of <--A--> is missing...
    static QString kRightSideMissing();      // the right side of <--A--> is missing...
    static QString kLeftSideMissing();       // the left side of <--A--> is missing...
    static QString kOperatorMissing();       // an operator is missing between <--A--> and <--B-->...
    static QString kConditionMissing();      // the condition of <--A--> is missing...
    static QString kLabelMissing();          // the jump label of <--A--> is missing...
    static QString kClosingParenMissing();   // the closing parenthesis of <--A--> is missing...
    static QString kValueMissing();          // the value of <--A--> is missing...
    static QString kVariableMissing();       // the variable of <--A--> is missing...
    static QString kStartValueMissing();     // the start value of <--A--> is missing...
    static QString kEndValueMissing();       // the end value of <--A--> is missing...
    static QString kWordMissing();           // <--B--> is missing in the <--A--> sentence...
    static QString kTextLeftOver();          // "<--A-->" is left over: nothing in the statement reads it...
    static QString kOperatorsInARow();       // "<--A--> <--B-->": two operators stand together...
    static QString kComparisonsInARow();     // "<--A-->" compares a comparison: join comparisons by AND, OR or XOR...
    static QString kCommaMissing();          // a comma is missing between <--A--> and <--B-->...
    static QString kNoWholeNumber();         // "<--A-->" is no whole number: a value has no fraction...
    // "parameter#n of NAME takes a single value: "rest" is left over...".
    static QString SingleValue(QStringView commandText, int index, QStringView rest);
    // "parameter#n of NAME is missing...", NAME being a command text without its dots.
    static QString ParameterMissing(QStringView commandText, int index);
    // The template with <--A--> and <--B--> filled in.
    static QString Missing(const QString& message, QStringView a, QStringView b = {});

protected:
    CodeContext() = default;
    // Files an error in the document's list.
    virtual bool FileError(const QString& message, int line) = 0;

private:
    bool mFaultSaid = false;  // the line being encoded has had its line fault
    int mErrorsFiled = 0;
    int mLineErrorsFrom = 0;

protected:
    CodeContext(const CodeContext&) = delete;
    CodeContext& operator=(const CodeContext&) = delete;
    ~CodeContext() = default;
};
