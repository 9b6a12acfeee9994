/*
 * Asks for a line number in a modal dialog and jumps the editor there; the field's text decides
 * whether the button that does so is enabled.
 */
#include "codewindow/editing/gui/GoToLineDialog.h"

#include "app/widgets/DialogKeys.h"
#include "codewindow/editing/Labels.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "platform/Localization.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace editing {

GoToLineDialog::GoToLineDialog(SourceEditor* editor, QWidget* parent) : QDialog(parent), mEditor(editor) {
    setWindowTitle(KV7_TEXT("GoToLineWin.kGoToLine", "Go to line..."));
    setFixedSize(300, 80);
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(KV7_TEXT("GoToLineWin.kLine", "Line: "));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mLine = new QLineEdit;
    mLine->setFixedWidth(90);
    mGo = new QPushButton(KV7_TEXT("GoToLineWin.kGo", "Go"));
    mCancel = new QPushButton(KV7_TEXT("GoToLineWin.kCancel", "Cancel"));
    mGo->setFixedWidth(90);
    mCancel->setFixedWidth(90);
    mGo->setEnabled(false);
    grid->addWidget(label, 0, 0);
    grid->addWidget(mLine, 0, 1);
    grid->addWidget(mGo, 0, 2);
    grid->addWidget(mCancel, 1, 2);
    dialogkeys::ReturnPresses(mGo);
    // Runs on each edit, so the button starts disabled above to match the still empty field.
    connect(mLine, &QLineEdit::textChanged, this, [this](const QString& t) { mGo->setEnabled(GoToLineAccepts(t)); });
    connect(mGo, &QPushButton::clicked, this, &GoToLineDialog::go);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Being public, this can be called without a click, so it checks the button's state again: text
// that was not accepted neither jumps nor closes the dialog.
void GoToLineDialog::go() {
    if (!mGo->isEnabled()) return;
    if (mEditor) mEditor->dataJump(GoToLineNumber(mLine->text()));
    accept();
}

// Blocks until the dialog closes. With a null editor the dialog has no parent, and Go just closes
// it.
void GoToLineDialog::SelectLine(SourceEditor* editor) {
    GoToLineDialog d(editor, editor ? editor->window() : nullptr);
    d.exec();
}

}  // namespace editing
