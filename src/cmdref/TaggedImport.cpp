/*
 * Reads command entries from tagged text and stores them in the database as a whole or not at all.
 * ImportTaggedFile reads the bytes and hands them to ImportTaggedText, which first has
 * ParseTaggedText turn the entire text into records and opens a transaction only when that found
 * no fault. The parser walks the lines once, with the current section deciding what an untagged
 * line means. Line numbers travel beside the records, so that a database error can still name the
 * entry it came from.
 */
#include "cmdref/TaggedImport.h"
#include "platform/Localization.h"

#include <QFile>
#include <QSqlError>

#include "platform/UserFile.h"

namespace cmdref {

namespace {

// Takes CR, LF and CR LF as one line end each, so "a\r\nb\rc\n" gives a, b and c. Blank lines are
// kept, because the line numbers in error messages count them; a final line end adds no empty
// line.
QList<QByteArray> splitLines(const QByteArray& text) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\r' && c != '\n') continue;
        lines.append(text.mid(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

// None covers the text before the first entry and the lines between an entry's heading and its
// next tag; such lines are skipped.
enum class Section { None, Command, Structure, Explanation, Example };

}  // namespace

TaggedParse ParseTaggedText(const QByteArray& bytes) {
    TaggedParse out;
    const QList<QByteArray> lines = splitLines(bytes);
    Section section = Section::None;
    QString collected;
    std::optional<CommandRecord> record;
    int recordLine = 0;
    // Drops the records read so far, so a caller never sees half a file next to an error.
    auto fail = [&out](int line, const QString& reason) {
        out.records.clear();
        out.recordLines.clear();
        out.errorLine = line;
        out.error = reason;
        return out;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i + 1);
        const QString line = QString::fromUtf8(lines.at(i));
        auto holds = [&line](const char* tag) { return line.contains(QLatin1String(tag), Qt::CaseInsensitive); };
        if (holds("<COMMAND>")) {
            if (record)
                return fail(lineNo, KV7_TEXT("RbCmdRfcWin.kEntryNotEndedNext",
                                             "the entry \"%1\" of line %2 is not ended before the next one")
                                        .arg(record->name)
                                        .arg(recordLine));
            // Whatever stood between entries belongs to none of them.
            collected.clear();
            section = Section::Command;
        } else if (holds("<STRACTURE>")) {
            collected.clear();
            section = Section::Structure;
        } else if (holds("<EXPLANATION>")) {
            if (!record)
                return fail(lineNo, KV7_TEXT("RbCmdRfcWin.kExplanationOutside", "<EXPLANATION> outside an entry"));
            // A tag closes the section before it: what was collected since <STRACTURE> becomes the
            // structure, or an empty text when that tag was left out.
            record->structure = collected;
            collected.clear();
            section = Section::Explanation;
        } else if (holds("<EXSAMPLE>")) {
            if (!record) return fail(lineNo, KV7_TEXT("RbCmdRfcWin.kExampleOutside", "<EXSAMPLE> outside an entry"));
            record->explanation = collected;
            collected.clear();
            section = Section::Example;
        } else {
            switch (section) {
            case Section::Command:
                record = CommandRecord{};
                recordLine = lineNo;
                record->name = line;
                record->classify = i + 1 < lines.size() ? QString::fromUtf8(lines.at(++i)) : QString();
                record->abstract = i + 1 < lines.size() ? QString::fromUtf8(lines.at(++i)) : QString();
                section = Section::None;
                break;
            case Section::Structure:
                // A line that is exactly 3000 or 2000 limits the entry to that model and is left
                // out of the structure text.
                if (line == QLatin1String("3000")) {
                    if (record) record->mrc2000 = false;
                } else if (line == QLatin1String("2000")) {
                    if (record) record->mrc3000 = false;
                } else {
                    collected += line + QLatin1Char('\r');
                }
                break;
            case Section::Explanation:
            case Section::Example:
                // The end mark counts only in these two sections; an entry may end straight after
                // its explanation and then has an empty example. The section stays set afterwards,
                // so text between entries is still collected, but without a record it is thrown
                // away.
                if (line.startsWith(QLatin1String("<----"))) {
                    if (record) {
                        if (section == Section::Explanation) record->explanation = collected;
                        else record->exsample = collected;
                        out.records.append(*record);
                        out.recordLines.append(recordLine);
                    }
                    record.reset();
                    collected.clear();
                } else {
                    collected += line + QLatin1Char('\r');
                }
                break;
            case Section::None: break;
            }
        }
    }
    if (record)
        return fail(int(lines.size()), KV7_TEXT("RbCmdRfcWin.kEntryNotEnded",
                                                "the entry \"%1\" of line %2 is not ended before the end of the file")
                                           .arg(record->name)
                                           .arg(recordLine));
    return out;
}

ImportResult ImportTaggedText(QSqlDatabase db, const QByteArray& text) {
    ImportResult r;
    const TaggedParse parse = ParseTaggedText(text);
    if (!parse.error.isEmpty()) {
        r.message = KV7_TEXT("RbCmdRfcWin.kNothingImported", "Nothing imported: line %1: %2")
                        .arg(parse.errorLine)
                        .arg(parse.error);
        return r;
    }
    auto dbFailure = [&r](const QSqlError& e, int line) {
        r.count = 0;
        r.message = KV7_TEXT("RbCmdRfcWin.kNothingImportedDb", "Nothing imported: line %1: database error: %2")
                        .arg(line)
                        .arg(e.text());
        return r;
    };
    if (!db.transaction()) return dbFailure(db.lastError(), 0);
    for (const CommandRecord& record : parse.records) {
        QSqlError error;
        if (!StoreRecord(db, record, nullptr, &error)) {
            db.rollback();
            // The count of records stored so far is also the index of the one that failed: if the
            // third fails, count is 2 and recordLines.at(2) is its line. The argument is read
            // before dbFailure sets the count to 0.
            return dbFailure(error, parse.recordLines.at(r.count));
        }
        ++r.count;
    }
    if (!db.commit()) {
        // The error is kept before the rollback, which may replace the connection's last error.
        const QSqlError e = db.lastError();
        db.rollback();
        r.count = 0;
        return dbFailure(e, 0);
    }
    r.ok = true;
    r.message = KV7_TEXT("RbCmdRfcWin.kImported", "%1 commands imported").arg(r.count);
    return r;
}

ImportResult ImportTaggedFile(QSqlDatabase db, const QString& path) {
    // The whole command reference as tagged text is well under a megabyte.
    constexpr qint64 kMaxTaggedFileBytes = 16LL * 1024 * 1024;
    const platform::UserFileRead read = platform::ReadUserFile(
        path, kMaxTaggedFileBytes, KV7_TEXT("RbCmdRfcWin.kLargestList", "the largest command list the import takes"));
    if (!read.ok()) {
        ImportResult r;
        r.message = KV7_TEXT("RbCmdRfcWin.kNothingImportedFile", "Nothing imported: line 0: %1").arg(read.error);
        return r;
    }
    return ImportTaggedText(db, read.bytes);
}

}  // namespace cmdref
