#pragma once
// The "Zero point" page: the type's zero-point pose and its zero-point
// picture, with the default pose; the hidden "Edit" button opens the
// zero-point window's picture editing.
#include <QGroupBox>
#include <memory>

#include "prefswindow/gui/IndividualPageView.h"
#include "prefswindow/gui/ServoList.h"

class QLabel;
class QPushButton;

namespace prefswindow {

class ZeroPointPage : public QGroupBox, public IndividualPageView {
    Q_OBJECT
public:
    ZeroPointPage(PrefsSession& session, QWidget* parent = nullptr);
    void ShowValues(const IndividualPages& pages) override;
    void CollectValues(IndividualPages& pages) const override;
    void SelectCell(int cell, int row) override;
    void SetZeroPic(int type) override;

    void PushButton9_Action();   // Initialize
    void PushButton11_Action();  // Edit

    std::unique_ptr<ServoLists> zLb;
    QLabel* ZeroPicIW = nullptr;
    QPushButton* PushButton11 = nullptr;  // Edit, hidden
    QPushButton* PushButton9 = nullptr;   // Initialize

private:
    PrefsSession& mSession;
};

}  // namespace prefswindow
