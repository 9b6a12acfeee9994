/*
 * Keeps a settings file and the settings in memory in step without losing a damaged file or
 * another copy's changes. A read decodes the bytes line by line, hands the lines to the caller's
 * SettingsValues and remembers three things: the file's stamp, its bytes and the lines memory then
 * stood for (mBase). A write compares the disk with that memory, merges what changed there, moves
 * a damaged file aside and then saves. setPath comes first, and a file that exists must be read
 * before it can be written. The functions at the end test whether the settings folder takes files
 * at all, which silences the notice about each failed save.
 */
#include "app/core/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QTemporaryFile>

#include "app/core/dazaRorirUtil.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/SaveFile.h"
#include "platform/SpecialFolders.h"
#include "platform/TextEncoding.h"
#include "platform/UserFile.h"

namespace dazaRorirUtil {

namespace {

// What the last CheckSettingsHome found; both flags false means that no check has run or that its
// result was forgotten.
struct Home {
    bool checked = false;
    bool unwritable = false;
};
Home& home() {
    static Home h;
    return h;
}

// "line 5", "lines 5, 7 and 9", "lines 5, 7, 9 and 4 more" (1-based).
QString linesText(const QList<qsizetype>& zeroBased) {
    // The list must hold at least one entry, which DecodeProblems checks before it calls. Indexes
    // 4, 6, 8 and 10 give "5, 7, 9" in shown and 1 in more.
    QStringList shown;
    for (qsizetype i = 0; i < zeroBased.size() && i < 3; ++i) shown << QString::number(zeroBased.at(i) + 1);
    if (zeroBased.size() == 1) return KV7_TEXT("SettingsFile.kLine", "line %1").arg(shown.first());
    const qsizetype more = zeroBased.size() - shown.size();
    if (more > 0)
        return KV7_TEXT("SettingsFile.kLinesAndMore", "lines %1 and %2 more").arg(shown.join(QStringLiteral(", "))).arg(more);
    // Two or three entries are left here: the last one is split off to stand after "and".
    const QString last = shown.takeLast();
    return KV7_TEXT("SettingsFile.kLines", "lines %1 and %2").arg(shown.join(QStringLiteral(", ")), last);
}

// Names at most three keys, as linesText does with lines, and likewise needs a list that is not
// empty.
QString quotedList(const QStringList& keys) {
    QStringList shown;
    for (qsizetype i = 0; i < keys.size() && i < 3; ++i) shown << QLatin1Char('"') + keys.at(i) + QLatin1Char('"');
    const qsizetype more = keys.size() - shown.size();
    if (keys.size() == 1) return shown.first();
    if (more > 0) return KV7_TEXT("SettingsFile.kAndMore", "%1 and %2 more").arg(shown.join(QStringLiteral(", "))).arg(more);
    const QString last = shown.takeLast();
    return KV7_TEXT("SettingsFile.kAnd", "%1 and %2").arg(shown.join(QStringLiteral(", ")), last);
}

// The records of lines as a shape forms them: key (letter case folded) ->
// the key line and its value lines, in the order of the lines; a key that
// comes twice keeps its last record, as the readers do.
struct Records {
    // Each folded key once, at the place of its first record, even when a later record replaces
    // its lines.
    QStringList order;
    QHash<QString, QStringList> lines;
    QHash<QString, qsizetype> lacking;  // value lines a record cut by the end lacks
    QHash<QString, QString> keyText;
};
Records recordsOf(const QStringList& lines, const SettingsFile::Shape& shape) {
    Records r;
    qsizetype i = 0;
    while (i < lines.size()) {
        const int count = shape(lines, i);
        // A negative count means no key at this line: it is skipped alone and belongs to no
        // record, so a merge by records does not carry it over.
        if (count < 0) {
            ++i;
            continue;
        }
        const QString key = lines.at(i).toLower();
        const qsizetype end = qMin<qsizetype>(lines.size(), i + 1 + count);
        if (!r.lines.contains(key)) r.order << key;
        r.lines.insert(key, lines.mid(i, end - i));
        r.keyText.insert(key, lines.at(i));
        // With 10 lines, a key at index 8 and a count of 3, end is 10 and lacking is 8 + 1 + 3 -
        // 10 = 2. Only a record that runs into the end of the lines can lack some.
        const qsizetype lacking = i + 1 + count - end;
        if (lacking > 0) r.lacking.insert(key, lacking);
        else r.lacking.remove(key);
        // Jumps over the value lines, so a value that reads like a key is not taken for one.
        i = end;
    }
    return r;
}

platform::UserFileRead readFile(const QString& path, qint64 maxBytes) {
    return platform::ReadUserFile(path, maxBytes, KV7_TEXT("SettingsFile.kLargest", "the largest settings file"));
}

}  // namespace

// ---------------------------------------------------------------------------

SettingsFile::Decoded SettingsFile::Decode(const QByteArray& bytes) {
    // The bytes are split before they are decoded, so each line finds its own encoding and one bad
    // line does not spoil the others. That works for Shift-JIS too, as the second byte of its
    // characters is never CR or LF.
    Decoded d;
    qsizetype start = 0;
    auto take = [&](qsizetype end) {
        const QByteArray raw = bytes.mid(start, end - start);
        // A new stateless decoder for each line: a character cut off at the end of the line counts
        // as an error instead of waiting for more bytes.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(raw);
        if (utf8.hasError()) {
            const platform::DecodeResult sjis = platform::TextEncoding::fromShiftJis(raw);
            if (sjis.ok) {
                text = sjis.text;
                // The line is not appended yet, so the present size is its zero-based index;
                // linesText adds the 1.
                d.shiftJisLines << d.lines.size();
            } else {
                // Byte for byte: no replacement character can be written back.
                text = QString::fromLatin1(raw);
                d.foreignLines << d.lines.size();
            }
        }
        d.lines << text;
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n') continue;
        take(i);
        // CR LF is one line end; without this step the LF would add an empty line and shift each
        // value after it.
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') ++i;
        start = i + 1;
    }
    // Every writer ends each line: text after the last line end is a line
    // cut off, and its value is not taken.
    if (start < bytes.size()) d.cutLastLine = true;
    return d;
}

QStringList SettingsFile::DecodeProblems(const Decoded& d) {
    QStringList out;
    if (d.cutLastLine)
        out << KV7_TEXT("SettingsFile.kCut", "it ends in the middle of line %1, which is not used").arg(d.lines.size() + 1);
    if (!d.shiftJisLines.isEmpty())
        out << KV7_TEXT("SettingsFile.kShiftJis", "%1 not in UTF-8 and read as Shift-JIS").arg(linesText(d.shiftJisLines));
    if (!d.foreignLines.isEmpty())
        out << KV7_TEXT("SettingsFile.kForeign", "%1 in neither UTF-8 nor Shift-JIS").arg(linesText(d.foreignLines));
    return out;
}

// A format without a shape is allowed: such a file gets no record checks, and without a merge
// function of the caller's its own lines win as a whole.
SettingsFile::SettingsFile(Format format) : mFormat(std::move(format)) {}

// The shape of a file in which key lines and value lines alternate: one value follows whatever
// line stands at the key's place.
int SettingsFile::PairShape(const QStringList&, qsizetype) { return 1; }

// The same path keeps all state. Another path forgets it, as a base taken from the old file would
// make the next merge compare unrelated settings, and notices already told were about the old
// file.
void SettingsFile::setPath(const QString& path) {
    if (path == mPath) return;
    mPath = path;
    mState = State::Unread;
    mSeen = OnDisk{};
    mSeenBytes.clear();
    mHaveBytes = false;
    mBase.clear();
    mToldAbout.clear();
    mToldFailure.clear();
    mToldNotSaved = false;
}

// A quick comparison by stamp. A rewrite of equal size within the clock's resolution passes as the
// same, which is why write also compares the bytes.
bool SettingsFile::OnDisk::sameAs(const OnDisk& o) const {
    return exists == o.exists && regular == o.regular && size == o.size && modified == o.modified;
}

SettingsFile::OnDisk SettingsFile::look(const QString& path) {
    QFileInfo info(path);
    OnDisk d;
    // exists() follows a link and is false when its target is missing; the second test makes such
    // a link count as something in the file's place.
    d.exists = info.exists() || info.isSymLink();
    if (!d.exists) return d;
    d.regular = info.isFile();
    d.size = info.size();
    d.modified = info.lastModified();
    return d;
}

// Reads and decodes without touching the object's state, so write can examine another copy's file
// before it decides what to do. When the read fails, ok stays false and failure holds the reason.
SettingsFile::Loaded SettingsFile::load() const {
    Loaded l;
    platform::UserFileRead read = readFile(mPath, mFormat.maxBytes);
    if (!read.ok()) {
        l.failure = read.error;
        return l;
    }
    l.bytes = std::move(read.bytes);
    l.ok = true;
    l.decoded = Decode(l.bytes);
    l.problems = DecodeProblems(l.decoded);
    return l;
}

// Looks for records cut short by the end of the file, and for keys that the program would write
// but the file lacks. writerLines serves only as the list of expected keys; keys that the program
// does not know are not reported.
QStringList SettingsFile::shapeProblems(const QStringList& fileLines, const QStringList& writerLines) const {
    if (!mFormat.shape) return {};
    QStringList out;
    const Records file = recordsOf(fileLines, mFormat.shape);
    for (const QString& key : file.order) {
        const qsizetype lacking = file.lacking.value(key);
        if (lacking > 0)
            out << KV7_TEXT("SettingsFile.kShortRecord", "the setting \"%1\" lacks %2 of its lines")
                       .arg(file.keyText.value(key))
                       .arg(lacking);
    }
    QStringList missing;
    const Records writer = recordsOf(writerLines, mFormat.shape);
    for (const QString& key : writer.order)
        if (!file.lines.contains(key)) missing << writer.keyText.value(key);
    if (missing.size() == 1)
        out << KV7_TEXT("SettingsFile.kMissingOne", "the setting %1 is missing").arg(quotedList(missing));
    else if (!missing.isEmpty())
        out << KV7_TEXT("SettingsFile.kMissing", "the settings %1 are missing").arg(quotedList(missing));
    return out;
}

// Three-way merge by record: base is what both copies started from, mine is this copy's memory and
// theirs is the file as it now stands. Where both changed the same value, this copy's wins.
QStringList SettingsFile::mergeRecords(const QStringList& base, const QStringList& mine,
                                       const QStringList& theirs) const {
    if (!mFormat.shape) return mine;
    const Records b = recordsOf(base, mFormat.shape);
    const Records m = recordsOf(mine, mFormat.shape);
    const Records t = recordsOf(theirs, mFormat.shape);
    QStringList out;
    for (const QString& key : m.order) {
        const QStringList& own = m.lines[key];
        const auto was = b.lines.constFind(key);
        const auto other = t.lines.constFind(key);
        if (was != b.lines.constEnd() && *was == own) {
            // Not changed here: as the other copy left it (or without it).
            if (other != t.lines.constEnd()) out << *other;
            continue;
        }
        // Values can be paired by position only when all three records have the same length. Base
        // 10, 20 with own 10, 25 and other 12, 20 gives 12, 25.
        if (was != b.lines.constEnd() && other != t.lines.constEnd() && was->size() == own.size() &&
            other->size() == own.size()) {
            // Value by value: this copy's changes over the other copy's file.
            for (qsizetype j = 0; j < own.size(); ++j) out << (own.at(j) != was->at(j) ? own.at(j) : other->at(j));
            continue;
        }
        // A record that is new here, gone from the other file or of another length cannot be
        // paired, so this copy's is taken whole.
        out << own;
    }
    // What only the other copy holds, unless this copy dropped it.
    for (const QString& key : t.order)
        if (!m.lines.contains(key) && !b.lines.contains(key)) out << t.lines[key];
    return out;
}

// True means that the file's lines were applied, even if some were damaged. False means no path,
// no file or a failed read, and the values stay as they were.
bool SettingsFile::read(const SettingsValues& values) {
    if (mPath.isEmpty()) return false;
    // The stamp is taken before the bytes are read: a change in between then shows up as a
    // difference at the next write.
    const OnDisk now = look(mPath);
    mSeen = now;
    mSeenBytes.clear();
    mHaveBytes = false;
    if (!now.exists) {
        mState = State::Absent;
        mBase = values.lines();
        return false;
    }
    const Loaded loaded = load();
    if (!loaded.ok) {
        // A file that cannot be read counts as damaged, so the next write moves it aside instead
        // of replacing it.
        mState = State::Damaged;
        mBase = values.lines();
        tellNotRead(loaded.failure);
        return false;
    }
    SettingsNotes notes;
    values.apply(loaded.decoded.lines, notes);
    // The base is what memory would write after the read, not the file's raw lines; a value that
    // is merely spelled differently in the file then does not pass for a change made here.
    mBase = values.lines();
    mSeenBytes = loaded.bytes;
    mHaveBytes = true;
    const QStringList problems = loaded.problems + shapeProblems(loaded.decoded.lines, mBase) + notes;
    mState = problems.isEmpty() ? State::Clean : State::Damaged;
    // The same damaged content is told once, however often it is read.
    if (!problems.isEmpty() && mToldAbout != loaded.bytes) {
        mToldAbout = loaded.bytes;
        tellDamaged(problems);
    }
    return true;
}

// Decides in order: whether the file may be touched, whether it changed since it was last seen,
// whether its changes can be merged, and whether it must be kept aside first. The merge may also
// alter the settings in memory.
bool SettingsFile::write(const SettingsValues& values) {
    if (mPath.isEmpty()) return false;
    QStringList mine = values.lines();
    const OnDisk now = look(mPath);
    if (mState == State::Unread) {
        // Never read in this run: a file that is there may hold the
        // user's values while memory holds the defaults.
        if (now.exists) return false;
        return save(mine);
    }
    bool changed = !now.sameAs(mSeen);
    // An equal stamp does not prove equal content, so the bytes are compared as well. A failed
    // read counts as a change and is sorted out by load below.
    if (!changed && now.regular && mHaveBytes) {
        const platform::UserFileRead read = readFile(mPath, mFormat.maxBytes);
        changed = !read.ok() || read.bytes != mSeenBytes;
    }
    if (changed) {
        if (!now.exists) {
            mState = State::Clean;  // gone meanwhile: nothing left to keep
        } else {
            const Loaded theirs = load();
            const QStringList problems =
                theirs.ok ? theirs.problems + shapeProblems(theirs.decoded.lines, mine) : QStringList{theirs.failure};
            if (problems.isEmpty()) {
                const QStringList merged = values.merge ? values.merge(mBase, mine, theirs.decoded.lines)
                                                        : mergeRecords(mBase, mine, theirs.decoded.lines);
                SettingsNotes notes;
                // Memory takes over the other copy's changes, too; otherwise the next write would
                // see the old values as changes made here and undo them.
                values.apply(merged, notes);
                mine = values.lines();
                mState = State::Clean;
            } else {
                // A damaged file is not merged: this copy's lines are saved as they are, after the
                // file has been moved aside below.
                mState = State::Damaged;
            }
        }
    }
    if (mState == State::Damaged && now.exists) {
        QString aside, why;
        // The move comes before the save, because the save would replace the damaged file and lose
        // what it holds.
        if (!putAside(&aside, &why)) {
            tellNotSaved(why);
            return false;
        }
        if (!save(mine)) {
            // The damaged file stays where the notice said it stays, and
            // is kept aside at the next save that can be made.
            QFile::rename(aside, mPath);
            // mState is still Damaged, as only a successful save clears it, so the next write
            // tries both steps again.
            return false;
        }
        platform::Log::SetLog(KV7_TEXT("SettingsFile.kKeptAside",
                                       "The settings file %1 was saved anew; the damaged one is kept as %2.")
                                  .arg(QDir::toNativeSeparators(mPath), QDir::toNativeSeparators(aside)));
        return true;
    }
    return save(mine);
}

// Sets aside on success and why on failure, leaving the other untouched.
bool SettingsFile::putAside(QString* aside, QString* why) const {
    if (!QFileInfo(mPath).isFile() && !QFileInfo(mPath).isSymLink()) {
        *why = QFileInfo(mPath).isDir() ? KV7_TEXT("SettingsFile.kFolder", "a folder stands in its place")
                                        : KV7_TEXT("SettingsFile.kNotAFile", "it is not a regular file");
        return false;
    }
    // An older damaged file stays too: each gets a name of its own.
    QString target = mPath + QStringLiteral(".damaged");
    // Tries ".damaged", then ".damaged.2", ".damaged.3" and so on. The link test is needed because
    // exists() is false for a link whose target is missing.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = mPath + QStringLiteral(".damaged.%1").arg(n);
    QFile file(mPath);
    if (!file.rename(target)) {
        *why = KV7_TEXT("SettingsFile.kNotKeptAside", "the damaged file could not be kept as %1: %2")
                   .arg(QDir::toNativeSeparators(target), file.errorString());
        return false;
    }
    *aside = target;
    return true;
}

// Ends every line with LF, the last one included, since Decode drops a last line without its end.
bool SettingsFile::save(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& l : lines) {
        bytes += l.toUtf8();
        bytes += '\n';
    }
    QString why;
    if (!platform::SaveFileAtomically(mPath, bytes, &why)) {
        tellNotSaved(why);
        return false;
    }
    // What was just written becomes the new reference; without this the next write would take this
    // save for another copy's change. Clearing the told marks lets a later failure or damage be
    // reported again.
    mSeen = look(mPath);
    mSeenBytes = bytes;
    mHaveBytes = true;
    mBase = lines;
    mState = State::Clean;
    mToldNotSaved = false;
    mToldAbout.clear();
    mToldFailure.clear();
    return true;
}

void SettingsFile::tellNotRead(const QString& why) {
    // `why` is the reader's sentence: it names the file and the reason.
    if (why == mToldFailure) return;
    // Repeats are dropped only while the reason stays the same; a new reason is told.
    mToldFailure = why;
    platform::Log::SetLog(why + QLatin1Char(' ') +
                          KV7_TEXT("SettingsFile.kNotReadKept", "The default settings are used; the file is kept."));
}

void SettingsFile::tellDamaged(const QStringList& problems) const {
    const QString kept =
        mFormat.savedHere
            ? KV7_TEXT("SettingsFile.kKeptUntilSaved",
                       "The file stays as it is; when the settings are next saved, it is kept beside them as %1.")
                  .arg(QFileInfo(mPath).fileName() + QStringLiteral(".damaged"))
            : KV7_TEXT("SettingsFile.kKeptAsItIs", "The file stays as it is.");
    platform::Log::SetLog(KV7_TEXT("SettingsFile.kDamaged",
                                   "The settings file %1 is damaged: %2. What could be read is used, the rest "
                                   "keeps its defaults. %3")
                              .arg(QDir::toNativeSeparators(mPath), problems.join(QStringLiteral("; ")), kept));
}

void SettingsFile::tellNotSaved(const QString& why) {
    // One line for a file that fails at every save of the run, and none at
    // all once start-up told that no setting can be kept.
    if (mToldNotSaved || SettingsHomeUnwritable()) return;
    mToldNotSaved = true;
    platform::Log::SetLog(KV7_TEXT("SettingsFile.kNotSaved",
                                   "The settings file %1 could not be saved (%2). The settings stay in use until "
                                   "the program ends; the file keeps what was saved before.")
                              .arg(QDir::toNativeSeparators(mPath), why));
}

// ---------------------------------------------------------------------------

bool CheckSettingsHome() {
    Home& h = home();
    // Starts afresh, so a repeated check does not keep an earlier failure.
    h = Home{};
    h.checked = true;
    using platform::SpecialFolders;
    QString folder = GetTaviskPreferFolder();
    QString why;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        // The folder name is rebuilt only for the message. It stays empty when the system names
        // neither a preferences nor a documents folder.
        QString base = SpecialFolders::path(SpecialFolders::Preferences);
        if (base.isEmpty()) base = SpecialFolders::path(SpecialFolders::Documents);
        folder = base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("Tavisk Utilities"));
        why = KV7_TEXT("SettingsFile.kCannotMake", "it cannot be made");
    } else {
        // Creating a file is the real test, as permission flags do not always tell whether a
        // folder can be written. The probe is deleted when it goes out of scope.
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kv7-write-check-XXXXXX")));
        if (probe.open()) return true;
        why = probe.errorString();
    }
    h.unwritable = true;
    platform::Log::SetLog(KV7_TEXT("SettingsFile.kNoSettingKept",
                                   "No setting can be kept: the settings folder %1 cannot be written (%2). The "
                                   "program uses the settings it finds there, or the defaults, and changes last "
                                   "until it quits.")
                              .arg(QDir::toNativeSeparators(folder), why));
    return false;
}

// False until a check has run, so tellNotSaved still reports a failed save when start-up has told
// nothing.
bool SettingsHomeUnwritable() { return home().checked && home().unwritable; }

void ForgetSettingsHome() { home() = Home{}; }

}  // namespace dazaRorirUtil
