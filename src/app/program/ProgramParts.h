#pragma once
// Connects the program's parts to the application object: the robot-type
// configuration, the code windows, the controller palette with its test
// window, and the motion import.
class App;
void InstallProgramParts(App& app);
// The preferences window's menu command and the refreshes after its OK.
void InstallPreferences(App& app);
// The pose snapshots: export, naming dialog and snapshot list.
void InstallSnapshots(App& app);
