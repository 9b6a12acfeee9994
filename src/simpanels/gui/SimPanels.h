#pragma once
// What the program wires at start-up for the simulation panels. The code
// window's hooks call the panels' own single-instance accessors:
// SrcPlayerDefaultWindow::ShowPanel / Instance (port requests, analog
// controls, TxST) and KVSpeechRecogWindow::Instance (an ETX of chr(128)).
namespace simpanels {

// The system's speech synthesis for the shared speech object.
void InstallSimPanels();

}  // namespace simpanels
