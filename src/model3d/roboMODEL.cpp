/*
 * Builds the 3D robot as a tree of joint groups, poses it from motor angles and puts it in a view.
 * The constructor fixes the channel order, InitROBOT creates the joints and assembles the parts,
 * and InitMOTOR gives them pivots and a first pose. SetROBOT builds the tree anew for another
 * grounding, with the body or the standing foot as its root. MOVE takes the body's rotation off
 * with BODYRESET, re-poses the joints and puts the rotation back with BODYPOSITION; moveFOOT and
 * moveARM do the joint part alone, for one limb and, when grounded, the standing leg.
 */
#include "model3d/roboMODEL.h"

#include "model3d/ModelResources.h"
#include "model3d/robo3D.h"
#include "platform/Log.h"

namespace {
QString Part(const char* name) { return robo3D::PartModelText(QString::fromLatin1(name) + QStringLiteral(".3dmf")); }
QString SidePart(const QString& side, const char* name) {
    return robo3D::PartModelText(side + QString::fromLatin1(name) + QStringLiteral(".3dmf"));
}
// The six channels that neither the arms (6..8, 12..14) nor the legs use; InitMOTOR goes through
// the same six.
bool IsHeadChannel(int c) { return (c >= 9 && c <= 11) || (c >= 15 && c <= 17); }
}  // namespace

// One leg's joints from the foot (j[0]) to the body (j[4], j[5] the hip yaw).
struct roboMODEL::Leg {
    int j[6];
    int top;       // joint carrying the hip bracket of a hanging leg
    // Positions in mMPO, not channels: 0 to 4 or 5 for the left leg, 18 to 22 or 23 for the right.
    int first, last;  // chain positions
    QString side;
    scene::Vector3D ankleOffset;
    const QString* hipBracket;
};

roboMODEL::roboMODEL(std::shared_ptr<scene::Space3D> space, std::optional<scene::Vector3D> position, int headChannel,
                     int headValue, bool headReversed, bool hipYawUsed)
    : mMPO(std::make_shared<std::array<int, 24>>()) {
    // Maps chain position to channel. With hip yaw the swaps below turn the left leg into 0, 1, 2,
    // 3, 5, 4, so that yaw joint 5 lies between joints 3 and 4, just as HangLeg nests them.
    for (int i = 0; i < 24; ++i) (*mMPO)[size_t(i)] = i;
    mHeadMotor = headChannel;
    mHeadAngle = headValue;
    mHeadReverse = headReversed ? -1 : 1;
    mHipYawUse = hipYawUsed;
    if (hipYawUsed) {
        std::swap((*mMPO)[4], (*mMPO)[5]);
        std::swap((*mMPO)[22], (*mMPO)[23]);
        mLeftHipBracketMaxA = Part("LeftHipBracketA");
        mRightHipBracketMaxA = Part("RightHipBracketA");
    } else {
        mLeftHipBracketMaxA = Part("LeftHipBracket");
        mRightHipBracketMaxA = Part("RightHipBracket");
    }
    // The last position in use on each leg: 5 and 23 with hip yaw, otherwise 4 and 22. The same
    // number is also the channel that follows joint 3 or 21 in the chain, so SetROBOT passes it
    // both as Leg::top and as Leg::last.
    mLeftLegMax = (*mMPO)[4];
    mRightLegMax = (*mMPO)[22];
    robo3D::gMPO = mMPO;
    mSpace = space ? std::move(space) : std::make_shared<scene::Space3D>();
    if (position) mBodyPos = *position;
    // SetROBOT colours the brackets from this copy, not from the global configuration.
    mHasBracketColor = robo3D::gHasBracketColor;
    mBracketColor = {robo3D::gBracketColor.red, robo3D::gBracketColor.green, robo3D::gBracketColor.blue};
    // The order matters: InitMOTOR needs the joints and groups that InitROBOT makes, and InitROBOT
    // needs the channel order, view and colour set above.
    InitROBOT();
    InitMOTOR();
}

// Reads the floor text and scale from the global configuration at the time of the call, so a
// changed floor shows only once SetFloor has made a new object.
std::shared_ptr<scene::Object3D> roboMODEL::MakeFloor() const {
    auto floor = std::make_shared<scene::Object3D>();
    floor->AddShapeFromString(robo3D::gFloor3D, -1);
    floor->Orientation().SetRotateAboutAxis(1, 0, 0, kHalfTurn);
    floor->Position().Y = -8;
    floor->ScaleVector() = {robo3D::gFloorScale.x, robo3D::gFloorScale.y, robo3D::gFloorScale.z};
    return floor;
}

void roboMODEL::InitROBOT() {
    for (int i = 0; i < kJointCount; ++i) mMotor[size_t(i)] = std::make_unique<MotorInfoClass>(i, QString());
    // Counted before anything is added: only a model that finds the view empty brings a floor and
    // sets the camera and the light. The floor then has index 0 and the robot index 1.
    const int n = mSpace->Objects()->Count();
    if (n < 1) {
        mFloor = MakeFloor();
        mSpace->Objects()->Append(mFloor);
    }
    // With -1 there is nothing to clear yet, and SetROBOT skips its Update although redraw is
    // true.
    SetROBOT(-1, true);
    if (n < 1) {
        auto camera = mSpace->Camera();
        camera->Position().Z = -30;
        camera->Yaw(kHalfTurn);
        mSpace->AmbientLight = 50;
    }
    // The camera element is always the view's own camera, so that aiming it
    // works in a view that already held objects too.
    mCamera = mSpace->Camera();
}

void roboMODEL::InitMOTOR() {
    struct Row {
        int joint;
        double rest;
        int axis;
        scene::Vector3D pivot;
    };
    // Left and right partners share rest value and axis, and their pivots differ only in the sign
    // of x: joint 7 has 4.0772 and joint 13 has -4.0772. A change on one side needs the same
    // change on the other.
    std::vector<Row> rows = {
        {0, 100, 4, {1.6, -6.8, 0}},     {1, 73, 1, {0, -4.6, 0.1}},       {2, 145, 1, {0, -2.35, 1.05}},
        {3, 93, 1, {0, 0.52, 0.27}},     {4, 100, 4, {1.60259, 2.69133, 0}},
    };
    // Without hip yaw, joints 5 and 23 have no place in the tree and get no row.
    if (mHipYawUse) rows.push_back({5, 100, 2, {1.60259, 0, 0}});
    rows.insert(rows.end(), {{6, 100, 1, {0, 6.27, 0.27}},
                             {7, 18, 4, {4.0772, 6.3078, 0}},
                             {8, 94, 4, {4.5, 3.9, 0}},
                             {12, 100, 1, {0, 6.27, 0.27}},
                             {13, 18, 4, {-4.0772, 6.3078, 0}},
                             {14, 94, 4, {-4.5, 3.9, 0}},
                             {18, 100, 4, {-1.6, -6.8, 0}},
                             {19, 73, 1, {0, -4.6, 0.1}},
                             {20, 145, 1, {0, -2.35, 1.05}},
                             {21, 93, 1, {0, 0.52, 0.27}},
                             {22, 100, 4, {-1.60259, 2.69133, 0}}});
    if (mHipYawUse) rows.push_back({23, 100, 2, {-1.60259, 0, 0}});
    for (const Row& r : rows) Joint(r.joint).Init(r.rest, r.axis, r.pivot);
    for (int i : {9, 10, 11, 15, 16, 17}) {
        // At most one of the six becomes the head joint. The others get no pivot, and neither does
        // any of them when the head channel lies outside this list.
        if (i == mHeadMotor) {
            Joint(i).mHeadMotor = i;
            Joint(i).Init(mHeadAngle, 2, scene::Vector3D{});
            Joint(i).SetReverse(double(mHeadReverse));
        } else {
            Joint(i).Init(0, 0, std::nullopt);
        }
    }
    for (int i = 0; i < 24; ++i) {
        MotorInfoClass& j = Joint(i);
        // Channels without parts have no group. The others record their placement here, before the
        // first pose below turns them.
        if (!j.mModel) continue;
        j.mInitialOrientation = j.mModel->Orientation();
        j.mInitialPosition = j.mModel->Position();
    }
    BODYRESET();
    moveALL(true);
    BODYPOSITION();
}

void roboMODEL::SetFloor(bool replace) {
    mFloor = MakeFloor();
    auto objects = mSpace->Objects();
    // SetItem keeps the indexes of the other objects, so mID still points at the robot. Item 0 is
    // where InitROBOT puts the floor of an empty view.
    if (replace && objects->Count() > 0) objects->SetItem(0, mFloor);
    else objects->Append(mFloor);
    // The flag is applied again because the floor is a new object that does not know whether the
    // old one was hidden.
    mFloor->Visible = mFloorVisible;
}

void roboMODEL::Update() { mSpace->Update(); }

// Turns the root by the body angles and remembers them in mBodyReset, so that BODYRESET can undo
// exactly this turn even if mBodyAngle changes in between. Calls have to alternate with BODYRESET,
// unless the root is newly built.
void roboMODEL::BODYPOSITION() {
    auto root = ROBOT();
    if (!root) return;
    root->Pitch(mBodyAngle.X);
    root->Yaw(mBodyAngle.Y);
    root->Roll(mBodyAngle.Z);
    mBodyReset = mBodyAngle;
    root->Position() = mBodyPos;
}

void roboMODEL::BODYRESET() {
    auto root = ROBOT();
    if (!root) return;
    root->Position() = {};
    // Rotations do not commute, so they are undone in reverse order: pitch 10, yaw 20, roll 30 is
    // taken back as roll -30, yaw -20, pitch -10.
    root->Roll(-mBodyReset.Z);
    root->Yaw(-mBodyReset.Y);
    root->Pitch(-mBodyReset.X);
}

// --- part assembly ----------------------------------------------------------

int roboMODEL::HeadJoint() const { return IsHeadChannel(mHeadMotor) ? mHeadMotor : kRootJoint; }

// Nests a leg that hangs from the body: each joint's group goes into the next one towards the hip,
// and the last into the root. Turning a joint therefore carries everything between it and the
// foot.
void roboMODEL::HangLeg(const Leg& L, const MyDiffuseColor* bracket) {
    const int* j = L.j;
    Joint(j[0]).AppendObject(SidePart(L.side, "FootCoverN"), mCvc, nullptr);
    Joint(j[0]).AppendObject(SidePart(L.side, "FootBracket"), mCvc, bracket);
    Joint(j[1]).AppendObject(Joint(j[0]));
    Joint(j[1]).AppendObject(SidePart(L.side, "AnkleBracketN"), L.ankleOffset, bracket);
    Joint(j[2]).AppendObject(Joint(j[1]));
    Joint(j[2]).AppendObject(SidePart(L.side, "CrurisServo"), nullptr);
    Joint(j[2]).AppendObject(SidePart(L.side, "CrurisBracket"), bracket);
    Joint(j[3]).AppendObject(Joint(j[2]));
    Joint(j[3]).AppendObject(SidePart(L.side, "FemuraServo"), nullptr);
    Joint(j[3]).AppendObject(SidePart(L.side, "FemuraBracket"), bracket);
    Joint(L.top).AppendObject(Joint(j[3]));
    Joint(L.top).AppendObject(*L.hipBracket, bracket);
    // With hip yaw, L.top is j[5], so j[4] still has to take it in, giving 3 in 5 in 4 for the
    // left leg. Without it, L.top is j[4] itself and the chain is already complete.
    if (mHipYawUse) {
        Joint(j[4]).AppendObject(Joint(j[5]));
        Joint(j[4]).AppendObject(SidePart(L.side, "HipBracketB"), bracket);
    }
    Joint(kRootJoint).AppendObject(Joint(j[4]));
    for (int p = L.first; p <= L.last; ++p) Joint((*mMPO)[size_t(p)]).SetGrounding(false);
}

// Nests the standing leg the other way round: the body goes into the hip joint, and so on down to
// the foot, which becomes the new root. Brackets and servos move one joint along compared with
// HangLeg, because a joint now carries what lies on its body side; the ankle bracket, for
// instance, is on j[0] instead of j[1].
void roboMODEL::GroundLeg(const Leg& L, const MyDiffuseColor* bracket) {
    const int* j = L.j;
    Joint(j[4]).AppendObject(Joint(kRootJoint));
    if (mHipYawUse) {
        Joint(j[5]).AppendObject(Joint(j[4]));
        Joint(j[5]).AppendObject(SidePart(L.side, "HipBracketB"), bracket);
    }
    Joint(j[3]).AppendObject(Joint(L.top));
    Joint(j[3]).AppendObject(*L.hipBracket, bracket);
    Joint(j[2]).AppendObject(Joint(j[3]));
    Joint(j[2]).AppendObject(SidePart(L.side, "FemuraBracket"), bracket);
    Joint(j[2]).AppendObject(SidePart(L.side, "FemuraServo"), nullptr);
    Joint(j[1]).AppendObject(Joint(j[2]));
    Joint(j[1]).AppendObject(SidePart(L.side, "CrurisServo"), nullptr);
    Joint(j[1]).AppendObject(SidePart(L.side, "CrurisBracket"), bracket);
    Joint(j[0]).AppendObject(Joint(j[1]));
    Joint(j[0]).AppendObject(SidePart(L.side, "AnkleBracketN"), L.ankleOffset, bracket);
    // The body's group is already inside j[4]. Keeping it under kAuxJoint lets JointHolding still
    // find the body parts, and clearing the root makes room for a new group. Doing this before the
    // first line of this method would lose the body from the tree.
    Joint(kAuxJoint).mModel = Joint(kRootJoint).mModel;
    Joint(kRootJoint).mModel.reset();
    Joint(kRootJoint).AppendObject(Joint(j[0]));
    Joint(kRootJoint).AppendObject(SidePart(L.side, "FootCoverN"), mCvc, nullptr);
    Joint(kRootJoint).AppendObject(SidePart(L.side, "FootBracket"), mCvc, bracket);
    for (int p = L.first; p <= L.last; ++p) Joint((*mMPO)[size_t(p)]).SetGrounding(true);
}

// Assembles all parts for the given grounding: 0 or less hangs both legs, kRight or kLeft stands
// the robot on that foot. Only the tree depends on this argument; posing goes by mGrounding, which
// is not set here, so the two have to agree.
void roboMODEL::SetROBOT(int grounding, bool redraw) {
    std::optional<MyDiffuseColor> bracketHolder;
    if (mHasBracketColor) bracketHolder.emplace(mBracketColor);
    // Null when no bracket colour is set. Otherwise it points into the local optional and is valid
    // only during this call.
    const MyDiffuseColor* bracket = bracketHolder ? &*bracketHolder : nullptr;

    if (grounding >= 0) {
        for (auto& j : mMotor)
            if (j->mModel) j->mModel.reset();
        // Removes from the end so that the remaining indexes stay valid.
        if (mBody3D)
            for (int i = mBody3D->Count() - 1; i >= 0; --i) mBody3D->Remove(i);
    }
    ++mBuildCount;

    const int H = HeadJoint();
    Joint(kRootJoint).AppendObject(Part("BodyBracket"), bracket);
    Joint(kRootJoint).AppendObject(Part("BodyCover"), mCva, nullptr);
    Joint(H).AppendObject(Part("HeadCover"), mCve, bracket);
    Joint(H).AppendObject(Part("Goggle"), mCve, &mLEDColor);
    // Without a head joint, H is the root and the head parts are already on it; the root must not
    // be put into itself.
    if (H != kRootJoint) Joint(kRootJoint).AppendObject(Joint(H));
    // Arms are nested from the forearm inwards: joint 8 in 7, 7 in 6, and 6 in the body, so a
    // shoulder turn moves the whole arm.
    Joint(8).AppendObject(Part("LeftForeArmServo"), nullptr);
    Joint(8).AppendObject(Part("LeftForeArmBracket"), bracket);
    Joint(7).AppendObject(Joint(8));
    Joint(7).AppendObject(Part("LeftUpperArmServo"), nullptr);
    Joint(7).AppendObject(Part("LeftUpperArmBracket"), bracket);
    Joint(6).AppendObject(Joint(7));
    Joint(6).AppendObject(Part("LeftShoulderBracket"), bracket);
    Joint(kRootJoint).AppendObject(Joint(6));
    Joint(14).AppendObject(Part("RightForeArmBracket"), bracket);
    Joint(14).AppendObject(Part("RightForeArmServo"), nullptr);
    Joint(13).AppendObject(Joint(14));
    Joint(13).AppendObject(Part("RightUpperArmBracket"), bracket);
    Joint(13).AppendObject(Part("RightUpperArmServo"), nullptr);
    Joint(12).AppendObject(Joint(13));
    Joint(12).AppendObject(Part("RightShoulderBracket"), bracket);
    Joint(kRootJoint).AppendObject(Joint(12));

    const Leg left{{0, 1, 2, 3, 4, 5}, mLeftLegMax, 0, mLeftLegMax, QStringLiteral("Left"), mCvc, &mLeftHipBracketMaxA};
    const Leg right{{18, 19, 20, 21, 22, 23}, mRightLegMax, 18, mRightLegMax, QStringLiteral("Right"), mCvd,
                    &mRightHipBracketMaxA};
    // The hanging leg comes first, because HangLeg attaches to the root joint while that is still
    // the body. After GroundLeg the root is the standing foot.
    if (grounding <= 0 || grounding == kRight) HangLeg(left, bracket);
    if (grounding <= 0 || grounding == kLeft) HangLeg(right, bracket);
    if (grounding == kRight) GroundLeg(right, bracket);
    else if (grounding == kLeft) GroundLeg(left, bracket);

    auto objects = mSpace->Objects();
    if (!mBody3D) {
        // The first build takes the next free index, so a robot in a formerly empty view is
        // "ROBOT#1". Later builds go back to the same index.
        mID = objects->Count();
        objects->Append(ROBOT());
        mBody3D = std::static_pointer_cast<scene::Group3D>(objects->Item(mID));
        mName = QStringLiteral("ROBOT#%1").arg(mID);
    } else if (mID < objects->Count()) {
        objects->SetItem(mID, ROBOT());
    } else {
        // The view was emptied behind the model's back: show the robot again.
        mID = objects->Count();
        objects->Append(ROBOT());
    }
    ROBOT()->Yaw(kRootYaw);
    // The root group has just been made and carries no body rotation yet, so no BODYRESET is
    // needed first.
    BODYPOSITION();
    if (!mVisible) ROBOT()->Visible = false;
    if (grounding >= 0 && redraw) Update();
}

// Compares the direct parent only, so a forearm part gives joint 8 and not joint 7, which holds it
// further up. The result is -1 for a null element or one outside the joint groups.
int roboMODEL::JointHolding(const scene::Element3D* element) const {
    if (!element) return -1;
    for (int i = 0; i < kJointCount; ++i) {
        const auto& g = mMotor[size_t(i)]->mModel;
        if (g && element->Parent() == g.get()) return i;
    }
    return -1;
}

// --- posing -----------------------------------------------------------------

// Walks chain positions up (from <= to) or down (from >= to); a range in the
// wrong direction is empty. Legs go through the channel order, arm channels
// are their own positions.
void roboMODEL::Walk(int from, int to, bool up, bool leg, int action) {
    // The loop ends only when p equals "to", so a range in the wrong direction would never stop
    // there and would run out of the table.
    if (up ? from > to : from < to) return;
    if (from < 0 || to < 0 || from > 23 || to > 23) return;
    const int step = up ? 1 : -1;
    for (int p = from;; p += step) {
        // With hip yaw, a leg walk from 5 down to 0 visits joints 4, 5, 3, 2, 1, 0.
        MotorInfoClass& j = leg ? Joint((*mMPO)[size_t(p)]) : Joint(p);
        if (action == kOrient) j.Orientation();
        else j.Reset(action == kForce);
        if (p == to) break;
    }
}

void roboMODEL::MOVE(int channel, int value, bool update) {
    // Only a value of 0 or more is set on a joint; a negative value re-poses
    // from the stored angles, with any channel (the body-settings window
    // passes -1 when no motor is selected).
    if (value >= 0) {
        if (channel < 0 || channel >= kJointCount) {
            platform::Log::SetLog(QStringLiteral("MOVE: no joint %1").arg(channel));
            return;
        }
        Joint(channel).SetAngle(value);
    }
    // The joints are posed with the body's own rotation taken off; BODYPOSITION then puts back the
    // current body angles and position.
    BODYRESET();
    moveALL(true);
    BODYPOSITION();
    if (update) Update();
}

// Poses from the stored angles without the resetALL pass that the other MOVE makes first.
void roboMODEL::MOVE(bool update) {
    BODYRESET();
    moveALL(false);
    BODYPOSITION();
    if (update) Update();
}

// Sets an angle without re-posing or drawing, so several joints can be set before one MOVE shows
// them together.
void roboMODEL::MOTOR(int channel, int value) {
    if (channel < 0 || channel >= kJointCount) {
        platform::Log::SetLog(QStringLiteral("MOTOR: no joint %1").arg(channel));
        return;
    }
    Joint(channel).SetAngle(value);
}

void roboMODEL::moveALL(bool withReset) {
    if (withReset) resetALL();
    const bool head = mHeadMotor > 0 && mHeadMotor < kJointCount;
    switch (mGrounding) {
    case kFree:
        Walk(17, 6, false, false, kOrient);
        MotorOrientationLeft(2);
        MotorOrientationRight(2);
        break;
    case kRight:
    case kLeft:
        if (head) Joint(mHeadMotor).Orientation();
        Walk(17, 6, false, false, kOrient);
        // The hanging leg goes foot to hip, then the standing leg hip to foot, so the walk ends at
        // the root of the tree.
        if (mGrounding == kRight) MotorOrientation(1, 2);
        else MotorOrientation(2, 1);
        break;
    default:
        break;
    }
}

// Resets joints from the root of the tree outwards. When free, that is from the body down each arm
// and leg; when grounded, it starts at the standing foot, goes up to the hip, then on to the arms
// and down the other leg.
void roboMODEL::resetALL() {
    auto arms = [this] {
        Walk(6, 8, true, false, kForce);
        Walk(12, 14, true, false, kForce);
    };
    switch (mGrounding) {
    case kFree:
        arms();
        Walk(mLeftLegMax, 0, false, true, kForce);
        Walk(mRightLegMax, 18, false, true, kForce);
        break;
    case kRight:
        Walk(18, mRightLegMax, true, true, kForce);
        arms();
        Walk(mLeftLegMax, 0, false, true, kForce);
        break;
    case kLeft:
        Walk(0, mLeftLegMax, true, true, kForce);
        arms();
        Walk(mRightLegMax, 18, false, true, kForce);
        break;
    default:
        break;
    }
}

// Re-poses part of one leg, given as chain positions from the foot side (first) to the hip side
// (last).
void roboMODEL::moveFOOT(int first, int last, int skip, bool withReset) {
    if (withReset) resetFOOT(first, last, skip);
    switch (mGrounding) {
    case kFree:
        Walk(first, last, true, true, kOrient);
        break;
    case kRight:
        // Positions below 6 are the left leg, which hangs here, so the standing right leg that
        // carries it follows. For the right leg itself the walk goes from last down to the foot at
        // 18, whatever first is.
        if (first < 6) {
            Walk(first, last, true, true, kOrient);
            MotorOrientationRight(2);
        } else {
            Walk(last, 18, false, true, kOrient);
        }
        break;
    case kLeft:
        if (first >= 18) {
            Walk(first, last, true, true, kOrient);
            MotorOrientationLeft(2);
        } else {
            Walk(last, 0, false, true, kOrient);
        }
        break;
    default:
        break;
    }
}

// The skip count spares joints at the outer end of the tree. That is the foot on a hanging leg:
// first 0, last 5, skip 2 resets positions 5 to 2. On the standing leg it is the hip end: 18, 23
// and 2 reset 18 to 21. A skip beyond the range resets nothing on that leg.
void roboMODEL::resetFOOT(int first, int last, int skip) {
    switch (mGrounding) {
    case kFree:
        Walk(last, first + skip, false, true, kReset);
        break;
    case kRight:
        if (first < 6) {
            // The standing leg carries the hanging one and is reset whole before it.
            Walk(18, mRightLegMax, true, true, kReset);
            Walk(last, first + skip, false, true, kReset);
        } else {
            Walk(first, last - skip, true, true, kReset);
        }
        break;
    case kLeft:
        if (first >= 18) {
            Walk(0, mLeftLegMax, true, true, kReset);
            Walk(last, first + skip, false, true, kReset);
        } else {
            Walk(first, last - skip, true, true, kReset);
        }
        break;
    default:
        break;
    }
}

// Here top is the higher channel and the outer end: 8 and 6 orient joints 8, 7, 6. When grounded,
// the standing leg follows, as it carries the arm.
void roboMODEL::moveARM(int top, int bottom, int skip, bool withReset) {
    if (withReset) resetARM(top, bottom, skip);
    Walk(top, bottom, false, false, kOrient);
    if (mGrounding == kRight) MotorOrientationRight(2);
    else if (mGrounding == kLeft) MotorOrientationLeft(2);
}

void roboMODEL::resetARM(int top, int bottom, int skip) {
    if (mGrounding == kRight) Walk(18, mRightLegMax, true, true, kReset);
    else if (mGrounding == kLeft) Walk(0, mLeftLegMax, true, true, kReset);
    // Runs the opposite way to moveARM and leaves out the outer joints: top 8, bottom 6, skip 1
    // resets 6 and 7 but not 8.
    Walk(bottom, top - skip, true, false, kReset);
}

// An order of 1 walks that leg from foot to hip, 2 from hip to foot, and any other value leaves it
// alone. With one of each, the leg with order 1 goes first: (1, 2) does left then right, (2, 1)
// right then left.
void roboMODEL::MotorOrientation(int leftOrder, int rightOrder) {
    if (leftOrder == 1) Walk(0, mLeftLegMax, true, true, kOrient);
    if (rightOrder == 2) Walk(mRightLegMax, 18, false, true, kOrient);
    if (rightOrder == 1) Walk(18, mRightLegMax, true, true, kOrient);
    if (leftOrder == 2) Walk(mLeftLegMax, 0, false, true, kOrient);
}
