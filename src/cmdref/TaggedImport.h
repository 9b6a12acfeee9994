#pragma once
// The tagged-text import: command entries marked out by <COMMAND>,
// <STRACTURE>, <EXPLANATION> and <EXSAMPLE> lines (in any case, anywhere in
// their line) and ended by a line starting "<----". An import stores every
// entry or none: the first fault names its line and nothing is written.
#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "cmdref/CommandTable.h"

namespace cmdref {

struct TaggedParse {
    QList<CommandRecord> records;
    QList<int> recordLines;  // the line of each record's name
    int errorLine = 0;  // 1-based; 0 when the text was read whole
    QString error;
};
TaggedParse ParseTaggedText(const QByteArray& text);

struct ImportResult {
    bool ok = false;
    int count = 0;
    QString message;  // "n commands imported" or "Nothing imported: line k: reason"
};
// Parses and inserts every record in one transaction.
ImportResult ImportTaggedText(QSqlDatabase db, const QByteArray& text);
// The same for a file; an unreadable file imports nothing.
ImportResult ImportTaggedFile(QSqlDatabase db, const QString& path);

}  // namespace cmdref
