/*
 * Turns a left press on the piano picture into a note-on and its release into a note-off plus a
 * WhatsNote signal. The press stores the note and its start time, and the release relies on both,
 * so a pointer that has moved to another key still ends the note that was started.
 */
#include "music/gui/PianoKeyboard.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/Clock.h"

PianoKeyboard::PianoKeyboard(int formWidth, QWidget* parent)
    : QWidget(parent), mMeasures(music::MeasuresFor(formWidth)) {
    setFixedSize(mMeasures.width, mMeasures.height);
    setFocusPolicy(Qt::NoFocus);
}

void PianoKeyboard::setBackdrop(const QImage& picture) {
    mBackdrop = picture.convertToFormat(QImage::Format_RGB32);
    update();
}

qint64 PianoKeyboard::now() const { return mClock ? mClock() : platform::Clock::microseconds(); }

int PianoKeyboard::noteAt(QPoint p) const {
    return music::PressNote(p.x(), p.y(), mMeasures, [this](int x, int y) {
        // A point outside the picture, or any point while there is none, counts as not dark.
        return mBackdrop.valid(x, y) && qRed(mBackdrop.pixel(x, y)) <= 200;
    });
}

void PianoKeyboard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!mBackdrop.isNull()) p.drawImage(0, 0, mBackdrop);
}

void PianoKeyboard::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!mTarget || event->button() != Qt::LeftButton) return;
    const int n = noteAt(event->position().toPoint());
    if (n < 0) return;
    note = n;
    mDuration = now();
    mHeld = true;
    mTarget->PlayNote(note, 100);
}

void PianoKeyboard::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!mHeld || event->button() != Qt::LeftButton) return;
    mHeld = false;
    if (mTarget) mTarget->PlayNote(note, 0);
    // The clock counts microseconds and the signal carries milliseconds: 250000 becomes 250.0.
    emit WhatsNote(note, double(now() - mDuration) / 1000.0);
}
