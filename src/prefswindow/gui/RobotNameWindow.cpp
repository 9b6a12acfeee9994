/*
 * Lets the user edit the four robot-type names in one modal dialog and stores them as a set.
 * EditRobotName loads the fields from the global names before the modal loop starts, and OK hands
 * all four to PrefsSession::SetRoboNames. Only when that accepts them does the callback run and
 * the dialog close; a refusal leaves it open with the typed text in place. Cancel goes straight to
 * reject and stores nothing.
 */
#include "prefswindow/gui/RobotNameWindow.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/widgets/DialogKeys.h"
#include "model3d/robo3D.h"
#include "platform/Localization.h"
#include "prefswindow/PrefsSession.h"
#include "prefswindow/gui/PageParts.h"

namespace prefswindow {

namespace {

QString kCancel() { return KV7_TEXT("RobotNameWindow.kCancel", "Cancel"); }
QString kEmptyName() {
    return KV7_TEXT("RobotNameWindow.kEmptyName", "A robot type needs a name; the names were not changed.");
}

// The QPointer turns null by itself when the dialog is destroyed, so Current() then gives nullptr
// without any clean-up here.
QPointer<RobotNameWindow>& current() {
    static QPointer<RobotNameWindow> window;
    return window;
}

}  // namespace

RobotNameWindow::RobotNameWindow(QWidget* parent) : QDialog(parent) {
    current() = this;
    setWindowTitle(KV7_TEXT("RobotNameWindow.kTitle", "Robot Name"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(300, 202);
    for (int i = 0; i < 4; ++i) {
        RnEF[i] = new QLineEdit(this);
        RnEF[i]->setGeometry(20, 16 + 34 * i, 260, 24);
    }
    PushButton2 = new QPushButton(kCancel(), this);
    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    dialogkeys::ReturnPresses(PushButton1);
    PushButton2->setGeometry(110, 162, 80, 28);
    PushButton1->setGeometry(200, 162, 80, 28);
    connect(PushButton1, &QPushButton::clicked, this, &RobotNameWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
}

RobotNameWindow* RobotNameWindow::Current() { return current(); }

void RobotNameWindow::EditRobotName(int t) {
    for (int i = 0; i < 4; ++i) RnEF[i]->setText(robo3D::gRoboName[size_t(i)]);
    // Set before exec, because OK runs inside that loop and passes mSelect to the callback.
    mSelect = t;
    exec();
}

void RobotNameWindow::PushButton1_Action() {
    std::array<QString, kTypes> names;
    for (int i = 0; i < 4; ++i) names[size_t(i)] = RnEF[i]->text();
    if (!PrefsSession::SetRoboNames(names)) {
        // An empty row would appear in every robot-type selector.
        for (int i = 0; i < 4; ++i)
            if (names[size_t(i)].trimmed().isEmpty()) {
                // The first blank field is the one to correct; a name of spaces alone counts as
                // blank.
                RnEF[i]->setFocus();
                RnEF[i]->selectAll();
                break;
            }
        return showCaution(kEmptyName());
    }
    if (onNamesStored) onNamesStored(mSelect);
    accept();
}

}  // namespace prefswindow
