#pragma once
// "BlueSMiRF Util": a button per command of the BlueSMiRF modem, with its
// parameter control beside it, and a free send line. A press composes the
// command's line (ModemCommands) and sends it through the terminal that
// opened the panel, which echoes it. One panel at most; closing destroys it.
#include "app/widgets/MenuBar.h"
#include "terminal/ModemLink.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace terminal {

class BlueSMiRFWindow : public QWidget, public MenuTarget {
    Q_OBJECT
public:
    static constexpr int kWidth = 660;
    static constexpr int kHeight = 587;  // below the menu bar

    // The open panel, or nullptr.
    static BlueSMiRFWindow* instance();
    // The terminal's "BlueSMiRF" button: the panel (made and shown when there
    // is none), linked to `terminal`.
    static BlueSMiRFWindow* ShowFor(TerminalCore& terminal);

    explicit BlueSMiRFWindow(QWidget* parent = nullptr);
    ~BlueSMiRFWindow() override;

    // Links the panel to `terminal` where it stands; controls keep their values.
    void ShowBlueSMiRFWindow(TerminalCore& terminal);
    bool DoSend(const ModemLine& line);
    // The terminal presses go to, nullptr once it has closed.
    TerminalCore* mTw() const { return mLink.terminal(); }
    QToolButton* button(ModemGroup group, int index) const;

    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;

    // --- controls, by the names the program knows them ---
    std::array<QToolButton*, 17> ActBB{};
    std::array<QLineEdit*, 17> ActEF{};  // 11 to 16
    QComboBox* AcPPM = nullptr;
    QComboBox* AcTPM = nullptr;
    std::array<QToolButton*, 23> SetBB{};
    std::array<QLineEdit*, 23> SetEF{};      // the Set rows that take a field
    std::array<QComboBox*, 14> PopupMenu{};  // 1 to 13
    std::array<QToolButton*, 9> GetBB{};
    QToolButton* ChgBB = nullptr;
    std::array<QComboBox*, 2> ChgPM{};
    QLineEdit* SendEF = nullptr;
    QPushButton* SendPB = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void build(QWidget* c);
    QWidget* makeParam(const ModemParam& p, QWidget* c);
    void press(int row);

    struct Row {
        const ModemCommand* command;
        QList<QWidget*> params;  // QLineEdit or QComboBox, in the order of the command's params
    };
    QList<Row> mRows;
    ModemLink mLink;
    KV7MenuBar* mMenuBar = nullptr;
};

}  // namespace terminal
