#pragma once
// The port settings dialog: the serial port the controller is on (a port
// the system lists, or a device path typed in), how it is connected, the
// wireless module's write size and whether the port stays open. OK stores
// the four values and writes the settings file once; Cancel changes nothing.
// Return presses OK, Escape cancels.
#include <QDialog>
#include <QList>
#include <memory>

#include "link/SerialLink.h"
#include "link/SerialPortInfo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class PortSettingWindow : public QDialog {
    Q_OBJECT
public:
    explicit PortSettingWindow(QWidget* parent = nullptr);

    // Builds the dialog afresh (the ports listed now), shows it modally and
    // returns true when the user chose OK.
    static bool ShowModal(QWidget* parent = nullptr);
    // The same with only the port row.
    static bool ShowPortSettingOnly(QWidget* parent = nullptr);
    // The dialog being shown, for tests (nullptr when none).
    static PortSettingWindow* current();
    // The port list the dialog asks (tests list a pseudo-terminal); nullptr: the system's.
    static void setPortLister(std::unique_ptr<PortLister> lister);

    void HidePortDetails();
    void OkPB_Action();
    void CancelPB_Action();
    void ConnectTypePM_Change();

    QLabel* StaticText2 = nullptr;
    QLabel* StaticText1 = nullptr;
    QComboBox* PortPM = nullptr;
    QLabel* ConnectTypeST = nullptr;
    QComboBox* ConnectTypePM = nullptr;
    QComboBox* WirelessDataSizePM = nullptr;
    QLabel* DisconnectST = nullptr;
    QCheckBox* NotAutoDisconnectCB = nullptr;
    QPushButton* CancelPB = nullptr;
    QPushButton* OkPB = nullptr;
    QList<SerialPortInfo> mSerialPort;

private:
    static bool runModal(QWidget* parent, bool portOnly);
    void PortPM_Open();
    bool mPortOnly = false;
};
