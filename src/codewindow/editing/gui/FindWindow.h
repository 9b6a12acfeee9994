#pragma once
// The one "Find / Replace" window of the program. It keeps no search state
// of its own: the find state is program-wide, and the window always works on
// the editor activated last. Return goes to the next hit; Escape cancels a
// running Replace All and otherwise closes the window. While it is in front
// its menu bar answers Close, Find and Find Next. A line below the fields
// tells when a search passed the last hit (the next one starts at the top),
// went round to the top, or found nothing.
#include "app/widgets/MenuBar.h"
#include "codewindow/editing/Find.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class CooperativeTask;
}

namespace editing {

class FindWindow : public QWidget, public MenuTarget {
    Q_OBJECT
public:
    // The open window, created when there is none.
    static FindWindow* instance();
    ~FindWindow() override;

    void DoFindStart();
    void findNext();          // Find Next while this window is in front
    void findNextOrStart();   // Return: the next hit, or the first
    void replaceFindNext();
    void replaceAll();
    bool replaceAllRunning() const;
    void cancelReplaceAll();

    QLineEdit* findField() const { return mFind; }
    QLineEdit* replaceField() const { return mReplace; }
    QPushButton* findButton() const { return mFindPB; }
    QPushButton* replaceNextButton() const { return mReplaceNextPB; }
    QPushButton* replaceAllButton() const { return mReplaceAllPB; }
    QLabel* noteLabel() const { return mNote; }
    void refreshButtons();  // the 300 ms enabling tick
    KV7MenuBar* menuBar() const { return mMenuBar; }

    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;

signals:
    void replaceAllFinished(int replacements);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    explicit FindWindow(QWidget* parent = nullptr);
    void findTextChanged(const QString& text);
    void stayInFront();  // above the code window that shows the hit
    void showOutcome();  // the note of the last search

    KV7MenuBar* mMenuBar = nullptr;
    QLineEdit* mFind = nullptr;
    QLineEdit* mReplace = nullptr;
    QPushButton* mFindPB = nullptr;
    QPushButton* mReplaceNextPB = nullptr;
    QPushButton* mReplaceAllPB = nullptr;
    QLabel* mNote = nullptr;
    QTimer mTimer1;
    ReplaceAllRun mRun;
    platform::CooperativeTask* mTask = nullptr;
};

}  // namespace editing
