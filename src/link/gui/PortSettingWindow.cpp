/*
 * Lets the user choose the serial port and the way of connecting, and stores the choice.
 * runModal() builds a fresh dialog for each showing; the constructor loads the port list and the
 * preferences into the controls, and OK reads them back, stores them and then tells the transmit
 * window. The row numbers of the pop-ups carry meaning, so the order of their items is part of the
 * stored data. A refused port entry leaves the dialog open with nothing stored.
 */
#include "link/gui/PortSettingWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"
#include "app/widgets/DialogKeys.h"
#include "link/SerialLink.h"
#include "link/gui/FormLayout.h"
#include "link/gui/PortEntry.h"
#include "link/gui/TransmitWindow.h"
#include "link/tools/PortChoice.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

using namespace dazaRorirUtil;
using linkgui::label;
using linkgui::place;

namespace {
// Points to a dialog on the stack of runModal(), so it is valid only while that call runs.
QPointer<PortSettingWindow> gShown;

// The static lives inside the function, so it is made on first use and can be set at any time,
// even during start-up.
std::unique_ptr<PortLister>& lister() {
    static std::unique_ptr<PortLister> l;
    return l;
}

}  // namespace

void PortSettingWindow::setPortLister(std::unique_ptr<PortLister> l) { lister() = std::move(l); }

PortSettingWindow* PortSettingWindow::current() { return gShown; }

PortSettingWindow::PortSettingWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(KV7_TEXT("PortSettingWindow.k通信方式の設定", "Serial Setting..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(360, 180);
    linkgui::paintFormGrey(this);

    StaticText2 = label(this,
                        KV7_TEXT("PortSettingWindow.kMRC3024Port",
                                 "Please select the port where MR-C3024 is connected..."),
                        14, 11, 340, 20, Qt::AlignLeft, 12);
    StaticText1 = label(this, KV7_TEXT("PortSettingWindow.kシリアルポートS", "Serial Port: "), 7, 43, 90, 20,
                        Qt::AlignRight, 11);
    PortPM = new QComboBox(this);
    place(PortPM, 104, 40, 236, 20, 12);
    linkgui::MakePortEntry(PortPM);

    ConnectTypeST = label(this, KV7_TEXT("PortSettingWindow.k接続方法S", "Connect:"), 7, 75, 90, 20,
                          Qt::AlignRight, 11);
    ConnectTypePM = new QComboBox(this);
    place(ConnectTypePM, 104, 72, 160, 20, 11);
    WirelessDataSizePM = new QComboBox(this);
    place(WirelessDataSizePM, 277, 72, 60, 20, 11);
    WirelessDataSizePM->setToolTip(
        KV7_TEXT("PortSettingWindow.kWirelessSize", "Bytes written at a time through the wireless module"));
    // Row 0 holds size 1, so the size is always the row plus 1; OkPB_Action() relies on that.
    for (int i = 1; i <= 16; ++i) WirelessDataSizePM->addItem(QString::number(i));
    DisconnectST = label(this, KV7_TEXT("PortSettingWindow.k切断S", "Disconnect:"), 7, 107, 90, 20,
                         Qt::AlignRight, 11);
    NotAutoDisconnectCB = new QCheckBox(
        KV7_TEXT("PortSettingWindow.kDont_disconnect_automatically", "Don't disconnect automatically."), this);
    place(NotAutoDisconnectCB, 108, 104, 240, 20, 11);  // wider than the form: fonts here run wider
    CancelPB = new QPushButton(KV7_TEXT("PortSettingWindow.kキャンセル", "Cancel"), this);
    place(CancelPB, 159, 144, 100, 20, 12);
    OkPB = new QPushButton(QStringLiteral("OK"), this);
    place(OkPB, 271, 144, 69, 20, 12);
    dialogkeys::ReturnPresses(OkPB);
    connect(OkPB, &QPushButton::clicked, this, &PortSettingWindow::OkPB_Action);
    connect(CancelPB, &QPushButton::clicked, this, &PortSettingWindow::CancelPB_Action);

    const PreferClass& pref = Pref();
    PortPM_Open();
    NotAutoDisconnectCB->setChecked(pref.mNotAutoDisconnect);
    // Connected before the items are added, so the first item, which becomes current by itself,
    // already runs the handler. The item order is fixed: row 1 must be the wireless module, as
    // ConnectTypePM_Change() tests for it, and OK passes the row number on as the connection type.
    connect(ConnectTypePM, &QComboBox::currentIndexChanged, this, &PortSettingWindow::ConnectTypePM_Change);
    ConnectTypePM->addItem(KV7_TEXT("PortSettingWindow.k直結", "Directly"));
    ConnectTypePM->addItem(KV7_TEXT("PortSettingWindow.k無線モジュールを使用", "via Wireless module"));
    ConnectTypePM->addItem(KV7_TEXT("PortSettingWindow.kBlueSMiRFを使用", "via BlueSMiRF"));
    ConnectTypePM->setCurrentIndex(linktools::ConnectTypeRow(pref.mConnectType));
    WirelessDataSizePM->setCurrentIndex(linktools::WirelessSizeRow(pref.mWirelessWriteSize));
    // Setting the index to the row already current sends no signal, so the write size is brought
    // into step once more by hand.
    ConnectTypePM_Change();
}

void PortSettingWindow::PortPM_Open() {
    // An installed lister is asked first; otherwise a temporary PortLister gives the list. The
    // result is kept because PortOfEntry() later needs the same list, in the same order as the
    // rows.
    mSerialPort = lister() ? lister()->ports() : PortLister().ports();
    linkgui::FillPortEntry(PortPM, mSerialPort, Pref().mPortInfo);
}

void PortSettingWindow::ConnectTypePM_Change() {
    // The write size matters only through the wireless module: shown and
    // changeable exactly then.
    const bool wireless = ConnectTypePM->currentIndex() == 1;
    WirelessDataSizePM->setEnabled(wireless);
    // In the port-only form the size stays hidden, even if the handler runs again with the
    // wireless row current.
    WirelessDataSizePM->setVisible(wireless && !mPortOnly);
}

// Only hides the controls. They still hold the values loaded from the preferences, so OK in the
// port-only form hands those on along with the new port. The flag has to be set too, or
// ConnectTypePM_Change() could bring the write size back.
void PortSettingWindow::HidePortDetails() {
    mPortOnly = true;
    // The casts give the braced list one element type, which the loop needs.
    for (QWidget* w : {static_cast<QWidget*>(ConnectTypeST), static_cast<QWidget*>(ConnectTypePM),
                       static_cast<QWidget*>(WirelessDataSizePM), static_cast<QWidget*>(DisconnectST),
                       static_cast<QWidget*>(NotAutoDisconnectCB)})
        w->hide();
}

void PortSettingWindow::OkPB_Action() {
    bool refused = false;
    // An emptied field chooses nothing: OK must not close and silently keep
    // the port remembered before.
    const std::optional<SerialPortInfo> port =
        linkgui::PortOfEntry(PortPM, mSerialPort, windowTitle(), &refused, /*emptyRefused=*/true);
    // PortOfEntry() has already told the user. Past this line port holds a value, since an empty
    // entry is refused as well.
    if (refused) return;
    linktools::PortDialogChoice choice;
    choice.port = port;
    choice.connectType = ConnectTypePM->currentIndex();
    // Turns the row back into a byte count: row 7 gives 8.
    choice.wirelessWriteSize = WirelessDataSizePM->currentIndex() + 1;
    choice.notAutoDisconnect = NotAutoDisconnectCB->isChecked();
    // The preferences are changed before the transmit window is told, so they already hold the new
    // choice when PortSettingsChosen() runs. That window need not exist.
    linktools::ApplyPortDialog(Pref(), choice);
    if (TransmitWindow* tw = TransmitWindow::instance()) tw->PortSettingsChosen(port);
    accept();
}

void PortSettingWindow::CancelPB_Action() { reject(); }

// exec() blocks until the dialog is closed, so the dialog can live on the stack. Details are
// hidden before it is shown, and gShown is cleared before the dialog is destroyed.
bool PortSettingWindow::runModal(QWidget* parent, bool portOnly) {
    PortSettingWindow dialog(parent);
    if (portOnly) dialog.HidePortDetails();
    gShown = &dialog;
    const bool ok = dialog.exec() == QDialog::Accepted;
    gShown = nullptr;
    return ok;
}

bool PortSettingWindow::ShowModal(QWidget* parent) { return runModal(parent, false); }

bool PortSettingWindow::ShowPortSettingOnly(QWidget* parent) { return runModal(parent, true); }
