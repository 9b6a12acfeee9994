#pragma once
// The "Log" window: one editable text area to which handlers append the
// line of a failure they caught. It appears with the first line, and again
// (empty) with the first line after the user closed it; it never comes to
// the front by itself. Nothing is written to a file.
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

class LogWindow : public QWidget {
    Q_OBJECT
public:
    // Appends the line and a CR, creating and showing the window when none is open.
    static void SetLog(const QString& line);
    // The open window, or nullptr.
    static LogWindow* instance();
    // Registers SetLog as the program's log sink.
    static void install();
    // The log as it stands, with CR line ends.
    QString logText() const;

private:
    LogWindow();
    void append(const QString& line);
    QPlainTextEdit* mLogEF;
    static QPointer<LogWindow> sWindow;
};
