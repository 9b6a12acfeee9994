#pragma once
// One open IF block while blocks are paired (also used by the decompiler).
#include <QList>

struct rbIFClass {
    int mIfLine = 0;                 // line index of the IF line
    QList<int> mElseLine{0};         // ELSEIF/ELSE line indices from element 1
    int mIfID = 0;
};
