/*
 * Holds four robot pictures and an icon drawn from each, in slots indexed by type 0 to 3. The
 * loaders give a slot its built-in resource unless the settings name a custom file that decodes.
 * Icons are separate copies: LoadAll redraws them last, while LoadPicture leaves them as they were
 * until MakePicIcon runs.
 */
#include "servosetup/gui/ZeroPictures.h"

#include "platform/SpecialFolders.h"
#include "platform/UserFile.h"
#include "servosetup/KV7ZeroPreferClass.h"

#include <QFileInfo>
#include <QPainter>

namespace servosetup {

ZeroPictures& ZeroPictures::instance() {
    static ZeroPictures pictures;
    return pictures;
}

QImage ZeroPictures::BuiltIn(int type) {
    static const char* const kFiles[4] = {"zBody3.bmp", "zBody4.bmp", "drennix-s291.bmp", "zBody4.bmp"};
    if (type < 0 || type > 3) return {};
    return QImage(platform::SpecialFolders::resource(QLatin1String(kFiles[type])));
}

QImage ZeroPictures::MakeIcon(const QImage& picture) {
    QImage icon(64, 32, QImage::Format_RGB32);
    icon.fill(Qt::black);
    if (!picture.isNull()) {
        QPainter p(&icon);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Whatever its shape, the picture is stretched to 30 x 30, so rows and columns 0 and 31 of
        // the left half stay black; a null picture leaves the whole icon black.
        p.drawImage(QRect(1, 1, 30, 30), picture);
    }
    return icon;
}

void ZeroPictures::LoadAll(const KV7ZeroPreferClass& pref) {
    for (int t = 0; t < 4; ++t) {
        mPic[t] = BuiltIn(t);
        const QString path = pref.CustomPicturePath(t);
        if (path.isEmpty() || !QFileInfo(path).isFile()) continue;
        const QImage custom = QImage::fromData(platform::ReadPictureFile(path).bytes);
        if (!custom.isNull()) mPic[t] = custom;  // an unreadable file keeps the built-in picture and its name
    }
    MakePicIcon();
}

void ZeroPictures::LoadPicture(KV7ZeroPreferClass& pref, int type) {
    if (type < 0 || type > 3) return;
    const QString path = pref.CustomPicturePath(type);
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        const QImage custom(path);
        if (!custom.isNull()) {
            mPic[type] = custom;
            return;
        }
    }
    // The name is dropped in memory only; saving the settings is left to the caller.
    pref.mPicFileName[type].clear();
    mPic[type] = BuiltIn(type);
}

void ZeroPictures::MakePicIcon() {
    for (int t = 0; t < 4; ++t) mIcon[t] = MakeIcon(mPic[t]);
}

}  // namespace servosetup
