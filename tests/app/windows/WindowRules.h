#pragma once
// Rules every window of the program keeps, each a check over one shown
// window: no Japanese text in the English program, the focus in the first
// input field, Escape cancelling a dialog that has a Cancel button. The
// checks return one line per fault, empty when the window keeps the rule.
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace windowrules {

// True when `text` holds a character of the Japanese scripts (kana, kanji,
// full-width forms).
bool HasJapanese(const QString& text);

// Every text of `window` a user can read: its title, the captions, help
// tags, list rows, pop-up entries, field contents and menu items of it and
// its children, hidden ones included (they show in another state). A button
// that shows a Japanese word to be spoken passes when its help tag gives the
// word's meaning in English.
QStringList JapaneseTexts(QWidget* window);

// True when `text` (Japanese in it or not) holds an English word: a word
// with small letters, not a name the program carries in every language
// (KV7Basic, BlueSMiRF, units) nor one of `alsoNames`; commands and
// registers in capitals (MOVE, G6A, OK), file names and numbers are no
// language.
bool HoldsEnglishWords(const QString& text, const QSet<QString>& alsoNames = {});
// The interface texts of `window` (as JapaneseTexts reads them, a field's
// content aside) that hold an English word; `names` are data shown as they are
// stored (font families, the robot types as the user named them), whole
// texts or words of one (the Command Test's byte placeholders).
QStringList EnglishTexts(QWidget* window, const QSet<QString>& names = {});

// The first input field of `window` in reading order (top to bottom, then
// left to right) that takes the keyboard and is in sight, or null.
QWidget* FirstInputField(QWidget* window);

// The window has been activated: the focus must be in `expected`, by default
// its first input field (a source window's is its editor), or in a field the
// window parks outside itself to take the keys.
QStringList FocusFaults(QWidget* window, QWidget* expected = nullptr);

// The window has been activated: Tab, pressed where the focus is as the user
// presses it, leads from the focus to every control that takes the focus by
// Tab and back. A control Tab never reaches, or a control Tab never leaves,
// is a fault. A text area that keeps Tab for typing is stepped over, as its
// window's own key for the next pane does.
QStringList TabFaults(QWidget* window);
// The controls of `window` that Tab can reach, as the rule above counts them.
qsizetype TabStopCount(QWidget* window);

}  // namespace windowrules
