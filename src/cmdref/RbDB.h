#pragma once
// The command database: one SQLite file with one table, DAZARORIR_COMMAND,
// seeded from the resources on first use. Every part of the command
// reference runs its statements on the one connection made here and reports
// failures through DisplayDatabaseError.
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace RbDB {

// The connection name of gRbDB; empty until Initialize made one.
extern QString gRbDB;
QSqlDatabase database();

// Documents/"Tavisk Utilities"/"KV7"/"Explanations"/"DAZARORIR_COMMAND.rsd".
QString DatabaseFilePath();
// "DAZARORIR_COMMAND" + kRbDbLoc + ".rsd" in the resources folder.
QString SeedFilePath();

// A new connection on the command database file, the file copied from the
// seed or created empty when missing. Where the file cannot be copied (a
// home that cannot be written) or written, the connection is read-only,
// on the installed seed or the file, and ReadOnlyReason says why. False
// (after showing the error) when the database cannot be opened or created;
// the program goes on either way.
bool Initialize();
// Empty while the database can be edited; else one line that says why not.
QString ReadOnlyReason();
// Creates the table in the connected database; false with the error shown.
bool CreateDatabaseFile();
// Closes gRbDB and forgets it.
void Close();

// The statement that makes the table.
extern const char* const kCreateTable;

QString kRbDbLoc();
QString kCommand();
QString kModel();
QString kFieldName_Name();
QString kFieldName_Abstract();
QString kFieldName_ALL();
QString kFieldName_Classify();
QString kFieldName_Explanation();
QString kFieldName_Exsample();
QString kFieldName_Structure();
QString kFilterName_Contains();
QString kFilterName_IsExactly();
QString kFilterName_BeginsWith();
QString kFilterName_EndsWith();
QString kOnly();

}  // namespace RbDB

namespace DbUtil {
// "Database Error: " + code + two line ends + message, then a line that
// names the database and what follows (`consequence`; by default where it
// happened), in a dialog with one OK button; with rollback, the database's
// open transaction is rolled back.
void DisplayDatabaseError(bool rollback, QSqlDatabase db, const QSqlError& error,
                          const QString& consequence = QString());
}  // namespace DbUtil
