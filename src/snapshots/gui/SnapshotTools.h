#pragma once
// Installs the shutter click played by Qt Multimedia; called at start-up.
namespace snapshots {

void InstallShutterSound();

}  // namespace snapshots
