#pragma once
// Connects the parts of the program that exist in this build to the
// application object: the robot-type configuration, the motion import.
class App;
void InstallProgramParts(App& app);
