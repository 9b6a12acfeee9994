// The command database, its search and the reference page, without windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "CmdRefTestSupport.h"
#include "cmdref/CommandTable.h"
#include "cmdref/RbDB.h"
#include "cmdref/ReferencePage.h"
#include "cmdref/TaggedImport.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

using namespace cmdref;

namespace {

// Every record gets the class Motor, so a search on Classify can match all rows at once while the
// names tell them apart.
void makeSeed(const QString& path, const QStringList& names) {
    QList<CommandRecord> records;
    for (const QString& n : names) records << cmdreftest::Named(n, QStringLiteral("Motor"));
    cmdreftest::MakeSeed(path, records);
}

class CommandDatabase : public cmdreftest::Folders {
protected:
    // Rows keep the order in which ListCommands returns them. A failed query gives an empty list,
    // just like a search without a match, so a test that expects no names would not notice the
    // failure.
    QStringList names(const ListQuery& q) {
        QStringList out;
        const auto rows = ListCommands(RbDB::database(), q, nullptr);
        if (rows)
            for (const CommandRow& r : *rows) out << r.name;
        return out;
    }
};

TEST_F(CommandDatabase, TheFirstOpeningCopiesTheSeedSilently) {
    makeSeed(seedPath(), {QStringLiteral("MOVE"), QStringLiteral("WAIT")});
    ASSERT_TRUE(RbDB::Initialize());
    EXPECT_EQ(RbDB::DatabaseFilePath(),
              mDir.filePath(QStringLiteral("docs/Tavisk Utilities/KV7/Explanations/DAZARORIR_COMMAND.rsd")));
    EXPECT_TRUE(QFile::exists(RbDB::DatabaseFilePath()));
    // The sink records what the user would have seen or heard; an ordinary first start must leave
    // both the messages and the beeps untouched.
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
    EXPECT_EQ(names(BuildListQuery(SearchField::Name, SearchFilter::Contains, QString())),
              (QStringList{"MOVE", "WAIT"}));
    // A second opening uses the user's file, never the seed again.
    QFile::remove(seedPath());
    // The new seed holds one name and the user's file two, so the count of 2 below tells them
    // apart: a fresh copy would give 1, and a merge 3.
    makeSeed(seedPath(), {QStringLiteral("OTHER")});
    ASSERT_TRUE(RbDB::Initialize());
    EXPECT_EQ(names(BuildListQuery(SearchField::Name, SearchFilter::Contains, QString())).size(), 2);
}

TEST_F(CommandDatabase, WithoutASeedTheUserIsToldAndGetsAnEmptyTable) {
    // SetUp leaves the resources folder empty, so there is nothing to copy. Initialize still
    // returns true, because it can create the table itself; the beep and the message are the only
    // signs of the missing seed.
    ASSERT_TRUE(RbDB::Initialize());
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_EQ(platform::recordingUiSink().messages[0].message, QStringLiteral("Database file is not found..."));
    QSqlQuery q(RbDB::database());
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(DAZARORIR_COMMAND)")));
    QStringList columns;
    while (q.next()) columns << q.value(1).toString();
    EXPECT_EQ(columns, (QStringList{"CommandID", "Name", "Classify", "Abstract", "MRC3000", "MRC2000", "Structure",
                                    "Explanation", "Exsample"}));
}

// A folder in the file's place, or a file that is no database: the message
// names the database and what to do about it.
TEST_F(CommandDatabase, AFileThatCannotBeOpenedIsReportedByNameAndNothingOpens) {
    const QString path = RbDB::DatabaseFilePath();
    // Both failures in this test must end with this same advice, whatever error text the database
    // driver puts before it.
    const QString advice = "The command database " + path +
                           " cannot be used. Move it aside or delete it, then open the command list again: a new "
                           "copy of the installed database is made.";
    // mkpath makes a folder at the very path where the database file belongs, so the path exists
    // but SQLite cannot open it.
    QDir().mkpath(path);
    EXPECT_FALSE(RbDB::Initialize());
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    QString text = platform::recordingUiSink().messages[0].message;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Database Error: "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\n\n" + advice)) << text.toStdString();
    EXPECT_TRUE(RbDB::gRbDB.isEmpty());

    QDir(path).removeRecursively();
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // 4096 letters do not begin with the header of an SQLite file. SQLite checks that header when
    // it first reads the file, not when it opens it, so the error may come up only at the first
    // statement, with result code 26.
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    // Without this reset the message of the first failure would still be there and the count below
    // would be 2.
    platform::recordingUiSink().reset();
    EXPECT_FALSE(RbDB::Initialize());
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    text = platform::recordingUiSink().messages[0].message;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Database Error: 26\n\nfile is not a database"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\n\n" + advice)) << text.toStdString();
}

// No seed and a home that cannot be written (under a regular file, which
// holds for root too): no database can be made, and the message says so.
TEST_F(CommandDatabase, WithoutASeedOrAWritableHomeTheMessageSaysNoneCanBeMade) {
    QFile plain(mDir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    platform::SpecialFolders::setOverride(platform::SpecialFolders::Documents, plain.fileName() + "/docs");
    EXPECT_FALSE(RbDB::Initialize());
    const auto& messages = platform::recordingUiSink().messages;
    // The missing seed is reported first and the failed creation second, so the order of the two
    // messages matters here. The second text differs from the advice for a damaged file, since
    // there is no file to move aside.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].message, QStringLiteral("Database file is not found..."));
    EXPECT_TRUE(messages[1].message.endsWith("\n\nThe command database " + RbDB::DatabaseFilePath() +
                                             " cannot be made: its folder cannot be written, and no installed "
                                             "database was found."))
        << messages[1].message.toStdString();
}

TEST_F(CommandDatabase, AnExistingFileWithoutTheTableGetsIt) {
    // SQLite creates a missing file but not a missing folder, so the path down to the file has to
    // exist before the open.
    QDir().mkpath(QFileInfo(RbDB::DatabaseFilePath()).absolutePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(RbDB::DatabaseFilePath());
        ASSERT_TRUE(db.open());
        // An unrelated table makes SQLite write a real database that lacks nothing but the command
        // table. Without a write the file would stay empty.
        QSqlQuery(db).exec(QStringLiteral("create table other (x integer)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    ASSERT_TRUE(RbDB::Initialize());
    // The resources folder holds no seed here either, yet no message about it appears: an existing
    // user file gets the table added in place and the seed is not looked for.
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
    // With no search text the query lists the whole table. A result, even one without rows, proves
    // that the table is there, because SQLite refuses a SELECT on a missing table.
    EXPECT_TRUE(ListCommands(RbDB::database(), BuildListQuery(SearchField::Name, SearchFilter::Contains, {}), nullptr));
}

// The search text reaches the database only as a bound value, raised to capitals to match
// upper(column). The SQL itself varies in nothing but the column and the comparison, so a quote in
// the text cannot end the statement.
TEST(CommandSearch, QueriesBindTheKeyAndNameOnlyKnownColumns) {
    struct Case {
        SearchField field;
        SearchFilter filter;
        const char* text;
        const char* sql;
        // Null stands for a query that binds nothing: an empty search text drops the whole WHERE
        // part and lists every command.
        const char* value;
    };
    const char* base = "SELECT CommandID, Name FROM DAZARORIR_COMMAND";
    const Case cases[] = {
        {SearchField::Name, SearchFilter::BeginsWith, "mo", " WHERE upper(Name) LIKE ? ESCAPE '\\'", "MO%"},
        {SearchField::Name, SearchFilter::IsExactly, "wait", " WHERE upper(Name) = ?", "WAIT"},
        {SearchField::Classify, SearchFilter::EndsWith, "r", " WHERE upper(Classify) LIKE ? ESCAPE '\\'", "%R"},
        {SearchField::Name, SearchFilter::Contains, "a'b%", " WHERE upper(Name) LIKE ? ESCAPE '\\'", "%A'B\\%%"},
        {SearchField::Exsample, SearchFilter::Contains, "x_\\", " WHERE upper(Exsample) LIKE ? ESCAPE '\\'", "%X\\_\\\\%"},
        {SearchField::Name, SearchFilter::IsExactly, "%", " WHERE upper(Name) = ?", "%"},
        {SearchField::Name, SearchFilter::Contains, "", "", nullptr},
    };
    for (const Case& c : cases) {
        const ListQuery q = BuildListQuery(c.field, c.filter, QString::fromUtf8(c.text));
        EXPECT_EQ(q.sql, QString::fromLatin1(base) + QString::fromLatin1(c.sql)) << c.text;
        if (c.value) {
            ASSERT_TRUE(q.value.has_value()) << c.text;
            EXPECT_EQ(*q.value, QString::fromUtf8(c.value)) << c.text;
        } else {
            EXPECT_FALSE(q.value.has_value());
        }
    }
    // Only a to z are raised, as in SQLite's built-in upper(). If the key were raised by Unicode
    // rules, é would become É while the column kept é, and the two would never match.
    EXPECT_EQ(AsciiUpper(QStringLiteral("aé z")), QStringLiteral("Aé Z"));
}

TEST_F(CommandDatabase, WildcardsAreLiteralAndCaseIsIgnored) {
    // AXB is what a wildcard would catch by mistake: a pattern A%B or A_B left unescaped matches
    // it too. Unescaped, a search for % alone would list all five names.
    makeSeed(seedPath(), {QStringLiteral("MOVE"), QStringLiteral("A%B"), QStringLiteral("AXB"), QStringLiteral("move24"),
                          QStringLiteral("A_B")});
    ASSERT_TRUE(RbDB::Initialize());
    EXPECT_EQ(names(BuildListQuery(SearchField::Name, SearchFilter::Contains, QStringLiteral("%"))),
              QStringList{QStringLiteral("A%B")});
    EXPECT_EQ(names(BuildListQuery(SearchField::Name, SearchFilter::Contains, QStringLiteral("_"))),
              QStringList{QStringLiteral("A_B")});
    // The pattern is MO%, and upper(Name) turns move24 into MOVE24, so both names match although
    // neither is spelled like the key. IsExactly below leaves move24 out, since MOVE24 is not
    // equal to MOVE.
    EXPECT_EQ(names(BuildListQuery(SearchField::Name, SearchFilter::BeginsWith, QStringLiteral("Mo"))),
              (QStringList{"MOVE", "move24"}));
    EXPECT_EQ(names(BuildListQuery(SearchField::Name, SearchFilter::IsExactly, QStringLiteral("move"))),
              QStringList{QStringLiteral("MOVE")});
    // All five records have the class Motor, compared as MOTOR against %R.
    EXPECT_EQ(names(BuildListQuery(SearchField::Classify, SearchFilter::EndsWith, QStringLiteral("R"))).size(), 5);
}

TEST_F(CommandDatabase, RecordsRoundTripWithQuotesAndFlags) {
    ASSERT_TRUE(RbDB::Initialize());
    CommandRecord r;
    r.name = QStringLiteral("A'B");
    r.mrc2000 = false;
    // The apostrophes would end a string literal in SQL put together from text, so this record
    // only comes back whole if its values are bound. The carriage return has to survive as well,
    // since the page uses it as its line end.
    r.exsample = QStringLiteral("PRINT \"it's\"\r");
    QString id;
    // The record has no id yet, so StoreRecord inserts a row and hands the new id back through the
    // pointer. Once commandId is filled in, the same call further down changes that row.
    ASSERT_TRUE(StoreRecord(RbDB::database(), r, &id, nullptr));
    ASSERT_FALSE(id.isEmpty());
    auto back = ReadRecord(RbDB::database(), id, nullptr);
    ASSERT_TRUE(back);
    // The record read back carries its id, so the original needs it too before the two are
    // compared as a whole.
    r.commandId = id;
    EXPECT_EQ(*back, r);
    r.abstract = QStringLiteral("changed");
    ASSERT_TRUE(StoreRecord(RbDB::database(), r, &id, nullptr));
    EXPECT_EQ(ReadRecord(RbDB::database(), id, nullptr)->abstract, QStringLiteral("changed"));
    ASSERT_TRUE(DeleteRecord(RbDB::database(), id, nullptr));
    EXPECT_FALSE(ReadRecord(RbDB::database(), id, nullptr));
}

TEST(ReferencePageBuilder, TheWorkedPageHasItsTextAndRuns) {
    CommandRecord r;
    r.classify = QStringLiteral("Motor");
    r.name = QStringLiteral("MOVE");
    r.abstract = QStringLiteral("Moves servos");
    r.mrc3000 = true;
    r.mrc2000 = false;
    r.structure = QStringLiteral("MOVE group, angles");
    r.explanation = QStringLiteral("Sets the angles.");
    r.exsample = QStringLiteral("MOVE G6A,100 ' pose");
    const ReferencePage page = BuildReferencePage(r);
    const QString expected = QStringLiteral(
        "Motor\rMOVE\rMoves servos\rDA-Z3000 Model only\r\rStructure:\rMOVE group, angles\r\rExplanation:\r"
        "Sets the angles.\r\rExample:\rMOVE G6A,100 ' pose\r\r");
    EXPECT_EQ(page.text, expected);
    // Each line end is a single \r and counts as one character, which is what the run positions
    // below rely on.
    EXPECT_EQ(page.text.size(), 137);
    // Makes a run that sets the font size, weight, underline and colour of a stretch of text;
    // colourOnly keeps its default.
    auto style = [](int start, int length, double size, bool bold, bool underline = false, quint32 colour = 0) {
        PageRun run;
        run.start = start;
        run.length = length;
        run.size = size;
        run.bold = bold;
        run.underline = underline;
        run.colour = colour;
        return run;
    };
    // Makes a run that carries a colour alone, so it can lie over a style run without naming a
    // size or weight of its own.
    auto colour = [](int start, int length, quint32 c) {
        PageRun run;
        run.start = start;
        run.length = length;
        run.colourOnly = true;
        run.colour = c;
        return run;
    };
    // Positions count from 0 through the whole text. Motor takes 0 to 4 and its line end 5, so
    // MOVE starts at 6, the abstract at 11 and the model line at 24. The blank line puts
    // Structure: at 45 and its body at 56. The example starts at 116; its comment follows 13
    // characters later, at 129, and is 7 long because the run takes in the line end after the 6
    // characters of the comment.
    const QList<PageRun> runs = {
        style(0, 5, 10, true),        style(6, 4, 18, true),         style(11, 12, 12, true),
        style(24, 19, 10, true, false, 0xDD0000), style(45, 10, 11, true, true), style(56, 18, 11, false),
        style(76, 12, 11, true, true), style(89, 16, 10, false),     style(107, 8, 11, true, true),
        style(116, 19, 10, false),    colour(56, 4, 0x0000FF),       colour(116, 4, 0x0000FF),
        colour(129, 7, 0xDD0000),
    };
    ASSERT_EQ(page.runs.size(), runs.size());
    // Runs are compared by index, so their order is part of the result: first the styles from top
    // to bottom, then the name words, then the comments.
    for (int i = 0; i < runs.size(); ++i) EXPECT_EQ(page.runs[i], runs[i]) << "run " << i;

    r.mrc2000 = true;
    EXPECT_FALSE(BuildReferencePage(r).text.contains(QStringLiteral("only"))) << "both models: no model line";
    // Empty parts leave out their headings as well, so an empty record gives a single line end and
    // nothing to format.
    const ReferencePage empty = BuildReferencePage(CommandRecord{});
    EXPECT_EQ(empty.text, QStringLiteral("\r"));
    EXPECT_TRUE(empty.runs.isEmpty());
}

TEST(ReferencePageBuilder, NameWordsAreColouredCaseBlindAndCommentsWin) {
    // Dots, slashes, ampersands, brackets and spaces separate the words of a name. A name made of
    // nothing else yields no words, and so nothing to colour.
    EXPECT_EQ(NameTokens(QStringLiteral("FOR...NEXT")), (QStringList{"FOR", "NEXT"}));
    EXPECT_EQ(NameTokens(QStringLiteral("IN/OUT & BYTEIN()")), (QStringList{"IN", "OUT", "BYTEIN"}));
    EXPECT_TRUE(NameTokens(QStringLiteral(" () / ... & ")).isEmpty());
    CommandRecord r;
    r.name = QStringLiteral("WAIT");
    // Counted from the first letter of the example, the apostrophe is at 5, the WAIT inside the
    // comment at 7, the line end at 16 and the second WAIT at 17. The word inside the comment gets
    // its blue run too; the red run that starts at 5 covers it.
    r.exsample = QStringLiteral("wait ' WAIT here\rWAIT");
    const ReferencePage page = BuildReferencePage(r);
    QList<int> blue, red;
    for (const PageRun& run : page.runs) {
        if (run.colourOnly && run.colour == kNameColour) blue << run.start;
        if (run.colourOnly && run.colour == kCommentColour) red << run.start;
    }
    // WAIT\r  \r Example:\r wait ' WAIT here\r WAIT\r \r
    const int body = int(page.text.indexOf(QStringLiteral("wait")));
    // The search for body is case sensitive and so passes over WAIT in the name line. That line is
    // not coloured either, or its position would show up in this list.
    EXPECT_EQ(blue, (QList<int>{body, body + 7, body + 17}));
    EXPECT_EQ(red, QList<int>{body + 5});
}

}  // namespace

namespace {

// Every line gets its line end, the last one too, so texts made this way can be joined with +
// without two lines running together.
QByteArray lines(std::initializer_list<const char*> list) {
    QByteArray out;
    for (const char* l : list) out += QByteArray(l) + '\n';
    return out;
}

TEST(TaggedImport, EntriesReadAsTheTagsSay) {
    const QByteArray dim = lines({"<COMMAND>", "DIM", "declare", "Declares a variable", "<STRACTURE>", "3000",
                                  "DIM name AS type", "<EXPLANATION>", "Declares it.", "<EXSAMPLE>", "DIM A AS BYTE",
                                  "<----"});
    TaggedParse p = ParseTaggedText(dim);
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    ASSERT_EQ(p.records.size(), 1);
    const CommandRecord& r = p.records[0];
    EXPECT_EQ(r.name, QStringLiteral("DIM"));
    EXPECT_EQ(r.classify, QStringLiteral("declare"));
    EXPECT_EQ(r.abstract, QStringLiteral("Declares a variable"));
    EXPECT_EQ(r.structure, QStringLiteral("DIM name AS type\r"));
    EXPECT_EQ(r.explanation, QStringLiteral("Declares it.\r"));
    EXPECT_EQ(r.exsample, QStringLiteral("DIM A AS BYTE\r"));
    EXPECT_TRUE(r.mrc3000);
    EXPECT_FALSE(r.mrc2000);

    QByteArray both = dim;
    // One mark leaves only its own model set, no mark leaves both set, and both marks together
    // leave neither: each mark clears the flag of the other model.
    both.replace("3000\n", "3000\n2000\n");
    EXPECT_FALSE(ParseTaggedText(both).records[0].mrc3000);
    EXPECT_FALSE(ParseTaggedText(both).records[0].mrc2000);
    QByteArray none = dim;
    none.replace("3000\n", "");
    EXPECT_TRUE(ParseTaggedText(none).records[0].mrc3000 && ParseTaggedText(none).records[0].mrc2000);
    QByteArray textMark = none;
    // The same 3000 inside the example part is ordinary text: it is kept in the example and leaves
    // the model flags alone.
    textMark.replace("DIM A AS BYTE\n", "3000\n");
    EXPECT_EQ(ParseTaggedText(textMark).records[0].exsample, QStringLiteral("3000\r"));
    EXPECT_TRUE(ParseTaggedText(textMark).records[0].mrc2000);

    QByteArray lower = none;
    // Tags are recognised in any case and with other text around them on the line, and Windows
    // line ends are accepted. value(0) returns an empty record if nothing was parsed, so a failure
    // shows up as a wrong structure instead of an index out of range.
    lower.replace("<STRACTURE>", "x <stracture> y").replace("<EXPLANATION>", "<Explanation>:").replace("<COMMAND>", "-- <command>");
    lower.replace("\n", "\r\n");
    EXPECT_EQ(ParseTaggedText(lower).records.value(0).structure, QStringLiteral("DIM name AS type\r"));

    // The end marker may follow any part. It also closes the part being read, so the explanation
    // is kept although no example comes after it.
    const TaggedParse early = ParseTaggedText(lines({"<COMMAND>", "X", "c", "a", "<STRACTURE>", "s", "<EXPLANATION>",
                                                      "told", "<----"}));
    ASSERT_EQ(early.records.size(), 1);
    EXPECT_EQ(early.records[0].explanation, QStringLiteral("told\r"));
    EXPECT_TRUE(early.records[0].exsample.isEmpty());

    // An entry without a structure part does not take the lines after the
    // previous entry's end marker.
    const TaggedParse two = ParseTaggedText(dim + lines({"stray", "<COMMAND>", "Y", "c", "a", "<EXPLANATION>", "e",
                                                         "<----"}));
    ASSERT_EQ(two.records.size(), 2);
    EXPECT_TRUE(two.records[1].structure.isEmpty());
}

TEST(TaggedImport, AFaultStoresNothingAndNamesItsLine) {
    struct Case {
        QByteArray text;
        const char* message;
    };
    const Case cases[] = {
        {lines({"<COMMAND>", "A", "c", "a", "<EXPLANATION>", "e", "<----", "<COMMAND>", "B", "c", "a",
                "<EXPLANATION>", "e"}),
         "Nothing imported: line 13: the entry \"B\" of line 9 is not ended before the end of the file"},
        {lines({"intro", "<EXPLANATION>", "e"}), "Nothing imported: line 2: <EXPLANATION> outside an entry"},
        {lines({"<COMMAND>", "A", "c", "a", "<EXSAMPLE>", "x", "<COMMAND>", "B", "c", "a"}),
         "Nothing imported: line 7: the entry \"A\" of line 2 is not ended before the next one"},
    };
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("import"));
    // An in-memory database lasts as long as its connection, so all the imports below work on the
    // same table and whatever a failed one left behind would be counted at the end.
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    QSqlQuery(db).exec(QString::fromLatin1(RbDB::kCreateTable));
    for (const Case& c : cases) {
        const ImportResult r = ImportTaggedText(db, c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.count, 0);
    }
    const ImportResult good = ImportTaggedText(db, lines({"<COMMAND>", "A", "c", "a", "<EXSAMPLE>", "x", "<----"}));
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.message, QStringLiteral("1 commands imported"));
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT count(*) FROM DAZARORIR_COMMAND"));
    q.next();
    EXPECT_EQ(q.value(0).toInt(), 1) << "only the good import stored anything";
    const ImportResult unreadable = ImportTaggedFile(db, QStringLiteral("/nonexistent/x.txt"));
    EXPECT_FALSE(unreadable.ok);
    EXPECT_EQ(unreadable.message,
              QStringLiteral("Nothing imported: line 0: The file \"/nonexistent/x.txt\" could not be read: it does not exist."));
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("import"));
}

// Imports the text source into a fresh table in memory and compares it with the seed database row
// by row, then checks that each command word of the word list has an entry.
TEST(CommandSeed, TheShippedSeedIsTheImportOfItsSourceAndCoversEveryCommandWord) {
    const QString resources = QStringLiteral(KV7_SOURCE_RESOURCES);
    QSqlDatabase fresh = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fresh"));
    fresh.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(fresh.open());
    QSqlQuery(fresh).exec(QString::fromLatin1(RbDB::kCreateTable));
    const ImportResult r = ImportTaggedFile(fresh, resources + QStringLiteral("/cmdref/DAZARORIR_COMMAND_EN.txt"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    QSqlDatabase shipped = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shipped"));
    shipped.setDatabaseName(resources + QStringLiteral("/DAZARORIR_COMMAND_EN.rsd"));
    // Opened for reading only, so that the test cannot change the file it checks. Connection
    // options take effect only if they are set before open.
    shipped.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    ASSERT_TRUE(shipped.open());
    // Sorting by CommandID gives both databases the same row order. Since the id is one of the
    // cells, the same commands imported in another order count as a difference.
    auto dump = [](QSqlDatabase db) {
        QStringList rows;
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM DAZARORIR_COMMAND ORDER BY CommandID"));
        while (q.next()) {
            QStringList cells;
            // The table has nine columns, from CommandID to Exsample; a column added to it is
            // compared only if this number grows too.
            for (int i = 0; i < 9; ++i) cells << q.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    };
    const QStringList freshRows = dump(fresh);
    EXPECT_EQ(freshRows, dump(shipped)) << "run tools/kv7cmdseed after changing the source";
    QSet<QString> names;
    {
        // The block ends the query before its connection is removed at the end of the test.
        QSqlQuery q(shipped);
        q.exec(QStringLiteral("SELECT Name FROM DAZARORIR_COMMAND"));
        while (q.next()) names.insert(q.value(0).toString());
    }
    QFile list(resources + QStringLiteral("/DazaRorirCmdList.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    int words = 0;
    for (const QByteArray& line : list.readAll().split('\n')) {
        // Trimming takes off a carriage return as well. Blank lines and lines with a single field
        // are skipped, and so are those whose second field is group, since they do not stand for a
        // command.
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() < 2 || fields[1] == "group") continue;
        ++words;
        EXPECT_TRUE(names.contains(QString::fromLatin1(fields[0]))) << fields[0].constData();
    }
    // If the list were empty or had lost its tabs, the loop would check nothing and pass; the
    // lower bound catches that.
    EXPECT_GT(words, 100);
    for (QSqlDatabase* db : {&fresh, &shipped}) db->close();
    // Both variables still refer to their connections after close, so they are emptied before the
    // connections are removed by name.
    fresh = QSqlDatabase();
    shipped = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fresh"));
    QSqlDatabase::removeDatabase(QStringLiteral("shipped"));
}

}  // namespace
