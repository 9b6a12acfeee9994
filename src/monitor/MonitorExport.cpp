/*
 * Turns a run's samples into text rows, packs headings and rows into one tab-separated byte array
 * and hands that to an atomic file save. Export names are numbered by one counter that lasts as
 * long as the program.
 */
#include "monitor/MonitorExport.h"
#include "platform/Localization.h"

#include "app/core/dazaRorirUtil.h"
#include "platform/NumberFormat.h"
#include "platform/SaveFile.h"

namespace monitor {

QStringList ListHeadings() {
    return {QStringLiteral("#"), KV7_TEXT("ADINControlWindow.kDecHeading", "Dec"),
            KV7_TEXT("ADINControlWindow.kHexHeading", "Hex"), KV7_TEXT("ADINControlWindow.kTimeHeading", "Time (s)")};
}

QStringList ListRow(const std::vector<ADINDataClass>& samples, int index, double startTime) {
    // The index counts from 1; at() throws for 0 or for one past the last sample.
    const ADINDataClass& s = samples.at(size_t(index - 1));
    return {QString::number(index), QString::number(s.value()), dazaRorirUtil::HexStr(s.mValue),
            platform::FormatNumber((s.mTime - startTime) / 1000000.0, u"#.000")};
}

QByteArray TabSeparatedText(const QStringList& headings, const QList<QStringList>& rows) {
    QByteArray out;
    auto line = [&out](const QStringList& cells) {
        for (const QString& c : cells) out += c.toUtf8() + '\t';
        out += '\r';
    };
    if (!headings.isEmpty()) line(headings);
    for (const QStringList& r : rows) line(r);
    return out;
}

bool WriteTabSeparated(const QString& path, const QByteArray& text, QString* error) {
    return platform::SaveFileAtomically(path, text, error);
}

int& CountGetPort() {
    static int count = 0;
    return count;
}

QString NextExportName(const QString& target) {
    // Counting comes first, so a counter of 0 gives number 001, and each call uses up a number.
    ++CountGetPort();
    return target + QLatin1Char(' ') + platform::FormatNumber(CountGetPort(), u"000") + QStringLiteral(".tsv");
}

}  // namespace monitor
