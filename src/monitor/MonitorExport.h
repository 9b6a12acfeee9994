#pragma once
// The data list of a run and its tab-separated export.
#include "monitor/MonitorRun.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace monitor {

QStringList ListHeadings();  // "#", "Dec", "Hex", "Time (s)"
// The row of sample `index` (1 = first) of `samples`.
QStringList ListRow(const std::vector<ADINDataClass>& samples, int index, double startTime);

// Headings and cells each followed by TAB, lines ended by CR alone.
QByteArray TabSeparatedText(const QStringList& headings, const QList<QStringList>& rows);
// Written through a save file: on failure the old file is kept and `error`
// tells why.
bool WriteTabSeparated(const QString& path, const QByteArray& text, QString* error);

// The program-wide running number of export names (0 at start, never saved).
int& CountGetPort();
// Advances the counter and gives `target` + " " + "000"-number + ".tsv".
QString NextExportName(const QString& target);

}  // namespace monitor
