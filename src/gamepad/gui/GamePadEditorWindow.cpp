// The editor's window as a whole: its form, the device and element list
// with the live refresh, the file controls, saving and the close prompt.
// The rule half is in GamePadEditorRules.cpp.
#include "gamepad/gui/GamePadEditorWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "app/core/dazaRorirUtil.h"
#include "app/widgets/EditMenuFields.h"
#include "gamepad/GameInput.h"
#include "gamepad/rbPadMgrClass.h"
#include "gamepad/rbPadModule.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

namespace gamepad {

namespace {

constexpr int kRefreshMs = 25;
constexpr int kFormWidth = 640;
constexpr int kFormHeight = 480;
// The rule list above the rule's group keeps a few rows; narrower than the
// form, the file field would slide over the Save button.
constexpr int kLeastFormHeight = 300;

// Qt clears this guarded pointer when the window is destroyed, so after a close it reads as null
// instead of a stale address, and the next Instance() builds a new window.
QPointer<GamePadEditorWindow>& theWindow() {
    static QPointer<GamePadEditorWindow> w;
    return w;
}

// The refresh stands still while an element name is edited, so the row
// being typed into is not redrawn under the user.
class PausingDelegate : public QStyledItemDelegate {
public:
    // The timer is borrowed, not owned, and must exist already: buildLeft passes Timer1, which the
    // constructor therefore creates first.
    PausingDelegate(QTimer* timer, QObject* parent) : QStyledItemDelegate(parent), mTimer(timer) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        mTimer->stop();
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // The view destroys the editor whether the edit was committed or cancelled, so the refresh
    // resumes in both cases.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        QStyledItemDelegate::destroyEditor(editor, index);
        mTimer->start();
    }

private:
    QTimer* mTimer;
};

QTableWidgetItem* cell(const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    // Built up from nothing instead of from the item's own flags, because a new table item is
    // editable by default. Only the name column asks for editing.
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (editable) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

QString kGP_ElementName() { return KV7_TEXT("GamePadEditorWindow.kGP_ElementName", "Element Name"); }

void message(const QString& text, const QString& explanation = QString()) {
    dazaRorirUtil::MsgDlg(1, QString(), QString(), QString(), text, explanation, QString());
}

}  // namespace

QString GamePadEditorWindow::kSave() { return KV7_TEXT("GamePadEditorWindow.kSave", "Save"); }
QString GamePadEditorWindow::kGP_Value() { return KV7_TEXT("GamePadEditorWindow.kGP_Value", "Value"); }
QString GamePadEditorWindow::kNeedSave() { return KV7_TEXT("GamePadEditorWindow.kNeedSave", "Need save..."); }

// An editor that is already open is returned as it stands, neither raised nor reloaded.
GamePadEditorWindow* GamePadEditorWindow::Instance() {
    if (!theWindow()) {
        theWindow() = new GamePadEditorWindow;
        theWindow()->show();
    }
    return theWindow();
}

GamePadEditorWindow* GamePadEditorWindow::Current() { return theWindow(); }

// The order of steps matters. The menu bar's height places the content, Timer1 must exist before
// buildLeft hands it to the delegate, and both build steps must be done before layoutAnchored and
// LoadDevices, which touch widgets of the left and the right half.
GamePadEditorWindow::GamePadEditorWindow() : QWidget(nullptr, Qt::Window) {
    // Closing the window deletes it, so a caller must not keep the address from Instance() past a
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(KV7_TEXT("GamePadEditorWindow.kTitle", "Game Pad Editor[*]"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mMenuBar = new KV7MenuBar(this, this);
    const int bar = mMenuBar->sizeHint().height();
    mContent = new QWidget(this);
    mContent->setGeometry(0, bar, kFormWidth, kFormHeight);
    setMinimumSize(kFormWidth, kLeastFormHeight + bar);
    resize(kFormWidth, kFormHeight + bar);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kRefreshMs);
    connect(Timer1, &QTimer::timeout, this, &GamePadEditorWindow::Timer1_Action);

    buildLeft(mContent);
    buildRules(mContent);
    layoutAnchored();

    // Opening: the shared devices, the first one chosen.
    if (!rbPadModule::gGIM) rbPadModule::gGIM = GameInputManager::Create();
    LoadDevices();
    PadLB_Change();
    // Started last, so the first tick finds the widgets, the device and the rule list in place.
    Timer1->start();
}

void GamePadEditorWindow::buildLeft(QWidget* c) {
    LabelST0 = new QLabel(rbPadModule::kGP_InputDevice(), c);
    LabelST0->setGeometry(8, 10, 96, 22);
    LabelST0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = LabelST0->font();
    bold.setBold(true);
    LabelST0->setFont(bold);
    DevicePop = new QComboBox(c);
    DevicePop->setGeometry(106, 9, 164, 24);
    connect(DevicePop, &QComboBox::currentIndexChanged, this, &GamePadEditorWindow::DevicePop_Change);

    ElementLB = new QTableWidget(0, 3, c);
    ElementLB->setHorizontalHeaderLabels({QStringLiteral("#"), kGP_ElementName(), kGP_Value()});
    ElementLB->verticalHeader()->hide();
    ElementLB->setSelectionBehavior(QAbstractItemView::SelectRows);
    ElementLB->setSelectionMode(QAbstractItemView::SingleSelection);
    ElementLB->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    ElementLB->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    // The outer columns keep 35 and 60 pixels; the name column takes what remains of the table's
    // width.
    ElementLB->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ElementLB->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    ElementLB->setColumnWidth(0, 35);
    ElementLB->setColumnWidth(2, 60);
    ElementLB->verticalHeader()->setDefaultSectionSize(20);
    ElementLB->setItemDelegate(new PausingDelegate(Timer1, ElementLB));
    connect(ElementLB, &QTableWidget::itemSelectionChanged, this, &GamePadEditorWindow::ElementLB_Change);

    auto* line = new QFrame(c);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    mSeparator = line;
}

void GamePadEditorWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutAnchored();
}

// Places the children by hand from the window's size; there is no Qt layout. Widgets on the right
// keep their distance to the right edge, the rule group and the test line theirs to the bottom,
// and both lists absorb the change in height. With a content height of 480 the rule list runs from
// 40 to 285 and the group starts at 298; at the least height of 300 the list still has 65 pixels,
// from 40 to 105, above the group at 118.
void GamePadEditorWindow::layoutAnchored() {
    // Covers a resize event that comes before the content widget exists. The constructor's own
    // resize() does no harm while the children are still missing, as Qt holds back the event of a
    // hidden widget until it is shown.
    if (!mContent) return;
    const int bar = mMenuBar->sizeHint().height();
    mMenuBar->setGeometry(0, 0, width(), bar);
    mContent->setGeometry(0, bar, width(), qMax(0, height() - bar));
    const int w = mContent->width(), h = mContent->height();
    ElementLB->setGeometry(10, 40, 260, qMax(20, h - 50));
    mSeparator->setGeometry(284, 8, 4, qMax(8, h - 16));
    FileEF->setGeometry(w - 182, 10, 150, 22);
    LoadPM->setGeometry(w - 28, 11, 20, 20);
    PadLB->setGeometry(300, 40, qMax(20, w - 317), qMax(20, h - 235));
    PadGB->setGeometry(300, h - 182, qMax(20, w - 320), 150);
    StaticText6->move(302, h - 23);
    ResCB->setGeometry(341, h - 25, qMax(20, w - 361), 20);
}

void GamePadEditorWindow::LoadDevices() {
    const QStringList names = SharedDeviceNames();
    // Clearing and filling the box would emit index changes and run DevicePop_Change on a
    // half-filled list. With the signals blocked, it runs exactly once, by the direct call at the
    // end, which also covers an empty list, where the index is -1.
    const bool blocked = DevicePop->blockSignals(true);
    DevicePop->clear();
    DevicePop->addItems(names);
    DevicePop->setCurrentIndex(names.isEmpty() ? -1 : 0);
    DevicePop->blockSignals(blocked);
    DevicePop_Change();
}

// Rebuilds everything that depends on the device: the element rows, the list of its setting files
// and whether the test line can be used. With no device the table and the file list end up empty
// and the test box is off.
void GamePadEditorWindow::DevicePop_Change() {
    ElementLB->setRowCount(0);
    mDevice = SharedDeviceAt(DevicePop->currentIndex());
    const auto elements = mDevice ? mDevice->Elements() : QList<std::shared_ptr<GameInputElement>>();
    ElementLB->setRowCount(int(elements.size()));
    for (int i = 0; i < elements.size(); ++i) {
        // The row number equals the element's index in the device's list. Timer1_Action relies on
        // this to put values in the right row, and saving writes the labels in the same order.
        ElementLB->setItem(i, 0, cell(QString::number(i), false));
        ElementLB->setItem(i, 1, cell(elements.at(i)->Name(), true));
        ElementLB->setItem(i, 2, cell(QStringLiteral("0"), false));
    }
    if (!elements.isEmpty()) ElementLB->selectRow(0);
    // Called directly because with no elements nothing gets selected, and the Add button must
    // still be brought in line.
    ElementLB_Change();

    LoadPM->clear();
    if (mDevice) {
        const QString folder = rbPadModule::GetSaveFolderForGamePad(kProductFolder, mDevice->Name());
        // The item shows the file's name and carries the full path as its data, which
        // LoadPM_Change hands to LoadGamePadSet.
        for (const QString& item : SettingFolderItems(folder)) LoadPM->addItem(item, QDir(folder).filePath(item));
    }
    // Qt selects the first item added to an empty combo box; going back to -1 keeps the box from
    // showing a setting that was not loaded.
    LoadPM->setCurrentIndex(-1);
    ResCB->setEnabled(mDevice != nullptr);
}

void GamePadEditorWindow::ElementLB_Change() { AddBB->setEnabled(!ElementLB->selectedItems().isEmpty()); }

// One refresh tick, every 25 ms: the live values, then the test line if a mapping is under test,
// then the Save button.
void GamePadEditorWindow::Timer1_Action() {
    if (mDevice) {
        const auto elements = mDevice->Elements();
        // Bounded by both counts, so a device whose element list differs in length from the table
        // cannot lead past the end of either.
        for (int i = 0; i < elements.size() && i < ElementLB->rowCount(); ++i) {
            const QString text = QString::number(elements.at(i)->Value());
            QTableWidgetItem* item = ElementLB->item(i, 2);
            // Cells are written only when the text differs, which spares the table a repaint on
            // each tick for elements at rest.
            if (item && item->text() != text) item->setText(text);
        }
    }
    if (mRPM) {
        // One line, cut at the box's edge: only what can be read is evaluated.
        const QFontMetrics metrics(ResCB->font());
        QStyleOptionButton option;
        option.initFrom(ResCB);
        // The left edge of the contents area is where the caption starts after the check mark. For
        // example, a box 279 wide whose contents start at 20 leaves 259 pixels for the text.
        const int indicator = ResCB->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, ResCB).left();
        const int room = std::max(0, ResCB->width() - indicator);
        const QString line =
            TestCaption(*mRPM, [&](const QString& text) { return metrics.horizontalAdvance(text) <= room; });
        ResCB->setText(metrics.horizontalAdvance(line) <= room ? line : metrics.elidedText(line, Qt::ElideRight, room));
    }
    // Polled here instead of in each handler that edits a rule or the name, so the button and the
    // menu's Save follow any such change within one tick.
    mSaveEnable = mState.SaveEnable(int(mRules.rows.size()), FileEF->text());
    if (SavePB->isEnabled() != mSaveEnable) SavePB->setEnabled(mSaveEnable);
}

void GamePadEditorWindow::LoadPM_Change() {
    // An index of -1 means nothing is chosen, as after DevicePop_Change resets the box; there is
    // no path to load then.
    if (LoadPM->currentIndex() < 0) return;
    LoadGamePadSet(LoadPM->currentData().toString());
}

void GamePadEditorWindow::FileEF_TextChange() {
    mState.FileTextChanged(FileEF->text());
    setModifiedMark();
}

void GamePadEditorWindow::setModifiedMark() { setWindowModified(mState.mModified); }

bool GamePadEditorWindow::checkSaveName() {
    if (rbPadModule::IsUsableSettingName(FileEF->text())) return true;
    message(KV7_TEXT("GamePadEditorWindow.kBadName", "The setting was not saved: its name is empty, starts with \".\" or holds \"/\"."),
            KV7_TEXT("GamePadEditorWindow.kBadNameHint", "Type another name and save again."));
    return false;
}

// Checks the name and the device, collects labels and rules into a model and writes it. It returns
// false on each path where the file was not written, and the close and quit questions rely on that
// to keep the changes open.
bool GamePadEditorWindow::SaveGamePadSetting() {
    if (!checkSaveName()) return false;
    if (!mDevice) {
        message(KV7_TEXT("GamePadEditorWindow.kNoDevice", "The setting was not saved: no game pad is chosen."));
        return false;
    }
    // The refresh rests while the table is read and the file written, which may put a question to
    // the user. Each return below this point has to start it again.
    Timer1->stop();
    const QString path = rbPadModule::GetSaveFileForGamePad(kProductFolder, mDevice->Name(), FileEF->text());
    QString error;
    bool saved = false;
    if (path.isEmpty()) {
        error = KV7_TEXT("GamePadEditorWindow.kNoDocuments", "There is no Documents folder to keep the setting in.");
    } else {
        PadSettingModel model;
        model.deviceName = mDevice->Name();
        for (int i = 0; i < ElementLB->rowCount(); ++i)
            model.elementLabels << (ElementLB->item(i, 1) ? ElementLB->item(i, 1)->text() : QString());
        model.rules = mRules.rows;
        // A setting another program changed since it was loaded is not
        // written over unasked; Keep the File leaves the editor unsaved.
        const platform::SaveOutcome outcome = platform::SaveDocument(mDisk, path, WritePadSetting(model), &error);
        if (outcome == platform::SaveOutcome::Kept) {
            Timer1->start();
            return false;
        }
        saved = outcome == platform::SaveOutcome::Saved;
    }
    if (saved) {
        // Only a completed write clears the unsaved state. After a failure the editor stays marked
        // as changed, so closing asks again.
        mState.Clean(path);
        setModifiedMark();
        // Set at once instead of waiting for the next tick, so the menu does not offer Save in
        // between.
        mSaveEnable = false;
        SavePB->setEnabled(false);
    }
    Timer1->start();
    if (!saved)
        message(KV7_TEXT("GamePadEditorWindow.kSaveFailed", "The setting could not be saved."), error);
    return saved;
}

// Replaces labels and rules with those of the file. A missing or unreadable file returns before
// anything is changed; a damaged one is loaded as far as it reads, and the problem is shown last,
// when the window already holds the result.
void GamePadEditorWindow::LoadGamePadSet(const QString& file) {
    if (!QFileInfo::exists(file)) {
        platform::Beep();
        return;
    }
    const platform::UserFileRead bytes = ReadPadSettingFile(file);
    if (!bytes.ok()) {
        message(bytes.error);
        return;
    }
    // The bytes as read are kept so that a later save can tell whether the file on disk was
    // changed meanwhile.
    mDisk.remember(file, bytes.bytes);
    const PadEditorRead read = ReadPadSettingForEditor(bytes.bytes, ElementLB->rowCount());
    // Labels without a matching row are skipped.
    for (int i = 0; i < read.labels.size(); ++i)
        if (QTableWidgetItem* item = ElementLB->item(i, 1)) item->setText(read.labels.at(i));
    mRules.rows = read.rules;
    mRules.selected = -1;
    showRules();
    mState.mFile = file;
    // Switching the device would make DevicePop_Change refill the table and drop the labels just
    // loaded, so the choice is locked.
    DevicePop->setEnabled(false);
    FileEF->setEnabled(true);
    FileEF->setText(QFileInfo(file).fileName().remove(QStringLiteral(".txt")));
    // Must follow the change of the name field: FileEF_TextChange can mark the editor as modified,
    // and a freshly loaded setting counts as unchanged.
    mState.Clean(file);
    setModifiedMark();
    ShowLoadProblem(file, read.problem);
}

void GamePadEditorWindow::ShowLoadProblem(const QString& file, const QString& problem) {
    if (problem.isEmpty()) return;
    message(KV7_TEXT("GamePadEditorWindow.kDamagedFile",
                     "The setting file %1 does not read cleanly; what could be read was read, and the file "
                     "stays as it is until you save it.")
                .arg(QDir::toNativeSeparators(file)),
            problem);
}

namespace {
// 0 Cancel, 1 Yes (save), 2 No.
int AskSaveIt() {
    platform::Beep();
    return dazaRorirUtil::MsgDlg(1, KV7_TEXT("GamePadEditorWindow.kYes", "Yes"), KV7_TEXT("GamePadEditorWindow.kCancel", "Cancel"),
                                 KV7_TEXT("GamePadEditorWindow.kNo", "No"), QStringLiteral("Save it ?"), QString(), QString());
}
}  // namespace

// Yes closes only if the save succeeded, No closes and drops the changes, Cancel keeps the window.
// Nothing is asked without changes or once the quit question was answered.
bool GamePadEditorWindow::Event_CancelClose() {
    if (!mState.mDirty || mQuitAnswered) return false;
    const int answer = AskSaveIt();
    if (answer == 1) return !SaveGamePadSetting();  // a refused or failed save keeps the changes open
    return answer == 0;
}

// Only asks and reports; saving waits for ApplyQuitAnswer, so a Cancel given elsewhere during the
// quit leaves the file untouched.
dazaRorirUtil::QuitQuestion::Answer GamePadEditorWindow::AskBeforeQuit() {
    if (!mState.mDirty || mQuitAnswered) return Answer::Nothing;
    const int answer = AskSaveIt();
    return answer == 1 ? Answer::Save : answer == 2 ? Answer::DontSave : Answer::Cancel;
}

bool GamePadEditorWindow::ApplyQuitAnswer(Answer answer) {
    if (answer == Answer::Cancel) return false;
    if (answer == Answer::Save && !SaveGamePadSetting()) return false;
    // Set for Don't Save too: the state is still dirty then, and without the flag closeEvent would
    // ask a second time. QuitStopped clears it if the quit does not go through.
    mQuitAnswered = true;
    return true;
}

void GamePadEditorWindow::closeEvent(QCloseEvent* event) {
    bool keep = false;
    try {
        keep = Event_CancelClose();
    } catch (...) {
        keep = false;
    }
    if (keep) {
        event->ignore();
        return;
    }
    Timer1->stop();
    // The mapping under test is let go before the shared device manager. The manager is made anew
    // by the next editor or mapping that finds it missing.
    mRPM.reset();
    rbPadModule::gGIM.reset();
    event->accept();
}

bool GamePadEditorWindow::menuAction(const QString& name, int) {
    if (name == QLatin1String("FileSave")) {
        SaveGamePadSetting();
        return true;
    }
    if (name == QLatin1String("FileClose")) {
        close();  // asks about unsaved changes first
        return true;
    }
    // Other names go to the shared field editing commands, whose result tells whether the action
    // was handled.
    return FieldEditAction(this, name);
}

void GamePadEditorWindow::enableMenuItems(QSet<QString>& enabled) {
    enabled << QStringLiteral("FileClose");
    // Uses the flag from the last tick, so menu and button agree.
    if (mSaveEnable) enabled << QStringLiteral("FileSave");
    FieldEditItems(this, enabled);
}

}  // namespace gamepad
