/*
 * Holds one process-wide sink pointer, set by install() and read on every current() call, which
 * falls back to the shared recorder while it is null.
 */
#include "platform/UiSink.h"

namespace platform {
namespace {
UiSink*& installed() {
    static UiSink* s = nullptr;
    return s;
}
}  // namespace

RecordingUiSink& recordingUiSink() {
    static RecordingUiSink sink;
    return sink;
}

UiSink& UiSink::current() { return installed() ? *installed() : recordingUiSink(); }
void UiSink::install(UiSink* sink) { installed() = sink; }

int RecordingUiSink::message(const MessageRequest& request) {
    // Recorded before any answer is chosen, so an answerer already finds this request last in
    // messages.
    messages.append(request);
    if (answerer) return answerer(request);
    if (!answers.isEmpty()) return answers.takeFirst();
    return 1;
}

}  // namespace platform
