#pragma once
// The one path every settings file of the program is read and written
// through (KV7Basic.Pref, KV7Robo3D.prf, KV7Zero.Pref, the remote-control
// settings, KV7Snap.prf, OpenRecent.prf, HelpLinks.Pref, the game-pad
// setting files).
//
// Reading: a file that does not read cleanly (cut in the middle of a line,
// short of the records its format has, text in neither UTF-8 nor Shift-JIS,
// too large, or not readable at all) is told once in the log, naming the
// file and what happens. Text that is not UTF-8 is read as Shift-JIS, the
// encoding earlier releases wrote; a last line without its line end is a
// cut, and its value is not taken (a zero point cut from 93 to 9 would
// otherwise be stored as 9).
// Writing: such a file stays as it is until this program next saves over
// it; that save keeps it beside the new one as NAME.damaged. When another
// copy of the program (a second login on one home) changed the file since
// this copy read or wrote it, it is read again and only the values this
// copy changed are written over it; the values in memory take the rest.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace dazaRorirUtil {

// What a reader cannot leave to the shape of the file: notes such as "the
// page setup on line 12 is not Base64", told with the file's other damage.
using SettingsNotes = QStringList;

// The settings of one file as their owner keeps them.
struct SettingsValues {
    // The lines the writer writes, as the values stand (no line ends).
    std::function<QStringList()> lines;
    // The reader: stores what it finds in the lines.
    std::function<void(const QStringList& lines, SettingsNotes& notes)> apply;
    // For a file that is no list of records (the recent files): how the
    // lines on disk, the lines this copy read and its own lines are joined
    // when another copy wrote the file meanwhile. Empty: record by record.
    std::function<QStringList(const QStringList& base, const QStringList& mine, const QStringList& theirs)> merge;
};

class SettingsFile {
public:
    // How the lines of a file form records: for the line at `at`, the number
    // of value lines that follow it when it is a key line, -1 when it is no
    // key (the readers drop such a line by itself).
    using Shape = std::function<int(const QStringList& lines, qsizetype at)>;
    // Pairs: every other line is a key line, known or not, with one value line.
    static int PairShape(const QStringList& lines, qsizetype at);

    struct Format {
        qint64 maxBytes = 1024 * 1024;
        Shape shape;  // empty: a plain list, no records to check or merge
        bool savedHere = true;  // false: the user's own file, which the program only reads
    };

    explicit SettingsFile(Format format);

    // A new place forgets what was read or written at the old one.
    void setPath(const QString& path);
    const QString& path() const { return mPath; }

    // Reads the file into the values. False when there is no file or none
    // of it could be read (then told once, and the values stay).
    bool read(const SettingsValues& values);
    // Writes the values' lines as described above. A file that is there but
    // that this copy has not read is not replaced (its values may be the
    // user's, the ones in memory the defaults): false, and nothing told.
    // Any other failure is told once per file and run: false.
    bool write(const SettingsValues& values);

    // Whether the last read found the file damaged and it was not saved
    // over since (it is then kept aside at the next write).
    bool damaged() const { return mState == State::Damaged; }

    // The lines of file bytes, ended by CR, LF or CR LF; text that is not
    // UTF-8 is read as Shift-JIS. Without notes: what the readers of
    // document-like settings (the game-pad files) take as they stand.
    struct Decoded {
        QStringList lines;
        bool cutLastLine = false;       // the last line had no line end (left out)
        QList<qsizetype> shiftJisLines;  // 0-based lines read as Shift-JIS
        QList<qsizetype> foreignLines;   // 0-based lines in neither encoding (read byte for byte)
    };
    static Decoded Decode(const QByteArray& bytes);
    // The problems of decoded bytes as the notice words them; empty when clean.
    static QStringList DecodeProblems(const Decoded& decoded);

private:
    enum class State { Unread, Absent, Clean, Damaged };
    struct OnDisk {
        bool exists = false;
        bool regular = false;
        qint64 size = -1;
        QDateTime modified;
        bool sameAs(const OnDisk& other) const;
    };
    struct Loaded {
        bool ok = false;
        QString failure;  // why nothing could be read
        QByteArray bytes;
        Decoded decoded;
        QStringList problems;
    };
    static OnDisk look(const QString& path);
    Loaded load() const;
    QStringList shapeProblems(const QStringList& fileLines, const QStringList& writerLines) const;
    QStringList mergeRecords(const QStringList& base, const QStringList& mine, const QStringList& theirs) const;
    bool putAside(QString* aside, QString* why) const;
    bool save(const QStringList& lines);
    void tellNotRead(const QString& why);
    void tellDamaged(const QStringList& problems) const;
    void tellNotSaved(const QString& why);

    Format mFormat;
    QString mPath;
    State mState = State::Unread;
    OnDisk mSeen;         // the file as this copy read or wrote it last
    QByteArray mSeenBytes;
    bool mHaveBytes = false;  // mSeenBytes is the file's content (it could be read)
    QStringList mBase;    // the values' lines as this copy read or wrote them last
    // What was told already, so that a file read again tells its damage once.
    QByteArray mToldAbout;
    QString mToldFailure;
    bool mToldNotSaved = false;
};

// Whether the program's settings folder ("Tavisk Utilities", which holds
// every settings file) can be written. Start-up checks it before any
// setting is read; when it cannot, that is told once, and the writes of the
// run fail without telling it again.
bool CheckSettingsHome();
bool SettingsHomeUnwritable();
// Forgets the check (a new start, in tests).
void ForgetSettingsHome();

}  // namespace dazaRorirUtil
