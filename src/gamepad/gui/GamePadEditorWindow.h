#pragma once
// "Game Pad Editor": writes the setting files that bind one game pad's
// elements to named values. Left: the device and its elements with live
// values; right: the rules, the fields of the selected rule, Save, the file
// list and the test line. The rule and save logic is PadRuleList and
// PadEditorState; this window shows it. One window, fresh on each opening.
#include <QTimer>
#include <QWidget>
#include <memory>

#include "app/core/QuitQuestion.h"
#include "app/widgets/MenuBar.h"
#include "gamepad/PadEditorState.h"
#include "gamepad/PadRuleList.h"
#include "platform/DocumentFile.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QToolButton;

namespace gamepad {

class GameInputDevice;
class rbPadMgrClass;

class GamePadEditorWindow : public QWidget, public MenuTarget, public dazaRorirUtil::QuitQuestion {
    Q_OBJECT
public:
    // The open editor, made and shown when there is none.
    static GamePadEditorWindow* Instance();
    // The open editor or nullptr.
    static GamePadEditorWindow* Current();

    // --- devices, elements, files ---
    void LoadDevices();
    void DevicePop_Change();
    void ElementLB_Change();
    void Timer1_Action();
    void LoadPM_Change();
    void FileEF_TextChange();
    // True when the file was written.
    bool SaveGamePadSetting();
    void LoadGamePadSet(const QString& file);
    // True to keep the window open.
    bool Event_CancelClose();
    // File > Quit: the save question asked before anything closes.
    Answer AskBeforeQuit() override;
    bool ApplyQuitAnswer(Answer answer) override;
    void QuitStopped() override { mQuitAnswered = false; }

    // --- rules ---
    void PadLB_Change();
    void RangCB_Action();
    void DirectlyPM_Change();
    void DirectlyCBx_Action();
    void BevelButton1_Action();
    void SetPB_Action();
    void AddBB_Action();
    void DelBB_Action();
    void ResCB_Action();

    // The rule group's fields as they stand, and shown from a rule.
    RuleFields fields() const;

    // --- MenuTarget ---
    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;

    std::shared_ptr<GameInputDevice> mDevice;
    std::shared_ptr<rbPadMgrClass> mRPM;
    PadEditorState mState;  // mDirty, the modified mark, mFile
    platform::DocumentFile mDisk;  // the setting file as it was loaded or saved
    PadRuleList mRules;
    bool mSaveEnable = false;

    KV7MenuBar* mMenuBar = nullptr;
    QTimer* Timer1 = nullptr;
    QLabel* LabelST0 = nullptr;
    QComboBox* DevicePop = nullptr;
    QTableWidget* ElementLB = nullptr;
    QToolButton* AddBB = nullptr;
    QToolButton* DelBB = nullptr;
    QPushButton* SavePB = nullptr;
    QLineEdit* FileEF = nullptr;
    QComboBox* LoadPM = nullptr;
    QTreeWidget* PadLB = nullptr;
    QGroupBox* PadGB = nullptr;
    QLabel* PadST = nullptr;
    QLineEdit* NameEF = nullptr;
    QLineEdit* ValEF = nullptr;
    QLabel* RangST = nullptr;
    QCheckBox* RangCB = nullptr;
    QLineEdit* RangEF = nullptr;
    QComboBox* VarEF = nullptr;
    QComboBox* FreeEF = nullptr;
    QToolButton* BevelButton1 = nullptr;
    QLineEdit* NumEF = nullptr;
    QComboBox* DirectlyPM = nullptr;
    QPushButton* SetPB = nullptr;
    QLabel* StaticText6 = nullptr;
    QCheckBox* ResCB = nullptr;
    QCheckBox* DirectlyCBx = nullptr;

    static QString kSave();
    static QString kNeedSave();
    static QString kGP_Value();  // the element list's and the rule list's column
    // The note on a damaged setting file, naming its first damaged line: the
    // editor's load, its test and the control window's Start show the same.
    static void ShowLoadProblem(const QString& file, const QString& problem);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    GamePadEditorWindow();
    void buildLeft(QWidget* c);
    void buildRules(QWidget* c);
    void layoutAnchored();
    // The rule list's rows and selection from mRules.
    void showRules();
    void showFields(const RuleFields& f);
    void setModifiedMark();
    // Refuses an unusable name with a message; true when the name may be saved.
    bool checkSaveName();

    QWidget* mContent = nullptr;
    QWidget* mSeparator = nullptr;
    QLabel* mTestLabel = nullptr;
    bool mShowingRules = false;  // the list is being refilled: its selection signal is not the user's
    bool mQuitAnswered = false;  // File > Quit has had its answer: the close asks no more
};

}  // namespace gamepad
