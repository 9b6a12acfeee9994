#pragma once
// The statement words that the parse tells apart, looked up once per word
// (letter case ignored) instead of compared one after the other.
#include <QString>
#include <string_view>

namespace playerwords {

enum Word {
    Other = 0,
    // Rows of the classification, one value per word.
    IF, ELSEIF, FOR, NEXT, ON,
    RUN, STOP, END, WAIT, LCDINIT, CLS, ELSE, ENDIF, RETURN, BEEP,
    GOTO, GOSUB, GOTOAUTO, MOVEPOS,
    DELAY, SPEED, PULSE, TOGGLE, TEMPO, ACTION, CONT, PTP, HIGHSPEED,
    OUT, BYTEOUT, POKE, ROMPOKE, LOCATE, SERVO, PWM, ETX, FPWM, ERX,
    MOVE, ZERO, MOTOR, MOTOROFF, DIR, INIT, GETMOTORSET, MOVE24,
    MUSIC, PRINT, FOOTGROUNDING, BODYSTATE,
};

Word WordOf(const QString& word);

// The longest word any lookup here knows (longer words are none of them).
constexpr size_t kLongestWord = 16;
// `word` in upper case into `buffer` as *key; false when it is longer than
// `size` or not plain ASCII (then it is no word of a lookup table here).
bool AsciiUpper(const QString& word, char* buffer, size_t size, std::string_view* key);

inline bool IsGroupCommand(Word w) { return w == MOVE || w == ZERO || w == DIR || w == INIT || w == GETMOTORSET; }

}  // namespace playerwords
