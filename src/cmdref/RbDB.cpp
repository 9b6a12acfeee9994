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
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='DAZARORIR_COMMAND'"))) {
        *error = q.lastError();
        return false;
    }
    return q.next();
}
}  // namespace

QSqlDatabase database() { return gRbDB.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(gRbDB, false); }

QString DatabaseFilePath() {
    const QString documents = platform::SpecialFolders::path(platform::SpecialFolders::Documents);
    return QDir(documents).filePath(QStringLiteral("Tavisk Utilities/KV7/Explanations/DAZARORIR_COMMAND.rsd"));
}

QString SeedFilePath() {
    return platform::SpecialFolders::resource(QStringLiteral("DAZARORIR_COMMAND") + kRbDbLoc() + QStringLiteral(".rsd"));
}

void Close() {
    if (gRbDB.isEmpty()) return;
    {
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
        DbUtil::DisplayDatabaseError(false, db, q.lastError());
        return false;
    }
    return true;
}

bool Initialize() {
    Close();
    const QString path = DatabaseFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFileInfo::exists(path)) {
        const QString seed = SeedFilePath();
        if (QFileInfo(seed).isFile()) {
            if (!QFile::copy(seed, path)) {
                showMessage(KV7_TEXT("RbDB.kSeedNotCopied", "The command database could not be copied from %1.")
                                .arg(seed));
            } else {
                // The resources may be read-only; the user's copy must not be.
                QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
            }
        } else {
            platform::Beep();
            showMessage(KV7_TEXT("RbDB.kDatabaseFileNotFound", "Database file is not found..."));
        }
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(path);
    }
    gRbDB = kConnection;
    QSqlDatabase db = database();
    QSqlError error;
    bool exists = false;
    // SQLite opens lazily: a folder or a damaged file in the file's place
    // shows only on the first read.
    if (!db.open()) error = db.lastError();
    else exists = tableExists(db, &error);
    if (error.isValid()) {
        DbUtil::DisplayDatabaseError(false, db, error);
        Close();
        return false;
    }
    if (!exists && !CreateDatabaseFile()) {
        Close();
        return false;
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
QString kFieldName_Exsample() { return KV7_TEXT("RbDB.kFieldName_Exsample", "Example"); }
QString kFieldName_Structure() { return KV7_TEXT("RbDB.kFieldName_Structure", "Structure"); }
QString kFilterName_Contains() { return KV7_TEXT("RbDB.kFilterName_Contains", "Contains"); }
QString kFilterName_IsExactly() { return KV7_TEXT("RbDB.kFilterName_IsExactly", "Is Exactly"); }
QString kFilterName_BeginsWith() { return KV7_TEXT("RbDB.kFilterName_BeginsWith", "Begins With"); }
QString kFilterName_EndsWith() { return KV7_TEXT("RbDB.kFilterName_EndsWith", "Ends With"); }
QString kOnly() { return KV7_TEXT("RbDB.kOnly", " only"); }

}  // namespace RbDB

namespace DbUtil {

void DisplayDatabaseError(bool rollback, QSqlDatabase db, const QSqlError& error) {
    platform::MessageRequest r;
    r.icon = 2;
    r.actionCaption = QStringLiteral("OK");
    const QString code = error.nativeErrorCode().isEmpty() ? QStringLiteral("0") : error.nativeErrorCode();
    r.message = QStringLiteral("Database Error: ") + code + QStringLiteral("\n\n") + error.text();
    platform::UiSink::current().message(r);
    if (rollback && db.isValid() && db.isOpen()) db.rollback();
}

}  // namespace DbUtil
