/*
 * Shows and edits the pose of the model in the bound pane: six body sliders, the motor fields and
 * the grounding button. RoboCheckTimer_Action copies the model into the controls with mNowReading
 * set, which stops the change handlers from writing the same values back. User input takes the
 * other way: it changes a slider or field, whose change handler writes to the model. MotorSLD
 * serves the field in mMotor, and the hidden field stands for no selection. eventFilter, installed
 * on the application, supplies the binding, focus and wheel events.
 */
#include "bodysettings/gui/PositionWindow.h"

#include "app/widgets/EditMenuFields.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/ShapeControl.h"
#include "app/widgets/UpDownArrows.h"
#include "bodysettings/gui/PositionEditWindow.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/robotview/GroundingDirective.h"
#include "codewindow/robotview/gui/RobotViewHooks.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "model3d/robo3D.h"
#include "model3d/roboMODEL.h"
#include "platform/NumberFormat.h"
#include "scene/gl/SceneView.h"
#include "app/widgets/WindowFront.h"

#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace bodysettings {

QPointer<PositionWindow> PositionWindow::sWindow;

PositionWindow* PositionWindow::Instance() {
    if (!sWindow) sWindow = new PositionWindow();
    return sWindow;
}

PositionWindow* PositionWindow::Existing() { return sWindow; }

PositionWindow::PositionWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("BODY SETTINGS"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    mMenuBar = new KV7MenuBar(this, this);
    column->setMenuBar(mMenuBar);
    mForm = new QWidget(this);
    mForm->setFixedSize(kFormWidth, kFormHeight);
    column->addWidget(mForm);
    MakePositionControls();
    MakeMotorControls();
    MakeRestControls();
    // Needs the controls to exist, as it hands them to connect; Event_Open after it gives the
    // focus to the hidden field with the handlers in place.
    ConnectHandlers();
    setFixedSize(kFormWidth, kFormHeight + mMenuBar->sizeHint().height());
    Event_Open();
}

void PositionWindow::Event_Open() {
    // Set by hand, since a window not yet shown gets no FocusIn event.
    mMotor = kHiddenMotor;
    MotorEF[kHiddenMotor]->setFocus();
    // The form keeps its colour switched off until the window opens.
    QPalette p = mForm->palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    mForm->setPalette(p);
    mForm->setAutoFillBackground(true);
}

void PositionWindow::ConnectHandlers() {
    for (int i = 0; i < kBodyValueCount; ++i) {
        connect(PosSLD[size_t(i)], &QSlider::valueChanged, this, [this, i] { PosSLD_ValueChanged(i); });
        connect(PosLA[size_t(i)], &UpDownArrows::Up, this, [this, i] { PosLA_Up(i); });
        connect(PosLA[size_t(i)], &UpDownArrows::Down, this, [this, i] { PosLA_Down(i); });
        connect(PosOV[size_t(i)], &ShapeControl::MouseDown, this, [this, i] { PosOV_MouseDown(i); });
    }
    connect(PositionResetOV, &ShapeControl::MouseDown, this, [this] { PositionResetOV_MouseDown(); });
    connect(RotationResetOV, &ShapeControl::MouseDown, this, [this] { RotationResetOV_MouseDown(); });
    connect(MoveResetOV, &ShapeControl::MouseDown, this, [this] { MoveResetOV_MouseDown(); });
    connect(PosBtn, &MyPicBtnClass::Action, this, [this] {
        roboMODEL* m = mRobo();
        if (!m || !mPane || !mPane->editor()) return;
        // X and Z change sign on the way into the text: a body at 2.5, 3, -1 gives '<--BODY_POS
        // -2.5,3.0,1.0-->.
        const QString text = QStringLiteral("'<--BODY_POS ") + platform::FormatNumber(-m->mBodyPos.X, u"-#.0") +
                             QLatin1Char(',') + platform::FormatNumber(m->mBodyPos.Y, u"-#.0") + QLatin1Char(',') +
                             platform::FormatNumber(-m->mBodyPos.Z, u"-#.0") + QStringLiteral("-->");
        mPane->editor()->replaceSelection(text);
    });
    for (int b = 0; b < 2; ++b)
        connect(RotGrdBtn[size_t(b)], &MyPicBtnClass::Action, this, [this, b] { RotGrdBtn_Action(b); });
    connect(BodyGroundingBtn, &MyPicBtnClass::Action, this, &PositionWindow::BodyGroundingBtn_Action);
    connect(PosBtn1, &MyPicBtnClass::Action, this, &PositionWindow::PosBtn1_Action);
    // The bound includes the hidden field; its index is turned away in the handlers.
    for (int i = 0; i <= kHiddenMotor; ++i) {
        QLineEdit* e = MotorEF[size_t(i)];
        connect(e, &QLineEdit::textChanged, this, [this, i] { MotorEF_TextChange(i); });
        connect(e, &QLineEdit::editingFinished, this, [this, i] { MotorEF_EditFinished(i); });
    }
    for (int b = 0; b < 4; ++b)
        connect(MotorBB[size_t(b)], &QToolButton::clicked, this, [this, b] { MotorBB_Action(b); });
    connect(MotorSLD, &QSlider::valueChanged, this, &PositionWindow::MotorSLD_ValueChanged);
    connect(MotorLA, &UpDownArrows::Up, this, &PositionWindow::MotorLA_Up);
    connect(MotorLA, &UpDownArrows::Down, this, &PositionWindow::MotorLA_Down);
    connect(&RoboCheckTimer, &QTimer::timeout, this, &PositionWindow::RoboCheckTimer_Action);
    connect(BevelButton1, &QToolButton::clicked, this, &PositionWindow::BevelButton1_Action);
    connect(FootGroundingBB->menu(), &QMenu::triggered, this,
            [this](QAction* a) { FootGroundingBB_Action(a->data().toInt()); });
    // One filter for the whole program: a code window that becomes active
    // binds the window to itself, and the form's controls report their
    // focus, pointer, wheel and key events here.
    qApp->installEventFilter(this);
}

// --- binding ------------------------------------------------------------------

roboMODEL* PositionWindow::mRobo() const { return mPane ? mPane->logic().mRobo.get() : nullptr; }

// Only the pane changes here; the controls catch up at the next reading.
void PositionWindow::Bind(robotview::RobotViewPane* pane) { mPane = pane; }

void PositionWindow::DoShow(robotview::RobotViewPane& pane, bool first) {
    Bind(&pane);
    RoboCheckTimer.start();
    // Asked for again, the window comes back where it is.
    if (!first) return ShowInFront(this);
    QWidget* code = pane.window();
    // A pane without a RoboSpace is measured itself. The window's left edge lands 15 pixels right
    // of the view and its top 15 above it: a code window at 100, with a view at 400 inside it and
    // 300 wide, gives 100 + 400 + 300 + 15 = 815.
    QWidget* view = pane.RoboSpace() ? static_cast<QWidget*>(pane.RoboSpace()) : static_cast<QWidget*>(&pane);
    const QPoint at = view->mapTo(code, QPoint(0, 0));
    const QRect codeArea = code->geometry();
    // Best effort where the window manager places windows itself.
    QRect g = geometry();
    g.moveTopLeft(QPoint(codeArea.left() + at.x() + view->width() + 15, codeArea.top() + at.y() - 15));
    setGeometry(g);
    show();
}

// Sees the events of the whole program, so objects other than the form and its direct children
// leave early. The activation test has to come before that exit, as code windows are no children
// of the form. Returning true swallows an event, false lets the control handle it too.
bool PositionWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A window without a RobotViewPane leaves the binding as it is, so activating a dialog that
    // has none does not unbind.
    if (type == QEvent::WindowActivate && watched != this && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow())
            if (auto* pane = w->findChild<robotview::RobotViewPane*>()) Bind(pane);
        return false;
    }
    if (watched != mForm && watched->parent() != mForm) return false;
    if (watched == mForm && type == QEvent::MouseButtonPress) {
        // Only the background: a press a control left alone arrives here too.
        if (mForm->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) return false;
        // Taking the focus from a motor field ends its edit and greys the motor slider.
        MotorEF[kHiddenMotor]->setFocus();
        return true;
    }
    // Focus decides which joint the motor slider serves, the pointer which field a wheel turn
    // changes, so the two may differ.
    if (const int m = FieldIndex(watched); m >= 0) {
        switch (type) {
        case QEvent::FocusIn: MotorEF_GotFocus(m); break;
        case QEvent::FocusOut: MotorEF_LostFocus(m); break;
        case QEvent::Enter: mMotorOver = m; break;
        case QEvent::Leave: mMotorOver = -1; break;
        case QEvent::Wheel: {
            const QPoint d = static_cast<QWheelEvent*>(event)->angleDelta();
            return MotorEF_MouseWheel(d.x(), d.y());
        }
        default: break;
        }
        return false;
    }
    if (watched == MotorSLD && type == QEvent::Wheel) {
        // Greyed while no field is selected: a wheel turn changes nothing then.
        if (!MotorSLD->isEnabled()) return true;
        const QPoint d = static_cast<QWheelEvent*>(event)->angleDelta();
        return MotorSLD_MouseWheel(d.x(), d.y());
    }
    if (const int s = PosSliderIndex(watched); s >= 0 && type == QEvent::Wheel) {
        const QPoint d = static_cast<QWheelEvent*>(event)->angleDelta();
        return PosSLD_MouseWheel(s, d.x(), d.y());
    }
    if (const int n = NameIndex(watched); n >= 0 && type == QEvent::KeyPress) return NamePosST_KeyDown(n);
    for (int g = 0; g < 4; ++g)
        if (watched == MotorGroupST[size_t(g)] && type == QEvent::MouseButtonPress) {
            MotorGroupST_MouseDown(g);
            return true;
        }
    return false;
}

void PositionWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) RoboCheckTimer.start();
}

void PositionWindow::closeEvent(QCloseEvent* event) {
    // The next button press makes a fresh window, even before this one is deleted.
    if (sWindow == this) sWindow = nullptr;
    // The object lives on until its deferred deletion, and no reading should run in between.
    RoboCheckTimer.stop();
    QWidget::closeEvent(event);
}

// Counts the hidden field too, so a caller must compare with kMotorCount before using the result
// as a joint.
int PositionWindow::FieldIndex(QObject* o) const {
    for (int i = 0; i <= kHiddenMotor; ++i)
        if (MotorEF[size_t(i)] == o) return i;
    return -1;
}

int PositionWindow::NameIndex(QObject* o) const {
    for (int i = 0; i < kBodyValueCount; ++i)
        if (NamePosST[size_t(i)] == o) return i;
    return -1;
}

int PositionWindow::PosSliderIndex(QObject* o) const {
    for (int i = 0; i < kBodyValueCount; ++i)
        if (PosSLD[size_t(i)] == o) return i;
    return -1;
}

// --- reading ------------------------------------------------------------------

void PositionWindow::RoboCheckTimer_Action() {
    roboMODEL* m = mRobo();
    if (!m) return;
    // From here to the end, field and slider changes update the display only; without the flag a
    // slider rounded to a tenth would overwrite a finer value in the model.
    mNowReading = true;
    if (mFootGroundingValue != m->mGrounding) {
        mFootGroundingValue = m->mGrounding;
        SetFootGroundingMsg(mFootGroundingValue);
    }
    for (int i = 0; i < kMotorCount; ++i) {
        const int model = ShownJointValue(m->mMotor[size_t(i)]->GetAngle());
        // Compared as numbers, so a field reading "100.0" is left alone at 100 and the cursor does
        // not jump.
        if (model != FieldValue(MotorEF[size_t(i)]->text())) SetMotorText(i, QString::number(model));
    }
    for (int i = 0; i < kBodyValueCount; ++i) {
        const double target = SliderTarget(*m, i);
        // A value of 12.345 gives the target 123.45, unequal to the slider's 123 at each reading,
        // but setting 123 again raises no change.
        if (target != PosSLD[size_t(i)]->value()) PosSLD[size_t(i)]->setValue(SliderStep(target));
    }
    mNowReading = false;
}

void PositionWindow::DoPosSLD(int index, double value) {
    if (index < 0 || index >= kBodyValueCount) return;
    PosST[size_t(index)]->setText(ValueLabelText(value));
    roboMODEL* m = mRobo();
    if (mNowReading || !m) return;
    SetBodyValue(*m, index, value * 0.1);
}

// --- directives, MOVE lines, grounding ----------------------------------------

void PositionWindow::RotGrdBtn_Action(int index) {
    if (mPane && mRobo()) SetGroundingCommand(index == 1);
}

void PositionWindow::SetGroundingCommand(bool toClipboard) {
    if (!mPane) return;
    SliderValues s{};
    for (int i = 0; i < kBodyValueCount; ++i) s[size_t(i)] = PosSLD[size_t(i)]->value();
    // The grounding comes from the pane, not from mFootGroundingValue, and the sliders enter as
    // tenths.
    const QString t = GroundingDirective(mPane->logic().mGrounding, s);
    if (t.isEmpty()) return;
    if (toClipboard) QGuiApplication::clipboard()->setText(t);
    else if (mPane->editor()) robotview::PutGroundingDirective(*mPane->editor(), t);
}

void PositionWindow::PosBtn1_Action() {
    MotorTexts fields;
    for (int i = 0; i < kMotorCount; ++i) fields[size_t(i)] = MotorEF[size_t(i)]->text();
    QGuiApplication::clipboard()->setText(MoveLines(fields));
}

void PositionWindow::BodyGroundingBtn_Action() {
    roboMODEL* m = mRobo();
    if (!m || !mPane) return;
    // Index 1 is Y. Moving the slider is enough: its change handler runs DoPosSLD, which writes
    // the model. At zero gap no value comes back and nothing moves.
    if (const auto next = GroundedSlider(*m, PosSLD[1]->value())) PosSLD[1]->setValue(*next);
}

void PositionWindow::FootGroundingBB_Action(int row) {
    // Stored first, so a reading does not set the button again once the model reports the same
    // grounding.
    mFootGroundingValue = row;
    SetFootGroundingMsg(row);
    if (!mNowReading && mPane) mPane->ChangeFootGrounding(row);
}

void PositionWindow::SetFootGroundingMsg(int grounding) {
    const QString letter = robotview::GroundingLetter(grounding);
    // A grounding without a letter leaves the button's last text and tag standing.
    if (letter.isEmpty()) return;
    FootGroundingBB->setText(letter);
    FootGroundingBB->setToolTip(robotview::GroundingHelpTag(grounding));
}

namespace {
// An arrow or wheel step: the slider is set only when the step stays in its range.
void StepWithin(QSlider* s, int delta) {
    // At the end of the range the clamped value equals the old one: 1000 + 1 gives 1000, and
    // nothing is set.
    const int v = std::clamp(s->value() + delta, s->minimum(), s->maximum());
    if (v != s->value()) s->setValue(v);
}
// A wheel turn up or right steps up, any other turn down.
int WheelStep(int dx, int dy) { return dx > 0 || dy > 0 ? 1 : -1; }
}  // namespace

// --- motor fields ---------------------------------------------------------------

void PositionWindow::SetMotorText(int index, const QString& text) {
    // A field set to the text it holds raises nothing.
    if (MotorEF[size_t(index)]->text() != text) MotorEF[size_t(index)]->setText(text);
}

// 250 becomes "190" and 3 becomes "10"; the model follows through the field's textChanged.
void PositionWindow::SetMotorValue(int index, int value) { SetMotorText(index, QString::number(ClampMotor(value))); }

void PositionWindow::SetMotorSelection(bool enabled) {
    MotorST->setEnabled(enabled);
    MotorSLD->setEnabled(enabled);
    MotorLA->setEnabled(enabled);
}

void PositionWindow::MotorEF_TextChange(int index) {
    // The hidden field is no joint: what lands in it stays there.
    if (mNowReading || index >= kMotorCount) return;
    // Only a finished number in range goes to the model while typing, so
    // "150" can be typed without a detour through "10".
    const auto v = LiveMotorValue(MotorEF[size_t(index)]->text());
    if (!v) return;
    // MotorSLD_ValueChanged finds the field already at this value and returns, which ends the
    // round trip between the two.
    if (index == mMotor && MotorSLD->value() != *v) MotorSLD->setValue(*v);
    roboMODEL* m = mRobo();
    if (m && m->mMotor[size_t(index)]->GetAngle() != *v) {
        m->MOTOR(index, *v);
        m->MOVE(index, -1, true);
    }
}

void PositionWindow::MotorEF_EditFinished(int index) {
    if (index >= kMotorCount) return;
    // "12.7" becomes "13" and "5" becomes "10"; the rewritten text passes MotorEF_TextChange and
    // so reaches the joint.
    if (const auto typed = TypedFieldValue(MotorEF[size_t(index)]->text())) return SetMotorValue(index, *typed);
    // No number: the joint keeps the value it has, and the field shows it again.
    if (roboMODEL* m = mRobo()) SetMotorValue(index, ShownJointValue(m->mMotor[size_t(index)]->GetAngle()));
}

void PositionWindow::MotorEF_GotFocus(int index) {
    // Must precede the slider's setValue below: its handler writes into the field of mMotor, so
    // with the old index the joint left behind would take the new field's value.
    mMotor = index;
    if (index >= kMotorCount) return SetMotorSelection(false);
    SetMotorSelection(true);
    MotorST->setText(QStringLiteral("#") + QString::number(index) + QLatin1Char(':'));
    MotorSLD->setValue(ClampMotor(FieldValue(MotorEF[size_t(index)]->text())));
}

void PositionWindow::MotorEF_LostFocus(int) { SetMotorSelection(false); }

bool PositionWindow::MotorEF_MouseWheel(int dx, int dy) {
    if (mMotorOver < 0 || mMotorOver >= kMotorCount) return true;
    int g = FieldValue(MotorEF[size_t(mMotorOver)]->text());
    if (dx > 0 || dy > 0) ++g;
    else if (dx < 0 || dy < 0) --g;
    else return true;
    // A step past the range is held: 190 + 1 is clamped to 190 and the text stays. A field reading
    // "12.7" counts as 13 and steps up to 14.
    SetMotorValue(mMotorOver, g);
    return true;
}

void PositionWindow::MotorSLD_ValueChanged() {
    if (mMotor < 0 || mMotor >= kMotorCount) return;
    QLineEdit* e = MotorEF[size_t(mMotor)];
    // Compared as numbers, so a slider that follows the field does not rewrite what is being
    // typed.
    if (FieldValue(e->text()) == MotorSLD->value()) return;
    SetMotorText(mMotor, QString::number(MotorSLD->value()));
    e->selectAll();
}

bool PositionWindow::MotorSLD_MouseWheel(int dx, int dy) {
    StepWithin(MotorSLD, WheelStep(dx, dy));
    return true;
}

void PositionWindow::MotorLA_Up() { StepWithin(MotorSLD, 1); }

void PositionWindow::MotorLA_Down() { StepWithin(MotorSLD, -1); }

// Runs `writes` with the hidden field selected, so filling six fields does not drag the motor
// slider along; afterwards the former field is selected again and the slider takes its new value.
// MotorEF_GotFocus is called besides setFocus because a window that is not active gets no FocusIn
// event.
template <class F>
void PositionWindow::WithHiddenFocus(F&& writes) {
    const int selected = mMotor;
    MotorEF[kHiddenMotor]->setFocus();
    MotorEF_GotFocus(kHiddenMotor);
    writes();
    MotorEF[size_t(selected)]->setFocus();
    MotorEF_GotFocus(selected);
}

bool PositionWindow::MotorGroupST_MouseDown(int group) {
    if (!mPane || group < 0 || group > 3) return false;
    const int type = mPane->logic().mRoboType;
    // The type indexes gDefaultPose, so it is checked before the access.
    if (!robo3D::ValidRoboType(type)) return false;
    WithHiddenFocus([&] {
        for (int i = 6 * group; i < 6 * group + 6; ++i) SetMotorValue(i, robo3D::gDefaultPose[size_t(type)][size_t(i)]);
    });
    return false;
}

bool PositionWindow::MoveResetOV_MouseDown() {
    if (!mPane) return false;
    const int type = mPane->logic().mRoboType;
    if (!robo3D::ValidRoboType(type)) return false;
    // The selection stays here: the motor slider follows its own joint through MotorEF_TextChange,
    // the other fields leave it alone.
    for (int i = 0; i < kMotorCount; ++i) SetMotorValue(i, robo3D::gDefaultPose[size_t(type)][size_t(i)]);
    return false;
}

void PositionWindow::MotorBB_Action(int button) {
    // First fields of the source and target groups, in the order of MoveLines: button 0 copies G6A
    // to G6D, 1 back, 2 G6B to G6C, 3 back. The numbers are taken over as they stand, not
    // mirrored.
    static const int kFrom[] = {0, 18, 6, 12};
    static const int kTo[] = {18, 0, 12, 6};
    if (button < 0 || button > 3) return;
    WithHiddenFocus([&] {
        for (int k = 0; k < 6; ++k) {
            const int to = kTo[button] + k;
            SetMotorText(to, MotorEF[size_t(kFrom[button] + k)]->text());
            // A copied text that holds no value in range is made one at once.
            if (!LiveMotorValue(MotorEF[size_t(to)]->text())) MotorEF_EditFinished(to);
        }
    });
}

// --- body values --------------------------------------------------------------------

void PositionWindow::PosSLD_ValueChanged(int index) { DoPosSLD(index, PosSLD[size_t(index)]->value()); }

bool PositionWindow::PosSLD_MouseWheel(int index, int dx, int dy) {
    // One wheel event is one slider step, a tenth, however large its delta.
    StepWithin(PosSLD[size_t(index)], WheelStep(dx, dy));
    return true;
}

void PositionWindow::PosLA_Up(int index) { StepWithin(PosSLD[size_t(index)], 1); }

void PositionWindow::PosLA_Down(int index) { StepWithin(PosSLD[size_t(index)], -1); }

void PositionWindow::SetSlider(int index, int value) {
    if (PosSLD[size_t(index)]->value() != value) PosSLD[size_t(index)]->setValue(value);
}

// The slider can show 0 while the model holds 0.04, whose target 0.4 rounds to step 0; setValue(0)
// would then raise no change, so DoPosSLD is called directly.
bool PositionWindow::PosOV_MouseDown(int index) {
    // A click always writes zero, also where the slider already shows it.
    if (PosSLD[size_t(index)]->value() != 0) PosSLD[size_t(index)]->setValue(0);
    else DoPosSLD(index, 0);
    return false;
}

bool PositionWindow::PositionResetOV_MouseDown() {
    for (int i = 0; i < 3; ++i) SetSlider(i, 0);
    return false;
}

bool PositionWindow::RotationResetOV_MouseDown() {
    for (int i = 3; i < 6; ++i) SetSlider(i, 0);
    return false;
}

bool PositionWindow::NamePosST_KeyDown(int index) {
    // Instance makes and shows the popup if none is open; ShowMe then ties it to this window and
    // value.
    PositionEditWindow::Instance()->ShowMe(this, index);
    return false;
}

// --- menu --------------------------------------------------------------------------

bool PositionWindow::menuAction(const QString& name, int) {
    if (name != QLatin1String("FileClose")) return FieldEditAction(this, name);
    close();
    return true;
}

void PositionWindow::enableMenuItems(QSet<QString>& enabled) {
    enabled << QStringLiteral("FileClose");
    FieldEditItems(this, enabled);
}

// Connects the pane's hooks to this window. The existence test uses Existing, as Instance would
// create a window just by being asked.
void InstallBodySettings() {
    auto& hooks = robotview::RobotViewHooks::instance();
    hooks.positionWindowExists = [] { return PositionWindow::Existing() != nullptr; };
    hooks.positionWindowDoShow = [](robotview::RobotViewPane& pane, bool first) {
        PositionWindow::Instance()->DoShow(pane, first);
    };
}

}  // namespace bodysettings
