// The source editor's clipboard, drops, comments, find and context menu.
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/editing/gui/SourceEditorSupport.h"
#include "codewindow/editing/LineEdits.h"
#include "codewindow/editing/PictureText.h"
#include "platform/UiSink.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QUrl>

namespace editing {

using sourceeditor::guarded;
using sourceeditor::toDocument;

// --- clipboard -----------------------------------------------------------------------------

bool SourceEditor::pasteEnabled() const {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return isVisible() && m && m->hasText();
}

void SourceEditor::enableEditMenuItems(QSet<QString>& enabled) const {
    if (isVisible() && textCursor().hasSelection()) {
        enabled << QStringLiteral("EditCut") << QStringLiteral("EditCopy");
        if (mEditable) enabled << QStringLiteral("EditClear");
    }
    if (pasteEnabled()) enabled << QStringLiteral("EditPaste");
    if (canUndo()) enabled << QStringLiteral("EditUndo");
    if (canRedo()) enabled << QStringLiteral("EditRedo");
    enabled << QStringLiteral("EditComment") << QStringLiteral("EditFind") << QStringLiteral("EditSelectAll");
}

bool SourceEditor::editMenuAction(const QString& name) {
    if (name == QLatin1String("EditCut")) {
        if (!refuseEdit()) cut();
    }
    else if (name == QLatin1String("EditCopy")) copy();
    else if (name == QLatin1String("EditPaste")) doPaste();
    else if (name == QLatin1String("EditUndo")) doUndo();
    else if (name == QLatin1String("EditRedo")) doRedo();
    else if (name == QLatin1String("EditClear")) {
        if (!refuseEdit() && textCursor().hasSelection()) replaceSelection(QString());
    }
    else if (name == QLatin1String("EditSelectAll")) selectAll();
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
    if (!asHtml) {
        QGuiApplication::clipboard()->setText(textCursor().selection().toPlainText());
        return;
    }
    // The markup as HTML, so a mail or office program pastes the coloured
    // text, and as plain text, so a text editor pastes the tags.
    const QString html = selectionHtml();
    auto* mime = new QMimeData;
    mime->setHtml(html);
    mime->setText(html);
    QGuiApplication::clipboard()->setMimeData(mime);
}

QString SourceEditor::selectionHtml() const {
    // Rebuilt from the colours the document shows, since a copy of the
    // document fragment would not carry the layout colours.
    const int start = selStart(), end = start + selLength();
    colourWaiting(document()->findBlock(start), document()->findBlock(end));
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

namespace {
// The pose text a dropped picture or text file carries; a file that cannot
// be read is logged.
QString fileDropText(const QString& path) {
    QString error;
    const QString t = DroppedFileText(path, &error);
    if (!error.isEmpty()) platform::Log::SetLog(QStringLiteral("Drop of ") + path + QStringLiteral(": ") + error);
    return t;
}
}  // namespace

bool SourceEditor::dropText(const QString& t) {
    if (!DropTextAccepted(t)) return false;
    doSetText(t);
    return true;
}

bool SourceEditor::dropFile(const QString& path) { return dropText(fileDropText(path)); }

Qt::DropAction SourceEditor::dropFrom(QObject* source, const QMimeData* m, const QPoint& at) {
    if (!m || !mEditable) return Qt::IgnoreAction;
    QPlainTextEdit* from = dragEditor(source);
    QString t;
    if (from) {
        t = m->hasText() ? m->text() : QString();
        if (t.isEmpty()) return Qt::IgnoreAction;
    } else {
        // From another program only a pose is taken: MOVE text, or the pose
        // a picture file carries.
        if (m->hasUrls() && !m->urls().isEmpty() && m->urls().front().isLocalFile())
            t = fileDropText(m->urls().front().toLocalFile());
        else if (m->hasText())
            t = m->text();
        if (!DropTextAccepted(t)) return Qt::IgnoreAction;
    }
    int to = cursorForPosition(at).position();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    const bool belowText = at.y() > cursorRect(end).bottom();
    // Whole lines land as whole lines, and a statement is never glued to a
    // word; the dropped text is selected afterwards.
    const auto putIn = [this, &t, belowText](int point) {
        const DropPlace place = PlaceDrop(*this, point, t, belowText);
        setSelection(place.at, 0);
        replaceSelection(place.text);
        setSelection(place.at + place.lead, place.length);
    };
    if (from == this && toDocument(t) == toDocument(textCursor().selectedText())) {
        // Moved within the editor: the selection is taken out and put in
        // at the drop point; dropped onto itself it stays.
        const int start = selStart(), length = selLength();
        const int landing = PlaceDrop(*this, to, t, belowText).at;
        if (landing >= start && landing <= start + length) return Qt::IgnoreAction;
        replaceSelection(QString());
        if (to >= start + length) to -= length;
        else if (to > start) to = start;
        putIn(to);
        return Qt::MoveAction;
    }
    // Copied in at the drop point, wherever the selection stands: the
    // selected text is never replaced by a drop.
    putIn(to);
    return Qt::CopyAction;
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

}  // namespace editing
