#pragma once
// The "Default Direction" page (each servo's DIR bit and whether the model's
// joint turns the other way) and the "Limit Angle" page (MIN and MAX), with
// their preset buttons.
#include <QGroupBox>
#include <memory>

#include "prefswindow/gui/IndividualPageView.h"
#include "prefswindow/gui/ServoList.h"

class QPushButton;

namespace prefswindow {

class DirectionPage : public QGroupBox, public IndividualPageView {
    Q_OBJECT
public:
    DirectionPage(PrefsSession& session, QWidget* parent = nullptr);
    void ShowValues(const IndividualPages& pages) override;
    void CollectValues(IndividualPages& pages) const override;
    void SelectCell(int cell, int row) override;
    void PushButton2_Action();  // Initialize

    std::unique_ptr<ServoLists> dLb;
    QPushButton* PushButton2 = nullptr;

private:
    PrefsSession& mSession;
};

class LimitPage : public QGroupBox, public IndividualPageView {
    Q_OBJECT
public:
    LimitPage(PrefsSession& session, QWidget* parent = nullptr);
    void ShowValues(const IndividualPages& pages) override;
    void CollectValues(IndividualPages& pages) const override;
    void SelectCell(int cell, int row) override;

    std::unique_ptr<ServoLists> aLb;
    QPushButton* PushButton13 = nullptr;  // Maximum
    QPushButton* PushButton12 = nullptr;  // Sufficient
    QPushButton* PushButton1 = nullptr;   // Initialize

private:
    PrefsSession& mSession;
};

}  // namespace prefswindow
