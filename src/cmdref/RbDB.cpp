/*
 * Sets up the one SQLite connection the command reference works on and shows database errors to
 * the user. Initialize drops any old connection, finds or copies the database file, opens it and
 * makes the table if it is missing. Other code then fetches a handle through database(), which
 * goes by the name in gRbDB, so statements can run only between a successful Initialize and the
 * next Close. The second piece of shared state, gReadOnlyReason, is settled while the file is
 * being chosen; it decides how the connection is opened and later whether editing is offered.
 */
#include "cmdref/RbDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/Localization.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

namespace RbDB {

QString gRbDB;

namespace {
QString gReadOnlyReason;
}

// In SQLite an integer primary key is the row's own id, so a row inserted without a CommandID is
// given one by the database.
const char* const kCreateTable =
    "create table DAZARORIR_COMMAND (CommandID integer NOT NULL PRIMARY KEY, Name varchar  NOT NULL, "
    "Classify varchar, Abstract varchar, MRC3000 Boolean, MRC2000 Boolean, Structure Text, Explanation Text, "
    "Exsample Text)";

namespace {
const QString kConnection = QStringLiteral("RbDB");

void showMessage(const QString& text) {
    platform::MessageRequest r;
    r.icon = 2;
    r.message = text;
    platform::UiSink::current().message(r);
}

// Whether the table is there; *error is set when the file cannot be read.
bool tableExists(QSqlDatabase db, QSqlError* error) {
    // A failed read and an absent table both return false; only *error tells them apart, and
    // Initialize depends on that to choose between giving up and making the table.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='DAZARORIR_COMMAND'"))) {
        *error = q.lastError();
        return false;
    }
    return q.next();
}
}  // namespace

// Gives an invalid handle while there is no connection. The false argument keeps Qt from opening
// the connection on its own, so a failed open is met and reported in Initialize.
QSqlDatabase database() { return gRbDB.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(gRbDB, false); }

QString DatabaseFilePath() {
    const QString documents = platform::SpecialFolders::path(platform::SpecialFolders::Documents);
    return QDir(documents).filePath(QStringLiteral("Tavisk Utilities/KV7/Explanations/DAZARORIR_COMMAND.rsd"));
}

// With "_EN" from kRbDbLoc this is DAZARORIR_COMMAND_EN.rsd. The user's copy carries no such
// suffix, so a later change of language keeps using the copy already made.
QString SeedFilePath() {
    return platform::SpecialFolders::resource(QStringLiteral("DAZARORIR_COMMAND") + kRbDbLoc() + QStringLiteral(".rsd"));
}

void Close() {
    if (gRbDB.isEmpty()) return;
    {
        // The handle has a block of its own because Qt wants every handle of a connection gone
        // before removeDatabase; otherwise it warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::database(gRbDB, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(gRbDB);
    gRbDB.clear();
}

bool CreateDatabaseFile() {
    QSqlDatabase db = database();
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(kCreateTable))) {
        DbUtil::DisplayDatabaseError(
            false, db, q.lastError(),
            KV7_TEXT("RbDB.kNotCreated", "The command table could not be made in the command database %1.")
                .arg(QDir::toNativeSeparators(db.databaseName())));
        return false;
    }
    return true;
}

QString ReadOnlyReason() { return gReadOnlyReason; }

bool Initialize() {
    // Closing first frees the connection name for addDatabase and lets go of the file before it is
    // examined or copied.
    Close();
    gReadOnlyReason.clear();
    const QString path = DatabaseFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    const bool folderMade = QDir().mkpath(folder);
    // Changes only when a seed exists but cannot be copied. With no seed the path stays as it is,
    // and SQLite makes an empty file there on opening, which gets its table further down.
    QString openPath = path;
    if (!QFileInfo::exists(path)) {
        const QString seed = SeedFilePath();
        if (QFileInfo(seed).isFile()) {
            QFile seedFile(seed);
            if (folderMade && seedFile.copy(path)) {
                // The resources may be read-only; the user's copy must not be.
                QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
            } else {
                // A home the user may not write (a lab account, a live
                // system): the installed database, which nobody edits here.
                const QString why = folderMade ? seedFile.errorString()
                                               : KV7_TEXT("RbDB.kFolderNotMade", "the folder cannot be made");
                gReadOnlyReason = KV7_TEXT("RbDB.kInstalledReadOnly",
                                           "Read only: the installed command database is shown; it cannot be "
                                           "copied to %1 (%2).")
                                      .arg(QDir::toNativeSeparators(folder), why);
                openPath = seed;
            }
        } else {
            platform::Beep();
            showMessage(KV7_TEXT("RbDB.kDatabaseFileNotFound", "Database file is not found..."));
        }
    } else if (!QFileInfo(path).isWritable() || !QFileInfo(folder).isWritable()) {
        gReadOnlyReason = KV7_TEXT("RbDB.kReadOnly", "Read only: the command database %1 cannot be written.")
                              .arg(QDir::toNativeSeparators(path));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(openPath);
        // Connect options count only when they are set before the connection is opened. In this
        // mode SQLite also creates no file.
        if (!gReadOnlyReason.isEmpty()) db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    gRbDB = kConnection;
    QSqlDatabase db = database();
    // Every failed start leaves the same state behind: no connection, an empty gRbDB and no
    // read-only reason.
    const auto fail = [&db] {
        db = QSqlDatabase();  // the handle goes before its connection does
        Close();
        gReadOnlyReason.clear();
        return false;
    };
    QSqlError error;
    bool exists = false;
    // SQLite opens lazily: a folder or a damaged file in the file's place
    // shows only on the first read.
    if (!db.open()) error = db.lastError();
    else exists = tableExists(db, &error);
    if (error.isValid()) {
        // A file that is there is damaged or no database; one that is not
        // there could not be made (no seed, and a folder that cannot be written).
        const QString consequence =
            QFileInfo::exists(openPath)
                ? KV7_TEXT("RbDB.kNotOpened",
                           "The command database %1 cannot be used. Move it aside or delete it, then open the "
                           "command list again: a new copy of the installed database is made.")
                : KV7_TEXT("RbDB.kNotMade",
                           "The command database %1 cannot be made: its folder cannot be written, and no installed "
                           "database was found.");
        DbUtil::DisplayDatabaseError(false, db, error, consequence.arg(QDir::toNativeSeparators(openPath)));
        return fail();
    }
    // The order of the tests matters: a read-only connection is never asked to create the table.
    // CreateDatabaseFile shows its own error, so only the read-only case needs a message here.
    if (!exists && (!gReadOnlyReason.isEmpty() || !CreateDatabaseFile())) {
        if (!gReadOnlyReason.isEmpty())
            showMessage(KV7_TEXT("RbDB.kNoTable", "The command database %1 holds no command table.")
                            .arg(QDir::toNativeSeparators(openPath)));
        return fail();
    }
    return true;
}

QString kRbDbLoc() { return KV7_TEXT("RbDB.kRbDbLoc", "_EN"); }
QString kCommand() { return KV7_TEXT("RbDB.kCommand", "Command"); }
QString kModel() { return KV7_TEXT("RbDB.kModel", "Model"); }
QString kFieldName_Name() { return KV7_TEXT("RbDB.kFieldName_Name", "Name"); }
QString kFieldName_Abstract() { return KV7_TEXT("RbDB.kFieldName_Abstract", "Abstract"); }
QString kFieldName_ALL() { return KV7_TEXT("RbDB.kFieldName_ALL", "ALL"); }
QString kFieldName_Classify() { return KV7_TEXT("RbDB.kFieldName_Classify", "Classify"); }
QString kFieldName_Explanation() { return KV7_TEXT("RbDB.kFieldName_Explanation", "Explanation"); }
// The caption differs from the column name, which is spelt Exsample in the table.
QString kFieldName_Exsample() { return KV7_TEXT("RbDB.kFieldName_Exsample", "Example"); }
QString kFieldName_Structure() { return KV7_TEXT("RbDB.kFieldName_Structure", "Structure"); }
QString kFilterName_Contains() { return KV7_TEXT("RbDB.kFilterName_Contains", "Contains"); }
QString kFilterName_IsExactly() { return KV7_TEXT("RbDB.kFilterName_IsExactly", "Is Exactly"); }
QString kFilterName_BeginsWith() { return KV7_TEXT("RbDB.kFilterName_BeginsWith", "Begins With"); }
QString kFilterName_EndsWith() { return KV7_TEXT("RbDB.kFilterName_EndsWith", "Ends With"); }
// The leading space is needed: the reference page joins "DA-Z3000 ", "Model" and " only" into one
// line.
QString kOnly() { return KV7_TEXT("RbDB.kOnly", " only"); }

}  // namespace RbDB

namespace DbUtil {

void DisplayDatabaseError(bool rollback, QSqlDatabase db, const QSqlError& error, const QString& consequence) {
    platform::MessageRequest r;
    r.icon = 2;
    r.actionCaption = QStringLiteral("OK");
    // An error without a driver code is shown as code 0.
    const QString code = error.nativeErrorCode().isEmpty() ? QStringLiteral("0") : error.nativeErrorCode();
    r.message = KV7_TEXT("RbDB.kDatabaseError", "Database Error: ") + code + QStringLiteral("\n\n") + error.text();
    r.message += QStringLiteral("\n\n") +
                 (consequence.isEmpty() ? KV7_TEXT("DbUtil.kInDatabase", "In the command database %1.")
                                              .arg(QDir::toNativeSeparators(db.databaseName()))
                                        : consequence);
    platform::UiSink::current().message(r);
    // Without an open connection there is no transaction to roll back, so the step is skipped.
    if (rollback && db.isValid() && db.isOpen()) db.rollback();
}

}  // namespace DbUtil
