#pragma once
// Small pieces that the decompiler's source files share.
#include <QString>

namespace decompiler_detail {

// Opcodes and bytes in comments: upper-case hex without leading zeros ("0xD").
inline QString Hex(int value) { return QString::number(value, 16).toUpper(); }

}  // namespace decompiler_detail
