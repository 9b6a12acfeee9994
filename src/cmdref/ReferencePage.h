#pragma once
// The reference page of one command: its text (lines ended by CR) and the
// runs that style it, built from the record without any window, so the page
// can be checked and timed on its own.
#include <QList>
#include <QString>

#include "cmdref/CommandTable.h"

namespace cmdref {

struct PageRun {
    int start = 0;
    int length = 0;
    // A style run sets all five attributes; a colour run only the colour.
    bool colourOnly = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double size = 0;
    quint32 colour = 0x000000;
    bool operator==(const PageRun&) const = default;
};

struct ReferencePage {
    QString text;
    QList<PageRun> runs;  // in the order they are applied
};

inline constexpr quint32 kModelLineColour = 0xDD0000;
inline constexpr quint32 kNameColour = 0x0000FF;
inline constexpr quint32 kCommentColour = 0xDD0000;

// The page: class, name, abstract and the model line, then the structure,
// explanation and example sections; then the command's name coloured
// wherever it stands after the header lines, then the example's comments.
ReferencePage BuildReferencePage(const CommandRecord& record);

// The words of a command name that are coloured on its page: "()" dropped,
// split at "...", "/" and "&", trimmed, empty ones left out.
QStringList NameTokens(const QString& name);

}  // namespace cmdref
