// The source editor's labels and jumps, keys, pointer, wheel and help tags.
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/editing/gui/SourceEditorSupport.h"
#include "codewindow/document/CodeWindowTexts.h"
#include "codewindow/editing/LineEdits.h"
#include "codewindow/editing/gui/HelpTagWidget.h"
#include "codewindow/editing/gui/LabelListView.h"
#include "platform/UiSink.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QWheelEvent>

namespace editing {

using sourceeditor::guarded;

// --- labels and jumps ----------------------------------------------------------------

void SourceEditor::makeMarkerList() {
    // Only begins the scan. Its steps are taken later, one per tick in labelTick, or all at once
    // by runLabelScanToEnd.
    mLabelsStale = false;
    mLabelScan.start();
    mMakeMarkerTimer.stop();
    mMakeMarkerTimer.start();
}

// Takes one step of the label scan and starts the timer again while step returns false, so other
// events are handled between the steps of a long text.
void SourceEditor::labelTick() {
    guarded("MakeMarkerTimer", [&] {
        if (!mLabelScan.step(*this, *mLabels)) mMakeMarkerTimer.start();
        else mLabels->showWritten();  // the whole list as soon as the scan is over
    });
}

// Finishes the scan within this call, for callers that need the whole list now. The timer is
// stopped first so that a pending tick does not step the scan again.
void SourceEditor::runLabelScanToEnd() {
    mMakeMarkerTimer.stop();
    while (!mLabelScan.step(*this, *mLabels)) {
    }
    mLabels->showWritten();
}

// The row is an index into the label list; one out of range is ignored.
void SourceEditor::jumpToLabel(int row) {
    if (row < 0 || row >= mLabels->labelCount()) return;
    // The row is copied, so the jump below does not depend on what a slot connected to labelChosen
    // does to the list.
    const LabelRow r = mLabels->rows()[row];
    emit labelChosen(r.name);
    setFocus();
    // Read before setSelection moves the caret, since this is the line that going back returns to.
    const int from = lineAt(selStart()) + 1;
    setSelection(lineStart(r.line - 1), int(r.name.size()));
    setFirstVisibleLine(r.line - 5 < 0 ? 0 : r.line - 5);
    recordJump(r.line - 1, from);
}

void SourceEditor::goBackForward(int direction) {
    GoBackForward(*this, mHistory, direction);
    emit historyChanged(mHistory.canGoBack(), mHistory.canGoForward());
}

// The two lines count differently: the target from 0, the origin from 1.
void SourceEditor::recordJump(int targetLine0, int fromLine1) {
    mHistory.record(targetLine0, fromLine1);
    emit historyChanged(mHistory.canGoBack(), mHistory.canGoForward());
}

void SourceEditor::dataJump(int line1) {
    DataJump(*this, mHistory, line1);
    emit historyChanged(mHistory.canGoBack(), mHistory.canGoForward());
}

// A tag that does not parse returns false before focus, selection or history is touched. Positions
// in the tag count from 1, so position 1 selects from document offset 0.
bool SourceEditor::jumpToSearchHit(const QString& tag) {
    int pos = 0, length = 0;
    if (!ParseSearchRowTag(tag, &pos, &length)) return false;
    const int from = lineAt(selStart()) + 1;
    setFocus();
    setSelection(pos - 1, length);
    const int line = lineAt(pos - 1);
    setFirstVisibleLine(FirstVisibleFor(line));
    recordJump(line, from);
    return true;
}

void SourceEditor::jumpLabelAtCaret() {
    const JumpName j = JumpLabelName(text(), selStart());
    if (j.beep) {
        platform::Beep();
        return;
    }
    if (j.name.isEmpty()) return;
    // Case is ignored and the first matching row wins when a name occurs twice. A name without a
    // match leaves the caret where it is.
    for (int row = 0; row < mLabels->labelCount(); ++row)
        if (mLabels->rows()[row].name.compare(j.name, Qt::CaseInsensitive) == 0) {
            jumpToLabel(row);
            return;
        }
}

// --- keys and pointer ----------------------------------------------------------------------

void SourceEditor::keyPressEvent(QKeyEvent* e) {
    bool consumed = false;
    guarded("KeyDown of DataEF", [&] {
        const QString t = e->text();
        // Shift is left out, so a bracket that needs Shift on some keyboard layout still counts as
        // plain.
        const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (e->matches(QKeySequence::Undo)) {
            doUndo();  // the one-step undo; Qt's own stack is off
            consumed = true;
            return;
        }
        if (e->matches(QKeySequence::Paste)) {
            doPaste();
            consumed = true;
            return;
        }
        if (!mEditable) return;  // the read-only text area types nothing
        if (plain && (t == u"[" || t == u"]") && selLength() > 0) {
            // The shift replaces the key: a selection is never typed over,
            // wherever it starts and ends. At a bare caret the key types
            // its bracket.
            ShiftLines(*this, t == u"]");
            consumed = true;
        } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // Line and indentation are read before the key is handled, because the caret stands on
            // the next line afterwards.
            const int h = lineAt(selStart());
            const QString tabs = LeadingTabs(lineText(h));
            // Shift+Return would insert a soft line break; every Return
            // starts a real line.
            QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text(), e->isAutoRepeat(),
                            ushort(e->count()));
            QPlainTextEdit::keyPressEvent(&plain);
            consumed = true;
            if (!tabs.isEmpty()) replaceSelection(tabs);
            mQueue.pushFront(h);
            mQueue.pushFront(h + 1);
            mTextStyledTimer.stop();
            mTextStyledTimer.start();
        }
    });
    if (!consumed) QPlainTextEdit::keyPressEvent(e);
}

void SourceEditor::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->modifiers() & Qt::AltModifier) {
        // The caret has to move to the click first, since jumpLabelAtCaret looks for the name at
        // the selection start.
        setTextCursor(cursorForPosition(e->position().toPoint()));
        guarded("MouseDown of DataEF", [&] { jumpLabelAtCaret(); });
        return;
    }
    QPlainTextEdit::mouseDoubleClickEvent(e);
}

void SourceEditor::mouseMoveEvent(QMouseEvent* e) {
    QPlainTextEdit::mouseMoveEvent(e);
    guarded("MouseMove of DataEF", [&] { pointerMovedTo(e->position().toPoint()); });
}

void SourceEditor::leaveEvent(QEvent* e) {
    QPlainTextEdit::leaveEvent(e);
    guarded("MouseExit of DataEF", [&] { pointerLeft(); });
}

void SourceEditor::pointerMovedTo(const QPoint& at) {
    const QTextCursor c = cursorForPosition(at);
    const QTextBlock b = c.block();
    emit statusTextChanged(CodeWindowText::kLineS1() + QString::number(b.blockNumber() + 1) +
                           CodeWindowText::kLineS2());
    // The character under the pointer, not the nearest gap between two.
    int pos = c.position();
    // The cursor snaps to the nearest gap. Over a character spanning x 40 to 50, a pointer at 47
    // gives the gap at 50; as 50 is right of 47, the position steps back to that character. The
    // first test keeps it from leaving the line.
    if (pos > b.position() && cursorRect(c).left() > at.x()) --pos;
    // The appended line end gives a position behind the last character something to refer to.
    const HelpTagTarget t = ResolveHelpTag(b.text() + u'\r', pos - b.position());
    if (t.kind == HelpTagTarget::Hidden) {
        hideHelpTag();
        return;
    }
    showMotorHelpTag(HelpTagName(t, mRoboType), t.number, at, t.lineText);
    // Stored only after the call, which compares the new number with the previous one.
    mPrevMotorTag = t.number;
}

void SourceEditor::pointerLeft() {
    emit statusTextChanged(QString());
    mTag->hide();
    mPrevMotorTag = -1;
}

void SourceEditor::hideHelpTag() {
    mTag->clearPicture();
    mTag->hide();
    mPrevMotorTag = -1;
}

void SourceEditor::showMotorHelpTag(const QString& name, int number, const QPoint& at, const QString& lineText) {
    guarded("ShowMotorHelptab", [&] {
        if (!mTagSettings.enabled) return;
        const QPoint inEditor = viewport()->mapTo(this, at);
        mTag->move(inEditor.x() + mTagSettings.distanceX, inEditor.y() + mTagSettings.distanceY);
        mTag->show();
        mTag->raise();
        // The same target with its picture in place needs only the move above; composing the tag
        // again on every mouse move is avoided.
        if (number == mPrevMotorTag && mTag->hasPicture()) return;
        mTag->setTagText(ComposeHelpTag(name, number, lineText, mTagSettings.options, mRoboType, mLimits).text());
        // Measured once the new text is set. In an editor 400 wide, a tag 120 wide at x 300 would
        // need 444, so it moves to 256.
        if (width() < mTag->x() + mTag->width() + 24) mTag->move(width() - mTag->width() - 24, mTag->y());
        mHideTagTimer.start();
    });
}

void SourceEditor::wheelEvent(QWheelEvent* e) {
    if (e->modifiers() & Qt::AltModifier) {
        // Some platforms turn an Alt+wheel into a horizontal turn.
        const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
        // A wheel notch is 120 units: 240 gives 2 steps, while a fine turn of 30 divides to 0 and
        // is raised to 1, or to -1 for -30.
        const int step = delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : -1);
        // An empty result means there is nothing to step, and the event goes on to the base class.
        const QString s = delta == 0 || !mEditable ? QString() : WheelStepNumber(textCursor().selectedText(), step);
        if (!s.isEmpty()) {
            const int start = selStart();
            replaceSelection(s);
            // The new number is selected again at its own length, so the next notch acts on it
            // even when 99 has become 100.
            setSelection(start, int(s.size()));
            e->accept();
            return;
        }
    }
    QPlainTextEdit::wheelEvent(e);
}

void SourceEditor::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    gActiveFindTarget() = this;
}

// The find window searches the code window activated last, even when the
// focus in it stands in another control than the editor.
bool SourceEditor::event(QEvent* e) {
    // Qt sends this event to the widgets inside the window as well, so it arrives here without the
    // editor having the focus.
    if (e->type() == QEvent::WindowActivate) gActiveFindTarget() = this;
    return QPlainTextEdit::event(e);
}

}  // namespace editing
