#include "simpanels/gui/SimBckWindow.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoSink>
#include <QVideoWidget>
#include <cmath>

#include "app/widgets/MyPicBtnClass.h"
#include "platform/UserFile.h"
#include "app/widgets/UpDownArrows.h"
#include "platform/Choosers.h"
#include "platform/Localization.h"
#include "platform/SaveFile.h"
#include "platform/UiSink.h"
#include "simpanels/gui/FormControls.h"
#include "simpanels/gui/PicCC.h"
#include "app/widgets/WindowFront.h"

namespace simpanels {

QPointer<SimBckWindow> SimBckWindow::sInstance;

QString SimBckWindow::kSave() { return KV7_TEXT("SimBckWindow.kSave", "Save"); }
QString SimBckWindow::kPicOrMovie() { return KV7_TEXT("SimBckWindow.kPicOrMovie", "Picture/Movie"); }
QString SimBckWindow::kShowFloor() { return KV7_TEXT("SimBckWindow.kShowFloor", "Show floor"); }
QString SimBckWindow::kScaleS() { return KV7_TEXT("SimBckWindow.kScaleS", "Scale: "); }
QString SimBckWindow::kPosXs() { return KV7_TEXT("SimBckWindow.kPosXs", "Position X: "); }
QString SimBckWindow::kExportS() { return KV7_TEXT("SimBckWindow.kExportS", "Export:"); }

namespace {
constexpr int kControlRowHeight = 24;
constexpr int kPcLeft = 190;
// The column of controls left of the picture is 360 high (Save at the
// bottom); the window never cuts it, whatever the picture or movie.
constexpr int kFormHeight = 360;
constexpr int kLeastPictureWidth = 64;
constexpr int kLeastPositionWidth = 64;
constexpr int kPlayerBottomMargin = 16;
constexpr qint64 kFrameStepMs = 40;  // when the movie does not say its frame rate

QLabel* FormLabel(QWidget* parent, const QString& text, const QRect& geometry, Qt::Alignment align) {
    QLabel* l = MakeLabel(parent, text, geometry, 11);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

QLineEdit* FormField(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* ef = new QLineEdit(text, parent);
    SetTextSize(ef, 11);
    ef->setGeometry(geometry);
    return ef;
}

std::array<UpDownArrows*, 3> FormArrows(QWidget* parent, int top, const std::array<double, 3>& steps) {
    std::array<UpDownArrows*, 3> arrows{};
    for (int i = 0; i < 3; ++i) {
        auto* a = new UpDownArrows(parent);
        a->setGeometry(130 + 18 * i, top, 13, 23);
        a->setToolTip(KV7_TEXT("SimBckWindow.kStep", "Step %1").arg(FieldText(steps[size_t(i)])));
        arrows[size_t(i)] = a;
    }
    return arrows;
}
}  // namespace

SimBckWindow* SimBckWindow::Existing() { return sInstance; }

SimBckWindow* SimBckWindow::ShowBckWin(const BackgroundTarget& target, const QImage& picture, double scale, double x,
                                       double y) {
    if (!sInstance) sInstance = new SimBckWindow();
    SimBckWindow* w = sInstance;
    // The window serves the code window that asked last.
    w->mBg.target = target;
    if (const std::optional<bool> floor = w->mBg.FloorVisible()) w->mCheckBox1->setChecked(*floor);
    if (!picture.isNull()) {
        w->mPc->SetPicture(picture);
        w->mBg.SetPicture(picture);
        w->mScaleEF->setText(FieldText(scale));
        w->ShowScaleInUse();
        w->mPosXEF->setText(FieldText(x));
        w->mPosYEF->setText(FieldText(y));
        // Also when the texts were already these: the picture is new.
        w->mUpdateTimer.start();
    }
    ShowInFront(w);
    return w;
}

SimBckWindow::SimBckWindow() : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(KV7_TEXT("SimBckWindow.kTitle", "Simulation Background"));
    resize(640, kFormHeight);

    mFileOpenCnv = MakePicBtn(this, QStringLiteral("OpenFileBtn"), QRect(31, 10, 32, 32),
                              KV7_TEXT("SimBckWindow.kPictureOrMovie", "Picture or Movie file..."));
    FormLabel(this, kPicOrMovie(), QRect(0, 44, 90, 15), Qt::AlignHCenter);
    mCheckBox1 = new QCheckBox(kShowFloor(), this);
    SetTextSize(mCheckBox1, 11);
    mCheckBox1->setGeometry(25, 78, 100, 20);
    mCheckBox1->setChecked(true);
    QLabel* exportHeading = FormLabel(this, kExportS(), QRect(0, 110, 70, 15), Qt::AlignHCenter);
    QFont bold = exportHeading->font();
    bold.setBold(true);
    bold.setUnderline(true);
    exportHeading->setFont(bold);
    FormLabel(this, kScaleS(), QRect(0, 130, 70, 15), Qt::AlignRight);
    mScaleEF = FormField(this, QStringLiteral("1"), QRect(75, 127, 50, 18));
    mScaleUD = FormArrows(this, 125, kScaleSteps);
    FormLabel(this, kPosXs(), QRect(0, 159, 70, 15), Qt::AlignRight);
    mPosXEF = FormField(this, QStringLiteral("0"), QRect(75, 156, 50, 18));
    mPosXUD = FormArrows(this, 155, kPosSteps);
    FormLabel(this, QStringLiteral("Y: "), QRect(0, 188, 70, 15), Qt::AlignRight);
    mPosYEF = FormField(this, QStringLiteral("0"), QRect(75, 185, 50, 18));
    mPosYUD = FormArrows(this, 184, kPosSteps);
    mPushButton1 = new QPushButton(kSave(), this);
    SetTextSize(mPushButton1, 12);
    mPushButton1->setGeometry(53, 323, 80, 20);
    mPc = new PicCC(this);
    mPc->setGeometry(kPcLeft, 0, 450, 360);
    BuildMovieControls();
    // Room for the picture, or for the player's row of buttons.
    setMinimumSize(kPcLeft + std::max(kLeastPictureWidth, mMp->minimumSizeHint().width()), kFormHeight);
    mUpdateTimer.setSingleShot(true);
    mUpdateTimer.setInterval(kUpdateDelayMs);
    mCaptureTimer.setSingleShot(true);
    mCaptureTimer.setInterval(kCaptureTickMs);
    mMovieOpenTimer.setSingleShot(true);
    mMovieOpenTimer.setInterval(kMovieOpenTimeoutMs);

    connect(mFileOpenCnv, &MyPicBtnClass::Action, this, &SimBckWindow::FileOpenCnv_Action);
    connect(mCheckBox1, &QCheckBox::clicked, this, &SimBckWindow::CheckBox1_Action);
    auto field = [this](QLineEdit* ef, double SimBackground::*value) {
        connect(ef, &QLineEdit::textChanged, this, [this, value](const QString& text) {
            mBg.*value = FieldValue(text);
            mUpdateTimer.start();
        });
    };
    // The scale follows its field within the scales that show the picture,
    // and a text without a number keeps the scale; once the field is left
    // it shows the scale in use.
    connect(mScaleEF, &QLineEdit::textChanged, this, [this](const QString& text) {
        mBg.mScale = ScaleValue(text).value_or(mBg.mScale);
        mUpdateTimer.start();
    });
    connect(mScaleEF, &QLineEdit::editingFinished, this, &SimBckWindow::ShowScaleInUse);
    field(mPosXEF, &SimBackground::mPosX);
    field(mPosYEF, &SimBackground::mPosY);
    auto arrows = [this](const std::array<UpDownArrows*, 3>& ud, QLineEdit* ef, const std::array<double, 3>& steps) {
        for (int i = 0; i < 3; ++i) {
            const double step = steps[size_t(i)];
            connect(ud[size_t(i)], &UpDownArrows::Up, this, [ef, step] { ef->setText(StepFieldText(ef->text(), step, true)); });
            connect(ud[size_t(i)], &UpDownArrows::Down, this, [ef, step] { ef->setText(StepFieldText(ef->text(), step, false)); });
        }
    };
    arrows(mScaleUD, mScaleEF, kScaleSteps);
    for (UpDownArrows* ud : mScaleUD) {
        connect(ud, &UpDownArrows::Up, this, &SimBckWindow::ShowScaleInUse);
        connect(ud, &UpDownArrows::Down, this, &SimBckWindow::ShowScaleInUse);
    }
    arrows(mPosXUD, mPosXEF, kPosSteps);
    arrows(mPosYUD, mPosYEF, kPosSteps);
    connect(mPushButton1, &QPushButton::clicked, this, &SimBckWindow::PushButton1_Action);
    connect(&mUpdateTimer, &QTimer::timeout, this, &SimBckWindow::UpdateTimer_Action);
    connect(&mCaptureTimer, &QTimer::timeout, this, &SimBckWindow::CaptureTimer_Action);
}

void SimBckWindow::BuildMovieControls() {
    // The player sits where the picture view starts and takes the movie's
    // own size; under the video a row of play, step, position and mute.
    mMp = new QWidget(this);
    mMp->move(mPc->pos());
    mMp->hide();
    mVideo = new QVideoWidget(mMp);
    auto* column = new QVBoxLayout(mMp);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(mVideo, 1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addLayout(row);
    auto tool = [this, row](const QString& text, const QString& tip) {
        auto* b = new QToolButton(mMp);
        b->setText(text);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(kControlRowHeight, kControlRowHeight);
        row->addWidget(b);
        return b;
    };
    mPlayBtn = tool(QStringLiteral("▶"), KV7_TEXT("SimBckWindow.kPlay", "Play"));
    QToolButton* back = tool(QStringLiteral("◀"), KV7_TEXT("SimBckWindow.kStepBack", "Step back"));
    QToolButton* forward = tool(QStringLiteral("▷"), KV7_TEXT("SimBckWindow.kStepForward", "Step forward"));
    mPosition = new QSlider(Qt::Horizontal, mMp);
    mPosition->setFixedHeight(kControlRowHeight);
    // At the window's least width the position still has room to be dragged.
    mPosition->setMinimumWidth(kLeastPositionWidth);
    row->addWidget(mPosition, 1);
    mMuteBtn = tool(QStringLiteral("M"), KV7_TEXT("SimBckWindow.kMute", "Mute"));
    mMuteBtn->setCheckable(true);
    mAudio = new QAudioOutput(this);

    connect(mPlayBtn, &QToolButton::clicked, this, [this] {
        if (!mPlayer) return;
        if (mPlayer->playbackState() == QMediaPlayer::PlayingState)
            mPlayer->pause();
        else
            mPlayer->play();
    });
    auto step = [this](int direction) {
        if (!mPlayer) return;
        mPlayer->pause();
        const double fps = mPlayer->metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
        const qint64 frame = fps > 0 ? qint64(std::lround(1000.0 / fps)) : kFrameStepMs;
        mPlayer->setPosition(std::clamp<qint64>(mPlayer->position() + direction * frame, 0, mPlayer->duration()));
    };
    connect(back, &QToolButton::clicked, this, [step] { step(-1); });
    connect(forward, &QToolButton::clicked, this, [step] { step(1); });
    connect(mPosition, &QSlider::sliderMoved, this, [this](int ms) {
        if (mPlayer) mPlayer->setPosition(ms);
    });
    connect(mMuteBtn, &QToolButton::toggled, mAudio, &QAudioOutput::setMuted);
}

void SimBckWindow::AttachPlayer(QMediaPlayer* player) {
    if (mPlayer) {
        mPlayer->stop();
        mPlayer->deleteLater();
    }
    mPlayer = player;
    mPlayer->setParent(this);
    mPlayer->setAudioOutput(mAudio);
    mLastFrame = QVideoFrame();
    // Each player keeps the sink it was opened with (switching a loaded
    // player's output loses its frames); the video widget shows what it gets.
    if (auto* sink = mPlayer->findChild<QVideoSink*>()) {
        // Held by the video widget: a player that ends after it (as the
        // window's children go) hands its last frame to no one.
        connect(sink, &QVideoSink::videoFrameChanged, mVideo, [this](const QVideoFrame& f) {
            mLastFrame = f;
            mVideo->videoSink()->setVideoFrame(f);
        });
    }
    connect(mPlayer, &QMediaPlayer::durationChanged, mPosition, [this](qint64 d) { mPosition->setRange(0, int(d)); });
    connect(mPlayer, &QMediaPlayer::positionChanged, mPosition, [this](qint64 p) {
        if (!mPosition->isSliderDown()) mPosition->setValue(int(p));
    });
    connect(mPlayer, &QMediaPlayer::playbackStateChanged, mPlayBtn, [this](QMediaPlayer::PlaybackState s) {
        mPlayBtn->setText(s == QMediaPlayer::PlayingState ? QStringLiteral("❚❚") : QStringLiteral("▶"));
    });
    mPosition->setRange(0, int(mPlayer->duration()));
}

void SimBckWindow::resizeEvent(QResizeEvent*) {
    // The picture view keeps its distance to every edge; the player takes
    // the same place, a strip along the bottom left free.
    mPc->setGeometry(kPcLeft, 0, std::max(0, width() - kPcLeft), height());
    placePlayer();
}

void SimBckWindow::placePlayer() {
    mMp->setGeometry(kPcLeft, 0, std::max(0, width() - kPcLeft), std::max(0, height() - kPlayerBottomMargin));
}

void SimBckWindow::Message(const QString& text) {
    platform::MessageRequest r;
    r.icon = 1;
    r.message = text;
    platform::UiSink::current().message(r);
}

void SimBckWindow::SetToSimBack() {
    if (mBg.SetToSimBack()) ++mRebuilds;
}

void SimBckWindow::UpdateTimer_Action() { SetToSimBack(); }

void SimBckWindow::CheckBox1_Action() { mBg.ShowFloor(mCheckBox1->isChecked()); }

void SimBckWindow::FileOpenCnv_Action() {
    const QString file = platform::Choosers::current().openFile(
        KV7_TEXT("SimBckWindow.kPictureOrMovie", "Picture or Movie file..."), QString(),
        {platform::FileFilter{QStringLiteral("any"), {QStringLiteral("*")}}});
    if (file.isEmpty()) return;
    // A file that reads as a picture is a picture, whatever else it could be.
    // A movie is streamed by the player and may be larger than any picture,
    // but it too must be a file: a pipe or a device is refused by name.
    platform::UserFileRead read = platform::ReadPictureFile(file);
    const bool movie = QFileInfo(file).isFile() &&
                       QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().startsWith(QLatin1String("video/"));
    if (!read.ok() && !movie) return Message(read.error);
    QBuffer buffer(&read.bytes);
    QImageReader reader(&buffer);
    if (read.ok() && reader.canRead()) {
        const QImage picture = reader.read();
        if (picture.isNull())
            return Message(KV7_TEXT("SimBckWindow.kPictureUnreadable", "The picture \"%1\" could not be read.").arg(file));
        return ShowStill(picture, file);
    }
    if (movie || QMimeDatabase().mimeTypeForData(read.bytes).name().startsWith(QLatin1String("video/"))) return OpenMovie(file);
    Message(KV7_TEXT("SimBckWindow.kNotPictureOrMovie", "\"%1\" is neither a picture nor a movie.").arg(file));
}

void SimBckWindow::ShowStill(const QImage& picture, const QString& file) {
    mBg.mType = 0;
    if (mPlayer) mPlayer->stop();
    mMp->hide();
    mPc->show();
    mPc->SetPicture(picture, file);
    mBg.SetPicture(picture);
    SetToSimBack();
}

void SimBckWindow::OpenMovie(const QString& file) {
    // Opened beside the one shown, which stays until this one has given its
    // first frame. The backend calls many files "loaded" that hold no video
    // (a text file named .mp4): only a frame makes a movie.
    DropCandidate();
    mCandidate = new QMediaPlayer(this);
    QMediaPlayer* candidate = mCandidate;
    auto* probe = new QVideoSink(candidate);
    candidate->setVideoOutput(probe);
    auto refuse = [this, candidate, file] {
        if (candidate != mCandidate) return;
        DropCandidate();
        Message(KV7_TEXT("SimBckWindow.kMovieUnreadable", "The movie \"%1\" could not be opened.").arg(file));
    };
    connect(probe, &QVideoSink::videoFrameChanged, this, [this, candidate, file](const QVideoFrame& frame) {
        if (candidate != mCandidate || !frame.isValid()) return;
        MovieLoaded(candidate, file, frame);
    });
    connect(candidate, &QMediaPlayer::mediaStatusChanged, this, [candidate, refuse](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::LoadedMedia) {
            if (!candidate->hasVideo()) return refuse();
            // Paused, the player delivers the frame at its position.
            candidate->pause();
        } else if (s == QMediaPlayer::InvalidMedia || s == QMediaPlayer::EndOfMedia) {
            refuse();
        }
    });
    connect(candidate, &QMediaPlayer::errorOccurred, this, refuse);
    // A backend that neither fails nor gives a frame must not leave the open hanging.
    connect(&mMovieOpenTimer, &QTimer::timeout, candidate, refuse);
    mMovieOpenTimer.start();
    candidate->setSource(QUrl::fromLocalFile(file));
}

void SimBckWindow::DropCandidate() {
    mMovieOpenTimer.stop();
    if (!mCandidate) return;
    QMediaPlayer* candidate = mCandidate;
    mCandidate = nullptr;
    candidate->disconnect(this);
    candidate->stop();
    // Not deleted here: this may run inside one of its own signals.
    candidate->deleteLater();
}

void SimBckWindow::MovieLoaded(QMediaPlayer* candidate, const QString&, const QVideoFrame& first) {
    mMovieOpenTimer.stop();
    mCandidate = nullptr;
    disconnect(candidate, nullptr, this, nullptr);
    disconnect(&mMovieOpenTimer, nullptr, candidate, nullptr);
    if (auto* probe = candidate->findChild<QVideoSink*>()) disconnect(probe, nullptr, this, nullptr);
    AttachPlayer(candidate);
    mLastFrame = first;
    mVideo->videoSink()->setVideoFrame(first);
    QSize video = candidate->metaData().value(QMediaMetaData::Resolution).toSize();
    if (video.isEmpty()) video = first.size();
    if (video.isEmpty()) video = QSize(320, 240);
    // The window takes the movie's size (a small movie leaves it at its
    // minimum); the player follows the window.
    resize(kPcLeft + video.width(), video.height() + kControlRowHeight + kPlayerBottomMargin);
    placePlayer();
    mMp->show();
    mPc->hide();
    mBg.mType = 1;
    // No frame taken yet: the first one delivered is taken at the next tick.
    mBg.mMoviePos = std::nan("");
    mCaptureTimer.start();
}

void SimBckWindow::CaptureTimer_Action() {
    if (mBg.mType != 1) return;
    if (mLastFrame.isValid()) {
        const double time = mLastFrame.startTime() >= 0 ? mLastFrame.startTime() / 1000.0 : double(mPlayer->position());
        if (time != mBg.mMoviePos) {
            const QImage frame = mLastFrame.toImage().convertToFormat(QImage::Format_RGB32);
            if (mBg.FollowFrame(frame, time)) ++mRebuilds;
        }
    }
    mCaptureTimer.start();
}

void SimBckWindow::PushButton1_Action() {
    if (mBg.mPic.isNull()) return;
    const QString file = platform::Choosers::current().saveFile(
        kSave(), QStringLiteral("background.png"),
        {platform::FileFilter{QStringLiteral("PNG"), {QStringLiteral("*.png")}},
         platform::FileFilter{QStringLiteral("JPEG"), {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}}});
    if (file.isEmpty()) return;
    // Encoded first and written whole: a disk that fills during the write
    // keeps the earlier file instead of leaving a cut picture in its place.
    const QString suffix = QFileInfo(file).suffix().toLower();
    const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, jpeg ? "jpg" : "png");
    QString why;
    if (!writer.write(mBg.mPic)) why = writer.errorString();
    else if (platform::SaveFileAtomically(file, bytes, &why)) return;
    Message(KV7_TEXT("SimBckWindow.kSaveFailed", "The picture could not be saved as \"%1\": %2.").arg(file, why));
}

void SimBckWindow::ShowScaleInUse() {
    if (FieldValue(mScaleEF->text()) != mBg.mScale) mScaleEF->setText(FieldText(mBg.mScale));
}

void SimBckWindow::closeEvent(QCloseEvent* event) {
    mCaptureTimer.stop();
    // An edit the timer has not applied yet still reaches the view, so the
    // view and the code window agree.
    if (mUpdateTimer.isActive()) {
        mUpdateTimer.stop();
        SetToSimBack();
    }
    if (mPlayer) mPlayer->stop();
    mBg.WriteBack(mScaleEF->text(), mPosXEF->text(), mPosYEF->text());
    QWidget::closeEvent(event);
}

}  // namespace simpanels
