#pragma once
// The source editor of a code window: a QPlainTextEdit with the syntax
// colouring of the line classifier, the re-colouring queue, auto-indent and
// block shift, the one-step toggling undo (Qt's own undo stack is off), the
// label scan, the jump history, comment toggling, find targets, motor help
// tags, cut/copy/copy as HTML, drops of pose text and pictures, the context
// menu and the servo commands. The code window embeds it and listens to its
// signals; it never reaches into the editor's internals.
//
// Colours are applied to the blocks' layouts (QTextLayout formats), so
// colouring never touches the document's undo stack, its modified flag or
// its change signals.
//
// Embedding: setSourceText() when a document opens, sourceText() to save or
// build, applySettings() (or setSyntaxPalette/setHelpTagSettings) when the
// settings change, setRoboType() with the window's robot type,
// setServoLink() with the controller link. Listen to checkDirty (compare
// with the saved text), undoAvailableChanged, caretLineChanged (comment
// button), statusTextChanged, historyChanged (back/forward buttons),
// windowCommand (build, send, object file, speech) and labelChosen. Show a
// LabelListView over labelModel() and a SearchBox bound to the editor; the
// toolbar calls doUndo, doCut, doCopy, doPaste, commentUncomment,
// goBackForward; Find opens FindWindow::instance(), Go to line
// GoToLineDialog::SelectLine(editor).
#include "codewindow/editing/EditorMenu.h"
#include "codewindow/editing/Find.h"
#include "codewindow/editing/HelpTag.h"
#include "codewindow/editing/Labels.h"
#include "codewindow/editing/RecolorQueue.h"
#include "codewindow/editing/ServoLink.h"
#include "codewindow/editing/StyledHtml.h"
#include "codewindow/editing/Undo.h"
#include "codewindow/editing/EditorSettings.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QSet>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTimer>
#include <array>
#include <functional>

namespace editing {

class HelpTagWidget;
class LabelListModel;

class SourceEditor : public QPlainTextEdit, public FindTarget {
    Q_OBJECT
public:
    explicit SourceEditor(QWidget* parent = nullptr);
    ~SourceEditor() override;

    // --- text ---------------------------------------------------------------
    // Opening a document: the whole text is replaced and every line coloured
    // at once; nothing can be undone, the label scan starts.
    void setSourceText(const QString& text);
    QString sourceText() const { return text(); }
    // A window that shows its object code in place of the source makes the
    // editor not editable: every edit (typing, paste, cut, undo, comments,
    // drops, replacements, servo positions) is refused with a beep, so the
    // hidden source never changes. setSourceText still works.
    void setEditable(bool yes);
    bool editable() const override { return mEditable; }

    // --- look ---------------------------------------------------------------
    void setSyntaxPalette(const SyntaxPalette& palette);  // recolours every line
    // Font, colours and help-tag settings from the program settings.
    void applySettings(const dazaRorirUtil::PreferClass& pref);
    const SyntaxPalette& syntaxPalette() const { return mPalette; }
    // Fills `into` with the editor's text and the colours applied to it
    // (printing lays out a copy at its own size).
    void copyStyledText(QTextDocument& into) const;

    // --- EditBuffer / FindTarget ---------------------------------------------
    QString text() const override;
    int selStart() const override;
    int selLength() const override;
    void setSelection(int start, int length) override;
    void replaceSelection(const QString& s) override;
    int textLength() const override;
    int lineCount() const override;
    int lineAt(int offset) const override;
    int lineStart(int line) const override;
    QString lineText(int line) const override;
    void queueRecolour(int line) override { checkLineAdd(line); }
    void setFirstVisibleLine(int line) override;
    void focusEditor() override { setFocus(); }
    void bringToFront() override;
    void showHit() override;
    int firstVisibleLine() const { return firstVisibleBlock().blockNumber(); }

    // --- colouring -------------------------------------------------------------
    void colourLine(int line);  // at once
    void colourAll();           // at once
    void checkLineAdd(int line);
    void checkLineAll() { checkLineAfter(0); }
    void checkLineAfter(int firstLine);
    const RecolorQueue& recolorQueue() const { return mQueue; }
    // The colour of a character as applied to the document (0xRRGGBB).
    quint32 appliedColour(int offset) const;

    // --- undo -----------------------------------------------------------------
    // Texts of different lengths differ: the whole text is taken only when
    // the lengths match (the menu check runs on every command key).
    bool canUndo() const {
        const QString& saved = mUndo.saved().text;
        return !saved.isEmpty() && (saved.size() != textLength() || mUndo.canUndo(text()));
    }
    // Redo: right after an undo, until the text is edited otherwise.
    bool canRedo() const { return mRedoAvailable && canUndo(); }
    // What the undo button shows: a saved state to go back to.
    bool undoAvailable() const { return mUndoAvailable; }
    // The undo timer's tick (1500 ms after the last change); tests call it directly.
    void undoTimerTick();
    // The pause before the next snapshot; tests wait on it.
    const QTimer& undoTimer() const { return mUndoTimer; }

    // --- labels and jumps --------------------------------------------------------
    LabelListModel* labelModel() const { return mLabels; }
    void makeMarkerList();
    void runLabelScanToEnd();  // tests and batch tools
    bool labelScanRunning() const { return mLabelScan.running(); }
    // The label row chosen in the list: select it, scroll, record the jump.
    void jumpToLabel(int row);
    JumpHistory& history() { return mHistory; }
    void goBackForward(int direction);
    void dataJump(int line1);  // go to line
    // A jump made by the window (a result-list row): recorded, buttons updated.
    void recordJump(int targetLine0, int fromLine1);
    // A double click on a search-hit row of the result list ("pos/len"):
    // the hit is selected and the jump recorded. False for a malformed tag.
    bool jumpToSearchHit(const QString& tag);

    // --- help tags --------------------------------------------------------------
    void setHelpTagSettings(const HelpTagSettings& s) { mTagSettings = s; }
    void setRoboType(int type) { mRoboType = type; }
    int roboType() const { return mRoboType; }
    void setServoLimits(const ServoLimits& limits) { mLimits = limits; }
    // The pointer at (x, y) of the viewport: status line and help tag.
    void pointerMovedTo(const QPoint& viewportPos);
    void pointerLeft();
    HelpTagWidget* helpTag() const { return mTag; }
    int previousMotorTag() const { return mPrevMotorTag; }
    // The countdown that hides a help tag; tests read it.
    const QTimer& hideTagTimer() const { return mHideTagTimer; }

    // --- servos ---------------------------------------------------------------
    // Without a link of its own the editor uses DefaultServoLink().
    void setServoLink(ServoLink* link) { mServoLink = link; }
    ServoLink* servoLink() const { return mServoLink ? mServoLink : DefaultServoLink(); }
    void doGetMotor(const QString& group);  // read positions into MOVE lines at the caret
    void doMoveMotor();                     // send the MOVE line of the caret
    void servoPower(bool on);

    // --- clipboard and menu ------------------------------------------------------
    // Copy as HTML of the selection, built from the colours applied to it.
    QString selectionHtml() const;
    QList<MenuEntry> contextMenuEntries() const;
    void runContextCommand(MenuCommand command);
    bool pasteEnabled() const;
    // The Edit menu while the editor has the focus: Cut, Copy and Clear with
    // a selection, Paste with text on the clipboard, Undo while the saved text
    // differs from the editor's, Redo right after an undo, Comment, Find and
    // Select All always.
    void enableEditMenuItems(QSet<QString>& enabled) const;
    // Runs EditCut, EditCopy (the text area's own), EditPaste, EditUndo,
    // EditRedo, EditClear and EditSelectAll; false for other items.
    bool editMenuAction(const QString& name);
    // A dropped item put in at the selection: its text, or the files it names.
    bool dropText(const QString& text);
    bool dropFile(const QString& path);
    // A drop at a point of the viewport, dragged from `source` (the drag's
    // source object, nullptr from outside the program). Text dragged within
    // this editor moves, text from another editor is copied in at the point,
    // anything else is copied in at the point when it holds a MOVE statement.
    // The answer is the drop's action: Ignore when nothing was inserted, so
    // the drag's source never deletes text that arrived nowhere.
    Qt::DropAction dropFrom(QObject* source, const QMimeData* mime, const QPoint& viewportPos);

public slots:
    void doUndo();
    void doRedo();
    void doPaste();
    void doSetText(const QString& text);
    void doCut();
    void doCopy(bool asHtml = false);
    void commentUncomment();
    void findStart();         // the find window's Find on this editor
    void findNext();
    void replaceFindNext();

signals:
    // The re-colouring queue ran empty: the window works out its unsaved state.
    void checkDirty();
    void undoAvailableChanged(bool available);
    // The caret moved to another line; comment: that line starts with "'".
    void caretLineChanged(int line, bool comment);
    void statusTextChanged(const QString& text);  // "Line: n" under the pointer
    void labelChosen(const QString& label);       // the window may speak it
    void historyChanged(bool canBack, bool canForward);
    // Commands of the context menu that belong to the window.
    void windowCommand(editing::MenuCommand command);
    // A servo command was refused or failed; the message has been shown.
    void servoMessage(const QString& message);
    void textChangedByUser();  // every change (the search box and pose follower listen)

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void onContentsChange(int position, int removed, int added);
    void onCursorMoved();
    void colourTick();
    void passTick();
    void labelTick();
    void showMotorHelpTag(const QString& name, int number, const QPoint& at, const QString& lineText);
    void hideHelpTag();
    void rebuildFormats();
    void applyColours(const QTextBlock& block) const;
    // Colours the blocks of [from, to] that still wait for their first colours
    // since the text was set (see setSourceText).
    void colourWaiting(QTextBlock from, const QTextBlock& to) const;
    void jumpLabelAtCaret();
    void updateUndoButton();
    void swapWithSaved();  // undo and redo: the text and the saved state change places
    void reportServo(const QString& message);
    bool refuseEdit();  // true (after a beep) while not editable
    // The editor a drag came from (its viewport is the drag's source).
    static QPlainTextEdit* dragEditor(QObject* source);

    SyntaxPalette mPalette;
    std::array<QTextCharFormat, kColorKeyCount> mFormats;
    RecolorQueue mQueue;
    QTimer mTextStyledTimer;  // drains the queue
    QTimer mTextStyledAll;    // the whole-text pass
    QTimer mUndoTimer;
    QTimer mMakeMarkerTimer;
    QTimer mHideTagTimer;
    OneStepUndo mUndo;
    LabelScan mLabelScan;
    LabelListModel* mLabels = nullptr;
    JumpHistory mHistory;
    HelpTagSettings mTagSettings;
    HelpTagWidget* mTag = nullptr;
    int mPrevMotorTag = -1;
    int mRoboType = 0;
    ServoLimits mLimits;
    ServoLink* mServoLink = nullptr;
    quint64 mReadSerial = 0;
    int mLastSelLine = -1;
    bool mSettingText = false;
    bool mLabelsStale = false;  // the text changed since the label scan last started
    bool mUndoAvailable = false;
    bool mRedoAvailable = false;
    bool mUndoing = false;
    bool mEditable = true;
};

}  // namespace editing
