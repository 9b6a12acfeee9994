/*
 * Edits one body value in a field with four digit arrows and applies it with a delay. Typing and
 * arrows both end in a text change, which restarts UpdateTimer; when that runs out,
 * UpdateTimer_Action writes the slider and then the model. ShowMe must follow Instance, as it sets
 * the window and index the apply works on. mSetting keeps ShowMe's own filling of the field from
 * counting as an edit.
 */
#include "bodysettings/gui/PositionEditWindow.h"
#include "platform/Localization.h"

#include "app/widgets/DialogKeys.h"
#include "app/widgets/OnScreen.h"

#include "app/widgets/UpDownArrows.h"
#include "bodysettings/BodyValues.h"
#include "bodysettings/ValueEdit.h"
#include "bodysettings/gui/PositionWindow.h"
#include "model3d/roboMODEL.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace bodysettings {

QPointer<PositionEditWindow> PositionEditWindow::sWindow;

PositionEditWindow* PositionEditWindow::Instance() {
    // Shown here and placed afterwards by ShowMe; a popup still open is reused for the next value.
    if (!sWindow) {
        sWindow = new PositionEditWindow();
        sWindow->show();
    }
    return sWindow;
}

PositionEditWindow* PositionEditWindow::Existing() { return sWindow; }

PositionEditWindow::PositionEditWindow()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                           Qt::CustomizeWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(KV7_TEXT("PositionWindow.kValueEdit", "Value Edit"));
    setFixedSize(160, 64);
    auto* point = new QLabel(QStringLiteral("."), this);
    QFont f = point->font();
    f.setBold(true);
    f.setPixelSize(16);
    point->setFont(f);
    point->setGeometry(102, 17, 8, 20);
    NumEF = new QLineEdit(this);
    QFont nf = NumEF->font();
    nf.setPixelSize(11);
    NumEF->setFont(nf);
    NumEF->setGeometry(10, 10, 70, 22);
    ClosePB = new QPushButton(KV7_TEXT("PositionWindow.kClose", "Close"), this);
    QFont cf = ClosePB->font();
    cf.setPixelSize(11);
    ClosePB->setFont(cf);
    ClosePB->setGeometry(88, 38, 60, 18);
    // The first pair stands left of the point label at 102, the other three right of it, matching
    // the steps 1, 0.1, 0.01 and 0.001.
    static const int kLefts[] = {87, 108, 123, 138};
    for (int i = 0; i < 4; ++i) {
        uda[size_t(i)] = new UpDownArrows(this);
        uda[size_t(i)]->setGeometry(kLefts[i], 10, 13, 23);
    }
    UpdateTimer.setInterval(kUpdateDelayMs);
    UpdateTimer.setSingleShot(true);
    connect(NumEF, &QLineEdit::textChanged, this, &PositionEditWindow::NumEF_TextChange);
    connect(ClosePB, &QPushButton::clicked, this, &QWidget::close);
    for (int i = 0; i < 4; ++i) {
        connect(uda[size_t(i)], &UpDownArrows::Up, this, [this, i] { uda_Step(i, 1); });
        connect(uda[size_t(i)], &UpDownArrows::Down, this, [this, i] { uda_Step(i, -1); });
    }
    connect(&UpdateTimer, &QTimer::timeout, this, &PositionEditWindow::UpdateTimer_Action);
    // The value typed, Return ends the edit as Close does.
    dialogkeys::ReturnPresses(ClosePB);
}

void PositionEditWindow::ShowMe(PositionWindow* window, int index) {
    if (!window || index < 0 || index >= kBodyValueCount) return;
    // An apply still pending for the previous value must not run with the new index.
    UpdateTimer.stop();
    mPw = window;
    mIdx = index;
    mSetting = true;
    const roboMODEL* m = window->mRobo();
    NumEF->setText(EditValueText(m ? BodyValue(*m, index) : window->PosSLD[size_t(index)]->value() * 0.1));
    mSetting = false;
    const QRect pw = window->geometry();
    const int labelTop = window->PosST[size_t(index)]->mapTo(window, QPoint(0, 0)).y();
    QRect g = geometry();
    g.moveTopLeft(QPoint(pw.left() + pw.width(), pw.top() + labelTop - 20));
    setGeometry(g);
    // Placed after it shows, beside a window that may stand at the screen's
    // edge: the rule every window opens by has to be kept here too.
    onscreen::KeepOnScreen(this);
    NumEF->setFocus();
}

void PositionEditWindow::NumEF_TextChange() {
    if (mSetting) return;
    if (const auto fixed = ThreeDecimalText(NumEF->text())) {
        UpdateTimer.stop();
        NumEF->setText(*fixed);  // passes again and arms the apply
        return;
    }
    UpdateTimer.start();  // each change starts the half second again
}

void PositionEditWindow::uda_Step(int index, int sign) {
    // Steps the whole number, so digits carry: "0.999" one step up at the last pair gives "1.000".
    NumEF->setText(EditValueText(ReadEditValue(NumEF->text()) + sign * DigitStep(index)));
}

void PositionEditWindow::UpdateTimer_Action() {
    UpdateTimer.stop();
    // The body-settings window may have been destroyed since ShowMe; mPw is null then.
    if (!mPw) return;
    const double v = ReadEditValue(NumEF->text());
    QSlider* s = mPw->PosSLD[size_t(mIdx)];
    const int step = EditSliderValue(v);
    // The slider goes first because its change handler writes the rounded tenth into the model.
    // For 12.345 the slider takes 123 and the model 12.3, then the call below puts 12.345; the
    // other way round 12.3 would stay.
    if (s->value() != step) s->setValue(step);
    // The slider holds tenths; the model gets the value with all its decimals.
    if (roboMODEL* m = mPw->mRobo()) SetBodyValue(*m, mIdx, v);
}

void PositionEditWindow::closeEvent(QCloseEvent* event) {
    // An edit still waiting for its half second is applied, not dropped.
    if (UpdateTimer.isActive()) UpdateTimer_Action();
    // Deletion comes later than the close, so the pointer is cleared here and Instance can make a
    // new popup at once.
    if (sWindow == this) sWindow = nullptr;
    QWidget::closeEvent(event);
}

}  // namespace bodysettings
