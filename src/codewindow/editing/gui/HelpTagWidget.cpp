/*
 * Renders the tag's text once into a pixmap, so that repainting only copies the picture.
 */
#include "codewindow/editing/gui/HelpTagWidget.h"

#include <QFontMetrics>
#include <QPainter>

namespace editing {

namespace {
QFont tagFont() {
    QFont f;
    f.setPointSize(12);
    f.setBold(true);
    return f;
}
}  // namespace

HelpTagWidget::HelpTagWidget(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to the widget beneath, so the tag does not get in the pointer's
    // way.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(tagFont());
    hide();
}

void HelpTagWidget::setTagText(const QString& text) {
    mText = text;
    const QFontMetrics fm(font());
    const QStringList lines = text.split(u'\n');
    int width = 0;
    // The 4 leaves 2 pixels on either side of the text, which is drawn at x = 2: an advance of 60
    // gives a width of 64.
    for (const QString& l : lines) width = std::max(width, fm.horizontalAdvance(l) + 4);
    const int height = fm.height() * int(lines.size());
    const qreal dpr = devicePixelRatioF();
    // Allocated in device pixels but painted in logical ones: 64 x 30 at ratio 2 makes a 128 x 60
    // pixmap.
    mPicture = QPixmap(QSize(width, height) * dpr);
    mPicture.setDevicePixelRatio(dpr);
    mPicture.fill(QColor(253, 253, 200));
    QPainter p(&mPicture);
    p.setFont(font());
    p.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i) p.drawText(2, fm.ascent() + i * fm.height(), lines[i]);
    p.end();
    resize(width, height);
    update();
}

void HelpTagWidget::paintEvent(QPaintEvent*) {
    if (mPicture.isNull()) return;
    QPainter p(this);
    p.drawPixmap(0, 0, mPicture);
}

}  // namespace editing
