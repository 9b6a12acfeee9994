#pragma once
// One open IF block while blocks are paired.
#include <QList>

struct rbIFClass {
    int mIfLine = 0;                 // line index of the IF line
    QList<int> mElseLine{0};         // ELSEIF/ELSE line indices from element 1
    int mIfID = 0;                   // not used by the compiler's pairing
};
