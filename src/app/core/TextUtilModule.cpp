#include "app/core/TextUtilModule.h"

#include "platform/TextEncoding.h"

namespace TextUtilModule {

const QString gColorCmd = QStringLiteral(
    "<--DIM--><--AS--><--CONST--><--BYTE--><--INTEGER--><--ON--><--AUTO--><--GOTO--><--GOSUB-->"
    "<--RETURN--><--FILL--><--END--><--STOP--><--RUN--><--WAIT--><--DELAY--><--IN--><--OUT--><-"
    "-BYTEIN--><--BYTEOUT--><--STATE--><--PULSE--><--TOGGLE--><--KEYIN--><--PEEK--><--POKE--><-"
    "-ROMPEEK--><--ROMPOKE--><--LCDINIT--><--CLS--><--LOCATE--><--PRINT--><--FORMAT--><--CSON--"
    "><--CSOFF--><--CONT--><--DEC--><--HEX--><--BIN--><--AND--><--OR--><--MOD--><--XOR--><--+--"
    "><-----><--*--><--/--><--=--><--%--><--ZERO--><--MOTOR--><--MOTOROFF--><--MOVE--><--SPEED-"
    "-><--DIR--><--PTP--><--SERVO--><--PWM--><--HIGHSPEED--><--MOVEPOS--><--POS--><--FPWM--><--"
    "MOVE24--><--INIT--><--MOTORIN--><--AIMOTOR--><--AIMOTOROFF--><--AIMOTORIN--><--SETON--><--"
    "SETOFF--><--ALLON--><--ALLOFF--><--GETMOTORSET--><--G6A--><--G6B--><--G6C--><--G6D--><--G6"
    "E--><--G8A--><--G8B--><--G8C--><--G8D--><--G12--><--G16--><--G24--><--G32--><--AD--><--REM"
    "OCON--><--SONAR--><--RCIN--><--GYRODIR--><--GYROSET--><--GYROSENSE--><--MUSIC--><--TEMPO--"
    "><--ERX--><--ETX--><--RND-->");
const QString gColorIFFOR = QStringLiteral(
    "<--IF--><--THEN--><--ELSE--><--ELSEIF--><--ENDIF--><--FOR--><--TO--><--NEXT-->");
const QString gColor2000 = QStringLiteral(
    "<--BREAK--><--INKEY--><--ACCEL--><--FASTSERVO--><--BEEP--><--SOUND--><--PLAY--><--RX--><--"
    "TX--><--MINIIN--><--MINIOUT-->");

QStringList gFontList;
QStringList gFontProp;

QStringList WordsOf(const QString& list) {
    QStringList words;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = list.indexOf(QStringLiteral("<--"), pos);
        if (open < 0) break;
        // a word may itself be "-" (stored "<----->"), so look for the closing
        // mark from the first character of the word on
        const qsizetype close = list.indexOf(QStringLiteral("-->"), open + 4);
        if (close < 0) break;
        words << list.mid(open + 3, close - open - 3);
        pos = close + 3;
    }
    return words;
}

void SetFontList(const QStringList& families, const std::function<double(const QString&, const QString&)>& widthOf) {
    QStringList proportional{QStringLiteral("-")};
    gFontProp.clear();
    gFontList = QStringList{QStringLiteral("System"), QStringLiteral("-")};
    for (const QString& name : families) {
        if (widthOf(name, QStringLiteral("iiiiiiiiii")) == widthOf(name, QStringLiteral("MMMMMMMMMM"))) {
            gFontList << name;
            gFontProp << name;
        } else {
            proportional << name;
        }
    }
    gFontList << proportional;
}

namespace {
// CR LF, CR and LF each become one `eol`; the same walk serves text and bytes.
template <typename Text>
Text normalizeLineEnds(const Text& text, const Text& eol) {
    // A whole source goes through here on every load: the runs between line
    // ends are copied whole, and a text already ending its lines in `eol` alone
    // comes back shared.
    const qsizetype n = text.size();
    const bool eolIsCr = eol.size() == 1 && eol.at(0) == '\r';
    if (eolIsCr && !text.contains('\n')) return text;
    qsizetype i = 0;
    Text out;
    out.reserve(n + n / 16);
    qsizetype run = 0;  // first character not yet copied
    for (; i < n; ++i) {
        const auto c = text.at(i);
        if (c != '\r' && c != '\n') continue;
        out.append(text.constData() + run, i - run);
        out += eol;
        if (c == '\r' && i + 1 < n && text.at(i + 1) == '\n') ++i;
        run = i + 1;
    }
    out.append(text.constData() + run, n - run);
    return out;
}
}  // namespace

QString NormalizeLineEnds(const QString& text, const QString& eol) { return normalizeLineEnds(text, eol); }
QByteArray NormalizeLineEnds(const QByteArray& text, const QByteArray& eol) { return normalizeLineEnds(text, eol); }

FileText SJISFileToText(const QByteArray& bytes) {
    // Shift-JIS trail bytes never take the values CR (0x0D) or LF (0x0A), so
    // line ends can be replaced on the bytes before decoding.
    const platform::DecodeResult d = platform::TextEncoding::fromShiftJis(NormalizeLineEnds(bytes, "\r"));
    FileText r;
    r.text = d.text;
    r.ok = d.ok;
    r.badOffset = d.badOffset;
    return r;
}

FileBytes UTF8toSJISWinEOL(const QString& text) {
    const platform::EncodeResult e = platform::TextEncoding::toShiftJis(NormalizeLineEnds(text, QStringLiteral("\r\n")));
    FileBytes r;
    r.ok = e.ok;
    r.bytes = e.bytes;
    r.badChars = e.badChars;
    r.badIndex = e.badIndex;
    return r;
}

}  // namespace TextUtilModule
