// The source editor's text, colouring and undo; its other parts are
// SourceEditorNavigation.cpp (labels, jumps, keys, pointer, help tags),
// SourceEditorClipboard.cpp (clipboard, drops, comments, find, context
// menu) and SourceEditorServos.cpp.
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/editing/gui/SourceEditorSupport.h"
#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"
#include "codewindow/editing/LineEdits.h"
#include "codewindow/editing/gui/HelpTagWidget.h"
#include "codewindow/editing/gui/LabelListView.h"
#include "platform/UiSink.h"
#include "app/widgets/WindowFront.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace editing {

using sourceeditor::guarded;
using sourceeditor::toDocument;

namespace {
constexpr int kUndoPauseMs = 1500;
constexpr int kColourPauseMs = 1000;
constexpr int kColourIdleMs = 500;
constexpr int kPassTickMs = 500;
constexpr int kMarkerTickMs = 2;
constexpr int kTagHideMs = 3000;
// The state of a block whose text was set and that has not been coloured yet.
constexpr int kWaitingForColours = 1;
// A drain tick colours queued lines for at most this long, then lets typing,
// timers and painting run before the next tick.
constexpr qint64 kDrainBudgetNs = 4'000'000;
// Changes of up to this many lines are recoloured within the edit itself.
constexpr int kImmediateLines = 64;
}  // namespace

SourceEditor::SourceEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setUndoRedoEnabled(false);  // the editor's own one-step undo replaces Qt's
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    setAcceptDrops(true);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    mLabels = new LabelListModel(this);
    mTag = new HelpTagWidget(this);

    mTextStyledTimer.setInterval(kColourPauseMs);
    connect(&mTextStyledTimer, &QTimer::timeout, this, &SourceEditor::colourTick);
    mTextStyledAll.setInterval(kPassTickMs);
    connect(&mTextStyledAll, &QTimer::timeout, this, &SourceEditor::passTick);
    mUndoTimer.setSingleShot(true);
    mUndoTimer.setInterval(kUndoPauseMs);
    connect(&mUndoTimer, &QTimer::timeout, this, &SourceEditor::undoTimerTick);
    mMakeMarkerTimer.setSingleShot(true);
    mMakeMarkerTimer.setInterval(kMarkerTickMs);
    connect(&mMakeMarkerTimer, &QTimer::timeout, this, &SourceEditor::labelTick);
    mHideTagTimer.setInterval(kTagHideMs);
    connect(&mHideTagTimer, &QTimer::timeout, this, [this] {
        mTag->hide();
        mHideTagTimer.stop();
    });

    connect(document(), &QTextDocument::contentsChange, this, &SourceEditor::onContentsChange);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &SourceEditor::onCursorMoved);
    mLimits = RobotTypeLimits();
    applySettings(dazaRorirUtil::Pref());  // font, size, colours and tags as the settings hold them
}

void SourceEditor::applySettings(const dazaRorirUtil::PreferClass& pref) {
    mTagSettings = HelpTagSettingsFromPrefs(pref);
    setSyntaxPalette(PaletteFromPrefs(pref));
}

SourceEditor::~SourceEditor() { ForgetFindTarget(this); }
// --- look --------------------------------------------------------------------

void SourceEditor::rebuildFormats() {
    for (int k = 0; k < kColorKeyCount; ++k) {
        QTextCharFormat f;
        f.setForeground(QColor::fromRgb(QRgb(mPalette.color[size_t(k)] | 0xFF000000u)));
        mFormats[size_t(k)] = f;
    }
}

void SourceEditor::setSyntaxPalette(const SyntaxPalette& palette) {
    mPalette = palette;
    QFont f(palette.font);
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(palette.size > 0 ? palette.size : 14);
    setFont(f);
    setTabStopDistance(QFontMetricsF(f).horizontalAdvance(u' ') * 4);
    rebuildFormats();
    colourAll();
}

// --- EditBuffer ----------------------------------------------------------------

QString SourceEditor::text() const {
    QString t = toPlainText();
    t.replace(u'\n', u'\r');
    return t;
}

int SourceEditor::selStart() const { return textCursor().selectionStart(); }
int SourceEditor::selLength() const {
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void SourceEditor::setSelection(int start, int length) {
    const int len = textLength();
    start = std::clamp(start, 0, len);
    length = std::clamp(length, 0, len - start);
    QTextCursor c(document());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void SourceEditor::replaceSelection(const QString& s) {
    if (!mEditable) return;  // the entry points have beeped already
    QTextCursor c = textCursor();
    c.insertText(toDocument(s));
    setTextCursor(c);
}

int SourceEditor::textLength() const { return std::max(0, document()->characterCount() - 1); }
int SourceEditor::lineCount() const { return document()->blockCount(); }
int SourceEditor::lineAt(int offset) const {
    return document()->findBlock(std::clamp(offset, 0, textLength())).blockNumber();
}
int SourceEditor::lineStart(int line) const {
    if (line <= 0) return 0;
    const QTextBlock b = document()->findBlockByNumber(line);
    return b.isValid() ? b.position() : textLength();
}
QString SourceEditor::lineText(int line) const {
    const QTextBlock b = document()->findBlockByNumber(line);
    return b.isValid() ? b.text() : QString();
}

void SourceEditor::setFirstVisibleLine(int line) {
    verticalScrollBar()->setValue(std::max(0, line));  // one scroll step per block without wrapping
}

void SourceEditor::bringToFront() {
    if (QWidget* w = window()) {
        ShowInFront(w);
    }
}

void SourceEditor::showHit() {
    if (QWidget* w = window()) {
        w->show();
        w->raise();
    }
    ensureCursorVisible();
}

// --- text ----------------------------------------------------------------------

void SourceEditor::setEditable(bool yes) {
    mEditable = yes;
    setReadOnly(!yes);
    setAcceptDrops(yes);
}

bool SourceEditor::refuseEdit() {
    if (mEditable) return false;
    platform::Beep();
    return true;
}

void SourceEditor::setSourceText(const QString& t) {
    mSettingText = true;
    setPlainText(toDocument(t));
    mSettingText = false;
    mQueue.clear();
    mUndo.clear();
    mRedoAvailable = false;
    // A line is coloured when it is first shown or read: opening a long file
    // then costs little more than loading its text.
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) b.setUserState(kWaitingForColours);
    makeMarkerList();
    // The loaded text is snapshotted after the usual pause, so the first
    // burst of typing after opening can be undone.
    mUndoTimer.stop();
    mUndoTimer.start();
    emit undoAvailableChanged(mUndoAvailable = false);
}

// --- colouring ---------------------------------------------------------------------

void SourceEditor::applyColours(const QTextBlock& block) const {
    const QList<ColorRun> runs = ClassifyLine(block.text());
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(runs.size());
    for (const ColorRun& r : runs) ranges.append({r.start, r.length, mFormats[size_t(r.key)]});
    block.layout()->setFormats(ranges);
    QTextBlock(block).setUserState(-1);
}

void SourceEditor::colourWaiting(QTextBlock from, const QTextBlock& to) const {
    int first = -1, end = -1;
    for (; from.isValid() && from.blockNumber() <= to.blockNumber(); from = from.next()) {
        if (from.userState() != kWaitingForColours) continue;
        applyColours(from);
        if (first < 0) first = from.position();
        end = from.position() + from.length();
    }
    // As after any colouring: the layout takes the change in (the colours
    // change no sizes), and no later edit reports these lines as changed.
    if (first >= 0) document()->markContentsDirty(first, end - first);
}

void SourceEditor::paintEvent(QPaintEvent* e) {
    QTextBlock last = firstVisibleBlock();
    const qreal bottom = viewport()->rect().bottom();
    for (QTextBlock b = last; b.isValid(); b = b.next()) {
        last = b;
        if (blockBoundingGeometry(b).translated(contentOffset()).top() > bottom) break;
    }
    colourWaiting(firstVisibleBlock(), last);
    QPlainTextEdit::paintEvent(e);
}

void SourceEditor::colourLine(int line) {
    const QTextBlock b = document()->findBlockByNumber(line);
    if (!b.isValid()) return;  // a line past the end colours nothing
    applyColours(b);
    document()->markContentsDirty(b.position(), b.length());
}

void SourceEditor::colourAll() {
    QTextDocument* doc = document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) applyColours(b);
    doc->markContentsDirty(0, doc->characterCount());
}

void SourceEditor::copyStyledText(QTextDocument& into) const {
    colourWaiting(document()->begin(), document()->lastBlock());
    into.setPlainText(toPlainText());
    QTextCursor c(&into);
    QTextBlock to = into.begin();
    for (QTextBlock from = document()->begin(); from.isValid() && to.isValid(); from = from.next(), to = to.next()) {
        const int length = to.length() - 1;  // without the line end
        for (const QTextLayout::FormatRange& r : from.layout()->formats()) {
            const int start = std::clamp(r.start, 0, length);
            const int end = std::clamp(r.start + r.length, start, length);
            if (end == start) continue;
            c.setPosition(to.position() + start);
            c.setPosition(to.position() + end, QTextCursor::KeepAnchor);
            c.mergeCharFormat(r.format);
        }
    }
}

quint32 SourceEditor::appliedColour(int offset) const {
    const QTextBlock b = document()->findBlock(offset);
    colourWaiting(b, b);
    const int rel = offset - b.position();
    for (const QTextLayout::FormatRange& r : b.layout()->formats())
        if (rel >= r.start && rel < r.start + r.length) return r.format.foreground().color().rgb() & 0xFFFFFF;
    return 0;
}

void SourceEditor::checkLineAdd(int line) {
    guarded("CheckLineAdd", [&] {
        mQueue.add(line);
        mTextStyledTimer.stop();
        mTextStyledTimer.start();
    });
}

void SourceEditor::checkLineAfter(int firstLine) {
    mQueue.startPass(firstLine, lineCount());
    mTextStyledAll.start();
}

void SourceEditor::passTick() {
    guarded("TextStyledAll", [&] {
        if (!mQueue.passTick()) {
            mTextStyledAll.stop();
            mTextStyledTimer.setInterval(2);
            mTextStyledTimer.start();
        }
    });
}

void SourceEditor::colourTick() {
    guarded("TextStyledTimer", [&] {
        if (mQueue.empty()) return;
        QElapsedTimer clock;
        clock.start();
        do {
            colourLine(mQueue.takeFront());
        } while (!mQueue.empty() && clock.nsecsElapsed() < kDrainBudgetNs);
        if (!mQueue.empty()) {
            mTextStyledTimer.setInterval(0);
        } else {
            mTextStyledTimer.stop();
            mTextStyledTimer.setInterval(kColourIdleMs);
            emit checkDirty();
        }
    });
}

void SourceEditor::onContentsChange(int position, int removed, int added) {
    if (mSettingText) return;
    guarded("TextChange of DataEF", [&] {
        if (!mUndoing) mRedoAvailable = false;  // an edit of its own: nothing to redo
        mUndo.onTextChanged();
        updateUndoButton();
        const QTextBlock first = document()->findBlock(position);
        const QTextBlock last = document()->findBlock(position + added);
        if (last.blockNumber() - first.blockNumber() < kImmediateLines) {
            // Typing, Return, a short paste: Qt keeps the lines' old colour
            // ranges at shifted places (and none on new lines), so these few
            // lines are recoloured at once (microseconds each); the queue
            // still gets them like every change. Longer changes wait for it.
            for (QTextBlock b = first; b.isValid(); b = b.next()) {
                applyColours(b);
                if (b == last) break;
            }
        }
        // Queued like CheckLineAdd does it, with one restart of the timer
        // for the whole change (a long paste queues many lines).
        for (int l = first.blockNumber(); l <= last.blockNumber(); ++l) mQueue.add(l);
        mTextStyledTimer.stop();
        mTextStyledTimer.start();
        mLabelsStale = true;
        mUndoTimer.stop();
        mUndoTimer.start();
        emit textChangedByUser();
    });
}

void SourceEditor::onCursorMoved() {
    guarded("SelChange of DataEF", [&] {
        const int c = lineAt(selStart());
        if (c == mLastSelLine) return;
        mLastSelLine = c;
        emit caretLineChanged(c, IsCommentLine(lineText(c)));
        mQueue.pushFront(c);
        if (!mTextStyledTimer.isActive()) mTextStyledTimer.start();
    });
}

// --- undo --------------------------------------------------------------------------

void SourceEditor::undoTimerTick() {
    guarded("UndoTimer", [&] {
        mUndo.takeSnapshotIfChanged(*this);
        // The list follows every change, also one to a text the undo takes
        // no snapshot of (the empty text after Select All and Delete).
        if (mLabelsStale) makeMarkerList();
    });
}

void SourceEditor::doUndo() {
    if (refuseEdit()) return;
    const bool undone = canUndo();
    swapWithSaved();
    mRedoAvailable = undone;
}

// The undo swaps the text with the saved state, so the same swap once more
// brings back what the undo took away.
void SourceEditor::doRedo() {
    if (refuseEdit() || !canRedo()) return;
    swapWithSaved();
    mRedoAvailable = false;
}

void SourceEditor::swapWithSaved() {
    mUndoing = true;
    mUndo.undo(*this);
    mUndoing = false;
    updateUndoButton();
}

// The undo button follows whether there is a saved state; comparing whole
// texts is left to the menu check, never done per keystroke.
void SourceEditor::updateUndoButton() {
    const bool available = !mUndo.saved().text.isEmpty();
    if (available != mUndoAvailable) emit undoAvailableChanged(mUndoAvailable = available);
}

}  // namespace editing
