#pragma once
// A per-robot-type page of the preferences window as the frame sees it: it
// shows the working copy's values, hands back what the user edited, and
// points at a cell that an apply refused.
#include "prefswindow/PrefsSession.h"

namespace prefswindow {

class IndividualPageView {
public:
    virtual ~IndividualPageView() = default;
    virtual void ShowValues(const IndividualPages& pages) = 0;
    virtual void CollectValues(IndividualPages& pages) const = 0;
    // The cell a refusal names (a servo channel or a field, and the row of
    // its list), selected.
    virtual void SelectCell(int cell, int row) = 0;
    // The type whose values are on the page now; the zero page draws its picture.
    virtual void SetZeroPic(int /*type*/) {}

    // A preset button: the page's edits into the working copy, the preset
    // applied there, and the page refilled from it.
    void RunPreset(PrefsSession& session, void (PrefsSession::*apply)()) {
        CollectValues(session.pages);
        (session.*apply)();
        ShowValues(session.pages);
    }
};

}  // namespace prefswindow
