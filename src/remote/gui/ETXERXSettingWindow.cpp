/*
 * Edits the stored ETX/ERX line settings in a modal dialog. The constructor fills the controls
 * from the preferences and lists the ports once; OkPB_Action turns the controls back into an
 * EtxErxChoice with the help of that same list and applies it. ShowModal runs the whole course and
 * reports how it ended. Until OK is accepted, the user's changes live only in the controls.
 */
#include "remote/gui/ETXERXSettingWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "app/core/PreferClass.h"
#include "app/widgets/DialogKeys.h"
#include "link/gui/FormLayout.h"
#include "link/gui/PortEntry.h"
#include "platform/Localization.h"
#include "remote/EtxErxResponder.h"

using dazaRorirUtil::Pref;
using linkgui::label;
using linkgui::place;

namespace remote {

namespace {
QPointer<ETXERXSettingWindow> gShown;
}

QString ETXERXSettingWindow::kETxERxPortSetting() {
    return KV7_TEXT("ETXERXSettingWindow.kETxERxPortSetting", "Please select the port where ETX/ERX is connected...");
}
QString ETXERXSettingWindow::kSerialPortS() {
    return KV7_TEXT("ETXERXSettingWindow.kシリアルポートS", "Serial Port: ");
}
QString ETXERXSettingWindow::kCancel() { return KV7_TEXT("ETXERXSettingWindow.kキャンセル", "Cancel"); }
QString ETXERXSettingWindow::kGP_OK() { return KV7_TEXT("ETXERXSettingWindow.kGP_OK", "OK"); }

ETXERXSettingWindow* ETXERXSettingWindow::current() { return gShown; }

ETXERXSettingWindow::ETXERXSettingWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(KV7_TEXT("ETXERXSettingWindow.kTitle", "ETX, ERX Communications "));
    // CustomizeWindowHint switches off the default decorations, so just the title and the close
    // button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(355, 250);
    linkgui::paintFormGrey(this);

    StaticText2 = label(this, kETxERxPortSetting(), 10, 6, 340, 32, Qt::AlignLeft, 11);
    StaticText2->setWordWrap(true);  // a longer translation takes a second line
    QFont bold = StaticText2->font();
    bold.setBold(true);
    StaticText2->setFont(bold);
    StaticText1 = label(this, kSerialPortS(), 7, 48, 90, 20, Qt::AlignRight, 11);
    PortPM = place(new QComboBox(this), 104, 46, 236, 22, 12);
    linkgui::MakePortEntry(PortPM);
    StaticText3 = label(this, KV7_TEXT("ETXERXSettingWindow.kBaud", "Baud: "), 7, 82, 90, 20, Qt::AlignRight, 11);
    BaudPM = place(new QComboBox(this), 104, 80, 100, 22, 12);
    // The rows follow the order of EtxErxBaudRates. OK passes on the row number, not the rate, so
    // a change of that order gives stored rows another meaning.
    for (int rate : EtxErxBaudRates()) BaudPM->addItem(QString::number(rate));
    BaudPM->setCurrentIndex(kEtxErxDefaultBaudRow);
    StaticText6 = label(this, QStringLiteral("bps"), 210, 82, 40, 20, Qt::AlignLeft, 11);
    CancelPB1 = place(new QPushButton(KV7_TEXT("ETXERXSettingWindow.kSetBlueSMiRFBaud", "Set baud of BlueSMiRF"), this),
                      200, 112, 140, 20, 11);
    CancelPB1->hide();
    XonCB = place(new QCheckBox(QStringLiteral("XON"), this), 104, 114, 90, 20, 11);
    CtsCB = place(new QCheckBox(QStringLiteral("CTS"), this), 104, 138, 90, 20, 11);
    DtrCB = place(new QCheckBox(QStringLiteral("DTR"), this), 104, 162, 90, 20, 11);
    CancelPB = place(new QPushButton(kCancel(), this), 159, 210, 100, 22, 12);
    OkPB = place(new QPushButton(kGP_OK(), this), 271, 210, 69, 22, 12);
    dialogkeys::ReturnPresses(OkPB);
    connect(OkPB, &QPushButton::clicked, this, &ETXERXSettingWindow::OkPB_Action);
    connect(CancelPB, &QPushButton::clicked, this, &ETXERXSettingWindow::CancelPB_Action);

    const dazaRorirUtil::PreferClass& pref = Pref();
    PortPM_Open();
    // The stored index passes through EtxErxBaudRow to become the row to select, replacing the
    // default row set above.
    BaudPM->setCurrentIndex(EtxErxBaudRow(pref.mETxERxBaudIndex));
    XonCB->setChecked(pref.mETxERxXON);
    CtsCB->setChecked(pref.mETxERxCTS);
    DtrCB->setChecked(pref.mETxERxDTR);
}

// The box is filled from the list kept in mSerialPort. Listing the ports again without refilling
// the box could make a row point at a different port.
void ETXERXSettingWindow::PortPM_Open() {
    mSerialPort = EtxErxPortLister().ports();
    linkgui::FillPortEntry(PortPM, mSerialPort, Pref().mETxERxPortInfo);
}

// A refused port entry returns before anything is applied, and the dialog stays open for another
// try. The settings are applied before accept(), so the caller of ShowModal finds them in place
// when it returns true.
void ETXERXSettingWindow::OkPB_Action() {
    EtxErxChoice choice;
    bool refused = false;
    choice.port = linkgui::PortOfEntry(PortPM, mSerialPort, windowTitle(), &refused);
    if (refused) return;
    choice.baudRow = BaudPM->currentIndex();
    choice.xon = XonCB->isChecked();
    choice.cts = CtsCB->isChecked();
    choice.dtr = DtrCB->isChecked();
    ApplyEtxErxChoice(Pref(), choice);
    accept();
}

// Nothing has to be undone, since only OkPB_Action copies the controls into the preferences.
void ETXERXSettingWindow::CancelPB_Action() { reject(); }

// exec() blocks in its own event loop, and gShown is set just for that time, so current() gives
// the dialog only to code that runs from within the loop. The close box and Escape end in a
// rejected result and return false, like Cancel.
bool ETXERXSettingWindow::ShowModal(QWidget* parent) {
    ETXERXSettingWindow dialog(parent);
    gShown = &dialog;
    const bool ok = dialog.exec() == QDialog::Accepted;
    gShown = nullptr;
    return ok;
}

}  // namespace remote
