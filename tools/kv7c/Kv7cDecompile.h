#pragma once
// kv7c --decompile FILE [-o OUT.bas]: the source text of an object file or
// of a bare transmit block (as --block writes it), on standard output as
// UTF-8 with LF, or into OUT.bas as the program saves a source (Shift-JIS,
// CR LF).
#include <QStringList>
#include <QTextStream>

// The arguments (without the program name) ask for a decompile.
bool IsKv7cDecompile(const QStringList& args);
// 0 with the text on out; 1 with a message on err when FILE is no program
// (or cannot be read); 2 for a wrong command line.
int RunKv7cDecompile(const QStringList& args, QTextStream& out, QTextStream& err);
