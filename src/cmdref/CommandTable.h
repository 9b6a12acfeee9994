#pragma once
// The statements the command reference runs on its table: the list query of
// a search, the record of one command, and storing and deleting a record.
// User text and keys only ever travel as bound values.
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <optional>

namespace cmdref {

// The searchable columns, in the field pop-up's order.
enum class SearchField { Name, Classify, Abstract, Structure, Explanation, Exsample };
// The comparisons, in the filter pop-up's order.
enum class SearchFilter { Contains, IsExactly, BeginsWith, EndsWith };

inline constexpr int kSearchFieldCount = 6;
inline constexpr int kSearchFilterCount = 4;

// Column name of a field (only these six ever name a column in SQL text).
QString ColumnOf(SearchField field);
// The field pop-up's caption of a field, in the current language.
QString CaptionOf(SearchField field);
QString CaptionOf(SearchFilter filter);

// The key as the database's upper() writes it: ASCII letters upper-cased.
QString AsciiUpper(const QString& text);

struct ListQuery {
    QString sql;
    std::optional<QString> value;  // the one bound value, when there is a condition
};
// SELECT CommandID, Name FROM DAZARORIR_COMMAND, with a condition on the
// upper-cased column when the text is not empty. In the LIKE filters the
// key's "%", "_" and "\" are escaped, so they are plain characters.
ListQuery BuildListQuery(SearchField field, SearchFilter filter, const QString& text);

struct CommandRow {
    qint64 id = 0;
    QString name;
};
// The rows of a search, in the database's order; the error when it failed.
std::optional<QList<CommandRow>> ListCommands(QSqlDatabase db, const ListQuery& query, QSqlError* error);

struct CommandRecord {
    QString commandId;  // empty: not stored yet
    QString name, classify, abstract;
    bool mrc3000 = true;
    bool mrc2000 = true;
    QString structure, explanation, exsample;
    bool operator==(const CommandRecord&) const = default;
};

// The record of one key: nothing when there is no such row (or on error).
std::optional<CommandRecord> ReadRecord(QSqlDatabase db, const QString& commandId, QSqlError* error);
// An empty commandId inserts a new record (the database assigns the key,
// returned in *newId); otherwise the record of that key is updated.
bool StoreRecord(QSqlDatabase db, const CommandRecord& record, QString* newId, QSqlError* error);
// Deletes the record of a key inside a transaction: committed, or rolled back
// and false with the error.
bool DeleteRecord(QSqlDatabase db, const QString& commandId, QSqlError* error);

}  // namespace cmdref
