#pragma once
// The simulated controller ports: 40 digital ports, six digital ports of
// free number, eight analog inputs, and the buttons that hand the running
// program a value for ERX. The simulation host reads and writes the ports
// through the port methods and the analog controls; the state lives only in
// the controls, and closing the panel discards it.
#include <QPointer>
#include <QWidget>
#include <array>

#include "simpanels/PortMap.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class UpDownArrows;

namespace simpanels {

class SrcPlayerDefaultWindow : public QWidget {
    Q_OBJECT
public:
    // The one panel, made hidden when there is none.
    static SrcPlayerDefaultWindow* Instance();
    static SrcPlayerDefaultWindow* Existing();
    // Shows the panel (made when needed) above the document windows.
    static void ShowPanel();

    static QString kSimulationDefaultValue();
    static QString kDigitalPort();
    static QString kAnalogPort();
    static QString kRXPort();
    static QString kTXPort();

    // The port requests of a running program. A port or byte that names no
    // check box reads 0 and takes no write.
    int DigitalPortIN(int port) const;
    void DigitalPortOUT(int port, int value);
    int DigitalPortByteIN(int byte) const;
    void DigitalPortByteOUT(int byte, int value);

    // Controls by name and index; nullptr outside the index range.
    QCheckBox* DigtalCB(int i) const;
    QCheckBox* ADCB(int i) const;
    QSlider* ADSlider(int i) const;
    UpDownArrows* ADArrow(int i) const;
    QLabel* ADST(int i) const;
    QCheckBox* DigSelCB(int k) const;
    QLineEdit* DigSelEF(int k) const;
    QPushButton* TxBB(int i) const;
    QLabel* StaticText1() const { return mStaticText1; }
    QLabel* StaticText3() const { return mStaticText3; }
    QFrame* Separator1() const { return mSeparator1; }
    QLabel* RxST() const { return mRxST; }
    QPushButton* NumBB() const { return mNumBB; }
    QLabel* TxST() const { return mTxST; }

    int mTxNum = 0;
    void SetTxBtn();

    void ADSlider_ValueChanged(int i);
    void ADArrow_Up(int i);
    void ADArrow_Down(int i);
    void ADCB_Action(int i);
    void TxBB_Action(int i);
    void NumBB_Action();
    void Event_Open();

private:
    SrcPlayerDefaultWindow();
    QCheckBox* PortBox(int port) const;

    QLabel* mStaticText1 = nullptr;
    QLabel* mStaticText3 = nullptr;
    QFrame* mSeparator1 = nullptr;
    QLabel* mRxST = nullptr;
    QPushButton* mNumBB = nullptr;
    QLabel* mTxST = nullptr;
    std::array<QCheckBox*, kDigitalPorts> mDigtalCB{};
    std::array<QCheckBox*, kAnalogPorts> mADCB{};
    std::array<QSlider*, kAnalogPorts> mADSlider{};
    std::array<UpDownArrows*, kAnalogPorts> mADArrow{};
    std::array<QLabel*, kAnalogPorts> mADST{};
    std::array<QCheckBox*, kSelectablePorts> mDigSelCB{};
    std::array<QLineEdit*, kSelectablePorts> mDigSelEF{};
    std::array<QPushButton*, kTxButtons> mTxBB{};
    static QPointer<SrcPlayerDefaultWindow> sInstance;
};

}  // namespace simpanels
