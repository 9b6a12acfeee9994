// The code window around its editor: the editor's signals drive the
// toolbar, the status line and the result list; the window's menu items.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include "app/core/PreferClass.h"
#include "app/widgets/StatusLine.h"
#include "app/widgets/EditMenuFields.h"
#include "app/widgets/MyPicBtnClass.h"
#include "codewindow/document/CodeWindowTexts.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/editing/EditorMenu.h"
#include "codewindow/editing/EditorSettings.h"
#include "codewindow/editing/Find.h"
#include "codewindow/editing/gui/FindWindow.h"
#include "codewindow/editing/gui/GoToLineDialog.h"
#include "codewindow/editing/gui/LabelListView.h"
#include "codewindow/editing/gui/SearchBox.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "codewindow/editing/LineEdits.h"
#include "compiler/frontend/rbDataClass.h"
#include "platform/UiSink.h"
#include "app/widgets/WindowFront.h"

void CodeWindow::wireEditor() {
    using editing::SourceEditor;
    DataEF->applySettings(dazaRorirUtil::Pref());
    DataEF->setRoboType(mRoboType);
    // A stored face this machine lacks (the default "Monaco" on Linux) falls
    // back to a fixed-width one: the hex columns must line up.
    QFont hex(dazaRorirUtil::Pref().mHexTextFont, qMax(6, dazaRorirUtil::Pref().mHexTextSize));
    hex.setStyleHint(QFont::TypeWriter);
    ObjEF->setFont(hex);

    // The unsaved state follows every edit at once (IsDirty compares on
    // demand); the colouring queue running empty re-checks it as well.
    connect(DataEF, &QPlainTextEdit::textChanged, this, [this] {
        // One comparison per turn of the event loop, however many changes.
        if (mDirtyPending) return;
        mDirtyPending = true;
        QTimer::singleShot(0, this, [this] {
            if (mDirtyPending) CheckDirty();
        });
    });
    connect(DataEF, &SourceEditor::checkDirty, this, [this] { CheckDirty(); });
    connect(DataEF, &SourceEditor::undoAvailableChanged, this, [this](bool yes) { UndoCnv->SetEnable(yes); });
    connect(DataEF, &SourceEditor::caretLineChanged, this, [this] { showCommentControls(); });
    // A toggle, or typing at the line start, changes what the next click does
    // without moving the caret to another line.
    connect(DataEF, &QPlainTextEdit::textChanged, this, [this] { showCommentControls(); });
    // The pointer's line while it is over the editor; when it leaves (a
    // failure box opening under it, say) the send's outcome comes back.
    connect(DataEF, &SourceEditor::statusTextChanged, this,
            [this](const QString& text) { MsgST->setStatus(text.isEmpty() ? mSendStatus : text); });
    connect(DataEF, &SourceEditor::historyChanged, this, [this](bool back, bool forward) {
        GoBackCnv->SetEnable(back);
        GoForwardCnv->SetEnable(forward);
    });
    connect(DataEF, &SourceEditor::windowCommand, this, &CodeWindow::windowCommand);
    connect(DataEF, &SourceEditor::servoMessage, MsgST, &StatusLine::setStatus);
    connect(DataEF, &QPlainTextEdit::copyAvailable, this, [this](bool yes) {
        // A find in the hidden editor selects text there; the object-code
        // view's buttons stay as that view sets them.
        if (!SourceViewShown()) return;
        CutCnv->SetEnable(yes);
        CopyCnv->SetEnable(yes);
    });
    connect(ObjEF, &QPlainTextEdit::copyAvailable, this, [this](bool yes) {
        CutCnv->SetEnable(false);
        CopyCnv->SetEnable(yes);
    });

    // The paste button follows the clipboard and the view.
    auto updatePaste = [this] { PasteCnv->SetEnable(DataEF->isVisible() && DataEF->pasteEnabled()); };
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, updatePaste);
    connect(DataEF, &QPlainTextEdit::selectionChanged, this, updatePaste);

    connect(SaveCnv, &MyPicBtnClass::Action, this, [this] {
        if (SourceViewShown()) SaveSourceCode(false);
        else platform::Beep();
    });
    connect(UndoCnv, &MyPicBtnClass::Action, DataEF, &SourceEditor::doUndo);
    connect(CutCnv, &MyPicBtnClass::Action, DataEF, &SourceEditor::doCut);
    connect(CopyCnv, &MyPicBtnClass::Action, this, [this] {
        if (ObjEF->isVisible()) ObjEF->copy();
        else DataEF->doCopy(false);
    });
    connect(PasteCnv, &MyPicBtnClass::Action, DataEF, &SourceEditor::doPaste);
    connect(CheckCodeBB, &MyPicBtnClass::Action, this, [this] { DoCheck(); });
    connect(CompileBB, &MyPicBtnClass::Action, this, [this] { DoCheckAndBuild(); });
    connect(CompileTransferBB, &MyPicBtnClass::Action, this, [this] { DoCheckAndBuildAndSend(); });
    connect(GoBackCnv, &MyPicBtnClass::Action, this, [this] { DataEF->goBackForward(0); });
    connect(GoForwardCnv, &MyPicBtnClass::Action, this, [this] { DataEF->goBackForward(1); });
    connect(FindCnv, &MyPicBtnClass::Action, this, [] { ShowInFront(editing::FindWindow::instance()); });
    connect(CommentCnv, &MyPicBtnClass::Action, DataEF, &SourceEditor::commentUncomment);
    connect(UncommentCnv, &MyPicBtnClass::Action, DataEF, &SourceEditor::commentUncomment);
    auto& tools = CodeWindowServices::instance().tools;
    connect(SrcPlayCV, &MyPicBtnClass::Action, this, [this, &tools] { runTool(tools.playSource); });
    connect(SrcStopCV, &MyPicBtnClass::Action, this, [this, &tools] { runTool(tools.stopSource); });
    connect(PlaySetCV, &MyPicBtnClass::Action, this, [this, &tools] { runTool(tools.playSettings); });
    connect(ZeroBtn, &MyPicBtnClass::Action, this, [this, &tools] { runTool(tools.zeroPoint); });
    connect(MusicEditorBB, &MyPicBtnClass::Action, this, [this, &tools] { runTool(tools.musicEditor); });
    connect(ReferencesBB, &MyPicBtnClass::Action, this, [this, &tools] { runTool(tools.commandList); });
    connect(FindClearCnv, &MyPicBtnClass::Action, SearchBox, &editing::SearchBox::clearText);
    connect(CodeType, &QComboBox::currentIndexChanged, this, [this] { CodeType_Change(); });
    connect(InfoLB, &QListWidget::itemDoubleClicked, this, [this] { InfoLB_DoubleClick(); });
    // Return on a row, reached by the keys, shows its line as a double click does.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), InfoLB);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { InfoLB_DoubleClick(); });
    }

    connect(SearchBox, &editing::SearchBox::resultsCleared, this, [this] { InfoLBClear(); });
    connect(SearchBox, &editing::SearchBox::clearEnabled, this, [this](bool yes) { FindClearCnv->SetEnable(yes); });
    connect(SearchBox, &editing::SearchBox::hitsAdded, this, [this](const QStringList& rows, const QStringList& tags) {
        mResultMessage = 1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // The tag goes on before the row joins the list: set afterwards,
            // each tag was a change the list had to lay out again.
            auto* item = new QListWidgetItem(rows.at(i));
            item->setData(Qt::UserRole, i < tags.size() ? tags.at(i) : QString());
            InfoLB->addItem(item);
        }
    });
    connect(SearchBox, &editing::SearchBox::searchFinished, this, [this](int count) {
        mResultMessage = 1;
        InfoLBFindResult(count);
    });
    connect(MarkerLB, &editing::LabelListView::sortingAllowedChanged, this, [](bool allowed) {
        dazaRorirUtil::Pref().mCanLabelSort = allowed;
        dazaRorirUtil::Pref().WriteData();
    });
    MarkerLB->setSortingAllowed(dazaRorirUtil::Pref().mCanLabelSort);

    // The editor keeps Tab for typing: F6 and Shift+F6 lead through the panes.
    for (const auto& [key, step] : {std::pair{QKeySequence(Qt::Key_F6), 1}, std::pair{QKeySequence(Qt::SHIFT | Qt::Key_F6), -1}}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { focusNextPane(step); });
    }
    const QString paneKeys = CodeWindowText::kPaneKeys();
    for (QWidget* pane : std::initializer_list<QWidget*>{InfoLB, MarkerLB, CodeType, SearchBox})
        pane->setToolTip(pane->toolTip().isEmpty() ? paneKeys : pane->toolTip() + u'\n' + paneKeys);
}

void CodeWindow::focusNextPane(int step) {
    // In reading order from the editor; the hex view stands in the editor's
    // place while it is shown, and a pane hidden or disabled is passed over.
    QWidget* const order[] = {DataEF, ObjEF, InfoLB, MarkerLB, CodeType, SearchBox};
    QList<QWidget*> panes;
    for (QWidget* w : order)
        if (w->isVisible() && w->isEnabled()) panes << w;
    if (panes.isEmpty()) return;
    const QWidget* focus = focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < panes.size(); ++i)
        if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus))) at = i;
    // From a control outside the panes the key leads back to the editor.
    const qsizetype next = at < 0 ? 0 : (at + step + panes.size()) % panes.size();
    panes[next]->setFocus(Qt::ShortcutFocusReason);
}

void CodeWindow::runTool(const std::function<void(CodeWindow&)>& tool) {
    if (tool) tool(*this);
    else platform::Beep();  // its tool is not part of this build yet
}

void CodeWindow::showCommentControls() {
    // The comment button and its caption show what the button will do on the
    // caret's line, and only where the source can be edited.
    const bool source = SourceViewShown();
    const bool comment = caretOnCommentLine();
    CommentCnv->setVisible(source && !comment);
    UncommentCnv->setVisible(source && comment);
    CommentST->setText(comment ? CodeWindowText::kCap_Uncomment() : CodeWindowText::kCap_Comment());
    CommentST->setVisible(source);
}

bool CodeWindow::caretOnCommentLine() const {
    return editing::IsCommentLine(DataEF->lineText(DataEF->lineAt(DataEF->selStart())));
}

void CodeWindow::windowCommand(editing::MenuCommand command) {
    using editing::MenuCommand;
    switch (command) {
    case MenuCommand::CheckSource: DoCheck(); break;
    case MenuCommand::BuildObject: DoCheckAndBuild(); break;
    case MenuCommand::SendObject: DoCheckAndBuildAndSend(); break;
    case MenuCommand::OpenObjectFile: DoOpenObjectFileOfSource(); break;
    case MenuCommand::SpeechSelection: {
        const QString text = DataEF->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\r');
        if (const auto& speak = CodeWindowServices::instance().tools.speak) speak(*this, text);
        else platform::Beep();
        break;
    }
    default: break;
    }
}

bool CodeWindow::SourceViewShown() const { return mSourceView; }

bool CodeWindow::otherFieldFocused() const {
    const QWidget* f = focusWidget();
    const auto* combo = qobject_cast<const QComboBox*>(f);
    return f && f != DataEF && f != ObjEF &&
           (qobject_cast<const QLineEdit*>(f) || qobject_cast<const QPlainTextEdit*>(f) || (combo && combo->isEditable()));
}

bool CodeWindow::menuAction(const QString& name, int index) {
    if (name == QLatin1String("FileClose")) {
        close();
        return true;
    }
    // The object code is never edited, nor saved as a source file: the
    // hidden editor's commands are refused there, whatever calls them.
    static const QSet<QString> sourceOnly = {
        QStringLiteral("FileSave"), QStringLiteral("FileSaveAs"), QStringLiteral("EditCut"),
        QStringLiteral("EditPaste"), QStringLiteral("EditUndo"), QStringLiteral("EditRedo"),
        QStringLiteral("EditClear"), QStringLiteral("EditComment"), QStringLiteral("EditFind"),
        QStringLiteral("EditFindNext")};
    // The search field and any other text field act on their own text.
    if (otherFieldFocused() && name.startsWith(QLatin1String("Edit")) && FieldEditAction(this, name)) return true;
    if (!SourceViewShown() && sourceOnly.contains(name)) {
        platform::Beep();
        return true;
    }
    if (name == QLatin1String("FileSave")) return SaveSourceCode(false), true;
    if (name == QLatin1String("FileSaveAs")) return SaveSourceCode(true), true;
    if (name == QLatin1String("ControllerZeroPointSetting")) {
        runTool(CodeWindowServices::instance().tools.zeroPoint);
        return true;
    }
    if (name == QLatin1String("FilePageSetting")) return FilePageSetting(), true;
    if (name == QLatin1String("FilePrint")) return FilePrint(), true;
    if (name == QLatin1String("EditFind")) {
        ShowInFront(editing::FindWindow::instance());
        return true;
    }
    if (name == QLatin1String("EditFindNext")) {
        // The next hit in the window the find works on, whichever is in front.
        if (editing::gFind().gFindWindow) editing::DoFindFind(*editing::gFind().gFindWindow);
        else editing::FindWindow::instance()->DoFindStart();
        return true;
    }
    if (name == QLatin1String("EditMenuGotoLine")) {
        editing::GoToLineDialog::SelectLine(DataEF);
        return true;
    }
    if (name == QLatin1String("EditCopy") && ObjEF->isVisible()) {
        ObjEF->copy();
        return true;
    }
    if (name == QLatin1String("EditSelectAll") && ObjEF->isVisible()) {
        ObjEF->selectAll();
        return true;
    }
    if (SourceViewShown() && DataEF->editMenuAction(name)) return true;
    if (name == QLatin1String("EditComment")) {
        DataEF->commentUncomment();
        return true;
    }
    if (name == QLatin1String("TextSizeMenu")) {
        static const int sizes[] = {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24};
        if (index >= 0 && index < 12) SetHexTextSize(sizes[index]);
        return true;
    }
    if (name == QLatin1String("CompileSourceCheck")) return DoCheck(), true;
    if (name == QLatin1String("CompileMakeObject")) return DoCheckAndBuild(), true;
    if (name == QLatin1String("CompileSendObject")) return DoCheckAndBuildAndSend(), true;
    return false;
}

void CodeWindow::enableMenuItems(QSet<QString>& enabled) {
    if (!DataEF || !mData) return;
    enabled << QStringLiteral("FileClose") << QStringLiteral("FilePageSetting") << QStringLiteral("FilePrint")
            << QStringLiteral("EditMenuGotoLine") << QStringLiteral("CompileSourceCheck")
            << QStringLiteral("CompileMakeObject") << QStringLiteral("CompileSendObject")
            << QStringLiteral("ControllerZeroPointSetting") << QStringLiteral("TextSizeMenu")
            << QStringLiteral("EditSelectAll");
    if (!SourceViewShown()) {
        // The object code: nothing that edits the hidden source or saves it.
        if (otherFieldFocused()) FieldEditItems(this, enabled);
        else if (ObjEF->textCursor().hasSelection()) enabled << QStringLiteral("EditCopy");
        return;
    }
    enabled << QStringLiteral("EditFind") << QStringLiteral("EditComment");
    if (IsDirty()) enabled << QStringLiteral("FileSave");
    if (!mData->mFile.isEmpty()) enabled << QStringLiteral("FileSaveAs");
    // The Edit items follow the focused field: the search field's own text,
    // otherwise the editor.
    if (otherFieldFocused()) FieldEditItems(this, enabled);
    else DataEF->enableEditMenuItems(enabled);
    // Find Next while a find is going on.
    if (editing::gFind().gFindWindow && editing::gFind().gFindPos > 0) enabled << QStringLiteral("EditFindNext");
}

void CodeWindow::menuTexts(QHash<QString, QString>& texts) {
    if (!DataEF) return;
    const bool comment = caretOnCommentLine();
    texts.insert(QStringLiteral("EditComment"),
                 comment ? CodeWindowText::kMenu_Uncomment() : CodeWindowText::kMenu_Comment());
}

QString CodeWindow::SourceText() const { return DataEF ? DataEF->toPlainText() : QString(); }

// The caret of a selection is its start.
int CodeWindow::SourceCaret() const { return DataEF ? DataEF->selStart() : 0; }

void CodeWindow::InsertAtCaret(const QString& text) {
    if (!DataEF) return;
    if (!DataEF->editable()) {
        platform::Beep();  // the object code is never edited
        return;
    }
    editing::InsertStatements(*DataEF, text);
}
