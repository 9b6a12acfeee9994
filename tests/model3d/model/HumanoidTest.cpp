// The humanoid model: construction and factory, joint trees for every
// grounding, posing, MOVE text in and out, grounding changes and the LED.
#include "ModelTestSupport.h"

#include <QFile>

#include "platform/Log.h"
#include <gtest/gtest.h>

using namespace modeltest;

namespace {
class Humanoid : public ::testing::Test {
protected:
    void SetUp() override { ResetConfiguration(); }
};

void ExpectNear(const scene::Vector3D& a, const scene::Vector3D& b, double eps, const QString& what = {}) {
    EXPECT_NEAR(a.X, b.X, eps) << what.toStdString();
    EXPECT_NEAR(a.Y, b.Y, eps) << what.toStdString();
    EXPECT_NEAR(a.Z, b.Z, eps) << what.toStdString();
}

void ExpectSameBox(const scene::Bounds3D& a, const scene::Bounds3D& b, double eps, const QString& what) {
    ExpectNear(a.Min, b.Min, eps, what);
    ExpectNear(a.Max, b.Max, eps, what);
}

std::array<int, 24> Values(const roboMODEL& m) {
    std::array<int, 24> v{};
    for (int c = 0; c < 24; ++c) v[size_t(c)] = int(std::lround(m.mMotor[size_t(c)]->GetAngle()));
    return v;
}

QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

TEST_F(Humanoid, ConstructionInAnEmptyView) {
    auto space = std::make_shared<scene::Space3D>();
    auto m = NewModel(0, space);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(space->Objects()->Count(), 2);
    EXPECT_EQ(space->Objects()->Item(0), m->mFloor);
    EXPECT_EQ(m->mID, 1);
    EXPECT_EQ(m->mName, QStringLiteral("ROBOT#1"));
    EXPECT_EQ(space->Objects()->Item(1), m->ROBOT());
    EXPECT_EQ(space->AmbientLight, 50);
    EXPECT_EQ(m->mCamera, space->Camera());
    EXPECT_DOUBLE_EQ(space->Camera()->Position().Z, -30);
    EXPECT_NEAR(m->mFloor->Position().Y, -8, 1e-12);
    EXPECT_EQ(m->mGrounding, 0);
    EXPECT_EQ(m->mLEDColor.mDiffuseColor, (scene::Color{0, 84, 255}));
    EXPECT_EQ(robo3D::gMPO, m->mMPO);
    // Every joint at its rest value.
    const int rest[24] = {100, 73, 145, 93, 100, 100, 100, 18, 94, 0, 0, 0, 100, 18, 94, 0, 0, 0, 100, 73, 145, 93, 100, 100};
    for (int c = 0; c < 24; ++c) {
        if (c == 5 || c == 23) continue;  // no hip yaw: never given a rest value
        EXPECT_DOUBLE_EQ(m->mMotor[size_t(c)]->GetAngle(), rest[c]) << c;
    }

    // A second model in the same view: no floor, appended after the first.
    auto second = NewModel(0, space);
    EXPECT_EQ(second->mID, 2);
    EXPECT_EQ(second->mFloor, nullptr);
    EXPECT_EQ(second->mCamera, space->Camera());  // always a handle to the view's camera
}

TEST_F(Humanoid, FactoryTakesTheRobotTypesSettings) {
    auto m0 = NewModel(0);
    EXPECT_EQ(m0->mHeadMotor, -1);
    EXPECT_FALSE(m0->mHipYawUse);
    EXPECT_EQ(m0->mLeftLegMax, 4);
    EXPECT_EQ(m0->mRightLegMax, 22);
    for (int c = 0; c < 24; ++c) EXPECT_EQ((*m0->mMPO)[size_t(c)], c);

    auto m1 = NewModel(1);
    EXPECT_TRUE(m1->mHipYawUse);
    const std::array<int, 24> mpo = {0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 22};
    EXPECT_EQ(*m1->mMPO, mpo);
    EXPECT_EQ(m1->mLeftLegMax, 5);
    EXPECT_EQ(m1->mRightLegMax, 23);
    ExpectNear(m1->mMotor[5]->mAboutAxis, {0, 1, 0}, 0);
    ExpectNear(m1->mMotor[23]->mMotorAxis, {-1.60259, 0, 0}, 0);
    // Type 1 signs: servo 4 DIR true and sign -1, servo 22 DIR false and sign -1.
    EXPECT_EQ(m1->mMotor[4]->GetReverse(), -1);
    EXPECT_EQ(m1->mMotor[22]->GetReverse(), -1);
    EXPECT_TRUE(m1->mMotor[4]->GetDirCmd());
    EXPECT_FALSE(m1->mMotor[22]->GetDirCmd());

    EXPECT_EQ(NewModel(7), nullptr);
    EXPECT_EQ(NewModel(-1), nullptr);
}

TEST_F(Humanoid, HeadServoKeepsItsReversedSign) {
    // Regression: the type's joint signs used to overwrite the head joint's
    // reversed sign, so "head reversed" had no effect.
    robo3D::gHeadMotorUse[2] = true;
    robo3D::gHeadMotorNum[2] = 17;
    robo3D::gHeadMotorAngle[2] = 120;
    robo3D::gHeadMotorReverse[2] = true;
    auto m = NewModel(2);
    EXPECT_EQ(m->mHeadMotor, 17);
    EXPECT_EQ(m->mMotor[17]->mHeadMotor, 17);
    EXPECT_EQ(m->mMotor[17]->GetReverse(), -1);
    ExpectNear(m->mMotor[17]->mAboutAxis, {0, 1, 0}, 0);
    // The head cover and goggle hang on joint 17, a child of the body.
    EXPECT_EQ(m->mMotor[17]->mModel->Count(), 2);
    EXPECT_EQ(m->JointHolding(m->mMotor[17]->mModel->Item(1).get()), 17);
    // A head channel that is not a spare channel gets no head joint.
    robo3D::gHeadMotorNum[2] = 99;
    auto bad = NewModel(2);
    EXPECT_EQ(bad->mMotor[24]->mModel->Count(), 2 + 1 + 1 + 2 + 2);  // body parts, head parts, arms, legs
    bad->MOVE(99, 10, false);  // logged and ignored
}

TEST_F(Humanoid, JointTreesForEveryGroundingMatchTheGolden) {
    QString dump;
    struct Variant {
        const char* name;
        int type;
        bool head;
    };
    robo3D::gHeadMotorNum[0] = robo3D::gHeadMotorNum[1] = 10;
    for (const Variant& v : {Variant{"no hip yaw, no head", 0, false}, Variant{"no hip yaw, head 10", 0, true},
                             Variant{"hip yaw, no head", 1, false}, Variant{"hip yaw, head 10", 1, true}}) {
        robo3D::gHeadMotorUse[v.type] = v.head;
        auto m = NewModel(v.type);
        for (int g : {0, 1, 2, 0}) {
            m->ChangeGROUNDING(g, false);
            dump += QStringLiteral("== %1, %2\n").arg(QLatin1String(v.name), m->Grounding());
            dump += TreeDump(*m);
            dump += QStringLiteral("joint 25: %1\n").arg(m->mMotor[25]->mModel ? "body group" : "none");
        }
    }
    const QString golden = QStringLiteral(KV7_TEST_DATA "/scene/model_trees.txt");
    if (qEnvironmentVariableIsSet("KV7_WRITE_GOLDEN")) {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dump.toUtf8());
    }
    EXPECT_EQ(dump.toStdString(), ReadText(golden).toStdString());
}

TEST_F(Humanoid, RootGroupIsTheGroundedFoot) {
    auto space = std::make_shared<scene::Space3D>();
    auto m = NewModel(0, space);
    m->ChangeGROUNDING(1, false);
    EXPECT_EQ(PartName(*m->ROBOT()->Item(1)), QStringLiteral("RightFootCoverN"));
    EXPECT_EQ(PartName(*m->mMotor[25]->mModel->Item(0)), QStringLiteral("BodyBracket"));
    EXPECT_EQ(space->Objects()->Item(m->mID), m->ROBOT());  // same index in the view
    EXPECT_EQ(space->Objects()->Count(), 2);
    EXPECT_TRUE(m->mMotor[18]->IsGrounded());
    EXPECT_FALSE(m->mMotor[0]->IsGrounded());
    EXPECT_FALSE(m->mMotor[5]->IsGrounded());
    m->ChangeGROUNDING(0, false);
    EXPECT_EQ(m->mMotor[25]->mModel, nullptr);
    EXPECT_EQ(m->mMotor[5]->mModel, nullptr);
    EXPECT_FALSE(m->mMotor[18]->IsGrounded());
    m->ChangeGROUNDING(3, false);  // no such grounding: ignored
    EXPECT_EQ(m->mGrounding, 0);
}

TEST_F(Humanoid, BodyPlacementIsUndoneExactly) {
    auto m = NewModel(0);
    m->BODYRESET();
    m->mBodyPos = {1, 2, 3};
    m->mBodyAngle = {0.1, 0.2, 0.3};
    m->BODYPOSITION();
    const scene::Quaternion placed = m->ROBOT()->Orientation();
    m->BODYRESET();
    ExpectNear(m->ROBOT()->Position(), {0, 0, 0}, 0);
    // Only the root's own half turn is left.
    const scene::Quaternion yaw = scene::Quaternion::AboutAxis(0, 1, 0, roboMODEL::kRootYaw);
    EXPECT_NEAR(m->ROBOT()->Orientation().W, yaw.W, 1e-12);
    EXPECT_NEAR(m->ROBOT()->Orientation().Y, yaw.Y, 1e-12);
    m->BODYPOSITION();
    EXPECT_NEAR(m->ROBOT()->Orientation().X, placed.X, 1e-12);
    EXPECT_NEAR(m->ROBOT()->Orientation().Z, placed.Z, 1e-12);
    ExpectNear(m->ROBOT()->Position(), {1, 2, 3}, 0);
    // Pitch, then yaw, then roll, about the root's own axes after its half turn.
    scene::Quaternion expected = yaw.Times(scene::Quaternion::AboutAxis(1, 0, 0, 0.1))
                                     .Times(scene::Quaternion::AboutAxis(0, 1, 0, 0.2))
                                     .Times(scene::Quaternion::AboutAxis(0, 0, 1, 0.3));
    EXPECT_NEAR(placed.W, expected.W, 1e-12);
    EXPECT_NEAR(placed.X, expected.X, 1e-12);
}

TEST_F(Humanoid, MoveTextTable) {
    struct Row {
        const char* text;
        std::vector<std::pair<int, int>> expected;  // channel, value
    };
    const Row rows[] = {
        {"MOVE G6A,100,,90", {{0, 100}, {1, 73}, {2, 90}, {3, 93}, {4, 100}}},
        {"MOVE G6A,101,102,103,104,105,106,107", {{0, 101}, {5, 106}, {6, 100}}},
        {"move g6b,50", {{6, 50}, {7, 18}}},
        {"   MOVE G6D,100   'comment", {{18, 100}, {19, 73}}},
        {"   MOVE G6D,77 ' a comment", {{18, 77}}},
        {"L1: MOVE G6A,10", {{0, 100}}},
        {"'MOVE G6A,10", {{0, 100}}},
        {"MOVE", {{0, 100}}},
        {"MOVE24 90,90", {{0, 90}, {1, 90}, {2, 145}}},
        {"MOVE G8B,1,2,3,4,5,6,7,8", {{7, 18}, {8, 1}, {15, 8}, {16, 0}}},
        {"MOVE G6E,1,2,3,4,5,6", {{0, 100}, {6, 100}}},
        {"MOVE G8D,1,2,3,4,5,6,7,8", {{0, 100}}},
        {"MOVE G6A,-20,300", {{0, -20}, {1, 300}}},
        {"MOVE G6A,50.7,12abc", {{0, 50}, {1, 12}}},
        {"MOVE G6A ,10,20", {{0, 100}}},  // the blank belongs to the group name
        {"MOVE G6B,40\rMOVE GXY,1,2,3\rMOVE G6C,10", {{6, 40}, {12, 10}, {0, 100}, {1, 73}}},
        {"MOVE G24,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", {{0, 100}, {7, 18}}},
        {"MOVE G6A,10\nMOVE G6B,20\r\nMOVE G6C,30\rMOVE G6D,40", {{0, 10}, {6, 20}, {12, 30}, {18, 40}}},
    };
    for (const Row& r : rows) {
        auto space = std::make_shared<scene::Space3D>();
        auto m = NewModel(0, space);
        const auto before = space->Revision();
        m->MOVE(QString::fromLatin1(r.text));
        for (const auto& [c, v] : r.expected)
            EXPECT_DOUBLE_EQ(m->mMotor[size_t(c)]->GetAngle(), v) << r.text << " channel " << c;
        EXPECT_EQ(space->Revision(), before + 1) << r.text << ": one redraw";
    }
}

TEST_F(Humanoid, GetMoveFormats) {
    auto m = NewModel(0);
    m->MOVE(StandardPoseText());
    EXPECT_EQ(m->GetMOVE(0), QStringLiteral("MOVE G24,100,76,145,93,100,100,100,30,80,100,100,100,100,30,80,100,100,"
                                            "100,100,76,145,93,100,100"));
    EXPECT_EQ(m->GetMOVE(1), QStringLiteral("MOVE G6A,100,76,145,93,100,100\r\nMOVE G6B,100,30,80,100,100,100\r\n"
                                            "MOVE G6C,100,30,80,100,100,100\r\nMOVE G6D,100,76,145,93,100,100"));
    EXPECT_EQ(m->GetMOVE(255), QStringLiteral("644C915D6464641E50646464641E50646464644C915D6464"));
    EXPECT_EQ(m->GetMOVE(2), QString());
    m->MOVE("MOVE G6A,5,-3,300");
    EXPECT_TRUE(m->GetMOVE(255).startsWith(QStringLiteral("0500FF")));
    EXPECT_TRUE(m->GetMOVE(0).startsWith(QStringLiteral("MOVE G24,5,-3,300,")));
    // What GetMOVE writes reads back to the same pose.
    auto other = NewModel(0);
    other->MOVE(m->GetMOVE(1));
    EXPECT_EQ(other->GetMOVE(0), m->GetMOVE(0));
}

TEST_F(Humanoid, BodyMoveFromText) {
    auto space = std::make_shared<scene::Space3D>();
    auto m = NewModel(0, space);
    auto rev = space->Revision();
    m->BODYMOVE(QStringLiteral(" 1.5,2,3,0,90,0"), false);
    ExpectNear(m->mBodyPos, {1.5, 2, 3}, 1e-12);
    ExpectNear(m->mBodyAngle, {0, 1.57075, 0}, 1e-12);
    EXPECT_EQ(space->Revision(), rev);
    m->BODYMOVE(QStringLiteral("0,0,0,3,0,0"), true);
    ExpectNear(m->mBodyPos, {0, 0, 0}, 0);
    EXPECT_NEAR(m->mBodyAngle.X, 3 * 3.1415 / 180, 1e-15);
    EXPECT_EQ(space->Revision(), rev + 1);
    m->BODYMOVE(QStringLiteral("10,20"), false);
    ExpectNear(m->mBodyPos, {10, 20, 0}, 0);
    ExpectNear(m->mBodyAngle, {0, 0, 0}, 0);
    m->BODYMOVE(std::vector<double>{1, 2, 3, 0.1, 0.2, 0.3}, false);
    ExpectNear(m->mBodyAngle, {0.1, 0.2, 0.3}, 0);
    m->BODYMOVE(std::vector<double>{9}, false);  // too few: ignored
    ExpectNear(m->mBodyPos, {1, 2, 3}, 0);
}

TEST_F(Humanoid, StandardPoseIsMirrorSymmetric) {
    for (int type : {0, 1}) {
        auto m = NewModel(type);
        m->MOVE(StandardPoseText(type));
        const auto boxes = PartBoxes(*m);
        int pairs = 0;
        for (const auto& [name, box] : boxes) {
            if (!name.startsWith("Left")) continue;
            const auto twin = boxes.find("Right" + name.mid(4));
            ASSERT_NE(twin, boxes.end()) << name.toStdString();
            // The root's half turn is 3.14, not pi: a hair of asymmetry remains.
            EXPECT_NEAR(box.Min.X, -twin->second.Max.X, 0.03) << name.toStdString();
            EXPECT_NEAR(box.Max.X, -twin->second.Min.X, 0.03) << name.toStdString();
            EXPECT_NEAR(box.Min.Y, twin->second.Min.Y, 1e-9) << name.toStdString();
            EXPECT_NEAR(box.Max.Y, twin->second.Max.Y, 1e-9) << name.toStdString();
            EXPECT_NEAR(box.Min.Z, twin->second.Min.Z, 0.03) << name.toStdString();
            // Facing the camera at -z, the robot's left is on the world's -x.
            EXPECT_LT(box.Center().X, 0) << name.toStdString();
            ++pairs;
        }
        EXPECT_EQ(pairs, type == 1 ? 14 : 13);
    }
}

TEST_F(Humanoid, StandardPoseHasNoCollidingParts) {
    for (int type : {0, 1}) {
        auto m = NewModel(type);
        m->MOVE(StandardPoseText(type));
        for (int g : {0, 1, 2}) {
            m->ChangeGROUNDING(g, false);
            EXPECT_EQ(m->ConflictCheck(), QString()) << "type " << type << " grounding " << g;
        }
    }
}

TEST_F(Humanoid, GroundedFootStaysWhileTheLegAboveItMoves) {
    struct Row {
        int grounding;
        const char* foot;
        const char* move;
    };
    for (const Row& r : {Row{1, "RightFootCoverN", "MOVE G6D,,90,120,70,110"},
                         Row{2, "LeftFootCoverN", "MOVE G6A,,90,120,70,110"}}) {
        auto m = NewModel(0);
        m->MOVE(StandardPoseText());
        m->ChangeGROUNDING(r.grounding, false);
        const auto before = PartBoxes(*m);
        m->MOVE(QString::fromLatin1(r.move));
        const auto after = PartBoxes(*m);
        ExpectSameBox(before.at(r.foot), after.at(r.foot), 1e-9, r.foot);
        EXPECT_GT(std::fabs(after.at("BodyBracket").Min.Z - before.at("BodyBracket").Min.Z), 0.5) << r.foot;
    }
}

TEST_F(Humanoid, GroundedFootStaysForEveryChannelOfItsLeg) {
    // Every joint of the grounded leg, the hip yaw included, turns what lies
    // above it; none of them moves the grounded foot.
    for (int type : {0, 1}) {
        for (int g : {1, 2}) {
            auto m = NewModel(type);
            m->MOVE(StandardPoseText(type));
            m->ChangeGROUNDING(g, false);
            const int first = g == 1 ? 18 : 0;
            const int last = g == 1 ? m->mRightLegMax : m->mLeftLegMax;
            const QString foot = g == 1 ? "RightFootCoverN" : "LeftFootCoverN";
            for (int c = first; c <= last; ++c) {
                const auto before = PartBoxes(*m);
                const int value = int(std::lround(m->mMotor[size_t(c)]->GetAngle()));
                m->MOVE(c, value + 15, false);
                const auto after = PartBoxes(*m);
                const QString what = QStringLiteral("type %1 grounding %2 channel %3").arg(type).arg(g).arg(c);
                ExpectSameBox(before.at(foot), after.at(foot), 1e-9, what);
                const double moved = (after.at("BodyBracket").Center() - before.at("BodyBracket").Center()).Length();
                EXPECT_GT(moved, 0.1) << what.toStdString();
                m->MOVE(c, value, false);
            }
        }
    }
}

TEST_F(Humanoid, HangingLegFollowsItsHipUnderEveryGrounding) {
    // Regression guard: the hip joint of the hanging leg carries the whole
    // leg down to the foot in every grounding, so turning it swings the
    // foot out by the same amount, and the grounded foot stays.
    struct Row {
        int grounding;
        int hip;
        const char* foot;
        const char* grounded;
    };
    for (int type : {0, 1}) {
        for (const Row& r : {Row{0, 4, "LeftFootCoverN", nullptr}, Row{1, 4, "LeftFootCoverN", "RightFootCoverN"},
                             Row{0, 22, "RightFootCoverN", nullptr}, Row{2, 22, "RightFootCoverN", "LeftFootCoverN"}}) {
            auto m = NewModel(type);
            m->MOVE(StandardPoseText(type));
            m->ChangeGROUNDING(r.grounding, false);
            const auto before = PartBoxes(*m);
            m->MOVE(r.hip, 130, false);
            const auto after = PartBoxes(*m);
            const QString what = QStringLiteral("type %1 grounding %2 hip %3").arg(type).arg(r.grounding).arg(r.hip);
            // The foot hangs about nine units below the hip pivot: 30 degrees swing it by about 4.5.
            const double swing = (after.at(r.foot).Center() - before.at(r.foot).Center()).Length();
            EXPECT_GT(swing, 4.0) << what.toStdString();
            EXPECT_LT(swing, 6.0) << what.toStdString();
            if (r.grounded) ExpectSameBox(before.at(r.grounded), after.at(r.grounded), 1e-9, what);
        }
    }
}

TEST_F(Humanoid, UpperBodyMovesAsOneWhenTheGroundedAnkleTurns) {
    // With a foot grounded the ankle tilts everything above it as one piece:
    // head, arms and hands keep their places on the body. (The collision
    // check's axis-aligned boxes of a tilted robot may then overlap where
    // the upright ones did not; the parts themselves do not move apart.)
    for (int g : {1, 2}) {
        auto m = NewModel(0);
        m->MOVE(StandardPoseText());
        m->ChangeGROUNDING(g, false);
        const auto body = m->mMotor[25]->mModel;
        ASSERT_TRUE(body);
        auto relative = [&](int joint) {
            return body->WorldMatrix().AffineInverse() * m->mMotor[size_t(joint)]->mModel->Item(0)->WorldMatrix();
        };
        std::map<int, scene::Matrix4> before;
        for (int j : {6, 8, 12, 14}) before[j] = relative(j);
        const scene::Vector3D bodyAt = body->ComputeBounds().Center();
        m->MOVE(g == 1 ? 18 : 0, 130, false);
        EXPECT_GT((body->ComputeBounds().Center() - bodyAt).Length(), 3.0) << "the body tilts over the ankle";
        for (int j : {6, 8, 12, 14})
            for (int k = 0; k < 16; ++k) EXPECT_NEAR(relative(j).m[size_t(k)], before[j].m[size_t(k)], 1e-9) << j;
    }
}

TEST_F(Humanoid, GroundingSwitchAtRestKeepsEveryPartInPlace) {
    // Regression: every part is modelled in the model's own frame, so a
    // joint group at rest must not be shifted; a shifted rest placement put
    // the grounded leg's parts elsewhere than the hanging leg's.
    for (int type : {0, 1}) {
        auto m = NewModel(type);
        const auto free = PartBoxes(*m);
        for (int g : {1, 2, 0}) {
            m->ChangeGROUNDING(g, false);
            const auto now = PartBoxes(*m);
            ASSERT_EQ(now.size(), free.size());
            for (const auto& [name, box] : free) ExpectSameBox(now.at(name), box, 1e-9, name);
        }
    }
}

TEST_F(Humanoid, GroundingRoundTripKeepsThePose) {
    auto m = NewModel(1);
    m->MOVE("MOVE G6A,90,80,130,100,110,95\rMOVE G6B,120,60,70\rMOVE G6D,110,70,150,90,95,105");
    m->BODYMOVE(QStringLiteral("1,-0.5,2,5,30,-4"), false);
    const auto values = Values(*m);
    const scene::Vector3D pos = m->mBodyPos, angle = m->mBodyAngle;
    const QString pose = m->GetMOVE(255);
    for (int g : {1, 2, 0}) {
        m->ChangeGROUNDING(g, true);
        EXPECT_EQ(m->mGrounding, g);
        EXPECT_EQ(Values(*m), values);
        ExpectNear(m->mBodyPos, pos, 0);
        ExpectNear(m->mBodyAngle, angle, 0);
    }
    EXPECT_EQ(m->GetMOVE(255), pose);
    // Grounding text property.
    EXPECT_EQ(m->Grounding(), QStringLiteral("FREE"));
    m->SetGroundingText(QStringLiteral("LEFT"));
    EXPECT_EQ(m->mGrounding, 2);
    m->SetGroundingText(QStringLiteral("UP"));
    EXPECT_EQ(m->mGrounding, 0);
    m->mGrounding = 3;
    EXPECT_EQ(m->Grounding(), QString());
}

TEST_F(Humanoid, LedRebuildsOnlyWhenTheColourChanges) {
    auto space = std::make_shared<scene::Space3D>();
    auto m = NewModel(0, space);
    m->MOVE(StandardPoseText());
    auto goggle = [&] {
        for (const auto& e : m->ROBOT()->Items())
            if (PartName(*e) == "Goggle") return static_cast<scene::Object3D&>(*e).Trimesh(0)->material->DiffuseColor;
        ADD_FAILURE() << TreeDump(*m).toStdString();
        return scene::Color{-1, -1, -1};
    };
    EXPECT_EQ(goggle(), (scene::Color{0, 84, 255}));
    const int builds = m->mBuildCount;
    m->SetLED(false);  // already 0054FF
    EXPECT_EQ(m->mBuildCount, builds);
    m->SetLED(true);
    EXPECT_EQ(m->mBuildCount, builds + 1);
    EXPECT_EQ(goggle(), (scene::Color{48, 48, 48}));
    const auto rev = space->Revision();
    m->SetLED(true);
    EXPECT_EQ(m->mBuildCount, builds + 1);
    EXPECT_EQ(space->Revision(), rev);  // no redraw either
    EXPECT_EQ(m->GetMOVE(0), StandardPoseText());
}

TEST_F(Humanoid, BracketColourReachesBracketsAndHeadOnly) {
    robo3D::gHasBracketColor = true;
    auto m = NewModel(0);
    const scene::Color bracket{232, 83, 102};
    std::function<void(const scene::Group3D&)> walk = [&](const scene::Group3D& g) {
        for (const auto& e : g.Items()) {
            if (e->IsGroup()) {
                walk(static_cast<const scene::Group3D&>(*e));
                continue;
            }
            const QString name = PartName(*e);
            const bool coloured = name.contains("Bracket") || name == "HeadCover";
            const auto c = static_cast<const scene::Object3D&>(*e).Trimesh(0)->material->DiffuseColor;
            EXPECT_EQ(c == bracket, coloured) << name.toStdString();
        }
    };
    walk(*m->ROBOT());
}

TEST_F(Humanoid, PickedPartLeadsToItsJoint) {
    auto m = NewModel(0);
    const auto forearm = m->mMotor[8]->mModel->Item(0);
    EXPECT_EQ(m->JointHolding(forearm.get()), 8);
    EXPECT_EQ(m->JointHolding(m->ROBOT()->Item(0).get()), 24);
    EXPECT_EQ(m->JointHolding(nullptr), -1);
}

TEST_F(Humanoid, JointTurnsMovePartsTheWayTheTableSays) {
    // The robot's own front and left, read from the standing model: the
    // goggle sits on the front of the head, the left foot on its left.
    struct Row {
        const char* joint;
        int channel, delta;
        const char* part;
        bool front;   // true: along front/back, false: along left/right
        int sign;     // +1: to the front (or left), -1: to the back (or right)
    } rows[] = {
        // Both sides turn the same way for the same change: the hips and
        // shoulders swing forward, abduction moves outward, the knee's
        // change swings the foot forward from the standing pose, and a
        // higher head value turns the face to the robot's right.
        {"left hip, flex", 3, +30, "LeftFootCoverN", true, +1},
        {"left hip, flex back", 3, -30, "LeftFootCoverN", true, -1},
        {"right hip, flex", 21, +30, "RightFootCoverN", true, +1},
        {"left hip, abduct", 4, +30, "LeftFootCoverN", false, +1},
        {"right hip, abduct", 22, +30, "RightFootCoverN", false, -1},
        {"left knee", 2, +30, "LeftFootCoverN", true, +1},
        {"right knee", 20, +30, "RightFootCoverN", true, +1},
        {"left shoulder, flex", 6, +60, "LeftForeArmBracket", true, +1},
        {"right shoulder, flex", 12, +60, "RightForeArmBracket", true, +1},
        {"left shoulder, abduct", 7, +60, "LeftForeArmBracket", false, +1},
        {"head, turned", 17, +60, "Goggle", false, -1},
    };
    robo3D::gHeadMotorUse[2] = true;
    robo3D::gHeadMotorNum[2] = 17;
    robo3D::gHeadMotorAngle[2] = 100;
    for (const Row& r : rows) {
        auto m = NewModel(2);
        m->MOVE(StandardPoseText(2));
        const auto before = PartBoxes(*m);
        const double frontZ = before.at("Goggle").Center().Z - before.at("HeadCover").Center().Z;
        const double leftX = before.at("LeftFootCoverN").Center().X - before.at("RightFootCoverN").Center().X;
        ASSERT_GT(std::fabs(frontZ), 0.1);
        ASSERT_GT(std::fabs(leftX), 1.0);
        const int value = int(std::lround(m->mMotor[size_t(r.channel)]->GetAngle()));
        m->MOVE(r.channel, value + r.delta, false);
        const auto after = PartBoxes(*m);
        const scene::Vector3D d = after.at(r.part).Center() - before.at(r.part).Center();
        const double along = r.front ? d.Z * (frontZ > 0 ? 1 : -1) : d.X * (leftX > 0 ? 1 : -1);
        EXPECT_GT(along * r.sign, 0.5) << r.joint;
    }
}

TEST_F(Humanoid, MoveWithoutAChannelReposesAndRedraws) {
    // The body-settings window passes -1 for "no motor selected": the joints
    // keep their stored angles, the model takes them and is redrawn.
    auto space = std::make_shared<scene::Space3D>();
    auto m = NewModel(0, space);
    m->MOVE(StandardPoseText());
    const auto before = PartBoxes(*m);
    m->MOTOR(3, 130);  // the stored angle only
    ExpectSameBox(PartBoxes(*m).at("LeftFootCoverN"), before.at("LeftFootCoverN"), 1e-12, "MOTOR alone");
    const uint64_t revision = space->Revision();
    platform::Log::clear();
    m->MOVE(-1, -1, true);
    EXPECT_GT(space->Revision(), revision) << "redrawn";
    EXPECT_GT((PartBoxes(*m).at("LeftFootCoverN").Center() - before.at("LeftFootCoverN").Center()).Length(), 1.0);
    EXPECT_TRUE(platform::Log::lines().isEmpty());
    m->MOVE(-1, 50, true);  // a value needs a joint
    EXPECT_FALSE(platform::Log::lines().isEmpty());
}

// World placement of every part object of the model, by part name.
std::map<QString, scene::Matrix4> PartPlacements(const roboMODEL& m) {
    std::map<QString, scene::Matrix4> out;
    ForEachPart(m, [&](const QString& name, const scene::Element3D& e) { out[name] = e.WorldMatrix(); });
    return out;
}

TEST_F(Humanoid, GroundingChangeAtABentPoseKeepsThePartsWhereThePoseHasThem) {
    const char* bent = "MOVE G6A,90,80,130,100,110,95\rMOVE G6B,120,60,70\rMOVE G6D,110,70,150,90,95,105";
    for (int type : {0, 1}) {
        for (int g : {1, 2}) {
            const QString what = QStringLiteral("type %1 grounding %2").arg(type).arg(g);
            const QString foot = g == 1 ? "RightFootCoverN" : "LeftFootCoverN";
            auto m = NewModel(type);
            m->MOVE(bent);
            const auto free = PartPlacements(*m);
            m->ChangeGROUNDING(g, false);
            const auto grounded = PartPlacements(*m);
            // The pose is kept: seen from the newly grounded foot, every part
            // is where it was (a part turned the wrong way would not be).
            const scene::Matrix4 fromFoot0 = free.at(foot).AffineInverse();
            const scene::Matrix4 fromFoot1 = grounded.at(foot).AffineInverse();
            for (const auto& [name, placement] : free) {
                const scene::Matrix4 a = fromFoot0 * placement, b = fromFoot1 * grounded.at(name);
                for (int k = 0; k < 16; ++k) EXPECT_NEAR(a.m[size_t(k)], b.m[size_t(k)], 1e-9) << (what + " " + name).toStdString();
            }
            // Grounded again on the same foot, nothing moves at all, the foot least.
            const auto boxes = PartBoxes(*m);
            m->ChangeGROUNDING(g, false);
            for (const auto& [name, box] : PartBoxes(*m)) ExpectSameBox(box, boxes.at(name), 1e-9, what + " again " + name);
        }
    }
}
