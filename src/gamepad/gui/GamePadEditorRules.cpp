// The editor's rule half: the rule list, the fields of the selected rule,
// Set, Add, Del, the number modes and the test line. What they do to the
// rules is PadRuleList's; this file moves texts between it and the controls.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QValidator>

#include "app/core/dazaRorirUtil.h"
#include "gamepad/GameInput.h"
#include "gamepad/gui/GamePadEditorWindow.h"
#include "gamepad/rbPadMgrClass.h"
#include "gamepad/rbPadModule.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

namespace gamepad {

namespace {

QString kGP_ElementNumber() { return KV7_TEXT("GamePadEditorWindow.kGP_ElementNumber", "Element #"); }
QString kGP_Receive() { return KV7_TEXT("GamePadEditorWindow.kGP_Receive", "Receive"); }
QString kGP_Number() { return KV7_TEXT("GamePadEditorWindow.kGP_Number", "Num"); }
QString kGP_Set() { return KV7_TEXT("GamePadEditorWindow.kGP_Set", "Set"); }
QString kGP_FixedValue() { return KV7_TEXT("GamePadEditorWindow.kGP_FixedValue", "Fixed"); }
QString kGP_Directly() { return KV7_TEXT("GamePadEditorWindow.kGP_Directly", "Directly"); }
QString kGP_Directly8() { return KV7_TEXT("GamePadEditorWindow.kGP_Directly8", "Directly (8bit)"); }

// The receive presets: the four kinds of name a mapping tells apart.
QStringList variablePresets() {
    // Gives 30 entries in all: "1" to "9", six ETX byte names, eight RC input names and "AD(0)" to
    // "AD(6)". The field is editable, so other names can still be typed.
    QStringList p;
    for (int i = 1; i <= 9; ++i) p << QString::number(i);
    for (char c = 'A'; c <= 'F'; ++c) p << rbPadModule::EtxByteName(c);
    for (int i = 0; i <= 7; ++i) p << rbPadModule::RcinName(i);
    for (int i = 0; i <= 6; ++i) p << QStringLiteral("AD(%1)").arg(i);
    return p;
}

QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(left, top, width, 22);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QComboBox* editableCombo(QWidget* parent, const QStringList& items, const QString& text) {
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    // A text typed by the user is used as it is but does not join the presets.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setCurrentText(text);
    return c;
}

void setComboText(QComboBox* c, const QString& text) {
    c->setCurrentText(text);
    if (c->lineEdit()) c->lineEdit()->setText(text);
}

// Refuses the keystroke that would take a number in the result field past
// 32 bits.
class ResultValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override { return ResultFitsField(input) ? Acceptable : Invalid; }
};

}  // namespace

// Builds the controls in the state of an empty rule list: nothing to delete, no fields to edit and
// no file name to type. PadLB_Change enables Del, the field group and the file name as rules
// appear and are selected. Signals are connected here once, so the handlers must cope with changes
// made by code as well as by the user.
void GamePadEditorWindow::buildRules(QWidget* c) {
    AddBB = new QToolButton(c);
    AddBB->setText(QStringLiteral("+"));
    AddBB->setToolTip(KV7_TEXT("GamePadEditorWindow.kAddHelp", "Add..."));
    AddBB->setGeometry(300, 10, 40, 22);
    AddBB->setEnabled(false);
    DelBB = new QToolButton(c);
    DelBB->setText(QStringLiteral("-"));
    DelBB->setToolTip(KV7_TEXT("GamePadEditorWindow.kDeleteHelp", "Delete..."));
    DelBB->setGeometry(349, 10, 22, 22);
    DelBB->setEnabled(false);
    SavePB = new QPushButton(kSave(), c);
    SavePB->setGeometry(378, 9, 76, 24);
    SavePB->setEnabled(false);
    FileEF = new QLineEdit(QStringLiteral("0001"), c);
    FileEF->setEnabled(false);
    LoadPM = new QComboBox(c);
    connect(AddBB, &QToolButton::clicked, this, &GamePadEditorWindow::AddBB_Action);
    connect(DelBB, &QToolButton::clicked, this, &GamePadEditorWindow::DelBB_Action);
    connect(SavePB, &QPushButton::clicked, this, &GamePadEditorWindow::SaveGamePadSetting);
    // Connected after the first text: "0001" in a new window is no change.
    connect(FileEF, &QLineEdit::textChanged, this, &GamePadEditorWindow::FileEF_TextChange);
    // Unlike currentIndexChanged, activated comes only from a user's choice, so filling this
    // pop-up from code does not run the handler.
    connect(LoadPM, &QComboBox::activated, this, &GamePadEditorWindow::LoadPM_Change);

    PadLB = new QTreeWidget(c);
    PadLB->setColumnCount(5);
    PadLB->setHeaderLabels({kGP_ElementNumber(), kGP_Value(), kGP_Receive(), QStringLiteral("XOR"), kGP_Number()});
    PadLB->setRootIsDecorated(false);
    PadLB->setItemsExpandable(false);
    PadLB->setUniformRowHeights(true);
    PadLB->setSelectionMode(QAbstractItemView::SingleSelection);
    PadLB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PadLB->setDragEnabled(false);
    QHeaderView* header = PadLB->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // The first entry is only a placeholder: column 0 stretches over what the four fixed columns,
    // 220 pixels together, leave free.
    const int widths[] = {0, 70, 60, 45, 45};
    for (int i = 1; i < 5; ++i) {
        header->setSectionResizeMode(i, QHeaderView::Fixed);
        PadLB->setColumnWidth(i, widths[i]);
    }
    connect(PadLB, &QTreeWidget::itemSelectionChanged, this, [this] {
        // While showRules rebuilds the list, clearing it changes the selection too; without this
        // test that would overwrite mRules.selected before the row is selected again.
        if (mShowingRules) return;
        const auto selected = PadLB->selectedItems();
        // The list and mRules.rows have the same order, so the item's position is the rule's
        // index; -1 stands for no selection.
        mRules.selected = selected.isEmpty() ? -1 : PadLB->indexOfTopLevelItem(selected.first());
        PadLB_Change();
    });

    PadGB = new QGroupBox(c);
    PadGB->setEnabled(false);
    QWidget* g = PadGB;
    caption(g, KV7_TEXT("GamePadEditorWindow.kElementC", "Element:"), 8, 12, 70);
    PadST = new QLabel(QStringLiteral("0"), g);
    PadST->setGeometry(84, 12, 30, 22);
    NameEF = new QLineEdit(g);
    NameEF->setGeometry(118, 12, 190, 22);

    caption(g, KV7_TEXT("GamePadEditorWindow.kValueC", "Value:"), 8, 44, 70);
    ValEF = new QLineEdit(QStringLiteral("1"), g);
    ValEF->setGeometry(84, 44, 70, 22);
    RangST = new QLabel(QStringLiteral("<- ->"), g);
    RangST->setGeometry(156, 44, 44, 22);
    RangST->setAlignment(Qt::AlignCenter);
    RangST->setEnabled(false);
    RangCB = new QCheckBox(g);
    RangCB->setGeometry(202, 45, 22, 20);
    RangEF = new QLineEdit(g);
    RangEF->setGeometry(228, 44, 80, 22);
    RangEF->setEnabled(false);
    // Also fires when showFields changes the box from code, not only on a click.
    connect(RangCB, &QCheckBox::toggled, this, &GamePadEditorWindow::RangCB_Action);

    caption(g, KV7_TEXT("GamePadEditorWindow.kReceiveC", "Receive:"), 8, 76, 70);
    VarEF = editableCombo(g, variablePresets(), QStringLiteral("1"));
    VarEF->setGeometry(84, 75, 112, 24);
    caption(g, QStringLiteral("XOR:"), 198, 76, 38);
    FreeEF = editableCombo(g, {QStringLiteral("0"), QStringLiteral("255")}, QStringLiteral("0"));
    FreeEF->setGeometry(240, 75, 68, 24);

    BevelButton1 = new QToolButton(g);
    BevelButton1->setText(QStringLiteral("x"));
    BevelButton1->setGeometry(6, 110, 18, 18);
    caption(g, KV7_TEXT("GamePadEditorWindow.kResultC", "Result:"), 24, 108, 54);
    NumEF = new QLineEdit(QStringLiteral("1"), g);
    NumEF->setGeometry(84, 108, 60, 22);
    NumEF->setValidator(new ResultValidator(NumEF));
    DirectlyPM = new QComboBox(g);
    // The row number is used as the mode (fields() stores it, DirectlyPM_Change compares it with
    // kFixed), so the order of these items must match the mode constants.
    DirectlyPM->addItems({kGP_FixedValue(), kGP_Directly(), kGP_Directly8()});
    DirectlyPM->setGeometry(148, 107, 104, 24);
    SetPB = new QPushButton(kGP_Set(), g);
    SetPB->setGeometry(256, 106, 56, 26);
    SetPB->setDefault(true);
    connect(BevelButton1, &QToolButton::clicked, this, &GamePadEditorWindow::BevelButton1_Action);
    connect(DirectlyPM, &QComboBox::currentIndexChanged, this, &GamePadEditorWindow::DirectlyPM_Change);
    connect(SetPB, &QPushButton::clicked, this, &GamePadEditorWindow::SetPB_Action);
    // Return in any field of the group presses Set, its default button.
    for (QLineEdit* field : {NameEF, ValEF, RangEF, NumEF, VarEF->lineEdit(), FreeEF->lineEdit()})
        connect(field, &QLineEdit::returnPressed, SetPB, &QPushButton::click);

    StaticText6 = new QLabel(KV7_TEXT("GamePadEditorWindow.kTestC", "Test: "), c);
    StaticText6->resize(40, 20);
    ResCB = new QCheckBox(c);
    connect(ResCB, &QCheckBox::toggled, this, &GamePadEditorWindow::ResCB_Action);

    DirectlyCBx = new QCheckBox(kGP_Directly(), c);
    DirectlyCBx->setGeometry(300, -40, 100, 20);
    DirectlyCBx->hide();
    connect(DirectlyCBx, &QCheckBox::toggled, this, &GamePadEditorWindow::DirectlyCBx_Action);
}

// Takes the texts as they stand, without checking or trimming. The two editable pop-ups give what
// was typed, even when it is not among their presets.
RuleFields GamePadEditorWindow::fields() const {
    RuleFields f;
    f.pad = PadST->text();
    f.name = NameEF->text();
    f.value = ValEF->text();
    f.range = RangCB->isChecked();
    f.rangeEnd = RangEF->text();
    f.variable = VarEF->currentText();
    f.mask = FreeEF->currentText();
    f.number = NumEF->text();
    f.mode = DirectlyPM->currentIndex();
    return f;
}

// Shows a rule without marking the setting as changed: it writes the controls only and leaves
// mRules and mState alone.
void GamePadEditorWindow::showFields(const RuleFields& f) {
    PadST->setText(f.pad);
    NameEF->setText(f.name);
    setComboText(VarEF, f.variable);
    setComboText(FreeEF, f.mask);
    NumEF->setText(f.number);
    // Unblocked, the new row would run DirectlyPM_Change, which rewrites the number just shown by
    // way of NumberForMode.
    const bool blocked = DirectlyPM->blockSignals(true);
    DirectlyPM->setCurrentIndex(f.mode);
    DirectlyPM->blockSignals(blocked);
    // The blocked handler would have set this, so it is done here. It goes by the number's text,
    // not by f.mode: only a fixed number can be typed over.
    NumEF->setEnabled(ModeOfNumber(f.number) == kFixed);
    RangCB->setChecked(f.range);
    // The box signals only when its state really changes; the direct call brings the range fields
    // in line when it was already right.
    RangCB_Action();
    ValEF->setText(f.value);
    RangEF->setText(f.rangeEnd);
}

// Rebuilds the whole list from mRules and selects its row again. Every change to the rules goes
// through here, so mRules must be up to date, with its selection, before the call.
void GamePadEditorWindow::showRules() {
    mShowingRules = true;
    PadLB->clear();
    for (const PadRuleRow& r : mRules.rows)
        PadLB->addTopLevelItem(new QTreeWidgetItem(QStringList{r.element, r.value, r.variable, r.mask, r.number}));
    // The selection must be -1 or a row that exists: past the end topLevelItem gives null, and no
    // row would be selected.
    if (mRules.selected >= 0) PadLB->setCurrentItem(PadLB->topLevelItem(mRules.selected));
    else PadLB->clearSelection();
    mShowingRules = false;
    // The selection signals were ignored during the rebuild, so the buttons and fields are brought
    // up to date once, here.
    PadLB_Change();
}

void GamePadEditorWindow::PadLB_Change() {
    const bool any = !mRules.rows.isEmpty();
    // Rules name elements of the chosen device, so the device is locked while any rule exists;
    // deleting the last rule frees it again.
    DevicePop->setEnabled(!any);
    FileEF->setEnabled(any);
    const bool selected = mRules.selected >= 0 && mRules.selected < mRules.rows.size();
    DelBB->setEnabled(selected);
    PadGB->setEnabled(selected);
    // The fields keep their last texts when nothing is selected; the disabled group shows that
    // they belong to no rule.
    if (!selected) return;
    // Starts from what the controls hold, so any field that FieldsFromRule does not set keeps its
    // present text.
    RuleFields f = fields();
    FieldsFromRule(mRules.rows.at(mRules.selected), &f);
    showFields(f);
}

void GamePadEditorWindow::RangCB_Action() {
    RangEF->setEnabled(RangCB->isChecked());
    RangST->setEnabled(RangCB->isChecked());
}

void GamePadEditorWindow::DirectlyPM_Change() {
    const int mode = DirectlyPM->currentIndex();
    // Only the field is rewritten to suit the new mode; the rule itself keeps its old result until
    // Set is pressed.
    NumEF->setText(NumberForMode(mode, NumEF->text()));
    NumEF->setEnabled(mode == kFixed);
}

void GamePadEditorWindow::DirectlyCBx_Action() {
    if (DirectlyCBx->isChecked()) {
        NumEF->setEnabled(false);
        NumEF->setText(QStringLiteral("D"));
    } else {
        NumEF->setEnabled(true);
        NumEF->setText(NumberForMode(kFixed, NumEF->text()));
    }
}

// Like the mode pop-up, this changes the field alone; Set carries the new number into the rule.
void GamePadEditorWindow::BevelButton1_Action() { NumEF->setText(InvertedNumber(NumEF->text())); }

void GamePadEditorWindow::SetPB_Action() {
    // With no rule selected there is nothing to write to, and the setting is not marked as
    // changed.
    if (mRules.selected < 0) return;
    mRules.Set(fields());
    // Reads the fields back from the stored rule, so after Set the user sees what was really
    // stored rather than what was typed.
    showRules();
    mState.Changed();
    setModifiedMark();
}

void GamePadEditorWindow::AddBB_Action() {
    const auto selected = ElementLB->selectedItems();
    // The new rule is made from the selected element row; without one nothing is added.
    if (selected.isEmpty()) return;
    const int r = selected.first()->row();
    const auto text = [this, r](int column) {
        const QTableWidgetItem* item = ElementLB->item(r, column);
        // A table cell that was never filled has no item and reads as empty text.
        return item ? item->text() : QString();
    };
    // Passes the first three columns of the element row. The rule list is redrawn afterwards with
    // whatever selection Add left in mRules.
    mRules.Add(text(0), text(1), text(2));
    showRules();
    FileEF->setEnabled(true);
    mState.Changed();
    setModifiedMark();
}

void GamePadEditorWindow::DelBB_Action() {
    if (mRules.selected < 0) return;
    // Del must leave a valid selection or -1 behind, since showRules selects by it. When the last
    // rule goes, the redraw also unlocks the device and disables the file name.
    mRules.Del();
    showRules();
    mState.Changed();
    setModifiedMark();
}

void GamePadEditorWindow::ResCB_Action() {
    if (!ResCB->isChecked()) {
        // Unchecking the box gives up this window's hold on the test mapping.
        mRPM.reset();
        return;
    }
    // The test runs on the file as saved, not on the rules in the list, so a setting never saved,
    // or whose file has since gone, cannot be tested. Edits made after the last save have no
    // effect on it.
    if (mState.mFile.isEmpty() || !QFileInfo::exists(mState.mFile)) {
        platform::Beep();
        // Clearing the box unblocked would run this handler a second time from inside itself.
        const bool blocked = ResCB->blockSignals(true);
        ResCB->setChecked(false);
        ResCB->blockSignals(blocked);
        dazaRorirUtil::MsgDlg(0, QString(), QString(), QString(), kNeedSave(), QString(), QString());
        return;
    }
    mRPM = std::make_shared<rbPadMgrClass>(mState.mFile, mDevice ? mDevice->Name() : QString(), true);
    // A mapping that found no device, or holds no file, has nothing to test and is dropped at
    // once. Otherwise the user is told of any damage met while loading, and the mapping goes on
    // with what could be read.
    if (!mRPM->mDevice || mRPM->mFile.isEmpty()) mRPM.reset();
    else ShowLoadProblem(mRPM->mFile, mRPM->mLoadProblem);
}

}  // namespace gamepad
