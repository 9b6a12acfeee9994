#pragma once
// A started game-pad mapping as the controller palette's relay sees it: its
// target and its variables with their values and kinds.
#include <memory>

#include "gamepad/rbPadMgrClass.h"
#include "link/tools/RemoteRelay.h"

namespace gamepad {

class PadRelaySetting : public linktools::PadSetting {
public:
    explicit PadRelaySetting(std::shared_ptr<rbPadMgrClass> mapping) : mMapping(std::move(mapping)) {}
    int control() const override { return mMapping->mControl; }
    void GetNumber() override { mMapping->GetNumber(); }
    QList<linktools::PadVariable> variables() const override;
    const std::shared_ptr<rbPadMgrClass>& mapping() const { return mMapping; }

private:
    std::shared_ptr<rbPadMgrClass> mMapping;
};

}  // namespace gamepad
