#pragma once
// Beeps and message dialogs go through one sink: the program installs one that
// shows real dialogs; logic and its tests use the default, which counts beeps,
// records every dialog and answers from a script.
#include <QList>
#include <QString>
#include <functional>

namespace platform {

struct MessageRequest {
    int icon = 0;  // 0 note, 1 caution, 2 stop, 3 question
    QString actionCaption, cancelCaption, alternateCaption;
    QString message, explanation, title;
};

class UiSink {
public:
    virtual ~UiSink() = default;
    virtual void beep() = 0;
    // 0 cancel (and any other way of closing), 1 action, 2 alternate.
    virtual int message(const MessageRequest& request) = 0;

    static UiSink& current();
    static void install(UiSink* sink);  // nullptr: back to the recording sink
};

// The default sink; tests reach it through UiSink::current() or recording().
class RecordingUiSink : public UiSink {
public:
    void beep() override { ++beeps; }
    int message(const MessageRequest& request) override;

    int beeps = 0;
    QList<MessageRequest> messages;
    QList<int> answers;  // answers handed out in order; 1 (action) when empty
    std::function<int(const MessageRequest&)> answerer;  // overrides `answers`
    void reset() {
        beeps = 0;
        messages.clear();
        answers.clear();
        answerer = nullptr;
    }
};

RecordingUiSink& recordingUiSink();

inline void Beep() { UiSink::current().beep(); }

}  // namespace platform
