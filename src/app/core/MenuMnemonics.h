#pragma once
// Mnemonics of menu texts ("&File", "ファイル(&F)"): the one rule every menu
// of every window follows, so each title and item is reached by its key
// (Alt with the key on a bar, the key alone in an open menu). The menu bar
// applies it to all its menus, entries made at run time included; other
// users of a menu text (a help tag, a dialog's title) take it without marks.
#include <QChar>
#include <QString>
#include <QStringList>

namespace dazaRorirUtil {

// The key of a text's mnemonic, in upper case; null when it has none.
// "&&" is an ampersand shown as itself, no mnemonic.
QChar MnemonicOf(const QString& text);

// The text as it reads outside a menu: the marks dropped, "&&" read as
// "&", and a key written after the text, as translations do ("(&F)"),
// left out.
QString WithoutMnemonic(const QString& text);

// A text that is no menu text (a window's title, a file's path) as a menu
// text: every "&" shown as itself.
QString EscapedForMenu(const QString& text);

// The text with `key` as its mnemonic written after it, as translations
// write the key of a word that lacks its letter ("ファイル(&F)").
QString WithKeyAfter(const QString& text, QChar key);

// One menu's texts, separators left out, each with a mnemonic no other
// text of the menu uses. A text keeps its own mnemonic unless an earlier
// text took that key; a text without one, or whose key was taken, gets the
// first free letter or digit of its words' starts, else of the rest, else a
// free letter written after it ("16 (&A)", "日本語(&J)"). Empty texts stay
// as they are.
QStringList WithUniqueMnemonics(const QStringList& texts);

}  // namespace dazaRorirUtil
