#pragma once
// The servo-direction tool's runs, headless: reading each target servo's
// direction flag over the servo bus, or writing the flags the user changed.
// Every command is four bytes through a small link interface; one command is
// outstanding at a time and a 5 ms tick looks for its answer and decides
// from the answer's first byte what goes next. The 24 rows (box value,
// enabled states, number colour) live here; the window only mirrors them.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>

namespace servosetup {

// What the run needs of the controller link.
class ServoBusLink {
public:
    enum class Answer { None, Byte, NoAnswer, Failed };
    virtual ~ServoBusLink() = default;
    // Sends one command; empty when it went out, else why it did not.
    virtual QString Send(const QByteArray& bytes) = 0;
    // The answer to the command sent last: none yet, its first byte, no
    // answer within the reply time, or a failed line (`message` says why).
    virtual Answer TakeAnswer(quint8* first, QString* message) = 0;
    // Ends the command the run sent last; the port closes unless the user
    // keeps it connected. A run that holds no command of its own (none sent,
    // or every one refused because another exchange runs) touches nothing.
    virtual void Release() = 0;
};

class ServoDirRun : public QObject {
    Q_OBJECT
public:
    enum class RowState { NotRead, Known, Failed, Excluded };
    enum class NumberColor { Black, Blue, Red };
    struct Row {
        RowState state = RowState::NotRead;
        bool checked = false;
        bool boxEnabled = false;
        bool numberEnabled = false;
        NumberColor color = NumberColor::Black;
    };

    explicit ServoDirRun(ServoBusLink& link, QObject* parent = nullptr);
    ~ServoDirRun() override;

    // The target menu: "0" .. "23", a separator (""), "All".
    static QStringList TargetMenuRows();
    static constexpr int kAllRow = 25;
    void SetTarget(int row);

    // Starts a read (true) or write run over the target range. Mid-run the
    // new run starts once the outstanding command is answered or timed out.
    // While another exchange holds the controller the start is refused: the
    // message says so and nothing else changes.
    void DIR_READWRITE_FROM_SERVO(bool reading);
    // The user toggled box i.
    void SetChecked(int i, bool checked);
    // Stops any run and releases the port; also what every close does.
    void Stop();
    // One tick of the run (the timer calls it every 5 ms; tests may too).
    void ReadWriteTimer_Action();

    bool Running() const { return !mCmd.isEmpty(); }
    const std::array<Row, 24>& Rows() const { return mRows; }
    bool WriteEnabled() const { return mHasRead; }
    // A box of a servo read (or written) changed since: not on the servo yet.
    bool HasUnwrittenChanges() const;
    int StepValue() const { return mStepValue; }
    int StepMaximum() const { return mStepMax; }
    int Sends() const { return mSends; }

    // --- state, by the names the window knows ---
    QString mCmd;
    int mNum = 0;
    int mChk = 0;
    bool mReading = false;
    bool mHasRead = false;
    bool mDataReaded = false;
    std::array<bool, 24> mSet{};
    int mTStart = 0;
    int mTEnd = 0;
    const QByteArray cD00000 = QByteArray::fromHex("D00000");
    const QByteArray cF70000 = QByteArray::fromHex("F70000");
    const QByteArray cF11B00 = QByteArray::fromHex("F11B00");
    const QByteArray cF21B = QByteArray::fromHex("F21B");

    static constexpr int kOpenLimit = 20;
    static constexpr int kFlagLimit = 20;  // sent again while the count is not above it: 22 sends
    static constexpr int kTickMs = 5;

signals:
    void rowChanged(int i);
    void progressChanged(int value, int maximum, bool visible);
    void message(const QString& text);
    void writeEnabledChanged(bool enabled);
    void runEnded();

private:
    void start(bool reading);
    bool send(const QByteArray& bytes);
    void sendOpen();
    void sendFlagCommand();
    bool ReadNextServo();
    void READ_FINISH(const QString& failure = QString());
    void RnumColor(bool flag);
    void RnumError();
    void IncPrg();
    void handle(bool answered, quint8 r, const QString& noAnswer);
    void setProgressShown(bool shown);

    ServoBusLink& mLink;
    QTimer mTimer;
    std::array<Row, 24> mRows;
    int mStepValue = 0;
    int mStepMax = 0;
    int mSends = 0;
    bool mAwaiting = false;  // a command is outstanding
    int mPendingStart = -1;  // 1 read, 0 write: a run asked for mid-run
    int mUnanswered = 0;     // read run: unanswered stop and first commands
    int mFailedRows = 0;
    int mTargets = 0;
    bool mProgressShown = false;
};

}  // namespace servosetup
