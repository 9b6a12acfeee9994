/*
 * Splits a menu text into the characters a user reads and the place of its key mark, and builds
 * marked texts back from the two. WithUniqueMnemonics lets texts claim their own keys in one
 * round, then finds keys for the rest in a second. Keys are compared in upper case, and nothing is
 * kept between calls except constants.
 */
#include "app/core/MenuMnemonics.h"

#include <QRegularExpression>
#include <QSet>

namespace dazaRorirUtil {

namespace {

// A key given after the text, as Japanese menus write it: "開く(&O)...".
const QRegularExpression& writtenAfter() {
    static const QRegularExpression re(QStringLiteral("\\s*\\(&([^&])\\)"));
    return re;
}

// The characters a user reads, and where the mnemonic mark stood (-1: none).
struct Decoded {
    QString plain;
    int mnemonic = -1;
};

// The mark's place counts in the plain text: "Save &As" gives "Save As" and 5. The first mark
// wins, "&&" becomes one "&", and a lone "&" at the end is dropped.
Decoded decode(const QString& text) {
    Decoded d;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text.at(i) != QLatin1Char('&') && d.mnemonic < 0) d.mnemonic = int(d.plain.size());
            d.plain += text.at(i);
            continue;
        }
        if (c != QLatin1Char('&')) d.plain += c;
    }
    return d;
}

// Only keys a user can type on any keyboard: ASCII letters and digits.
bool typeable(QChar c) {
    return c.unicode() < 128 && c.isLetterOrNumber();
}

QString encode(const QString& plain, int mnemonic) {
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (i == mnemonic) out += QLatin1Char('&');
        out += plain.at(i) == QLatin1Char('&') ? QStringLiteral("&&") : QString(plain.at(i));
    }
    return out;
}

QString keyAfterPlain(const QString& plain, QChar key) {
    // Before a closing ellipsis, as "Open(&O)..." is written.
    QString body = plain;
    QString tail;
    if (body.endsWith(QLatin1String("..."))) {
        body.chop(3);
        tail = QStringLiteral("...");
    }
    // A space only after an ASCII end: "16" becomes "16 (&A)", while "日本語..." becomes
    // "日本語(&J)...".
    const bool latin = !body.isEmpty() && body.back().unicode() < 128;
    return EscapedForMenu(body) + (latin ? QStringLiteral(" (&") : QStringLiteral("(&")) + key + QLatin1Char(')') +
           tail;
}

}  // namespace

QChar MnemonicOf(const QString& text) {
    const Decoded d = decode(text);
    return d.mnemonic < 0 ? QChar() : d.plain.at(d.mnemonic).toUpper();
}

QString WithoutMnemonic(const QString& text) {
    QString t = text;
    t.remove(writtenAfter());
    return decode(t).plain;
}

QString WithKeyAfter(const QString& text, QChar key) { return keyAfterPlain(decode(text).plain, key); }

QString EscapedForMenu(const QString& text) {
    QString t = text;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QStringList WithUniqueMnemonics(const QStringList& texts) {
    QStringList out = texts;
    QSet<QChar> taken;
    QList<int> pending;
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.at(i).isEmpty()) continue;
        const QChar key = MnemonicOf(texts.at(i));
        // Own keys are claimed before any new one is chosen, so a text without a key cannot take
        // one that a later text brings.
        if (!key.isNull() && !taken.contains(key)) taken.insert(key);
        else pending << i;
    }
    static const QString kSpareKeys = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (int i : pending) {
        QString t = texts.at(i);
        t.remove(writtenAfter());
        const QString plain = decode(t).plain;
        int chosen = -1;
        // Word starts first, then any place: with S and A taken, "Send" finds no free start and
        // becomes "S&end".
        for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
            for (qsizetype k = 0; k < plain.size() && chosen < 0; ++k) {
                const QChar c = plain.at(k);
                const bool wordStart = k == 0 || !plain.at(k - 1).isLetterOrNumber();
                if (typeable(c) && (pass == 1 || wordStart) && !taken.contains(c.toUpper())) chosen = int(k);
            }
        }
        if (chosen >= 0) {
            taken.insert(plain.at(chosen).toUpper());
            out[i] = encode(plain, chosen);
            continue;
        }
        // Reached when the text has no free letter or digit of its own; "日本語" has no typeable
        // character at all.
        for (const QChar key : kSpareKeys) {
            if (taken.contains(key)) continue;
            taken.insert(key);
            out[i] = keyAfterPlain(plain, key);
            break;
        }
    }
    return out;
}

}  // namespace dazaRorirUtil
