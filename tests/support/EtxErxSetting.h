#pragma once
// The pad setting the game-pad dialog would have started for the ETX/ERX
// responder: no variables of its own, only the target.
#include "link/tools/RemoteRelay.h"

namespace kv7test {

class EtxSetting : public linktools::PadSetting {
public:
    int control() const override { return kEtxErx; }
    void GetNumber() override {}
    QList<linktools::PadVariable> variables() const override { return {}; }
};

}  // namespace kv7test
