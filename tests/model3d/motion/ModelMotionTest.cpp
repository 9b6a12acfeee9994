// Camera, collision check and frames on real models built from the part
// models of the program's resources.
#include "model3d/Camera.h"
#include "model3d/Collision.h"
#include "model3d/ModelFactory.h"
#include "model3d/MoveInterpolation.h"
#include "model3d/robo3D.h"

#include <gtest/gtest.h>

#include "../config/QtPrint.h"
#include "../model/ModelTestSupport.h"

using namespace robo3D;

namespace {

class ModelMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Init();
        gHeadMotorUse = {};
        gHeadMotorReverse = {};
    }
    std::shared_ptr<roboMODEL> build(int type) {
        mSpace = std::make_shared<scene::Space3D>();
        auto model = NewRoboMODEL(mSpace, type);
        EXPECT_TRUE(model);
        return model;
    }
    std::shared_ptr<scene::Space3D> mSpace;
};

TEST_F(ModelMotionTest, CameraOfAModel) {
    auto model = build(0);
    const auto before = mSpace->Revision();
    PanTiltCamera(*model, 2, -27);
    EXPECT_EQ(model->mCameraPos, -27);
    EXPECT_NEAR(mSpace->Camera()->Position().Z, -27, 1e-12);
    EXPECT_NEAR(mSpace->Camera()->Orientation().Transform({0, 0, 1}).Z, 1, 1e-12);
    EXPECT_GT(mSpace->Revision(), before);  // redrawn

    PanTiltCamera(*model, 0, 90);
    EXPECT_NEAR(mSpace->Camera()->Position().X, -27, 1e-5);
    EXPECT_NEAR(mSpace->Camera()->Position().Z, -0.00125, 1e-5);

    const auto beforeKind3 = mSpace->Revision();
    PanTiltCamera(*model, 3, 55);  // stores nothing, still re-aims and redraws
    EXPECT_EQ(model->mCameraPan, 90);
    EXPECT_EQ(model->mCameraTilt, 0);
    EXPECT_GT(mSpace->Revision(), beforeKind3);

    const auto quiet = mSpace->Revision();
    model->mCameraPan = 0;
    PanTiltCamera(*model, false);
    EXPECT_EQ(mSpace->Revision(), quiet);
    EXPECT_NEAR(mSpace->Camera()->Position().X, 0, 1e-12);
}

TEST_F(ModelMotionTest, StandardPoseHasNoCollisionInAnyTypeOrGrounding) {
    for (int type = 0; type < kRoboTypeCount; ++type) {
        auto model = build(type);
        model->MOVE(modeltest::StandardPoseText(type));
        for (int g : {0, 1, 2, 0}) {
            model->ChangeGROUNDING(g, false);
            EXPECT_EQ(ConflictCheck(*model), "") << "type " << type << " grounding " << g;
        }
    }
}

TEST_F(ModelMotionTest, CrossedFeetCollide) {
    // One hip drawn inward until its foot runs into the other one; the two
    // mirror poses give the same single group, in the left foot's row.
    // Under every grounding: the boxes are the same parts wherever the tree
    // is rooted.
    const std::pair<int, int> poses[] = {{4, 90}, {22, 90}};
    for (const auto& [channel, value] : poses) {
        for (int grounding : {0, 1, 2}) {
            auto model = build(0);
            model->MOVE(modeltest::StandardPoseText(0));
            model->ChangeGROUNDING(grounding, false);
            model->MOVE(channel, value, false);
            EXPECT_EQ(ConflictCheck(*model), "FootL11/=FootR16/") << "channel " << channel << " grounding " << grounding;
        }
    }
    // Further in, the lower legs and ankles meet too, each pair once, in row order.
    auto model = build(0);
    model->MOVE(modeltest::StandardPoseText(0));
    model->MOVE(4, 80, false);
    model->MOVE(0, 110, false);
    model->MOVE(18, 110, false);
    EXPECT_EQ(ConflictCheck(*model), "FootL11/=FootR16/CrurisL09/=CrurisR14/AnkleL10/=AnkleR15/");
}

// The configuration's head-reversed setting must reach the model's head
// joint, on top of the type's sign for that channel.
TEST_F(ModelMotionTest, HeadReversedSettingTakesEffect) {
    gHeadMotorUse[2] = true;
    gHeadMotorNum[2] = 10;
    for (bool reversed : {false, true}) {
        gHeadMotorReverse[2] = reversed;
        auto model = build(2);
        EXPECT_EQ(model->mMotor[10]->GetReverse(), reversed ? -1 : 1) << reversed;
        EXPECT_EQ(model->mMotor[9]->GetReverse(), 1);
    }
    // Reversed again by the type's sign table, the head turns the normal way.
    gDefaultReverse[2][10] = -1;
    gHeadMotorReverse[2] = true;
    EXPECT_EQ(build(2)->mMotor[10]->GetReverse(), 1);
}

TEST_F(ModelMotionTest, FramesPoseTheModel) {
    auto model = build(0);
    MoveCalcClass step(1);
    step.SetStartAngle(*model);
    EXPECT_EQ(step.mRoboStart[1], model->mMotor[1]->GetAngle());
    EXPECT_EQ(step.mCamera[2], model->mCameraPos);
    EXPECT_TRUE(step.mHasCamera);
    ASSERT_TRUE(step.SetMove("MOVE G6B,100,60,80"));
    step.SetStepAngle();
    const MoveValueClass key = step.CalcMOVE(step.mCounter);
    const scene::Vector3D body = model->mBodyPos;
    EXPECT_TRUE(Action(*model, key));  // a frame asks for no grounding of its own (-1)
    EXPECT_EQ(model->mMotor[7]->GetAngle(), 60);
    EXPECT_EQ(model->mBodyPos, body);

    MoveValueClass same = key;
    same.mGrounding = model->mGrounding;
    EXPECT_FALSE(Action(*model, same));

    MoveValueClass right = key;
    right.mGrounding = roboMODEL::kRight;
    EXPECT_TRUE(Action(*model, right));
    const auto foot = model->mMotor[18]->mModel->Item(0);
    ASSERT_TRUE(foot);
    EXPECT_EQ(model->mBodyPos.X, foot->Position().X);
    EXPECT_EQ(model->mBodyPos.Z, foot->Position().Z);
    EXPECT_EQ(model->mBodyPos.Y, body.Y);
    EXPECT_EQ(model->mGrounding, roboMODEL::kFree);  // the frame does not change the grounding
}

}  // namespace
