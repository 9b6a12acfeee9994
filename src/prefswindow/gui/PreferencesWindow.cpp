#include "prefswindow/gui/PreferencesWindow.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>

#include "app/widgets/DialogKeys.h"
#include "model3d/robo3D.h"
#include "platform/Choosers.h"
#include "platform/Localization.h"
#include "prefswindow/CommonSession.h"
#include "prefswindow/PrefsHooks.h"
#include "prefswindow/gui/DirectionLimitPages.h"
#include "prefswindow/gui/EditorTextPage.h"
#include "prefswindow/gui/HelpTagPage.h"
#include "prefswindow/gui/IndividualPageView.h"
#include "prefswindow/gui/ModelSettingsPage.h"
#include "prefswindow/gui/MotorInformationPage.h"
#include "prefswindow/gui/PageParts.h"
#include "prefswindow/gui/PoseSnapshotPage.h"
#include "prefswindow/gui/RobotNameWindow.h"
#include "prefswindow/gui/SimulationPage.h"
#include "prefswindow/gui/ZeroPointPage.h"

namespace prefswindow {

namespace {

QString k環境設定() { return KV7_TEXT("PreferencesWindow.k環境設定", "Preferences"); }
QString kキャンセル() { return KV7_TEXT("PreferencesWindow.kキャンセル", "Cancel"); }
QString kCommon_Item() { return KV7_TEXT("PreferencesWindow.kCommon_Item", "Common Settings"); }
QString kIndividual_Item() { return KV7_TEXT("PreferencesWindow.kIndividual_Item", "Individual Settings"); }
QString kEditRoboName() { return KV7_TEXT("PreferencesWindow.kEditRoboName", "Edit Robot Name..."); }

QStringList commonRows() {
    return {KV7_TEXT("PreferencesWindow.kEditorText", "Editor Text"),
            KV7_TEXT("PreferencesWindow.kHelpTag", "Help Tag"),
            KV7_TEXT("PreferencesWindow.kPoseMotionShot", "Pose Snapshot"),
            KV7_TEXT("PreferencesWindow.k3DModelSetting", "3D Model Settings")};
}

// The form: the page area, the window around it and the band of buttons
// below it; the window keeps the band at its bottom edge.
constexpr QRect kPageArea{150, 5, 400, 360};
constexpr int kWindowWidth = 570;
constexpr int kWindowHeight = 420;
constexpr int kRightMargin = kWindowWidth - (kPageArea.right() + 1);
constexpr int kBelowPages = kWindowHeight - (kPageArea.bottom() + 1);  // separator and buttons
constexpr int kSeparatorFromBottom = kWindowHeight - 372;
constexpr int kButtonsFromBottom = kWindowHeight - 384;
constexpr int kPageAreaBottomGap = kBelowPages - kSeparatorFromBottom;  // page area to separator
constexpr int kMinimumWidth = kPageArea.left() + 200 + kRightMargin;

QPointer<PreferencesWindow>& current() {
    static QPointer<PreferencesWindow> window;
    return window;
}

void setFontSize(QWidget* w, int size) {
    QFont f = w->font();
    f.setPixelSize(size);  // the form's points are pixels here
    w->setFont(f);
}

QGroupBox* placeholderPage(const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    setFontSize(box, 12);
    box->setFixedSize(kPageArea.size());
    return box;
}

}  // namespace

void PreferencesWindow::Open() {
    if (current()) return current()->raise();
    PreferencesWindow window;
    window.SetPref(0);
}

PreferencesWindow* PreferencesWindow::Current() { return current(); }

PreferencesWindow::PreferencesWindow(QWidget* parent) : QDialog(parent) {
    current() = this;
    setWindowTitle(k環境設定());
    // Movable, modal, no close box; a window manager that still offers one
    // gets Cancel (reject).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* commonLabel = new QLabel(kCommon_Item(), this);
    setFontSize(commonLabel, 12);
    commonLabel->setGeometry(8, 6, 138, 18);
    SelLb[0] = new QListWidget(this);
    SelLb[0]->setGeometry(8, 26, 136, 92);
    auto* individualLabel = new QLabel(kIndividual_Item(), this);
    setFontSize(individualLabel, 12);
    individualLabel->setGeometry(8, 128, 138, 18);
    RoboPM = new QComboBox(this);
    setFontSize(RoboPM, 11);
    RoboPM->setGeometry(8, 148, 136, 24);
    SelLb[1] = new QListWidget(this);
    SelLb[1]->setGeometry(8, 178, 136, 112);
    for (QListWidget* list : SelLb) {
        setFontSize(list, 13);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    // The pages scroll in the page area: a window that fits a small screen
    // shows the per-type pages' wide servo lists in part, each page laid out
    // as it is, its columns where the other pages have them.
    PageScroll = new QScrollArea(this);
    PageScroll->setFrameShape(QFrame::NoFrame);
    PageScroll->setWidgetResizable(false);
    PageArea = new QStackedWidget;
    const QStringList common = commonRows();
    for (int i = 0; i < kCommonPages; ++i) {
        Gb[i] = placeholderPage(common[i], PageArea);
        PageArea->addWidget(Gb[i]);
    }
    auto* motor = new MotorInformationPage(mSession, PageArea);
    auto* direction = new DirectionPage(mSession, PageArea);
    auto* limit = new LimitPage(mSession, PageArea);
    auto* zero = new ZeroPointPage(mSession, PageArea);
    auto* simulation = new SimulationPage(mSession, PageArea);
    const std::array<std::pair<QWidget*, IndividualPageView*>, kIndividualPages> pages{
        {{motor, motor}, {direction, direction}, {limit, limit}, {zero, zero}, {simulation, simulation}}};
    // Every per-type page is as wide as its servo lists need.
    const QSize individual(qMax(kPageArea.width(), 10 + ServoList::Width(motor) + 10), kPageArea.height());
    for (int i = 0; i < kIndividualPages; ++i) {
        Gbi[i] = pages[i].first;
        Gbi[i]->setFixedSize(individual);
        mViews[i] = pages[i].second;
        PageArea->addWidget(Gbi[i]);
    }
    PageScroll->setWidget(PageArea);
    // The area takes the size of the page it shows, so a narrow page has no
    // empty room beside it to scroll to.
    const auto fitPage = [this] {
        if (QWidget* page = PageArea->currentWidget()) PageArea->resize(page->size());
    };
    connect(PageArea, &QStackedWidget::currentChanged, this, fitPage);
    fitPage();

    mSeparator = new QFrame(this);
    mSeparator->setFrameShape(QFrame::HLine);
    mSeparator->setFrameShadow(QFrame::Sunken);
    CancelPB = new QPushButton(kキャンセル(), this);
    OkPB = new QPushButton(QStringLiteral("OK"), this);
    for (QPushButton* b : {CancelPB, OkPB}) setFontSize(b, 12);
    // Return presses OK: a user who cannot reach the button still applies.
    dialogkeys::ReturnPresses(OkPB);

    // The form's size with room for a scroll bar beside and beneath the
    // pages, so a page scrolled one way shows whole the other way; as wide
    // at most as all of a per-type page. It shrinks to a small screen down
    // to its left column and buttons.
    const int scrollBar = PageScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, PageScroll);
    // No shorter than its left column, which ends with the second page list.
    setMinimumSize(kMinimumWidth, SelLb[1]->geometry().bottom() + 1 + kPageAreaBottomGap + kSeparatorFromBottom);
    setMaximumSize(kPageArea.left() + individual.width() + kRightMargin, kWindowHeight + scrollBar);
    resize(kWindowWidth + scrollBar, kWindowHeight + scrollBar);
    layOut();

    InitTimer = new QTimer(this);
    InitTimer->setInterval(kInitTimerPeriod);

    SelLb_Open(0);
    SelLb_Open(1);
    SetRoboName();

    for (int l = 0; l < 2; ++l)
        connect(SelLb[l], &QListWidget::itemSelectionChanged, this, [this, l] { SelLb_Change(l); });
    connect(RoboPM, &QComboBox::currentIndexChanged, this, &PreferencesWindow::RoboPM_Change);
    connect(InitTimer, &QTimer::timeout, this, &PreferencesWindow::InitTimer_Action);
    connect(OkPB, &QPushButton::clicked, this, &PreferencesWindow::OkPB_Action);
    connect(CancelPB, &QPushButton::clicked, this, &PreferencesWindow::CancelPB_Action);
}

PreferencesWindow::~PreferencesWindow() = default;

void PreferencesWindow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    layOut();
}

// The page area fills the window beside the left column; the separator and
// the buttons keep to the bottom, the buttons to the right edge.
void PreferencesWindow::layOut() {
    const int w = width(), h = height();
    PageScroll->setGeometry(kPageArea.left(), kPageArea.top(), w - kPageArea.left() - kRightMargin,
                            h - kPageArea.top() - kBelowPages);
    mSeparator->setGeometry(0, h - kSeparatorFromBottom, w, 4);
    CancelPB->setGeometry(w - 196, h - kButtonsFromBottom, 90, 28);
    OkPB->setGeometry(w - 98, h - kButtonsFromBottom, 90, 28);
}

void PreferencesWindow::SetPref(int) {
    Prepare();
    exec();
}

void PreferencesWindow::Prepare() {
    mSession.BackupIndividual();
    // The common pages are filled here, from the settings as they stand.
    auto common = std::make_unique<CommonSession>(MissingFontFamily());
    platform::Choosers& choosers = platform::Choosers::current();
    setCommonPage(0, new EditorTextPage(*common, choosers, PageArea));
    setCommonPage(1, new HelpTagPage(*common, PageArea));
    setCommonPage(2, new PoseSnapshotPage(*common, choosers, PageArea));
    setCommonPage(3, new ModelSettingsPage(*common, choosers, PageArea));
    mCommon = std::move(common);
    InitTimer->start();
}

void PreferencesWindow::setCommonPage(int i, QWidget* page) {
    const bool shown = PageArea->currentWidget() == Gb[i];
    PageArea->insertWidget(PageArea->indexOf(Gb[i]), page);
    PageArea->removeWidget(Gb[i]);
    Gb[i]->deleteLater();
    Gb[i] = page;
    if (shown) PageArea->setCurrentWidget(page);
    // Tab reads the page before Cancel and OK, as on the per-type pages: a
    // page made later joined the end of the order, after OK.
    if (QWidget* last = previousInFocusChain(); last && last != OkPB) {
        setTabOrder(last, CancelPB);
        setTabOrder(CancelPB, OkPB);
    }
}

QWidget* PreferencesWindow::shownPage() const { return PageArea->currentWidget(); }

// --- page lists ---

void PreferencesWindow::SelLb_Open(int index) {
    QSignalBlocker block(SelLb[index]);
    SelLb[index]->clear();
    SelLb[index]->addItems(index == 0 ? commonRows() : IndividualPageCaptions());
    if (index == 0) {
        SelLb[0]->setCurrentRow(0);
        PageArea->setCurrentWidget(Gb[0]);
    }
}

void PreferencesWindow::SelLb_Change(int index) {
    QListWidget* list = SelLb[index];
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        // A cleared selection takes the first row, which shows its page.
        list->setCurrentRow(0);
        return;
    }
    const int c = selected.first().row();
    QWidget* page = index == 0 ? Gb[c] : Gbi[c];
    PageArea->setCurrentWidget(page);
}

// --- robot type ---

void PreferencesWindow::SetRoboName() {
    // Rebuilding leaves no row selected; the change handling ignores it.
    QSignalBlocker block(RoboPM);
    RoboPM->clear();
    for (int t = 0; t < robo3D::kRoboTypeCount; ++t) RoboPM->addItem(robo3D::gRoboName[size_t(t)]);
    RoboPM->insertSeparator(RoboPM->count());
    RoboPM->addItem(kEditRoboName());
    RoboPM->setCurrentIndex(-1);
}

void PreferencesWindow::selectRoboRow(int row, bool quietly) {
    if (quietly) {
        QSignalBlocker block(RoboPM);
        RoboPM->setCurrentIndex(row);
    } else {
        RoboPM->setCurrentIndex(row);
    }
}

void PreferencesWindow::RoboPM_Change(int row) {
    if (!mSession.InitialSettingFinished() || row < 0) return;
    if (row == kEditRoboNameRow) {
        RobotNameWindow names(this);
        names.onNamesStored = [this](int select) {
            SetRoboName();
            selectRoboRow(select, false);
        };
        names.EditRobotName(mSession.RoboType());
        selectRoboRow(mSession.RoboType(), false);
        return;
    }
    if (row >= robo3D::kRoboTypeCount) return;
    collectPages();
    if (const auto refused = mSession.ChooseRoboType(row)) {
        selectRoboRow(mSession.RoboType(), true);
        showRefusal(*refused);
        return;
    }
    showPagesOf(mSession.pages);
    SetZeroPic(mSession.RoboType());
}

void PreferencesWindow::SetZeroPic(int type) {
    for (IndividualPageView* view : mViews)
        if (view) view->SetZeroPic(type);
}

void PreferencesWindow::InitTimer_Action() {
    InitTimer->stop();
    mSession.InitialTick();
    showPagesOf(mSession.pages);
    selectRoboRow(0, true);
    SetZeroPic(0);
}

void PreferencesWindow::showPagesOf(const IndividualPages& pages) {
    for (IndividualPageView* view : mViews)
        if (view) view->ShowValues(pages);
}

void PreferencesWindow::collectPages() {
    if (!mSession.InitialSettingFinished()) return;
    for (IndividualPageView* view : mViews)
        if (view) view->CollectValues(mSession.pages);
}

// The window stays on the type and shows the page and cell with the message.
void PreferencesWindow::showRefusal(const Refusal& refusal) {
    const int row = static_cast<int>(refusal.page);
    SelLb[1]->setCurrentRow(row);
    PageArea->setCurrentWidget(Gbi[row]);
    if (IndividualPageView* view = mViews[row]) view->SelectCell(refusal.cell, refusal.row);
    showCaution(refusal.message);
}

// --- OK and Cancel ---

// The common pages apply here, before anything is refreshed or saved.
// A floor file that could not be installed leaves the old floor and says so;
// the other settings are applied and saved all the same.
void PreferencesWindow::applyCommonPages() {
    if (!mCommon) return;
    const QString failed = mCommon->SetChangeCommon();
    if (!failed.isEmpty()) showCaution(failed);
}

void PreferencesWindow::OkPB_Action() {
    // The individual pages first: a refusal there has stored nothing, so the
    // window can stay open without a half-applied OK.
    collectPages();
    if (const auto refused = mSession.ApplyForOk()) return showRefusal(*refused);
    applyCommonPages();

    auto& hooks = PrefsHooks::instance();
    if (hooks.refreshPalette) hooks.refreshPalette();
    if (hooks.refreshCodeWindows) hooks.refreshCodeWindows();

    const QStringList failed = PrefsSession::SaveAll();
    if (!failed.isEmpty()) showCaution(PrefsSession::NotSavedMessage(failed));
    finish(QDialog::Accepted);
}

void PreferencesWindow::CancelPB_Action() {
    InitTimer->stop();
    // Common edits live in their pages until OK: nothing of theirs to undo.
    mSession.Cancel();
    finish(QDialog::Rejected);
}

void PreferencesWindow::reject() {
    if (mClosing) return QDialog::reject();
    CancelPB_Action();
}

void PreferencesWindow::finish(int result) {
    InitTimer->stop();
    mClosing = true;
    done(result);
}

}  // namespace prefswindow
