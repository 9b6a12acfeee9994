#pragma once
// What a build (and the code window's loading, and the decompiler) reports
// about its progress: a bar with a maximum that moves one step at a time and
// one line of text. The window ObjPrgWin shows it; logic and tests use the
// recording form.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class BuildProgress {
public:
    virtual ~BuildProgress() = default;
    virtual void setMaximum(int maximum) = 0;
    // One step further; a non-empty text replaces the shown line.
    virtual void CountUp(const QString& text) = 0;
    virtual void close() = 0;
};

// Keeps everything it is told; the default progress of a build without window.
class RecordingProgress : public BuildProgress {
public:
    void setMaximum(int maximum) override { mMaximum = maximum; }
    void CountUp(const QString& text) override {
        ++mValue;
        mSteps << text;
        if (!text.isEmpty()) mText = text;
    }
    void close() override { mClosed = true; }

    int mMaximum = 0;
    int mValue = 0;
    QString mText = QStringLiteral("Status...");
    QStringList mSteps;  // the text of every step, empty ones included
    bool mClosed = false;
};

using BuildProgressFactory = std::function<std::shared_ptr<BuildProgress>()>;
