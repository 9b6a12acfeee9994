// The command reference's work apart from drawing: a Contains search over
// 2,000 entries (query and fetch), building a page with a 20 KB example,
// and importing a tagged file of 1,000 entries.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "cmdref/CommandTable.h"
#include "cmdref/RbDB.h"
#include "cmdref/ReferencePage.h"
#include "cmdref/TaggedImport.h"
#include "QtBenchMain.h"

using namespace cmdref;

namespace {

// Generates tagged text with numbered entries and uses it both as the input of the timed import
// and to fill the table that the timed search reads. Database work runs on in-memory SQLite
// databases that start with an empty command table. The page benchmark needs no database: it
// builds a page from a record filled in by hand.
QByteArray taggedEntries(int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        out += "<COMMAND>\nCMD" + QByteArray::number(i) + "\nMotor\nDoes thing " + QByteArray::number(i) +
               "\n<STRACTURE>\nCMD a, b\n<EXPLANATION>\nExplains the command at some length.\n<EXSAMPLE>\n"
               "CMD 1, 2 ' a comment\n<----\n";
    }
    return out;
}

// The name identifies the Qt connection, and each connection to :memory: has a database of its
// own, so callers pass different names to keep their tables apart.
QSqlDatabase freshDatabase(const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    QSqlQuery(db).exec(QString::fromLatin1(RbDB::kCreateTable));
    return db;
}

// The import and the building of the query come before the loop; a pass only lists the matching
// commands.
void BM_ContainsSearch2000(benchmark::State& state) {
    QSqlDatabase db = freshDatabase(QStringLiteral("search"));
    ImportTaggedText(db, taggedEntries(2000));
    const ListQuery q = BuildListQuery(SearchField::Name, SearchFilter::Contains, QStringLiteral("d1"));
    for (auto _ : state) {
        auto rows = ListCommands(db, q, nullptr);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ContainsSearch2000)->Unit(benchmark::kMillisecond);

// The example grows by whole 35-character lines until it holds at least 20,000 characters: 572
// lines, 20,020 characters.
void BM_PageWith20KExample(benchmark::State& state) {
    CommandRecord r;
    r.classify = QStringLiteral("Motor");
    r.name = QStringLiteral("MOVE");
    r.abstract = QStringLiteral("Moves servos");
    r.structure = QStringLiteral("MOVE group, angles");
    r.explanation = QStringLiteral("Sets the angles of a MOVE.");
    while (r.exsample.size() < 20000) r.exsample += QStringLiteral("MOVE G6A,100,76,145 ' move the leg\r");
    for (auto _ : state) {
        ReferencePage page = BuildReferencePage(r);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_PageWith20KExample)->Unit(benchmark::kMillisecond);

void BM_Import1000(benchmark::State& state) {
    const QByteArray text = taggedEntries(1000);
    int n = 0;
    for (auto _ : state) {
        // Opening the database and creating its table stay untimed, and each pass imports into an
        // empty table rather than onto the rows of the pass before.
        state.PauseTiming();
        QSqlDatabase db = freshDatabase(QStringLiteral("import%1").arg(n++));
        state.ResumeTiming();
        ImportResult r = ImportTaggedText(db, text);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Import1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWith<QCoreApplication>(argc, argv); }
