#pragma once
// The on-screen piano: shows its backdrop picture unscaled, sounds the key
// under a press on its target note player, and on release reports the key
// and how long it was held. Black keys are found from the backdrop's dark
// pixels, never from the screen.
#include <QImage>
#include <QWidget>
#include <functional>

#include "music/MusicEditing.h"
#include "music/NotePlayer.h"

class PianoKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit PianoKeyboard(int formWidth, QWidget* parent = nullptr);
    void setBackdrop(const QImage& picture);
    void setTarget(music::NotePlayer* target) { mTarget = target; }
    // The microsecond clock the held time is measured with (tests fix it).
    void setClock(std::function<qint64()> clock) { mClock = std::move(clock); }
    const music::KeyboardMeasures& measures() const { return mMeasures; }
    int noteAt(QPoint p) const;

    int note = -1;
    qint64 mDuration = 0;

signals:
    void WhatsNote(int note, double heldMs);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qint64 now() const;
    music::KeyboardMeasures mMeasures;
    QImage mBackdrop;
    music::NotePlayer* mTarget = nullptr;
    std::function<qint64()> mClock;
    bool mHeld = false;
};
