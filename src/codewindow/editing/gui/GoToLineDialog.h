#pragma once
// "Go to line...": a small modal dialog whose Go button jumps the editor to
// the typed line and records the jump.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace editing {

class SourceEditor;

class GoToLineDialog : public QDialog {
    Q_OBJECT
public:
    explicit GoToLineDialog(SourceEditor* editor, QWidget* parent = nullptr);
    // Shows the dialog modally for the editor.
    static void SelectLine(SourceEditor* editor);

    QLineEdit* lineField() const { return mLine; }
    QPushButton* goButton() const { return mGo; }
    QPushButton* cancelButton() const { return mCancel; }
    void go();

private:
    SourceEditor* mEditor;
    QLineEdit* mLine;
    QPushButton* mGo;
    QPushButton* mCancel;
};

}  // namespace editing
