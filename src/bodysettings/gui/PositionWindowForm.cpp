// The body-settings window's controls, built in three steps in a fixed
// order; every control gets its initial state before any handler is
// connected, so building the form runs none.
#include "platform/Localization.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/ShapeControl.h"
#include "app/widgets/UpDownArrows.h"
#include "bodysettings/gui/PositionWindow.h"
#include "codewindow/robotview/GroundingDirective.h"

#include <algorithm>

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QToolButton>

namespace bodysettings {

namespace {
// A function rather than a constant, so the text is looked up when a dot is built and not during
// static initialization.
QString kReset() { return KV7_TEXT("PositionWindow.kReset", "Reset..."); }

// The rectangle is the room for the rule, not its thickness: QFrame draws a thin sunken line
// inside the 4 pixels that the callers give it.
QFrame* MakeSeparator(QWidget* parent, const QRect& r, bool vertical) {
    auto* f = new QFrame(parent);
    f->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(r);
    return f;
}

// Callers pass only the horizontal alignment; vertical centring is added here. The size is in
// pixels, to match the fixed pixel geometry of the form. A heading is bold and underlined, and its
// font must be set before FitWidth or DotAfter measures it.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& r, int size, Qt::Alignment align,
                  bool heading = false) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(size);
    f.setBold(heading);
    f.setUnderline(heading);
    l->setFont(f);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setGeometry(r);
    return l;
}

// A heading at least as wide as its text, blanks for the dots included.
void FitWidth(QLabel* heading) {
    // Only ever widens. Qt clips a child to its parent, so a dot placed beyond the heading's right
    // edge would be cut off without this.
    heading->resize(std::max(heading->width(), QFontMetrics(heading->font()).horizontalAdvance(heading->text())),
                    heading->height());
}

// A reset dot of a heading, in the middle of the blanks after `prefix`: the
// heading's words stay whole whatever the font makes of their widths.
QRect DotAfter(const QLabel* heading, const QString& prefix) {
    // Measures from the left edge with the heading's own font, so the heading must be left-aligned
    // and `prefix` must be exactly how its text begins. With a prefix 50 pixels wide and five
    // blanks 20 wide, the dot starts at 50 + (20 - 10) / 2 = 55. The result is in the heading's
    // coordinates, so the dot has to be its child.
    const QFontMetrics fm(heading->font());
    const int start = fm.horizontalAdvance(prefix);
    const int blanks = fm.horizontalAdvance(prefix + QStringLiteral("     ")) - start;
    return {start + (blanks - 10) / 2, 0, 10, 10};
}

ShapeControl* MakeResetDot(QWidget* parent, const QRect& r) {
    auto* o = new ShapeControl(ShapeControl::Oval, parent);
    o->setFillColor(QColor(0xFF, 0, 0));
    o->setBorderColor(Qt::black);
    o->setBorderWidth(1);
    o->setToolTip(kReset());
    o->setGeometry(r);
    return o;
}

QToolButton* MakeBevel(QWidget* parent, const QString& caption, const QRect& r, int size, bool bold = false) {
    auto* b = new QToolButton(parent);
    b->setText(caption);
    QFont f = b->font();
    f.setPixelSize(size);
    f.setBold(bold);
    b->setFont(f);
    // Without focus, a click on the button leaves the focus in the motor field that has it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(r);
    return b;
}

// The starting text 100 agrees with the starting value of MotorSLD.
QLineEdit* MakeMotorField(QWidget* parent, const QRect& r) {
    auto* e = new QLineEdit(QStringLiteral("100"), parent);
    QFont f = e->font();
    f.setPixelSize(11);
    e->setFont(f);
    // Fixed colours keep the field black on white whatever the palette; no padding leaves the
    // 30-pixel width to the digits.
    e->setStyleSheet(QStringLiteral("QLineEdit { color: #000000; background: #FFFFFF; padding: 0px; }"));
    e->setGeometry(r);
    return e;
}
}  // namespace

// Needs mForm, the parent of the controls. In Qt the creation order also gives the default tab
// order and the stacking of siblings, so moving a control within or between the three steps can
// change both.
void PositionWindow::MakePositionControls() {
    Separator1 = MakeSeparator(mForm, QRect(149, 30, 4, 180), true);
    Separator2 = MakeSeparator(mForm, QRect(302, 0, 4, 180), true);
    Separator4 = MakeSeparator(mForm, QRect(505, 0, 4, 30), true);
    const QString kNames[] = {KV7_TEXT("PositionWindow.kBodyPosX", "Body Pos.X"),
                              KV7_TEXT("PositionWindow.kBodyPosY", "Body Pos.Y"),
                              KV7_TEXT("PositionWindow.kBodyPosZ", "Body Pos.Z"),
                              KV7_TEXT("PositionWindow.kBodyAngleX", "Body Angle.X"),
                              KV7_TEXT("PositionWindow.kBodyAngleY", "Body Angle.Y"),
                              KV7_TEXT("PositionWindow.kBodyAngleZ", "Body Angle.Z")};
    for (int i = 0; i < kBodyValueCount; ++i) {
        // Values 0 to 2 fill the left column and 3 to 5 the right one, 152 pixels further on.
        // Index 4 gives c = 1 and r = 1, so its slider sits at x 160, y 100.
        const int c = i / 3, r = i % 3;
        PosST[size_t(i)] = MakeLabel(mForm, QStringLiteral("0"), QRect(114 + 152 * c, 36 + 46 * r, 30, 18), 11,
                                     Qt::AlignRight);
        auto* s = new QSlider(Qt::Horizontal, mForm);
        s->setGeometry(8 + 152 * c, 54 + 46 * r, 100, 23);
        // The range comes before the value because QSlider clamps a value to the range in force at
        // that moment.
        s->setRange(SliderMinimum(i), SliderMaximum(i));
        s->setValue(0);
        s->setSingleStep(1);
        s->setPageStep(20);
        // With tracking, valueChanged comes during the drag and not only when the handle is let
        // go.
        s->setTracking(true);
        s->setTickPosition(QSlider::NoTicks);
        PosSLD[size_t(i)] = s;
        auto* a = new UpDownArrows(mForm);
        a->setGeometry(115 + 152 * c, 54 + 46 * r, 13, 23);
        PosLA[size_t(i)] = a;
        // The second name is narrower because BodyGroundingBtn shares its row from x 81 on: 67
        // pixels from x 8 end at 74, while 100 would run under the button.
        QLabel* name = MakeLabel(mForm, kNames[i],
                                 QRect(8 + 152 * c, 35 + 46 * r, i == 1 ? 67 : 100, 20), 11, Qt::AlignLeft);
        // A label takes no keys by itself; a click gives it the focus so that
        // a key press on it can open the value-edit popup.
        name->setFocusPolicy(Qt::ClickFocus);
        NamePosST[size_t(i)] = name;
    }
    const QString position = KV7_TEXT("PositionWindow.kPosition", "Position");
    // The same strings serve as label text and as DotAfter prefixes, so the dots follow a
    // translated heading.
    const QString angle = position + QStringLiteral("     / ") + KV7_TEXT("PositionWindow.kAngle", "Angle");
    StaticText1 = MakeLabel(mForm, angle + QStringLiteral("     "), QRect(8, 8, 136, 16), 12, Qt::AlignLeft, true);
    FitWidth(StaticText1);
    // The dots are the heading's children, placed in its blanks.
    PositionResetOV = MakeResetDot(StaticText1, DotAfter(StaticText1, position));
    RotationResetOV = MakeResetDot(StaticText1, DotAfter(StaticText1, angle));
}

void PositionWindow::MakeMotorControls() {
    // At y -39 and 16 high, the label lies wholly above the form's top edge and stays out of
    // sight; StaticText1 already carries the word. PosBtn is placed likewise and hidden as well.
    StaticText2 = MakeLabel(mForm, QStringLiteral("/  ") + KV7_TEXT("PositionWindow.kAngle", "Angle"),
                            QRect(114, -39, 53, 16), 12, Qt::AlignLeft, true);
    PosBtn = MakePicBtn(mForm, QStringLiteral("DebuggerEditCode-small"), QRect(81, -39, 16, 16),
                        KV7_TEXT("PositionWindow.kPositionInfoHelpTag",
                                 "The Information of the body position is written in the editor..."));
    PosBtn->hide();
    // Only the first of the pair; RotGrdBtn[1] stays null until MakeRestControls.
    RotGrdBtn[0] = MakePicBtn(mForm, QStringLiteral("DebuggerEditCode-small"), QRect(151, 6, 16, 16),
                              KV7_TEXT("PositionWindow.kPasteGrounding", "Paste foot grounding"));
    BodyGroundingBtn = MakePicBtn(mForm, QStringLiteral("GroundingBtn16"), QRect(81, 80, 16, 16),
                                  KV7_TEXT("PositionWindow.kBodyGroundingHelpTag", "Body Grounding"));
    const QString motor = KV7_TEXT("PositionWindow.kMotor", "Motor");
    StaticText3 = MakeLabel(mForm, motor + QStringLiteral("     "), QRect(310, 8, 52, 16), 12, Qt::AlignLeft, true);
    FitWidth(StaticText3);
    MoveResetOV = MakeResetDot(StaticText3, DotAfter(StaticText3, motor));
    // Six fields to a row, one row for each G6 group. Index 13 is column 1 of row 2, at x 380, y
    // 90, beside "G6C:". The focus field at kHiddenMotor is not made here.
    for (int i = 0; i < kMotorCount; ++i)
        MotorEF[size_t(i)] = MakeMotorField(mForm, QRect(348 + 32 * (i % 6), 42 + 24 * (i / 6), 30, 20));
}

// Must run last: its closing loops use the motor fields and heading dots of the first two steps,
// which are null pointers before that.
void PositionWindow::MakeRestControls() {
    static const char* const kGroups[] = {"G6A:", "G6B:", "G6C:", "G6D:"};
    // These tops follow the field rows at 42, 66, 90 and 114, set a little lower; a change to the
    // row spacing must be made in both places.
    static const int kGroupTops[] = {45, 69, 93, 116};
    for (int g = 0; g < 4; ++g) {
        MotorGroupST[size_t(g)] =
            MakeLabel(mForm, QString::fromLatin1(kGroups[g]), QRect(317, kGroupTops[g], 30, 20), 11, Qt::AlignHCenter);
        MotorGroupST[size_t(g)]->setCursor(Qt::PointingHandCursor);
    }
    PosBtn1 = MakePicBtn(mForm, QStringLiteral("Copy-small"), QRect(374, 6, 16, 16),
                         KV7_TEXT("PositionWindow.kCopyMove", "Copy MOVE data..."));
    static const char* const kCopies[] = {"A>D", "D>A", "B>C", "C>B"};
    for (int b = 0; b < 4; ++b)
        MotorBB[size_t(b)] = MakeBevel(mForm, QString::fromLatin1(kCopies[b]), QRect(401 + 25 * b, 6, 25, 18), 9);
    MotorSLD = new QSlider(Qt::Horizontal, mForm);
    MotorSLD->setGeometry(374, 146, 120, 23);
    MotorSLD->setRange(kMotorMin, kMotorMax);
    MotorSLD->setValue(100);
    MotorSLD->setSingleStep(1);
    MotorSLD->setPageStep(20);
    MotorSLD->setTracking(true);
    // The slider acts on the field that has the focus: pressing it must not
    // take the focus away, or the field's losing it would disable the slider.
    MotorSLD->setFocusPolicy(Qt::NoFocus);
    MotorLA = new UpDownArrows(mForm);
    MotorLA->setGeometry(501, 146, 13, 23);
    MotorST = MakeLabel(mForm, QStringLiteral("#0:"), QRect(336, 146, 30, 20), 11, Qt::AlignHCenter);
    // No motor field has the focus yet, so the slider starts disabled. The call needs the slider
    // to exist and therefore follows its creation.
    SetMotorSelection(false);
    // Starting a running QTimer begins its wait again, so several requests within 100 ms lead to a
    // single reading.
    RoboCheckTimer.setInterval(100);
    RoboCheckTimer.setSingleShot(true);
    // From x -44 and 30 wide, the field ends left of the form's edge. It is moved out of view
    // rather than hidden because a hidden widget cannot take the focus.
    MotorEF[kHiddenMotor] = MakeMotorField(mForm, QRect(-44, 112, 30, 20));
    // The caption reads as a whole word; the button takes the top bar right
    // of its rule to show it.
    BevelButton1 = MakeBevel(mForm, KV7_TEXT("PositionWindow.kAcquireData", "Acquire"), QRect(510, 4, 48, 20), 11);
    Separator3 = MakeSeparator(mForm, QRect(0, 27, 560, 4), false);
    RotGrdBtn[1] = MakePicBtn(mForm, QStringLiteral("Copy-small"), QRect(175, 6, 16, 16),
                              KV7_TEXT("PositionWindow.kCopyGrounding", "Copy foot grounding"));
    FootGroundingBB = MakeBevel(mForm, QStringLiteral("N"), QRect(275, 4, 22, 20), 12, true);
    // Value 0 matches the "N" caption and the initial mFootGroundingValue.
    FootGroundingBB->setToolTip(robotview::GroundingHelpTag(0));
    // setMenu does not take ownership, so the button is made the menu's parent and deletes it.
    auto* menu = new QMenu(FootGroundingBB);
    // Each action carries its grounding value, 0 to 2, as data, so a choice can be identified
    // without comparing translated text.
    for (int g = 0; g < 3; ++g) menu->addAction(robotview::GroundingHelpTag(g))->setData(g);
    FootGroundingBB->setMenu(menu);
    // A press opens the menu at once, with no separate click action of the button.
    FootGroundingBB->setPopupMode(QToolButton::InstantPopup);
    // Left of its "N" button, which it must not run into.
    StaticText4 = MakeLabel(mForm, KV7_TEXT("PositionWindow.kGrounding", "Grounding"), QRect(200, 8, 74, 16), 12,
                            Qt::AlignLeft, true);
    // One dot to the right of each pair of arrows: for index 4 the arrows end at x 279 and the dot
    // starts at x 286, y 104.
    for (int i = 0; i < kBodyValueCount; ++i)
        PosOV[size_t(i)] = MakeResetDot(mForm, QRect(i < 3 ? 134 : 286, 58 + 46 * (i % 3), 10, 10));
    // The bound is inclusive so that the hidden field is covered too; the numbers count from 0, as
    // in MotorST.
    for (int i = 0; i <= kHiddenMotor; ++i) MotorEF[size_t(i)]->setToolTip(QStringLiteral("#") + QString::number(i));
    for (ShapeControl* o : {PositionResetOV, RotationResetOV, MoveResetOV}) o->setCursor(Qt::PointingHandCursor);
    for (ShapeControl* o : PosOV) o->setCursor(Qt::PointingHandCursor);
}

}  // namespace bodysettings
