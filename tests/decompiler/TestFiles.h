#pragma once
// Whole-file reads and writes for the tests of this folder.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace test_files {

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace test_files
