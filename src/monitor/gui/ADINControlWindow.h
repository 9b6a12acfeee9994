#pragma once
// The data monitor window: the settings of a run, its result line and
// figures, and the view of the samples (canvas or list). One instance.
#include "monitor/MonitorGraph.h"
#include "monitor/MonitorRun.h"

#include <QImage>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QTreeWidget;
class QGroupBox;
class QToolButton;
class TransmitEngine;
class UpDownArrows;

namespace monitor {

class ADINControlWindow : public QWidget {
    Q_OBJECT
public:
    // The open window, or a new one on `engine`.
    static ADINControlWindow* ShowWindow(TransmitEngine* engine);
    static ADINControlWindow* instance();

    explicit ADINControlWindow(TransmitEngine* engine, MonitorRun::ClockFn clock = {}, QWidget* parent = nullptr);
    ~ADINControlWindow() override;

    // Handlers, reachable for tests.
    void AcquisitionPB_Action();
    void ResExcelPB_Action();
    void GraphTypePM_Change();
    void MakeResultGraph();
    void CalcResult();
    int mHistMax = 0;
    // Live drawing is held to this many milliseconds between pictures.
    static constexpr int kLiveRedrawMs = 100;

    // Run parameters and state.
    RunParameters parameters() const;
    MonitorRun& run() { return *mRun; }
    QString mTargetName;
    bool mShowAD = false;

    // Controls, by their names.
    QWidget* SettingCV = nullptr;
    QComboBox* TargetPM = nullptr;
    QLabel* AddressST = nullptr;
    QLineEdit* AddressEF = nullptr;
    UpDownArrows* AddressUD = nullptr;
    QComboBox* AddressPM = nullptr;
    QLineEdit* EditField1 = nullptr;
    QComboBox* PopupMenu1 = nullptr;
    QLineEdit* EditField3 = nullptr;
    QComboBox* PopupMenu3 = nullptr;
    QGroupBox* ResultGB = nullptr;
    QLabel* ResultST = nullptr;
    QProgressBar* CmdPB = nullptr;
    QLabel *Res_AverageST = nullptr, *Res_StdDivST = nullptr, *Res_MinST = nullptr, *Res_MaxST = nullptr,
           *Res_CountST = nullptr, *Res_SumST = nullptr;
    QCheckBox* ShowAdCB = nullptr;
    QPushButton* AcquisitionPB = nullptr;
    QLabel* ResCV = nullptr;
    QTreeWidget* ResLB = nullptr;
    QComboBox* GraphTypePM = nullptr;
    QComboBox* HistDivPM = nullptr;
    QPushButton* ResExcelPB = nullptr;
    QSlider* SensitiveSD = nullptr;
    QImage mResPic;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void connectHandlers();
    void open();
    void ChangeTaget();
    void AddResList(int index);
    void MakeResultListBox();
    void onSample(quint32 count, int value, const QString& line);
    void AcquisitionStop();
    void sayLineLost(const QString& message);
    void sayRefused(const QString& why);
    void showResultLine(const QString& text, const QString& helpTag = QString());
    void onUnanswered(const QString& message);
    void setStatistics(const QString& text);

    TransmitEngine* mEngine;
    MonitorRun* mRun;
    TargetRequest mRequest;
    int mLastTargetRow = 0;
    double mInterval = 0;
    std::uint32_t mTotal = kNoAutoStop;
    qint64 mAddress = 0;
    LiveRedrawPacer mLivePacer{kLiveRedrawMs * 1000.0};
};

}  // namespace monitor
