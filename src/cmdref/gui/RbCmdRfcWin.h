#pragma once
// The command reference window: the command list on the left, the chosen
// command's styled reference page (or, while a command is being written,
// its edit fields) on the right, the search strip above and the command
// buttons below. One instance; RbDB::OpenRbDBWindow connects the database
// and shows it.
#include <QPointer>
#include <QWidget>

#include "app/core/QuitQuestion.h"
#include "app/widgets/MenuBar.h"
#include "cmdref/CommandTable.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QToolButton;
class QTreeWidget;

class RbCmdRfcWin : public QWidget, public MenuTarget, public dazaRorirUtil::QuitQuestion {
    Q_OBJECT
public:
    // The open window, made (hidden) when there is none.
    static RbCmdRfcWin* instance();
    static bool isOpen();
    ~RbCmdRfcWin() override;

    void ClearReferenceFields();
    void EditableReferenceFields(bool editable);
    void UpdateCommandList();
    void PopulateListBox(const QList<cmdref::CommandRow>& rows);
    // On a read-only database New, Edit, Save and Delete are off and the
    // line below the content says why.
    void ShowDatabaseState();

    void NewCmd_Action();
    void EditCmd_Action();
    void SaveCmd_Action();
    // Leaving the writing of a command with changes asks whether to save
    // them: true when they were saved or dropped (or there were none),
    // false when the user keeps writing.
    bool LeaveEditing();
    void DeleteCmd_Action();
    // The hidden Load button: imports a tagged text file chosen by the user.
    void PushButton1_Action();
    // Stores the fields; false (the error shown) when the database refused.
    bool AddRecord(QString* storedId);
    void DeleteRecord();
    // "Are you sure you want to delete the selected command "NAME"?"
    bool ConfirmDelete(const QString& what);

    // The fields as a record, and back.
    cmdref::CommandRecord fieldsRecord() const;
    // The row whose key is `commandId`, or -1.
    int rowOfCommand(const QString& commandId) const;
    void selectRow(int row);

    // Controls by name, for the tests.
    QTreeWidget* CommandLB;
    QTextEdit* CmdEF;
    QGroupBox* ReferenceGroupBox;
    QLineEdit* NameEF;
    QLineEdit* ClassifyEF;
    QPlainTextEdit* AbstractEF;
    QPlainTextEdit* StructureEF;
    QPlainTextEdit* ExplanationEF;
    QPlainTextEdit* ExsampleEF;
    QCheckBox* Mrc3000CB;
    QCheckBox* Mrc2000CB;
    QLabel* StatCommandNumber;
    QPushButton* NewCmd;
    QPushButton* EditCmd;
    QPushButton* SaveCmd;
    QPushButton* DeleteCmd;
    QPushButton* PushButton1;
    QComboBox* SearchBy;
    QComboBox* SearchOption;
    QLineEdit* CommandSearchFor;
    QToolButton* BevelButton1;
    QLabel* ReadOnlyST;
    QWidget* content() const { return mContent; }

    // --- MenuTarget ---
    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;

    // --- QuitQuestion: a command being written asks before the quit ---
    Answer AskBeforeQuit() override;
    bool ApplyQuitAnswer(Answer answer) override;
    void QuitStopped() override { mQuitAnswered = false; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RbCmdRfcWin();
    bool readOnly() const;
    int readOnlyLineHeight() const;
    void CommandLB_Change();
    void SearchChanged();
    void StartEditing();
    // The fields differ from what the writing began with.
    bool EditChanged() const { return mEditing && fieldsRecord() != mEditStart; }
    // "Do you want to save your changes ...?": 1 Save, 2 Don't Save, else Cancel.
    int AskSaveChanges();
    // Saves the fields when the command has a name (else says it needs one).
    bool StoreFields(QString* storedId);
    void showPage(const cmdref::CommandRecord& record);
    void setFields(const cmdref::CommandRecord& record);
    void layoutControls();
    // The form's controls by their anchors, at the content's size.
    void layoutContent();
    // Where the fields below the abstract go at a content height; the
    // smallest content height that keeps each of them readable.
    struct Flow {
        int abstractHeight, structureCaption, structure, explanationCaption, explanation, explanationHeight,
            exampleCaption, example, exampleBottom, minimumHeight;
    };
    Flow flow(int contentHeight) const;
    void flowReferenceFields();
    struct Placed {
        QWidget* widget;
        QRect design;
        int anchors;
    };
    template <class W>
    W* place(W* widget, int x, int y, int w, int h, int anchors);

    QScrollArea* mScroll;
    QWidget* mContent;  // scrolled in mScroll
    QLabel* mStructureCaption = nullptr;
    QLabel* mExplanationCaption = nullptr;
    QLabel* mExampleCaption = nullptr;
    KV7MenuBar* mMenuBar;
    QList<Placed> mPlaced;
    bool mFilling = false;
    // Writing a command: the fields as they were when it began, and the row
    // being edited (none for a new command).
    bool mEditing = false;
    cmdref::CommandRecord mEditStart;
    QString mEditedRowId;
    // The quit's answer was carried out: the close that follows asks nothing.
    bool mQuitAnswered = false;
    struct Search {
        int by = 0, option = 0;
        QString text;
    } mSearchShown;
};

namespace RbDB {
// Connects the command database and shows the command reference window;
// with a database that cannot be opened the error is shown and no window opens.
void OpenRbDBWindow();
}  // namespace RbDB
