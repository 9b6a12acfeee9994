/*
 * Turns a statement word into its enum value with one hash lookup instead of a chain of
 * comparisons. WordOf has AsciiUpper write the upper-case form into a stack buffer and searches
 * the table with a view of it, so the lookup key needs no string of its own.
 */
#include "player/PlayerWords.h"

#include <string_view>
#include <unordered_map>

namespace playerwords {

// *key points into `buffer` and is good only while the buffer lives unchanged; no terminating zero
// is written. On false *key is left as it was, though part of the buffer may be overwritten.
bool AsciiUpper(const QString& word, char* buffer, size_t size, std::string_view* key) {
    if (size_t(word.size()) > size) return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word.at(i).unicode();
        if (c >= 128) return false;
        buffer[i] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c);
    }
    *key = std::string_view(buffer, size_t(word.size()));
    return true;
}

Word WordOf(const QString& word) {
    // Built once, on the first call. The keys are views of string literals, which last as long as
    // the program. They must be in upper case and no longer than kLongestWord, or no word would
    // ever match them.
    static const std::unordered_map<std::string_view, Word> words = {
        {"IF", IF}, {"ELSEIF", ELSEIF}, {"FOR", FOR}, {"NEXT", NEXT}, {"ON", ON}, {"RUN", RUN}, {"STOP", STOP},
        {"END", END}, {"WAIT", WAIT}, {"LCDINIT", LCDINIT}, {"CLS", CLS}, {"ELSE", ELSE}, {"ENDIF", ENDIF},
        {"RETURN", RETURN}, {"BEEP", BEEP}, {"GOTO", GOTO}, {"GOSUB", GOSUB}, {"GOTOAUTO", GOTOAUTO},
        {"MOVEPOS", MOVEPOS}, {"DELAY", DELAY}, {"SPEED", SPEED}, {"PULSE", PULSE}, {"TOGGLE", TOGGLE},
        {"TEMPO", TEMPO}, {"ACTION", ACTION}, {"CONT", CONT}, {"PTP", PTP}, {"HIGHSPEED", HIGHSPEED},
        {"OUT", OUT}, {"BYTEOUT", BYTEOUT}, {"POKE", POKE}, {"ROMPOKE", ROMPOKE}, {"LOCATE", LOCATE},
        {"SERVO", SERVO}, {"PWM", PWM}, {"ETX", ETX}, {"FPWM", FPWM}, {"ERX", ERX}, {"MOVE", MOVE},
        {"ZERO", ZERO}, {"MOTOR", MOTOR}, {"MOTOROFF", MOTOROFF}, {"DIR", DIR}, {"INIT", INIT},
        {"GETMOTORSET", GETMOTORSET}, {"MOVE24", MOVE24}, {"MUSIC", MUSIC}, {"PRINT", PRINT},
        {"FOOTGROUNDING", FOOTGROUNDING}, {"BODYSTATE", BODYSTATE},
    };
    char buffer[kLongestWord];
    std::string_view key;
    if (!AsciiUpper(word, buffer, sizeof buffer, &key)) return Other;
    const auto it = words.find(key);
    return it == words.end() ? Other : it->second;
}

}  // namespace playerwords
