/*
 * Shows and collects the accelerometer ports and limits, the speech recognition switch and the
 * touch sensor port of a robot type. The constructor builds the controls at fixed places,
 * ShowValues fills them from an IndividualPages, and CollectValues writes them back as popup rows
 * and plain text, without checking them. In the port popups index 0 is pitch and 1 is roll,
 * although roll stands above pitch on the page. The button in the accelerometer box hands a preset
 * of the session to RunPreset.
 */
#include "prefswindow/gui/SimulationPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Localization.h"
#include "prefswindow/gui/PageParts.h"

namespace prefswindow {

namespace {

QString kAccelerometer() { return KV7_TEXT("PreferencesWindow.kAccelerometer", "Accelerometer:"); }
QString kSpeechRecognition() { return KV7_TEXT("PreferencesWindow.kSpeechRecognition", "Speech Recognition"); }

QString FieldCaption(int k) {
    const QString captions[] = {KV7_TEXT("PreferencesWindow.kMin", "Min:"),
                                KV7_TEXT("PreferencesWindow.kCenter", "Center:"),
                                KV7_TEXT("PreferencesWindow.kMax", "Max:")};
    return captions[k];
}

// One axis: its port popup, then Min / Center / Max in a row.
void axisControls(QWidget* box, int top, const QString& caption, QComboBox*& port, std::array<QLineEdit*, 3>& fields) {
    // The new controls are handed back through the port and fields references, while box owns
    // them. For a top of 20 the fields lie at 48, 74 and 100, so the last ends at 122, just above
    // the separator at 130.
    pageLabel(box, caption, QRect(10, top, 80, 22));
    port = new QComboBox(box);
    port->setGeometry(92, top, 70, 22);
    for (int k = 0; k < 3; ++k) {
        pageLabel(box, FieldCaption(k), QRect(10, top + 28 + 26 * k, 60, 22));
        fields[size_t(k)] = new QLineEdit(box);
        fields[size_t(k)]->setGeometry(72, top + 28 + 26 * k, 60, 22);
    }
}

}  // namespace

SimulationPage::SimulationPage(PrefsSession& session, QWidget* parent) : QGroupBox(parent), mSession(session) {
    makeCaptioned(this, IndividualPageCaptions()[4]);
    GroupBox1 = new QGroupBox(kAccelerometer(), this);
    GroupBox1->setGeometry(10, 20, 200, 332);
    axisControls(GroupBox1, 20, KV7_TEXT("PreferencesWindow.kRollPort", "Roll: Port#"), AccPM[1], AccRollEF);
    auto* separator = new QFrame(GroupBox1);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(8, 130, 184, 4);
    pagePicture(GroupBox1, QStringLiteral("accelpic.bmp"), QPoint(140, 136));
    axisControls(GroupBox1, 162, KV7_TEXT("PreferencesWindow.kPitchPort", "Pitch: Port#"), AccPM[0], AccPitchEF);
    PushButton10 = pageButton(GroupBox1, kInitBtn(), QRect(96, 296, 94, 26));

    SpeechRecogCB = new QCheckBox(kSpeechRecognition(), this);
    SpeechRecogCB->setGeometry(222, 30, 170, 22);
    pagePicture(this, QStringLiteral("SpeechRecogPic.bmp"), QPoint(240, 58));
    pageLabel(this, KV7_TEXT("PreferencesWindow.kTouchPort", "Touch Sensor: Port#"), QRect(222, 130, 170, 22));
    TouchPM = new QComboBox(this);
    TouchPM->setGeometry(240, 156, 70, 22);
    pagePicture(this, QStringLiteral("TouchSensor.bmp"), QPoint(320, 150));
    // This has to follow both axisControls calls, which create the two accelerometer popups. No
    // extra entry and row -1 are passed, as no robot type's values are known yet.
    for (QComboBox* popup : {AccPM[0], AccPM[1], TouchPM}) fillPopup(popup, AdPortRows(), std::nullopt, -1);
    connect(PushButton10, &QPushButton::clicked, this, &SimulationPage::PushButton10_Action);
}

void SimulationPage::ShowValues(const IndividualPages& pages) {
    // The popups are filled anew and not just set to a row, because the extra entry comes with the
    // values and may differ from one call to the next.
    for (int i = 0; i < 2; ++i) fillPopup(AccPM[size_t(i)], AdPortRows(), pages.accPortExtra[size_t(i)], pages.accPortRow[size_t(i)]);
    for (int k = 0; k < 3; ++k) {
        AccPitchEF[size_t(k)]->setText(pages.accPitch[size_t(k)]);
        AccRollEF[size_t(k)]->setText(pages.accRoll[size_t(k)]);
    }
    SpeechRecogCB->setChecked(pages.speech);
    fillPopup(TouchPM, AdPortRows(), pages.touchExtra, pages.touchRow);
}

// The ports are stored as popup rows, not port numbers, so they have meaning only against the
// entries ShowValues last filled in. A popup with nothing chosen gives -1. The extra entries are
// not written back.
void SimulationPage::CollectValues(IndividualPages& pages) const {
    for (int i = 0; i < 2; ++i) pages.accPortRow[size_t(i)] = AccPM[size_t(i)]->currentIndex();
    for (int k = 0; k < 3; ++k) {
        pages.accPitch[size_t(k)] = AccPitchEF[size_t(k)]->text();
        pages.accRoll[size_t(k)] = AccRollEF[size_t(k)]->text();
    }
    pages.speech = SpeechRecogCB->isChecked();
    pages.touchRow = TouchPM->currentIndex();
}

// Field k of the pitch (row 0) or roll (row 1) axis.
void SimulationPage::SelectCell(int cell, int row) {
    // Cells 0, 1 and 2 are Min, Center and Max, and another cell is ignored. Any row but 1 means
    // pitch: cell 2 of row 1 is the roll Max field, cell 2 of row 0 the pitch Max.
    if (cell < 0 || cell > 2) return;
    QLineEdit* field = (row == 1 ? AccRollEF : AccPitchEF)[size_t(cell)];
    field->setFocus();
    field->selectAll();
}

void SimulationPage::PushButton10_Action() {
    // The preset is passed as a member pointer, so the page neither calls it nor refills its own
    // fields here.
    RunPreset(mSession, &PrefsSession::InitAccControls);
}

}  // namespace prefswindow
