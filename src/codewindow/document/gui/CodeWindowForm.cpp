// The form of the code window: toolbar strip, navigation row, the three
// splitters with their panes, the status row and the hidden hex view.
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>

#include <algorithm>

#include "app/core/MenuTable.h"
#include "app/widgets/StatusLine.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/StatusPictures.h"
#include "codewindow/editing/gui/LabelListView.h"
#include "codewindow/editing/gui/SearchBox.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/robotview/gui/RobotViewPane.h"

#include "codewindow/document/CodeWindowTexts.h"
#include "codewindow/document/DocumentNaming.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "platform/Localization.h"
#include "platform/SpecialFolders.h"

namespace {
constexpr int kFormWidth = 780;
constexpr int kFormHeight = 640;
constexpr int kPanesTop = 80;
constexpr int kStatusHeight = 20;
// The right-hand tool group (zero point, music, commands) follows the right
// edge; the window is never so narrow that it slides over the build and
// play buttons, whose group ends with the play settings at 536.
constexpr int kRightGroupLeft = 648;
constexpr int kLeftGroupRight = 536;
constexpr int kGroupGap = 12;
constexpr int kMinimumWidth = kFormWidth - (kRightGroupLeft - kLeftGroupRight - kGroupGap);
// Low enough for the free area below the palette at twice the scale on a
// 1600 x 1000 screen, 354 high inside the frame; the label list gives way
// to the robot view.
constexpr int kMinimumHeight = 350;

MyPicBtnClass* pictureButton(QWidget* parent, const char* picture, const QString& tip, int x, int y, int size) {
    QString name = QString::fromLatin1(picture);
    name.chop(4);  // the resource loader adds the ".bmp"
    return MakePicBtn(parent, name, QRect(x, y, size, size), tip);
}

// A caption that runs a command when it is clicked.
class PressableCaption : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> pressed;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && pressed) pressed();
        else QLabel::mousePressEvent(e);
    }
};

QLabel* boldLabel(QWidget* parent, const QString& text, int points, Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(points);
    l->setFont(f);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}
}  // namespace

void CodeWindow::buildForm() {
    using namespace CodeWindowText;
    setWindowTitle(QStringLiteral("Untitled[*]"));
    resize(kFormWidth, kFormHeight);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setMaximumSize(32000, 32000);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    central->setPalette(pal);
    setCentralWidget(central);

    // Toolbar strip and navigation row: fixed places, a few follow the right edge.
    mToolStrip = new QWidget(central);
    auto menuText = [](const char* name, const char*) { return MenuLocalizeModule::PlainText(QLatin1String(name)); };
    SaveCnv = pictureButton(mToolStrip, "SaveFilebtn.bmp", menuText("kMenu_FileSave", "Save"), 9, 7, 32);
    UndoCnv = pictureButton(mToolStrip, "UndoGreenBtn.bmp", menuText("kMenu_EditUndo", "Undo"), 67, 7, 32);
    UndoCnv->SetEnable(false);
    CutCnv = pictureButton(mToolStrip, "CutBtn.bmp", menuText("kMenu_EditCut", "Cut"), 105, 7, 32);
    CopyCnv = pictureButton(mToolStrip, "CopyBtn.bmp", menuText("kMenu_EditCopy", "Copy"), 140, 7, 32);
    PasteCnv = pictureButton(mToolStrip, "PasteBtn.bmp", menuText("kMenu_EditPaste", "Paste"), 175, 7, 32);
    CheckCodeBB = pictureButton(mToolStrip, "prefs-DebuggerBtn.bmp", kソースコードのチェックを行います(), 286, 7, 32);
    CompileBB = pictureButton(mToolStrip, "BuildAppBtn.bmp", kオブジェクトコードファイルを作成します(), 326, 7, 32);
    CompileTransferBB = pictureButton(mToolStrip, "TransObjBtn.bmp", kオブジェクトの作成と転送(), 366, 7, 32);
    SrcPlayCV = pictureButton(mToolStrip, "RunAppSimBtn.bmp", kPlayerStartSource(), 450, 7, 32);
    SrcStopCV = pictureButton(mToolStrip, "Kill-small.bmp", kPlayerStopSource(), 494, 16, 16);
    // The help tag is the simulation panel's own title.
    const QString panelTitle = platform::Localization::text(QStringLiteral("SrcPlayerDefaultWindow.kSimulationDefaultValue"),
                                                            QStringLiteral("Simulation Default Value"));
    PlaySetCV = pictureButton(mToolStrip, "BuildSettings-small.bmp", panelTitle, 520, 16, 16);
    ZeroBtn = pictureButton(mToolStrip, "zeroBtn2.bmp", KV7_TEXT("CodeWindow.kSetZeroPoint", "Set Zero Point..."),
                            kRightGroupLeft, 7, 32);
    MusicEditorBB = pictureButton(mToolStrip, "NotePlayerBtn.bmp", kミュージックデータ編集(), 699, 7, 32);
    ReferencesBB = pictureButton(mToolStrip, "LanguageReferenceBtn.bmp", kコマンドリストを表示(), 739, 7, 32);

    CodeType = new QComboBox(mToolStrip);
    CodeType->addItems({kソースコード(), kオブジェクトコード()});
    CodeType->setGeometry(2, 52, 135, 20);
    GoBackCnv = pictureButton(mToolStrip, "GoBack-smallb.bmp", kGoBack(), 175, 54, 16);
    GoForwardCnv = pictureButton(mToolStrip, "GoForward-smalls.bmp", kGoForward(), 200, 54, 16);
    GoBackCnv->SetEnable(false);
    GoForwardCnv->SetEnable(false);
    FindCnv = pictureButton(mToolStrip, "Search-small.bmp", k検索置換を行います(), 235, 54, 16);
    DataEF = new editing::SourceEditor;
    SearchBox = new editing::SearchBox(DataEF, mToolStrip);
    SearchBox->setGeometry(257, 51, 140, 20);
    SearchBox->setToolTip(kこのソースコード内のワードについて検索を行います());
    FindClearCnv =
        pictureButton(mToolStrip, "Delete-small.bmp", KV7_TEXT("CodeWindow.kClearSearch", "Clear"), 402, 54, 16);
    FindClearCnv->SetEnable(false);  // nothing to clear until a word is typed
    CommentCnv = pictureButton(mToolStrip, "Comment-small.bmp", k非実行文に置換する(), 440, 54, 16);
    UncommentCnv = pictureButton(mToolStrip, "Uncomment-small.bmp", k実行文に戻す(), 440, 54, 16);
    CommentCnv->hide();
    UncommentCnv->hide();
    auto* caption = new PressableCaption(kCap_Comment(), mToolStrip);
    caption->pressed = [this] { DataEF->commentUncomment(); };  // as the button beside it does
    caption->setCursor(Qt::PointingHandCursor);
    QFont captionFont = caption->font();
    captionFont.setPointSize(10);
    caption->setFont(captionFont);
    CommentST = caption;
    // Room for the longer of its two words, whichever it shows first.
    const QFontMetrics captionMetrics(captionFont);
    const int captionWidth = std::max({77, captionMetrics.horizontalAdvance(kCap_Comment()) + 4,
                                       captionMetrics.horizontalAdvance(kCap_Uncomment()) + 4});
    CommentST->setGeometry(461, 55, captionWidth, std::max(16, captionMetrics.height()));
    CommentST->hide();

    // Panes: label list and robot frame on the left, editor and result list on the right.
    mPanes = new QWidget(central);
    WindowSplitter2 = new QSplitter(Qt::Horizontal, mPanes);
    WindowSplitter3 = new QSplitter(Qt::Vertical);
    WindowSplitter1 = new QSplitter(Qt::Vertical);
    for (QSplitter* s : {WindowSplitter1, WindowSplitter2, WindowSplitter3}) {
        s->setChildrenCollapsible(false);
        s->setHandleWidth(s == WindowSplitter2 ? 6 : 5);
        s->setOpaqueResize(true);  // live resizing while dragging
    }
    MarkerLB = new editing::LabelListView(DataEF);
    MarkerLB->setMinimumHeight(kSplitterMinimum);
    MarkerLB->setMinimumWidth(kSplitterMinimum);
    SpaceFrame = new QFrame;
    SpaceFrame->setFrameShape(QFrame::Box);
    SpaceFrame->setAutoFillBackground(true);
    QPalette fp = SpaceFrame->palette();
    fp.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE6));
    fp.setColor(QPalette::WindowText, QColor(0x4C, 0x4C, 0x4C));
    SpaceFrame->setPalette(fp);
    SpaceFrame->setMinimumHeight(kSplitterMinimum);
    WindowSplitter3->addWidget(MarkerLB);
    WindowSplitter3->addWidget(SpaceFrame);
    WindowSplitter3->setSizes({350, 180});
    WindowSplitter3->setStretchFactor(0, 1);
    WindowSplitter3->setStretchFactor(1, 0);
    RobotPane = new robotview::RobotViewPane(SpaceFrame, DataEF, ZeroBtn);
    RobotPane->attachPlayButtons(SrcPlayCV, SrcStopCV);
    connect(RobotPane, &robotview::RobotViewPane::roboTypeChanged, this, [this](int type) {
        mRoboType = type;
        DataEF->setRoboType(type);
    });

    DataEF->setLineWrapMode(QPlainTextEdit::NoWrap);
    DataEF->setTabChangesFocus(false);
    DataEF->setMinimumHeight(kSplitterMinimum);
    DataEF->setMinimumWidth(kSplitterMinimum);
    InfoLB = new QListWidget;
    InfoLB->setMinimumHeight(kSplitterMinimum);
    InfoLB->setToolTip(KV7_TEXT("CodeWindow.kInfoHelp", "Double-Click, in order to show the line..."));
    InfoLB->setIconSize(QSize(16, 16));
    // Ten thousand search hits are laid out a batch at a time between other
    // events, instead of in one pass that holds up the keys typed next.
    InfoLB->setLayoutMode(QListView::Batched);
    InfoLB->setBatchSize(200);
    QFont small = InfoLB->font();
    small.setPointSize(11);
    InfoLB->setFont(small);
    WindowSplitter1->addWidget(DataEF);
    WindowSplitter1->addWidget(InfoLB);
    WindowSplitter1->setSizes({450, 79});
    WindowSplitter1->setStretchFactor(0, 1);
    WindowSplitter1->setStretchFactor(1, 0);

    WindowSplitter2->addWidget(WindowSplitter3);
    WindowSplitter2->addWidget(WindowSplitter1);
    WindowSplitter2->setSizes({160, 610});
    WindowSplitter2->setStretchFactor(0, 0);
    WindowSplitter2->setStretchFactor(1, 1);
    WindowSplitter3->setMinimumWidth(kSplitterMinimum);
    WindowSplitter1->setMinimumWidth(kSplitterMinimum);

    // The hex view lies over the panes and is shown in their place.
    ObjEF = new QPlainTextEdit(mPanes);
    ObjEF->setReadOnly(true);
    ObjEF->setLineWrapMode(QPlainTextEdit::NoWrap);
    ObjEF->hide();

    // Status row.
    mStatusStrip = new QWidget(central);
    ObjSizeST = boldLabel(mStatusStrip, DocumentNaming::ObjectSizeText(0), 11);
    ObjSizeST->hide();
    MsgST = new StatusLine(mStatusStrip);
    MsgST->setFont(ObjSizeST->font());
    MsgST->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    RobotPane->showMessage = [this](const QString& text) { MsgST->setStatus(text); };
    StopCV = new QLabel(mStatusStrip);
    StopNumST = boldLabel(mStatusStrip, QString(), 11);
    CautionCV = new QLabel(mStatusStrip);
    CautionNumST = boldLabel(mStatusStrip, QString(), 11);
    FindResNumST = boldLabel(mStatusStrip, QString(), 11, Qt::AlignRight);
    if (dazaRorirUtil::gScopeStop.isNull()) dazaRorirUtil::InitPicture();
    StopCV->setPixmap(QPixmap::fromImage(dazaRorirUtil::gScopeStop));
    CautionCV->setPixmap(QPixmap::fromImage(dazaRorirUtil::gScopeCaution));
    for (QWidget* w : std::initializer_list<QWidget*>{StopCV, StopNumST, CautionCV, CautionNumST, FindResNumST}) w->hide();
    // The menu bar refreshes from the window's state at once, so it comes last.
    MenuBar1 = new KV7MenuBar(this, this);
    setMenuBar(MenuBar1);
    // The form's size is the content's; the window's own menu bar comes on top.
    resize(kFormWidth, kFormHeight + MenuBar1->sizeHint().height());
    layoutStrips();
}

void CodeWindow::layoutStrips() {
    QWidget* c = centralWidget();
    if (!c || !mToolStrip) return;
    const int w = c->width();
    const int h = c->height();
    mToolStrip->setGeometry(0, 0, w, kPanesTop);
    // Buttons held to the right edge keep their distance to it.
    const int dx = w - kFormWidth;
    ZeroBtn->move(kRightGroupLeft + dx, 7);
    MusicEditorBB->move(699 + dx, 7);
    ReferencesBB->move(739 + dx, 7);
    mPanes->setGeometry(0, kPanesTop, w, qMax(0, h - kPanesTop - kStatusHeight));
    WindowSplitter2->setGeometry(0, 0, mPanes->width(), mPanes->height());
    ObjEF->setGeometry(0, 0, mPanes->width(), mPanes->height());
    mStatusStrip->setGeometry(0, h - kStatusHeight, w, kStatusHeight);
    ObjSizeST->setGeometry(3, 1, 160, 18);
    const int msgLeft = 175;
    // The counters sit at the right end of the message line: stop icon, error
    // count, caution icon, caution count; the hit count takes the same place.
    const int right = qMax(msgLeft, w - 20);
    StopNumST->setGeometry(right - 88, 1, 88, 18);
    StopCV->setGeometry(StopNumST->x() - 20, 2, 16, 16);
    CautionNumST->setGeometry(right - 36, 1, 36, 18);
    CautionCV->setGeometry(CautionNumST->x() - 20, 2, 16, 16);
    FindResNumST->setGeometry(right - 109, 1, 109, 18);
    // The message ends where the counters shown begin: a longer one ends in
    // "..." and its help tag holds it whole.
    int msgRight = right;
    if (!StopCV->isHidden()) msgRight = qMin(msgRight, StopCV->x() - 4);
    if (!FindResNumST->isHidden()) msgRight = qMin(msgRight, FindResNumST->x() - 4);
    MsgST->setGeometry(msgLeft, 1, qMax(0, msgRight - msgLeft), 18);
    if (!mPaneSizesSet && mPanes->height() > 0) {
        // The form's pane sizes, applied once the panes have their real size:
        // label list over a 180-pixel robot frame, editor over a 79-pixel list.
        mPaneSizesSet = true;
        const int ph = mPanes->height();
        WindowSplitter2->setSizes({160, qMax(kSplitterMinimum, mPanes->width() - 166)});
        WindowSplitter3->setSizes({qMax(kSplitterMinimum, ph - 185), 180});
        WindowSplitter1->setSizes({qMax(kSplitterMinimum, ph - 84), 79});
    }
}
