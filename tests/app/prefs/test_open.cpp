// Opening documents: kind detection, the robot-type marker, the object-or-
// source question, files handed over during start-up, already-open windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "app/core/OpenLogic.h"
#include "platform/Log.h"
#include "platform/UiSink.h"

using namespace dazaRorirUtil;

namespace {

// Stands in for the windows of the program: it opens nothing and notes each request as text, so a
// test can compare what was opened and in which order.
struct FakeHost : IDocumentHost {
    QStringList opened;  // "doc:<path>", "obj:<path>", "new", "import:<title>"
    // What the opener is told is already open; it is empty unless a test fills it.
    QList<QPair<QObject*, QString>> windows;
    QObject* fronted = nullptr;
    // Left empty, it counts as a cancelled dialog.
    QString dialogAnswer;
    bool throwOnOpen = false;
    QString importedText;
    QString askOpenFile(const QStringList&) override { return dialogAnswer; }
    QList<QPair<QObject*, QString>> openDocuments() override { return windows; }
    void bringToFront(QObject* w) override { fronted = w; }
    void OpenRoboDoc(const QString& path, int t) override {
        // Throws before anything is noted, so a failed opening leaves the list as it was.
        if (throwOnOpen) throw std::runtime_error("forced");
        // Only the file name is kept, followed by the robot type, as in "doc:t.bas:1". An empty
        // path is a new document. In these tests a file without a marker arrives as type 0,
        // although CheckRoboType returns -1 for it.
        opened << (path.isEmpty() ? QStringLiteral("new") : QStringLiteral("doc:%1:%2").arg(QFileInfo(path).fileName()).arg(t));
    }
    void OpenRoboObject(const QString& path, int) override { opened << QStringLiteral("obj:") + QFileInfo(path).fileName(); }
    void NewImported(const QString& title, const QString& text, int) override {
        opened << QStringLiteral("import:") + title;
        importedText = text;
    }
};

// Returns the same text for any path. While that text is empty there is nothing to import, which
// the opener answers with a note.
struct FakeImporter : IMotionImporter {
    QString text;
    QString GetDazaRorirMotionData(const QString&) override { return text; }
};

class OpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        platform::recordingUiSink().reset();
        platform::Log::clear();
    }
    // Writing the same name again replaces the content, which the marker test relies on. The
    // default content holds no robot-type marker.
    QString file(const QString& name, const QByteArray& content = "x") {
        const QString p = mDir.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return p;
    }
    QTemporaryDir mDir;
    FakeHost mHost;
    // Members are built in the order they are declared, so the host has to stand above the opener
    // that is given it.
    DocumentOpener mOpener{mHost};
};

TEST(DocumentKinds, TypeNameWinsThenTheLastFourCharacters) {
    struct Row {
        const char* path;
        const char* typeName;
        DocumentKind kind;
    };
    // A known type name decides even against the ending: walk.obj with dazarorir is a source.
    // Otherwise the last four characters count, in either case, so "/d/bas" has no kind for want
    // of a dot, and walk.bas.txt ends in ".txt".
    const Row rows[] = {
        {"/d/walk.bas", "", DocumentKind::DazaRorir},
        {"/d/WALK.BAS", "", DocumentKind::DazaRorir},
        {"/d/walk.obj", "dazarorir", DocumentKind::DazaRorir},
        {"/d/walk.obj", "Dazarorir", DocumentKind::DazaRorir},
        {"/d/walk.txt", "roboscript", DocumentKind::RoboScript},
        {"/d/walk.rsf", "", DocumentKind::RoboScript},
        {"/d/walk.Obj", "", DocumentKind::RoboObject},
        {"/d/walk.srm", "", DocumentKind::Vorplex},
        {"/d/walk.txt", "text", DocumentKind::None},
        {"/d/bas", "", DocumentKind::None},
        {"/d/walk.bas.txt", "", DocumentKind::None},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(KindOf(QString::fromUtf8(r.path), QString::fromUtf8(r.typeName)), r.kind);
    }
    EXPECT_EQ(TypeNameOfFile(QStringLiteral("/d/t.XLS")), QStringLiteral("excel"));
    EXPECT_EQ(TypeNameOfFile(QStringLiteral("/d/t.xl")), QStringLiteral("excel"));
    EXPECT_EQ(TypeNameOfFile(QStringLiteral("/d/t.bas")), QStringLiteral("dazarorir"));
    EXPECT_EQ(FileTypes().size(), 11);
    // The type is four characters long, so the space at the end belongs to it.
    EXPECT_EQ(FileTypes().at(5).macType, QStringLiteral("XLS "));
    // Only the first ".obj" is replaced, even when it isn't the ending.
    EXPECT_EQ(SourceNameOfObject(QStringLiteral("/d/a.obj.obj")), QStringLiteral("/d/a.bas.obj"));
}

TEST_F(OpenTest, RobotTypeMarkers) {
    struct Row {
        const char* name;
        QByteArray content;
        int type;
    };
    // A marker counts anywhere in a line, but only in capitals and not with type 4. When types 2
    // and 1 are both present, 1 is the answer.
    const QList<Row> rows = {
        {"types 2 and 1 give 1", "'<--ROBOT TYPE 2-->\rMOVE\r'<--ROBOT TYPE 1-->\r", 1},
        {"marker in lower case", "'<--robot type 1-->\r", -1},
        {"type 4 is no marker", "'<--ROBOT TYPE 4-->\r", -1},
        {"marker inside a line", "x<--ROBOT TYPE 3-->y", 3},
        {"no marker", "MOVE G24,100\r", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(mOpener.CheckRoboType(file(QStringLiteral("m.bas"), r.content)), r.type);
    }
    // A missing file gives the same -1 as a file without a marker.
    EXPECT_EQ(mOpener.CheckRoboType(mDir.filePath(QStringLiteral("missing.bas"))), -1);
    mOpener.SelectRoboFile(file(QStringLiteral("t.bas"), "<--ROBOT TYPE 2--><--ROBOT TYPE 1-->"));
    EXPECT_EQ(mHost.opened, QStringList{QStringLiteral("doc:t.bas:1")});
}

TEST_F(OpenTest, ObjectWithSourceBesideAsksAndClosingOpensNothing) {
    const QString obj = file(QStringLiteral("X.OBJ"));
    file(QStringLiteral("X.bas"));
    auto& sink = platform::recordingUiSink();
    struct Row {
        int answer;
        const char* opened;
    };
    // Answer 0 is Cancel and opens nothing, 1 is the action button and opens the object, and 2 is
    // the alternate button and opens the source beside it.
    const Row rows[] = {{0, ""}, {1, "obj:X.OBJ"}, {2, "doc:X.bas:0"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer);
        // Reset for each row, so that one message and one beep are counted per question; the
        // answer is put in afterwards.
        sink.reset();
        mHost.opened.clear();
        sink.answers = {r.answer};
        mOpener.SelectRoboFile(obj);
        ASSERT_EQ(sink.messages.size(), 1);
        EXPECT_EQ(sink.beeps, 1);
        const auto& m = sink.messages.first();
        EXPECT_EQ(m.actionCaption, QStringLiteral("Open \".obj\""));
        EXPECT_EQ(m.cancelCaption, QStringLiteral("Cancel"));
        EXPECT_EQ(m.alternateCaption, QStringLiteral("Open \".bas\""));
        EXPECT_EQ(m.title, QStringLiteral("Open"));
        EXPECT_EQ(mHost.opened.join(QString()), QString::fromUtf8(r.opened));
    }
    // Without a source beside it the object opens at once, twice in two windows.
    mHost.opened.clear();
    sink.reset();
    const QString lone = file(QStringLiteral("lone.obj"));
    mOpener.SelectRoboFile(lone);
    mOpener.SelectRoboFile(lone);
    EXPECT_EQ(mHost.opened, (QStringList{QStringLiteral("obj:lone.obj"), QStringLiteral("obj:lone.obj")}));
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST_F(OpenTest, FilesHandedOverDuringStartUpOpenAfterItLastArrivedFirst) {
    const QString a = file(QStringLiteral("a.bas"));
    const QString b = file(QStringLiteral("b.bas"));
    const QString gone = file(QStringLiteral("gone.bas"));
    mOpener.Event_OpenDocument(a);
    mOpener.Event_OpenDocument(gone);
    mOpener.Event_OpenDocument(b);
    // The file vanishes while it waits in the queue. It must be passed over without holding up the
    // two others.
    QFile::remove(gone);
    EXPECT_TRUE(mHost.opened.isEmpty());
    // Ends the waiting and opens the queue from its end: b, then a. Files that arrive later, such
    // as c below, open at once.
    mOpener.SetInitOK();
    EXPECT_EQ(mHost.opened, (QStringList{QStringLiteral("doc:b.bas:0"), QStringLiteral("doc:a.bas:0")}));
    EXPECT_TRUE(mOpener.Stock().isEmpty());
    const QString c = file(QStringLiteral("c.bas"));
    mOpener.Event_OpenDocument(c);
    EXPECT_EQ(mHost.opened.last(), QStringLiteral("doc:c.bas:0"));
}

TEST_F(OpenTest, AnOpenSourceComesToTheFrontAndCaseMakesAnotherFile) {
    QObject window;
    // The names differ only in case, so these are two files only on a file system that tells case
    // apart.
    const QString walk = file(QStringLiteral("Walk.bas"));
    const QString lower = file(QStringLiteral("walk.bas"));
    mHost.windows = {{&window, walk}};
    // The extra "/./" makes the path differ as text from the open window's, yet it must be
    // recognised as the same file.
    mOpener.OpenDazaRorir(mDir.path() + QStringLiteral("/./Walk.bas"));
    EXPECT_EQ(mHost.fronted, &window);
    EXPECT_TRUE(mHost.opened.isEmpty());
    mOpener.OpenDazaRorir(lower);
    EXPECT_EQ(mHost.opened, QStringList{QStringLiteral("doc:walk.bas:0")});
}

TEST_F(OpenTest, MotionFileWithOneFrameShowsTheNoteAndOpensNothing) {
    FakeImporter importer;
    mOpener.setMotionImporter(&importer);
    const QString srm = file(QStringLiteral("Dance.SRM.srm"));
    // The importer's text is still empty here, so the note appears and no document is made.
    mOpener.SelectRoboFile(srm);
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_EQ(platform::recordingUiSink().messages.first().message, QStringLiteral("Import(Convert) VorPLEX file..."));
    EXPECT_TRUE(mHost.opened.isEmpty());
    importer.text = QStringLiteral("SPEED 5\r\nMOVE G24,1\r\nWAIT\r\n");
    mOpener.SelectRoboFile(srm);
    // Of the two endings one is dropped and .bas is added. The text below reaches the host with
    // each CR LF pair reduced to a single CR.
    EXPECT_EQ(mHost.opened, QStringList{QStringLiteral("import:Dance.srm.bas")});
    EXPECT_EQ(mHost.importedText, QStringLiteral("SPEED 5\rMOVE G24,1\rWAIT\r"));
}

TEST_F(OpenTest, AFailureWhileOpeningLogsTheLineAndReturns) {
    mHost.throwOnOpen = true;
    mOpener.SelectRoboFile(file(QStringLiteral("a.bas")));
    EXPECT_EQ(platform::Log::lines(), QStringList{QStringLiteral("Error...OpenDazaRorir in App")});
    // Cleared so that the next check sees only the line of FileNew, which also reports the failure
    // by returning false.
    platform::Log::clear();
    EXPECT_FALSE(mOpener.FileNew());
    EXPECT_EQ(platform::Log::lines(), QStringList{QStringLiteral("Error...File New in App")});
}

TEST_F(OpenTest, ACancelledOpenDialogOpensNothingWithoutAWord) {
    mOpener.FileOpen();
    EXPECT_TRUE(mHost.opened.isEmpty());
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
}

// A file saved as "walk" opened from no path, and none said why.
TEST_F(OpenTest, AFileThatCannotBeOpenedSaysWhyOnEveryPath) {
    // A folder whose name ends like a source passes the test by ending, so it has to be refused
    // for being a folder.
    ASSERT_TRUE(QDir(mDir.path()).mkdir(QStringLiteral("folder.bas")));
    const struct {
        QString path;
        QString why;
    } cases[] = {
        {file(QStringLiteral("walk")), kNoDocumentKind()},
        {file(QStringLiteral("notes.txt")), kNoDocumentKind()},
        {mDir.filePath(QStringLiteral("gone.bas")), kNoSuchFile()},
        {mDir.filePath(QStringLiteral("gone.srm")), kNoSuchFile()},
        {mDir.filePath(QStringLiteral("folder.bas")), kIsAFolder()},
    };
    // Without this the third path would only queue the files and show no message.
    mOpener.SetInitOK();
    const std::function<void(const QString&)> paths[] = {
        [&](const QString& p) {  // File > Open
            mHost.dialogAnswer = p;
            mOpener.FileOpen();
        },
        [&](const QString& p) { mOpener.SelectRoboFile(p); },     // Open Recent
        [&](const QString& p) { mOpener.Event_OpenDocument(p); },  // the command line, a second launch
    };
    // Three paths with five files each make fifteen openings. Each must show exactly one message,
    // naming the file without its folder and giving the reason, and open nothing.
    for (const auto& open : paths) {
        for (const auto& c : cases) {
            platform::recordingUiSink().reset();
            open(c.path);
            EXPECT_TRUE(mHost.opened.isEmpty()) << c.path.toStdString();
            ASSERT_EQ(platform::recordingUiSink().messages.size(), 1) << c.path.toStdString();
            const platform::MessageRequest& m = platform::recordingUiSink().messages.first();
            EXPECT_EQ(m.message, kCannotOpen() + QLatin1Char(' ') + QFileInfo(c.path).fileName());
            EXPECT_EQ(m.explanation, c.why) << c.path.toStdString();
        }
    }
}

}  // namespace
