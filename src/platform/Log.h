#pragma once
// The error log. Handlers that catch a failure append one line, "Error..." +
// method + " in " + class; the program shows the lines in its "Log" window,
// logic and tests read them from the in-memory list.
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

class Log {
public:
    static void SetLog(const QString& line);
    // "Error..." + method + " in " + className, the one form every handler logs.
    // With a reason, it follows as ": " + reason.
    static void error(const QString& method, const QString& className, const QString& reason = QString()) {
        SetLog(QStringLiteral("Error...") + method + QStringLiteral(" in ") + className +
               (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    }
    // The window registers here; lines are kept in memory as well.
    static void setSink(std::function<void(const QString&)> sink);
    static QStringList lines();
    static void clear();
};

}  // namespace platform
