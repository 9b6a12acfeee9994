// The MOVE interpolator: step gathering, frame counts, frames, delays,
// camera and body lines.
#include "model3d/MoveInterpolation.h"

#include <gtest/gtest.h>

using namespace robo3D;

namespace {

// The zero-unit test below leaves gSpeedUnit and gTimeUnit at 0. SetUp's Init() is the one step
// here that runs between the tests, and the frame counts they expect need working units again.
class MoveInterpolation : public ::testing::Test {
protected:
    void SetUp() override { Init(); }
    static std::array<double, kServoCount> all(double v) {
        std::array<double, kServoCount> a;
        a.fill(v);
        return a;
    }
    // A step that starts with every channel at 100.
    static MoveCalcClass fromRest(int speed) {
        // The chaining constructor takes the end values of the step before as its start values, so
        // filling mRoboEnd of a throwaway step gives step 2 a start of 100 on each channel.
        MoveCalcClass rest(1);
        rest.mRoboEnd.fill(100);
        return MoveCalcClass(2, rest, speed);
    }
};

TEST_F(MoveInterpolation, FramesPerSpeed) {
    struct Row {
        int speed;
        int frames;
    };
    // Channel 0 travels 90 in each row, and frames times speed stays at 150: 150 / 3 = 50, 150 /
    // 15 = 10, 150 / 5 = 30.
    for (const Row r : {Row{3, 50}, Row{15, 10}, Row{1, 150}, Row{5, 30}}) {
        MoveCalcClass step = fromRest(r.speed);
        ASSERT_TRUE(step.SetMove("MOVE G6A,190,100,100,100,100,100"));
        step.SetStepAngle();
        EXPECT_EQ(step.mCounter, r.frames) << "speed " << r.speed;
        // The frame at mCounter is the key frame. The plain EXPECT_EQ below leaves no tolerance,
        // so a rounding error collected over the frames would fail here.
        const MoveValueClass key = step.CalcMOVE(step.mCounter);
        EXPECT_TRUE(key.mKeyFrame);
        EXPECT_EQ(key.mRobo[0], 190.0);  // exactly on the target
        EXPECT_EQ(key.mRobo[1], 100.0);
    }
}

TEST_F(MoveInterpolation, FramesOfOneStep) {
    MoveCalcClass step = fromRest(3);
    step.SetMove("MOVE G6A,190,100,100,100,100,100");
    step.SetStepAngle();
    // The travel of 90 shared over the 50 frames of speed 3 gives 1.8 per frame.
    EXPECT_NEAR(step.mRoboStep[0], 1.8, 1e-12);
    // Frame 25 lies halfway: 100 + 25 * 1.8 = 145. mLine is the 2 that fromRest hands to the
    // constructor.
    const MoveValueClass mid = step.CalcMOVE(25);
    EXPECT_NEAR(mid.mRobo[0], 145, 1e-9);
    EXPECT_FALSE(mid.mKeyFrame);
    EXPECT_EQ(mid.mLine, 2);
    EXPECT_EQ(step.CalcMOVE(0).mRobo[0], 100.0);
    // The frame number may be a fraction: 100 + 12.5 * 1.8 = 122.5. A caller that must not
    // overshoot has to stop at mCounter itself, since frame 60 gives 100 + 60 * 1.8 = 208.
    EXPECT_NEAR(step.CalcMOVE(12.5).mRobo[0], 122.5, 1e-9);
    EXPECT_NEAR(step.CalcMOVE(60).mRobo[0], 208, 1e-9);  // no bound past the target
}

TEST_F(MoveInterpolation, UnchangedTargetsGiveOneKeyFrame) {
    MoveCalcClass step = fromRest(3);
    // No MOVE line was taken, so start and end are both 100. The count is still 1 and not 0, which
    // gives the step a key frame of its own.
    step.SetStepAngle();
    EXPECT_EQ(step.mCounter, 1);
    const MoveValueClass f = step.CalcMOVE(1);
    EXPECT_TRUE(f.mKeyFrame);
    EXPECT_EQ(f.mRobo[7], 100.0);
}

// A SPEED of 0 or less would divide by zero or have no usable power.
TEST_F(MoveInterpolation, SpeedZeroNeverDividesByZero) {
    for (int speed : {0, -3}) {
        MoveCalcClass step = fromRest(speed);
        step.SetMove("MOVE G6A,190");
        step.SetStepAngle();
        EXPECT_EQ(step.mCounter, 150) << speed;  // timed as speed 1
        EXPECT_TRUE(std::isfinite(step.mRoboStep[0]));
    }
    // Both units are globals read by SetStepAngle. With a zero unit a move still gets its one
    // frame, while a delay gets none.
    gSpeedUnit = 0;  // units edited to nothing: one frame, no division
    MoveCalcClass step = fromRest(3);
    step.SetMove("MOVE G6A,190");
    step.SetStepAngle();
    EXPECT_EQ(step.mCounter, 1);
    gTimeUnit = 0;
    MoveCalcClass wait(3);
    wait.mDelay = 100;
    wait.SetStepAngle();
    EXPECT_EQ(wait.mCounter, 0);
}

TEST_F(MoveInterpolation, StartFromModelValues) {
    MoveCalcClass step(1);
    auto joints = all(100);
    // 99.6 tells the two copies apart: the start keeps the fraction, the end drops it and becomes
    // 99, where rounding would have given 100.
    joints[4] = 99.6;
    step.SetStartAngle(joints, 10, 20, -27);
    EXPECT_EQ(step.mRoboStart[4], 99.6);
    EXPECT_EQ(step.mRoboEnd[4], 99);
    EXPECT_EQ(step.mCamera[0], 10);
    EXPECT_EQ(step.mCamera[1], 20);
    EXPECT_EQ(step.mCamera[2], -27);
    // The camera counts as set from here on, which is why CameraLine below sees a camera line
    // refused after SetStartAngle.
    EXPECT_TRUE(step.mHasCamera);
    step.SetStepAngle();
    // Step size times count has to give the whole way from 99.6 to 99, whatever the count is.
    EXPECT_NEAR(step.mRoboStep[4] * step.mCounter, -0.6, 1e-12);
}

TEST_F(MoveInterpolation, PartialGroupLine) {
    MoveCalcClass step = fromRest(3);
    // 120 differs from the start value of 100, so an empty field that reset the channel instead of
    // leaving it alone would show.
    step.mRoboEnd[1] = 120;
    // An empty or refused field still uses up its place: 150 lands on channel 2 and 90 on channel
    // 5. Values out of range are dropped one by one, and the line as a whole is still taken.
    ASSERT_TRUE(step.SetMove("MOVE G6A,100,,150,5,200,90"));
    EXPECT_EQ(step.mRoboEnd[0], 100);
    EXPECT_EQ(step.mRoboEnd[1], 120);  // empty field
    EXPECT_EQ(step.mRoboEnd[2], 150);
    EXPECT_EQ(step.mRoboEnd[3], 100);  // 5 is outside 10..190
    EXPECT_EQ(step.mRoboEnd[4], 100);  // 200 likewise
    EXPECT_EQ(step.mRoboEnd[5], 90);
    EXPECT_TRUE(step.mGroup[0]);
    EXPECT_FALSE(step.mGroup[1]);
}

// Each row feeds its lines in order to one fresh step. A false means that the step is closed to
// that line, so the line has to go to a following step. In the last row the blank before the comma
// keeps the first line from claiming G6A, so the second G6A is still taken.
TEST_F(MoveInterpolation, LineIntakeTable) {
    struct Row {
        const char* what;
        std::vector<const char*> lines;
        std::vector<bool> taken;
    };
    const Row rows[] = {
        {"second G6A closes the step", {"MOVE G6A,150", "MOVE G6A,120"}, {true, false}},
        {"G6B after G6A is taken", {"MOVE G6A,150", "move g6b,150"}, {true, true}},
        {"G24 after a group", {"MOVE G6C,150", "MOVE G24,150"}, {true, false}},
        {"MOVE24 after a group", {"MOVE G6D,150", "MOVE24 150"}, {true, false}},
        {"group after G24", {"MOVE24 150", "MOVE G6A,150"}, {true, false}},
        {"other lines are taken", {"MOVE G6A,150", "SPEED 5", "' note", "MOVE G8A,1", "WAIT"}, {true, true, true, true, true}},
        {"blank before the comma", {"MOVE G6A ,150", "MOVE G6A,150"}, {true, true}},
    };
    for (const Row& r : rows) {
        MoveCalcClass step = fromRest(3);
        // The elements of a vector<bool> are proxy objects; bool(...) gives EXPECT_EQ a plain
        // value to compare and print.
        for (size_t i = 0; i < r.lines.size(); ++i)
            EXPECT_EQ(step.SetMove(r.lines[i]), bool(r.taken[i])) << r.what << ": " << r.lines[i];
    }
    // Unrecognised lines change nothing.
    MoveCalcClass step = fromRest(3);
    step.SetMove("MOVE G6A ,150");
    step.SetMove("MOVE G8A,150");
    EXPECT_EQ(step.mRoboEnd[0], 100);
    EXPECT_FALSE(step.CheckEnd());
    // The two empty fields skip channels 0 and 1. A 24-channel line fills the step, so CheckEnd
    // turns true, which the two unrecognised lines before it did not bring about.
    step.SetMove("MOVE24 ,,150");
    EXPECT_EQ(step.mRoboEnd[2], 150);
    EXPECT_TRUE(step.CheckEnd());
}

TEST_F(MoveInterpolation, DelaySteps) {
    // One frame stands for 30 ms and a remainder is dropped: 100 / 30 gives 3, 1000 / 30 gives 33,
    // and 20 ms gives no frame.
    const std::pair<int, int> rows[] = {{100, 3}, {20, 0}, {30, 1}, {1000, 33}};
    for (const auto& [ms, frames] : rows) {
        MoveCalcClass step = fromRest(3);
        // Once mDelay is set the step refuses even a SPEED line, which an ordinary step takes.
        step.mDelay = ms;
        EXPECT_FALSE(step.SetMove("MOVE G6A,150")) << ms;
        EXPECT_FALSE(step.SetMove("SPEED 3")) << ms;
        step.SetStepAngle();
        EXPECT_EQ(step.mCounter, frames) << ms;
        // The 20 ms row has a count of 0, so this also reads a pose from a step without frames.
        EXPECT_EQ(step.CalcMOVE(0).mRobo[0], 100.0);  // a delay holds the pose
    }
}

TEST_F(MoveInterpolation, CameraLine) {
    MoveCalcClass step = fromRest(3);
    // The third field is converted, 130 being stored as 20, while the others are stored as
    // written. The arrow after the 5 does not spoil that number.
    EXPECT_TRUE(step.SetCamera("'#CAMERA 10,20,130,5-->"));
    EXPECT_EQ(step.mCamera, (std::array<double, 4>{10, 20, 20, 5}));
    EXPECT_FALSE(step.SetCamera("'#CAMERA 1,2,3,4"));  // one per step

    // A step that already holds a MOVE group takes no camera line, so the camera line has to come
    // first.
    MoveCalcClass afterMove = fromRest(3);
    afterMove.SetMove("MOVE G6B,120");
    EXPECT_FALSE(afterMove.SetCamera("x 1,2,3,4"));

    MoveCalcClass fromModel(1);
    fromModel.SetStartAngle(all(100), 0, 0, -30);
    EXPECT_FALSE(fromModel.SetCamera("x 1,2,3,4"));

    MoveCalcClass delay = fromRest(3);
    delay.mDelay = 60;
    EXPECT_FALSE(delay.SetCamera("x 1,2,3,4"));
}

TEST_F(MoveInterpolation, BodyPositionAndRotation) {
    MoveCalcClass step = fromRest(3);
    EXPECT_TRUE(step.SetBodyPosition("1.5,2,3"));
    // The first and third values change sign, the second does not, and the fourth entry is 0.
    EXPECT_EQ(step.mPosition, (std::array<double, 4>{-1.5, 2, -3, 0}));
    EXPECT_FALSE(step.SetBodyPosition("9,9,9"));
    EXPECT_EQ(step.mPosition[0], -1.5);
    EXPECT_TRUE(step.SetBodyAngle("90,0,0-->"));
    // 90 * 3.1415 / 180 = 1.57075. The tolerance is tight enough that a more exact pi, giving
    // 1.570796, would fail.
    EXPECT_NEAR(step.mRotation[0], 1.57075, 1e-12);
    EXPECT_EQ(step.mRotation[1], 0);
    EXPECT_FALSE(step.SetBodyAngle("1,1,1"));
    // Blanks, an arrow in the middle and a field without digits do not make the line refused. Just
    // the return value is checked here, not the numbers stored.
    EXPECT_TRUE(MoveCalcClass(1).SetBodyPosition("1, 2 -->, abc"));

    // CalcMOVE does not carry the body values over. SetPosition and SetRotation have to be called
    // on the frame, and they raise the change flags when the step has such a line.
    MoveValueClass frame = step.CalcMOVE(0);
    EXPECT_FALSE(frame.mPosChgX);
    frame.SetPosition(step);
    frame.SetRotation(step);
    EXPECT_TRUE(frame.mPosChgX);
    EXPECT_TRUE(frame.mRotChgX);
    EXPECT_EQ(frame.mPosition, step.mPosition);
    EXPECT_EQ(frame.mRotation, step.mRotation);

    // A step without a body line must leave the flag of the frame down.
    MoveValueClass untouched(4);
    untouched.SetPosition(MoveCalcClass(1));
    EXPECT_FALSE(untouched.mPosChgX);
}

TEST_F(MoveInterpolation, NewFrameAndChainedSteps) {
    const MoveValueClass f(7);
    // A new frame has -1 in the fourth entry of position and rotation, where a step with a body
    // position has 0.
    EXPECT_EQ(f.mGrounding, -1);
    EXPECT_EQ(f.mPosition, (std::array<double, 4>{0, 0, 0, -1}));
    EXPECT_EQ(f.mRotation, (std::array<double, 4>{0, 0, 0, -1}));
    EXPECT_FALSE(f.mKeyFrame || f.mPosChgX || f.mRotChgX || f.mDelay || f.mUpdate);
    EXPECT_EQ(f.mLine, 7);

    MoveCalcClass first = fromRest(3);
    first.SetMove("MOVE G6A,150");
    first.SetCamera("x 1,2,3,4");
    first.SetBodyPosition("1,2,3");
    // This constructor applies the MOVE line at once. G6B starts at channel 6, so 60 goes to
    // mRoboEnd[6], while the start values come from the end of the first step.
    MoveCalcClass second(9, first, "MOVE G6B,60", 7);
    EXPECT_EQ(second.mRoboStart[0], 150.0);
    EXPECT_EQ(second.mRoboEnd[6], 60);
    EXPECT_EQ(second.mSpeed, 7);
    EXPECT_FALSE(second.mHasCamera);  // only the channel values carry over
    EXPECT_FALSE(second.mPosChgX);
    EXPECT_EQ(second.mMPO, gMPO);
    EXPECT_EQ(MoveCalcClass(1).mSpeed, 3.0);
}

}  // namespace
