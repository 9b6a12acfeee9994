#pragma once
// The modal preferences window: the common pages and the pages of one robot
// type in a stack beside two page lists, the robot-type popup, and the OK and
// Cancel that apply and save, or revert, the edits. The values live in the
// working copy (PrefsSession); the pages only show and edit them.
#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>

#include "prefswindow/PrefsSession.h"

class QComboBox;
class QLabel;
class QListWidget;
class QFrame;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;

namespace prefswindow {

class CommonSession;
class IndividualPageView;

class PreferencesWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCommonPages = 4;
    static constexpr int kIndividualPages = 5;
    static constexpr int kInitTimerPeriod = 500;  // ms from opening to the set-up tick
    static constexpr int kEditRoboNameRow = 5;    // after the four names and a separator

    // The menu command: a fresh window, shown modally; returns once closed.
    static void Open();
    // The window while it is open, else nullptr.
    static PreferencesWindow* Current();

    explicit PreferencesWindow(QWidget* parent = nullptr);
    ~PreferencesWindow() override;

    // Backup, common pages filled, the set-up timer on, then modal.
    void SetPref(int unused);
    // SetPref without the modal loop (the caller shows the window).
    void Prepare();

    void SetRoboName();
    void SetZeroPic(int type);
    void OkPB_Action();
    void CancelPB_Action();

    // The window manager's close and Escape are Cancel.
    void reject() override;

    // A page put into the stack in place of row i's placeholder.
    void setCommonPage(int i, QWidget* page);

    PrefsSession& session() { return mSession; }
    // The common pages' working copy; made when the window is prepared.
    CommonSession* commonSession() { return mCommon.get(); }
    int RoboType() const { return mSession.RoboType(); }
    bool InitialSettingFinished() const { return mSession.InitialSettingFinished(); }
    // The page in the page area.
    QWidget* shownPage() const;

    std::array<QListWidget*, 2> SelLb{};
    QComboBox* RoboPM = nullptr;
    QScrollArea* PageScroll = nullptr;  // the page area; it scrolls PageArea
    QStackedWidget* PageArea = nullptr;
    std::array<QWidget*, kCommonPages> Gb{};
    std::array<QWidget*, kIndividualPages> Gbi{};
    QPushButton* CancelPB = nullptr;
    QPushButton* OkPB = nullptr;
    QTimer* InitTimer = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layOut();
    void SelLb_Open(int index);
    void SelLb_Change(int index);
    void RoboPM_Change(int row);
    void InitTimer_Action();
    void showPagesOf(const IndividualPages& pages);
    void collectPages();
    void showRefusal(const Refusal& refusal);
    void selectRoboRow(int row, bool quietly);
    void applyCommonPages();
    void finish(int result);

    PrefsSession mSession;
    std::unique_ptr<CommonSession> mCommon;
    std::array<IndividualPageView*, kIndividualPages> mViews{};
    bool mClosing = false;
    QFrame* mSeparator = nullptr;
};

}  // namespace prefswindow
