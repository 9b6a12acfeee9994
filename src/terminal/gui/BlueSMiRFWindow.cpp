/*
 * Builds the modem panel from the ModemCommands table and turns a press into a line for the linked
 * terminal. For each command, build places a button and its parameter controls and records them as
 * a Row; the button's click carries only the row number to press. There the current values are
 * read back and composed, and DoSend passes the line to mLink, which the free send line reaches as
 * well. ShowFor reuses the open panel and links it to the terminal that asked.
 */
#include "terminal/gui/BlueSMiRFWindow.h"
#include "platform/Localization.h"

#include "link/gui/FormLayout.h"
#include "platform/UiSink.h"
#include "terminal/gui/ToolWindowParts.h"
#include "app/widgets/WindowFront.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace terminal {

namespace {

// The pointer clears itself when the panel is destroyed, so ShowFor can tell a closed panel from
// an open one.
QPointer<BlueSMiRFWindow>& thePanel() {
    static QPointer<BlueSMiRFWindow> panel;
    return panel;
}

// Where things stand on the panel (below the menu bar).
constexpr int kLeftWidth = 390;     // the vertical separator
constexpr int kActionSplit = 190;   // Action above, Set below
constexpr int kGetSplit = 326;      // Get above, Change below
constexpr int kBottomSplit = 542;   // the free send line below
constexpr int kRowPitch = 25;
constexpr int kButtonW = 50, kButtonH = 20, kParamW = 100, kGap = 4;
// Sizes in pixels: the form is laid out in pixels, as its fonts were drawn.
constexpr int kControlSize = 11;
constexpr int kHeadingSize = 14;

// Top left corner of a button, relative to the panel's content widget.
struct Spot {
    int x, y;
};

// The button of a command; its parameters follow to its right.
Spot buttonSpot(const ModemCommand& c) {
    // The index counts within the command's own group, not across the whole table.
    const int i = c.index;
    switch (c.group) {
    case ModemGroup::Action:
        if (i < 9) return {10 + (i % 3) * (kButtonW + kGap), 34 + (i / 3) * kRowPitch};
        if (i < 11) return {10, 34 + (i - 6) * kRowPitch};
        return {200, 34 + (i - 11) * kRowPitch};
    case ModemGroup::Set:
        // Twelve rows fill the first column, the last at 190 + 30 + 11 * 25 = 495, still above the
        // bottom line at 542. Index 12 starts the second column at y 220.
        if (i < 12) return {10, kActionSplit + 30 + i * kRowPitch};
        return {190, kActionSplit + 30 + (i - 12) * kRowPitch};
    case ModemGroup::Get:
        // The pitch of 56 leaves room for a note under the button: 20 for the button, 2 of gap and
        // 32 of text make 54.
        if (i < 4) return {kLeftWidth + 12, 34 + i * 56};
        if (i == 4) return {kLeftWidth + 12, 262};
        // Indexes 5 and up stand side by side: index 8 is at 402 + 3 * 54 = 564 and ends at 614,
        // inside the width of 660.
        return {kLeftWidth + 12 + (i - 5) * (kButtonW + kGap), 290};
    case ModemGroup::Change: return {kLeftWidth + 12, kGetSplit + 30};
    }
    return {0, 0};
}

int paramWidth(const ModemCommand& c, int n) {
    if (c.group == ModemGroup::Change) return n == 0 ? 80 : 90;
    if (c.group == ModemGroup::Set && c.index == 16) return 75;  // room for its picker
    // The parameter starts at 402 + 54 = 456, so 190 takes it to 646 of the window's 660.
    if (c.group == ModemGroup::Get) return 190;  // the long choices of "G", up to the window's edge
    return kParamW;
}

template <typename W>
W* placed(W* w, QWidget* parent, int x, int y, int width, int height, int size = kControlSize) {
    // The parent must come before the geometry, because setParent moves a widget to the corner of
    // its new parent.
    w->setParent(parent);
    return linkgui::place(w, x, y, width, height, size);
}

void heading(QWidget* c, ModemGroup group, int x, int y) {
    auto* l = placed(new QLabel(ModemGroupHeading(group)), c, x, y, 200, 24, kHeadingSize);
    QFont f = l->font();
    f.setBold(true);
    f.setUnderline(true);
    l->setFont(f);
}

void separator(QWidget* c, bool vertical, int x, int y, int length) {
    auto* f = new QFrame(c);
    f->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(x, y, vertical ? 3 : length, vertical ? length : 3);
}

// Made without a parent; placed gives it one.
QComboBox* popupOf(const QStringList& rows, int initial) {
    auto* p = new QComboBox;
    p->addItems(rows);
    p->setCurrentIndex(initial);
    return p;
}

// Long rows stay readable in the open list of a narrow pop-up.
void widenList(QComboBox* p) { p->view()->setMinimumWidth(p->view()->sizeHintForColumn(0) + 24); }

}  // namespace

BlueSMiRFWindow* BlueSMiRFWindow::instance() { return thePanel(); }

BlueSMiRFWindow* BlueSMiRFWindow::ShowFor(TerminalCore& terminal) {
    if (!thePanel()) thePanel() = new BlueSMiRFWindow;
    // An open panel is linked to the new terminal here too, so later presses go there.
    thePanel()->ShowBlueSMiRFWindow(terminal);
    ShowInFront(thePanel());
    return thePanel();
}

BlueSMiRFWindow::BlueSMiRFWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    // ToolWindowForm runs first as the argument and fills mMenuBar, which build and makeParam use.
    build(ToolWindowForm(this, this, KV7_TEXT("BlueSMiRFWindow.kTitle", "BlueSMiRF Util"), {kWidth, kHeight},
                         &mMenuBar));
}

// Covers a panel deleted without a close event. After a normal close this is the second Unlink, so
// Unlink must bear being repeated.
BlueSMiRFWindow::~BlueSMiRFWindow() { mLink.Unlink(); }

QWidget* BlueSMiRFWindow::makeParam(const ModemParam& p, QWidget* c) {
    // The control name in the table picks the member that keeps the pointer, and controlIndex its
    // place, which must fit that array. A field not named ActEF lands in SetEF, and a pop-up with
    // none of the three names in PopupMenu.
    if (p.isField()) {
        auto* f = new QLineEdit(p.defaultText);
        UseEditMenuAsContextMenu(f, mMenuBar);
        if (p.control == QLatin1String("ActEF")) ActEF[p.controlIndex] = f;
        else SetEF[p.controlIndex] = f;
        return f;
    }
    QComboBox* popup = popupOf(p.rows, p.initialRow);
    if (p.control == QLatin1String("AcPPM")) AcPPM = popup;
    else if (p.control == QLatin1String("AcTPM")) AcTPM = popup;
    else if (p.control == QLatin1String("ChgPM")) ChgPM[p.controlIndex] = popup;
    else PopupMenu[p.controlIndex] = popup;
    return popup;
}

void BlueSMiRFWindow::build(QWidget* c) {
    heading(c, ModemGroup::Action, 10, 6);
    heading(c, ModemGroup::Set, 10, kActionSplit + 4);
    heading(c, ModemGroup::Get, kLeftWidth + 12, 6);
    heading(c, ModemGroup::Change, kLeftWidth + 12, kGetSplit + 4);
    separator(c, true, kLeftWidth, 0, kBottomSplit);
    separator(c, false, 0, kActionSplit, kLeftWidth);
    separator(c, false, kLeftWidth + 2, kGetSplit, kWidth - kLeftWidth - 2);
    separator(c, false, 0, kBottomSplit, kWidth);

    // Each Row keeps the address of its command, so the table must outlive the panel.
    for (const ModemCommand& command : ModemCommands()) {
        const Spot at = buttonSpot(command);
        auto* b = placed(new QToolButton, c, at.x, at.y, kButtonW, kButtonH);
        // An "&" of a caption is shown, not taken for a shortcut mark.
        b->setText(QString(command.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        if (!command.help.isEmpty()) b->setToolTip(command.help);
        switch (command.group) {
        case ModemGroup::Action: ActBB[command.index] = b; break;
        case ModemGroup::Set: SetBB[command.index] = b; break;
        case ModemGroup::Get: GetBB[command.index] = b; break;
        case ModemGroup::Change: ChgBB = b; break;
        }
        Row row{&command, {}};
        // The first parameter starts 50 + 4 = 54 right of the button's x, and each next one
        // follows its neighbour's width plus the gap.
        int x = at.x + kButtonW + kGap;
        for (int n = 0; n < command.params.size(); ++n) {
            const int width = paramWidth(command, n);
            QWidget* w = placed(makeParam(command.params[n], c), c, x, at.y, width, kButtonH);
            if (auto* popup = qobject_cast<QComboBox*>(w)) widenList(popup);
            row.params << w;
            x += width + kGap;
        }
        if (!command.note.isEmpty()) {
            // Two lines of a Japanese font take 32; the next row starts lower still.
            auto* note = placed(new QLabel(command.note), c, at.x, at.y + kButtonH + 2, 250, 32);
            note->setWordWrap(true);
            note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        // The button captures the row's number and not its address, since mRows may move its
        // elements while it grows.
        const int rowIndex = static_cast<int>(mRows.size());
        mRows << row;
        connect(b, &QToolButton::clicked, this, [this, rowIndex] { press(rowIndex); });
    }

    // Runs after the commands, because a picker stands beside a Set field that the loop above has
    // made and placed.
    for (const ModemPicker& picker : ModemPickers()) {
        QLineEdit* beside = SetEF[picker.besideField];
        // QRect::right() is x + width - 1, so adding 3 leaves 2 pixels between the field and its
        // picker.
        QComboBox* p = placed(popupOf(picker.rows, 0), c, beside->geometry().right() + 3, beside->y(), 20, kButtonH);
        widenList(p);
        PopupMenu[picker.controlIndex] = p;
        // The activated signal comes only from a choice by the user, so the picker's initial row
        // does not overwrite the field's default text.
        connect(p, &QComboBox::activated, this, [p, beside] { beside->setText(ModemKey(p->currentText())); });
    }

    SendEF = placed(new QLineEdit, c, 10, kBottomSplit + 11, 533, 24, 0);
    UseEditMenuAsContextMenu(SendEF, mMenuBar);
    SendPB = placed(new QPushButton(KV7_TEXT("BlueSMiRFWindow.kSend", "Send")), c, 551, kBottomSplit + 10, 99, 26, 0);
    // The field starts empty; from here on textChanged keeps the button in step with it.
    SendPB->setEnabled(false);
    SendPB->setAutoDefault(false);  // Return in the field sends nothing
    connect(SendEF, &QLineEdit::textChanged, this, [this](const QString& text) { SendPB->setEnabled(!text.isEmpty()); });
    // The free line skips press and ComposeModemLine, so it does not depend on any parameter
    // control.
    connect(SendPB, &QPushButton::clicked, this, [this] { DoSend(FreeModemLine(SendEF->text())); });
}

void BlueSMiRFWindow::press(int row) {
    // Values are gathered in the order of the command's params, which is how ComposeModemLine
    // receives them.
    const Row& r = mRows[row];
    QStringList current;
    for (QWidget* w : r.params) {
        if (auto* f = qobject_cast<QLineEdit*>(w)) current << f->text();
        else current << static_cast<QComboBox*>(w)->currentText();
    }
    // No line means the values do not make a command: a beep, and nothing goes to the terminal.
    const std::optional<ModemLine> line = ComposeModemLine(*r.command, current);
    if (!line) {
        platform::Beep();
        return;
    }
    DoSend(*line);
}

// Gives nullptr for an index outside the group, and also for one inside it that no command filled,
// since the arrays start out null.
QToolButton* BlueSMiRFWindow::button(ModemGroup group, int index) const {
    switch (group) {
    case ModemGroup::Action: return index >= 0 && index < 17 ? ActBB[index] : nullptr;
    case ModemGroup::Set: return index >= 0 && index < 23 ? SetBB[index] : nullptr;
    case ModemGroup::Get: return index >= 0 && index < 9 ? GetBB[index] : nullptr;
    case ModemGroup::Change: return index == 0 ? ChgBB : nullptr;
    }
    return nullptr;
}

void BlueSMiRFWindow::ShowBlueSMiRFWindow(TerminalCore& terminal) { mLink.Link(terminal); }

bool BlueSMiRFWindow::DoSend(const ModemLine& line) { return mLink.Send(line); }

bool BlueSMiRFWindow::menuAction(const QString& name, int) { return FieldEditAction(this, name); }

void BlueSMiRFWindow::enableMenuItems(QSet<QString>& enabled) { FieldEditItems(this, enabled); }

void BlueSMiRFWindow::closeEvent(QCloseEvent* e) {
    // Ends the link at the close itself and not only when the object is deleted later.
    mLink.Unlink();
    QWidget::closeEvent(e);
}

}  // namespace terminal
