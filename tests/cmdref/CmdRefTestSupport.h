/*
 * Keeps each test's files in a temporary directory of its own. Folders points the Documents and
 * Resources folders at two subfolders there, and seedPath names the seed file inside the
 * redirected resources. A test writes that file with MakeSeed before it calls RbDB::Initialize,
 * which copies the seed only while the user has no database yet. TearDown undoes the redirection,
 * which is shared by the whole process.
 */
#pragma once
// What the command reference's tests share: a Documents and a resources
// folder of their own, and seed databases made from records.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "cmdref/CommandTable.h"
#include "cmdref/RbDB.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

namespace cmdreftest {

// An SQLite file holding the table and the records.
inline void MakeSeed(const QString& path, const QList<cmdref::CommandRecord>& records) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QString::fromLatin1(RbDB::kCreateTable)));
        for (const cmdref::CommandRecord& r : records) ASSERT_TRUE(cmdref::StoreRecord(db, r, nullptr, nullptr));
        db.close();
    }
    // The inner block has destroyed the query and the handle by now; Qt warns that a connection is
    // still in use when it is removed earlier.
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));
}

inline cmdref::CommandRecord Named(const QString& name, const QString& classify) {
    cmdref::CommandRecord r;
    r.name = name;
    r.classify = classify;
    return r;
}

class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        QDir(mDir.path()).mkpath(QStringLiteral("docs"));
        QDir(mDir.path()).mkpath(QStringLiteral("res"));
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Documents, mDir.filePath(QStringLiteral("docs")));
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Resources, mDir.filePath(QStringLiteral("res")));
        platform::recordingUiSink().reset();
    }
    void TearDown() override {
        // Closed here because mDir deletes the folder with the database file when the fixture is
        // destroyed.
        RbDB::Close();
        platform::SpecialFolders::clearOverrides();
        platform::recordingUiSink().reset();
    }
    QString seedPath() const { return mDir.filePath(QStringLiteral("res/DAZARORIR_COMMAND_EN.rsd")); }
    QTemporaryDir mDir;
};

}  // namespace cmdreftest
