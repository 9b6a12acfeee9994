#pragma once
// The code generator's entry points: the statement dispatcher, operands,
// function encoders, parameter checks, label and address lookup, and the
// servo limit check.
//
// They are free functions over the CodeContext they are given, so that the
// compile document stays the one compile context (no global "current
// document"). From inside an rbDataClass member, call them qualified
// (::MakeOutputCommand(*this, line)) because the pass methods of the same name
// hide them.
//
// Every error or caution is filed under doc.mTargetLine, which the dispatcher
// sets to the line's source number before it encodes the line.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <span>

#include "compiler/codegen/InstructionSet.h"
#include "compiler/codegen/MRC3024_OBJECT_CODE.h"
#include "compiler/codegen/MotorLimit.h"

#include "compiler/codegen/CodeContext.h"

// ---- statement dispatcher -----------------------------------------------
// Encodes one line's statement into line.mObj and returns it. Control lines
// (IF, ELSEIF, FOR, NEXT) and assignments only get their tokens here (the
// control pass encodes them); ELSE IF / END IF become ELSEIF / ENDIF; MOVE24
// becomes MOVE G24. A first word that is no keyword, and an operator line that
// is no assignment, are reported as unknown keywords.
QByteArray MakeOutputCommand(CodeContext& doc, CodeLine& line);
// ACTION and GOTO AUTO hand the controller's motion program its number in
// RAM 0x40, where the first DIM variable lives: a caution names the variable
// they change. The build runs it once per line, after MakeOutputCommand.
void CheckAutoProgramRam(CodeContext& doc, const CodeLine& line);
// True for the statements the jump-linking pass encodes again once every
// line has its address (END, GOTO, GOSUB, MOVEPOS, ON, ERX).
bool HasLabelOperand(const CodeLine& line);
// Encodes such a statement again from its mParam (index: its place in mLine);
// the length never changes between the two encodings. The first encoding has
// reported what is wrong with the statement: the second reports nothing.
QByteArray EncodeLabelStatement(CodeContext& doc, CodeLine& line, int index);
// The linking pass's form: line.mObj gets its final bytes, a GOTO or GOSUB by
// writing its target over the two address bytes, reporting nothing again.
void RelinkLabelStatement(CodeContext& doc, CodeLine& line, int index);

// ---- controller addresses and labels ------------------------------------
// Address of the first line carrying the label (case ignored), or 0 after
// recording kラベルが見つかりません with the label.
int FindJumpAddress(CodeContext& doc, const QString& label);
// The same as 2 bytes, low byte first.
QByteArray JumpImdAddress(CodeContext& doc, const QString& label);

// ---- operands ------------------------------------------------------------
enum class OperandKind { Number, Variable, Character, Function, Error };
struct OperandReport {
    OperandKind kind = OperandKind::Error;
    QString shown;   // number re-formatted, otherwise the text as written
    int value = 0;   // Number: its value; Character: its code
};
// Operand bytes of a number, quoted character, variable, bit (V.n) or function
// call; empty after recording an error.
QByteArray ElemObjValue(CodeContext& doc, const QString& text);
// What kind of operand a text is, without encoding it (unknown names are
// still recorded as not defined).
OperandReport ElemObjKind(CodeContext& doc, const QString& text);
// The kind report as text: kind word, ":", shown text ("数値:7").
QString ElemObjValue(CodeContext& doc, const QString& text, bool kindMode);
QByteArray ElemImdValue(CodeContext& doc, const QString& text);
// Operand bytes of a value that no parameter check sees (expression operands,
// FOR bounds, the ON selector): a number the 16-bit constant cannot hold is
// reported instead of being written as its low 16 bits.
QByteArray ElemUncheckedValue(CodeContext& doc, const QString& text);
// A line's bytes while they are built: on the stack for any usual line, so
// that a line costs one allocation, its finished QByteArray.
using ObjBuffer = QVarLengthArray<char, 64>;
inline QByteArray ToObj(const ObjBuffer& b) { return QByteArray(b.constData(), b.size()); }
// The same two appended to out; false (nothing appended) after recording an error.
bool AppendObjValue(CodeContext& doc, QStringView text, ObjBuffer& out);
bool AppendUncheckedValue(CodeContext& doc, QStringView text, ObjBuffer& out);
// The tokens from `from` on appended in source order, without precedence (the
// controller evaluates them as they stand): operators, operands and a closing
// THEN. An expression is complete or refused: every operator has its operands
// (a sign may stand before an operand) and two operands never stand side by
// side. False, after the one message that names what is missing, when it is
// not. head is what the expression follows ("=" of an assignment, IF, ELSEIF).
bool AppendExpression(CodeContext& doc, const QStringList& tokens, int from, QStringView head, ObjBuffer& out);
// The text behind the operand a text begins with (a word, a quoted text to
// its closing quote, a call to its closing parenthesis), trimmed; nothing is
// reported.
QStringView OperandRest(const CodeContext& doc, QStringView text);
// Reports a number outside the 16-bit constant (0..65535); true when it did.
bool ReportWideConstant(CodeContext& doc, const QString& text);

// Comma-separated fields of a parameter text; commas inside double quotes do
// not split. Fields are not trimmed.
QStringList SplitParams(const QString& text);
// Field n (1-based) trimmed; empty beyond the last.
QString ParamField(const QString& text, int n);

// ---- parameter and value checks -------------------------------------------
void CheckParameter(CodeContext& doc, const QString& params, int index, const QString& kindWord,
                    int min, int max, int cautionMin, int cautionMax, const QString& commandText);
void CheckParameter(CodeContext& doc, const QString& params, int index, const QString& kindWord,
                    int min, int max, const QString& commandText);
// The rules of a statement or function table row, in order. False, with
// the one message that names it, when a parameter is left out: then the
// caller encodes nothing.
bool CheckParameters(CodeContext& doc, const QString& params, std::span<const mrc3024::ParamRule> rules,
                     std::string_view commandText);
QString CheckCmdValue(CodeContext& doc, int value, int min, int max, const QString& message);
QString CheckCmdValue(CodeContext& doc, const QString& value, int min, int max, const QString& message);
QString CheckCmdValue(CodeContext& doc, const QString& value, int min, int max, int cautionMin,
                      int cautionMax, const QString& commandText);

// ---- functions and statements with operands --------------------------------
// A function call operand ("AD(3)"); empty when it cannot be encoded. The
// call reads its words itself: an argument it has no place for is refused.
QByteArray EncodeFunction(CodeContext& doc, const mrc3024::FunctionInfo& f, QStringView call);
// PRINT FORMAT(value, HEX|DEC|BIN, digits) given the text from FORMAT on.
QByteArray INPUT_FORMAT(CodeContext& doc, QStringView text);
// The port-rate code of ETX / ERX; an unknown rate is reported and gets the
// code of the next higher table rate; a rate with a fraction is refused.
int ETXERXSpeed(CodeContext& doc, QStringView text);
// END: a jump to itself, behind the code of the lines before it.
QByteArray OUTPUT_END(CodeContext& doc, const CodeLine& line);

// ---- servo limits ------------------------------------------------------------
// Checks a MOVE/POS parameter text against doc.mMotorLimit (created with the
// defaults when missing). A configured limit gives a caution; an angle outside
// 10..190 is an error, so such code never reaches a robot.
void CheckMotorData(CodeContext& doc, const QString& text, int line);
// Applies a '$LIMIT directive to doc.mMotorLimit (created when missing).
void SetLimitData(CodeContext& doc, const QString& text);

// Files module issues under doc.mTargetLine.
void ReportIssues(CodeContext& doc, const MRC3024_OBJECT_CODE::Issues& issues);
