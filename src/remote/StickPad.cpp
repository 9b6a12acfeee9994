/*
 * Turns held keys or a clicked button into one stick code and sends it to the controller or the
 * simulator. Poll finds one part per cluster in mHeld, StickCode joins the two, and SendNum stores
 * the display text before passing the code on. mWait holds off further polls after a send; Click
 * goes to SendNum without looking at it.
 */
#include "remote/StickPad.h"

#include "remote/KV7ControllerRCPreferClass.h"

namespace remote {

// Scan codes of the keys at the US positions of I , J L U . O M and
// E C S F W V R X.
const StickKey kRightCluster[8] = {{31, 1}, {59, 2}, {44, 3}, {46, 4}, {30, 5}, {60, 6}, {32, 7}, {58, 8}};
const StickKey kLeftCluster[8] = {{26, 16}, {54, 32}, {39, 48}, {41, 64},
                                  {25, 80}, {55, 96}, {27, 112}, {53, 9}};
// Right cluster parts first, then the left ones, then 0, in step with the order of the default key
// letters.
const int kStickButtonCodes[kRCButtons] = {1, 2, 3, 4, 5, 6, 7, 8, 16, 32, 48, 64, 80, 96, 112, 9, 0};

// Plain sums would clash for left 9: 9 + 7 = 16 equals left 16 alone, and 9 + 8 = 17 equals 16 +
// 1. Codes 25 and 26 are free, between 16 + 8 = 24 and 32.
int StickCode(int left, int right) {
    if (left == 9 && right == 7) return 25;
    if (left == 9 && right == 8) return 26;
    return left + right;
}

QString StickValueText(int code, int left, int right) {
    if (left > 0 && right > 0)
        return QStringLiteral("%1+%2=%3").arg(left).arg(right).arg(code);
    return QString::number(code);
}

QString StickHelpTag(const KV7ControllerRCPreferClass& prefer, int index) {
    if (index < 0 || index >= kRCButtons) return {};
    const QString& help = prefer.mButtonHelpTag[index];
    return help + (help.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("( ") +
           prefer.mButtonKey[index] + QStringLiteral(" )");
}

bool StickPadLogic::Poll() {
    if (mWait) return false;
    // The first held key in table order wins within its cluster; 0 can mean none because no part
    // is 0.
    const auto first = [&](const StickKey (&cluster)[8]) {
        for (const StickKey& key : cluster)
            if (mHeld.count(key.scanCode)) return key.part;
        return 0;
    };
    const int right = first(kRightCluster);
    const int left = first(kLeftCluster);
    if (right == 0 && left == 0) return false;
    // Set before sending, so a Poll made from inside the target's call returns false.
    mWait = true;
    SendNum(StickCode(left, right), left, right);
    return true;
}

void StickPadLogic::Click(int index) {
    if (index < 0 || index >= kRCButtons) return;
    SendNum(kStickButtonCodes[index], 0, 0);
}

bool StickPadLogic::LineLost() {
    // A loss reported from inside directValue gives false, as mSending is still true there; the
    // held keys are forgotten either way.
    const bool repeating = !mHeld.empty() && !mSending;
    mHeld.clear();
    return repeating;
}

void StickPadLogic::SendNum(int code, int left, int right) {
    mValueText = StickValueText(code, left, right);
    if (mRemType == 0) {
        mSending = true;
        if (mTargets.directValue) mTargets.directValue(code);
        mSending = false;
    } else if (mTargets.simulate) {
        mTargets.simulate(code, 1);
    }
}

}  // namespace remote
