/*
 * Shows and collects the per-servo names and pose angles together with the head and hip-yaw
 * choices, and can send the pose to the controller. ShowValues fills the controls from an
 * IndividualPages and CollectValues reads them back; between the two calls, edits exist only in
 * the controls. Both the presets and the EEPROM write therefore collect first, so that they work
 * on what the user sees. The write then passes through checking, a question and the link, and its
 * outcome arrives in a callback.
 */
#include "prefswindow/gui/MotorInformationPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "model3d/robo3D.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"
#include "prefswindow/EepromLink.h"
#include "prefswindow/PrefsHooks.h"
#include "prefswindow/gui/PageParts.h"

namespace prefswindow {

namespace {

QString kMotornameStandardpose() {
    return KV7_TEXT("PreferencesWindow.kMotornameStandardpose", "Motor name / Standard pose:");
}
QString kName() { return KV7_TEXT("PreferencesWindow.kName", "Name"); }
QString kAngle() { return KV7_TEXT("PreferencesWindow.kAngle", "Angle"); }
QString kHeadMotor() { return KV7_TEXT("PreferencesWindow.kHeadMotor", "Head Motor #"); }
QString kHipYawMotor() { return KV7_TEXT("PreferencesWindow.kHipYawMotor", "Hip Yaw Motor"); }
QString kWriteToEEPROM() { return KV7_TEXT("PreferencesWindow.kWriteToEEPROM", "Write to EEPROM"); }
QString kInitName() { return KV7_TEXT("PreferencesWindow.kInitName", "Init Name"); }
QString kInitAngle() { return KV7_TEXT("PreferencesWindow.kInitAngle", "Init Angle"); }
QString kAskWrite() {
    return KV7_TEXT("PreferencesWindow.kAskWriteEEPROM",
                    "Write the standard pose of \"%1\" to the controller's EEPROM?");
}
QString kAskWriteExplanation() {
    return KV7_TEXT("PreferencesWindow.kAskWriteEEPROMExplanation",
                    "The 24 angles shown replace the controller's standard pose; Cancel in this window does not "
                    "undo it.");
}
QString kWrite() { return KV7_TEXT("PreferencesWindow.kWrite", "Write"); }
QString kWritten() {
    return KV7_TEXT("PreferencesWindow.kEEPROMWritten", "The standard pose was written to the controller's EEPROM.");
}
QString kNotWritten() {
    return KV7_TEXT("PreferencesWindow.kEEPROMNotWritten", "The standard pose could not be written: %1");
}

// These rows follow the order of the captions given to ServoLists in the constructor: names first,
// angles second. Changing one without the other would swap the two values.
constexpr int kNameRow = 0;
constexpr int kAngleRow = 1;

}  // namespace

MotorInformationPage::MotorInformationPage(PrefsSession& session, QWidget* parent)
    : QGroupBox(parent), mSession(session) {
    makeCaptioned(this, IndividualPageCaptions()[0]);
    pageLabel(this, kMotornameStandardpose(), QRect(10, 18, 380, 16));
    sLb = std::make_unique<ServoLists>(this, QStringList{kName(), kAngle()}, ServoList::Cells::Text, 55, 20, 10, 36, 4);
    // The head and hip controls are placed from the lists' real bottom edge, so sLb must be
    // created before them.
    const int y = sLb->bottom() + 6;
    HeadMotorCB = new QCheckBox(kHeadMotor(), this);
    HeadMotorCB->setGeometry(10, y, 110, 22);
    HeadMotorPM = new QComboBox(this);
    HeadMotorPM->setGeometry(122, y, 60, 22);
    HeadMotorPM->setEnabled(false);
    HipYawMotorCB = new QCheckBox(kHipYawMotor(), this);
    HipYawMotorCB->setGeometry(210, y, 150, 22);
    PushButton7 = pageButton(this, kWriteToEEPROM(), QRect(10, 326, 130, 26));
    // Both buttons hang from the lists' right edge. This one spans right - 194 to right - 100 and
    // the next right - 94 to right, which leaves a gap of 6.
    PushButton3 = pageButton(this, kInitName(), QRect(sLb->right() - 194, 326, 94, 26));
    PushButton4 = pageButton(this, kInitAngle(), QRect(sLb->right() - 94, 326, 94, 26));
    // Until ShowValues runs, the popup has its standard rows, no extra row and no selection.
    fillPopup(HeadMotorPM, HeadMotorRows(), std::nullopt, -1);

    connect(HeadMotorCB, &QCheckBox::toggled, HeadMotorPM, &QComboBox::setEnabled);
    connect(PushButton3, &QPushButton::clicked, this, &MotorInformationPage::PushButton3_Action);
    connect(PushButton4, &QPushButton::clicked, this, &MotorInformationPage::PushButton4_Action);
    connect(PushButton7, &QPushButton::clicked, this, &MotorInformationPage::PushButton7_Action);
}

MotorInformationPage::~MotorInformationPage() = default;

// Overwrites everything on the page, including edits not yet collected.
void MotorInformationPage::ShowValues(const IndividualPages& pages) {
    for (int ch = 0; ch < kServos; ++ch) {
        sLb->setText(kNameRow, ch, pages.name[ch]);
        sLb->setText(kAngleRow, ch, pages.pose[ch]);
    }
    HeadMotorCB->setChecked(pages.headUse);
    // Set directly as well, since toggled is emitted only when the check state really changes.
    HeadMotorPM->setEnabled(pages.headUse);
    // headExtra, when present, becomes one more row after the standard ones, and headRow may point
    // at it.
    fillPopup(HeadMotorPM, HeadMotorRows(), pages.headExtra, pages.headRow);
    HipYawMotorCB->setChecked(pages.hipUse);
}

// Reads the controls back without checking them. headExtra is not touched, since the page offers
// no way to edit it, and headRow becomes -1 when the popup has no selection.
void MotorInformationPage::CollectValues(IndividualPages& pages) const {
    // Text still in an open cell editor must reach the list first, or the loop below would read
    // the cell's old value.
    sLb->commitEditing();
    for (int ch = 0; ch < kServos; ++ch) {
        pages.name[ch] = sLb->text(kNameRow, ch);
        pages.pose[ch] = sLb->text(kAngleRow, ch);
    }
    pages.headUse = HeadMotorCB->isChecked();
    pages.headRow = HeadMotorPM->currentIndex();
    pages.hipUse = HipYawMotorCB->isChecked();
}

// The arguments change places: the interface gives the cell first, while the lists take the row
// first.
void MotorInformationPage::SelectCell(int cell, int row) { sLb->select(row, cell); }

// RunPreset collects the page before applying, so edits outside the names survive the refill that
// follows.
void MotorInformationPage::PushButton3_Action() {
    RunPreset(mSession, &PrefsSession::InitNames);
}

void MotorInformationPage::PushButton4_Action() {
    RunPreset(mSession, &PrefsSession::InitAngles);
}

// The angles on the page now, edited or not, applied or not.
void MotorInformationPage::PushButton7_Action() {
    // This changes the session's working copy even if the write is refused or declined further
    // down.
    CollectValues(mSession.pages);
    QByteArray image;
    // A refusal names the offending cell, which is selected before the message appears. The image
    // is used only when there is no refusal.
    if (const auto refused = StandardPoseImage(mSession.pages, &image)) {
        SelectCell(refused->cell, refused->row);
        return showCaution(refused->message);
    }
    // The hook may be unset, and the factory may also return null below; in both cases a beep is
    // the only response.
    const auto& makeLink = PrefsHooks::instance().eepromLink;
    if (!makeLink) return platform::Beep();
    const int type = mSession.RoboType();
    // The question comes before the link is created, so declining leaves the controller untouched.
    if (!askQuestion(kAskWrite().arg(robo3D::gRoboName[size_t(type)]), kWrite(), kAskWriteExplanation())) return;
    const std::unique_ptr<EepromLink> link = makeLink();
    if (!link) return platform::Beep();
    // The outcome needs nothing of the page: it is told however the window was left.
    const QString refused = WriteStandardPose(*link, image, [](bool ok, const QString& message) {
        if (ok) showNote(kWritten());
        // An empty message: the palette's own box has said why already.
        else if (!message.isEmpty()) showCaution(kNotWritten().arg(message));
    });
    // A refusal returned directly is shown here as it stands; the callback adds the "could not be
    // written" wording to its own messages.
    if (!refused.isEmpty()) return showCaution(refused);
}

}  // namespace prefswindow
