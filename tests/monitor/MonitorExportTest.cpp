/*
 * Checks the path of monitor samples into a spreadsheet file: ListRow turns one sample into texts,
 * TabSeparatedText joins headings and rows, and WriteTabSeparated puts the bytes on disk. A failed
 * write has to report a reason and leave an existing file as it was. The proposed file names draw
 * on one counter shared through CountGetPort, so a test sets it before asking for a name.
 */
#include "monitor/MonitorExport.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace monitor;

static ADINDataClass sample(double us, int v) { return ADINDataClass{us, QByteArray(1, char(v))}; }

TEST(MonitorExport, ListAndFileMatchTheSpreadsheetLayout) {
    const std::vector<ADINDataClass> s = {sample(1000 + 503000, 100), sample(1000 + 1004000, 255)};
    QList<QStringList> rows;
    // Rows count from 1, and the start time of 1000 µs is subtracted: 504000 - 1000 = 503000 µs,
    // shown as .503 without a leading zero.
    for (int i = 1; i <= 2; ++i) rows << ListRow(s, i, 1000);
    EXPECT_EQ(rows[0], (QStringList{"1", "100", "64", ".503"}));
    const QByteArray text = TabSeparatedText(ListHeadings(), rows);
    // Each line ends in a tab and a carriage return, with no line feed.
    EXPECT_EQ(text, QByteArray("#\tDec\tHex\tTime (s)\t\r1\t100\t64\t.503\t\r2\t255\tFF\t1.004\t\r"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AD 3 001.tsv"));
    QString error;
    ASSERT_TRUE(WriteTabSeparated(path, text, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text);
}

TEST(MonitorExport, FailedWriteTellsWhy) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(WriteTabSeparated(dir.filePath(QStringLiteral("gone/x.tsv")), "new", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(MonitorExport, FailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.tsv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QString error;
    bool ok = true;
    {
        // 200 bytes cannot fit under a limit of 16. The inner block ends the limit before the file
        // is read back.
        testsupport::FileSizeLimit full(16);  // a full disk
        ok = WriteTabSeparated(path, QByteArray(200, 'n'), &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

TEST(MonitorExport, NamesCountUpEvenWhenCancelled) {
    CountGetPort() = 0;
    // Each call uses up a number, whether or not a file follows. An empty target still leaves the
    // blank in front, and past 999 the number simply grows a digit.
    EXPECT_EQ(NextExportName(QString()), QStringLiteral(" 001.tsv"));
    EXPECT_EQ(NextExportName(QStringLiteral("AD 3")), QStringLiteral("AD 3 002.tsv"));
    CountGetPort() = 999;
    EXPECT_EQ(NextExportName(QStringLiteral("x")), QStringLiteral("x 1000.tsv"));
}
