/*
 * Encoders that turn one statement's parameter text into an opcode byte followed by its operand
 * bytes. Those given a StatementInfo check the parameters against its rules before building any
 * bytes; errors go to the CodeContext.
 */
#pragma once
// Statement encoders of the dispatcher (internal to the code generator).
#include <QByteArray>
#include <QString>

#include "compiler/codegen/CodegenText.h"
#include "compiler/codegen/InstructionSet.h"

class CodeContext;

namespace codegen {

QByteArray OUTPUT_ONE_PARAM(CodeContext& doc, uint8_t opcode, const QString& text);
QByteArray OUTPUT_TWO_PARAM(CodeContext& doc, uint8_t opcode, const QString& text);
// Takes parameters already split; the text overload splits and forwards here. Both operands are
// encoded before either failure ends the call, so each can record its own error.
QByteArray OUTPUT_TWO_PARAM(CodeContext& doc, uint8_t opcode, const ParamFields& fields);
// commandText heads its messages: DELAY's, or WAIT's for a WAIT with a time.
QByteArray OUTPUT_DELAY(CodeContext& doc, const mrc3024::StatementInfo& s, const QString& text,
                        std::string_view commandText);
QByteArray OUTPUT_FPWM(CodeContext& doc, const mrc3024::StatementInfo& s, const QString& text);
QByteArray OUTPUT_ACCEL_2000(CodeContext& doc, const mrc3024::StatementInfo& s, const QString& text);
QByteArray OUTPUT_AIMOTEROFF(CodeContext& doc, const QString& text);
QByteArray OUTPUT_ACTION(CodeContext& doc, const mrc3024::StatementInfo& s, const QString& text);
QByteArray OUTPUT_GOTO(CodeContext& doc, const QString& text);
QByteArray OUTPUT_GOSUB(CodeContext& doc, const QString& text);
QByteArray OUTPUT_MOVEPOS(CodeContext& doc, const QString& text);
// The label count is one byte, so labels past 255 are reported and cut.
QByteArray OUTPUT_ONGOTO(CodeContext& doc, const QString& text);
QByteArray OUTPUT_ERX(CodeContext& doc, const mrc3024::StatementInfo& s, const QString& text);
QByteArray OUTPUT_ETX(CodeContext& doc, const mrc3024::StatementInfo& s, const QString& text);

}  // namespace codegen
