// The program's file dialogs as a user meets them: the name typed and the
// type picked by keys, the folder they start in, the columns they show and
// what they read to show them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <iterator>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/widgets/QtChoosers.h"
#include "platform/SpecialFolders.h"

using platform::SpecialFolders;

namespace {

// Hands the next file dialog to `answer` once it is on the screen.
void WhenTheDialogShows(const std::function<void(QFileDialog*)>& answer) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d || !d->windowHandle() || !d->windowHandle()->isExposed()) return;
        poll->stop();
        poll->deleteLater();
        answer(d);
    });
    poll->start();
}

QLineEdit* NameField(QFileDialog* d) { return d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// Types the name as the user does and presses Return.
void TypeName(QFileDialog* d, const QString& name) {
    QLineEdit* field = NameField(d);
    if (!field) return d->reject();
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, name);
    QTest::keyClick(field, Qt::Key_Return);
}

// Waits until the dialog's list shows the folder's entries.
bool Listed(QFileDialog* d, int atLeast) {
    auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    return tree && QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) >= atLeast; }, 10000);
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mDocs.isValid() && mWork.isValid() && mQtSettings.isValid());
        // Qt's dialogs keep their folders and columns in the user's settings:
        // these tests keep theirs apart.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, mQtSettings.path());
        SpecialFolders::setOverride(SpecialFolders::Documents, mDocs.path());
        platform::ForgetChosenFolder();
        mCwd = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(mWork.path()));
    }
    void TearDown() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        QDir::setCurrent(mCwd);
        platform::ForgetChosenFolder();
        SpecialFolders::clearOverrides();
    }
    QString sources() const { return QDir(mDocs.path()).filePath(QStringLiteral("Robocode")); }
    QTemporaryDir mDocs, mWork, mQtSettings;
    QString mCwd;
    QtChoosers mChoosers;
};

// A name typed without an extension was saved so ("walk") and could never
// be opened again; one with a dot in it ("walk.v2") went the same way.
TEST_F(FileDialogTest, ANameTypedWithoutAnExtensionGetsTheChosenTypes) {
    const QList<platform::FileFilter> source{{QStringLiteral("dazarorir"), {QStringLiteral("*.bas")}}};
    const QList<platform::FileFilter> picture{{QStringLiteral("PNG"), {QStringLiteral("*.png")}},
                                              {QStringLiteral("JPEG"), {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}}};
    const QList<platform::FileFilter> text{{QStringLiteral("Tab-separated text"), {QStringLiteral("*.tsv"), QStringLiteral("*.txt")}}};
    const QList<platform::FileFilter> any{{QStringLiteral("any"), {QStringLiteral("*")}}};
    const struct {
        const char* typed;
        QList<platform::FileFilter> filters;
        int typeDowns;  // the type picked in the list by the Down key
        const char* saved;
    } cases[] = {
        {"walk", source, 0, "walk.bas"},
        {"walk.bas", source, 0, "walk.bas"},
        {"walk.v2", source, 0, "walk.v2.bas"},
        {"my walk 1.2", source, 0, "my walk 1.2.bas"},
        {"trail.", source, 0, "trail.bas"},
        {"walk.txt", source, 0, "walk.txt.bas"},
        {"WALK.BAS", source, 0, "WALK.BAS"},
        {"values.txt", text, 0, "values.txt"},
        {"floor", picture, 0, "floor.png"},
        {"floor", picture, 1, "floor.jpg"},
        {"values", text, 0, "values.tsv"},
        {"notes", any, 0, "notes"},
    };
    for (const auto& c : cases) {
        WhenTheDialogShows([&](QFileDialog* d) {
            auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            for (int i = 0; types && i < c.typeDowns; ++i) {
                types->setFocus();
                QTest::keyClick(types, Qt::Key_Down);
            }
            TypeName(d, QString::fromLatin1(c.typed));
        });
        const QString saved = mChoosers.saveFile(QStringLiteral("Save"), QStringLiteral("Untitled01"), c.filters);
        EXPECT_EQ(saved, QDir(sources()).filePath(QString::fromLatin1(c.saved))) << c.typed << " " << c.typeDowns;
    }
}

// With a fresh home that has no documents folder, a new source was saved in
// the working directory and the open dialogs started in the home folder
// with "Documents" typed as the file's name.
TEST_F(FileDialogTest, AFreshHomeWithoutDocumentsStartsEveryDialogInTheSourcesFolderItMakes) {
    const QString documents = QDir(mDocs.path()).filePath(QStringLiteral("home/Documents"));
    SpecialFolders::setOverride(SpecialFolders::Documents, documents);
    const QString made = QDir(documents).filePath(QStringLiteral("Robocode"));
    QStringList starts, names;
    auto look = [&](bool typeWalk) {
        WhenTheDialogShows([&, typeWalk](QFileDialog* d) {
            starts << d->directory().absolutePath();
            names << (NameField(d) ? NameField(d)->text() : QStringLiteral("<no name field>"));
            if (typeWalk) TypeName(d, QStringLiteral("walk"));
            else d->reject();
        });
    };
    const QList<platform::FileFilter> midi{{QStringLiteral("Standard MIDI File"), {QStringLiteral("*.mid")}}};
    look(false);
    EXPECT_EQ(mChoosers.openFile(QStringLiteral("Import SMF"), QString(), midi), QString());
    look(false);
    EXPECT_EQ(mChoosers.openFile(QStringLiteral("Open"), QDir(mDocs.path()).filePath(QStringLiteral("home/gone")), midi),
              QString())
        << "a folder that is not there";
    look(false);
    EXPECT_EQ(mChoosers.folder(QStringLiteral("Folder"), QString()), QString());
    look(true);
    const QString saved = mChoosers.saveFile(QStringLiteral("Save as Text"), QStringLiteral("ADIN 1.tsv"),
                                             {{QStringLiteral("Text"), {QStringLiteral("*.tsv")}}});
    EXPECT_EQ(saved, QDir(made).filePath(QStringLiteral("walk.tsv")));
    EXPECT_EQ(starts, QStringList(4, made));
    EXPECT_EQ(names.mid(0, 3), QStringList(3, QString())) << "no folder's name typed as the file";
    EXPECT_TRUE(QDir(mWork.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << "nothing in the working directory";
}

// The columns were cut ("271...tes", "28 Dec...:29:02").
TEST_F(FileDialogTest, TheDialogOpensWideEnoughForItsColumns) {
    ASSERT_TRUE(QDir().mkpath(sources()));
    QFile f(QDir(sources()).filePath(QStringLiteral("walk.bas")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(271, 'x'));
    f.close();
    for (int i = 0; i < 60; ++i) {  // enough for a scroll bar
        QFile more(QDir(sources()).filePath(QStringLiteral("w%1.bas").arg(i)));
        ASSERT_TRUE(more.open(QIODevice::WriteOnly));
    }
    QStringList cut;
    WhenTheDialogShows([&](QFileDialog* d) {
        auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree || !Listed(d, 61)) {
            cut << QStringLiteral("<nothing listed>");
            return d->reject();
        }
        QTest::qWait(200);  // the type and date of each row arrive after the names
        const QFontMetrics fm(tree->font());
        const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        QHeaderView* header = tree->header();
        const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0, tree->rootIndex()), Qt::DisplayRole,
                                                           QStringLiteral("walk.bas"), 1, Qt::MatchExactly);
        const QModelIndex walk = found.value(0);
        if (!walk.isValid()) cut << QStringLiteral("<walk.bas not listed>");
        for (int column = 0; column < header->count(); ++column) {
            const QModelIndex cell = walk.siblingAtColumn(column);
            const QString text = cell.data().toString();
            const int room = header->sectionSize(column) - margins -
                             (column == 0 ? tree->iconSize().width() + tree->indentation() + 4 : 0);
            if (fm.horizontalAdvance(text) > room) cut << text;
        }
        if (header->length() > tree->viewport()->width()) cut << QStringLiteral("<wider than the dialog>");
        d->reject();
    });
    mChoosers.openFile(QStringLiteral("Open"), QString(), {{QStringLiteral("dazarorir"), {QStringLiteral("*.bas")}}});
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
}

// The program's own files were listed as of type "unknown": the desktop's
// MIME database knows none of them by its extension. Their types come from
// their names, and none of them is opened to be listed.
TEST_F(FileDialogTest, TheProgramsOwnFilesAreListedWithTheirTypesFromTheirNamesAlone) {
    const struct {
        const char* name;
        const char* type;
    } files[] = {
        {"walk.bas", "dazaRORIR source"}, {"WALK2.BAS", "dazaRORIR source"}, {"walk.rsf", "dazaRORIR script"},
        {"walk.obj", "Object code"},      {"walk.srm", "Motion file"},       {"song.mid", "MIDI file"},
    };
    const QDir folder(mWork.path());
    const int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    for (const auto& file : files) {
        QFile f(folder.filePath(QString::fromLatin1(file.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OUT 1, 1\r");
        f.close();
        ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(f.fileName()).constData(), IN_OPEN), 0);
    }
    QStringList wrong;
    WhenTheDialogShows([&](QFileDialog* d) {
        auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree || !Listed(d, int(std::size(files)))) {
            wrong << QStringLiteral("<nothing listed>");
            return d->reject();
        }
        QTest::qWait(300);  // the type of each row arrives after the names
        for (const auto& file : files) {
            const QModelIndexList found =
                tree->model()->match(tree->model()->index(0, 0, tree->rootIndex()), Qt::DisplayRole,
                                     QString::fromLatin1(file.name), 1, Qt::MatchExactly);
            const QString type = found.value(0).siblingAtColumn(2).data().toString();
            if (type != QLatin1String(file.type)) wrong << QStringLiteral("%1: \"%2\"").arg(QLatin1String(file.name), type);
        }
        d->reject();
    });
    mChoosers.openFile(QStringLiteral("Open"), folder.path(), {{QStringLiteral("any"), {QStringLiteral("*")}}});
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral(" | ")).toStdString();
    char events[4096];
    EXPECT_LE(::read(watch, events, sizeof events), 0) << "a file was opened to be listed";
    ::close(watch);
}

// Listing /proc as root hung for good: the dialog read /proc/kmsg to pick
// its icon and type. A file whose name tells no type is opened by nobody.
TEST_F(FileDialogTest, ListingAFolderReadsNoFileAndProcOpensWithoutHanging) {
    const QString folder = mWork.path();
    const QString untyped = QDir(folder).filePath(QStringLiteral("walk"));
    QFile f(untyped);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(folder).filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    const int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(untyped).constData(), IN_OPEN), 0);
    bool listed = false;
    WhenTheDialogShows([&](QFileDialog* d) {
        listed = Listed(d, 1);
        QTest::qWait(300);  // icons and types of the rows
        d->reject();
    });
    mChoosers.openFile(QStringLiteral("Open"), folder, {{QStringLiteral("any"), {QStringLiteral("*")}}});
    EXPECT_TRUE(listed);
    char events[4096];
    EXPECT_LE(::read(watch, events, sizeof events), 0) << "the file was opened to be listed";
    ::close(watch);

    bool procListed = false;
    WhenTheDialogShows([&](QFileDialog* d) {
        procListed = Listed(d, 10);
        QTest::qWait(300);
        d->reject();
    });
    mChoosers.openFile(QStringLiteral("Open"), QStringLiteral("/proc"), {{QStringLiteral("any"), {QStringLiteral("*")}}});
    EXPECT_TRUE(procListed);
}

}  // namespace
