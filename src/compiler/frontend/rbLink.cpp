// The code-generation pass over every line, and the jump linking pass that
// gives every line its final address and writes the jump targets.
#include "compiler/frontend/rbDataClass.h"
#include "compiler/frontend/rbPassState.h"
#include "compiler/frontend/LineText.h"

#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/CodeGen.h"

namespace {
template <size_t N>
bool is(const QString& text, const char (&word)[N]) {
    return lineText::SameWordOf(text, word);
}

// Writes a 16-bit address over the two bytes at 1-based position p; a code
// too short to hold them is left alone rather than extended.
void writeAddress(QByteArray& code, int p, int address) {
    if (p < 1 || p + 1 > code.size()) return;
    const auto u = static_cast<quint32>(address);
    code[p - 1] = static_cast<char>(u & 0xFF);
    code[p] = static_cast<char>((u >> 8) & 0xFF);
}
}  // namespace

bool rbDataClass::MakeOutputCommand() { return RunPass(kOutput); }
bool rbDataClass::SetCmdAddress() { return RunPass(kLink); }

bool rbDataClass::LinkLine(int i) {
    rbSrcLineClass& line = Line(i);
    const int n = mPass->lineCount;
    // A jump to the line after the last one goes to the end instruction,
    // which lies right behind the last line's code.
    const auto target = [&](int index, int& address) {
        if (index >= 1 && index <= n) {
            address = Line(index).mAddress;
            return true;
        }
        if (index == n + 1 && n >= 1) {
            address = Line(n).mAddress + Line(n).GetObjectSize();
            return true;
        }
        return false;
    };
    const QString& cmd = line.mCmd;
    int address = 0;
    if (HasLabelOperand(line)) {
        mTargetLine = line.mNum;
        mTargetIndex = i;
        RelinkLabelStatement(*this, line, i);
    } else if (is(cmd, "IF")) {
        if (target(line.mJump, address)) writeAddress(line.mObj, 2, address + line.mHasElse);
    } else if (is(cmd, "ELSEIF")) {
        if (target(line.mJump, address)) writeAddress(line.mObj, 5, address + line.mHasElse);
        if (target(line.mElseJump, address)) writeAddress(line.mObj, 2, address);
    } else if (is(cmd, "ELSE")) {
        if (target(line.mElseJump, address)) writeAddress(line.mObj, 2, address);
    } else if (is(cmd, "FOR")) {
        if (target(line.mJump, address)) writeAddress(line.mObj, static_cast<int>(line.mObj.size()) - 1, address);
    } else if (is(cmd, "NEXT")) {
        if (line.mJump >= 1 && line.mJump <= n) {
            const rbSrcLineClass& loop = Line(line.mJump);
            writeAddress(line.mObj, static_cast<int>(line.mObj.size()) - 1, loop.mAddress + loop.mForLength);
        }
    } else if (is(cmd, "MUSIC")) {
        writeAddress(line.mObj, 2, line.mAddress + line.GetObjectSize());
    }
    return true;
}
