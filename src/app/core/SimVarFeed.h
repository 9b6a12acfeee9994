#pragma once
// How the stick pad, the infrared pad and the game-pad windows feed a value
// into the program that runs in the code window activated last. The program
// installs the code windows' entry at start-up; without it a value goes
// nowhere. Main thread only.
#include <functional>

namespace dazaRorirUtil {

// Variable `index` (1 = the program's first DIM name) := value, while that
// window's program runs; otherwise nothing.
void SetSimVarVal(int value, int index);
void setSimVarValTarget(std::function<void(int value, int index)> target);

}  // namespace dazaRorirUtil
