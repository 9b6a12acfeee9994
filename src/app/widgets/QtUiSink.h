#pragma once
// The program's beep and message-dialog sink: real QMessageBox dialogs.
#include "platform/UiSink.h"

class QtUiSink : public platform::UiSink {
public:
    void beep() override;
    int message(const platform::MessageRequest& request) override;
};
