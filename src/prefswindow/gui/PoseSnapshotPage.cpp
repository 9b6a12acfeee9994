/*
 * Shows the snapshot folder and the quality, and keeps both in mSession.pages. The slider is the
 * centre of the quality controls: its valueChanged handler stores the value and updates the
 * percentage, and the arrows reach the label by moving the slider. The folder is read-only text
 * that changes through the two buttons, after which showFolder reads it back from the session.
 */
#include "prefswindow/gui/PoseSnapshotPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include "app/widgets/UpDownArrows.h"
#include "platform/Localization.h"
#include "prefswindow/CommonSession.h"
#include "prefswindow/gui/CommonPageControls.h"

namespace prefswindow {

PoseSnapshotPage::PoseSnapshotPage(CommonSession& session, platform::Choosers& choosers, QWidget* parent)
    : QGroupBox(parent), mSession(session), mChoosers(choosers) {
    SetUpPage(this, KV7_TEXT("PreferencesWindow.kPoseMotionShot", "Pose Snapshot"));

    StaticText9 = PageLabel(this, KV7_TEXT("PreferencesWindow.kSelectSaveFolder", "Save Folder: "), QRect(15, 26, 300, 18), 11);
    PoseSaveFolderEF = new QPlainTextEdit(this);
    PoseSaveFolderEF->setFont(PageFont(11));
    PoseSaveFolderEF->setReadOnly(true);
    PoseSaveFolderEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PoseSaveFolderEF->setGeometry(15, 46, 370, 64);

    PushButton5 = new QPushButton(KV7_TEXT("PreferencesWindow.kInitBtn", "Initialize"), this);
    PushButton5->setFont(PageFont(11));
    PushButton5->setGeometry(15, 116, 100, 26);
    PushButton6 = new QPushButton(KV7_TEXT("PreferencesWindow.kFolderRefer", "Refer..."), this);
    PushButton6->setFont(PageFont(11));
    PushButton6->setGeometry(285, 116, 100, 26);

    StaticText10 = PageLabel(this, KV7_TEXT("PreferencesWindow.kSnapQuality", "Quality: "), QRect(15, 160, 70, 22), 11,
                             Qt::AlignRight);
    QualitySlider = new QSlider(Qt::Horizontal, this);
    // The range comes before the value, because a new QSlider runs from 0 to 99 and would clamp a
    // higher setting.
    QualitySlider->setRange(kQualityMin, kQualityMax);
    QualitySlider->setSingleStep(1);
    QualitySlider->setPageStep(10);
    QualitySlider->setTracking(true);
    QualitySlider->setValue(mSession.pages.quality);
    QualitySlider->setGeometry(90, 160, 220, 22);
    UpDownArrows1 = new UpDownArrows(this);
    UpDownArrows1->setGeometry(316, 159, 13, 23);
    QualityST = PageLabel(this, QString(), QRect(336, 160, 50, 22), 11);
    // The text comes from the slider and not the session, so it matches the handle even if the
    // stored quality was clamped. A value of 80 gives "80%", as the last percent sign has no digit
    // after it and stays.
    QualityST->setText(QStringLiteral("%1%").arg(QualitySlider->value()));

    showFolder();

    connect(QualitySlider, &QSlider::valueChanged, this, [this](int value) {
        mSession.pages.quality = value;
        QualityST->setText(QStringLiteral("%1%").arg(value));
    });
    // The session steps first and the slider follows. If the value moved, say from 80 to 81,
    // valueChanged stores 81 again and redraws the label; if it did not, no signal is sent and
    // nothing changes.
    auto step = [this](int delta) {
        mSession.StepQuality(delta);
        QualitySlider->setValue(mSession.pages.quality);
    };
    // The lambda step is local to the constructor, so each connection keeps its own copy.
    connect(UpDownArrows1, &UpDownArrows::Up, this, [step] { step(+1); });
    connect(UpDownArrows1, &UpDownArrows::Down, this, [step] { step(-1); });
    connect(PushButton5, &QPushButton::clicked, this, [this] {
        mSession.InitializeSnapFolder();
        showFolder();
    });
    connect(PushButton6, &QPushButton::clicked, this, [this] {
        // The text is refreshed only when the session reports that a folder was chosen.
        if (mSession.ReferSnapFolder(mChoosers)) showFolder();
    });
}

// Replaces the whole text with the session's folder, so call it after each change to snapFolder.
void PoseSnapshotPage::showFolder() { PoseSaveFolderEF->setPlainText(mSession.pages.snapFolder); }

}  // namespace prefswindow
