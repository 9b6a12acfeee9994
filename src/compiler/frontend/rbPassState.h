#pragma once
// Working state of the passes between slices of one build.
#include "compiler/frontend/rbDataClass.h"
#include "compiler/frontend/LineText.h"
#include "compiler/frontend/rbIFClass.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <bitset>
#include <utility>
#include <vector>

struct rbDataClass::PassState {
    // first pass
    lineText::Lines sourceLines;    // views into the source text
    int conditionalOpenLine = 0;     // line of the open '#IF, 0 when none
    // constant substitution
    std::vector<rbConstPair> constPairs;  // eight per usable constant, in table order
    // Group index (constPairs / 8) by the upper-cased name, for names that are
    // whole words of a line; the others are tried on every line.
    QHash<QString, QList<int>> constGroupsByName;
    // The first letters of those names in both cases, so most words need no
    // lookup (a word that begins with another than an ASCII character is
    // always looked up: it may upper-case to a name).
    std::bitset<128> constFirstChars;
    QList<int> constGroupsAlways;
    // block pairing
    QList<rbIFClass> ifStack;
    QList<int> ifForDepth;           // FOR depth when each IF block opened
    QList<bool> ifHasElse;           // the block has had its ELSE
    int branchLine = 0;
    QList<int> forStack;
    QList<QString> nextVariable;     // the variable each open FOR counts
    QList<int> forIfDepth;           // IF depth when each FOR opened
    bool stopped = false;            // a pass ended early
    int lineCount = 0;               // lines fixed at the start of a pass
    rbSrcLineMemo lineMemo;          // first pass: records by statement text
    // Code pass: the tokens of recent statement texts. Tokens depend on the
    // text alone, and a statement that comes again shares them.
    lineText::TextMemo<QString, QStringList> elementMemo;
};
