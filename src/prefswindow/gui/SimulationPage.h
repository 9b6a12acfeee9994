#pragma once
// The "Simulation" page: how the code window's simulation stands in for the
// accelerometer (ports and AD values per axis), the speech-recognition unit
// and the touch sensor of the type.
#include <QGroupBox>
#include <array>

#include "prefswindow/gui/IndividualPageView.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace prefswindow {

class SimulationPage : public QGroupBox, public IndividualPageView {
    Q_OBJECT
public:
    SimulationPage(PrefsSession& session, QWidget* parent = nullptr);
    void ShowValues(const IndividualPages& pages) override;
    void CollectValues(IndividualPages& pages) const override;
    void SelectCell(int cell, int row) override;
    // Initialize: the accelerometer controls only.
    void PushButton10_Action();

    QGroupBox* GroupBox1 = nullptr;
    std::array<QComboBox*, 2> AccPM{};  // 0 pitch, 1 roll
    std::array<QLineEdit*, 3> AccPitchEF{};
    std::array<QLineEdit*, 3> AccRollEF{};
    QPushButton* PushButton10 = nullptr;
    QCheckBox* SpeechRecogCB = nullptr;
    QComboBox* TouchPM = nullptr;

private:
    PrefsSession& mSession;
};

}  // namespace prefswindow
