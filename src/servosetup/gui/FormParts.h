#pragma once
// Small pieces both set-up windows build their forms from.
#include <QFrame>
#include <QProgressBar>
#include <QRect>
#include <functional>

#include "app/core/QuitQuestion.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

namespace servosetup {

// A step bar: no text, empty, hidden until a run shows it.
inline QProgressBar* HiddenStepBar(QWidget* parent, const QRect& r) {
    auto* bar = new QProgressBar(parent);
    bar->setGeometry(r);
    bar->setTextVisible(false);
    bar->setRange(0, 1);  // empty; 0 to 0 would draw a busy bar
    bar->hide();
    return bar;
}

inline QFrame* Separator(QWidget* parent, const QRect& r) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(r);
    return f;
}

// Asked before values changed in the window but not yet on the controller
// are dropped: 1 Write, 2 Discard, anything else Cancel.
inline int AskWriteChanges(const QString& message) {
    platform::MessageRequest r;
    r.icon = 1;
    r.message = message;
    r.explanation = KV7_TEXT("ServoSetup.kWriteChangesHint", "Your changes are lost if you don't write them.");
    r.actionCaption = KV7_TEXT("ZeroWindow.kCap_Write", "Write");
    r.alternateCaption = KV7_TEXT("ServoSetup.kDiscard", "Discard");
    r.cancelCaption = KV7_TEXT("ServoSetup.kCancel", "Cancel");
    return platform::UiSink::current().message(r);
}

inline dazaRorirUtil::QuitQuestion::Answer QuitAnswerOf(int writeAnswer) {
    using Answer = dazaRorirUtil::QuitQuestion::Answer;
    return writeAnswer == 1 ? Answer::Save : writeAnswer == 2 ? Answer::DontSave : Answer::Cancel;
}

// The quit's answer for a window whose write waits on the controller:
// Discard lets the quit close it; Write starts the write (the window closes
// once written) and stops the quit there.
inline bool ApplyWriteQuitAnswer(dazaRorirUtil::QuitQuestion::Answer answer, bool& quitAnswered,
                                 const std::function<void()>& write) {
    using Answer = dazaRorirUtil::QuitQuestion::Answer;
    if (answer == Answer::DontSave) {
        quitAnswered = true;
        return true;
    }
    if (answer == Answer::Save) write();
    return false;
}

}  // namespace servosetup
