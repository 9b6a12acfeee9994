/*
 * Lays out a settings page whose controls work on mSession.pages, and redraws from there whenever
 * the session has decided a value. Clicks on arrows, colours and floor rows first call a session
 * method, then the matching control is refreshed from the stored result, so the page shows what
 * the session holds and not what was asked for. The speed rows share makeSpeedRow and showSpeed.
 * The session and the choosers are kept by reference and must outlive the page's use.
 */
#include "prefswindow/gui/ModelSettingsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include "app/core/dazaRorirUtil.h"
#include "app/widgets/ShapeControl.h"
#include "app/widgets/UpDownArrows.h"
#include "platform/Localization.h"
#include "prefswindow/CommonSession.h"
#include "prefswindow/gui/CommonPageControls.h"

namespace prefswindow {

namespace {

// Only the low 24 bits count: 0xFF102030 and 0x00102030 both give red 0x10, green 0x20, blue 0x30.
QColor colorOf(quint32 rgb) { return QColor::fromRgb(rgb & 0xFFFFFF); }

}  // namespace

ModelSettingsPage::ModelSettingsPage(CommonSession& session, platform::Choosers& choosers, QWidget* parent)
    : QGroupBox(parent), mSession(session), mChoosers(choosers) {
    SetUpPage(this, KV7_TEXT("PreferencesWindow.k3DModelSetting", "3D Model Settings"));
    CommonPages& p = mSession.pages;

    StaticText32 = PageLabel(this, KV7_TEXT("PreferencesWindow.kMoterSpeed", "Motor Speed"), QRect(15, 24, 200, 20), 12,
                             Qt::AlignLeft, true);
    // makeSpeedRow returns the caption label and fills the two pointers passed last, which are
    // uninitialised members until then.
    StaticText3 = makeSpeedRow(CommonSession::AngleUnit, KV7_TEXT("PreferencesWindow.kSpeedOne", "Speed 1 = "), 48,
                               AngleUnitEF, LittleArrows1);
    StaticText4 = PageLabel(this, KV7_TEXT("PreferencesWindow.kDegreePerSec", "degree/sec"), QRect(220, 48, 100, 22), 11);
    StaticText31 =
        makeSpeedRow(CommonSession::HighSpeed, KV7_TEXT("PreferencesWindow.kHighSpeed", "HIGHSPEED = Speed "), 76,
                     HighSpeedEF, LittleArrows2);

    StaticText33 = PageLabel(this, KV7_TEXT("PreferencesWindow.kBracket", "Bracket"), QRect(15, 110, 200, 20), 12,
                             Qt::AlignLeft, true);
    HasBracketCB = PageCheckBox(this, KV7_TEXT("PreferencesWindow.kHasBracketColor", "Use Custom Bracket Color"),
                                QRect(25, 134, 220, 22), 11);
    // Set before the connection below, so showing the stored state does not write to the session.
    HasBracketCB->setChecked(p.hasBracket);
    connect(HasBracketCB, &QCheckBox::toggled, this, [this](bool on) { mSession.pages.hasBracket = on; });

    BracketRT = new ShapeControl(ShapeControl::Rectangle, this);
    BracketRT->setBorderWidth(3);
    BracketRT->setTopLeftBorderColor(QColor(0x4C, 0x4C, 0x4C));
    BracketRT->setBottomRightBorderColor(QColor(0xB3, 0xB3, 0xB3));
    BracketRT->setFillColor(colorOf(p.bracketColor));
    BracketRT->setCursor(Qt::PointingHandCursor);
    BracketRT->setGeometry(260, 131, 116, 26);
    connect(BracketRT, &ShapeControl::MouseDown, this, [this] {
        // The swatch is repainted only when the session reports a choice; otherwise it keeps the
        // colour it shows.
        if (mSession.ChooseBracketColor(mChoosers)) BracketRT->setFillColor(colorOf(mSession.pages.bracketColor));
    });
    // Each oval is 16 wide with a step of 20, so the six start at 260, 280 and so on to 360. The
    // last ends at 376, level with the right edge of the bracket swatch (260 + 116).
    // BracketPresets() needs an entry for each oval.
    for (int i = 0; i < static_cast<int>(ColorOval.size()); ++i) {
        auto* oval = new ShapeControl(ShapeControl::Oval, this);
        oval->setBorderWidth(3);
        oval->setBorderColor(Qt::black);
        oval->setFillColor(colorOf(BracketPresets()[i]));
        oval->setCursor(Qt::PointingHandCursor);
        oval->setGeometry(260 + i * 20, 163, 16, 16);
        // The index is captured by value because the loop variable is gone by the time of the
        // click. The colour is read back from the session, so the swatch and the stored value
        // agree.
        connect(oval, &ShapeControl::MouseDown, this, [this, i] {
            mSession.ChooseBracketPreset(i);
            BracketRT->setFillColor(colorOf(mSession.pages.bracketColor));
        });
        ColorOval[i] = oval;
    }

    StaticText34 = PageLabel(this, KV7_TEXT("PreferencesWindow.kFloor", "Floor"), QRect(15, 192, 200, 20), 12,
                             Qt::AlignLeft, true);
    StaticText26 = PageLabel(this, KV7_TEXT("PreferencesWindow.kNameC", "Name:"), QRect(15, 216, 55, 22), 11, Qt::AlignRight);
    FloorDataNameST = PageField(this, QRect(75, 216, 205, 22), 11);
    FloorDataNameST->setReadOnly(true);
    FloorDataNameST->setFrame(false);
    FloorDataNameST->setText(p.floorName);
    StaticText25 = PageLabel(this, KV7_TEXT("PreferencesWindow.kSelectC", "Select:"), QRect(285, 216, 60, 22), 11,
                             Qt::AlignRight);
    PopupMenu1 = new QComboBox(this);
    PopupMenu1->setFont(PageFont(11));
    PopupMenu1->addItems(BuiltInFloorRows());
    // The separator takes up a row of its own, so the file row's index is one more than the number
    // of built-in floors.
    PopupMenu1->insertSeparator(PopupMenu1->count());
    PopupMenu1->addItem(SelectFloorFileRow());
    // No row is selected at the start; the current floor's name is shown in FloorDataNameST
    // instead.
    PopupMenu1->setCurrentIndex(-1);
    PopupMenu1->setGeometry(350, 216, 23, 22);
    // Only the arrow shows on the page; the rows need their own width.
    PopupMenu1->view()->setMinimumWidth(PopupMenu1->view()->sizeHintForColumn(0) + 24);
    // Unlike currentIndexChanged, activated fires only on a user's choice and also when the same
    // row is picked again, so a second floor file can be chosen straight after the first.
    connect(PopupMenu1, &QComboBox::activated, this, &ModelSettingsPage::PopupMenu1_Change);

    StaticText29 = PageLabel(this, KV7_TEXT("PreferencesWindow.kScaleC", "Scale:"), QRect(15, 250, 55, 22), 11, Qt::AlignRight);
    const QStringList axes{QStringLiteral("X:"), QStringLiteral("Y:"), QStringLiteral("Z:")};
    // One label and field for each axis, 80 apart: the labels start at 75, 155 and 235, the fields
    // at 95, 175 and 255.
    for (int i = 0; i < 3; ++i) {
        ScaleLabel[i] = PageLabel(this, axes[i], QRect(75 + i * 80, 250, 18, 22), 11, Qt::AlignRight);
        ScaleEF[i] = PageField(this, QRect(95 + i * 80, 250, 50, 22), 11);
        BindText(ScaleEF[i], p.scale[i]);
    }
}

// Builds the caption, field and arrows of one speed setting and connects them. The field is passed
// as an int because the header only forward-declares CommonSession and so cannot name its nested
// enum; the value must be one of SpeedField's. The references edit and arrows are the caller's
// members, and they have to be filled before any signal arrives, since showSpeed uses those
// members.
QLabel* ModelSettingsPage::makeSpeedRow(int field, const QString& caption, int y, QLineEdit*& edit,
                                        UpDownArrows*& arrows) {
    const auto f = static_cast<CommonSession::SpeedField>(field);
    QLabel* label = PageLabel(this, caption, QRect(10, y, 150, 22), 11, Qt::AlignRight);
    edit = PageField(this, QRect(163, y, 36, 22), 0);
    BindText(edit, f == CommonSession::AngleUnit ? mSession.pages.angleUnit : mSession.pages.highSpeed);
    arrows = new UpDownArrows(this);
    arrows->setGeometry(201, y - 1, 13, 23);
    // Leaving the field or pressing Return lets the session finish the typed text first; showSpeed
    // then puts the result back into the field.
    connect(edit, &QLineEdit::editingFinished, this, [this, f] {
        mSession.FinishSpeedEdit(f);
        showSpeed(f);
    });
    // The arrows step the session's value, not the field's text, and the field is refreshed
    // afterwards.
    connect(arrows, &UpDownArrows::Up, this, [this, f] {
        mSession.StepSpeed(f, +1);
        showSpeed(f);
    });
    connect(arrows, &UpDownArrows::Down, this, [this, f] {
        mSession.StepSpeed(f, -1);
        showSpeed(f);
    });
    return label;
}

// Copies the session's text for one speed into its field. Any value other than AngleUnit is taken
// as the high speed.
void ModelSettingsPage::showSpeed(int field) {
    const bool angle = field == CommonSession::AngleUnit;
    QLineEdit* edit = angle ? AngleUnitEF : HighSpeedEF;
    const QString& text = angle ? mSession.pages.angleUnit : mSession.pages.highSpeed;
    // An unchanged text is not set again, which would move the cursor to the end.
    if (edit->text() != text) edit->setText(text);
}

// Handles both kinds of row. A built-in floor is passed to the session by its text, and the last
// row, recognised by its caption and not its index, starts the file selection. A refusal is shown
// in a message and leaves the displayed name as it was; otherwise the name is read back from the
// session.
void ModelSettingsPage::PopupMenu1_Change(int row) {
    if (row < 0) return;
    const QString text = PopupMenu1->itemText(row);
    if (text != SelectFloorFileRow()) {
        mSession.ChooseFloorName(text);
    } else {
        const QString refused = mSession.SelectFloorFile(mChoosers);
        // An empty string means there is nothing to report, and the code goes on to show whatever
        // floor name the session now holds.
        if (!refused.isEmpty()) {
            dazaRorirUtil::MsgDlg(1, QStringLiteral("OK"), QString(), QString(), refused, QString(), QString());
            return;
        }
    }
    FloorDataNameST->setText(mSession.pages.floorName);
}

}  // namespace prefswindow
