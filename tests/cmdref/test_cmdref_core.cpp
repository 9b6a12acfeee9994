// The command database, its search and the reference page, without windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "cmdref/CommandTable.h"
#include "cmdref/RbDB.h"
#include "cmdref/ReferencePage.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

using namespace cmdref;

namespace {

// Makes an SQLite file holding the table and the given names.
void makeSeed(const QString& path, const QStringList& names) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QString::fromLatin1(RbDB::kCreateTable)));
        for (const QString& n : names) {
            CommandRecord r;
            r.name = n;
            r.classify = QStringLiteral("Motor");
            ASSERT_TRUE(StoreRecord(db, r, nullptr, nullptr));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));
}

class CommandDatabase : public ::testing::Test {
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
        RbDB::Close();
        platform::SpecialFolders::clearOverrides();
        platform::recordingUiSink().reset();
    }
    QString seedPath() const { return mDir.filePath(QStringLiteral("res/DAZARORIR_COMMAND_EN.rsd")); }
    QStringList names(const ListQuery& q) {
        QStringList out;
        const auto rows = ListCommands(RbDB::database(), q, nullptr);
        if (rows)
            for (const CommandRow& r : *rows) out << r.name;
        return out;
    }
    QTemporaryDir mDir;
};

TEST_F(CommandDatabase, TheFirstOpeningCopiesTheSeedSilently) {
    makeSeed(seedPath(), {QStringLiteral("MOVE"), QStringLiteral("WAIT")});
    ASSERT_TRUE(RbDB::Initialize());
    EXPECT_EQ(RbDB::DatabaseFilePath(),
              mDir.filePath(QStringLiteral("docs/Tavisk Utilities/KV7/Explanations/DAZARORIR_COMMAND.rsd")));
    EXPECT_TRUE(QFile::exists(RbDB::DatabaseFilePath()));
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
    EXPECT_EQ(names(BuildListQuery(SearchField::Name, SearchFilter::Contains, QString())),
              (QStringList{"MOVE", "WAIT"}));
    // A second opening uses the user's file, never the seed again.
    QFile::remove(seedPath());
    makeSeed(seedPath(), {QStringLiteral("OTHER")});
    ASSERT_TRUE(RbDB::Initialize());
    EXPECT_EQ(names(BuildListQuery(SearchField::Name, SearchFilter::Contains, QString())).size(), 2);
}

TEST_F(CommandDatabase, WithoutASeedTheUserIsToldAndGetsAnEmptyTable) {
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

TEST_F(CommandDatabase, AFileThatCannotBeOpenedIsReportedAndNothingOpens) {
    QDir().mkpath(RbDB::DatabaseFilePath());  // a folder in the file's place
    EXPECT_FALSE(RbDB::Initialize());
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_TRUE(platform::recordingUiSink().messages[0].message.startsWith(QStringLiteral("Database Error: ")))
        << platform::recordingUiSink().messages[0].message.toStdString();
    EXPECT_TRUE(RbDB::gRbDB.isEmpty());
}

TEST_F(CommandDatabase, AnExistingFileWithoutTheTableGetsIt) {
    QDir().mkpath(QFileInfo(RbDB::DatabaseFilePath()).absolutePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(RbDB::DatabaseFilePath());
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("create table other (x integer)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    ASSERT_TRUE(RbDB::Initialize());
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
    EXPECT_TRUE(ListCommands(RbDB::database(), BuildListQuery(SearchField::Name, SearchFilter::Contains, {}), nullptr));
}

TEST(CommandSearch, QueriesBindTheKeyAndNameOnlyKnownColumns) {
    struct Case {
        SearchField field;
        SearchFilter filter;
        const char* text;
        const char* sql;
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
    EXPECT_EQ(AsciiUpper(QStringLiteral("aé z")), QStringLiteral("Aé Z"));
}

TEST_F(CommandDatabase, WildcardsAreLiteralAndCaseIsIgnored) {
    makeSeed(seedPath(), {QStringLiteral("MOVE"), QStringLiteral("A%B"), QStringLiteral("AXB"), QStringLiteral("move24"),
                          QStringLiteral("A_B")});
    ASSERT_TRUE(RbDB::Initialize());
    EXPECT_EQ(names(BuildListQuery(SearchField::Name, SearchFilter::Contains, QStringLiteral("%"))),
              QStringList{QStringLiteral("A%B")});
    EXPECT_EQ(names(BuildListQuery(SearchField::Name, SearchFilter::Contains, QStringLiteral("_"))),
              QStringList{QStringLiteral("A_B")});
    EXPECT_EQ(names(BuildListQuery(SearchField::Name, SearchFilter::BeginsWith, QStringLiteral("Mo"))),
              (QStringList{"MOVE", "move24"}));
    EXPECT_EQ(names(BuildListQuery(SearchField::Name, SearchFilter::IsExactly, QStringLiteral("move"))),
              QStringList{QStringLiteral("MOVE")});
    EXPECT_EQ(names(BuildListQuery(SearchField::Classify, SearchFilter::EndsWith, QStringLiteral("R"))).size(), 5);
}

TEST_F(CommandDatabase, RecordsRoundTripWithQuotesAndFlags) {
    ASSERT_TRUE(RbDB::Initialize());
    CommandRecord r;
    r.name = QStringLiteral("A'B");
    r.mrc2000 = false;
    r.exsample = QStringLiteral("PRINT \"it's\"\r");
    QString id;
    ASSERT_TRUE(StoreRecord(RbDB::database(), r, &id, nullptr));
    ASSERT_FALSE(id.isEmpty());
    auto back = ReadRecord(RbDB::database(), id, nullptr);
    ASSERT_TRUE(back);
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
    EXPECT_EQ(page.text.size(), 137);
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
    auto colour = [](int start, int length, quint32 c) {
        PageRun run;
        run.start = start;
        run.length = length;
        run.colourOnly = true;
        run.colour = c;
        return run;
    };
    const QList<PageRun> runs = {
        style(0, 5, 10, true),        style(6, 4, 18, true),         style(11, 12, 12, true),
        style(24, 19, 10, true, false, 0xDD0000), style(45, 10, 11, true, true), style(56, 18, 11, false),
        style(76, 12, 11, true, true), style(89, 16, 10, false),     style(107, 8, 11, true, true),
        style(116, 19, 10, false),    colour(56, 4, 0x0000FF),       colour(116, 4, 0x0000FF),
        colour(129, 7, 0xDD0000),
    };
    ASSERT_EQ(page.runs.size(), runs.size());
    for (int i = 0; i < runs.size(); ++i) EXPECT_EQ(page.runs[i], runs[i]) << "run " << i;

    r.mrc2000 = true;
    EXPECT_FALSE(BuildReferencePage(r).text.contains(QStringLiteral("only"))) << "both models: no model line";
    const ReferencePage empty = BuildReferencePage(CommandRecord{});
    EXPECT_EQ(empty.text, QStringLiteral("\r"));
    EXPECT_TRUE(empty.runs.isEmpty());
}

TEST(ReferencePageBuilder, NameWordsAreColouredCaseBlindAndCommentsWin) {
    EXPECT_EQ(NameTokens(QStringLiteral("FOR...NEXT")), (QStringList{"FOR", "NEXT"}));
    EXPECT_EQ(NameTokens(QStringLiteral("IN/OUT & BYTEIN()")), (QStringList{"IN", "OUT", "BYTEIN"}));
    EXPECT_TRUE(NameTokens(QStringLiteral(" () / ... & ")).isEmpty());
    CommandRecord r;
    r.name = QStringLiteral("WAIT");
    r.exsample = QStringLiteral("wait ' WAIT here\rWAIT");
    const ReferencePage page = BuildReferencePage(r);
    QList<int> blue, red;
    for (const PageRun& run : page.runs) {
        if (run.colourOnly && run.colour == kNameColour) blue << run.start;
        if (run.colourOnly && run.colour == kCommentColour) red << run.start;
    }
    // WAIT\r  \r Example:\r wait ' WAIT here\r WAIT\r \r
    const int body = int(page.text.indexOf(QStringLiteral("wait")));
    EXPECT_EQ(blue, (QList<int>{body, body + 7, body + 17}));
    EXPECT_EQ(red, QList<int>{body + 5});
}

}  // namespace
