/*
 * Turns numbers, names and text into small byte or text forms and back, and finds the settings
 * folders. The byte builders depend only on their arguments, except that the program header also
 * takes the current time. Word lists are one long string with marks around each word: MakeCmdAll()
 * builds one, SetCmdAll() stores it in gCmdAll, and InWordList() searches whichever list it is
 * given.
 */
#include "app/core/dazaRorirUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/core/TextUtilModule.h"
#include "platform/Clock.h"
#include "platform/SpecialFolders.h"
#include "platform/TextEncoding.h"
#include "platform/UiSink.h"

namespace dazaRorirUtil {

QString gCmdAll;

namespace {
// Lowest byte first: 0x1234 in two bytes gives 34 12. The unsigned copy keeps the shifts plain for
// negative values, so -2 gives FE FF. The count must not exceed 4, since a shift by 32 bits or
// more is undefined.
QByteArray littleEndian(int value, int count) {
    const auto u = static_cast<quint32>(value);
    QByteArray out(count, '\0');
    for (int i = 0; i < count; ++i) out[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return out;
}
}  // namespace

QByteArray IntTo2Chr(int value) { return littleEndian(value, 2); }
QByteArray IntTo3Chr(int value) { return littleEndian(value, 3); }
QByteArray IntTo4Chr(int value) { return littleEndian(value, 4); }

QByteArray rbVChr(int value) {
    char bytes[3];
    // WriteVChr() fills the buffer and returns the length before the array copies from it; three
    // bytes hold the longest form.
    return QByteArray(bytes, WriteVChr(value, bytes));
}

// Needs room for three bytes at `to` and returns how many it used. The first byte tells the form:
// 0 gives 10, 1 gives 11, 200 gives 12 C8, and 300 (0x012C) gives 13 2C 01, all in hexadecimal.
int WriteVChr(int value, char* to) {
    const auto u = static_cast<quint32>(value);
    if (value == 0 || value == 1) {
        to[0] = static_cast<char>(0x10 + value);
        return 1;
    }
    if (value < 256) {
        to[0] = '\x12';
        to[1] = static_cast<char>(u & 0xFF);
        return 2;
    }
    to[0] = '\x13';
    to[1] = static_cast<char>(u & 0xFF);
    to[2] = static_cast<char>((u >> 8) & 0xFF);
    return 3;
}

// Takes the text after the first start mark, up to the end mark or the next start mark, whichever
// comes first: "a[ b ]c" gives "b". Without a start mark the result is empty.
QString BetweenChr(const QString& text, const QString& startMark, const QString& endMark) {
    const QStringList pieces = text.split(startMark);
    const QString second = pieces.size() > 1 ? pieces.at(1) : QString();
    const QString first = endMark.isEmpty() ? second : second.split(endMark).first();
    return first.trimmed();
}

// Only the digits are put in upper case, not the x: byte 0x41 gives "A" and byte 0x0A gives
// "\x0A", quotes included.
QString EtxByteText(unsigned char byte) {
    const QString c = (byte >= 0x20 && byte <= 0x7E)
                          ? QString(QChar(char16_t(byte)))
                          : QStringLiteral("\\x") + QStringLiteral("%1").arg(int(byte), 2, 16, QLatin1Char('0')).toUpper();
    return QLatin1Char('"') + c + QLatin1Char('"');
}

bool CheckRoboFunc(const QString& text, const QString& word) {
    return text.left(word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The position counts from 1, and anything lower is taken as 1. Bytes are overwritten, not
// inserted: "ABCDE" with "xy" at 2 gives "AxyDE". The result grows when the new bytes run past the
// end, and a position beyond the end appends them without padding.
QByteArray ReplaceAtB(const QByteArray& data, int position, const QByteArray& bytes) {
    const int pos = qMax(1, position);
    QByteArray out = data.left(pos - 1);
    out += bytes;
    const qsizetype rest = pos - 1 + bytes.size();
    if (rest < data.size()) out += data.mid(rest);
    return out;
}

bool IsQuoted(const QString& text) {
    return !text.isEmpty() && text.front() == QLatin1Char('"') && text.back() == QLatin1Char('"');
}
bool IsQuoted(const QByteArray& text) { return !text.isEmpty() && text.front() == '"' && text.back() == '"'; }

// Pads to two digits but never cuts: 10 gives "0A" and 300 gives "12C".
QString FormatHex(int value) {
    QString s = QString::number(static_cast<uint>(value), 16).toUpper();
    return s.size() < 2 ? QStringLiteral("0") + s : s;
}

QString HexStr(const QByteArray& data) {
    static const char digits[] = "0123456789ABCDEF";
    // Written in place: the module terminal turns every received packet into this text.
    QString out(data.size() * 2, Qt::Uninitialized);
    QChar* p = out.data();
    for (char c : data) {
        // A plain char may be signed, and a byte such as 0xF0 would then give a negative index
        // into the digits.
        const auto u = static_cast<unsigned char>(c);
        *p++ = QLatin1Char(digits[u >> 4]);
        *p++ = QLatin1Char(digits[u & 0xF]);
    }
    return out;
}

QByteArray HexStrToAscStr(const QString& hexText) {
    // Every blank and line end goes, a tab among them: one left in would
    // pair with a digit and shift every byte after it.
    QString t;
    for (const QChar c : hexText)
        if (!c.isSpace()) t += c;
    QByteArray out;
    // Each pair is read as a hexadecimal number as far as its digits go
    // ("1G" is 1, "G1" is 0).
    auto digit = [](QChar c) {
        const int v = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        return c.unicode() < 128 ? v : -1;
    };
    // The step is two even when a pair breaks off at a non-digit, so the following pairs stay
    // aligned. A single digit left at the end makes a byte of its own: "414" gives the bytes 41
    // and 04.
    for (qsizetype i = 0; i < t.size(); i += 2) {
        int v = 0;
        for (qsizetype k = i; k < qMin(i + 2, t.size()); ++k) {
            const int d = digit(t.at(k));
            if (d < 0) break;
            v = v * 16 + d;
        }
        out.append(static_cast<char>(v));
    }
    return out;
}

// The count is in units, not bytes: 3 of a two-byte unit give six bytes. An empty unit stands for
// one zero byte.
QByteArray NewString(int count, const QByteArray& unit) {
    const QByteArray u = unit.isEmpty() ? QByteArray(1, '\0') : unit;
    return count <= 0 ? QByteArray() : u.repeated(count);
}

QByteArray ProgramInfoName(const QString& name) {
    // Keep whole characters only: a multi-byte character that does not fit in
    // the 8 bytes is left out instead of being stored half.
    QByteArray bytes;
    // A surrogate pair is taken as one character, since neither half has a UTF-8 form alone. With
    // characters of three bytes, two fit (6 bytes), the third would make 9 and ends the loop, and
    // two fill bytes follow.
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype len = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QByteArray ch = name.mid(i, len).toUtf8();
        if (bytes.size() + ch.size() > 8) break;
        bytes += ch;
        i += len;
    }
    while (bytes.size() < 8) bytes.append('\x14');
    return bytes;
}

QByteArray Header_PROGRAMINFO(const QByteArray& data, const QString& name) {
    // The data counts only for its size; the result holds the header alone, or nothing when the
    // total is over the limit.
    const qsizetype total = kProgramInfoSize + data.size();
    if (total > kMaxTransmitBlock) return {};
    QByteArray out = ProgramInfoName(name);
    // The clock is read once, so date and time belong together even at midnight.
    const QDateTime now = platform::Clock::now();
    const QDate d = now.date();
    const QTime t = now.time();
    out.append(static_cast<char>((d.year() - 2000) & 0xFF));
    out.append(static_cast<char>(d.month()));
    out.append(static_cast<char>(d.day()));
    out.append(static_cast<char>(t.hour()));
    out.append(static_cast<char>(t.minute()));
    out.append(static_cast<char>(t.second()));
    out += IntTo2Chr(static_cast<int>(total));
    return out;
}

QString MakeCmdAll(const QByteArray& resourceBytes) {
    if (resourceBytes.isEmpty()) return {};
    const QString text = TextUtilModule::SJIStoUTF8MacEOL(resourceBytes);
    QString out;
    for (const QString& line : text.split(gEOM)) {
        // Only the part before the first tab is the word; a line without a tab is taken whole.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        out += QStringLiteral("<--") + (tab < 0 ? line : line.left(tab)) + QStringLiteral("-->");
    }
    return out;
}

void SetCmdAll() {
    QFile f(platform::SpecialFolders::resource(QStringLiteral("DazaRorirCmdList.txt")));
    if (!f.open(QIODevice::ReadOnly)) {
        // A failed load empties the list, so no words of an earlier load remain.
        gCmdAll.clear();
        return;
    }
    gCmdAll = MakeCmdAll(f.readAll());
}

bool InWordList(const QString& list, const QString& word) {
    // Searching with the marks on finds whole words only: "IN" does not match "<--INKEY-->".
    return list.contains(QStringLiteral("<--") + word + QStringLiteral("-->"), Qt::CaseInsensitive);
}

QString GetTaviskPreferFolder() {
    using platform::SpecialFolders;
    QString base = SpecialFolders::path(SpecialFolders::Preferences);
    if (base.isEmpty()) base = SpecialFolders::path(SpecialFolders::Documents);
    if (base.isEmpty()) return {};
    QDir dir(base);
    if (!dir.exists() && !QDir().mkpath(base)) return {};
    // The result is not checked here, so the path returned may name no folder;
    // GetTaviskSubFolder() tests for that itself.
    dir.mkpath(QStringLiteral("Tavisk Utilities"));
    return dir.filePath(QStringLiteral("Tavisk Utilities"));
}

QString GetTaviskSubFolder(const QString& name) {
    const QString base = GetTaviskPreferFolder();
    if (base.isEmpty() || !QFileInfo(base).isDir()) return {};
    QDir dir(base);
    if (!dir.exists(name) && !dir.mkdir(name)) return {};
    // exists() is also true for a plain file of that name, hence the folder test at the end.
    const QString path = dir.filePath(name);
    return QFileInfo(path).isDir() ? path : QString();
}

int MsgDlg(int icon, const QString& actionCaption, const QString& cancelCaption, const QString& alternateCaption,
           const QString& message, const QString& explanation, const QString& title) {
    platform::MessageRequest r;
    r.icon = icon;
    r.actionCaption = actionCaption;
    r.cancelCaption = cancelCaption;
    r.alternateCaption = alternateCaption;
    r.message = message;
    r.explanation = explanation;
    r.title = title;
    const int answer = platform::UiSink::current().message(r);
    // Every answer other than 1 or 2 becomes 0, so callers have three cases to handle.
    return answer == 1 || answer == 2 ? answer : 0;
}

QString ToUTF8(const QByteArray& text) { return platform::TextEncoding::decodeGuessing(text); }

}  // namespace dazaRorirUtil
