#pragma once
// The system's speech synthesis (Qt TextToSpeech) as the speech object's
// engine; the program installs it at start-up.
#include "simpanels/SpeechQOR.h"

namespace simpanels {

std::unique_ptr<SpeechEngine> MakeQtSpeechEngine();
// Makes every later SpeechQOR speak through the system's synthesis.
void InstallQtSpeechEngine();

}  // namespace simpanels
