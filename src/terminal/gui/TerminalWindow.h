#pragma once
// The serial terminal window: a port row, the line settings, the tool row,
// the hexadecimal send row, and the receive field with the hex view over it.
// A thin form over TerminalCore; any number may be open at once.
#include "app/widgets/MenuBar.h"
#include "terminal/TerminalCore.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace terminal {

// Windows of other tools that the tool row opens; an empty hook beeps.
struct TerminalTools {
    std::function<void()> showControllerTest;           // "MR-C3024"
    std::function<void(TerminalCore&)> showModemPanel;  // "BlueSMiRF", linked to this terminal
    std::function<void(TerminalCore&)> showRbt;         // "RBT-001", linked to this terminal
    std::function<void()> showConverter;                // "2/10/16"
    static TerminalTools& instance();
};

class TerminalWindow : public QMainWindow, public MenuTarget {
    Q_OBJECT
public:
    explicit TerminalWindow(SerialLink* link = nullptr, std::unique_ptr<PortLister> lister = nullptr);
    ~TerminalWindow() override;
    // "Terminal...": a new window, shown, with the settings' hex font and size.
    static TerminalWindow* OpenNew();

    TerminalCore& core() { return mCore; }
    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;

    // --- controls, by the names the program knows them ---
    QComboBox* PortPM = nullptr;
    QPushButton* PushButton1 = nullptr;  // Scan
    QPushButton* ConnectPB = nullptr;
    QComboBox* BaudPM = nullptr;
    QComboBox* BitsPM = nullptr;
    QComboBox* ParityPM = nullptr;
    QComboBox* StopPM = nullptr;
    QCheckBox* XonCB = nullptr;
    QCheckBox* CtsCB = nullptr;
    QCheckBox* DtrCB = nullptr;
    QToolButton* MrcUtilBB = nullptr;
    QToolButton* SMiRfUtilBB = nullptr;
    QToolButton* RbtUtilBB = nullptr;
    QAction* UtilityRBT001 = nullptr;  // Utility > RBT-001, as the button
    QToolButton* CalcUtilBB = nullptr;
    QToolButton* ShowHexBB = nullptr;
    QLineEdit* HexSndEF = nullptr;
    QToolButton* HexSndBB = nullptr;
    QPlainTextEdit* ResEF = nullptr;
    QPlainTextEdit* HexEF = nullptr;
    QToolButton* BevelButton1 = nullptr;  // Clear
    QTimer HexTimer;

    void SetTextFont(const QString& family, int size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildForm();
    // The RBT-001 button and Utility item: the module terminal, unless this
    // terminal has one linked already.
    void openRbtTerminal();
    void showBuffer();
    // The buffer as the text view (or the hex view) shows it, with the
    // terminal's notices on lines of their own in their places.
    QString viewText(bool hex) const;
    void appendEcho(const QString& text);
    void armHexTimer();
    void takeLineSettings();
    void HexSndEF_TextChange(const QString& text);
    QStackedLayout* stack() const;

    TerminalCore mCore;
    KV7MenuBar* mMenuBar = nullptr;
};

QString kConnect();
QString kDisconnect();

}  // namespace terminal
