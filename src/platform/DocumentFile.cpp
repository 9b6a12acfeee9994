/*
 * Detects whether a document's file changed behind its window, and guards saves with that
 * knowledge. Two records are kept: the file as last read or written, and the disk as the user was
 * last told of it. Each pairs a cheap stat stamp with a content hash, and the file is read only
 * when stamps differ but sizes agree. SaveDocument asks if needed, writes, then renews both
 * records.
 */
#include "platform/DocumentFile.h"

#include "platform/FileIdentity.h"
#include "platform/Localization.h"
#include "platform/SaveFile.h"
#include "platform/UiSink.h"
#include "platform/UserFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace platform {

namespace {
QByteArray hashOf(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }
// Larger than any document a window holds: such a file is another file,
// and is not read to find out.
constexpr qint64 kMaxComparedBytes = 64LL * 1024 * 1024;
}  // namespace

DocumentFile::Stamp DocumentFile::stampOf(const QString& path) {
    Stamp s;
    struct stat st {};
    // Any stat failure, not just a missing file, leaves exists false and so counts as Vanished.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.size = st.st_size;
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.inode = quint64(st.st_ino);
    s.device = quint64(st.st_dev);
    return s;
}

QByteArray DocumentFile::hashOnDisk(const Stamp& now) const {
    // An empty result means "not known"; the hash of an empty file is still 32 bytes long, so the
    // two can't be confused.
    if (!now.exists || now.size > kMaxComparedBytes) return {};
    const UserFileRead read = ReadUserFile(mPath, now.size);
    return read.ok() ? hashOf(read.bytes) : QByteArray();
}

void DocumentFile::remember(const QString& path, const QByteArray& bytes) {
    mPath = path;
    mRead = stampOf(path);
    // The window's own read or write is nothing to report, so both records start equal.
    mTold = mRead;
    mHash = hashOf(bytes);
    mToldHash = mHash;
}

void DocumentFile::forget() { *this = DocumentFile(); }

DocumentFile::State DocumentFile::compare(const Stamp& now) const {
    if (!now.exists) return State::Vanished;
    // A different size proves different content without reading the file.
    if (now.size != mRead.size) return State::Changed;
    if (now == mRead) return State::Unchanged;
    // Another time or another file of the same size: only the content tells.
    const QByteArray hash = hashOnDisk(now);
    // A file that can't be read or is too large to compare counts as Changed, so a save asks
    // rather than overwrites silently.
    return !hash.isEmpty() && hash == mHash ? State::Unchanged : State::Changed;
}

DocumentFile::State DocumentFile::state() const {
    if (mPath.isEmpty()) return State::Unchanged;
    return compare(stampOf(mPath));
}

DocumentFile::State DocumentFile::untoldState() const {
    if (mPath.isEmpty()) return State::Unchanged;
    const Stamp now = stampOf(mPath);
    // This also covers a file that is gone: after noticed() both stamps are the same empty one,
    // and the loss isn't reported twice.
    if (now == mTold) return State::Unchanged;
    // Touched since, or written again with the text the user was told of.
    if (now.exists && now.size == mTold.size && !mToldHash.isEmpty() && hashOnDisk(now) == mToldHash)
        return State::Unchanged;
    // The comparison is with the remembered bytes, not the told ones, so a file put back to its
    // remembered text is Unchanged.
    return compare(now);
}

void DocumentFile::noticed() {
    // mRead and mHash stay as they are, so state() still reports the change after the user has
    // been told.
    mTold = stampOf(mPath);
    mToldHash = hashOnDisk(mTold);
}

SaveOutcome SaveDocument(DocumentFile& doc, const QString& target, const QByteArray& bytes, QString* error) {
    // A vanished file or a different target is written without this question.
    if (SameFile(target, doc.path()) && doc.state() == DocumentFile::State::Changed) {
        MessageRequest ask;
        ask.icon = 1;
        ask.actionCaption = KV7_TEXT("DocumentFile.kOverwrite", "Overwrite");
        ask.cancelCaption = KV7_TEXT("DocumentFile.kKeepFile", "Keep the File");
        ask.message = KV7_TEXT("DocumentFile.kChangedOnDisk", "\"%1\" was changed by another program since this window read it.")
                          .arg(QFileInfo(target).fileName());
        ask.explanation = QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()) + QLatin1Char('\n') +
                          KV7_TEXT("DocumentFile.kOverwriteOrKeep",
                                   "Overwrite replaces that change with this window's text. Keep the File writes "
                                   "nothing: the file stays as the other program left it, and the window stays unsaved.");
        ask.title = KV7_TEXT("DocumentFile.kSaveTitle", "Save");
        // The question itself tells the user, so untoldState() won't repeat it whatever the
        // answer. After Keep the File, the next save asks again.
        doc.noticed();
        if (UiSink::current().message(ask) != 1) return SaveOutcome::Kept;
    }
    if (!SaveFileAtomically(target, bytes, error)) return SaveOutcome::Failed;
    // Reached only after a successful write; a failed one leaves the old records for the next
    // comparison.
    doc.remember(target, bytes);
    return SaveOutcome::Saved;
}

}  // namespace platform
