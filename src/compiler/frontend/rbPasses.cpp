// The passes as slices that a build can spread over event-loop turns; the
// public pass methods run one of them to its end.
#include "compiler/frontend/rbBuild.h"
#include "compiler/frontend/rbDataClass.h"
#include "compiler/frontend/rbPassState.h"

#include "compiler/codegen/CodeGen.h"

// Runs each compile pass as begin, one call per line, and end, so that a build can pause between
// lines. PassBegin must come first, since it fixes the line count PassCount returns; the state
// between calls lives in mPass. Progress goes through Step, which does nothing without mObjPrg.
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
    case kOutput: mPass->elementMemo.clear(); break;
    case kLink: SetObjAddress(*this); break;
    default: break;
    }
}

// Copies the tokens of an equal statement met earlier in the code pass; the flag is set by hand
// there because SetElement, which otherwise sets it, is skipped.
void rbDataClass::SetLineElements(CodeLine& line) {
    if (const QStringList* tokens = mPass->elementMemo.find(line.mData)) {
        line.mElement = *tokens;
        line.mHasElement = true;
        return;
    }
    line.SetElement();
    mPass->elementMemo.store(line.mData, line.mElement);
}

int rbDataClass::PassCount(Pass pass) const {
    switch (pass) {
    case kLineData: return static_cast<int>(mPass->sourceLines.size());
    // No lines to visit: the whole address pass happens in PassEnd.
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
        // The substitution tables serve this pass alone and are dropped once its lines are done.
        mPass->constPairs.clear();
        mPass->constGroupsByName.clear();
        mPass->constFirstChars.reset();
        mPass->constGroupsAlways.clear();
        Step(k定数を置換え());
        return mErrBoo;
    case kOutput:
        mPass->elementMemo.clear();
        SetObjAddress(*this);
        Step(kコマンドを解析());
        return mErrBoo;
    case kFlow: return FlowEnd();
    case kControl:
        // A pass that ended early does not announce itself as done.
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
        // A false result ends the walk, yet PassEnd still runs to clean up and return the error
        // state.
        if (!PassLine(pass, i)) break;
    }
    return PassEnd(pass);
}

bool rbDataClass::MakeLineData() { return RunPass(kLineData); }

void rbDataClass::MakeObject(const QString& source) {
    rbBuild build(*this, source);
    build.runToEnd();
}
