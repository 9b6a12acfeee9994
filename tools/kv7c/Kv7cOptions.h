#pragma once
// Command line of kv7c. Options are kept in one table so that a new one is a
// new row and a new field.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

struct Kv7cOptions {
    std::optional<QDateTime> date;  // --date "YYYY-MM-DD HH:MM:SS"; default: now
    bool check = false;             // --check: write no object file
    QString blockFile;              // --block OUT.bin: write the bare transmit block instead of the object file
    QString sourceFile;             // FILE.bas
};

// Fills options from the arguments (without the program name). On a usage
// error returns false with a message in `error`.
bool ParseKv7cOptions(const QStringList& args, Kv7cOptions& options, QString& error);
// Both forms of the command line, one a line.
QString Kv7cUsage();
// The arguments ask for the usage (--help or -h).
bool IsKv7cHelp(const QStringList& args);
// The refusal of an output that is the input file itself (also through a
// link): both names as the user typed them.
QString SameFileRefusal(const QString& output, const QString& input);
