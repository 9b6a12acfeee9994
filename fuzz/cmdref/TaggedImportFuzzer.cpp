// Arbitrary text through the tagged-text import into an in-memory command
// database: no crash or hang, and a refused import stores nothing.
#include <QByteArray>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdint>
#include <cstdlib>

#include "cmdref/RbDB.h"
#include "cmdref/TaggedImport.h"

namespace {
// Aborts when the query fails, so a missing table cannot pass for an empty one.
int rowCount(QSqlDatabase db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM DAZARORIR_COMMAND")) || !q.next()) std::abort();
    return q.value(0).toInt();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // Opened once and shared by all inputs; an in-memory database lasts only as long as its
    // connection.
    static QSqlDatabase db = [] {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        d.setDatabaseName(QStringLiteral(":memory:"));
        if (!d.open()) std::abort();
        QSqlQuery(d).exec(QString::fromLatin1(RbDB::kCreateTable));
        return d;
    }();
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const int before = rowCount(db);
    const cmdref::ImportResult r = cmdref::ImportTaggedText(db, text);
    const int after = rowCount(db);
    // Rows of earlier inputs are still there, so only the change counts: with 12 rows before, an
    // import reporting 3 must leave 15 and a refused one 12.
    if (r.ok ? after != before + r.count : after != before) std::abort();
    if (!r.ok && !r.message.startsWith(QStringLiteral("Nothing imported: line "))) std::abort();
    // Emptied only after the checks, to keep the table small over a long run; the next input
    // counts afresh.
    if (after > 5000) QSqlQuery(db).exec(QStringLiteral("DELETE FROM DAZARORIR_COMMAND"));
    return 0;
}
