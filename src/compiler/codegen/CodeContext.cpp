// The messages the encoders give and the error-code form of the error list.
// The messages belong to the compile document's set: they keep its names.
#include "compiler/codegen/CodeContext.h"

#include "platform/Localization.h"

// The two-argument overload with a QString does the filing and counts the error, so LineHasError
// sees a numbered error too. The empty string returned lets a caller that itself yields a QString
// report and give up in one statement. With the English text, code 12 is filed as "#12Code
// Error...", with nothing between number and text.
QString CodeContext::SrcError(int code, int line) {
    SrcError(QStringLiteral("#") + QString::number(code) + kコードのエラー(), line);
    return {};
}

QString CodeContext::kコードのエラー() { return KV7_TEXT("rbDataClass.kコードのエラー", "Code Error..."); }
QString CodeContext::kValueOutOfRange() { return KV7_TEXT("rbDataClass.kValueOutOfRange", "The value is out of range..."); }
QString CodeContext::kラベルが見つかりません() { return KV7_TEXT("rbDataClass.kラベルが見つかりません", "Not found the jump label ...."); }
QString CodeContext::kポート速度が正しくない() { return KV7_TEXT("rbDataClass.kポート速度が正しくない", "The value of port rate is not correct..."); }
QString CodeContext::kIs_not_defined() { return KV7_TEXT("rbDataClass.kIs_not_defined", "\"... is not defined...."); }
// A text with markers must go through Missing before it is filed. A translation has to keep them
// spelled exactly so: the replacement finds nothing otherwise, and the quoted part drops out
// silently.
QString CodeContext::kCannotBeUseParam() { return KV7_TEXT("rbDataClass.kCannotBeUseParam", "The <--A--> cannot be used for parameter#<--B-->..."); }
QString CodeContext::kCmpCaution() { return KV7_TEXT("rbDataClass.kCmpCaution", "(Caution)"); }
QString CodeContext::kIs_not_support() { return KV7_TEXT("rbDataClass.kIs_not_support", "is not support command..."); }
// Unlike kIs_not_support, this text starts with a blank, so the two do not join to a preceding
// word in the same way.
QString CodeContext::kIs_unknown_keyword() { return KV7_TEXT("rbDataClass.kIs_unknown_keyword", " is unknown keyword..."); }
QString CodeContext::kParm数値() { return KV7_TEXT("rbDataClass.kParm数値", "数値"); }
QString CodeContext::kParm変数() { return KV7_TEXT("rbDataClass.kParm変数", "変数"); }
QString CodeContext::kParm文字() { return KV7_TEXT("rbDataClass.kParm文字", "文字"); }
QString CodeContext::kParm関数() { return KV7_TEXT("rbDataClass.kParm関数", "関数"); }
QString CodeContext::kParmエラー() { return KV7_TEXT("rbDataClass.kParmエラー", "エラー"); }
QString CodeContext::kOneStatementPerLine() { return KV7_TEXT("rbDataClass.kOneStatementPerLine", "Only one statement can be written on a line..."); }
QString CodeContext::kBitOutOfRange() { return KV7_TEXT("rbDataClass.kBitOutOfRange", "The bit number is out of range for this variable..."); }
QString CodeContext::kONGOTO文に問題があります() { return KV7_TEXT("rbDataClass.kONGOTO文に問題があります", "There is a problem in the ON...GOTO sentence..."); }
QString CodeContext::kTextAfterRndIgnored() { return KV7_TEXT("rbDataClass.kTextAfterRndIgnored", "The text \"<--A-->\" after RND is ignored..."); }
// The arguments of Missing follow the marker letters, not their place in the sentence: here
// <--B-->, the number, is read first but passed second.
QString CodeContext::kParameterMissing() { return KV7_TEXT("rbDataClass.kParameterMissing", "parameter#<--B--> of <--A--> is missing..."); }
QString CodeContext::kRightSideMissing() { return KV7_TEXT("rbDataClass.kRightSideMissing", "the right side of <--A--> is missing..."); }
QString CodeContext::kLeftSideMissing() { return KV7_TEXT("rbDataClass.kLeftSideMissing", "the left side of <--A--> is missing..."); }
QString CodeContext::kOperatorMissing() { return KV7_TEXT("rbDataClass.kOperatorMissing", "an operator is missing between <--A--> and <--B-->..."); }
QString CodeContext::kConditionMissing() { return KV7_TEXT("rbDataClass.kConditionMissing", "the condition of <--A--> is missing..."); }
QString CodeContext::kLabelMissing() { return KV7_TEXT("rbDataClass.kLabelMissing", "the jump label of <--A--> is missing..."); }
QString CodeContext::kClosingParenMissing() { return KV7_TEXT("rbDataClass.kClosingParenMissing", "the closing parenthesis of <--A--> is missing..."); }
QString CodeContext::kValueMissing() { return KV7_TEXT("rbDataClass.kValueMissing", "the value of <--A--> is missing..."); }
QString CodeContext::kVariableMissing() { return KV7_TEXT("rbDataClass.kVariableMissing", "the variable of <--A--> is missing..."); }
QString CodeContext::kStartValueMissing() { return KV7_TEXT("rbDataClass.kStartValueMissing", "the start value of <--A--> is missing..."); }
QString CodeContext::kEndValueMissing() { return KV7_TEXT("rbDataClass.kEndValueMissing", "the end value of <--A--> is missing..."); }
QString CodeContext::kWordMissing() { return KV7_TEXT("rbDataClass.kWordMissing", "<--B--> is missing in the <--A--> sentence..."); }

QString CodeContext::kTextLeftOver() { return KV7_TEXT("rbDataClass.kTextLeftOver", "\"<--A-->\" is left over: nothing in the statement reads it..."); }
QString CodeContext::kOperatorsInARow() { return KV7_TEXT("rbDataClass.kOperatorsInARow", "\"<--A--> <--B-->\": two operators stand together..."); }

QString CodeContext::kCommaMissing() { return KV7_TEXT("rbDataClass.kCommaMissing", "a comma is missing between <--A--> and <--B-->..."); }
QString CodeContext::kNoWholeNumber() {
    return KV7_TEXT("rbDataClass.kNoWholeNumber", "\"<--A-->\" is no whole number: a value has no fraction...");
}

QString CodeContext::kComparisonsInARow() { return KV7_TEXT("rbDataClass.kComparisonsInARow", "\"<--A-->\" compares a comparison: join comparisons by AND, OR or XOR..."); }

// Scopes nest like a stack: the marks in force are kept in mOuter before the document is pointed
// at this scope's own. While an inner scope lives, reads are marked there and not in the outer
// one.
ReadScope::ReadScope(CodeContext& doc, QStringView text) : mDoc(doc), mMarks(text), mOuter(doc.mReads) {
    doc.mReads = &mMarks;
}

// Scopes must end in reverse order of their making, or the document would be left pointing at
// marks that are gone. After the outermost scope mReads is null again and Read does nothing.
ReadScope::~ReadScope() { mDoc.mReads = mOuter; }

bool ReadScope::Finish() {
    const QStringView rest = mMarks.Unread();
    // True means that the whole text was read, not that the line is free of errors. Left-over text
    // on a line already refused still gives false, only without a second message.
    if (rest.isEmpty() || mDoc.LineHasError()) return rest.isEmpty();
    mDoc.LineFault(CodeContext::Missing(CodeContext::kTextLeftOver(), rest));
    return false;
}

// Only BeginLine clears the flag, so it must run for each line, or a later line's fault would be
// swallowed. An error filed directly through SrcError does not set the flag; Finish therefore asks
// LineHasError first.
void CodeContext::LineFault(const QString& message) {
    if (mFaultSaid) return;
    mFaultSaid = true;
    SrcError(message, mTargetLine);
}

QString CodeContext::Missing(const QString& message, QStringView a, QStringView b) {
    QString text = message;
    return text.replace(QStringLiteral("<--A-->"), a.toString()).replace(QStringLiteral("<--B-->"), b.toString());
}

namespace {
// "SPEED ... " and "FORMAT..." name SPEED and FORMAT.
QStringView commandName(QStringView commandText) {
    // Trimmed before the dots are cut, since a blank at the end would hide them from endsWith.
    QStringView name = commandText.trimmed();
    while (name.endsWith(QLatin1Char('.'))) name.chop(1);
    // The second trim takes the blank that stood before the dots: "SPEED ... " becomes "SPEED
    // ...", then "SPEED ", then "SPEED". The result is a view into commandText, valid only as long
    // as that text.
    return name.trimmed();
}
}  // namespace

QString CodeContext::ParameterMissing(QStringView commandText, int index) {
    return Missing(kParameterMissing(), commandName(commandText), QString::number(index));
}

// Missing knows two markers, so <--C--> is filled afterwards; coming last, the quoted rest is not
// searched for <--A--> or <--B-->. "SPEED ...", 1 and "5" give, in English, parameter#1 of SPEED
// takes a single value: "5" is left over...
QString CodeContext::SingleValue(QStringView commandText, int index, QStringView rest) {
    return Missing(KV7_TEXT("rbDataClass.kSingleValue",
                            "parameter#<--B--> of <--A--> takes a single value: \"<--C-->\" is left over..."),
                   commandName(commandText), QString::number(index))
        .replace(QStringLiteral("<--C-->"), rest.toString());
}
