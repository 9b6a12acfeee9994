// Grounding change and the goggle LED: both rebuild the joint tree and pose
// the new tree from the joints' stored values.
#include "model3d/roboMODEL.h"
#include "platform/Log.h"

void roboMODEL::ChangeGROUNDING(int grounding, bool redraw) {
    // A value out of range is logged and leaves the grounding and the joint tree as they were.
    if (grounding < kFree || grounding > kLeft) {
        platform::Log::SetLog(QStringLiteral("ChangeGROUNDING: no grounding %1").arg(grounding));
        return;
    }
    mGrounding = grounding;
    SetROBOT(grounding, redraw);
    MOVE(redraw);
}

void roboMODEL::SetLED(bool on) {
    const scene::Color wanted = on ? scene::Color{48, 48, 48} : scene::Color{0, 84, 255};
    // An LED already in the wanted colour costs no rebuild.
    if (mLEDColor.mDiffuseColor == wanted) return;
    mLEDColor.mDiffuseColor = wanted;
    // The pose is taken before the rebuild, so that the new tree can be put back into it.
    const QString pose = GetMOVE(0);
    SetROBOT(mGrounding, false);
    MOVE(pose);
    Update();
}

QString roboMODEL::Grounding() const {
    switch (mGrounding) {
    case kFree: return QStringLiteral("FREE");
    case kRight: return QStringLiteral("RIGHT");
    case kLeft: return QStringLiteral("LEFT");
    default: return {};
    }
}

// Only stores the grounding, without rebuilding the tree as ChangeGROUNDING does. Case is ignored,
// and unknown or empty text counts as FREE.
void roboMODEL::SetGroundingText(const QString& text) {
    if (text.compare(QStringLiteral("RIGHT"), Qt::CaseInsensitive) == 0) mGrounding = kRight;
    else if (text.compare(QStringLiteral("LEFT"), Qt::CaseInsensitive) == 0) mGrounding = kLeft;
    else mGrounding = kFree;
}
