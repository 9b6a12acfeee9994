#pragma once
// The simulation background window: a picture or a movie frame behind the
// robot in the 3D view of the code window that opened it, previewed in a
// zoomable picture view, with its scale and position, the floor switch and
// Save. The values go back to that code window when the window closes.
#include <QPointer>
#include <QTimer>
#include <QVideoFrame>
#include <QWidget>
#include <array>

#include "simpanels/SimBackground.h"

class MyPicBtnClass;
class QAudioOutput;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QPushButton;
class QSlider;
class QToolButton;
class QVideoWidget;
class UpDownArrows;

namespace simpanels {

class PicCC;

class SimBckWindow : public QWidget {
    Q_OBJECT
public:
    // The one window, made (shown) when there is none; filled with the
    // picture and values when a picture is given, and bound to `target`.
    static SimBckWindow* ShowBckWin(const BackgroundTarget& target, const QImage& picture, double scale, double x,
                                    double y);
    static SimBckWindow* Existing();

    static QString kSave();
    static QString kPicOrMovie();
    static QString kShowFloor();
    static QString kScaleS();
    static QString kPosXs();
    static QString kExportS();

    SimBackground& logic() { return mBg; }
    PicCC* pc() const { return mPc; }
    QWidget* mp() const { return mMp; }
    QMediaPlayer* player() const { return mPlayer; }
    QLineEdit* ScaleEF() const { return mScaleEF; }
    QLineEdit* PosXEF() const { return mPosXEF; }
    QLineEdit* PosYEF() const { return mPosYEF; }
    UpDownArrows* ScaleUD(int i) const { return i >= 0 && i < 3 ? mScaleUD[size_t(i)] : nullptr; }
    UpDownArrows* PosXUD(int i) const { return i >= 0 && i < 3 ? mPosXUD[size_t(i)] : nullptr; }
    UpDownArrows* PosYUD(int i) const { return i >= 0 && i < 3 ? mPosYUD[size_t(i)] : nullptr; }
    QCheckBox* CheckBox1() const { return mCheckBox1; }
    QPushButton* PushButton1() const { return mPushButton1; }
    MyPicBtnClass* FileOpenCnv() const { return mFileOpenCnv; }
    QTimer* UpdateTimer() { return &mUpdateTimer; }
    QTimer* CaptureTimer() { return &mCaptureTimer; }
    QTimer* MovieOpenTimer() { return &mMovieOpenTimer; }
    // Background rebuilds so far (tests count them).
    int RebuildCount() const { return mRebuilds; }

    void FileOpenCnv_Action();
    void UpdateTimer_Action();
    void CaptureTimer_Action();
    void CheckBox1_Action();
    void PushButton1_Action();

    static constexpr int kUpdateDelayMs = 800;
    static constexpr int kCaptureTickMs = 30;
    // How long a movie file may take to give its first frame.
    static constexpr int kMovieOpenTimeoutMs = 10000;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placePlayer();  // the movie player over the picture's place
    SimBckWindow();
    void SetToSimBack();
    // The scale field shows the scale in use, when its text says another.
    void ShowScaleInUse();
    void ShowStill(const QImage& picture, const QString& file);
    void OpenMovie(const QString& file);
    void MovieLoaded(QMediaPlayer* candidate, const QString& file, const QVideoFrame& first);
    void DropCandidate();
    void AttachPlayer(QMediaPlayer* player);
    void Message(const QString& text);
    void BuildMovieControls();

    SimBackground mBg;
    MyPicBtnClass* mFileOpenCnv = nullptr;
    QCheckBox* mCheckBox1 = nullptr;
    QLineEdit* mScaleEF = nullptr;
    QLineEdit* mPosXEF = nullptr;
    QLineEdit* mPosYEF = nullptr;
    std::array<UpDownArrows*, 3> mScaleUD{}, mPosXUD{}, mPosYUD{};
    QPushButton* mPushButton1 = nullptr;
    PicCC* mPc = nullptr;
    // The movie player: the video over its own control row.
    QWidget* mMp = nullptr;
    QVideoWidget* mVideo = nullptr;
    QMediaPlayer* mPlayer = nullptr;
    QAudioOutput* mAudio = nullptr;
    QToolButton* mPlayBtn = nullptr;
    QToolButton* mMuteBtn = nullptr;
    QSlider* mPosition = nullptr;
    QMediaPlayer* mCandidate = nullptr;  // a movie being opened
    QVideoFrame mLastFrame;
    QTimer mUpdateTimer, mCaptureTimer, mMovieOpenTimer;
    int mRebuilds = 0;
    static QPointer<SimBckWindow> sInstance;
};

}  // namespace simpanels
