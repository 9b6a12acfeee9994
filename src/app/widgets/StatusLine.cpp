/*
 * Draws a label's text elided to its width, with the whole text as tool tip only while it is cut.
 */
#include "app/widgets/StatusLine.h"

#include <QPainter>
#include <QStyle>

// Use this rather than setText(), which would leave the former tool tip until the next resize.
void StatusLine::setStatus(const QString& text) {
    setText(text);
    updateHelpTag();
}

bool StatusLine::isCut() const { return fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }

void StatusLine::updateHelpTag() { setToolTip(isCut() ? text() : QString()); }

void StatusLine::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    updateHelpTag();
}

void StatusLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
