// The body-settings window on a real code window: its form, the binding to
// the code window, the model read into the controls, the directive and MOVE
// texts, the grounding controls and the motor, slider and copy controls.
#include "WindowFixture.h"

#include "app/widgets/ShapeControl.h"
#include "app/widgets/UpDownArrows.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

using namespace bodytest;

namespace {

// Runs without the fixture and without a code window, so it sees the window as its constructor
// leaves it.
TEST(PositionWindowForm, GeometryTextsAndNoChangeWhileBuilding) {
    modeltest::ResetConfiguration();
    bodysettings::PositionWindow* pw = bodysettings::PositionWindow::Instance();
    EXPECT_EQ(pw->windowTitle(), "BODY SETTINGS");
    EXPECT_EQ(pw->form()->size(), QSize(560, 180));
    EXPECT_EQ(pw->PosSLD[4]->geometry(), QRect(160, 100, 100, 23));
    EXPECT_EQ(pw->PosSLD[4]->minimum(), -3600);
    EXPECT_EQ(pw->PosSLD[4]->maximum(), 3600);
    EXPECT_EQ(pw->PosSLD[0]->minimum(), -1000);
    EXPECT_EQ(pw->NamePosST[1]->width(), 67);
    EXPECT_EQ(pw->NamePosST[0]->width(), 100);
    EXPECT_TRUE(pw->PosST[0]->alignment() & Qt::AlignRight);
    // Fields 0 to 23 form four rows of six, 32 pixels apart across and 24 down. Field 17 is row 2,
    // column 5: 348 + 5 * 32 = 508 and 42 + 2 * 24 = 90.
    EXPECT_EQ(pw->MotorEF[0]->geometry().topLeft(), QPoint(348, 42));
    EXPECT_EQ(pw->MotorEF[17]->geometry().topLeft(), QPoint(508, 90));
    EXPECT_EQ(pw->MotorEF[23]->geometry().topLeft(), QPoint(508, 114));
    // Field 24 ends at x -14, left of the visible form. It is no motor: it holds the focus while
    // no motor is selected.
    EXPECT_EQ(pw->MotorEF[24]->geometry(), QRect(-44, 112, 30, 20));
    EXPECT_EQ(pw->MotorGroupST[3]->y(), 116);
    EXPECT_EQ(pw->MotorEF[7]->toolTip(), "#7");
    EXPECT_EQ(pw->PosOV[4]->geometry(), QRect(286, 104, 10, 10));
    // The motor reset dot sits in the heading's blanks, after the word.
    const QPoint dot = pw->MoveResetOV->mapTo(pw->form(), QPoint());
    EXPECT_EQ(dot.y(), 8);
    EXPECT_GE(dot.x(), 310 + QFontMetrics(pw->StaticText3->font()).horizontalAdvance(QStringLiteral("Motor")));
    EXPECT_EQ(pw->RoboCheckTimer.interval(), 100);
    EXPECT_TRUE(pw->RoboCheckTimer.isSingleShot());
    EXPECT_FALSE(pw->RoboCheckTimer.isActive());
    EXPECT_FALSE(pw->MotorSLD->isEnabled());
    EXPECT_EQ(pw->FootGroundingBB->text(), "N");
    EXPECT_EQ(pw->BevelButton1->text(), "Acquire") << "a whole word, not the cut \"Acqu\"";
    // The window is not shown yet, so isVisible() would be false for every control; isVisibleTo()
    // tells whether this one would appear with the window.
    EXPECT_FALSE(pw->PosBtn->isVisibleTo(pw));
    EXPECT_LT(pw->StaticText2->geometry().bottom(), 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pw->PosSLD[size_t(i)]->value(), 0);
        // The change handling writes ".0" for a slider at 0, so a plain "0" proves that it has not
        // run.
        EXPECT_EQ(pw->PosST[size_t(i)]->text(), "0") << "no change handling ran while building";
    }
    for (int i = 0; i < 25; ++i) EXPECT_EQ(pw->MotorEF[size_t(i)]->text(), "100");
    pw->show();
    // Focus is settled only once the window is shown, hence the wait. Landing in field 24 means
    // that the window opens with no motor selected.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pw->focusWidget() == pw->MotorEF[24]; }, 20000));
    EXPECT_EQ(pw->mMotor, 24);
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    pw->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/body_settings_form.png"));
    pw->close();
    // Existing() must be empty before pending events run, so that a call to Instance() right after
    // closing cannot return the closed window.
    EXPECT_EQ(bodysettings::PositionWindow::Existing(), nullptr) << "closing clears the one window at once";
    Settle();
}

TEST_F(BodyWindow, ReadingFillsTheControlsAndNeverWritesTheModel) {
    CountingModel& m = Counting();
    m.mBodyPos.X = -2.5;
    m.mBodyAngle.Y = 3.14159265358979 / 2;
    // 99.6 and 100.4 both show as 100, so the fields hold less than the joints do.
    m.mMotor[3]->SetAngle(99.6);
    m.mMotor[4]->SetAngle(100.4);
    m.clear();
    QSignalSpy field4(Field(4), &QLineEdit::textChanged);
    Acquire();
    EXPECT_EQ(Slider(0)->value(), -25);
    EXPECT_EQ(pw->PosST[0]->text(), "-2.5");
    EXPECT_EQ(Slider(4)->value(), 900);
    EXPECT_EQ(pw->PosST[4]->text(), "90.0");
    EXPECT_EQ(Field(3)->text(), "100");
    // Field 4 already showed "100". Setting it again must raise no change, since a change would
    // write the rounded 100 over the joint's 100.4.
    EXPECT_EQ(field4.count(), 0);
    EXPECT_EQ(m.writes(), 0);
    EXPECT_DOUBLE_EQ(m.mBodyPos.X, -2.5);

    // An up-to-date window raises nothing.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (int i = 0; i < 6; ++i) spies.push_back(std::make_unique<QSignalSpy>(Slider(i), &QSlider::valueChanged));
    for (int i = 0; i < 24; ++i) spies.push_back(std::make_unique<QSignalSpy>(Field(i), &QLineEdit::textChanged));
    // Reading twice in a row finds the controls already right, so no signal may start a write back
    // into the model.
    Acquire();
    for (auto& s : spies) EXPECT_EQ(s->count(), 0);
    EXPECT_EQ(m.writes(), 0);

    // The handler is called directly because the slider already stands at 900 and would raise no
    // change. It writes once and replaces the more exact angle with the slider's 1.57075.
    pw->DoPosSLD(4, 900);
    EXPECT_DOUBLE_EQ(m.mBodyAngle.Y, 1.57075);
    EXPECT_EQ(m.bodyWrites, 1);
    pw->DoPosSLD(0, 0);
    // Once the handler has run, the label reads ".0" and no longer the "0" it was built with.
    EXPECT_EQ(pw->PosST[0]->text(), ".0");
}

TEST_F(BodyWindow, DirectivesGoIntoTheEditorOrOntoTheClipboard) {
    auto& logic = code->RobotPane->logic();
    logic.mGrounding = 0;
    const int sliders[] = {25, -7, 0, 450, -35, 0};
    // Setting the sliders runs their change handling, and the directive is later built from these
    // tenths: 25 becomes 2.5 and the last 0 an empty slot.
    for (int i = 0; i < 6; ++i) Slider(i)->setValue(sliders[i]);
    const QString free = QStringLiteral("'<--FOOTGROUNDING FREE 2.5,-0.7,0,45,-3.5,-->");

    code->SetEditorText(QStringLiteral("MOVE G6A,100\r'<--FOOTGROUNDING LEFT-->\rEND"));
    auto* ed = code->DataEF;
    // Lines end in a single CR. The first line has 12 characters and its CR is number 12, so the
    // directive starts at 13; it is 25 characters long.
    ed->setSelection(13, 25);  // the whole directive
    QTest::mouseClick(pw->RotGrdBtn[0], Qt::LeftButton);
    EXPECT_EQ(ed->text(), "MOVE G6A,100\r" + free + "\rEND");
    ed->setSelection(4, 0);  // caret mid-line: the line is split
    QTest::mouseClick(pw->RotGrdBtn[0], Qt::LeftButton);
    // A break is put in front of the directive because the caret stood inside a line. None is
    // added behind it, so the rest of the line follows directly. The selection above began at a
    // line start and needed no break.
    EXPECT_EQ(ed->text(), "MOVE\r" + free + " G6A,100\r" + free + "\rEND");

    // Button 1 puts the same text on the clipboard, where button 0 puts it into the editor.
    QTest::mouseClick(pw->RotGrdBtn[1], Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), free);
    logic.mGrounding = 1;
    QTest::mouseClick(pw->RotGrdBtn[1], Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "'<--FOOTGROUNDING RIGHT-->");
    // Grounding 3 yields an empty directive. Neither button may then act: inserting it would
    // delete the selection or split a line, and copying it would empty the clipboard.
    logic.mGrounding = 3;
    const QString before = ed->text();
    QTest::mouseClick(pw->RotGrdBtn[0], Qt::LeftButton);
    QTest::mouseClick(pw->RotGrdBtn[1], Qt::LeftButton);
    EXPECT_EQ(ed->text(), before);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "'<--FOOTGROUNDING RIGHT-->");

    // The fields may hold the model's pose, so they are set to a known value before the MOVE text
    // is compared.
    for (int i = 0; i < 24; ++i) Field(i)->setText(QStringLiteral("100"));
    QTest::mouseClick(pw->PosBtn1, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "MOVE G6A,100,100,100,100,100,100\rMOVE G6B,100,100,100,100,100,100\r"
              "MOVE G6C,100,100,100,100,100,100\rMOVE G6D,100,100,100,100,100,100");
}

TEST_F(BodyWindow, BodyGroundingSetsTheRealModelOnTheFloor) {
    code->RobotPane->ChangeFootGrounding(0);
    roboMODEL& m = Model();
    Acquire();
    // The signed gap between the robot's lowest point and the floor's top: above 0 the body
    // floats, below 0 it is sunk in. It is measured anew on each call.
    auto gap = [&] { return m.ROBOT()->ComputeBounds().Min.Y - m.mFloor->ComputeBounds().Max.Y; };
    Slider(1)->setValue(0);
    // A slider already at 0 raises no change, so the handler is called as well to make sure that
    // the body's Y really is 0.
    pw->DoPosSLD(1, 0);
    // The floor moved so that the body at Y 0 floats 2.5 above it.
    scene::Vector3D p = m.mFloor->Position();
    // The floor is moved, not the body, so that slider and body Y stay in step. With a gap of 4
    // the floor rises by 1.5 and leaves 2.5.
    p.Y += gap() - 2.5;
    m.mFloor->SetPosition(p);
    ASSERT_NEAR(gap(), 2.5, 1e-9);
    QTest::mouseClick(pw->BodyGroundingBtn, Qt::LeftButton);
    EXPECT_EQ(Slider(1)->value(), -25);
    // The button also moves the model: a gap of 2.5 is 25 tenths, so the slider goes to -25 and Y
    // to -2.5.
    EXPECT_NEAR(m.mBodyPos.Y, -2.5, 1e-12);
    EXPECT_NEAR(gap(), 0, 0.05);
    QTest::mouseClick(pw->BodyGroundingBtn, Qt::LeftButton);
    // The remaining gap is less than half a step, so a second press changes nothing.
    EXPECT_EQ(Slider(1)->value(), -25);

    Slider(1)->setValue(-100);
    // The floor rises by the present gap and 1.5 more, so its top ends 1.5 above the robot's
    // lowest point. Grounding then lifts the body by 15 tenths, from -100 to -85.
    p.Y += gap() + 1.5;
    m.mFloor->SetPosition(p);
    ASSERT_NEAR(gap(), -1.5, 1e-9);
    QTest::mouseClick(pw->BodyGroundingBtn, Qt::LeftButton);
    EXPECT_EQ(Slider(1)->value(), -85);
}

TEST_F(BodyWindow, GroundingMenuSetsTheCodeWindowsGrounding) {
    QMenu* menu = pw->FootGroundingBB->menu();
    // The entries stand in the order of the grounding numbers, so entry 2 sets grounding 2.
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[2]->text(), "Left foot grounding...");
    menu->actions()[2]->trigger();
    EXPECT_EQ(pw->FootGroundingBB->text(), "L");
    EXPECT_EQ(pw->FootGroundingBB->toolTip(), "Left foot grounding...");
    EXPECT_EQ(code->RobotPane->logic().mGrounding, 2);
    // The choice has to reach both the pane's own setting and the model; the directive is built
    // from the former.
    EXPECT_EQ(Model().mGrounding, 2);
    // The reading brings the menu in line with the model and changes nothing.
    code->RobotPane->ChangeFootGrounding(1);
    Acquire();
    // The change was made in the code window, so the button learns of it through this reading.
    EXPECT_EQ(pw->FootGroundingBB->text(), "R");
    EXPECT_EQ(code->RobotPane->logic().mGrounding, 1);
}

TEST_F(BodyWindow, SecondCodeWindowRebindsWithoutMovingAndClosingLeavesItInert) {
    const QPoint placed = pw->pos();
    EXPECT_EQ(pw->mW(), code->RobotPane);
    second = OpenCodeWindow();
    roboMODEL& m2 = *second->RobotPane->logic().mRobo;
    // Set before the window is bound to this model, so that a field showing 150 proves the later
    // reading took place.
    m2.mMotor[5]->SetAngle(150);
    QTest::mouseClick(second->RobotPane->BodyPosBtn, Qt::LeftButton);
    // The button of the second code window reuses the open window and binds it anew instead of
    // making another.
    EXPECT_EQ(bodysettings::PositionWindow::Existing(), pw.data());
    EXPECT_EQ(pw->mW(), second->RobotPane);
    EXPECT_EQ(pw->mRobo(), &m2);
    EXPECT_EQ(Field(5)->text(), "100") << "read 100 ms later, not at once";
    // Binding only starts the 100 ms timer; the controls keep the first model's values until it
    // fires.
    EXPECT_TRUE(pw->RoboCheckTimer.isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Field(5)->text() == "150"; }, 20000));
    EXPECT_EQ(pw->pos(), placed);

    // Activating the first code window binds it again; no reading follows.
    code->activateWindow();
    // activateWindow() is a request that a window system may refuse. This call makes the window
    // active within Qt, so the rebinding does not depend on that.
    QApplication::setActiveWindow(code);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pw->mW() == code->RobotPane; }, 20000));
    // Twice the timer's interval, so a reading started by the activation would have happened by
    // now.
    Settle(200);  // time for a reading that must not come
    EXPECT_EQ(pw->mRobo(), code->RobotPane->logic().mRobo.get());
    // The window is bound to the first model but still shows the second one's 150, because
    // activation binds without reading.
    EXPECT_EQ(Field(5)->text(), "150");

    // With every code window closed the window stays open, bound to none,
    // and its controls only change themselves.
    for (CodeWindow* w : {second.data(), code.data()}) {
        platform::recordingUiSink().answers = {2};
        w->close();
    }
    // The guarded pointer ends the wait if the window is destroyed, and the check after it then
    // fails instead of following a null pointer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pw || pw->mW() == nullptr; }, 20000));
    ASSERT_TRUE(pw);
    EXPECT_EQ(pw->mRobo(), nullptr);
    Slider(0)->setValue(30);
    EXPECT_EQ(pw->PosST[0]->text(), "3.0");
    const QString before = Field(0)->text();
    QTest::mouseClick(pw->MoveResetOV, Qt::LeftButton, {}, QPoint(5, 5));
    // Without a model the motor reset leaves the fields alone, whereas a slider still updates its
    // own label.
    EXPECT_EQ(Field(0)->text(), before);
    QTest::mouseClick(pw->BodyGroundingBtn, Qt::LeftButton);
    QTest::mouseClick(pw->RotGrdBtn[0], Qt::LeftButton);
    Acquire();
    // Grounding, inserting a directive and reading all return without effect when there is no code
    // window or model to work on.
    EXPECT_EQ(Slider(0)->value(), 30);
}

}  // namespace

namespace {

TEST_F(BodyWindow, TypedMotorValuesGoLiveInRangeAndClampWhenTheEditEnds) {
    CountingModel& m = Counting();
    Acquire();
    Select(3);
    ASSERT_EQ(pw->mMotor, 3);
    EXPECT_EQ(pw->MotorST->text(), "#3:");
    EXPECT_TRUE(pw->MotorSLD->isEnabled());
    Field(3)->selectAll();
    // Each key is a change of its own: 2 is out of range, 25 goes to the joint, 250 does not.
    // Return then ends the edit, and the clamped 190 goes to field, slider and joint.
    QTest::keyClicks(Field(3), "250");
    QTest::keyClick(Field(3), Qt::Key_Return);
    EXPECT_EQ(Field(3)->text(), "190");
    EXPECT_EQ(pw->MotorSLD->value(), 190);
    EXPECT_DOUBLE_EQ(m.mMotor[3]->GetAngle(), 190);

    m.clear();
    Field(3)->selectAll();
    QTest::keyClicks(Field(3), "150");
    // The joint follows while typing, before Return: 1 is out of range and waits, then 15 and 150
    // are written.
    EXPECT_DOUBLE_EQ(m.mMotor[3]->GetAngle(), 150);
    for (const auto& [channel, value] : m.motorLog) EXPECT_NE(value, 10) << "no detour through 10";

    Field(3)->selectAll();
    QTest::keyClick(Field(3), Qt::Key_Delete);
    EXPECT_EQ(Field(3)->text(), "");
    // An empty text has no live value, so the joint stays where it was while the field is being
    // retyped.
    EXPECT_DOUBLE_EQ(m.mMotor[3]->GetAngle(), 150) << "empty text waits";
    // An emptied field, or one typed as junk, set the joint to 10, its extreme.
    QTest::keyClick(Field(3), Qt::Key_Tab);
    EXPECT_EQ(Field(3)->text(), "150") << "an emptied field keeps the joint's value";
    EXPECT_DOUBLE_EQ(m.mMotor[3]->GetAngle(), 150);
    Select(3);
    Field(3)->selectAll();
    QTest::keyClicks(Field(3), "abc");
    QTest::keyClick(Field(3), Qt::Key_Return);
    EXPECT_EQ(Field(3)->text(), "150") << "a text that is no number keeps the joint's value";
    EXPECT_DOUBLE_EQ(m.mMotor[3]->GetAngle(), 150);

    Field(3)->selectAll();
    Field(3)->selectAll();
    // The leading number counts: 1 waits, 12 goes live and the letters leave it at 12. Ending the
    // edit then rewrites the field as "12".
    QTest::keyClicks(Field(3), "12abc");
    QTest::keyClick(Field(3), Qt::Key_Return);
    EXPECT_EQ(Field(3)->text(), "12");
    EXPECT_DOUBLE_EQ(m.mMotor[3]->GetAngle(), 12);

    // Keys with no motor selected land in the hidden field, which is no joint.
    Select(24);
    EXPECT_FALSE(pw->MotorSLD->isEnabled());
    m.clear();
    // 55 would be within a joint's range, so what keeps it from the model is the field's number,
    // not its value.
    QTest::keyClicks(Field(24), "55");
    QTest::keyClick(Field(24), Qt::Key_Return);
    EXPECT_EQ(m.motorWrites, 0);
}

TEST_F(BodyWindow, WheelArrowsAndResetsStepOnceAndWriteOnlyWhatChanged) {
    CountingModel& m = Counting();
    // Filling the fields also drives the joints to 100, so the single steps below start from known
    // values.
    for (int i = 0; i < 24; ++i) Field(i)->setText(QStringLiteral("100"));
    Select(3);
    m.clear();
    ASSERT_TRUE(PointAt(Field(10)));
    // The wheel works on the field under the pointer, not on the selected one: field 10 steps
    // while motor 3 stays selected.
    WheelOver(Field(10), {0, 120});
    EXPECT_EQ(Field(10)->text(), "101");
    EXPECT_EQ(Field(3)->text(), "100");
    EXPECT_EQ(pw->MotorST->text(), "#3:");
    ASSERT_EQ(m.motorLog.size(), 1u);
    EXPECT_EQ(m.motorLog[0], std::make_pair(10, 101));
    WheelOver(Field(10), {120, -120});
    EXPECT_EQ(Field(10)->text(), "102") << "either delta above 0 steps up";
    // In a field a wheel event with no movement is ignored. The sliders differ: there, anything
    // not above 0 counts as a step down, as the checks below show.
    WheelOver(Field(10), {0, 0});
    EXPECT_EQ(Field(10)->text(), "102");
    Field(10)->setText(QStringLiteral("190"));
    WheelOver(Field(10), {0, 120});
    // Steps stop at the limit of 190.
    EXPECT_EQ(Field(10)->text(), "190");

    const int before = pw->MotorSLD->value();
    WheelOver(pw->MotorSLD, {0, 0});
    EXPECT_EQ(pw->MotorSLD->value(), before - 1);
    // The motor slider belongs to the selected motor, so its step shows in field 3.
    EXPECT_EQ(Field(3)->text(), QString::number(before - 1));

    Slider(0)->setValue(1000);
    m.clear();
    QTest::mouseClick(pw->PosLA[0]->upButton(), Qt::LeftButton);
    // At its maximum of 1000 the slider cannot move, so the click may not write the same value to
    // the model again.
    EXPECT_EQ(m.writes(), 0);
    QTest::mouseClick(pw->PosLA[0]->downButton(), Qt::LeftButton);
    EXPECT_EQ(Slider(0)->value(), 999);
    EXPECT_EQ(pw->PosST[0]->text(), "99.9");
    Slider(3)->setValue(-3600);
    QSignalSpy rot(Slider(3), &QSlider::valueChanged);
    QTest::mouseClick(pw->PosLA[3]->downButton(), Qt::LeftButton);
    EXPECT_EQ(rot.count(), 0);
    WheelOver(Slider(3), {0, 0});
    // A step down at the minimum stays there and does not wrap around to the maximum.
    EXPECT_EQ(Slider(3)->value(), -3600);
    WheelOver(Slider(3), {0, 360});
    // 360 is three notches of 120 in one event and still gives one step.
    EXPECT_EQ(Slider(3)->value(), -3599) << "one step per event";

    ASSERT_EQ(Slider(4)->value(), 0);
    // The model is changed behind the slider's back. The slider already stands at 0 and raises no
    // change, so the reset has to write to the model itself.
    m.mBodyAngle.Y = 0.3;
    m.clear();
    QTest::mouseClick(pw->PosOV[4], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m.bodyWrites, 1);
    EXPECT_DOUBLE_EQ(m.mBodyAngle.Y, 0);

    Slider(0)->setValue(0);
    Slider(1)->setValue(50);
    Slider(2)->setValue(-30);
    m.clear();
    QTest::mouseClick(pw->PositionResetOV, Qt::LeftButton, {}, QPoint(5, 5));
    // Value 0 already stood at 0 and costs no write; values 1 and 2 cost one each. The first log
    // entry still has Z at -3, which shows the order.
    ASSERT_EQ(m.bodyWrites, 2);
    EXPECT_DOUBLE_EQ(m.bodyLog[0].Y, 0);
    EXPECT_DOUBLE_EQ(m.bodyLog[0].Z, -3) << "value 1 first";
    EXPECT_DOUBLE_EQ(m.bodyLog[1].Z, 0);
    EXPECT_EQ(Slider(3)->value(), -3599) << "the rotation column keeps its values";
}

// The slider once took the focus from the field on the first press, which
// greyed it at once; greyed, it still took the wheel.
TEST_F(BodyWindow, MotorSliderDraggedOrClickedMovesTheSelectedFieldAndJoint) {
    CountingModel& m = Counting();
    for (int i = 0; i < 24; ++i) Field(i)->setText(QStringLiteral("100"));
    Select(7);
    QSlider* s = pw->MotorSLD;
    ASSERT_TRUE(s->isEnabled());
    ASSERT_EQ(s->value(), 100);
    m.clear();

    // The drag has to start on the handle, since a press beside it would page instead.
    const QPoint grip = HandleOf(s);
    QTest::mousePress(s, Qt::LeftButton, {}, grip);
    EXPECT_TRUE(s->isEnabled()) << "pressing the slider keeps the field selected";
    EXPECT_EQ(pw->focusWidget(), Field(7));
    int last = 100;
    for (int dx = 4; dx <= 24; dx += 4) {
        QTest::mouseMove(s, grip + QPoint(dx, 0));
        // Each 4 pixels must gain at least one step. A drag that stalled or jumped back would fail
        // here and not just at the end.
        EXPECT_GT(s->value(), last) << dx;
        last = s->value();
        EXPECT_EQ(Field(7)->text(), QString::number(last));
        EXPECT_EQ(Field(7)->selectedText(), Field(7)->text()) << "the whole text stays selected";
        EXPECT_DOUBLE_EQ(m.mMotor[7]->GetAngle(), last) << "the joint follows live";
    }
    SavePicture(pw, QStringLiteral("body_settings_slider_drag.png"));
    QTest::mouseRelease(s, Qt::LeftButton, {}, grip + QPoint(24, 0));
    // Letting go adds no further step; the last move already set the final value.
    EXPECT_EQ(Field(7)->text(), QString::number(last));
    // No other joint may be written on the way, not even with an unchanged value.
    for (const auto& [channel, value] : m.motorLog) EXPECT_EQ(channel, 7);

    // A click on the track beside the handle steps by a page.
    const int before = s->value();
    // A point 3 pixels from the right end lies beyond the handle after the short drag, so the
    // click pages up by 20.
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() - 3, s->height() / 2));
    EXPECT_EQ(s->value(), before + 20);
    EXPECT_EQ(Field(7)->text(), QString::number(before + 20));
    EXPECT_DOUBLE_EQ(m.mMotor[7]->GetAngle(), before + 20);
    WheelOver(s, {0, -120});
    // One wheel step back from before + 20.
    EXPECT_EQ(Field(7)->text(), QString::number(before + 19));

    // Deselected, the greyed slider changes nothing: no wheel, no press.
    Select(24);
    ASSERT_FALSE(s->isEnabled());
    const QString field7 = Field(7)->text();
    const int value = s->value();
    m.clear();
    WheelOver(s, {0, 120});
    WheelOver(s, {0, -120});
    // The whole gesture is repeated on the greyed slider, because a press alone would not show
    // whether dragging still works.
    QTest::mousePress(s, Qt::LeftButton, {}, HandleOf(s));
    QTest::mouseMove(s, HandleOf(s) + QPoint(20, 0));
    QTest::mouseRelease(s, Qt::LeftButton, {}, HandleOf(s) + QPoint(20, 0));
    EXPECT_EQ(s->value(), value);
    EXPECT_EQ(Field(7)->text(), field7);
    EXPECT_EQ(m.motorWrites, 0);
}

TEST_F(BodyWindow, GroupResetsAndCopiesWriteTheFieldsAndGiveTheFocusBack) {
    CountingModel& m = Counting();
    Acquire();
    // 50 differs from each of the six values checked for the group, so a field left out by the
    // reset is noticed.
    for (int i = 0; i < 24; ++i) Field(i)->setText(QStringLiteral("50"));
    Select(2);
    const auto& pose = robo3D::gDefaultPose[0];
    // Clicking group label 1 resets motors 6 to 11 to the default pose and leaves the other groups
    // alone.
    QTest::mouseClick(pw->MotorGroupST[1], Qt::LeftButton);
    const int expected[] = {100, 30, 80, 100, 100, 100};
    for (int i = 6; i < 12; ++i) {
        EXPECT_EQ(Field(i)->text(), QString::number(pose[size_t(i)])) << i;
        // The pose table is compared with fixed numbers as well, since field and joint would still
        // agree with a table that had changed.
        EXPECT_EQ(pose[size_t(i)], expected[i - 6]) << i;
        EXPECT_DOUBLE_EQ(m.mMotor[size_t(i)]->GetAngle(), pose[size_t(i)]) << i;
    }
    EXPECT_EQ(Field(5)->text(), "50");
    EXPECT_EQ(pw->mMotor, 2);
    // The click on the label must not cost the selection: motor 2 keeps the focus, and its slider
    // still shows 50.
    EXPECT_EQ(pw->focusWidget(), Field(2));
    EXPECT_EQ(pw->MotorSLD->value(), 50);
    EXPECT_TRUE(pw->MotorSLD->isEnabled());

    QTest::mouseClick(pw->MoveResetOV, Qt::LeftButton, {}, QPoint(5, 5));
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(Field(i)->text(), QString::number(pose[size_t(i)])) << i;
        EXPECT_DOUBLE_EQ(m.mMotor[size_t(i)]->GetAngle(), pose[size_t(i)]) << i;
    }
    // The selected motor's field was reset too, and the slider has to follow it.
    EXPECT_EQ(pw->MotorSLD->value(), pose[2]);

    // The values 10 to 60 are all within a joint's range, so the copy reaches the joints
    // unclamped, and being distinct they would reveal a wrong order.
    for (int k = 0; k < 6; ++k) Field(k)->setText(QString::number(10 * (k + 1)));
    // Button 0 copies motors 0 to 5 onto 18 to 23, and button 1 copies them back the other way.
    QTest::mouseClick(pw->MotorBB[0], Qt::LeftButton);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Field(18 + k)->text(), QString::number(10 * (k + 1)));
        EXPECT_DOUBLE_EQ(m.mMotor[size_t(18 + k)]->GetAngle(), 10 * (k + 1)) << k;
    }
    // New values on the source side, since the old ones already matched and would hide a copy that
    // did nothing.
    for (int k = 0; k < 6; ++k) Field(18 + k)->setText(QString::number(100 + k));
    QTest::mouseClick(pw->MotorBB[1], Qt::LeftButton);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Field(k)->text(), QString::number(100 + k));
    EXPECT_EQ(pw->focusWidget(), Field(2));
}

}  // namespace

namespace {

TEST_F(BodyWindow, BackgroundClickDeselectsAndAKeyOnANameLabelOpensThePopup) {
    Select(7);
    ASSERT_EQ(pw->mMotor, 7);
    // An empty spot near the lower edge of the 560 by 180 form, away from the controls. The focus
    // goes to the hidden field, which deselects the motor.
    QTest::mouseClick(pw->form(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 170));
    EXPECT_EQ(pw->mMotor, 24);
    EXPECT_EQ(pw->focusWidget(), Field(24));
    EXPECT_FALSE(pw->MotorSLD->isEnabled());

    QLabel* name = pw->NamePosST[4];
    QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(pw->focusWidget(), name) << "a click gives the label the focus";
    // An ordinary letter opens the popup too, so it does not depend on Return.
    QTest::keyClick(name, Qt::Key_A);
    QWidget* edit = nullptr;
    // The popup is looked up by title among the visible top-level windows, so one that exists but
    // is not shown does not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QLatin1String("Value Edit") && w->isVisible()) edit = w;
    ASSERT_NE(edit, nullptr);
    // Closed here because this fixture, unlike the popup's own, does not show that it closes it.
    edit->close();
    Settle();
}

}  // namespace
