#pragma once
// The "Value Edit" popup: one body value of the body-settings window typed
// or stepped with three decimals. Half a second after the last change the
// value goes to that value's slider (to a tenth) and exactly into the model.
// One at a time, opened by a key press on a value's name label.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;
class UpDownArrows;

namespace bodysettings {

class PositionWindow;

class PositionEditWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUpdateDelayMs = 500;
    static PositionEditWindow* Instance();
    static PositionEditWindow* Existing();

    // Fills the field with body value index of the window's model (the
    // slider's value where no model is bound) and places the popup beside it.
    void ShowMe(PositionWindow* window, int index);
    void UpdateTimer_Action();

    QPointer<PositionWindow> mPw;
    int mIdx = 0;
    bool mSetting = false;

    QLineEdit* NumEF = nullptr;
    QPushButton* ClosePB = nullptr;
    std::array<UpDownArrows*, 4> uda{};
    QTimer UpdateTimer;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PositionEditWindow();
    void NumEF_TextChange();
    void uda_Step(int index, int sign);
    static QPointer<PositionEditWindow> sWindow;
};

}  // namespace bodysettings
