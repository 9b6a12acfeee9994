#pragma once
// The program's beep and message-dialog sink: real QMessageBox dialogs, each
// over the window that asked.
#include <QPointer>
#include <QWidget>

#include "platform/UiSink.h"

class QtUiSink : public platform::UiSink {
public:
    QtUiSink();
    ~QtUiSink() override;
    void beep() override;
    int message(const platform::MessageRequest& request) override;

private:
    QWidget* asker() const;
    QPointer<QWidget> mLastActive;
    QPointer<QWidget> mLastOwner;  // the window that opened it, through its dialogs
    QMetaObject::Connection mWatch;
};
