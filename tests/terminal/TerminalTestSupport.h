#pragma once
// What the terminal tests share: the port list they hand their terminals
// (one port named `name` that leads to the emulator's pseudo-terminal), and
// a fixture with two passive emulators for a panel that moves between two
// terminals.
#include "link/SerialLink.h"
#include "platform/UiSink.h"
#include "support/controller/ControllerEmulator.h"
#include "support/controller/LinkTestUtil.h"
#include "terminal/TerminalCore.h"

#include <gtest/gtest.h>
#include <memory>

namespace kv7test {

inline std::unique_ptr<PortLister> portsOf(const ControllerEmulator& emu, const QString& name = "ttyEMU") {
    return std::make_unique<ListedPorts>(QList<SerialPortInfo>{{name, emu.path(), emu.path()}});
}

class TwoPassiveLines : public ::testing::Test {
protected:
    void SetUp() override {
        for (ControllerEmulator* e : {&emuA, &emuB}) {
            ASSERT_TRUE(e->start()) << e->error().toStdString();
            e->setPassive(true);
        }
        platform::recordingUiSink().reset();
        terminal::ControllerEngine() = nullptr;
    }
    ControllerEmulator emuA, emuB;
};

}  // namespace kv7test
