// kv7cmdseed SOURCE.txt OUT.rsd — writes a new command database holding the
// entries of a tagged text file; an existing OUT is replaced only when the
// whole import succeeded.
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

#include "cmdref/RbDB.h"
#include "cmdref/TaggedImport.h"

// Builds the database under a temporary name beside OUT and gives it the final name only at the
// end. Returns 2 for a wrong argument count, 1 when a step fails and 0 on success.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kv7cmdseed SOURCE.txt OUT.rsd\n");
        return 2;
    }
    const QString out = args.at(2);
    const QString partial = out + QStringLiteral(".part");
    // SQLite opens an existing file with its content, so a leftover from a broken run must go
    // first.
    QFile::remove(partial);
    bool ok = false;
    QString message;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
        db.setDatabaseName(partial);
        if (!db.open()) {
            message = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QString::fromLatin1(RbDB::kCreateTable))) {
                message = q.lastError().text();
            } else {
                const cmdref::ImportResult r = cmdref::ImportTaggedFile(db, args.at(1));
                // Only this sets ok; a failed open or table creation leaves it false and brings
                // just a message.
                ok = r.ok;
                message = r.message;
            }
            db.close();
        }
    }
    // Qt wants no database or query object left on a connection being removed, hence the inner
    // block around db and q.
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));
    if (!ok) {
        QFile::remove(partial);
        std::fprintf(stderr, "kv7cmdseed: %s\n", qPrintable(message));
        return 1;
    }
    // QFile::rename does not overwrite, so the old file has to make way first.
    QFile::remove(out);
    if (!QFile::rename(partial, out)) {
        std::fprintf(stderr, "kv7cmdseed: cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s\n", qPrintable(message));
    return 0;
}
