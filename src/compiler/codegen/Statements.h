#pragma once
// Statement encoders of the dispatcher (internal to the code generator).
#include <QByteArray>
#include <QString>

#include "compiler/codegen/CodegenText.h"
#include "compiler/codegen/InstructionSet.h"

class rbDataClass;

namespace codegen {

QByteArray OUTPUT_ONE_PARAM(rbDataClass& doc, uint8_t opcode, const QString& text);
QByteArray OUTPUT_TWO_PARAM(rbDataClass& doc, uint8_t opcode, const QString& text);
QByteArray OUTPUT_TWO_PARAM(rbDataClass& doc, uint8_t opcode, const ParamFields& fields);
QByteArray OUTPUT_DELAY(rbDataClass& doc, const mrc3024::StatementInfo& s, const QString& text);
QByteArray OUTPUT_FPWM(rbDataClass& doc, const mrc3024::StatementInfo& s, const QString& text);
QByteArray OUTPUT_ACCEL_2000(rbDataClass& doc, const mrc3024::StatementInfo& s, const QString& text);
QByteArray OUTPUT_AIMOTEROFF(rbDataClass& doc, const QString& text);
QByteArray OUTPUT_ACTION(rbDataClass& doc, const mrc3024::StatementInfo& s, const QString& text);
QByteArray OUTPUT_GOTO(rbDataClass& doc, const QString& text);
QByteArray OUTPUT_GOSUB(rbDataClass& doc, const QString& text);
QByteArray OUTPUT_MOVEPOS(rbDataClass& doc, const QString& text);
QByteArray OUTPUT_ONGOTO(rbDataClass& doc, const QString& text);
QByteArray OUTPUT_ERX(rbDataClass& doc, const mrc3024::StatementInfo& s, const QString& text);
QByteArray OUTPUT_ETX(rbDataClass& doc, const mrc3024::StatementInfo& s, const QString& text);

}  // namespace codegen
