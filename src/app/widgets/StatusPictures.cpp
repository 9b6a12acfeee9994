#include "app/widgets/StatusPictures.h"

#include <QPainter>

#include "app/widgets/MyPicBtnClass.h"
#include "platform/SpecialFolders.h"

namespace dazaRorirUtil {

QImage gScopeStop;
QImage gScopeCaution;

namespace {
// 16 x 16: the image from columns 0..15 and its mask from 16..31, rows
// 2..15; the last two rows stay black and transparent. A missing picture
// gives an empty marker.
QImage statusPicture(const QString& name) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    QImage mask(16, 16, QImage::Format_RGB32);
    mask.fill(Qt::white);
    const QImage source(platform::SpecialFolders::resource(name));
    if (!source.isNull()) {
        QPainter(&image).drawImage(QPoint(0, 0), source, QRect(0, 2, 16, 14));
        QPainter(&mask).drawImage(QPoint(0, 0), source, QRect(16, 2, 16, 14));
    }
    return ApplyMask(image, mask);
}
}  // namespace

void InitPicture() {
    gScopeStop = statusPicture(QStringLiteral("ScopePrivate.bmp"));
    gScopeCaution = statusPicture(QStringLiteral("ScopeProtected.bmp"));
}

}  // namespace dazaRorirUtil
