#pragma once
// The wait for the controller's reply to the bytes just written: a
// single-shot timer on the event loop. A test may put it on a hand-driven
// clock, so that a wait runs out only when the test moves the clock on (it
// knows when no reply can come) and never because the machine was slow.
#include <QObject>
#include <QTimer>

class ReplyDeadline : public QObject {
    Q_OBJECT
public:
    explicit ReplyDeadline(QObject* parent = nullptr);
    // (Re)arms the wait: it runs out `ms` milliseconds from now.
    void start(int ms);
    void stop();
    bool isActive() const;
    // What is left of the wait, in milliseconds (0 when none runs).
    int remaining() const;

    // From now on time passes for this wait only through advance().
    void useManualClock();
    // Moves the hand-driven clock on; an armed wait that is reached runs out.
    void advance(int ms);

signals:
    void timeout();

private:
    QTimer mTimer;
    bool mManual = false;
    bool mArmed = false;
    qint64 mNow = 0;
    qint64 mDue = 0;
};
