#pragma once
// Rules every window of the program keeps, each a check over one shown
// window: no Japanese text in the English program, the focus in the first
// input field, Escape cancelling a dialog that has a Cancel button. The
// checks return one line per fault, empty when the window keeps the rule.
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

// The first input field of `window` in reading order (top to bottom, then
// left to right) that takes the keyboard and is in sight, or null.
QWidget* FirstInputField(QWidget* window);

// The window has been activated: the focus must be in `expected`, by default
// its first input field (a source window's is its editor), or in a field the
// window parks outside itself to take the keys.
QStringList FocusFaults(QWidget* window, QWidget* expected = nullptr);

}  // namespace windowrules
