#pragma once
// The splash window. At start-up it runs the initialisation steps, one per
// tick of a single-shot timer re-armed after each (100 ms, then 500 ms
// after "Finished"), and shows the finished step's status; the tick after
// "Finished" closes it. The About command shows the same window without the
// steps; a click closes it then.
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <array>
#include <functional>

class QLabel;

class WelcomeWindow : public QDialog {
    Q_OBJECT
public:
    explicit WelcomeWindow(QWidget* parent = nullptr);
    // The work of steps 0 to 3 (step 4 has none).
    using Steps = std::array<std::function<void()>, 4>;
    // Start-up mode: runs the steps inside the modal loop; returns when closed.
    void ShowAsWelcome(const Steps& steps);

    static QString kBasicSet();
    static QString kCharacter();
    static QString kInitFile();
    static QString kCommandReference();
    static QString kFinished();
    static QString kAbout();

    bool mWelcome = false;
    int mStep = 0;
    QLabel* msg = nullptr;
    // Milliseconds from ShowAsWelcome to each tick, and the status after it.
    QList<qint64> mTickTimes;
    QStringList mStatusAfterTick;
    // Called after each tick's status is shown (tests take screenshots there).
    std::function<void(int step)> mAfterTick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Timer1_Action();
    // A child of the window, so that a test can read its schedule.
    QTimer Timer1{this};
    Steps mSteps;
    QElapsedTimer mClock;
    bool mClosing = false;
};
