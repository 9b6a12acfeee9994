/*
 * Drives a SourceEditor the way a user does, by keys, mouse, wheel and drops, and checks the text,
 * selection, colours, undo, labels, help tag and jump history that result. Most tests use
 * EditorTest, which loads a common sample whose line order they rely on; the label list tests
 * build a window with the editor and its list side by side. Snapshots, recolouring and the label
 * scan run on timers, so a test either calls the step itself or runs the event loop until it has
 * happened.
 */
#include "codewindow/editing/gui/HelpTagWidget.h"
#include "codewindow/editing/gui/LabelListView.h"
#include "codewindow/editing/gui/SourceEditor.h"

#include "app/core/MotorNames.h"
#include "platform/UiSink.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace editing;

namespace {

// Literals are written with \n, while the editor's text() uses \r. One character replaces one, so
// offsets counted in a literal hold in the editor too.
QString crs(const char* s) { return QString::fromUtf8(s).replace(u'\n', u'\r'); }

const char* kSample =
    "'Walk forward\n"
    "DIM I AS BYTE\n"
    "MAIN:\n"
    "\tSPEED 5\n"
    "\tMOVE G6A,100,76,145,93,100,100\n"
    "\tMOVE G6D,100,76,145,93,100,100 'right leg\n"
    "\tFOR I = 1 TO 3\n"
    "\t\tPRINT \"it's step \", I\n"
    "\t\tIF I > 2 THEN BEEP\n"
    "\tNEXT I\n"
    "\tWAIT\n"
    "\tON I GOTO MAIN,LOOP1\n"
    "LOOP1:\n"
    "\tGOTO MAIN\n"
    "\tREMARK end of sample\n";

// Gives each test its own editor with the sample loaded. The editor is not shown here; tests that
// depend on painting or on an exposed window call show() themselves.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::recordingUiSink().reset();
        editor.resize(640, 420);
        editor.setSourceText(crs(kSample));
    }
    // Finds the first match, so "MOVE", "76" and "145" mean the G6A line. A string that is absent
    // gives -1, which the callers do not check.
    int offsetOf(const char* s, int from = 0) const { return int(editor.text().indexOf(QString::fromUtf8(s), from)); }
    SourceEditor editor;
};

TEST_F(EditorTest, ColouringLeavesDocumentUnmodifiedAndUndoFree) {
    // The spies are connected after the text was loaded, so they count what colouring does.
    // Colours written into the document as character formats would be reported by contentsChange.
    QSignalSpy changes(editor.document(), &QTextDocument::contentsChange);
    QSignalSpy modified(editor.document(), &QTextDocument::modificationChanged);
    editor.colourAll();
    editor.colourLine(4);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(modified.count(), 0);
    EXPECT_FALSE(editor.document()->isModified());
    EXPECT_FALSE(editor.document()->isUndoAvailable());
    const SyntaxPalette& p = editor.syntaxPalette();
    EXPECT_EQ(editor.appliedColour(offsetOf("MOVE")), p.of(ColorKey::Keyword));
    EXPECT_EQ(editor.appliedColour(offsetOf("145")), p.of(ColorKey::Number));
    EXPECT_EQ(editor.appliedColour(offsetOf("'right")), p.of(ColorKey::Comment));
    EXPECT_EQ(editor.appliedColour(offsetOf("MAIN:")), p.of(ColorKey::Marker));
    // The apostrophe in "it's" must not start a comment, because it stands inside a string.
    EXPECT_EQ(editor.appliedColour(offsetOf("\"it's")), p.of(ColorKey::String));
    EXPECT_EQ(editor.appliedColour(offsetOf("THEN")), p.of(ColorKey::Conditional));
    EXPECT_EQ(editor.appliedColour(offsetOf("BEEP")), p.of(ColorKey::Notice));
}

// Colouring 2000 lines on opening would be slow, so a line gets its colours when it is painted or
// when something reads them. This test uses its own editor because the sample is too short to have
// lines out of view.
TEST(SourceEditorOpening, ALineIsColouredWhenFirstShownOrRead) {
    SourceEditor editor;
    editor.resize(640, 420);
    QStringList lines;
    for (int i = 0; i < 2000; ++i) lines << QStringLiteral("\tMOVE G6A,100,76,145,93,100,100");
    editor.setSourceText(lines.join(u'\r'));
    // The colours sit as format ranges on the block's layout. These lines contain a keyword and
    // numbers, so an empty list means that the line has not been coloured yet.
    const auto coloured = [&](int line) {
        return !editor.document()->findBlockByNumber(line).layout()->formats().isEmpty();
    };
    EXPECT_FALSE(coloured(0));
    editor.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return coloured(0); }, 20000)) << "a shown line";
    EXPECT_FALSE(coloured(1500)) << "a line not shown yet";
    editor.setFirstVisibleLine(1500);
    // repaint() paints at once instead of queueing, so the check that follows needs no wait.
    editor.viewport()->repaint();
    EXPECT_TRUE(coloured(1500)) << "a line scrolled into view";
    // The styled copy reads every line's colours, shown or not.
    QTextDocument copy;
    editor.copyStyledText(copy);
    const QTextBlock last = copy.findBlockByNumber(1999);
    ASSERT_TRUE(last.isValid());
    quint32 moveColour = 0;
    // A fragment is a run of text with one character format, so the keyword starts a fragment of
    // its own. The mask drops the alpha byte, because the palette holds plain RGB values.
    for (auto it = last.begin(); !it.atEnd(); ++it)
        if (it.fragment().text().startsWith(u"MOVE")) moveColour = it.fragment().charFormat().foreground().color().rgb() & 0xFFFFFF;
    EXPECT_EQ(moveColour, editor.syntaxPalette().of(ColorKey::Keyword));
    EXPECT_TRUE(coloured(1999));
}

TEST_F(EditorTest, ScreenshotOfColouredSample) {
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // QImage::save does not create directories, so the output directory has to exist first.
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    const QImage shot = editor.grab().toImage();
    EXPECT_TRUE(shot.save(QStringLiteral(KV7_TEST_OUTPUT "/editor_coloured_sample.png")));
    // The picture shows each word in its colour: the pixels of a word's
    // glyphs that are closest to the colour (anti-aliasing blends the rest).
    auto inkNear = [&](int offset, int length, quint32 rgb) {
        QTextCursor c(editor.document());
        c.setPosition(offset);
        QRect r = editor.cursorRect(c);
        c.setPosition(offset + length);
        // The caret rectangles before and after the word are joined to cover it. They are in
        // viewport coordinates, while the picture shows the whole editor with its frame, so the
        // area is moved by the viewport's position.
        r = r.united(editor.cursorRect(c)).translated(editor.viewport()->mapTo(&editor, QPoint(0, 0)));
        const QColor want = QColor::fromRgb(QRgb(rgb));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor p = shot.pixelColor(x, y);
                // The three channel differences are added up. Against pure blue, (10, 10, 240)
                // differs by 35 and counts, while (20, 20, 255) differs by 40 and does not.
                if (qAbs(p.red() - want.red()) + qAbs(p.green() - want.green()) + qAbs(p.blue() - want.blue()) < 40)
                    return true;
            }
        return false;
    };
    const SyntaxPalette& p = editor.syntaxPalette();
    EXPECT_TRUE(inkNear(offsetOf("MOVE"), 4, p.of(ColorKey::Keyword))) << "keyword";
    EXPECT_TRUE(inkNear(offsetOf("'right"), 10, p.of(ColorKey::Comment))) << "comment";
    EXPECT_FALSE(inkNear(offsetOf("'right"), 10, p.of(ColorKey::Keyword))) << "no keyword colour in the comment";
}

TEST_F(EditorTest, TypingRecoloursTheLineAndQueuesIt) {
    editor.setSelection(offsetOf("SPEED") + 5, 0);
    QTest::keyClicks(&editor, QStringLiteral(" MOVE"));
    // The line now reads "SPEED MOVE 5". Offset 7 from SPEED is the O of the new word, past the
    // typed blank at 5 and the M at 6.
    EXPECT_EQ(editor.appliedColour(offsetOf("SPEED") + 7), editor.syntaxPalette().of(ColorKey::Keyword));
    EXPECT_TRUE(editor.recolorQueue().lines().contains(3));
    // The document's own undo stack stays empty even after typing; undo works through the editor's
    // snapshots instead.
    EXPECT_FALSE(editor.document()->isUndoAvailable());
}

TEST_F(EditorTest, ReturnInsideALineColoursBothHalvesAtOnce) {
    editor.setSelection(offsetOf("G6A"), 0);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.appliedColour(offsetOf("G6A")), editor.syntaxPalette().of(ColorKey::Keyword));
    EXPECT_EQ(editor.appliedColour(offsetOf("145")), editor.syntaxPalette().of(ColorKey::Number));
}

TEST_F(EditorTest, QueueDrainsAndReportsCheckDirty) {
    QSignalSpy dirty(&editor, &SourceEditor::checkDirty);
    editor.setSelection(0, 0);
    // Inserts two lines at the caret, which queues lines for recolouring. wait() runs the event
    // loop until the queue's timer has emptied it, and the signal must come once for the whole
    // queue, not once per line.
    editor.doSetText(crs("MOVE\nWAIT\n"));
    EXPECT_TRUE(dirty.wait(20000));
    EXPECT_TRUE(editor.recolorQueue().empty());
    EXPECT_EQ(dirty.count(), 1);
}

TEST_F(EditorTest, OneStepUndoTogglesThroughTheWidget) {
    const QString before = editor.text();
    // Without a snapshot taken before the edit, undo would have no earlier text to return to.
    editor.undoTimerTick();  // the pause after opening: snapshot
    editor.setSelection(offsetOf("SPEED 5") + 6, 1);
    QTest::keyClicks(&editor, QStringLiteral("9"));
    const QString after = editor.text();
    ASSERT_NE(after, before);
    EXPECT_TRUE(editor.canUndo());
    QTest::keySequence(&editor, QKeySequence::Undo);
    EXPECT_EQ(editor.text(), before);
    // Undo is one step deep and swaps the text with the stored one, so a second undo brings the
    // edit back.
    editor.doUndo();
    EXPECT_EQ(editor.text(), after);
}

TEST_F(EditorTest, BracketShiftsWithoutTypingOverTheBlock) {
    const int a = offsetOf("\tSPEED");
    const int b = offsetOf("\tFOR") - 1;  // the end of the MOVE G6D line
    editor.setSelection(a, b - a);
    QTest::keyClicks(&editor, QStringLiteral("]"));
    // The selection runs from the start of the SPEED line to the end of the G6D line, so three
    // lines gain a tab. The bracket itself must not reach the text, which the check for "]" below
    // covers.
    EXPECT_TRUE(editor.text().contains(crs("\t\tSPEED 5\n\t\tMOVE G6A")));
    EXPECT_TRUE(editor.text().contains(crs("\t\tMOVE G6D")));
    EXPECT_FALSE(editor.text().contains(u']'));
    QTest::keyClicks(&editor, QStringLiteral("["));
    EXPECT_EQ(editor.text(), crs(kSample));
}

// After one "]" over lines chosen with Shift+Down the selection ended just
// after the second line's new tab, so the next "]" typed over the block.
TEST_F(EditorTest, SecondBracketShiftsTheLinesAgainInsteadOfReplacingThem) {
    editor.setSourceText(crs("A = 1\nB = 2\nC = 3\n"));
    editor.setSelection(0, 0);
    // Shift+Down ends the selection at column 0 of the second line. That line still counts as
    // touched, which is why the expected text has a tab before "B = 2" as well.
    QTest::keyClick(&editor, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(editor.selLength(), 6);  // "A = 1" and its line end
    for (int press = 1; press <= 3; ++press) {
        QTest::keyClick(&editor, ']');
        const QString tabs(press, u'\t');
        EXPECT_EQ(editor.text(), tabs + "A = 1\r" + tabs + "B = 2\rC = 3\r") << press;
    }
    EXPECT_EQ(editor.selStart(), 0);
    // The selection has grown to whole lines, from the first line's start to the end of the second
    // without its line end. selectedText() gives U+2029 where a line ends.
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("\t\t\tA = 1\u2029\t\t\tB = 2"));
    QTest::keyClick(&editor, '[');
    EXPECT_EQ(editor.text(), QStringLiteral("\t\tA = 1\r\t\tB = 2\rC = 3\r"));
}

TEST_F(EditorTest, BracketsShiftAnySelectionAndAreTypedAtACaret) {
    struct Row {
        const char* what;
        const char* key;
        int start, length;  // from the start of "\tSPEED 5"
        // With length 0 there is nothing to shift and the bracket is typed. Start 1 with length 5
        // covers SPEED, and 0 with 8 covers the tab and "SPEED 5"; both shift the whole line by
        // one tab.
        const char* line;   // the line afterwards
    } rows[] = {
        {"caret", "[", 6, 0, "\tSPEED[ 5"},
        {"caret at the line start", "]", 0, 0, "]\tSPEED 5"},
        {"part of the line", "]", 1, 5, "\t\tSPEED 5"},
        {"part of the line, outdent", "[", 1, 5, "SPEED 5"},
        {"the whole line", "]", 0, 8, "\t\tSPEED 5"},
        {"the whole line, outdent", "[", 0, 8, "SPEED 5"},
    };
    for (const Row& r : rows) {
        // Loaded anew for each row, because the row before has changed the line.
        editor.setSourceText(crs(kSample));
        const int line = offsetOf("\tSPEED");
        editor.setSelection(line + r.start, r.length);
        QTest::keyClicks(&editor, QString::fromLatin1(r.key));
        EXPECT_EQ(editor.lineText(3), QString::fromUtf8(r.line)) << r.what;
    }
}

// "]" over a selection from inside one line to inside the next replaced
// the selection with the bracket ("OU]T 4,1").
TEST_F(EditorTest, BracketOverAMidLineSelectionShiftsEveryLineItTouches) {
    editor.setSourceText(crs("MOVE G6A,100\nOUT 4,1\nEND"));
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.setSelection(5, 10);  // "G6A,100", the line end and "OU"
    QTest::keyClick(&editor, ']');
    EXPECT_EQ(editor.text(), crs("\tMOVE G6A,100\n\tOUT 4,1\nEND"));
    // The second line's new tab falls inside the selection, the first line's stands before it. So
    // the selection gains one character although two tabs went in.
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("G6A,100\u2029\tOU")) << "the same text stays selected";
    QTest::keyClick(&editor, '[');
    EXPECT_EQ(editor.text(), crs("MOVE G6A,100\nOUT 4,1\nEND"));
}

TEST_F(EditorTest, DropsInsertWhatTheyCarryOrAreIgnored) {
    SourceEditor other;
    other.resize(640, 420);
    other.setSourceText(crs("WAIT\n"));
    // Turns a text offset into the viewport point that a drop there would carry.
    auto pointAt = [&](int offset) {
        QTextCursor c(editor.document());
        c.setPosition(offset);
        return editor.cursorRect(c).center();
    };
    auto mime = [](const QString& text) {
        auto* m = new QMimeData;
        m->setText(text);
        // The owner is a temporary that lives until the end of the full expression, so
        // mime(...).get() is valid during the dropFrom call but must not be kept for later.
        return std::unique_ptr<QMimeData>(m);
    };
    const QString sample = crs(kSample);

    // Within one editor the selection moves to the drop point.
    editor.setSelection(offsetOf("SPEED 5"), 7);
    // Dropped before a line's first word, it stands on a line of its own.
    EXPECT_EQ(editor.dropFrom(editor.viewport(), mime("SPEED 5").get(), pointAt(offsetOf("WAIT"))), Qt::MoveAction);
    EXPECT_EQ(editor.lineText(3), "\t");
    EXPECT_EQ(editor.lineText(10), "\tSPEED 5");
    EXPECT_EQ(editor.lineText(11), "\tWAIT");
    EXPECT_EQ(editor.textCursor().selectedText(), "SPEED 5");

    // Whole lines moved into the middle of a line land before it, whole.
    editor.setSourceText(crs(kSample));
    editor.setSelection(editor.lineStart(3), editor.lineStart(5) - editor.lineStart(3));  // SPEED and the first MOVE
    const QString twoLines = editor.textCursor().selection().toPlainText();
    EXPECT_EQ(editor.dropFrom(editor.viewport(), mime(twoLines).get(), pointAt(offsetOf("\tGOTO MAIN") + 3)), Qt::MoveAction);
    EXPECT_EQ(editor.lineText(11), "\tSPEED 5");
    EXPECT_EQ(editor.lineText(12), "\tMOVE G6A,100,76,145,93,100,100");
    EXPECT_EQ(editor.lineText(13), "\tGOTO MAIN");
    EXPECT_EQ(editor.lineCount(), crs(kSample).count(u'\r') + 1);

    // Dropped onto its own selection: nothing moves.
    editor.setSourceText(sample);
    editor.setSelection(offsetOf("SPEED 5"), 7);
    EXPECT_EQ(editor.dropFrom(editor.viewport(), mime("SPEED 5").get(), pointAt(offsetOf("SPEED 5") + 2)),
              Qt::IgnoreAction);
    EXPECT_EQ(editor.text(), sample);

    // From another editor: copied in at the point, whatever the text, so the
    // other editor's drag keeps its own text.
    other.selectAll();
    EXPECT_EQ(editor.dropFrom(other.viewport(), mime("WAIT").get(), pointAt(offsetOf("DIM"))), Qt::CopyAction);
    EXPECT_TRUE(editor.text().contains(crs("WAIT\nDIM I AS BYTE")));
    EXPECT_EQ(other.text(), crs("WAIT\n"));

    // A drop that inserts nothing is ignored.
    editor.setSourceText(sample);
    // The source decides what is let in. A null source stands for another program, whose text must
    // hold MOVE; from another editor plain "WAIT" was taken above, and here just the empty text is
    // ignored.
    struct Row {
        const char* what;
        QObject* source;
        QString text;
    } nothing[] = {
        {"text without MOVE from outside", nullptr, "PRINT A"},
        {"empty text from another editor", other.viewport(), ""},
    };
    for (const Row& r : nothing) {
        EXPECT_EQ(editor.dropFrom(r.source, mime(r.text).get(), pointAt(0)), Qt::IgnoreAction) << r.what;
        EXPECT_EQ(editor.text(), sample) << r.what;
    }
    EXPECT_EQ(editor.dropFrom(nullptr, mime("MOVE G6A,100").get(), pointAt(0)), Qt::CopyAction)
        << "pose text from outside goes in at the selection";
}

// A pose dropped from another program replaced whatever was selected
// elsewhere in the editor instead of going in where it was dropped.
TEST_F(EditorTest, ADropFromAnotherProgramGoesInAtTheDropPointAndKeepsTheSelection) {
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QString data = QStringLiteral(KV7_TEST_DATA "/editing/");
    const auto textDrop = [] {
        auto* m = new QMimeData;
        m->setText(QStringLiteral("MOVE G6A,100"));
        return m;
    };
    const auto pictureDrop = [&] {
        auto* m = new QMimeData;
        m->setUrls({QUrl::fromLocalFile(data + QStringLiteral("pose_with_comment.jpg"))});
        return m;
    };
    const struct {
        const char* what;
        std::function<QMimeData*()> mime;
        const char* inserted;
    } drops[] = {{"pose text", textDrop, "MOVE G6A,100"}, {"pose picture", pictureDrop, "MOVE G24,100,76,145"}};
    for (const auto& d : drops) {
        SCOPED_TRACE(d.what);
        editor.setSourceText(crs(kSample));
        const int selected = offsetOf("SPEED 5");
        editor.setSelection(selected, 7);
        // One past the tab, so the drop point is right before the word REMARK.
        const int at = offsetOf("\tREMARK") + 1;
        QTextCursor c(editor.document());
        c.setPosition(at);
        const QPoint point = editor.cursorRect(c).center();
        std::unique_ptr<QMimeData> mime(d.mime());
        // As the display server delivers a drag from outside the program: no source.
        QDragEnterEvent enter(point, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(point), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        // The offset found before the drop still holds, because the text went in further down.
        EXPECT_EQ(editor.text().mid(selected, 7), QStringLiteral("SPEED 5")) << "the selected text stays";
        EXPECT_EQ(editor.text().mid(at, qstrlen(d.inserted)), QString::fromLatin1(d.inserted));
        EXPECT_EQ(editor.selStart(), at) << "the drop is selected, as a drag within the editor leaves it";
        // The dropped text took the place after the old tab, and REMARK moved to the next line
        // with a tab of its own.
        EXPECT_EQ(editor.lineText(editor.lineAt(at) + 1), QStringLiteral("\tREMARK end of sample"))
            << "dropped before the line's first word, on a line of its own";
    }
}

// A pose dropped from another program at the start of a line was glued to
// the line's first word ("MOVE G6A,100END"), one dropped right after a
// line's last word to that word ("WAITMOVE G6A,100"), and lines dropped
// below an unended last line were glued to it.
TEST_F(EditorTest, ADroppedStatementIsNeverGluedToAWord) {
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const char* source = "\tWAIT\n\tSPEED 5\nEND";
    enum Where { Inside, LineStart, Below };
    // In a gap a blank is added on the side that lacks one: a drop at 12, before the blank, and
    // one at 13, after it, both give "SPEED MOVE G6A,100 5". Text that ends in a line end goes in
    // as whole lines before the line it hits, even from offset 9 in the middle of SPEED.
    const struct {
        const char* what;
        const char* text;
        Where where;
        int at;  // the offset dropped at (Inside, LineStart)
        const char* after;
    } drops[] = {
        {"at a line's start", "MOVE G6A,100", LineStart, 6, "\tWAIT\nMOVE G6A,100\n\tSPEED 5\nEND"},
        {"right before the first word", "MOVE G6A,100", Inside, 7, "\tWAIT\n\tMOVE G6A,100\n\tSPEED 5\nEND"},
        {"in a gap, right after a word", "MOVE G6A,100", Inside, 12, "\tWAIT\n\tSPEED MOVE G6A,100 5\nEND"},
        {"in a gap, right before a word", "MOVE G6A,100", Inside, 13, "\tWAIT\n\tSPEED MOVE G6A,100 5\nEND"},
        {"right after the last word", "MOVE G6A,100", Inside, 5, "\tWAIT\n\tMOVE G6A,100\n\tSPEED 5\nEND"},
        {"right after the last line's last word", "MOVE G6A,100", Inside, 18,
         "\tWAIT\n\tSPEED 5\nEND\nMOVE G6A,100"},
        {"whole lines between lines", "MOVE G6A,100\r\nWAIT\r\n", Inside, 9,
         "\tWAIT\nMOVE G6A,100\nWAIT\n\tSPEED 5\nEND"},
        {"whole lines below an unended last line", "MOVE G6A,100\r\nWAIT\r\n", Below, 0,
         "\tWAIT\n\tSPEED 5\nEND\nMOVE G6A,100\nWAIT\n"},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.what);
        editor.setSourceText(crs(source));
        QTextCursor c(editor.document());
        c.setPosition(d.where == Below ? editor.textLength() : d.at);
        const QRect caret = editor.cursorRect(c);
        // Below lies three caret heights under the last line, in the empty area, where the point
        // is over no line of text.
        const QPoint point = d.where == Inside      ? caret.center()
                             : d.where == LineStart ? caret.topLeft() + QPoint(1, 2)
                                                    : QPoint(caret.left(), caret.bottom() + 3 * caret.height());
        QMimeData mime;
        mime.setText(QString::fromLatin1(d.text));
        QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &enter);
        QDropEvent drop(QPointF(point), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &drop);
        ASSERT_TRUE(drop.isAccepted());
        EXPECT_EQ(editor.text(), crs(d.after));
        QString dropped = QString::fromLatin1(d.text);
        // Brings the dropped text into the form selectedText() uses, with one U+2029 per line end:
        // "WAIT\r\n" becomes WAIT and U+2029. Blanks, tabs and line ends added around the drop
        // must not be part of the selection.
        dropped.replace(QLatin1String("\r\n"), QLatin1String("\r"));
        dropped.replace(u'\r', QChar::ParagraphSeparator);
        EXPECT_EQ(editor.textCursor().selectedText(), dropped) << "the dropped text is selected";
    }
}

// Lines moved by a drag within the editor come back with one undo, and the
// undo's redo moves them again.
TEST_F(EditorTest, OneUndoTakesBackAWholeMove) {
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QString source = crs("\tWAIT\n\tSPEED 5\nEND");
    editor.setSourceText(source);
    editor.undoTimerTick();  // the pause after opening: snapshot
    editor.setSelection(0, 6);  // "\tWAIT" and its line end
    QTextCursor c(editor.document());
    c.setPosition(editor.textLength());
    const QRect caret = editor.cursorRect(c);
    const QPoint below(caret.left(), caret.bottom() + 3 * caret.height());
    QMimeData lines;
    // toPlainText() gives \n for a line end, where selectedText() would give U+2029, so the drag
    // carries ordinary text.
    lines.setText(editor.textCursor().selection().toPlainText());
    EXPECT_EQ(editor.dropFrom(editor.viewport(), &lines, below), Qt::MoveAction);
    // A move takes text out in one place and puts it in at another, and here it also adds the line
    // end that END lacked. One undo has to reverse the whole of that.
    const QString moved = crs("\tSPEED 5\nEND\n\tWAIT\n");
    EXPECT_EQ(editor.text(), moved);
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.text(), source);
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.text(), moved) << "the undo toggles";
}

TEST_F(EditorTest, AnEditorThatMayNotBeEditedRefusesEveryEdit) {
    editor.undoTimerTick();
    editor.setSelection(0, 0);
    editor.insertPlainText(QStringLiteral("' x\n"));
    // There must be an edit to take back and text on the clipboard; without them the undo and
    // paste rows would pass because there was nothing to do, not because the editor refused.
    ASSERT_TRUE(editor.canUndo());
    QGuiApplication::clipboard()->setText(QStringLiteral("MOVE G6A,100"));
    editor.setEditable(false);
    const QString before = editor.text();
    struct Row {
        const char* what;
        std::function<void()> run;
    } rows[] = {
        {"typing", [&] { QTest::keyClicks(&editor, QStringLiteral("X")); }},
        {"Return", [&] { QTest::keyClick(&editor, Qt::Key_Return); }},
        {"bracket over whole lines", [&] { editor.selectAll(); QTest::keyClicks(&editor, QStringLiteral("]")); }},
        {"Ctrl+V", [&] { QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier); }},
        {"Ctrl+Z", [&] { QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier); }},
        {"comment", [&] { editor.commentUncomment(); }},
        {"cut", [&] { editor.selectAll(); editor.doCut(); }},
        {"menu cut", [&] { editor.selectAll(); editor.editMenuAction(QStringLiteral("EditCut")); }},
        {"paste", [&] { editor.doPaste(); }},
        {"undo", [&] { editor.doUndo(); }},
        {"drop", [&] { editor.dropText(QStringLiteral("MOVE G6A,100")); }},
    };
    // The rows share one editor, and the selection a row leaves carries over. After selectAll() a
    // paste that slipped through would replace the whole text, so the comparison would show it.
    for (const Row& r : rows) {
        r.run();
        EXPECT_EQ(editor.text(), before) << r.what;
    }
    editor.setEditable(true);
    editor.doUndo();
    // Shows that undo was merely blocked: the step made before setEditable(false) is still there
    // and takes effect now.
    EXPECT_NE(editor.text(), before) << "editable again, the undo works";
}

TEST_F(EditorTest, StyledCopyCarriesTheColours) {
    QTextDocument doc;
    editor.copyStyledText(doc);
    // The two plain texts must be equal, because offsets found in the editor are used in the copy
    // below.
    ASSERT_EQ(doc.toPlainText(), editor.toPlainText());
    auto colourAt = [&](int offset) {
        QTextCursor c(&doc);
        c.setPosition(offset + 1);  // the format of the character before the cursor
        return c.charFormat().foreground().color().rgb() & 0xFFFFFF;
    };
    const SyntaxPalette& p = editor.syntaxPalette();
    EXPECT_EQ(colourAt(offsetOf("MOVE")), p.of(ColorKey::Keyword));
    EXPECT_EQ(colourAt(offsetOf("145")), p.of(ColorKey::Number));
    EXPECT_EQ(colourAt(offsetOf("'right")), p.of(ColorKey::Comment));
}

TEST_F(EditorTest, ReturnCarriesTheTabsOver) {
    editor.setSelection(offsetOf("PRINT") + 5, 0);
    QTest::keyClick(&editor, Qt::Key_Return);
    // Return splits the line after PRINT. The new line starts with the two tabs of the old one,
    // followed by the blank that stood after PRINT.
    EXPECT_TRUE(editor.text().contains(crs("\t\tPRINT\n\t\t \"it's")));
    const QList<int> q = editor.recolorQueue().lines();
    EXPECT_TRUE(q.contains(7) && q.contains(8));
}

TEST_F(EditorTest, CommentToggle) {
    editor.setSelection(offsetOf("DIM"), 0);
    // With no selection the caret's line is the one toggled: the first call puts an apostrophe
    // before DIM, the second takes it away again.
    editor.commentUncomment();
    EXPECT_TRUE(editor.text().contains(crs("'DIM I AS BYTE")));
    editor.commentUncomment();
    EXPECT_EQ(editor.text(), crs(kSample));
}

TEST_F(EditorTest, LabelsListedAndJumpedTo) {
    editor.runLabelScanToEnd();
    LabelListModel* m = editor.labelModel();
    ASSERT_EQ(m->labelCount(), 2);
    // A label row counts lines from 1, while lineStart() counts from 0: MAIN is in row number 3
    // and starts at lineStart(2).
    EXPECT_EQ(m->rows()[0], (LabelRow{QStringLiteral("MAIN"), 3}));
    EXPECT_EQ(m->rows()[1], (LabelRow{QStringLiteral("LOOP1"), 13}));
    editor.setSelection(0, 0);
    editor.jumpToLabel(1);
    EXPECT_EQ(editor.selStart(), editor.lineStart(12));
    // The selection covers the label's name without its colon, 5 characters for LOOP1.
    EXPECT_EQ(editor.selLength(), 5);
    // The history counts from 1 as well. It holds the line the caret came from and the line jumped
    // to, which is what lets the step back return to the start.
    EXPECT_EQ(editor.history().entries(), (QList<int>{1, 13}));
    editor.goBackForward(0);
    EXPECT_EQ(editor.selStart(), 0);
}

// A label list beside its editor in one shown window, as the code window
// lays them out; the editor holds `source` with its labels listed.
struct LabelListWindow {
    // The children are created by the member initialisers further down, before this body runs, so
    // they can be placed here.
    explicit LabelListWindow(const char* source) {
        view->setGeometry(0, 0, 160, 300);
        editor->setGeometry(170, 0, 500, 300);
        editor->setSourceText(crs(source));
        editor->runLabelScanToEnd();
        window.resize(680, 300);
        window.show();
        window.activateWindow();
    }
    // show() returns before the window is active, and focus checks and keys depend on an active
    // window.
    bool active() { return QTest::qWaitForWindowActive(&window); }
    QWidget window;
    // Both are children of the window, which deletes them. The list takes the editor in its
    // constructor, so the editor has to be declared first.
    SourceEditor* editor = new SourceEditor(&window);
    LabelListView* view = new LabelListView(editor, &window);
};

// Counts the paints of a widget.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        // Returning false passes the event on to the widget, so counting does not suppress the
        // painting.
        return false;
    }
    int paints = 0;
};

// Each label row the scan found was added to the list on its own, so a
// long source repainted the list (and the window around it) once per row.
// The rows of several steps now reach the list together, a tenth of a
// second apart, and a hidden list is not painted at all.
TEST(LabelListFill, StepsReachTheListTogetherAndAHiddenListIsNotPainted) {
    LabelListWindow shown("");
    ASSERT_TRUE(shown.active());
    SourceEditor* editor = shown.editor;
    QStringList lines;
    for (int i = 1; i <= 1000; ++i) lines << QStringLiteral("L%1:").arg(i);
    // With a label on each line, this is the number of insertions there would be if each step of
    // the scan reached the list on its own. The counts below must stay under a quarter of it.
    const int steps = 1000 / LabelScan::kBatchLines;
    PaintCounter painted(shown.view->viewport());
    QSignalSpy inserted(editor->labelModel(), &QAbstractItemModel::rowsInserted);

    QElapsedTimer clock;
    clock.start();
    editor->setSourceText(lines.join(u'\r'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->labelScanRunning(); }, 60000));
    const qint64 ms = clock.elapsed();
    ASSERT_EQ(editor->labelModel()->labelCount(), 1000) << "every row shown once the scan is over";
    // The bound grows with the measured time, so a slow machine does not fail the test: 450 ms
    // allow 450 / 100 + 2 = 6 insertions.
    EXPECT_LE(inserted.count(), ms / 100 + 2) << "at most one insertion a tenth of a second, in " << ms << " ms";
    EXPECT_LT(inserted.count(), steps / 4);
    // rowsInserted carries the parent, the first row and the last one. Rows 0 to 29 give 30, a
    // multiple of 10; an odd remainder would mean that part of a step was shown.
    for (const QList<QVariant>& rows : inserted) EXPECT_EQ((rows.at(2).toInt() - rows.at(1).toInt() + 1) % 10, 0) << "whole steps";
    EXPECT_LE(painted.paints, inserted.count() + 2) << "a repaint per insertion at most";
    EXPECT_GT(painted.paints, 0);

    // Rewritten in place by a rescan of other labels while hidden.
    QSignalSpy changed(editor->labelModel(), &QAbstractItemModel::dataChanged);
    lines.replaceInStrings(QStringLiteral("L"), QStringLiteral("M"));
    shown.window.hide();
    // Set to zero after hiding, so paints from the time the list was still visible do not count.
    painted.paints = 0;
    editor->setSourceText(lines.join(u'\r'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->labelScanRunning(); }, 60000));
    EXPECT_EQ(editor->labelModel()->rows().last(), (LabelRow{QStringLiteral("M1000"), 1000}));
    // The number of labels is the same as before, so the rows are overwritten and reported by
    // dataChanged instead of rowsInserted.
    EXPECT_GE(changed.count(), 1);
    EXPECT_LT(changed.count(), steps / 4);
    EXPECT_EQ(painted.paints, 0) << "a hidden list is not painted";
}

// A label near the end of a long source can be chosen as soon as the scan
// has passed it, before the scan is over.
TEST(LabelListFill, ALabelIsChosenAsSoonAsTheScanHasFoundIt) {
    LabelListWindow shown("");
    ASSERT_TRUE(shown.active());
    SourceEditor* editor = shown.editor;
    QStringList lines(4000, QStringLiteral("\tWAIT"));  // the scan goes on for 100 steps after the label
    lines[0] = QStringLiteral("FIRST:");
    lines[2990] = QStringLiteral("NEAR_THE_END:");
    editor->setSourceText(lines.join(u'\r'));
    LabelListModel* model = editor->labelModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->labelCount() == 2; }, 60000));
    // If the scan were already over, the click below would prove nothing about choosing a label
    // early, so the test stops here in that case.
    ASSERT_TRUE(editor->labelScanRunning()) << "the scan is still on its way";
    const QRect row = shown.view->visualRect(model->index(1));
    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // view.
    QTest::mouseClick(shown.view->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(editor->selStart(), editor->lineStart(2990));
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("NEAR_THE_END"));
}

// A click made the row current before it selected it, and the list jumped
// only on a current row that was already selected: choosing did nothing.
TEST(LabelListChoosing, ClickDoubleClickAndReturnJumpToTheLabelAndDropTheRow) {
    LabelListWindow shown(kSample);
    ASSERT_TRUE(shown.active());
    SourceEditor* editor = shown.editor;
    LabelListView* view = shown.view;
    EXPECT_EQ(editor->labelModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Label"));
    const int loop1 = editor->lineStart(12), main = editor->lineStart(2);
    const auto rowCentre = [&](int row) { return view->visualRect(editor->labelModel()->index(row)).center(); };
    struct Way {
        const char* what;
        std::function<void()> choose;
        int start, length;
    } ways[] = {
        // The keyboard way in: Tab gives the list its first row, unselected.
        {"Return", [&] {
             view->setFocus(Qt::TabFocusReason);
             QTest::keyClick(view, Qt::Key_Return);
         }, main, 4},
        {"click", [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(1)); }, loop1, 5},
        {"click again", [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(1)); }, loop1, 5},
        // A double click as the display server sends it: a click, then the
        // second press that makes it double.
        {"double click", [&] {
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(0));
             QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rowCentre(0));
         }, main, 4},
    };
    for (const Way& w : ways) {
        // The caret is put on the FOR line before each way of choosing. Otherwise the second click
        // on LOOP1 would find its label already selected and could not show that it jumped.
        editor->setSelection(editor->lineStart(6) + 2, 0);  // the caret elsewhere
        const qsizetype recorded = editor->history().entries().size();
        w.choose();
        // A double click delivers two presses, yet the history may grow by just one entry.
        EXPECT_EQ(editor->history().entries().size(), recorded + 1) << w.what << ": one jump recorded";
        EXPECT_EQ(editor->selStart(), w.start) << w.what;
        EXPECT_EQ(editor->selLength(), w.length) << w.what;
        EXPECT_TRUE(editor->hasFocus()) << w.what;
        // The row must not stay selected, so that the same row can be chosen again by the next
        // click.
        EXPECT_FALSE(view->selectionModel()->hasSelection()) << w.what;
    }
    EXPECT_TRUE(editor->history().canGoBack());
}

// A statement with a colon behind it ran on the robot and in the player, but
// the list showed it as a label.
TEST(LabelListChoosing, StatementWithATrailingColonIsNoRowOfTheList) {
    // Four statements with a colon behind them stand between the labels. "L2 :" counts as a label
    // although a blank separates the name from the colon.
    LabelListWindow shown("MAIN:\nA = A + 1:\nIF A = 4 THEN B = 1:\nPRINT \"X\":\nA = A + 1 : 'c\nL2 :\n");
    ASSERT_TRUE(shown.active());
    SourceEditor* editor = shown.editor;
    LabelListView* view = shown.view;
    QStringList rows;
    for (int r = 0; r < view->model()->rowCount(); ++r) rows << view->model()->index(r, 0).data().toString().trimmed();
    EXPECT_EQ(rows.join(QStringLiteral(" | ")).toStdString(), "MAIN | L2");
    // The second row is the line of L2.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    EXPECT_EQ(editor->selStart(), editor->lineStart(5));
}

// Every arrow key chose the row it reached: the editor jumped and took the
// focus, the current row was dropped, so Down and End always went to the
// first label and Return after a choice did nothing.
TEST(LabelListKeyboard, ArrowKeysWalkTheRowsAndReturnJumps) {
    LabelListWindow shown("ONE:\nWAIT\nTWO:\nWAIT\nTHREE:\nWAIT\nFOUR:\nEND");
    ASSERT_TRUE(shown.active());
    SourceEditor* editor = shown.editor;
    LabelListView* view = shown.view;
    editor->setSelection(editor->lineStart(1), 0);
    view->setFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key key;
        int row;        // the current row afterwards
        int jumpLine;   // -1: the editor stays where it was
    } steps[] = {
        {Qt::Key_Down, 1, -1}, {Qt::Key_Down, 2, -1}, {Qt::Key_End, 3, -1}, {Qt::Key_Up, 2, -1},
        {Qt::Key_Return, 2, 4}, {Qt::Key_Down, 3, -1}, {Qt::Key_Return, 3, 6}, {Qt::Key_Home, 0, -1},
        {Qt::Key_PageDown, 3, -1},
    };
    int caret = editor->selStart();
    for (const auto& s : steps) {
        SCOPED_TRACE(QKeySequence(s.key).toString().toStdString() + " to row " + std::to_string(s.row));
        if (!view->hasFocus()) view->setFocus(Qt::TabFocusReason);  // back after a jump
        // The key goes to whichever widget has the focus, as a real one would, so a list that lost
        // its focus would show up here.
        QTest::keyClick(QApplication::focusWidget(), s.key);
        EXPECT_EQ(view->currentIndex().row(), s.row);
        if (s.jumpLine < 0) {
            EXPECT_TRUE(view->hasFocus()) << "walking keeps the focus in the list";
            EXPECT_EQ(editor->selStart(), caret) << "walking does not jump";
        } else {
            EXPECT_TRUE(editor->hasFocus());
            EXPECT_EQ(editor->lineAt(editor->selStart()), s.jumpLine);
            // Later steps compare with the place of the latest jump.
            caret = editor->selStart();
        }
    }
}

// After a click in the list's empty area no row was current, and the tree
// view took every key for a step to the first row: End went to the first label.
TEST(LabelListKeyboard, KeysKeepTheirMeaningAfterAClickInTheEmptyArea) {
    const struct {
        Qt::Key key;
        int row;  // the current row afterwards
    } steps[] = {{Qt::Key_End, 3}, {Qt::Key_PageDown, 3}, {Qt::Key_Down, 0}, {Qt::Key_Home, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(QKeySequence(s.key).toString().toStdString());
        // A new window for each key, because the first key press makes a row current and ends the
        // state under test.
        LabelListWindow shown("ONE:\nWAIT\nTWO:\nWAIT\nTHREE:\nWAIT\nFOUR:\nEND");
        ASSERT_TRUE(shown.active());
        LabelListView* view = shown.view;
        // Five pixels above the viewport's lower edge, well below the four short rows at the top,
        // so the click gives the list the focus without hitting a row.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(80, view->viewport()->height() - 5));
        ASSERT_TRUE(view->hasFocus());
        ASSERT_FALSE(view->currentIndex().isValid()) << "no row is current yet";
        QTest::keyClick(view, s.key);
        EXPECT_EQ(view->currentIndex().row(), s.row);
    }
}

TEST_F(EditorTest, AltDoubleClickOnGotoJumpsToItsLabel) {
    editor.runLabelScanToEnd();
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // The longer search text skips "ON I GOTO MAIN,LOOP1", which comes first. GOTO and its blank
    // take 5 characters, so 6 lies inside the word MAIN.
    editor.setSelection(offsetOf("GOTO MAIN\r\tREMARK") + 6, 0);
    const QPoint at = editor.cursorRect().center();
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, Qt::AltModifier, at);
    EXPECT_EQ(editor.selStart(), editor.lineStart(2));
    EXPECT_EQ(editor.selLength(), 4);
}

TEST_F(EditorTest, CopyAsHtmlEqualsTheGuiFreeResult) {
    const int a = offsetOf("MAIN:");
    const int b = offsetOf("\tNEXT");
    editor.setSelection(a, b - a);
    const QString fromWidget = editor.selectionHtml();
    // The runs are computed from the text and the palette without the widget. Comparing the two
    // results keeps the editor's HTML from drifting away from that function.
    const QString fromRuns = ToHTML(ColouredRuns(editor.text(), a, b - a, editor.syntaxPalette()));
    EXPECT_EQ(fromWidget, fromRuns);
    EXPECT_TRUE(fromWidget.contains(QStringLiteral("color='#0000FF'>MOVE")));
    editor.doCopy(true);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), fromWidget);
    EXPECT_EQ(editor.selStart(), a);  // the selection stays
}

// Copy as HTML put the markup on the clipboard as plain text only, so a mail
// or office program pasted the tags.
TEST_F(EditorTest, CopyAsHtmlFromTheContextMenuOffersTheMarkupAsHtml) {
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // Emptied first, so that what an earlier test left there cannot satisfy the checks below.
    QGuiApplication::clipboard()->clear();
    editor.setSelection(offsetOf("\tMOVE G6A"), 10);
    const QString html = editor.selectionHtml();
    bool chosen = false;
    // The menu opens and closes within sendEvent below, so the choice has to be set up beforehand.
    // The timer fires in the menu's own event loop.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("Copy as HTML")) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                chosen = true;
            }
        // Without this, a missing entry would leave the menu open and the test hanging in
        // sendEvent instead of failing at the ASSERT.
        if (!chosen) menu->close();
    });
    const QPoint at = editor.cursorRect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor.viewport()->mapToGlobal(at));
    QApplication::sendEvent(editor.viewport(), &event);
    ASSERT_TRUE(chosen);
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->hasHtml());
    EXPECT_EQ(m->html(), html);
    EXPECT_EQ(m->text(), html) << "the markup stays the plain text";
}

TEST_F(EditorTest, HelpTagOverAValue) {
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    dazaRorirUtil::InitMotorName(0);
    editor.setHelpTagSettings({true, 0, 18, {true, true, true}});
    editor.setServoLimits({[](int, int) { return 10; }, [](int, int) { return 190; }});
    // 76 is the second value of the G6A line, which makes it servo 1 and gives the "#1" expected
    // below.
    editor.setSelection(offsetOf("76"), 1);
    const QPoint at = editor.cursorRect().center();
    QSignalSpy status(&editor, &SourceEditor::statusTextChanged);
    editor.pointerMovedTo(at);
    ASSERT_GE(status.count(), 1);
    // The status counts lines from 1, so the MOVE line at index 4 reads as 5.
    EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("Line: 5"));
    ASSERT_TRUE(editor.helpTag()->isVisible());
    EXPECT_TRUE(editor.helpTag()->tagText().startsWith(QStringLiteral("#1")));
    EXPECT_TRUE(editor.helpTag()->tagText().contains(QStringLiteral("(10/190)")));
    EXPECT_EQ(editor.previousMotorTag(), 1);
    // The 18 is the third value of the settings above, the distance of the tag below the pointer.
    // The tag's position is relative to the editor, so the pointer's viewport position is mapped
    // first.
    EXPECT_EQ(editor.helpTag()->y(), editor.viewport()->mapTo(&editor, at).y() + 18);
    EXPECT_TRUE(editor.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/editor_help_tag.png")));
    // The MAIN: line holds no servo value, so the tag goes away and the remembered motor falls
    // back to -1.
    editor.pointerMovedTo(editor.cursorRect(QTextCursor(editor.document()->findBlockByNumber(2))).center());
    EXPECT_FALSE(editor.helpTag()->isVisible());
    EXPECT_EQ(editor.previousMotorTag(), -1);
}

TEST_F(EditorTest, HelpTagsOffDrawNothing) {
    editor.show();
    editor.setHelpTagSettings({false, 0, 18, {}});
    editor.setSelection(offsetOf("76"), 1);
    editor.pointerMovedTo(editor.cursorRect().center());
    EXPECT_FALSE(editor.helpTag()->isVisible());
}

TEST_F(EditorTest, DropsOfTextAndPictures) {
    const QString data = QStringLiteral(KV7_TEST_DATA "/editing/");
    editor.setSelection(0, 0);
    EXPECT_FALSE(editor.dropText(QStringLiteral("PRINT A")));
    EXPECT_FALSE(editor.dropFile(data + QStringLiteral("no_comment.jpg")));
    EXPECT_FALSE(editor.dropFile(data + QStringLiteral("truncated.tif")));
    EXPECT_FALSE(editor.dropFile(data + QStringLiteral("unknown.txt")));
    // One comparison covers the four refusals above: had one of them inserted something, the text
    // would differ here.
    EXPECT_EQ(editor.text(), crs(kSample));
    EXPECT_TRUE(editor.dropFile(data + QStringLiteral("pose_with_comment.jpg")));
    EXPECT_TRUE(editor.text().startsWith(QStringLiteral("MOVE G24,100,76,145")));
}

TEST_F(EditorTest, PasteWithEmptyClipboardKeepsTheSelection) {
    QGuiApplication::clipboard()->clear();
    editor.setSelection(0, 5);
    editor.doPaste();
    EXPECT_EQ(editor.text(), crs(kSample));
    // A paste that inserts nothing still queues the caret's line for recolouring.
    EXPECT_EQ(editor.recolorQueue().lines().back(), 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("WAIT\nWAIT"));
    // Now the paste replaces the five selected characters "'Walk", so its second line runs on into
    // " forward".
    editor.doPaste();
    EXPECT_TRUE(editor.text().startsWith(crs("WAIT\nWAIT forward")));
}

TEST_F(EditorTest, ContextMenuEntries) {
    editor.setSelection(0, 0);
    EXPECT_EQ(editor.contextMenuEntries().size(), 24);
    editor.setSelection(0, 4);
    // A selection adds two entries to the menu.
    EXPECT_EQ(editor.contextMenuEntries().size(), 26);
    QSignalSpy window(&editor, &SourceEditor::windowCommand);
    // Checking the source is not done by the editor itself; it passes the command on by a signal.
    editor.runContextCommand(MenuCommand::CheckSource);
    ASSERT_EQ(window.count(), 1);
    editor.runContextCommand(MenuCommand::Cut);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("'Wal"));
    EXPECT_FALSE(editor.text().startsWith(QStringLiteral("'Wal")));
}

TEST_F(EditorTest, GoToLineAndHistory) {
    QStringList lines;
    for (int i = 1; i <= 100; ++i) lines << QStringLiteral("line %1").arg(i);
    editor.setSourceText(lines.join(u'\r'));
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.setSelection(editor.lineStart(6), 0);
    editor.dataJump(40);
    EXPECT_EQ(editor.selStart(), editor.lineStart(39));
    EXPECT_EQ(editor.firstVisibleLine(), 35);
    editor.goBackForward(0);
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("line 7"));
}

// Opening a document used to take no snapshot until the first edit, so the
// first burst of typing after opening could not be undone.
TEST_F(EditorTest, FirstTypingAfterOpeningCanBeUndone) {
    const QString opened = editor.text();
    EXPECT_TRUE(editor.undoTimer().isActive()) << "the pause after opening";
    // Lets the timer run out by itself, where other tests call undoTimerTick() directly, so this
    // also covers that opening a text starts it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.undoTimer().isActive(); }, 20000));
    editor.setSelection(offsetOf("SPEED 5") + 6, 1);
    QTest::keyClicks(&editor, QStringLiteral("8"));
    ASSERT_NE(editor.text(), opened);
    EXPECT_TRUE(editor.canUndo());
    editor.doUndo();
    EXPECT_EQ(editor.text(), opened);
}

TEST_F(EditorTest, UndoOfferedWhileTheTextDiffersFromTheSavedOne) {
    editor.undoTimerTick();  // snapshot of the opened text
    EXPECT_FALSE(editor.canUndo());
    editor.setSelection(offsetOf("SPEED 5") + 7, 0);
    QTest::keyClicks(&editor, QStringLiteral("0"));  // longer
    EXPECT_TRUE(editor.canUndo());
    QTest::keyClick(&editor, Qt::Key_Backspace);  // back to the saved text
    EXPECT_FALSE(editor.canUndo());
    editor.setSelection(offsetOf("SPEED 5") + 6, 1);
    // The length equals the saved text's again, so comparing lengths alone would miss this change.
    QTest::keyClicks(&editor, QStringLiteral("7"));  // as long, but different
    EXPECT_TRUE(editor.canUndo());
}

// Shift+Return used to insert a soft line break: it read back as a line end
// but was no line of the document, so line numbers drifted from the file's.
TEST_F(EditorTest, ShiftReturnMakesARealLine) {
    const int lines = editor.lineCount();
    editor.setSelection(offsetOf("SPEED") + 5, 0);
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(editor.lineCount(), lines + 1);
    // Line ends in the text plus one must equal the document's lines. A soft break would read as
    // \r without adding a line and upset this.
    EXPECT_EQ(editor.text().count(u'\r') + 1, editor.lineCount());
    // The new line takes over the tab, followed by the blank and the 5 that stood behind the
    // caret.
    EXPECT_EQ(editor.lineText(4), QStringLiteral("\t 5"));
}

TEST_F(EditorTest, PastedLineSeparatorsBecomeLines) {
    const int lines = editor.lineCount();
    editor.setSelection(0, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("A") + QChar(QChar::LineSeparator) + QStringLiteral("B") +
                                          QChar(QChar::ParagraphSeparator));
    editor.doPaste();
    // Two separators make two line ends: A and B get a line each, and the old first line moves
    // down to index 2.
    EXPECT_EQ(editor.lineCount(), lines + 2);
    EXPECT_EQ(editor.text().count(u'\r') + 1, editor.lineCount());
    EXPECT_EQ(editor.lineText(1), QStringLiteral("B"));
}

TEST_F(EditorTest, AltWheelChangesTheSelectedNumber) {
    editor.show();
    const int at = offsetOf("145");
    auto wheel = [&](int dy) {
        // The angle goes in steps of 120 per notch of a common wheel, and a notch changes the
        // number by 1. So 145 becomes 146 with 120, then 144 with -240.
        QWheelEvent ev(QPointF(10, 10), editor.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, dy),
                       Qt::NoButton, Qt::AltModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor.viewport(), &ev);
        return ev.isAccepted();
    };
    editor.setSelection(at, 3);
    EXPECT_TRUE(wheel(120));
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("146"));
    EXPECT_TRUE(wheel(-240));
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("144"));
    editor.setSelection(offsetOf("SPEED"), 5);  // a word: the editor scrolls instead
    wheel(120);
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("SPEED"));
}

TEST_F(EditorTest, HelpTagHidesAfterThreeSecondsAndComesBackToStay) {
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.setHelpTagSettings({true, 0, 18, {true, false, false}});
    editor.setSelection(offsetOf("76"), 1);
    const QPoint at = editor.cursorRect().center();
    editor.pointerMovedTo(at);
    ASSERT_TRUE(editor.helpTag()->isVisible());
    const QTimer& countdown = editor.hideTagTimer();
    ASSERT_TRUE(countdown.isActive());
    EXPECT_EQ(countdown.interval(), 3000);
    // Part of the countdown runs out (more than the few per cent a coarse
    // timer rounds by); the same motor again does not start it anew, which
    // would put its remaining time back up near the full interval.
    ASSERT_TRUE(QTest::qWaitFor([&] { return countdown.remainingTime() < countdown.interval() - 400; }, 20000));
    const int left = countdown.remainingTime();
    editor.pointerMovedTo(at + QPoint(1, 0));  // the same motor: no redraw, no new countdown
    EXPECT_TRUE(editor.helpTag()->isVisible());
    ASSERT_TRUE(countdown.isActive());
    EXPECT_LE(countdown.remainingTime(), left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.helpTag()->isVisible(); }, 20000));
    EXPECT_FALSE(countdown.isActive());
    // The same motor again after its tag timed out: the tag comes back, and this time without a
    // countdown.
    editor.pointerMovedTo(at);
    EXPECT_TRUE(editor.helpTag()->isVisible());
    EXPECT_FALSE(countdown.isActive());
    QTest::qWait(3200);  // the hide timer is off now: the tag stays
    EXPECT_TRUE(editor.helpTag()->isVisible());
    editor.pointerLeft();
    EXPECT_FALSE(editor.helpTag()->isVisible());
    EXPECT_EQ(editor.previousMotorTag(), -1);
}

TEST_F(EditorTest, JumpRecordedByTheWindowEnablesGoBack) {
    QSignalSpy history(&editor, &SourceEditor::historyChanged);
    editor.recordJump(9, 2);
    ASSERT_EQ(history.count(), 1);
    // The first argument says whether going back is possible, the second whether going forward is.
    // A newly recorded jump has nothing ahead of it.
    EXPECT_TRUE(history.last().at(0).toBool());
    EXPECT_FALSE(history.last().at(1).toBool());
}

TEST_F(EditorTest, EditMenuFollowsSelectionClipboardAndUndo) {
    editor.show();
    QGuiApplication::clipboard()->clear();
    editor.setSelection(0, 0);
    QSet<QString> on;
    editor.enableEditMenuItems(on);
    // With no selection, an empty clipboard and nothing to undo, just these three remain.
    EXPECT_EQ(on, (QSet<QString>{QStringLiteral("EditComment"), QStringLiteral("EditFind"), QStringLiteral("EditSelectAll")}));
    editor.setSelection(0, 5);
    // Cleared before the next call, so a name left over from the previous one cannot satisfy a
    // check.
    on.clear();
    editor.enableEditMenuItems(on);
    EXPECT_TRUE(on.contains(QStringLiteral("EditCut")) && on.contains(QStringLiteral("EditCopy")));
    EXPECT_FALSE(on.contains(QStringLiteral("EditPaste")));
    EXPECT_TRUE(editor.editMenuAction(QStringLiteral("EditCut")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("'Walk"));
    EXPECT_FALSE(editor.text().startsWith(QStringLiteral("'Walk")));
    on.clear();
    editor.enableEditMenuItems(on);
    // The cut above filled the clipboard, and that is what makes pasting possible now.
    EXPECT_TRUE(on.contains(QStringLiteral("EditPaste")));
    // A name that is not one of the edit commands is reported back as not handled.
    EXPECT_FALSE(editor.editMenuAction(QStringLiteral("FileSave")));
}

}  // namespace
