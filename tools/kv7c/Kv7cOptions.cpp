/*
 * Reads the compile form of the command line into a Kv7cOptions and holds the usage and refusal
 * texts. The parser looks up each argument that begins with two dashes in a table, fetches a value
 * if the row asks for one, and lets the row's function store it. An argument without the two
 * dashes is the source file, which must appear exactly once.
 */
#include "Kv7cOptions.h"

#include <functional>

namespace {
struct Option {
    const char* name;
    bool takesValue;
    // Stores the option; false stops the parse with the reason in error. The value is empty for a
    // row that takes none, and the --check row returns the result of its own assignment, which is
    // true.
    std::function<bool(Kv7cOptions&, const QString& value, QString& error)> apply;
};

const Option kOptions[] = {
    {"--date", true,
     [](Kv7cOptions& o, const QString& value, QString& error) {
         const QDateTime t = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
         // The whole text must fit the format and be a real date: "2023-02-30 10:00:00" is
         // refused.
         if (!t.isValid()) {
             error = QStringLiteral("kv7c: --date needs \"YYYY-MM-DD HH:MM:SS\", not \"%1\"").arg(value);
             return false;
         }
         o.date = t;
         return true;
     }},
    {"--check", false, [](Kv7cOptions& o, const QString&, QString&) { return o.check = true; }},
    {"--block", true,
     [](Kv7cOptions& o, const QString& value, QString&) {
         o.blockFile = value;
         return true;
     }},
};
}  // namespace

QString Kv7cUsage() {
    return QStringLiteral("usage: kv7c [--date \"YYYY-MM-DD HH:MM:SS\"] [--check] [--block OUT.bin] FILE.bas\n"
                          "       kv7c --decompile FILE.obj|BLOCK.bin [-o OUT.bas]");
}

QString SameFileRefusal(const QString& output, const QString& input) {
    return QStringLiteral("kv7c: the output %1 is the input %2 itself; it is not written over").arg(output, input);
}

// Looks at every position, so a --help that stands where an option's value belongs also counts.
bool IsKv7cHelp(const QStringList& args) {
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

// Options may stand before or after the source file, and a repeated one overwrites the earlier
// value. After a false return, options may already be partly filled.
bool ParseKv7cOptions(const QStringList& args, Kv7cOptions& options, QString& error) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg.startsWith(QStringLiteral("--"))) {
            const Option* found = nullptr;
            for (const Option& o : kOptions)
                if (arg == QLatin1String(o.name)) found = &o;
            if (!found) {
                error = QStringLiteral("kv7c: unknown option %1").arg(arg);
                return false;
            }
            QString value;
            if (found->takesValue) {
                if (i + 1 >= args.size()) {
                    error = QStringLiteral("kv7c: %1 needs a value").arg(arg);
                    return false;
                }
                // The next argument is taken as it stands, even if it begins with dashes, and i
                // moves past it.
                value = args.at(++i);
            }
            if (!found->apply(options, value, error)) return false;
            continue;
        }
        if (!options.sourceFile.isEmpty()) {
            error = QStringLiteral("kv7c: only one source file, not also %1").arg(arg);
            return false;
        }
        options.sourceFile = arg;
    }
    if (options.sourceFile.isEmpty()) {
        error = QStringLiteral("kv7c: no source file");
        return false;
    }
    return true;
}
