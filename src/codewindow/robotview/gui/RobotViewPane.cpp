/*
 * Builds the robot pane's widgets and connects them to headless parts: mLogic for the model and
 * its menus, mMouse for gestures in the 3D view, mSim and mHost for running the editor's program.
 * The constructor creates the widgets, fills the callbacks, wires the buttons and then opens the
 * model; attachPlayButtons adds the play controls afterwards. During a run SrcPlyTimer copies the
 * player's period and mode, and its ticks drive the player. Windows owned by other tools are
 * reached through RobotViewHooks.
 */
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "platform/Localization.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QShortcut>
#include <functional>
#include <QWheelEvent>
#include <QFrame>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/widgets/MyPicBtnClass.h"
#include "codewindow/document/CodeWindowTexts.h"
#include "codewindow/editing/PictureText.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/robotview/GroundingDirective.h"
#include "codewindow/robotview/gui/RobotViewHooks.h"
#include "model3d/robo3D.h"
#include "platform/Log.h"
#include "platform/UiSink.h"
#include "player/gui/LCDWindow.h"
#include "scene/Picking.h"
#include "scene/gl/SceneView.h"

namespace robotview {

RobotViewHooks& RobotViewHooks::instance() {
    // One set of hooks for all panes, built at the first call. Most uses look a hook up at the
    // moment of need, so one filled after a pane was built still works; the tools of a run are
    // copied at Play.
    static RobotViewHooks hooks;
    return hooks;
}

namespace {
// The player's buttons from the keyboard: the play spot (play, pause or
// unpause, whichever shows), Stop and Step, as debuggers key them.
const QKeySequence kPlaySpotKey(Qt::Key_F5);
const QKeySequence kStopKey(Qt::SHIFT | Qt::Key_F5);
// F10 is the menu bar's key in every window.
const QKeySequence kStepKey(Qt::Key_F11);
// A help tag that names the button's key.
QString WithKey(const QString& helpTag, const QKeySequence& key) {
    // Native text follows the platform's way of writing keys, for example "Stop (Shift+F5)".
    return helpTag + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

// Places in the robot frame, measured from inside its one-pixel border. The
// row's buttons stand close together, so that all of them show in the frame
// at the window's default size (140 of its 158 pixels).
constexpr int kRowHeight = 20;
constexpr int kPoseTimerMs = 10;

// Takes 0 to 5 without a range check. In the Pose menu these entries follow two items and a
// separator, so text 0 belongs to menu number 3.
QString kPoseMenuText(int i) {
    static const char* const copies[] = {"Left > Right", "G6A > G6D", "G6B > G6C",
                                         "Right > Left", "G6D > G6A", "G6C > G6B"};
    return QString::fromLatin1(copies[i]);
}
}  // namespace

RobotViewPane::RobotViewPane(QFrame* spaceFrame, editing::SourceEditor* editor, MyPicBtnClass* zeroBtn)
    : QWidget(spaceFrame), mLogic(std::make_shared<scene::Space3D>()), mEditor(editor) {
    auto* frameLayout = new QVBoxLayout(spaceFrame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->addWidget(this);

    // The view's own settings: sky colour, lens and clipping.
    auto& space = *mLogic.space();
    space.BackgroundColor = {0xC8, 0xC8, 0xFF};
    space.FieldOfViewDegrees = 50;
    space.NearPlane = 5;
    space.FarPlane = 5000;
    // Where no 3D view can be made, a plain widget in the same sky colour fills its place. Events
    // reach roboSpaceEvent only through the filter on a real view, and DoGetPicture tests
    // mRoboSpace itself.
    if (scene::SceneView::isAvailable()) {
        mRoboSpace = new scene::SceneView(this);
        mRoboSpace->setSpace(mLogic.space());
        // Without tracking, Qt sends moves only while a button is held, and the hover cursor and
        // help tags would not work.
        mRoboSpace->setMouseTracking(true);
        // Drops arrive at the view, not at the pane, so the view must accept them; the event
        // filter below then handles them.
        mRoboSpace->setAcceptDrops(true);
        mRoboSpace->installEventFilter(this);
        mViewArea = mRoboSpace;
    } else {
        mViewArea = new QWidget(this);
        mViewArea->setAutoFillBackground(true);
        QPalette sky = mViewArea->palette();
        sky.setColor(QPalette::Window, QColor(0xC8, 0xC8, 0xFF));
        mViewArea->setPalette(sky);
    }

    mRow = new QWidget(this);
    FootGroundingBB = menuButton(QStringLiteral("N"), GroundingHelpTag(kFreeGrounding));
    GndCnv = MakePicBtn(mRow, QStringLiteral("DebuggerEditCode-small"), QRect(23, 2, 16, 16),
                        KV7_TEXT("CodeWindow.kInsertGrounding", "Insert Grounding Information..."));
    ViewSettingBB = menuButton(QStringLiteral("V"), KV7_TEXT("CodeWindow.kViewSetting", "View setting..."));
    PoseBB = menuButton(QStringLiteral("P"), KV7_TEXT("CodeWindow.kPose", "Pose..."));
    GndCnv1 = MakePicBtn(mRow, QStringLiteral("DebuggerEditCode-small"), QRect(85, 2, 16, 16),
                         KV7_TEXT("CodeWindow.kInsertMove", "Insert MOVE data..."));
    SavePoseCB = MakePicBtn(mRow, QStringLiteral("ScreenShot"), QRect(105, 2, 16, 16),
                            KV7_TEXT("CodeWindow.kPoseShot", "Pose/Motion Shot..."));
    BodyPosBtn = MakePicBtn(mRow, QStringLiteral("ModuleSmallBtn"), QRect(123, 2, 16, 16), CodeWindowText::kRobotPosition());
    for (QToolButton* b : {PoseBB, ViewSettingBB}) b->setCursor(Qt::PointingHandCursor);

    // The robot-type menu sits beside the zero-point button and follows it.
    ZeroBtn = zeroBtn;
    // Without a zero-point button there is no robot-type menu either, which is why later code
    // tests ZeroSelBB before using it.
    if (ZeroBtn) {
        ZeroSelBB = new QToolButton(ZeroBtn->parentWidget());
        ZeroSelBB->setToolTip(CodeWindowText::kSelectRobotType());
        ZeroSelBB->setPopupMode(QToolButton::InstantPopup);
        // setMenu does not take ownership, so the button is made the menu's parent to have it
        // deleted along with it.
        ZeroSelBB->setMenu(new QMenu(ZeroSelBB));
        ZeroSelBB->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
        ZeroSelBB->setArrowType(Qt::DownArrow);
        ZeroSelBB->resize(12, 12);
        ZeroBtn->installEventFilter(this);
        // Both widgets share a parent, so the offset can be added to the button's own position.
        // eventFilter repeats the same 33 and 20 when the button moves; change them together.
        ZeroSelBB->move(ZeroBtn->x() + 33, ZeroBtn->y() + 20);
        ZeroSelBB->show();
    }

    mLogic.controls.showGrounding = [this](int g, bool withTip) {
        FootGroundingBB->setText(GroundingLetter(g));
        if (withTip) FootGroundingBB->setToolTip(GroundingHelpTag(g));
    };
    mLogic.controls.showRoboType = [this](int type) {
        if (!ZeroSelBB) return;
        const auto actions = ZeroSelBB->menu()->actions();
        // Works by position: MakeSeleRobotTypeBB adds one action per type in type order, without
        // separators, so index and type agree.
        for (int i = 0; i < actions.size(); ++i) actions[i]->setChecked(i == type);
        ZeroSelBB->setProperty("menuValue", type);
    };
    mLogic.controls.setZeroPic = [this](int type) {
        const auto& icon = RobotViewHooks::instance().zeroIcon;
        if (!ZeroBtn || !icon) return;  // the button keeps its own picture
        const QImage picture = icon(type);
        if (!picture.isNull()) ZeroBtn->SetPic(picture);
        ZeroBtn->update();
    };
    mLogic.controls.roboTypeChanged = [this](int type) { emit roboTypeChanged(type); };
    // The model stands in for the touch sensor while the window's program runs.
    mMouse.playerRunning = [this] { return mSim.Running(); };
    // Looks the hook up itself instead of using mHost.tools, which is a copy taken at Play.
    mMouse.setAdSlider = [](int port, int value) {
        if (const auto& set = RobotViewHooks::instance().simTools.setAdSlider) set(port, value);
    };

    // Qt's default coarse timers may be off by about 5 percent, which would distort the timing of
    // motions.
    SrcPlyTimer.setTimerType(Qt::PreciseTimer);
    connect(&SrcPlyTimer, &QTimer::timeout, this, [this] { mSim.player().Event_Action(); });
    mSim.player().TimerChanged = [this] { followPlayerTimer(); };
    mSim.showButtons = [this](const SimulationControl::Buttons& b) { showPlayButtons(b); };
    mSim.clearResults = [this] {
        if (clearResults) clearResults();
    };
    mSim.showVariables = [this](const QStringList& rows) {
        if (showResultRows) showResultRows(rows);
    };
    mSim.showPlayError = [this](const QString& reason, int line) {
        if (showPlayError) showPlayError(reason, line);
    };
    mSim.showPauseLine = [this](int line) {
        // The player counts source lines from 1, the editor from 0.
        if (!mEditor || line < 1) return;
        const int l = line - 1;
        mEditor->setFirstVisibleLine(qMax(0, l - 5));
        const int start = mEditor->lineStart(l);
        // Lines end with a carriage return in this text. Taking 300 characters saves searching the
        // whole rest; a longer line is selected up to that limit, and a last line without a return
        // up to the end of the text.
        const QString text = mEditor->text().mid(start, 300);
        const int end = text.indexOf(QLatin1Char('\r'));
        mEditor->setSelection(start, end < 0 ? int(text.size()) : end);
    };
    mSim.showErrorMessage = [](const QString& text) {
        platform::MessageRequest r;
        r.icon = 2;
        r.message = text;
        platform::UiSink::current().message(r);
    };
    mSim.lcdClear = [] { LCDWindow::Shared()->DeleteAllRows(); };
    mSim.lcdHome = [] { LCDWindow::Shared()->ResetCursor(); };
    mSim.lcdLocate = [](int x, int y) { LCDWindow::Shared()->SetLocation(x, y); };
    mSim.lcdPrint = [](const QString& text) { LCDWindow::Shared()->PrintData(text); };
    // window() is asked when a run starts, since the pane may not yet sit in its final window
    // while it is being built.
    mSim.lcdNewRun = [this] { LCDWindow::NewRun(window()); };

    // Starting a running single-shot timer begins its wait again. One edit can raise several of
    // the signals connected below, and this folds them into a single PoseTimer_Action 10 ms after
    // the last.
    PoseTimer.setSingleShot(true);
    PoseTimer.setInterval(kPoseTimerMs);
    connect(&PoseTimer, &QTimer::timeout, this, [this] {
        if (mEditor) mLogic.PoseTimer_Action(*mEditor);
    });
    if (mEditor) {
        auto start = [this] { PoseTimer.start(); };
        connect(mEditor, &QPlainTextEdit::cursorPositionChanged, this, start);
        connect(mEditor, &QPlainTextEdit::selectionChanged, this, start);
        connect(mEditor, &editing::SourceEditor::textChangedByUser, this, start);
    }
    wireButtons();
    MakeSeleRobotTypeBB();
    // Last, so that the callbacks and the type menu are in place for whatever opening the model
    // reports.
    mLogic.Open();
}

// The filter on the zero-point button goes with the pane by itself; a
// closing window stops its program.
RobotViewPane::~RobotViewPane() {
    // Emptied before Stop, so that stopping cannot call followPlayerTimer on a pane that is being
    // destroyed.
    mSim.player().TimerChanged = {};
    mSim.player().Stop();
}

void RobotViewPane::attachPlayButtons(MyPicBtnClass* play, MyPicBtnClass* stop) {
    using namespace CodeWindowText;
    SrcPlayCV = play;
    SrcStopCV = stop;
    if (!play || !stop) return;
    QWidget* strip = play->parentWidget();
    // Pause and unpause lie exactly over the play button; the button state shows one of the three
    // at a time.
    SrcPauseCV = MakePicBtn(strip, QStringLiteral("PauseBtn"), play->geometry(), kPlayerStartSource());
    SrcUnpauseCV = MakePicBtn(strip, QStringLiteral("RunAppSimPauseBtn"), play->geometry(), kPlayerStartSource());
    SrcStepCV = MakePicBtn(strip, QStringLiteral("StepOver-small"), QRect(430, 16, 16, 16),
                           WithKey(kStepSourcePlayer(), kStepKey));
    SrcStopCV->setToolTip(WithKey(kPlayerStopSource(), kStopKey));
    connect(SrcPauseCV, &MyPicBtnClass::Action, this, [this] { mSim.SrcPlyPause(); });
    connect(SrcUnpauseCV, &MyPicBtnClass::Action, this, [this] { mSim.Resume(); });
    connect(SrcStepCV, &MyPicBtnClass::Action, this, [this] { mSim.Step(); });
    // A key presses the button as a click does, and only while a click could.
    const auto key = [strip](const QKeySequence& keys, std::function<QList<MyPicBtnClass*>()> buttons) {
        auto* shortcut = new QShortcut(keys, strip);
        shortcut->setContext(Qt::WindowShortcut);
        // The list is asked for at each key press, and the first button that is visible and
        // enabled gets it. With F5 this picks whichever of the three stacked buttons shows; with
        // none usable the key does nothing.
        QObject::connect(shortcut, &QShortcut::activated, strip, [buttons] {
            for (MyPicBtnClass* b : buttons())
                if (b->isVisible() && b->isEnabled()) {
                    emit b->Action();
                    return;
                }
        });
    };
    key(kPlaySpotKey, [this] { return QList<MyPicBtnClass*>{SrcPlayCV, SrcPauseCV, SrcUnpauseCV}; });
    key(kStopKey, [this] { return QList<MyPicBtnClass*>{SrcStopCV}; });
    key(kStepKey, [this] { return QList<MyPicBtnClass*>{SrcStepCV}; });
    // showPlayButtons ignores states that come before the buttons exist, so the current one is
    // applied here.
    showPlayButtons(mSim.buttons());

    SpeechLabelPB = new QComboBox(strip);
    SpeechLabelPB->setGeometry(144, 52, 20, 20);
    QFont f = SpeechLabelPB->font();
    f.setPointSize(11);
    SpeechLabelPB->setFont(f);
    SpeechLabelPB->setToolTip(KV7_TEXT("CodeWindow.kSpeechSetting", "Speech Setting..."));
    SpeechLabelPB->addItem(KV7_TEXT("CodeWindow.kLoadVoice", "Load Voice data"));
    // Nothing is chosen yet. Index 0 means "load" now and "OFF" once ListupVoice has refilled the
    // list; SpeechLabelPB_Change tells them apart by whether the synthesizer exists.
    SpeechLabelPB->setCurrentIndex(-1);
    // Only the user's choices: filling the list from code must not come back here.
    connect(SpeechLabelPB, &QComboBox::activated, this, &RobotViewPane::SpeechLabelPB_Change);
    mHost.listupVoice = [this] { ListupVoice(); };
}

void RobotViewPane::ListupVoice() {
    try {
        const auto& hooks = RobotViewHooks::instance();
        if (!SpeechLabelPB || !hooks.voiceNames) return;
        // Fetched before the list is cleared, so a failure here leaves the old entries standing.
        const QStringList names = hooks.voiceNames();
        SpeechLabelPB->clear();
        SpeechLabelPB->addItem(QStringLiteral("OFF"));
        SpeechLabelPB->addItems(names);
        if (names.isEmpty()) return;  // no voices: "OFF" only, none chosen
        // "OFF" takes index 0, so a list index is also the voice number, and 1 is the first voice.
        // Setting the index from code does not emit activated, hence the explicit setVoice.
        SpeechLabelPB->setCurrentIndex(1);
        if (hooks.setVoice) hooks.setVoice(1);
    } catch (...) {
        platform::Log::error(QStringLiteral("ListupVoice"), QStringLiteral("CodeWindow"));
    }
}

void RobotViewPane::SpeechLabelPB_Change(int index) {
    try {
        const auto& hooks = RobotViewHooks::instance();
        // Choosing the first entry before a synthesizer exists is the request to load the voices.
        if (index == 0 && !(hooks.speechExists && hooks.speechExists())) ListupVoice();
        // Tested again, as listing the voices may have made the synthesizer. ListupVoice may also
        // have moved the selection to 1, so the current index counts here, not the argument; -1
        // for no selection becomes 0, no voice.
        if (hooks.speechExists && hooks.speechExists() && hooks.setVoice)
            hooks.setVoice(qMax(0, SpeechLabelPB->currentIndex()));
    } catch (...) {
        platform::Log::error(QStringLiteral("Change of SpeechLabelPB"), QStringLiteral("CodeWindow"));
    }
}

void RobotViewPane::showPlayButtons(const SimulationControl::Buttons& b) {
    // The simulation may report a state before attachPlayButtons has run; it is picked up there.
    if (!SrcPlayCV) return;
    SrcStopCV->SetEnable(b.stopEnabled);
    SrcStepCV->SetEnable(b.stepEnabled);
    SrcPlayCV->setVisible(b.playVisible);
    SrcPauseCV->setVisible(b.pauseVisible);
    SrcUnpauseCV->setVisible(b.unpauseVisible);
    SrcStepCV->setVisible(b.stepVisible);
    for (MyPicBtnClass* btn : {SrcPlayCV, SrcPauseCV, SrcUnpauseCV}) btn->setToolTip(WithKey(b.helpTag, kPlaySpotKey));
}

// The player keeps its own period and mode; the window's timer follows them.
void RobotViewPane::followPlayerTimer() {
    auto& p = mSim.player();
    if (p.Mode == rbSrcPlayerClass::TimerMode::Off) {
        SrcPlyTimer.stop();
        return;
    }
    // Mode and period are taken over together on each change, and start restarts a timer that is
    // already running, so the new period counts from now.
    SrcPlyTimer.setSingleShot(p.Mode == rbSrcPlayerClass::TimerMode::Single);
    SrcPlyTimer.start(p.Period);
}

void RobotViewPane::Play(bool checkFailed) {
    if (!mEditor) return;
    // Copied anew for each Play, so tools that filled their hooks since the last one are included.
    // It must happen before mSim.Play, whose preparation already ticks check boxes and sets
    // sliders.
    mHost.tools = RobotViewHooks::instance().simTools;
    mSim.Play(checkFailed, mEditor->text());
}

QToolButton* RobotViewPane::menuButton(const QString& caption, const QString& helpTag) {
    auto* b = new QToolButton(mRow);
    b->setText(caption);
    b->setToolTip(helpTag);
    QFont f = b->font();
    f.setBold(true);
    f.setPointSize(12);
    b->setFont(f);
    b->setPopupMode(QToolButton::InstantPopup);
    // Created once and empty; the same menu object is refilled later, so the connections made in
    // wireButtons stay in force.
    b->setMenu(new QMenu(b));
    b->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; } QToolButton::menu-indicator { image: none; }"));
    return b;
}

// Menus are filled each time they open; an item's index is its data.
void RobotViewPane::fillMenu(QToolButton* button, const QStringList& items) {
    QMenu* m = button->menu();
    m->clear();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].isEmpty()) {
            // An empty string makes a separator that still uses up a number, so an item's data is
            // its position in the list. In the View menu the separator is 4 and the floor items
            // are 5 and 6.
            m->addSeparator()->setData(i);
            continue;
        }
        m->addAction(items[i])->setData(i);
    }
}

void RobotViewPane::wireButtons() {
    using namespace CodeWindowText;
    connect(PoseBB->menu(), &QMenu::aboutToShow, this, [this] {
        // The position in this list is the number PoseBB_Action receives: 0 and 1 are the poses, 2
        // the separator, 3 to 8 the copies. Reordering the items means changing that method too.
        QStringList items{kStandardPose(), kBasePosition(), QString()};
        for (int i = 0; i < 6; ++i) items << kPoseMenuText(i);
        fillMenu(PoseBB, items);
    });
    connect(PoseBB->menu(), &QMenu::triggered, this, [this](QAction* a) { mLogic.PoseBB_Action(a->data().toInt()); });
    connect(FootGroundingBB->menu(), &QMenu::aboutToShow, this, [this] {
        // Listed in the order of the grounding values 0 to 2, because the chosen index goes to
        // ChangeFootGrounding unchanged.
        fillMenu(FootGroundingBB, {GroundingHelpTag(0), GroundingHelpTag(1), GroundingHelpTag(2)});
    });
    connect(FootGroundingBB->menu(), &QMenu::triggered, this,
            [this](QAction* a) { mLogic.ChangeFootGrounding(a->data().toInt()); });
    connect(ViewSettingBB->menu(), &QMenu::aboutToShow, this, [this] {
        fillMenu(ViewSettingBB, {kSetBackground(), kShowBackground(), kHideBackground(), kRemoveBackground(),
                                 QString(), kShowFloor(), kHideFloor()});
    });
    connect(ViewSettingBB->menu(), &QMenu::triggered, this, [this](QAction* a) { ViewSettingBB_Action(a->data().toInt()); });
    connect(GndCnv, &MyPicBtnClass::Action, this, [this] {
        if (mEditor) mLogic.SetGrandingCommand(*mEditor);
    });
    connect(GndCnv1, &MyPicBtnClass::Action, this, [this] {
        if (mEditor) mLogic.InsertMoveData(*mEditor);
    });
    connect(BodyPosBtn, &MyPicBtnClass::Action, this, &RobotViewPane::BodyPosBtn_Action);
    connect(SavePoseCB, &MyPicBtnClass::Action, this, &RobotViewPane::SavePoseCB_Action);
    if (ZeroSelBB) {
        // Rebuilt at each opening, so the names and the check mark match the current state even
        // after a change made elsewhere.
        connect(ZeroSelBB->menu(), &QMenu::aboutToShow, this, &RobotViewPane::MakeSeleRobotTypeBB);
        connect(ZeroSelBB->menu(), &QMenu::triggered, this, [this](QAction* a) { mLogic.ZeroSelBB_Action(a->data().toInt()); });
    }
}

void RobotViewPane::MakeSeleRobotTypeBB() {
    if (!ZeroSelBB) return;
    try {
        QMenu* m = ZeroSelBB->menu();
        m->clear();
        // An action group is exclusive by default, so checking one robot type unchecks the others.
        auto* group = new QActionGroup(m);
        for (int t = 0; t < robo3D::kRoboTypeCount; ++t) {
            QAction* a = m->addAction(robo3D::gRoboName[size_t(t)]);
            a->setData(t);
            a->setCheckable(true);
            a->setChecked(t == mLogic.mRoboType);
            group->addAction(a);
        }
    } catch (...) {
        platform::Log::error(QStringLiteral("MakeSelectRoboType"), QStringLiteral("CodeWindow"));
    }
}

void RobotViewPane::BodyPosBtn_Action() {
    const auto& hooks = RobotViewHooks::instance();
    if (!hooks.positionWindowDoShow) return platform::Beep();
    // An open window is only rebound to this code window, not moved.
    const bool open = hooks.positionWindowExists && hooks.positionWindowExists();
    // Placing happens only for a window not yet open; if nothing can tell whether it is open, it
    // counts as closed and is placed.
    hooks.positionWindowDoShow(*this, !open);
}

void RobotViewPane::SavePoseCB_Action() {
    const auto& exportImage = RobotViewHooks::instance().exportJPEGImage;
    if (!exportImage) return platform::Beep();
    // Snapshots are square; the index chosen for this pane gives the side length. Without an
    // editor the picture goes out with an empty text.
    const int side = RobotView::SnapshotSize(mSavePoseSizeIndex);
    const QString text = mEditor ? mLogic.SnapshotText(*mEditor) : QString();
    exportImage(DoGetPicture(side, side), text);
}

void RobotViewPane::ViewSettingBB_Action(int item) {
    // mLogic carries out the chosen item and returns true when the background window is wanted;
    // for the other items the work ends here.
    if (!mLogic.ViewSettingBB_Action(item)) return;
    const auto& show = RobotViewHooks::instance().showBckWin;
    if (!show) return platform::Beep();
    show(*this, mBckPicPic, mBckPicScale, mBckPicPosX, mBckPicPosY);
}

QImage RobotViewPane::DoGetPicture(int width, int height) {
    try {
        // A zero in either direction drops both and passes an empty size, leaving the choice to
        // the view.
        const QSize size = width == 0 || height == 0 ? QSize() : QSize(width, height);
        if (!mRoboSpace) return {};
        // Drawn off screen, so also a view that was never shown gives it.
        const QImage picture = mRoboSpace->renderToPicture(size);
        // RGB888 has no alpha channel, so receivers get plain 24-bit pixels whatever format the
        // view draws in.
        return picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB888);
    } catch (...) {
        platform::Log::error(QStringLiteral("DoGetPicture"), QStringLiteral("CodeWindow"));
        return {};
    }
}

void RobotViewPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutRow();
}

void RobotViewPane::layoutRow() {
    // A pane lower than the 20-pixel row, as can occur during layout, would give the view a
    // negative height.
    const int viewHeight = qMax(0, height() - kRowHeight);
    mViewArea->setGeometry(0, 0, width(), viewHeight);
    mRow->setGeometry(0, viewHeight, width(), kRowHeight);
    // Only the menu buttons are placed here; the picture buttons got their places in the row when
    // they were made. The two sets interlock: this one ends at 22 and the next picture starts at
    // 23.
    FootGroundingBB->setGeometry(0, 0, 22, 20);
    ViewSettingBB->setGeometry(43, 0, 20, 20);
    PoseBB->setGeometry(64, 0, 20, 20);
}

bool RobotViewPane::eventFilter(QObject* watched, QEvent* event) {
    // The menu button is a sibling of the zero-point button, so Qt does not move it along. The
    // event itself is passed on.
    if (watched == ZeroBtn && ZeroSelBB && event->type() == QEvent::Move)
        ZeroSelBB->move(ZeroBtn->x() + 33, ZeroBtn->y() + 20);
    if (watched == mRoboSpace && mRoboSpace) return roboSpaceEvent(event);
    return QWidget::eventFilter(watched, event);
}

void RobotViewPane::showFeedback(const RoboSpaceMouse::Feedback& f) {
    using C = RoboSpaceMouse::Cursor;
    switch (f.cursor) {
    case C::Unchanged: break;
    case C::Arrow: mRoboSpace->setCursor(Qt::ArrowCursor); break;
    case C::PointingHand: mRoboSpace->setCursor(Qt::PointingHandCursor); break;
    case C::OpenHand: mRoboSpace->setCursor(Qt::OpenHandCursor); break;
    case C::ClosedHand: mRoboSpace->setCursor(Qt::ClosedHandCursor); break;
    }
    // A help tag or message that is not set leaves the present one alone.
    if (f.helpTag) mRoboSpace->setToolTip(*f.helpTag);
    if (f.message && showMessage) showMessage(*f.message);
}

// The view's mouse, wheel and drop events as the headless handlers take them.
bool RobotViewPane::roboSpaceEvent(QEvent* event) {
    const auto rayAt = [this](QPointF p) {
        // Mouse position and view size are both in the widget's logical pixels, so the ray also
        // fits on high-density screens.
        return scene::CameraRay(*mLogic.space(), p.x(), p.y(), mRoboSpace->width(), mRoboSpace->height());
    };
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Without a button a move is hovering and needs a picking ray; with one it is a drag,
        // which works on plain pixel positions and counts only if its press was accepted.
        if (e->buttons() == Qt::NoButton) showFeedback(mMouse.MouseMove(rayAt(e->position())));
        else if (mPressAccepted) mMouse.MouseDrag(e->position().toPoint().x(), e->position().toPoint().y());
        // Moves are passed on to the view as well, whereas press, release and wheel events end
        // here.
        return false;
    }
    case QEvent::Leave: showFeedback(mMouse.MouseExit()); return false;
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        const auto f = mMouse.MouseDown(rayAt(e->position()), p.x(), p.y());
        showFeedback(f);
        // Kept until the release, so that a press the handler refused causes neither drags nor a
        // MouseUp.
        mPressAccepted = f.accepted;
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (mPressAccepted) mMouse.MouseUp();
        mPressAccepted = false;
        return true;
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        const bool alt = e->modifiers() & Qt::AltModifier;
        // One wheel notch is 120 units, so 240 gives 2. The division rounds to whole steps; a
        // small touchpad delta such as 30 becomes 0.
        QPoint units = e->angleDelta() / 120;
        // The platform turns a vertical wheel with Alt into a horizontal
        // one; the posing rules make that swap themselves.
        if (alt) units = units.transposed();
        mMouse.MouseWheel(units.x(), units.y(), alt);
        return true;
    }
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        // Qt delivers no drop to a widget that did not accept the drag, so a drag with neither
        // text nor files ends here.
        if (e->mimeData()->hasText() || e->mimeData()->hasUrls()) e->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const QMimeData* m = e->mimeData();
        QString text;
        // Files come first, since a dragged file often carries its path as text too. Only the
        // first one is read; value(0) gives an empty URL for an empty list, which is not a local
        // file. A web link falls through to its text.
        if (m->hasUrls() && m->urls().value(0).isLocalFile()) text = editing::DroppedFileText(m->urls().value(0).toLocalFile());
        else if (m->hasText()) text = m->text();
        mMouse.DropText(text);
        e->acceptProposedAction();
        return true;
    }
    default: return false;
    }
}

}  // namespace robotview
