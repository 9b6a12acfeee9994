// The passes as slices that a build can spread over event-loop turns; the
// public pass methods run one of them to its end.
#include "compiler/frontend/rbBuild.h"
#include "compiler/frontend/rbDataClass.h"
#include "compiler/frontend/rbPassState.h"

#include "compiler/codegen/CodeGen.h"

namespace {
constexpr size_t kElementMemoSlots = 256;  // a power of two
}  // namespace

void rbDataClass::Step(const QString& text) {
    if (mObjPrg) mObjPrg->CountUp(text);
}

void rbDataClass::PassBegin(Pass pass) {
    mPass->stopped = false;
    mPass->lineCount = LineCount();
    switch (pass) {
    case kLineData: LineDataBegin(); break;
    case kConstValue: ConstValueBegin(); break;
    case kFlow: FlowBegin(); break;
    case kOutput: mPass->elementMemo.assign(kElementMemoSlots, {}); break;
    case kLink: SetObjAddress(*this); break;
    default: break;
    }
}

void rbDataClass::SetLineElements(rbSrcLineClass& line) {
    std::vector<PassState::ElementEntry>& memo = mPass->elementMemo;
    if (memo.empty()) {
        line.SetElement();
        return;
    }
    PassState::ElementEntry& entry = memo[lineText::HashOf(line.mData) & (kElementMemoSlots - 1)];
    if (!entry.data.isNull() && entry.data == line.mData) {
        line.mElement = entry.elements;
        line.mHasElement = true;
        return;
    }
    line.SetElement();
    entry.data = line.mData;
    entry.elements = line.mElement;
}

int rbDataClass::PassCount(Pass pass) const {
    switch (pass) {
    case kLineData: return static_cast<int>(mPass->sourceLines.size());
    case kDimAddress: return 0;
    default: return mPass->lineCount;
    }
}

bool rbDataClass::PassLine(Pass pass, int i) {
    switch (pass) {
    case kLineData: return LineDataLine(i);
    case kConstValue: return ConstValueLine(i);
    case kOutput: {
        rbSrcLineClass& line = Line(i);
        mTargetLine = line.mNum;
        mTargetIndex = i;
        ::MakeOutputCommand(*this, line);
        CheckAutoProgramRam(*this, line);
        return true;
    }
    case kFlow: return FlowLine(i);
    case kControl: return ControlLine(i);
    case kLink: return LinkLine(i);
    default: return true;
    }
}

bool rbDataClass::PassEnd(Pass pass) {
    switch (pass) {
    case kLineData: return LineDataEnd();
    case kDimAddress: return SetDimAddress();
    case kConstValue:
        mPass->constPairs.clear();
        mPass->constGroupsByName.clear();
        mPass->constFirstChars.reset();
        mPass->constGroupsAlways.clear();
        Step(k定数を置換え());
        return mErrBoo;
    case kOutput:
        mPass->elementMemo.clear();
        SetObjAddress(*this);
        Step(QStringLiteral("コマンドを解析..."));
        return mErrBoo;
    case kFlow: return FlowEnd();
    case kControl:
        if (!mPass->stopped) Step(kIf文For文計算式などのコードを解析());
        return mErrBoo;
    case kLink:
        Step(kジャンプ先アドレスを設定());
        return mErrBoo;
    default: return mErrBoo;
    }
}

bool rbDataClass::RunPass(Pass pass) {
    PassBegin(pass);
    const int count = PassCount(pass);
    for (int i = 1; i <= count; ++i) {
        if (!PassLine(pass, i)) break;
    }
    return PassEnd(pass);
}

bool rbDataClass::MakeLineData() { return RunPass(kLineData); }

void rbDataClass::MakeObject(const QString& source) {
    rbBuild build(*this, source);
    build.runToEnd();
}
