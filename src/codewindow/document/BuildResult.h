#pragma once
// Turns the compiler's message list into result-list rows: every error,
// then every caution, each group in the compiler's order.
#include <QList>
#include <QString>
#include <QStringList>

struct ResultRow {
    QString text;      // "12Line: message", or the message alone without a line
    bool caution = false;
    int tag = -1;      // the 1-based source line, -1 when the message has none
};

struct BuildResultRows {
    QList<ResultRow> rows;
    int errors = 0;
    int cautions = 0;
};

// A message as the result list shows it: "12Line: message" for line 12,
// the message alone for a line below 0.
QString ResultRowText(const QString& message, int line);

// messages[i] and lines[i] belong together (both 0-based lists here);
// `cautionMarker` is the compiler's "(Caution)" text.
BuildResultRows MakeResultRows(const QStringList& messages, const QList<int>& lines, const QString& cautionMarker);
