#pragma once
// "Bin Dec Hex Ascii Util": a row per form of a number (binary, decimal,
// hexadecimal, each plain and as its complement) and a row for a text; the
// button of a row converts from its field into the others (ByteConverter).
// One window at most, opened by the terminal's "2/10/16" button.
#include "app/widgets/MenuBar.h"

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

namespace terminal {

class BinDecHexWin : public QWidget, public MenuTarget {
    Q_OBJECT
public:
    static constexpr int kWidth = 462;
    static constexpr int kHeight = 276;  // below the menu bar

    static BinDecHexWin* instance();
    // Shows the one window, made with empty fields when there is none.
    static BinDecHexWin* ShowWindow();

    explicit BinDecHexWin(QWidget* parent = nullptr);

    void CnvPB_Action(int index);

    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;

    std::array<QLineEdit*, 7> CnvEF{};
    std::array<QPushButton*, 7> CnvPB{};

private:
    KV7MenuBar* mMenuBar = nullptr;
};

}  // namespace terminal
