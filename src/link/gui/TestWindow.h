#pragma once
// The controller test window: memory reads with number bases, typed
// hexadecimal commands with a list of the controller's commands, servo moves
// and group position reads, a decimal/hexadecimal converter and the port
// line. The work is done by linktools::TestSession on the palette's engine.
#include <QMainWindow>

#include "app/widgets/MenuBar.h"

class KV7MenuBar;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TransmitEngine;
namespace linktools {
class TestSession;
struct Conversion;
}

class TestWindow : public QMainWindow, public MenuTarget {
    Q_OBJECT
public:
    explicit TestWindow(TransmitEngine* engine, QWidget* parent = nullptr);
    ~TestWindow() override;
    // Shows the one window (made on first use) over the palette's engine.
    static TestWindow* ShowWindow();
    static TestWindow* current();

    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;

    void DispPortInfo();
    void PushButton1_Action();  // Start
    void PushButton7_Action();  // Send Data
    void PushButton2_Action();  // MOVE
    void PushButton4_Action();  // Read POS
    void ReadMemPM1_Change(int row);
    void PopupArrow1_MouseDown();
    void PopupArrow2_MouseDown();
    void PortPB_Action();
    void PortPB1_Action();
    void SetBaseRow(QToolButton* button, int row);

    linktools::TestSession& session() { return *mSession; }

    QGroupBox* GroupBox3 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QCheckBox* G8Cb = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QComboBox* ReadMemPM = nullptr;
    QLineEdit* ReadMemEF[2] = {};
    QPushButton* PushButton1 = nullptr;
    QToolButton* StartAddBB = nullptr;
    QToolButton* ReadLenBB = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* DecEF = nullptr;
    QLineEdit* HexEF = nullptr;
    QToolButton* PopupArrow1 = nullptr;
    QToolButton* PopupArrow2 = nullptr;
    QPlainTextEdit* EditField1 = nullptr;
    QPlainTextEdit* InputST = nullptr;
    QPushButton* PushButton7 = nullptr;
    QToolButton* ReadMemPM1 = nullptr;
    QLabel* PortST = nullptr;
    QPushButton* PortPB = nullptr;
    QPushButton* PortPB1 = nullptr;
    KV7MenuBar* MenuBar1 = nullptr;

protected:
    void changeEvent(QEvent* e) override;

private:
    void buildForm();
    void showResult(const QString& text);
    void showConversion(QLineEdit* field, const linktools::Conversion& result);
    // A refused button says why in a box of this window.
    void tell(const QString& refusal);
    // Disconnect is offered only while the palette holds the port open.
    void updateDisconnect();

    TransmitEngine* mEngine;
    linktools::TestSession* mSession;
};
