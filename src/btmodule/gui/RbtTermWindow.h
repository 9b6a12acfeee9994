#pragma once
// The RBT-001 module terminal: composes request packets, sends them through
// the serial terminal it is linked to, lists every packet sent and received
// and explains the selected one. One window for the whole program, made
// anew after it closes; a terminal opens it and forwards what it receives.
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "app/widgets/MenuBar.h"
#include "btmodule/RbtModule.h"
#include "btmodule/RbtPacket.h"
#include "btmodule/RbtPacketListModel.h"
#include "btmodule/RbtRequestList.h"
#include "terminal/TerminalCore.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QTreeWidget;

namespace btmodule {

class RbtTermWindow : public QMainWindow, public MenuTarget, public terminal::TerminalCompanion {
    Q_OBJECT
public:
    // The one window, made when none is open.
    static RbtTermWindow* instance();
    // The window as it stands, without making one.
    static RbtTermWindow* existing();
    // Links the one window to `tw` (a window linked elsewhere leaves that
    // terminal) and shows it.
    static RbtTermWindow* ShowRbtTermWindow(terminal::TerminalCore& tw);
    ~RbtTermWindow() override;

    // --- the composer ---
    void OpcodePM_Change(int row);
    void CreateRequestCode();
    // Lists and sends the request text (the request field's when empty).
    void SetReqestData(const QString& text = QString());
    void RequestPB_Action();
    void AddBB_Action();

    // --- the request list ---
    void RequestLB_Change();
    void ClearBB_Action();
    void UpDwBB_Action(int index);
    void RequestBB_Action();

    // --- the packet list ---
    void SetReceiveData(const QByteArray& chunk) override;
    void ClearPB_Action();
    void CmdLB_Change();

    void TerminalClosing() override;
    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;

    const RbtCmdClass* mReqCmd = nullptr;
    QString mReqPacketData;
    RbtRequestList mRequests;
    RbtPacketListModel mPackets;
    RbtPacketFramer mFramer;

    // --- controls, by the names the program knows them ---
    QTreeWidget* RequestLB = nullptr;
    QToolButton* ClearBB = nullptr;
    QToolButton* AddBB = nullptr;
    QToolButton* UpDwBB[2] = {nullptr, nullptr};
    QToolButton* RequestBB = nullptr;
    QLineEdit* RequestEF = nullptr;
    QPushButton* RequestPB = nullptr;
    QTableView* CmdLB = nullptr;
    QPushButton* ClearPB = nullptr;
    QComboBox* OpcodePM = nullptr;
    QLabel* DataLengthST = nullptr;
    QLabel* DataExST = nullptr;
    QPlainTextEdit* PakectDataEF = nullptr;
    QLabel* ChecksumST = nullptr;
    QPlainTextEdit* NoteEF = nullptr;
    QLabel* ResOpcodeST = nullptr;
    QLabel* ResPacketTypeST = nullptr;
    QLabel* ResDataLengthST = nullptr;
    QLabel* ResChecksumST = nullptr;
    QPlainTextEdit* ResPacketDataEF = nullptr;
    QPlainTextEdit* ResNoteEF = nullptr;
    QFrame* Separator1 = nullptr;
    QFrame* Separator2 = nullptr;
    QFrame* Separator3 = nullptr;

    static QString kClear();
    static QString kRequest();
    static QString kAdd();
    static QString kUp();
    // The length label when the packet data is more than a packet can hold.
    static QString kDataTooLong();
    static QString kDown();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RbtTermWindow();
    void buildForm();
    void connectControls();
    void place();
    static QSize FormMinimum();
    void fillOpcodes();
    void showRequests();
    void updateRequestButtons();
    void PakectDataEF_TextChange();
    void addRequestRow();

    void listReceived(const std::vector<RbtPacketFramer::Packet>& packets);
    void armGiveUp();

    // Fires when a packet still arriving is due to be given up.
    QTimer mGiveUpTimer;
    bool mDataTooLong = false;
    bool mFiltering = false;
    bool mStored = false;
    KV7MenuBar* mMenuBar = nullptr;
    QWidget* mForm = nullptr;
};

}  // namespace btmodule
