#pragma once
// The port lists the terminal tests hand their terminals: fixed entries, or
// one port named `name` that leads to the emulator's pseudo-terminal.
#include "link/SerialLink.h"
#include "support/controller/ControllerEmulator.h"

#include <memory>

namespace kv7test {

class ListedPorts : public PortLister {
public:
    explicit ListedPorts(QList<SerialPortInfo> ports) : mPorts(std::move(ports)) {}
    QList<SerialPortInfo> ports() const override { return mPorts; }

private:
    QList<SerialPortInfo> mPorts;
};

inline std::unique_ptr<PortLister> portsOf(const ControllerEmulator& emu, const QString& name = "ttyEMU") {
    return std::make_unique<ListedPorts>(QList<SerialPortInfo>{{name, emu.path(), emu.path()}});
}

}  // namespace kv7test
