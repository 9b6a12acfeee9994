#pragma once
// One build of a compile document as event-loop work: step() does a bounded
// slice (a start, a number of lines of one pass, or the assembly) and returns
// true when the build is complete. The code window drives it with a
// platform::CooperativeTask; tests and kv7c run it to its end.
//
// The document must outlive the build, and nothing else may change it while
// the build runs.
#include <QString>

class rbDataClass;

class rbBuild {
public:
    static constexpr int kSliceLines = 1000;

    rbBuild(rbDataClass& doc, const QString& source);
    bool step();
    void runToEnd();
    bool finished() const { return mStage == kDone; }

private:
    enum Stage { kStart, kPasses, kAssemble, kDone };
    void start();
    void assemble();
    void finish();
    bool chooseDefaultFile();

    rbDataClass& mDoc;
    QString mSource;
    Stage mStage = kStart;
    int mPass = 0;       // index of the pass running
    int mCursor = 0;     // last line done in that pass; -1: not begun
};
