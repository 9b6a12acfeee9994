#pragma once
// The ETX/ERX port dialog: the serial port the robot's second line is on,
// its rate and its XON, CTS and DTR settings. It keeps nothing of its own:
// it opens on the settings as they stand, and OK stores the choice and
// writes the settings file; Cancel, Escape and the close box change nothing.
// Return presses OK.
#include <QDialog>
#include <QList>

#include "link/SerialPortInfo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace remote {

class ETXERXSettingWindow : public QDialog {
    Q_OBJECT
public:
    explicit ETXERXSettingWindow(QWidget* parent = nullptr);

    // Builds the dialog afresh, shows it modally; true when closed with OK.
    static bool ShowModal(QWidget* parent = nullptr);
    // The dialog being shown, for tests (nullptr when none).
    static ETXERXSettingWindow* current();

    static QString kETxERxPortSetting();
    static QString kSerialPortS();
    static QString kCancel();
    static QString kGP_OK();

    void OkPB_Action();
    void CancelPB_Action();

    QLabel* StaticText2 = nullptr;
    QLabel* StaticText1 = nullptr;
    QComboBox* PortPM = nullptr;
    QLabel* StaticText3 = nullptr;
    QComboBox* BaudPM = nullptr;
    QLabel* StaticText6 = nullptr;
    QPushButton* CancelPB1 = nullptr;
    QCheckBox* XonCB = nullptr;
    QCheckBox* CtsCB = nullptr;
    QCheckBox* DtrCB = nullptr;
    QPushButton* CancelPB = nullptr;
    QPushButton* OkPB = nullptr;
    // The ports as listed when the dialog opened: OK takes its row from here.
    QList<SerialPortInfo> mSerialPort;

private:
    void PortPM_Open();
};

}  // namespace remote
