#pragma once
// The file a document window holds, as the window last read or wrote it.
// Every save of a document the user opened passes SaveDocument, which asks
// before it writes over a file that another program changed meanwhile (an
// editor, a git pull); a window coming to the front asks state() to tell
// the user of such a change, or of a file that is gone.
#include <QByteArray>
#include <QString>

namespace platform {

class DocumentFile {
public:
    enum class State { Unchanged, Changed, Vanished };

    // The window read these bytes from path, or wrote them there.
    void remember(const QString& path, const QByteArray& bytes);
    void forget();
    const QString& path() const { return mPath; }

    // The file on disk against what was remembered: another size, or
    // another time or file whose content differs, is Changed (a touch or
    // a rewrite with the same text is not). Unchanged when nothing is remembered.
    State state() const;
    // The same, but only for a change the user has not yet been told of:
    // once told (noticed()), the same state of the disk is not told again,
    // also after a touch or a rewrite with the text the user was told of.
    State untoldState() const;
    void noticed();

private:
    struct Stamp {
        bool exists = false;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        quint64 device = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);
    State compare(const Stamp& now) const;
    // Of the file's bytes, when it is there as `now` and can be read.
    QByteArray hashOnDisk(const Stamp& now) const;

    QString mPath;
    Stamp mRead;
    QByteArray mHash;      // of the bytes remembered
    Stamp mTold;           // the disk as the user was last told of it
    QByteArray mToldHash;  // of the file's bytes then; empty when there were none to read
};

// What became of a save.
enum class SaveOutcome { Saved, Kept, Failed };

// Writes bytes whole to target (SaveFileAtomically). When target is the
// document's file and another program changed it since the window read or
// wrote it, asks first: Overwrite writes, Keep the File writes nothing and
// gives Kept (the window stays unsaved). Saved remembers the new bytes.
SaveOutcome SaveDocument(DocumentFile& doc, const QString& target, const QByteArray& bytes, QString* error = nullptr);

}  // namespace platform
