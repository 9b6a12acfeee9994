#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/document/CodeWindowTexts.h"

#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"
#include "codewindow/editing/LineEdits.h"
#include "codewindow/editing/PictureText.h"
#include "codewindow/editing/ServoLines.h"
#include "codewindow/editing/gui/HelpTagWidget.h"
#include "codewindow/editing/gui/LabelListView.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/UiSink.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QUrl>
#include <exception>

namespace editing {

namespace {
constexpr int kUndoPauseMs = 1500;
constexpr int kColourPauseMs = 1000;
constexpr int kColourIdleMs = 500;
constexpr int kPassTickMs = 500;
constexpr int kMarkerTickMs = 2;
constexpr int kTagHideMs = 3000;
// A drain tick colours queued lines for at most this long, then lets typing,
// timers and painting run before the next tick.
constexpr qint64 kDrainBudgetNs = 4'000'000;
// Changes of up to this many lines are recoloured within the edit itself.
constexpr int kImmediateLines = 64;

// Every line end becomes a real line of the document: a soft line break
// (U+2028) or paragraph separator would read back as a line end without
// being a line of its own, and line numbers would drift from the file's.
QString toDocument(QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    s.replace(QChar::LineSeparator, u'\n');
    s.replace(QChar::ParagraphSeparator, u'\n');
    return s;
}

// Runs a handler and logs a failure the way every handler of the window does.
template <class F>
void guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception&) {
        platform::Log::error(QString::fromLatin1(what), QStringLiteral("CodeWindow"));
    }
}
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
        w->show();
        w->raise();
        w->activateWindow();
    }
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
    colourAll();
    makeMarkerList();
    // The loaded text is snapshotted after the usual pause, so the first
    // burst of typing after opening can be undone.
    mUndoTimer.stop();
    mUndoTimer.start();
    emit undoAvailableChanged(mUndoAvailable = false);
}

// --- colouring ---------------------------------------------------------------------

void SourceEditor::applyColours(const QTextBlock& block) {
    const QList<ColorRun> runs = ClassifyLine(block.text());
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(runs.size());
    for (const ColorRun& r : runs) ranges.append({r.start, r.length, mFormats[size_t(r.key)]});
    block.layout()->setFormats(ranges);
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
        if (mUndo.takeSnapshotIfChanged(*this)) makeMarkerList();
    });
}

void SourceEditor::doUndo() {
    if (refuseEdit()) return;
    mUndo.undo(*this);
    updateUndoButton();
}

// The undo button follows whether there is a saved state; comparing whole
// texts is left to the menu check, never done per keystroke.
void SourceEditor::updateUndoButton() {
    const bool available = !mUndo.saved().text.isEmpty();
    if (available != mUndoAvailable) emit undoAvailableChanged(mUndoAvailable = available);
}

// --- labels and jumps ----------------------------------------------------------------

void SourceEditor::makeMarkerList() {
    mLabelScan.start();
    mMakeMarkerTimer.stop();
    mMakeMarkerTimer.start();
}

void SourceEditor::labelTick() {
    guarded("MakeMarkerTimer", [&] {
        if (!mLabelScan.step(*this, *mLabels)) mMakeMarkerTimer.start();
    });
}

void SourceEditor::runLabelScanToEnd() {
    mMakeMarkerTimer.stop();
    while (!mLabelScan.step(*this, *mLabels)) {
    }
}

void SourceEditor::jumpToLabel(int row) {
    if (row < 0 || row >= mLabels->labelCount()) return;
    const LabelRow r = mLabels->rows()[row];
    emit labelChosen(r.name);
    setFocus();
    const int from = lineAt(selStart()) + 1;
    setSelection(lineStart(r.line - 1), int(r.name.size()));
    setFirstVisibleLine(r.line - 5 < 0 ? 0 : r.line - 5);
    recordJump(r.line - 1, from);
}

void SourceEditor::goBackForward(int direction) {
    GoBackForward(*this, mHistory, direction);
    emit historyChanged(mHistory.canGoBack(), mHistory.canGoForward());
}

void SourceEditor::recordJump(int targetLine0, int fromLine1) {
    mHistory.record(targetLine0, fromLine1);
    emit historyChanged(mHistory.canGoBack(), mHistory.canGoForward());
}

void SourceEditor::dataJump(int line1) {
    DataJump(*this, mHistory, line1);
    emit historyChanged(mHistory.canGoBack(), mHistory.canGoForward());
}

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
        if (plain && (t == u"[" || t == u"]") && SelectionIsWholeLines(*this)) {
            // The shift replaces the key: the selected block is never typed
            // over. Without whole lines selected the key types its bracket.
            ShiftLines(*this, t == u"]");
            consumed = true;
        } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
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
    if (pos > b.position() && cursorRect(c).left() > at.x()) --pos;
    const HelpTagTarget t = ResolveHelpTag(b.text() + u'\r', pos - b.position());
    if (t.kind == HelpTagTarget::Hidden) {
        hideHelpTag();
        return;
    }
    showMotorHelpTag(HelpTagName(t, mRoboType), t.number, at, t.lineText);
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
        if (number == mPrevMotorTag && mTag->hasPicture()) return;
        mTag->setTagText(ComposeHelpTag(name, number, lineText, mTagSettings.options, mRoboType, mLimits).text());
        if (width() < mTag->x() + mTag->width() + 24) mTag->move(width() - mTag->width() - 24, mTag->y());
        mHideTagTimer.start();
    });
}

void SourceEditor::wheelEvent(QWheelEvent* e) {
    if (e->modifiers() & Qt::AltModifier) {
        // Some platforms turn an Alt+wheel into a horizontal turn.
        const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
        const int step = delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : -1);
        const QString s = delta == 0 || !mEditable ? QString() : WheelStepNumber(textCursor().selectedText(), step);
        if (!s.isEmpty()) {
            const int start = selStart();
            replaceSelection(s);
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
    if (e->type() == QEvent::WindowActivate) gActiveFindTarget() = this;
    return QPlainTextEdit::event(e);
}

// --- clipboard -----------------------------------------------------------------------------

bool SourceEditor::pasteEnabled() const {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return isVisible() && m && m->hasText();
}

void SourceEditor::enableEditMenuItems(QSet<QString>& enabled) const {
    if (isVisible() && textCursor().hasSelection()) enabled << QStringLiteral("EditCut") << QStringLiteral("EditCopy");
    if (pasteEnabled()) enabled << QStringLiteral("EditPaste");
    if (canUndo()) enabled << QStringLiteral("EditUndo");
    enabled << QStringLiteral("EditComment") << QStringLiteral("EditFind");
}

bool SourceEditor::editMenuAction(const QString& name) {
    if (name == QLatin1String("EditCut")) {
        if (!refuseEdit()) cut();
    }
    else if (name == QLatin1String("EditCopy")) copy();
    else if (name == QLatin1String("EditPaste")) doPaste();
    else if (name == QLatin1String("EditUndo")) doUndo();
    else return false;
    return true;
}

bool SourceEditor::canInsertFromMimeData(const QMimeData* source) const { return source && source->hasText(); }

void SourceEditor::insertFromMimeData(const QMimeData* source) {
    // Pastes take only the text (line ends as CR); the pasted lines are
    // queued by the text-change handling.
    if (source && source->hasText() && !refuseEdit()) replaceSelection(source->text());
}

// Pasted and set texts are queued line by line by the text-change handling;
// an empty text changes nothing and queues line 0.
void SourceEditor::doPaste() {
    if (refuseEdit()) return;
    const QString t = QGuiApplication::clipboard()->text();
    if (t.isEmpty()) {
        checkLineAdd(0);  // nothing to paste: the selection stays
        return;
    }
    replaceSelection(t);
}

void SourceEditor::doSetText(const QString& t) {
    if (refuseEdit()) return;
    if (t.isEmpty() && !textCursor().hasSelection()) {
        checkLineAdd(0);
        return;
    }
    replaceSelection(t);
}

void SourceEditor::doCut() {
    if (!textCursor().hasSelection() || refuseEdit()) return;
    QGuiApplication::clipboard()->setText(textCursor().selection().toPlainText());
    replaceSelection(QString());
}

void SourceEditor::doCopy(bool asHtml) {
    if (!textCursor().hasSelection()) return;
    QGuiApplication::clipboard()->setText(asHtml ? selectionHtml() : textCursor().selection().toPlainText());
}

QString SourceEditor::selectionHtml() const {
    // Rebuilt from the colours the document shows, since a copy of the
    // document fragment would not carry the layout colours.
    const int start = selStart(), end = start + selLength();
    QList<StyleRun> runs;
    for (int p = start; p < end;) {
        const QTextBlock b = document()->findBlock(p);
        const int blockEnd = b.position() + b.length();  // includes the line end
        std::vector<quint32> colour(size_t(b.length()), 0);
        for (const QTextLayout::FormatRange& r : b.layout()->formats())
            for (int i = std::max(0, r.start); i < std::min(b.length(), r.start + r.length); ++i)
                colour[size_t(i)] = r.format.foreground().color().rgb() & 0xFFFFFF;
        const QString bt = b.text() + u'\r';
        for (; p < std::min(end, blockEnd); ++p) {
            const int rel = p - b.position();
            AppendColouredRun(runs, QStringView(bt).mid(rel, 1), colour[size_t(rel)], mPalette);
        }
    }
    return ToHTML(runs);
}

// --- drops ----------------------------------------------------------------------------------

QPlainTextEdit* SourceEditor::dragEditor(QObject* source) {
    for (QObject* o = source; o; o = o->parent())
        if (auto* editor = qobject_cast<QPlainTextEdit*>(o)) return editor;
    return nullptr;
}

void SourceEditor::dragEnterEvent(QDragEnterEvent* e) {
    const QMimeData* m = e->mimeData();
    if (!mEditable || !(m->hasText() || m->hasUrls())) {
        e->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(e);  // the drop caret
    e->setDropAction(dragEditor(e->source()) == this ? Qt::MoveAction : Qt::CopyAction);
    e->accept();
}

void SourceEditor::dragMoveEvent(QDragMoveEvent* e) {
    const QMimeData* m = e->mimeData();
    if (!mEditable || !(m->hasText() || m->hasUrls())) {
        e->ignore();
        return;
    }
    QPlainTextEdit::dragMoveEvent(e);
    // Only a drag within this editor moves; from elsewhere the text is copied,
    // so its source keeps it.
    e->setDropAction(dragEditor(e->source()) == this ? Qt::MoveAction : Qt::CopyAction);
    e->accept();
}

bool SourceEditor::dropText(const QString& t) {
    if (!DropTextAccepted(t)) return false;
    doSetText(t);
    return true;
}

bool SourceEditor::dropFile(const QString& path) {
    QString error;
    const QString t = DroppedFileText(path, &error);
    if (!error.isEmpty()) platform::Log::SetLog(QStringLiteral("Drop of ") + path + QStringLiteral(": ") + error);
    return dropText(t);
}

Qt::DropAction SourceEditor::dropFrom(QObject* source, const QMimeData* m, const QPoint& at) {
    if (!m || !mEditable) return Qt::IgnoreAction;
    QPlainTextEdit* from = dragEditor(source);
    if (from) {
        const QString t = m->hasText() ? m->text() : QString();
        if (t.isEmpty()) return Qt::IgnoreAction;
        int to = cursorForPosition(at).position();
        if (from == this && toDocument(t) == toDocument(textCursor().selectedText())) {
            // Moved within the editor: the selection is taken out and put in
            // at the drop point; dropped onto itself it stays.
            const int start = selStart(), length = selLength();
            if (to >= start && to <= start + length) return Qt::IgnoreAction;
            replaceSelection(QString());
            if (to > start) to -= length;
            setSelection(to, 0);
            replaceSelection(t);
            setSelection(to, int(toDocument(t).size()));
            return Qt::MoveAction;
        }
        setSelection(to, 0);
        replaceSelection(t);
        setSelection(to, int(toDocument(t).size()));
        return Qt::CopyAction;
    }
    bool inserted = false;
    if (m->hasUrls() && !m->urls().isEmpty() && m->urls().front().isLocalFile())
        inserted = dropFile(m->urls().front().toLocalFile());
    else if (m->hasText())
        inserted = dropText(m->text());
    return inserted ? Qt::CopyAction : Qt::IgnoreAction;
}

void SourceEditor::dropEvent(QDropEvent* e) {
    Qt::DropAction action = Qt::IgnoreAction;
    guarded("DropObject of DataEF", [&] { action = dropFrom(e->source(), e->mimeData(), e->position().toPoint()); });
    // The text area's own drop state (its drop caret) ends with every drop.
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
    if (action == Qt::IgnoreAction) {
        e->ignore();
        return;
    }
    e->setDropAction(action);
    e->accept();
}

// --- comments and find ------------------------------------------------------------------------

void SourceEditor::commentUncomment() {
    if (refuseEdit()) return;
    guarded("CommentUncomment", [&] { CommentUncomment(*this); });
}

void SourceEditor::findStart() { DoFindStart(*this); }
void SourceEditor::findNext() {
    if (gFind().gFindWindow == this) DoFindFind(*this);
}
void SourceEditor::replaceFindNext() {
    if (gFind().gFindWindow == this) DoFindReplaceFindNext(*this);
}

// --- context menu --------------------------------------------------------------------------------

QList<MenuEntry> SourceEditor::contextMenuEntries() const {
    return ContextMenuEntries(textCursor().hasSelection(), pasteEnabled());
}

void SourceEditor::contextMenuEvent(QContextMenuEvent* e) {
    QMenu menu(this);
    for (const MenuEntry& entry : contextMenuEntries()) {
        if (entry.command == MenuCommand::Separator) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(entry.text);
        a->setEnabled(entry.enabled);
        a->setData(int(entry.command));
    }
    if (QAction* chosen = menu.exec(e->globalPos())) runContextCommand(MenuCommand(chosen->data().toInt()));
}

void SourceEditor::runContextCommand(MenuCommand c) {
    const bool hasSelection = textCursor().hasSelection();
    switch (c) {
    case MenuCommand::Cut: if (hasSelection) doCut(); break;
    case MenuCommand::Copy: if (hasSelection) doCopy(false); break;
    case MenuCommand::CopyAsHtml: if (hasSelection) doCopy(true); break;
    case MenuCommand::Paste: if (pasteEnabled()) doPaste(); break;
    case MenuCommand::SendMoveData: doMoveMotor(); break;
    case MenuCommand::PasteG24:
    case MenuCommand::PasteG6ABCD:
    case MenuCommand::PasteG6A:
    case MenuCommand::PasteG6B:
    case MenuCommand::PasteG6C:
    case MenuCommand::PasteG6D: doGetMotor(ReadGroupOf(c)); break;
    case MenuCommand::ServoAllOff: servoPower(false); break;
    case MenuCommand::ServoAllOn: servoPower(true); break;
    case MenuCommand::Separator: break;
    default: emit windowCommand(c); break;  // build, object file, speech belong to the window
    }
}

// --- servos ---------------------------------------------------------------------------------------

void SourceEditor::reportServo(const QString& message) {
    dazaRorirUtil::MsgDlg(1, CodeWindowText::kOK(), QString(), QString(), message, QString(), QString());
    emit servoMessage(message);
}

// With no controller link at all (no palette) a servo command cannot go
// anywhere; that is logged rather than dropped unseen.
static ServoLink* linkOrLog(ServoLink* link) {
    if (!link) platform::Log::SetLog(QStringLiteral("No controller link for the servo command"));
    return link;
}

void SourceEditor::servoPower(bool on) {
    ServoLink* link = linkOrLog(servoLink());
    if (!link) return;
    const QString refused = link->execute(ServoPowerCommand(on), true, nullptr);
    if (!refused.isEmpty()) reportServo(refused);
}

void SourceEditor::doGetMotor(const QString& group) {
    if (!IsServoReadGroup(group) || refuseEdit()) return;
    ServoLink* link = linkOrLog(servoLink());
    if (!link) return;
    // Each accepted read gets a number; a reply is inserted only for the read
    // that is still the latest, and only with that read's own bytes.
    const quint64 token = mReadSerial + 1;
    QPointer<SourceEditor> self(this);
    const QString refused = link->execute(
        ServoReadRequest(group), true, [self, group, token](bool ok, const QByteArray& reply, const QString& error) {
            if (!self || token != self->mReadSerial) return;
            guarded("CmdTimer", [&] {
                if (!ok) {
                    self->reportServo(error);
                    return;
                }
                const MoveText t = MoveTextFromReply(group, reply);
                if (!t.ok) {
                    self->reportServo(t.error);
                    return;
                }
                if (!self->refuseEdit()) self->replaceSelection(t.text);
            });
        });
    if (!refused.isEmpty()) {
        reportServo(refused);
        return;
    }
    mReadSerial = token;
}

void SourceEditor::doMoveMotor() {
    ServoLink* link = linkOrLog(servoLink());
    if (!link) return;
    const MoveCommand m = MoveCommandFromLine(lineText(lineAt(selStart())), mRoboType, mLimits);
    if (!m.send) {
        if (!m.error.isEmpty()) {
            platform::Beep();
            reportServo(m.error);
        }
        return;
    }
    const QString refused = link->execute(m.bytes, true, nullptr);
    if (!refused.isEmpty()) reportServo(refused);
}

}  // namespace editing
