/*
 * Searches, reads and changes the rows of the DAZARORIR_COMMAND table on a database connection the
 * caller passes in. A search takes two steps: BuildListQuery turns field, filter and text into SQL
 * with at most one bound value, and ListCommands runs it. A row's id then names the record to
 * read, store or delete. Database failures come back as an empty optional or false, with the error
 * copied out if the caller gave a pointer for it.
 */
#include "cmdref/CommandTable.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "cmdref/RbDB.h"

namespace cmdref {

// BuildListQuery pastes this name into the SQL, since a column cannot be a bound value; only fixed
// names may therefore come out. A value outside the enum falls back to Name, so the statement
// still names a real column.
QString ColumnOf(SearchField field) {
    switch (field) {
    case SearchField::Name: return QStringLiteral("Name");
    case SearchField::Classify: return QStringLiteral("Classify");
    case SearchField::Abstract: return QStringLiteral("Abstract");
    case SearchField::Structure: return QStringLiteral("Structure");
    case SearchField::Explanation: return QStringLiteral("Explanation");
    case SearchField::Exsample: return QStringLiteral("Exsample");
    }
    return QStringLiteral("Name");
}

QString CaptionOf(SearchField field) {
    switch (field) {
    case SearchField::Name: return RbDB::kFieldName_Name();
    case SearchField::Classify: return RbDB::kFieldName_Classify();
    case SearchField::Abstract: return RbDB::kFieldName_Abstract();
    case SearchField::Structure: return RbDB::kFieldName_Structure();
    case SearchField::Explanation: return RbDB::kFieldName_Explanation();
    case SearchField::Exsample: return RbDB::kFieldName_Exsample();
    }
    return {};
}

QString CaptionOf(SearchFilter filter) {
    switch (filter) {
    case SearchFilter::Contains: return RbDB::kFilterName_Contains();
    case SearchFilter::IsExactly: return RbDB::kFilterName_IsExactly();
    case SearchFilter::BeginsWith: return RbDB::kFilterName_BeginsWith();
    case SearchFilter::EndsWith: return RbDB::kFilterName_EndsWith();
    }
    return {};
}

// Raises only a to z: "ab1é" becomes "AB1é". QString::toUpper would also change other letters and
// can lengthen the text, as with ß to SS. The result is compared with the SQL upper() of a column,
// so a match needs both sides to fold alike.
QString AsciiUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

ListQuery BuildListQuery(SearchField field, SearchFilter filter, const QString& text) {
    ListQuery q;
    q.sql = QStringLiteral("SELECT CommandID, Name FROM DAZARORIR_COMMAND");
    const QString key = AsciiUpper(text);
    // An empty search text lists the whole table; q.value stays unset because the statement has no
    // placeholder.
    if (key.isEmpty()) return q;
    const QString column = QStringLiteral("upper(") + ColumnOf(field) + QLatin1Char(')');
    // Equality knows no wildcards, so the key is bound as it is, without escaping.
    if (filter == SearchFilter::IsExactly) {
        q.sql += QStringLiteral(" WHERE ") + column + QStringLiteral(" = ?");
        q.value = key;
        return q;
    }
    QString escaped;
    for (QChar c : key) {
        // Makes the LIKE wildcards, and the escape sign itself, stand for themselves. Searching
        // for "5%_a" with Contains binds "%5\%\_A%", where only the outer percent signs match
        // anything.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) escaped += QLatin1Char('\\');
        escaped += c;
    }
    q.sql += QStringLiteral(" WHERE ") + column + QStringLiteral(" LIKE ? ESCAPE '\\'");
    switch (filter) {
    case SearchFilter::Contains: q.value = QLatin1Char('%') + escaped + QLatin1Char('%'); break;
    case SearchFilter::BeginsWith: q.value = escaped + QLatin1Char('%'); break;
    case SearchFilter::EndsWith: q.value = QLatin1Char('%') + escaped; break;
    // Already returned above; the case only keeps the switch complete.
    case SearchFilter::IsExactly: break;
    }
    return q;
}

// An empty list means no row matched, while nullopt means the statement failed.
std::optional<QList<CommandRow>> ListCommands(QSqlDatabase db, const ListQuery& query, QSqlError* error) {
    QSqlQuery q(db);
    // Has to be set before the query runs; it spares Qt from caching rows that are read once,
    // front to back.
    q.setForwardOnly(true);
    if (!q.prepare(query.sql)) {
        if (error) *error = q.lastError();
        return std::nullopt;
    }
    // Bound only when BuildListQuery set a value, which it does exactly when it wrote a "?". The
    // two must stay in step.
    if (query.value) q.addBindValue(*query.value);
    if (!q.exec()) {
        if (error) *error = q.lastError();
        return std::nullopt;
    }
    QList<CommandRow> rows;
    while (q.next()) rows.append({q.value(0).toLongLong(), q.value(1).toString()});
    return rows;
}

std::optional<CommandRecord> ReadRecord(QSqlDatabase db, const QString& commandId, QSqlError* error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM DAZARORIR_COMMAND WHERE CommandID = ?"));
    // Text that is not a number converts to 0, so the lookup is then for id 0.
    q.addBindValue(commandId.toLongLong());
    if (!q.exec()) {
        if (error) *error = q.lastError();
        return std::nullopt;
    }
    // A missing row also gives nullopt but leaves *error untouched. A caller that must tell the
    // two apart should pass in a cleared error.
    if (!q.next()) return std::nullopt;
    const QSqlRecord r = q.record();
    CommandRecord c;
    c.commandId = r.value(QStringLiteral("CommandID")).toString();
    c.name = r.value(QStringLiteral("Name")).toString();
    c.classify = r.value(QStringLiteral("Classify")).toString();
    c.abstract = r.value(QStringLiteral("Abstract")).toString();
    // NULL reads as false, as an unset Boolean does.
    c.mrc3000 = r.value(QStringLiteral("MRC3000")).toInt() != 0;
    c.mrc2000 = r.value(QStringLiteral("MRC2000")).toInt() != 0;
    c.structure = r.value(QStringLiteral("Structure")).toString();
    c.explanation = r.value(QStringLiteral("Explanation")).toString();
    c.exsample = r.value(QStringLiteral("Exsample")).toString();
    return c;
}

// An empty commandId inserts a new row; any other updates the row with that id.
bool StoreRecord(QSqlDatabase db, const CommandRecord& c, QString* newId, QSqlError* error) {
    QSqlQuery q(db);
    if (c.commandId.isEmpty()) {
        q.prepare(QStringLiteral("INSERT INTO DAZARORIR_COMMAND (Name, Classify, Abstract, MRC3000, MRC2000, "
                                 "Structure, Explanation, Exsample) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    } else {
        q.prepare(QStringLiteral("UPDATE DAZARORIR_COMMAND SET Name = ?, Classify = ?, Abstract = ?, MRC3000 = ?, "
                                 "MRC2000 = ?, Structure = ?, Explanation = ?, Exsample = ? WHERE CommandID = ?"));
    }
    // The order must match the column lists of both statements, as values are bound by position.
    // The flags go in as 1 or 0, which ReadRecord turns back into booleans.
    for (const QVariant& v : {QVariant(c.name), QVariant(c.classify), QVariant(c.abstract), QVariant(c.mrc3000 ? 1 : 0),
                              QVariant(c.mrc2000 ? 1 : 0), QVariant(c.structure), QVariant(c.explanation),
                              QVariant(c.exsample)})
        q.addBindValue(v);
    // Fills the ninth placeholder, the WHERE of the UPDATE, so it has to be bound last; the INSERT
    // has only eight.
    if (!c.commandId.isEmpty()) q.addBindValue(c.commandId.toLongLong());
    if (!q.exec()) {
        if (error) *error = q.lastError();
        return false;
    }
    // After an insert the caller learns the id the database gave the row; after an update it gets
    // its own id back.
    if (newId) *newId = c.commandId.isEmpty() ? q.lastInsertId().toString() : c.commandId;
    return true;
}

// Opens its own transaction, so the caller should not already be inside one on this connection. An
// id without a row deletes nothing and still counts as success.
bool DeleteRecord(QSqlDatabase db, const QString& commandId, QSqlError* error) {
    if (!db.transaction()) {
        if (error) *error = db.lastError();
        return false;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM DAZARORIR_COMMAND WHERE CommandID = ?"));
    q.addBindValue(commandId.toLongLong());
    if (!q.exec()) {
        if (error) *error = q.lastError();
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        // Copied before the rollback, which could replace the connection's last error with its
        // own.
        if (error) *error = db.lastError();
        db.rollback();
        return false;
    }
    return true;
}

}  // namespace cmdref
