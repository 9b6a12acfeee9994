/*
 * Keeps one robot model in step with the editor text, the robot buttons and the chosen robot type.
 * Open settles the type and then builds the model, because ResetNewROBOT builds for whatever
 * mRoboType holds. Pose texts from the timer, a drop or the standard pose all go through
 * SetMotorAngle, which reads directives and MOVE statements and updates mGrounding on the way. The
 * controls callbacks carry grounding and type out to the buttons. Failures inside guarded
 * operations are logged and end there, and the operations that need a model check mRobo first.
 */
#include "codewindow/robotview/RobotView.h"

#include "app/core/dazaRorirUtil.h"
#include "codewindow/editing/EditBuffer.h"
#include "codewindow/robotview/GroundingDirective.h"
#include "model3d/ModelFactory.h"
#include "model3d/MoveText.h"
#include "model3d/robo3D.h"
#include "model3d/roboMODEL.h"
#include "platform/Log.h"
#include "platform/NumberFormat.h"
#include "scene/Scene.h"

#include <array>

namespace robotview {

namespace {
void logError(const char* method) { platform::Log::error(QLatin1String(method), QStringLiteral("CodeWindow")); }

// Runs a window operation the way every one of them fails: the line in the
// error log, and the caller goes on.
template <class F>
void guarded(const char* method, F&& f) {
    // Guards nest: when SetZeroPic fails inside SetRoboType, the inner guard logs it and
    // SetRoboType carries on with its next line.
    try {
        f();
    } catch (...) {
        logError(method);
    }
}

struct DirectiveWord {
    const char* text;
    int grounding;
};
// The order is the priority: RIGHT wins over LEFT over FREE wherever they stand.
constexpr std::array<DirectiveWord, 3> kDirectiveWords{{{"<--FOOTGROUNDING RIGHT", kRightGrounding},
                                                        {"<--FOOTGROUNDING LEFT", kLeftGrounding},
                                                        {"<--FOOTGROUNDING FREE", kFreeGrounding}}};

// Source first channel, target first channel and count of each pose-menu copy.
struct PoseCopy {
    int item, from, to, count;
};
// kG6BToG6C, for example, copies channels 6 to 11 onto 12 to 17, so channel 8 lands on 14. Within
// a row the two ranges do not overlap, so no value is overwritten before it is read.
constexpr std::array<PoseCopy, 6> kPoseCopies{{{RobotView::kLeftToRight, 0, 12, 12},
                                               {RobotView::kG6AToG6D, 0, 18, 6},
                                               {RobotView::kG6BToG6C, 6, 12, 6},
                                               {RobotView::kRightToLeft, 12, 0, 12},
                                               {RobotView::kG6DToG6A, 18, 0, 6},
                                               {RobotView::kG6CToG6B, 12, 6, 6}}};

// The third camera axis starts at -27 for a new model, while the base position puts it at -30.
constexpr int kOpenCameraDistance = -27;
constexpr int kBaseCameraDistance = -30;
}  // namespace

RobotView::RobotView(std::shared_ptr<scene::Space3D> space) : mSpace(std::move(space)) {
    // A null space is replaced here, so the other methods use mSpace without a check.
    if (!mSpace) mSpace = std::make_shared<scene::Space3D>();
}

RobotView::~RobotView() = default;

void RobotView::Open() {
    SetRoboType();
    ResetNewROBOT();
}

void RobotView::ShowGrounding(int grounding, bool withTip) {
    // An unknown grounding does not reach the button. The caller stores mGrounding itself.
    if (grounding < kFreeGrounding || grounding > kLeftGrounding) return;
    if (controls.showGrounding) controls.showGrounding(grounding, withTip);
}

// --- pose follower ---

bool RobotView::PoseTimer_Action(const editing::EditBuffer& editor) {
    bool posed = false;
    guarded("PoseTimer", [&] {
        const QString text = robo3D::ReadMoveData(editor.text(), editor.selStart(), editor.selLength());
        // With no pose data under the caret, the model and the remembered text both stay as they
        // are.
        if (text.isEmpty()) return;
        // The caret moving inside one line gives the same text again: with
        // nothing else posing the model meanwhile, the pose is already shown.
        if (mHasLastPose && text == mLastPoseText && mSpace->Revision() == mLastPoseRevision) return;
        SetMotorAngle(text);
        mLastPoseText = text;
        // Read after posing, so that changes made by the pose itself do not look like someone
        // else's and make the next tick pose again.
        mLastPoseRevision = mSpace->Revision();
        mHasLastPose = true;
        // True means the text was handed over; SetMotorAngle swallows its own failures.
        posed = true;
    });
    return posed;
}

void RobotView::SetMotorAngle(const QString& text) {
    guarded("SetMotorAngle", [&] {
        if (!mRobo) return;
        // The trailing space is part of the test: a text without "MOVE " can still set grounding
        // and body, but moves no joint.
        const bool hasMove = text.contains(QLatin1String("MOVE "), Qt::CaseInsensitive);
        bool changed = false;
        QString body;
        // The first word found settles the grounding and ends the loop, so directives of the other
        // kinds in the same text are ignored.
        for (const DirectiveWord& w : kDirectiveWords) {
            const QString word = QLatin1String(w.text);
            const int at = text.indexOf(word, 0, Qt::CaseInsensitive);
            if (at < 0) continue;
            changed = mGrounding != w.grounding;
            // What follows the word up to the closing mark is the body: a FREE directive leaves
            // its number list, while RIGHT--> leaves nothing and so skips BODYMOVE.
            body = text.mid(at + word.size());
            // Matters when the first directive lacks its closing mark: its body then stops at the
            // next directive of the same kind.
            const int again = body.indexOf(word, 0, Qt::CaseInsensitive);
            if (again >= 0) body.truncate(again);
            const int end = body.indexOf(QLatin1String("-->"));
            if (end >= 0) body.truncate(end);
            ShowGrounding(w.grounding, false);
            mGrounding = w.grounding;
            break;
        }
        if (!body.isEmpty()) mRobo->BODYMOVE(body, true);
        if (hasMove) {
            mRobo->MOVE(text);
            changed = true;
        }
        // Runs once, after body and joints are set, so the grounding is worked out from the final
        // pose. It is skipped when there was no MOVE and the grounding stayed the same.
        if (changed) {
            mRobo->ChangeGROUNDING(mGrounding, false);
            mRobo->Update();
        }
    });
}

// --- pose menu and MOVE line ---

void RobotView::PoseBB_Action(int item) {
    if (!mRobo) return;
    if (item == kStandardPose) {
        SetStandardPose();
        return;
    }
    if (item == kBasePosition) {
        // Axis 0 is the pan, 1 the tilt and 2 the distance.
        mRobo->PanTiltCamera(0, 0);
        mRobo->PanTiltCamera(1, 0);
        mRobo->PanTiltCamera(2, kBaseCameraDistance);
        // Only stored: the body shows it at the next re-pose.
        mRobo->mBodyPos = scene::Vector3D(0, 0, 0);
        mRobo->Update();
        return;
    }
    // An item that is not in the table, such as 2, falls through without any change.
    for (const PoseCopy& c : kPoseCopies) {
        if (c.item != item) continue;
        for (int k = 0; k < c.count; ++k) {
            // The value is copied as it stands, fraction dropped, directions not mirrored.
            const int value = int(mRobo->mMotor[size_t(c.from + k)]->GetAngle());
            mRobo->MOVE(c.to + k, value, true);
        }
    }
}

QString RobotView::MoveLine() const {
    QString line = QStringLiteral("MOVE G24");
    if (!mRobo) return line;
    for (int c = 0; c < robo3D::kServoCount; ++c)
        line += QLatin1Char(',') + platform::FormatNumber(mRobo->mMotor[size_t(c)]->GetAngle(), u"#");
    return line;
}

void RobotView::InsertMoveData(editing::EditBuffer& editor) {
    // Without a model MoveLine would give a bare "MOVE G24", so the editor is left untouched.
    if (!mRobo) return;
    editor.replaceSelection(dazaRorirUtil::gEOM + MoveLine());
}

// --- grounding ---

void RobotView::ChangeFootGrounding(int grounding) {
    guarded("ChangeFootGrounding", [&] {
        mGrounding = grounding;
        ShowGrounding(grounding, true);
        if (mRobo) mRobo->ChangeGROUNDING(grounding, true);
    });
}

QString RobotView::GroundingDirective() const {
    // Without a model the free form is written from a zero position and rotation; RIGHT and LEFT
    // do not use them.
    if (!mRobo) return FootGroundingDirective(mGrounding, {}, {});
    return FootGroundingDirective(mGrounding, mRobo->mBodyPos, mRobo->mBodyAngle);
}

void RobotView::SetGrandingCommand(editing::EditBuffer& editor) {
    guarded("SetGrandingCommand", [&] { PutGroundingDirective(editor, GroundingDirective()); });
}

// --- robot type ---

void RobotView::SetRoboType() {
    guarded("SetRoboType", [&] {
        // Remembered so that roboTypeChanged is called for a real change alone.
        const int before = mRoboType;
        mRoboType = robo3D::ValidRoboType(robo3D::gDefaultRoboType) ? robo3D::gDefaultRoboType : 0;
        // Setting the menu may run its action; ZeroSelBB_Action returns at once while this is
        // true, which stops it from coming back in here.
        mInitRoboType = true;
        if (controls.showRoboType) controls.showRoboType(mRoboType);
        SetZeroPic();
        mInitRoboType = false;
        if (before != mRoboType && controls.roboTypeChanged) controls.roboTypeChanged(mRoboType);
    });
    // Cleared again outside the guard: an exception from showRoboType would skip the reset inside,
    // and the menu would then be ignored from there on.
    mInitRoboType = false;
}

void RobotView::ZeroSelBB_Action(int type) {
    guarded("Action of ZeroSelBB", [&] {
        if (mInitRoboType) return;
        // Must be stored first, since SetRoboType takes the window's type from it.
        robo3D::gDefaultRoboType = type;
        SetRoboType();
        ResetNewROBOT();
    });
}

void RobotView::SetWindowRoboType(int type) {
    // An invalid type is ignored here, not replaced by 0. The same type still goes on when there
    // is no model yet. The program-wide default is not touched.
    if (!robo3D::ValidRoboType(type) || (type == mRoboType && mRobo)) return;
    guarded("SetRoboType", [&] {
        mRoboType = type;
        mInitRoboType = true;
        if (controls.showRoboType) controls.showRoboType(mRoboType);
        SetZeroPic();
        mInitRoboType = false;
        if (controls.roboTypeChanged) controls.roboTypeChanged(mRoboType);
        ResetNewROBOT();
    });
    mInitRoboType = false;
}

void RobotView::SetZeroPic() {
    guarded("SetZeroPic", [&] {
        if (controls.setZeroPic) controls.setZeroPic(mRoboType);
    });
}

void RobotView::ResetNewROBOT() {
    guarded("ResetNewROBOT", [&] {
        // On the first build there is no old model, so objects already in the space are kept.
        if (mRobo) {
            const auto objects = mSpace->Objects();
            // Goes backwards so that removing an object does not shift the ones still to be
            // removed.
            for (int i = objects->Count() - 1; i >= 0; --i) objects->Remove(i);
        }
        mRobo = robo3D::NewRoboMODEL(mSpace, mRoboType);
        // Leaves mRobo null and skips the rest; the guard logs it.
        if (!mRobo) throw std::runtime_error("no model");
        mRobo->PanTiltCamera(2, kOpenCameraDistance);
        // Set before the standard pose, because SetMotorAngle grounds the model with mGrounding.
        mGrounding = kRightGrounding;
        // The button agrees with the model from the start.
        ShowGrounding(kRightGrounding, true);
        SetStandardPose();
    });
}

void RobotView::SetStandardPose() {
    guarded("SetStandardPose", [&] {
        // The type is an index into gDefaultPose, so it has to be valid.
        if (!mRobo || !robo3D::ValidRoboType(mRoboType)) return;
        QString text = QStringLiteral("MOVE G24");
        for (int c = 0; c < robo3D::kServoCount; ++c)
            text += QLatin1Char(',') + QString::number(robo3D::gDefaultPose[size_t(mRoboType)][size_t(c)]);
        // The text holds no directive, so the present grounding is kept.
        SetMotorAngle(text);
        mRobo->Update();
    });
}

// --- view settings ---

bool RobotView::ViewSettingBB_Action(int item) {
    bool openBackgroundWindow = false;
    switch (item) {
    case kSetBackground:
        // The camera is straightened when there is a model, but the background window is asked for
        // either way.
        if (mRobo) {
            mRobo->PanTiltCamera(0, 0);
            mRobo->PanTiltCamera(1, 0);
        }
        openBackgroundWindow = true;
        break;
    case kShowBackground:
    case kHideBackground:
        if (mSpace->Background) mSpace->Background->Visible = item == kShowBackground;
        break;
    case kRemoveBackground: mSpace->Background.reset(); break;
    case kShowFloor:
    case kHideFloor:
        // Relies on the floor being the first object in the space. The model keeps its own flag,
        // which has to agree.
        if (const auto floor = mSpace->Objects()->Item(0)) floor->Visible = item == kShowFloor;
        if (mRobo) mRobo->mFloorVisible = item == kShowFloor;
        break;
    default: break;
    }
    mSpace->Update();
    return openBackgroundWindow;
}

// --- snapshot ---

int RobotView::SnapshotSize(int sizeIndex) {
    constexpr std::array<int, 8> kSizes{400, 300, 256, 200, 128, 100, 64, 32};
    // Index 2 gives 256; -1 and 8 both give 0.
    return sizeIndex >= 0 && sizeIndex < int(kSizes.size()) ? kSizes[size_t(sizeIndex)] : 0;
}

QString RobotView::SnapshotText(const editing::EditBuffer& editor) const {
    const QString selected = editor.selectedText();
    // A selection wins over the pose. Without a model the result can be empty.
    if (!selected.isEmpty() || !mRobo) return selected;
    return mRobo->GetMOVE(0);
}

}  // namespace robotview
