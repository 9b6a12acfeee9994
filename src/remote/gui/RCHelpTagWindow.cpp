/*
 * Edits the help text and key of one stick-pad button in a modal dialog. ButtonHelpTag creates the
 * dialog, fills it from the preferences, waits for it and deletes it; the OK handler writes the
 * fields back in memory. Saving the file and renewing the tooltip are left to the caller, which
 * does so on true.
 */
#include "remote/gui/RCHelpTagWindow.h"
#include "platform/Localization.h"

#include "app/widgets/DialogKeys.h"
#include "link/gui/FormLayout.h"
#include "remote/KV7ControllerRCPreferClass.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace remote {

using linkgui::place;

namespace {
// Returned by reference so that ButtonHelpTag can assign it. The pointer clears itself when the
// dialog is deleted, so current() then gives nullptr.
QPointer<RCHelpTagWindow>& theDialog() {
    static QPointer<RCHelpTagWindow> dialog;
    return dialog;
}
}  // namespace

RCHelpTagWindow* RCHelpTagWindow::current() { return theDialog(); }

// Returns false without showing anything when no preferences are loaded or the index is outside 0
// to kRCButtons - 1. The OK handler relies on this check when it uses mIndex as an array index.
bool RCHelpTagWindow::ButtonHelpTag(int index, QWidget* parent) {
    if (!dazaRorirUtil::gRCPrefer || index < 0 || index >= kRCButtons) return false;
    auto* dialog = new RCHelpTagWindow(parent);
    theDialog() = dialog;
    dialog->mIndex = index;
    dialog->HelpTagEF->setText(dazaRorirUtil::gRCPrefer->mButtonHelpTag[index]);
    dialog->KeyEF->setText(dazaRorirUtil::gRCPrefer->mButtonKey[index]);
    dialog->exec();
    // Has to be read before the delete on the next line.
    const bool ok = dialog->mOK;
    delete dialog;
    return ok;
}

RCHelpTagWindow::RCHelpTagWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(KV7_TEXT("RCHelpTagWindow.kTitle", "Button Help Tag"));
    setModal(true);
    setFixedSize(300, 109);
    StaticText1 =
        place(new QLabel(KV7_TEXT("RCHelpTagWindow.kHelpTagString", "Help tag string:"), this), 20, 12, 200, 18);
    HelpTagEF = place(new QLineEdit(this), 20, 34, 231, 22);
    StaticText2 = place(new QLabel(KV7_TEXT("RCHelpTagWindow.kKey", "Key"), this), 259, 12, 30, 18);
    KeyEF = place(new QLineEdit(this), 259, 34, 26, 22);
    PushButton2 = place(new QPushButton(KV7_TEXT("RCHelpTagWindow.kCancel", "Cancel"), this), 126, 72, 76, 26);
    PushButton1 = place(new QPushButton(QStringLiteral("OK"), this), 210, 72, 76, 26);
    dialogkeys::ReturnPresses(PushButton1);
    // Tab goes from the help text to OK, Cancel and then the key field, which differs from the
    // order of creation.
    setTabOrder(HelpTagEF, PushButton1);
    setTabOrder(PushButton1, PushButton2);
    setTabOrder(PushButton2, KeyEF);
    HelpTagEF->setFocus();
    connect(PushButton1, &QPushButton::clicked, this, &RCHelpTagWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &RCHelpTagWindow::PushButton2_Action);
}

void RCHelpTagWindow::PushButton1_Action() {
    // Stored exactly as typed: an empty help text or a key of several letters is the user's choice.
    if (dazaRorirUtil::gRCPrefer) {
        dazaRorirUtil::gRCPrefer->mButtonHelpTag[mIndex] = HelpTagEF->text();
        dazaRorirUtil::gRCPrefer->mButtonKey[mIndex] = KeyEF->text();
    }
    mOK = true;
    accept();
}

void RCHelpTagWindow::PushButton2_Action() { reject(); }

}  // namespace remote
