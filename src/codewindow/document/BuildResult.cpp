/*
 * Sorts compiler messages into result rows by going through the same lists twice, errors on the
 * first pass and cautions on the second, with ResultRowText building the text shown.
 */
#include "codewindow/document/BuildResult.h"

#include "codewindow/document/CodeWindowTexts.h"

QString ResultRowText(const QString& message, int line) {
    return line >= 0 ? QString::number(line) + CodeWindowText::kLineNumS() + message : message;
}

BuildResultRows MakeResultRows(const QStringList& messages, const QList<int>& lines, const QString& cautionMarker) {
    BuildResultRows out;
    // The shorter list sets the limit, so a message without a matching line entry gets no row.
    const qsizetype n = qMin(messages.size(), lines.size());
    for (int pass = 0; pass < 2; ++pass) {
        const bool wantCaution = pass == 1;
        for (qsizetype i = 0; i < n; ++i) {
            QString msg = messages.at(i);
            // An empty marker would be found at index 0 and turn every message into a caution.
            const qsizetype marker = cautionMarker.isEmpty() ? -1 : msg.indexOf(cautionMarker);
            const bool isCaution = marker >= 0;
            if (isCaution != wantCaution) continue;
            if (isCaution) msg.remove(marker, cautionMarker.size());
            ResultRow row;
            row.caution = isCaution;
            row.tag = lines.at(i);
            row.text = ResultRowText(msg, lines.at(i));
            out.rows << row;
            (isCaution ? out.cautions : out.errors) += 1;
        }
    }
    return out;
}
