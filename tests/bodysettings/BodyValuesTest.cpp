// The body-settings rules without a window: slider steps and labels of the
// body values, the directive and MOVE texts, motor field values and the body
// set down onto the floor of a real model.
#include "model3d/model/ModelTestSupport.h"

#include "bodysettings/BodyValues.h"
#include "model3d/roboMODEL.h"

#include <gtest/gtest.h>

using namespace bodysettings;

namespace {

// Fixture for the rules that need a model: resetting the configuration before the model is built
// keeps one test's settings out of the next, and each test gets its own model in its own space.
class BodyModel : public ::testing::Test {
protected:
    void SetUp() override {
        modeltest::ResetConfiguration();
        model = robo3D::NewRoboMODEL(std::make_shared<scene::Space3D>(), 0);
        ASSERT_TRUE(model);
    }
    std::shared_ptr<roboMODEL> model;
};

TEST(BodyValueText, LabelsUseTheMinusHashPointZeroPattern) {
    // Sliders count in tenths. A whole part of 0 is dropped but the tenth is kept, so -5 gives
    // "-.5" and 450 gives "45.0".
    const struct { int slider; const char* text; } rows[] = {
        {0, ".0"}, {-5, "-.5"}, {450, "45.0"}, {-25, "-2.5"}, {999, "99.9"}, {-3600, "-360.0"}};
    for (const auto& r : rows) EXPECT_EQ(ValueLabelText(r.slider), r.text) << r.slider;
}

TEST(BodyValueText, PositionsAlwaysWriteTheWholePartAndATenthOnlyWhenNotZero) {
    // The same tenths in the other pattern: 30 gives "3" and 3 gives "0.3". The sign has to
    // survive a whole part of 0, as in -7 to "-0.7", where dividing -7 by 10 as integers would
    // lose it.
    const struct { int tenths; const char* text; } rows[] = {
        {25, "2.5"}, {30, "3"}, {3, "0.3"}, {-7, "-0.7"}, {0, "0"}, {-1000, "-100"}, {-10, "-1"}};
    for (const auto& r : rows) EXPECT_EQ(PositionText(r.tenths), r.text) << r.tenths;
}

TEST(GroundingDirectiveText, FreeRightLeftAndNothingElse) {
    // The first three slots use the position pattern. The last three leave the slot empty at 0,
    // drop a whole part of 0 and drop a tenth of 0, so 5 gives ".5" and 450 gives "45". Groundings
    // 1 and 2 ignore the sliders, and the values outside 0 to 2 tried here give an empty text.
    const struct { int grounding; SliderValues s; const char* text; } rows[] = {
        {0, {0, 0, 0, 0, 0, 0}, "'<--FOOTGROUNDING FREE 0,0,0,,,-->"},
        {0, {25, -7, 0, 450, -35, 0}, "'<--FOOTGROUNDING FREE 2.5,-0.7,0,45,-3.5,-->"},
        {0, {0, 0, 0, 5, 0, 0}, "'<--FOOTGROUNDING FREE 0,0,0,.5,,-->"},
        {0, {-1000, 3, 10, -3600, 3600, -5}, "'<--FOOTGROUNDING FREE -100,0.3,1,-360,360,-.5-->"},
        {1, {25, -7, 0, 450, -35, 0}, "'<--FOOTGROUNDING RIGHT-->"},
        {2, {0, 0, 0, 0, 0, 0}, "'<--FOOTGROUNDING LEFT-->"},
        {3, {0, 0, 0, 0, 0, 0}, ""},
        {-1, {0, 0, 0, 0, 0, 0}, ""},
    };
    for (const auto& r : rows) EXPECT_EQ(GroundingDirective(r.grounding, r.s), r.text) << r.grounding;
}

TEST(MoveLinesText, FourGroupsJoinedByCrWithTheTextsAsTheyStand) {
    MotorTexts f;
    f.fill(QStringLiteral("100"));
    EXPECT_EQ(MoveLines(f), "MOVE G6A,100,100,100,100,100,100\rMOVE G6B,100,100,100,100,100,100\r"
                            "MOVE G6C,100,100,100,100,100,100\rMOVE G6D,100,100,100,100,100,100");
    // Distinct numbers show that field i lands in group i / 6 at place i % 6. The text "12abc"
    // passes through unparsed.
    for (int i = 0; i < kMotorCount; ++i) f[size_t(i)] = QString::number(i);
    f[7] = QStringLiteral("12abc");
    EXPECT_EQ(MoveLines(f), "MOVE G6A,0,1,2,3,4,5\rMOVE G6B,6,12abc,8,9,10,11\r"
                            "MOVE G6C,12,13,14,15,16,17\rMOVE G6D,18,19,20,21,22,23");
}

TEST(MotorFieldValue, LeadingNumberRoundedAndLiveOnlyInRange) {
    // Value and liveness are separate: "250" reads as 250 but is not live, while the limits 10 and
    // 190 are. The longest number is held at 1000000000 instead of overflowing an int.
    const struct { const char* text; int value; bool live; } rows[] = {
        {"100", 100, true}, {"12abc", 12, true}, {"150abc", 150, true}, {"12.7", 13, true},
        {"", 0, false},      {"1", 1, false},      {"9.4", 9, false},      {"15", 15, true},      {"250", 250, false},
        {"190", 190, true},  {"10", 10, true},     {"abc", 0, false},     {"-5", -5, false},
        {"99999999999999", 1000000000, false}};
    for (const auto& r : rows) {
        EXPECT_EQ(FieldValue(QString::fromLatin1(r.text)), r.value) << r.text;
        EXPECT_EQ(LiveMotorValue(QString::fromLatin1(r.text)).has_value(), r.live) << r.text;
    }
    EXPECT_EQ(ClampMotor(0), 10);
    EXPECT_EQ(ClampMotor(250), 190);
    EXPECT_EQ(ClampMotor(77), 77);
    EXPECT_EQ(ShownJointValue(99.6), 100);
    EXPECT_EQ(ShownJointValue(100.4), 100);
    // An exact half goes up here; rounding halves to even would give 12.
    EXPECT_EQ(ShownJointValue(12.5), 13);
}

TEST_F(BodyModel, SetBodyValueWritesOneComponentAndRotationsInRadians) {
    SetBodyValue(*model, 0, -2.5);
    EXPECT_DOUBLE_EQ(model->mBodyPos.X, -2.5);
    SetBodyValue(*model, 4, 900 * 0.1);
    // 90 degrees become 1.57075, which is 3.1415 / 2, so the conversion uses that shortened pi.
    // Reading back must use the same constant to return 90.
    EXPECT_DOUBLE_EQ(model->mBodyAngle.Y, 1.57075);
    EXPECT_DOUBLE_EQ(model->mBodyPos.X, -2.5);
    EXPECT_DOUBLE_EQ(BodyValue(*model, 4), 90);
    SetBodyValue(*model, 6, 1);  // no such value: nothing
    EXPECT_DOUBLE_EQ(model->mBodyPos.Y, 0);
}

TEST_F(BodyModel, ReadingAfterWriteNeverMovesASliderOneStep) {
    // Values written from slider s come back as s +- a tiny fraction.
    for (int i = 0; i < kBodyValueCount; ++i)
        for (int s : {-3595, -1000, -999, -25, -7, 0, 3, 450, 901, 999, 1000, 3599}) {
            if (s < SliderMinimum(i) || s > SliderMaximum(i)) continue;
            SetBodyValue(*model, i, s * 0.1);
            // Reading must round to the nearest step: a value that comes back as 449.9999 has to
            // give 450, where cutting off the fraction would give 449.
            EXPECT_EQ(SliderStep(SliderTarget(*model, i)), s) << i << " " << s;
        }
    model->mBodyAngle.Y = 3.14159265358979 / 2;
    // With the shortened pi, this more exact quarter turn reads as about 90.003 degrees, or 900.03
    // steps, which still rounds to 900.
    EXPECT_EQ(SliderStep(SliderTarget(*model, 4)), 900);
}

TEST_F(BodyModel, GroundingPutsTheLowestPointOnTheFloorAndASecondPressKeepsIt) {
    model->ChangeGROUNDING(roboMODEL::kFree, false);
    auto lowest = [&] { return model->ROBOT()->ComputeBounds().Min.Y - model->mFloor->ComputeBounds().Max.Y; };
    // Lift the body 2.5 above the floor, then ground it from slider 0.
    SetBodyValue(*model, 1, 0);
    // The gap at body Y 0. It changes one for one with Y, so Y = 2.5 - standing leaves a gap of
    // 2.5.
    const double standing = lowest();
    SetBodyValue(*model, 1, 2.5 - standing);
    ASSERT_NEAR(lowest(), 2.5, 1e-9);
    int slider = 0;
    // The function hands back the new slider value and leaves writing it to the caller: 0 less 25
    // tenths is -25.
    const auto next = GroundedSlider(*model, slider);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(*next, -25);
    slider = *next;
    // Slider 0 stood for the lifted height, so that offset is added again and the body sinks by
    // exactly the slider's 2.5.
    SetBodyValue(*model, 1, slider * 0.1 + (2.5 - standing));
    // Half a slider step is the closest that whole tenths can promise. A gap that small yields no
    // new value, so a second press does not creep.
    EXPECT_NEAR(lowest(), 0, 0.05);
    EXPECT_FALSE(GroundedSlider(*model, slider).has_value());

    // 1.5 into the floor with the slider at -100: up by 15 tenths.
    SetBodyValue(*model, 1, model->mBodyPos.Y - lowest() - 1.5);
    ASSERT_NEAR(lowest(), -1.5, 1e-9);
    EXPECT_EQ(GroundedSlider(*model, -100), -85);
}

}  // namespace
