/*
 * Start-up wiring for these panels amounts to installing the Qt speech engine.
 */
#include "simpanels/gui/SimPanels.h"

#include "simpanels/gui/QtSpeechEngine.h"

namespace simpanels {

void InstallSimPanels() { InstallQtSpeechEngine(); }

}  // namespace simpanels
