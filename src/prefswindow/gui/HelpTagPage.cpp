/*
 * Builds one page of settings entirely in its constructor and lets the controls edit the session's
 * working values directly. Each check box starts from a bool in session.pages and writes every
 * toggle back to it, while the two distance fields are handed to BindText. The page has no apply
 * step of its own, so the session has to stay alive while the controls can still be used.
 */
#include "prefswindow/gui/HelpTagPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/Localization.h"
#include "prefswindow/CommonSession.h"
#include "prefswindow/PrefsSession.h"
#include "prefswindow/gui/CommonPageControls.h"

namespace prefswindow {

namespace {
// The lambda keeps a reference to value, not a copy, so the bool must stay at its address for as
// long as the box can be toggled. The box is set before the connection is made, so showing the
// starting state writes nothing back.
QCheckBox* boundBox(QWidget* parent, const QString& text, const QRect& r, bool& value) {
    auto* box = PageCheckBox(parent, text, r, 11);
    box->setChecked(value);
    QObject::connect(box, &QCheckBox::toggled, box, [&value](bool on) { value = on; });
    return box;
}
}  // namespace

HelpTagPage::HelpTagPage(CommonSession& session, QWidget* parent) : QGroupBox(parent) {
    const QString caption = KV7_TEXT("PreferencesWindow.kHelpTag", "Help Tag");
    SetUpPage(this, caption);
    CommonPages& p = session.pages;

    StaticText12 = PageLabel(this, caption, QRect(15, 26, 200, 20), 12, Qt::AlignLeft, true);
    MotorNumHTCB = boundBox(this, KV7_TEXT("PreferencesWindow.kShowMotorNumberHelptag", "Show \"Motor\" Number Help tag"),
                            QRect(15, 52, 360, 22), p.helpTag);
    StaticText5 = PageLabel(this, KV7_TEXT("PreferencesWindow.kPositionX", "Position X:"), QRect(30, 82, 80, 22), 11,
                            Qt::AlignRight);
    MotorNumDistanceXEF = PageField(this, QRect(115, 82, 50, 22), 11);
    BindText(MotorNumDistanceXEF, p.distanceX);
    StaticText6 = PageLabel(this, QStringLiteral("Y:"), QRect(175, 82, 20, 22), 11, Qt::AlignRight);
    MotorNumDistanceYEF = PageField(this, QRect(200, 82, 50, 22), 11);
    BindText(MotorNumDistanceYEF, p.distanceY);
    // As soon as the field is left it shows the number OK stores: one past
    // the limit limited, not cut at the field's left edge; text that is no
    // number ("abc", "12abc") as the number read from it.
    for (QLineEdit* field : {MotorNumDistanceXEF, MotorNumDistanceYEF}) {
        // The field is the context object, so the connection ends with it and the captured pointer
        // cannot dangle.
        QObject::connect(field, &QLineEdit::editingFinished, field, [field] {
            const QString stored = QString::number(HelpTagDistance(WholeNumber(field->text())));
            // Text that already matches is left alone, because setText would move the cursor and
            // clear the undo history.
            if (field->text() != stored) field->setText(stored);
        });
    }
    JointNameCB = boundBox(this, KV7_TEXT("PreferencesWindow.kJointname", "Motor name"), QRect(30, 114, 300, 22),
                           p.jointName);
    LimitValueCB = boundBox(this, KV7_TEXT("PreferencesWindow.kLimitvalue", "Limit value"), QRect(30, 140, 300, 22),
                            p.limitValue);
    OtherSizeCB = boundBox(this, KV7_TEXT("PreferencesWindow.kOthersidevalue", "Other side value"),
                           QRect(30, 166, 300, 22), p.otherSide);
}

}  // namespace prefswindow
