#pragma once
// The modal naming dialog of a pose snapshot: the file name, a caption drawn
// onto a copy of the picture with a preview that follows the edits half a
// second later, the pose text, and pose buttons that re-pose and render the
// model of the code window activated last. The export shows a fresh one for
// every snapshot through SetFileName.
#include <QDialog>
#include <QImage>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>

#include "snapshots/SnapshotExport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QToolButton;
class ShapeControl;
class UpDownArrows;

namespace snapshots {

struct CaptionStyle;

class PoseShotNameWindow : public QDialog {
    Q_OBJECT
public:
    explicit PoseShotNameWindow(QWidget* parent = nullptr);
    ~PoseShotNameWindow() override;

    // Fills the dialog from the picture, the proposed name (no extension) and
    // the pose text, runs it modally and hands back the captioned picture,
    // the name and the text in every case; true when closed with OK.
    bool SetFileName(QImage& pic, QString& name, QString& text);
    // Draws the caption onto a copy of mPic and shows it.
    void MakeNamePic();

    // The export's naming step: a new dialog for every snapshot; OK takes the
    // name only when mayUse agrees.
    static bool NameSnapshot(QImage& pic, QString& name, QString& text, const SnapPoseModule::NameCheck& mayUse);
    SnapPoseModule::NameCheck mNameCheck;

    // Poses the model of the code window activated last with the grounding
    // and the MOVE line and renders its view at the size; a null picture
    // when there is no such window or model (then nothing changes). The
    // program fills it at start-up.
    using PoseRenderer = std::function<QImage(int grounding, const QString& pose, const QSize& size)>;
    static PoseRenderer& poseRenderer();
    // The model's grounding code for the pose buttons R, F, L: right foot,
    // free, left foot.
    static int GroundingOfPoseButton(int index);

    // --- controls ---
    QLabel* NamePicIW;
    QCheckBox* NameCB;
    QLineEdit* NameEF;
    QLineEdit* ImageEF;
    QCheckBox* BoldCB;
    QCheckBox* ItalicCB;
    QCheckBox* UnderlineCB;
    ShapeControl* ColorRT;
    QLabel* SizeST;
    QComboBox* FontPM;
    QSlider* SizeSld;
    UpDownArrows* SizeUD;
    QLabel* PosXST;
    QSlider* PosXSld;
    UpDownArrows* PosXUD;
    QLabel* PosYST;
    QSlider* PosYSld;
    UpDownArrows* PosYUD;
    QLabel* WidthST;
    QSlider* WidthSld;
    UpDownArrows* WidthUD;
    QPlainTextEdit* CodeEF;
    QPushButton* PushButton3;  // Snap Folder
    QLabel* PoseST;
    std::array<QToolButton*, 3> PoseBB;
    QPushButton* PushButton2;  // Cancel
    QPushButton* PushButton1;  // OK
    QTimer Timer1;

    // --- state ---
    QImage mPic;
    QImage mNamePic;
    QString mNameStr;
    bool mOK = false;
    QString mCodeStr;
    QString mPose;

protected:
    void DoReadMove();
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void wire();
    void ArmTimer() { Timer1.start(); }
    CaptionStyle styleOfControls() const;
    void showNamePic();
    void PushButton1_Action();
    void PushButton3_Action();
    void PoseBB_Action(int index);
    void ColorRT_MouseDown();

    QLabel* StaticText6 = nullptr;
};

}  // namespace snapshots
