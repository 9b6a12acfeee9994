#pragma once
// The "Pose Snapshot" page: the folder snapshots are saved in and their JPEG
// quality, bound to a CommonSession's pages; the folder changes on OK only.
#include <QGroupBox>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class UpDownArrows;

namespace platform {
class Choosers;
}

namespace prefswindow {

class CommonSession;

class PoseSnapshotPage : public QGroupBox {
    Q_OBJECT
public:
    PoseSnapshotPage(CommonSession& session, platform::Choosers& choosers, QWidget* parent = nullptr);

    QLabel* StaticText9;
    QPlainTextEdit* PoseSaveFolderEF;
    QPushButton* PushButton5;  // "Initialize"
    QPushButton* PushButton6;  // "Refer..."
    QLabel* StaticText10;
    QSlider* QualitySlider;
    UpDownArrows* UpDownArrows1;
    QLabel* QualityST;

private:
    void showFolder();

    CommonSession& mSession;
    platform::Choosers& mChoosers;
};

}  // namespace prefswindow
