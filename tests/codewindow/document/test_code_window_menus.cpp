// The code window's Edit menu, its comment caption and the music editor's
// Apply, used through the menu bar, the mouse and the buttons as a user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/core/MenuMnemonics.h"
#include "app/core/PreferClass.h"
#include "app/widgets/MenuBar.h"
#include "app/widgets/MyPicBtnClass.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "codewindow/document/gui/PageSetting.h"
#include "codewindow/editing/gui/LabelListView.h"
#include "codewindow/editing/gui/SearchBox.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "music/NotePlayer.h"
#include "music/gui/MusicWindow.h"
#include "platform/UiSink.h"

namespace {

class CodeWindowMenus : public testing::Test {
protected:
    void SetUp() override {
        platform::recordingUiSink().reset();
        CodeWindowServices::instance() = CodeWindowServices{};
        w = new CodeWindow;
        ASSERT_TRUE(w->OpenRoboDoc());
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->DataEF->setFocus();
    }
    void TearDown() override {
        for (CodeWindow* c : CodeWindowRegistry::instance().open()) {
            platform::recordingUiSink().answers = {2};  // Don't Save
            c->close();
        }
        QApplication::processEvents();
    }
    // Opens a menu of the window's bar with the mouse.
    QMenu* openMenu(const char* name) {
        QMenu* m = w->MenuBar1->menuNamed(QString::fromLatin1(name));
        if (!m) return nullptr;
        QTest::mouseClick(w->MenuBar1, Qt::LeftButton, {}, w->MenuBar1->actionGeometry(m->menuAction()).center());
        return QTest::qWaitFor([&] { return m->isVisible(); }, 20000) ? m : nullptr;
    }
    // Opens a submenu of an open menu by pointing at its entry.
    QMenu* openSubmenu(QMenu* menu, const char* name) {
        QAction* entry = w->MenuBar1->item(QString::fromLatin1(name));
        if (!menu || !entry || !entry->menu()) return nullptr;
        QTest::mouseMove(menu, menu->actionGeometry(entry).center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        return QTest::qWaitFor([&] { return entry->menu()->isVisible(); }, 20000) ? entry->menu() : nullptr;
    }
    // Chooses an item of an open menu with the mouse; false when it was
    // disabled (the menu is then closed with Escape).
    bool click(QMenu* menu, const char* name) {
        if (!menu) return false;
        QAction* a = nullptr;
        for (QAction* c : menu->actions())
            if (c->objectName() == QLatin1String(name)) a = c;
        if (!a) return false;
        if (!a->isEnabled()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
                popup->close();
            return false;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        return true;
    }
    bool choose(const char* menu, const char* item) { return click(openMenu(menu), item); }
    CodeWindow* w = nullptr;

public:
    // For the helpers beside the tests.
    bool chooseItem(const char* menu, const char* item) { return choose(menu, item); }
};

}  // namespace

// A click on the caption beside the comment button did nothing.
TEST_F(CodeWindowMenus, ClickOnTheCommentCaptionTogglesTheCommentAsTheButtonDoes) {
    w->SetEditorText("MOVE G6A,100\rWAIT");
    w->DataEF->setSelection(2, 0);
    ASSERT_TRUE(w->CommentST->isVisible());
    ASSERT_EQ(w->CommentST->text(), "Comment");
    QTest::mouseClick(w->CommentST, Qt::LeftButton);
    EXPECT_EQ(w->EditorText(), "'MOVE G6A,100\rWAIT");
    QTest::mouseClick(w->CommentST, Qt::LeftButton);
    EXPECT_EQ(w->EditorText(), "MOVE G6A,100\rWAIT");
    EXPECT_EQ(w->CommentCnv->toolTip(), "Turn the lines into comments");
}

// After a toggle the caption and Edit > Comment kept the word of the last
// toggle until the caret went to another line, and "Uncomment" lost its
// last letter.
TEST_F(CodeWindowMenus, CommentCaptionAndMenuItemNameTheNextToggleAtOnce) {
    w->SetEditorText("MOVE G6A,100\rWAIT");
    w->DataEF->setSelection(2, 0);
    const auto menuText = [&] {
        QMenu* edit = openMenu("EditMenu");
        const QString text = edit ? dazaRorirUtil::WithoutMnemonic(w->MenuBar1->item("EditComment")->text()) : QString();
        if (edit) QTest::keyClick(edit, Qt::Key_Escape);
        return text;
    };
    const struct {
        const char* click;
        const char* text;
        const char* word;  // caption and menu item afterwards
    } steps[] = {
        {"button", "'MOVE G6A,100\rWAIT", "Uncomment"},
        {"button", "MOVE G6A,100\rWAIT", "Comment"},
        {"caption", "'MOVE G6A,100\rWAIT", "Uncomment"},
        {"caption", "MOVE G6A,100\rWAIT", "Comment"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.click) + " to " + s.text);
        QWidget* target = w->CommentST;
        if (QLatin1String(s.click) == QLatin1String("button"))
            target = w->CommentCnv->isVisible() ? static_cast<QWidget*>(w->CommentCnv) : w->UncommentCnv;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        EXPECT_EQ(w->EditorText(), s.text);
        EXPECT_EQ(w->CommentST->text(), s.word);
        EXPECT_EQ(w->UncommentCnv->isVisible(), QLatin1String(s.word) == QLatin1String("Uncomment"));
        EXPECT_EQ(menuText(), s.word);
        const QFontMetrics m(w->CommentST->font());
        EXPECT_LE(m.horizontalAdvance(w->CommentST->text()), w->CommentST->contentsRect().width()) << "the word whole";
    }
}

// Select All and every Text Size item were disabled in a code window, Clear
// stayed disabled over a selection and Redo was never enabled.
TEST_F(CodeWindowMenus, EditItemsFollowTheFocusedFieldAndTextSizesAreEnabled) {
    w->SetEditorText("MOVE G6A,100\rWAIT");

    EXPECT_TRUE(choose("EditMenu", "EditSelectAll"));
    EXPECT_EQ(w->DataEF->selStart(), 0);
    EXPECT_EQ(w->DataEF->selLength(), w->DataEF->textLength());

    QMenu* sizes = openSubmenu(openMenu("EditMenu"), "kMenu_EditMenuTextSize");
    ASSERT_NE(sizes, nullptr);
    QStringList texts;
    for (QAction* a : sizes->actions()) {
        texts << dazaRorirUtil::WithoutMnemonic(a->text());
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
    EXPECT_EQ(texts, (QStringList{"8", "6", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24"}));
    QTest::mouseClick(sizes, Qt::LeftButton, {}, sizes->actionGeometry(sizes->actions().at(6)).center());  // "14"
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Clear takes the selection away and Redo brings an undone change back.
    w->DataEF->setSelection(0, 5);
    EXPECT_TRUE(choose("EditMenu", "EditClear"));
    EXPECT_EQ(w->EditorText(), "G6A,100\rWAIT");
    // The pause after typing takes the snapshot.
    ASSERT_TRUE(w->DataEF->undoTimer().isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->DataEF->undoTimer().isActive(); }, 20000));
    w->DataEF->setSelection(0, 3);
    QTest::keyClicks(w->DataEF, "X");
    EXPECT_EQ(w->EditorText(), "X,100\rWAIT");
    EXPECT_FALSE(choose("EditMenu", "EditRedo")) << "nothing undone yet";
    EXPECT_TRUE(choose("EditMenu", "EditUndo"));
    EXPECT_EQ(w->EditorText(), "G6A,100\rWAIT");
    EXPECT_TRUE(choose("EditMenu", "EditRedo"));
    EXPECT_EQ(w->EditorText(), "X,100\rWAIT");
    EXPECT_FALSE(choose("EditMenu", "EditRedo")) << "redone once";

    // In the search field the items act on its own text.
    w->SearchBox->setFocus();
    QTest::keyClicks(w->SearchBox, "WAIT");
    EXPECT_TRUE(choose("EditMenu", "EditSelectAll"));
    EXPECT_EQ(w->SearchBox->lineEdit()->selectedText(), "WAIT");
    EXPECT_TRUE(choose("EditMenu", "EditClear"));
    EXPECT_EQ(w->SearchBox->currentText(), "");
    EXPECT_EQ(w->EditorText(), "X,100\rWAIT");
}

// After Select All and Delete the label list still showed "L1".
TEST_F(CodeWindowMenus, LabelListFollowsTheTextAfterSelectAllAndDelete) {
    const auto listed = [&] {
        QStringList rows;
        const QAbstractItemModel* m = w->MarkerLB->model();
        for (int r = 0; r < m->rowCount(); ++r) rows << m->index(r, 0).data().toString();
        return rows;
    };
    QTest::keyClicks(w->DataEF, "L1:");
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed() == QStringList{"L1"}; }, 20000)) << listed().join(' ').toStdString();
    EXPECT_TRUE(choose("EditMenu", "EditSelectAll"));
    QTest::keyClick(w->DataEF, Qt::Key_Delete);
    ASSERT_EQ(w->EditorText(), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed().isEmpty(); }, 20000)) << listed().join(' ').toStdString();
}

// No key led out of the editor (Tab types a tab): the result list, the label
// list, the Source/Object pop-up and the search box needed the mouse, and an
// error row could not be followed to its line from the keyboard.
TEST_F(CodeWindowMenus, F6LeadsThroughThePanesAndReturnOnAnErrorRowShowsItsLine) {
    w->SetEditorText("MAIN:\rWAIT\rGOTO NOWHERE\rEND");
    ASSERT_TRUE(w->MenuBar1->choose(QStringLiteral("CompileSourceCheck")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->IsBuilding(); }, 20000));
    ASSERT_GT(w->InfoLB->count(), 0);
    w->DataEF->setFocus();
    const auto in = [](QWidget* pane) {
        QWidget* f = QApplication::focusWidget();
        return f && (f == pane || pane->isAncestorOf(f));
    };
    QWidget* const forward[] = {w->InfoLB, w->MarkerLB, w->CodeType, w->SearchBox, w->DataEF};
    for (QWidget* pane : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        EXPECT_TRUE(in(pane)) << "F6 to " << pane->metaObject()->className();
    }
    QWidget* const backward[] = {w->SearchBox, w->CodeType, w->MarkerLB, w->InfoLB};
    for (QWidget* pane : backward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_TRUE(in(pane)) << "Shift+F6 to " << pane->metaObject()->className();
    }
    for (QWidget* pane : {static_cast<QWidget*>(w->InfoLB), static_cast<QWidget*>(w->MarkerLB),
                          static_cast<QWidget*>(w->CodeType), static_cast<QWidget*>(w->SearchBox)})
        EXPECT_TRUE(pane->toolTip().contains("F6")) << "the help tag names the key: " << pane->toolTip().toStdString();
    // In the result list: the first row, then Return goes to its line.
    ASSERT_TRUE(in(w->InfoLB));
    QTest::keyClick(w->InfoLB, Qt::Key_Home);
    QTest::keyClick(w->InfoLB, Qt::Key_Return);
    EXPECT_TRUE(w->DataEF->hasFocus());
    EXPECT_EQ(w->DataEF->textCursor().selectedText(), "GOTO NOWHERE");
}

namespace {
// Runs `answer` on the next modal dialog once it is open.
void WhenModalOpens(std::function<void(QDialog*)> answer) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start();
}

// A field of a dialog typed over as a user does: all selected, then the text.
void TypeOver(QWidget* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

struct PrintedWord {
    int page;  // from 0
    QString text;
    QRectF box;  // points from the page's top left
};
struct PrintedPdf {
    QList<QSizeF> pages;
    QList<PrintedWord> words;
};

// The words of a PDF with their boxes, as pdftotext reads them back.
PrintedPdf ReadBackPdf(const QString& pdf) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    PrintedPdf out;
    if (!reader.waitForFinished(60000)) return out;
    const QString html = QString::fromUtf8(reader.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (const QRegularExpressionMatch& m : tag.globalMatch(html)) {
        if (!m.captured(1).isEmpty()) {
            out.pages << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        const QPointF from(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF to(m.captured(5).toDouble(), m.captured(6).toDouble());
        out.words << PrintedWord{int(out.pages.size()) - 1, m.captured(7), QRectF(from, to)};
    }
    return out;
}

// The line numbers printed on each page, in their order.
QList<QList<int>> LineNumbersByPage(const PrintedPdf& pdf) {
    QList<QList<int>> pages(pdf.pages.size());
    for (const PrintedWord& w : pdf.words)
        if (const qsizetype at = w.text.indexOf(QLatin1Char('#')); at >= 0) pages[w.page] << w.text.mid(at + 1).toInt();
    return pages;
}
// File > Print to a PDF file through the print dialog, as a user fills it
// in: pages from..to (from 0: every page). False when the dialog did not
// come or the menu item could not be chosen.
bool PrintToPdf(CodeWindowMenus& t, const QString& file, int from, int to) {
    bool printed = false;
    WhenModalOpens([&](QDialog* d) {
        auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
        if (printers) printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
        TypeOver(d->findChild<QLineEdit*>(QStringLiteral("filename")), file);
        if (from > 0) {
            auto* pages = d->findChild<QRadioButton*>(QStringLiteral("printRange"));
            pages->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pages, Qt::Key_Space);
            TypeOver(d->findChild<QSpinBox*>(QStringLiteral("to")), QString::number(to));
            TypeOver(d->findChild<QSpinBox*>(QStringLiteral("from")), QString::number(from));
        }
        printed = true;
        QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("filename")), Qt::Key_Return);
    });
    return t.chooseItem("FileMenu", "FilePrint") && printed;
}
}  // namespace

// After a page setup with larger margins or in landscape the print laid out
// its blocks for the default page: page 1 ran past the bottom margin and
// page 2 began lines later, so lines were lost (6 pages instead of 8). The
// print dialog's page range was ignored.
TEST_F(CodeWindowMenus, PrintAfterPageSetupPutsEveryLineOnPaperOnceAndHonoursThePageRange) {
    QStringList lines;
    constexpr int kLines = 400;
    for (int i = 1; i <= kLines; ++i) lines << QStringLiteral("WAIT '#%1").arg(i);
    w->SetEditorText(lines.join(u'\r'));
    QTemporaryDir dir;
    const struct {
        const char* what;
        const char* orientation;  // the radio button of the page setup
        const char* topBottomMm;  // typed into both margins; empty: as they are
    } setups[] = {{"margins of 30 mm", "portrait", "30"}, {"landscape with those margins", "landscape", ""}};
    for (const auto& setup : setups) {
        SCOPED_TRACE(setup.what);
        bool setUp = false;
        WhenModalOpens([&](QDialog* d) {
            auto* unit = d->findChild<QComboBox*>(QStringLiteral("unitCombo"));
            if (unit) unit->setCurrentIndex(unit->findText(QStringLiteral("Millimeters (mm)")));
            auto* orientation = d->findChild<QRadioButton*>(QLatin1String(setup.orientation));
            orientation->setFocus(Qt::TabFocusReason);
            QTest::keyClick(orientation, Qt::Key_Space);
            if (*setup.topBottomMm) {
                TypeOver(d->findChild<QDoubleSpinBox*>(QStringLiteral("topMargin")), QLatin1String(setup.topBottomMm));
                TypeOver(d->findChild<QDoubleSpinBox*>(QStringLiteral("bottomMargin")), QLatin1String(setup.topBottomMm));
            }
            setUp = true;
            QTest::keyClick(d, Qt::Key_Return);
        });
        ASSERT_TRUE(choose("FileMenu", "FilePageSetting"));
        ASSERT_TRUE(setUp);
        const auto layout = PageSetting::Parse(dazaRorirUtil::Pref().mPageSetting);
        ASSERT_TRUE(layout.has_value()) << dazaRorirUtil::Pref().mPageSetting.toStdString();
        const QRectF printable = layout->paintRect(QPageLayout::Point);

        // Printed to a PDF file: every page, then pages 2 to 3.
        const auto print = [&](const QString& file, int from, int to) { return PrintToPdf(*this, file, from, to); };
        const QString all = dir.filePath(QStringLiteral("%1-all.pdf").arg(setup.orientation));
        ASSERT_TRUE(print(all, 0, 0));
        const PrintedPdf whole = ReadBackPdf(all);
        ASSERT_GT(whole.pages.size(), 2);
        QList<int> seen;
        for (const QList<int>& page : LineNumbersByPage(whole)) seen << page;
        QList<int> expected;
        for (int i = 1; i <= kLines; ++i) expected << i;
        EXPECT_EQ(seen, expected) << "every line once, in order";
        for (const QSizeF& page : whole.pages) ASSERT_NEAR(page.width(), layout->fullRect(QPageLayout::Point).width(), 1);
        QStringList outside;
        for (const PrintedWord& word : whole.words)
            if (word.box.top() < printable.top() - 1 || word.box.bottom() > printable.bottom() + 1)
                outside << QStringLiteral("%1 on page %2 at %3").arg(word.text).arg(word.page + 1).arg(word.box.bottom());
        EXPECT_TRUE(outside.isEmpty()) << "past the margins: " << outside.mid(0, 4).join(QStringLiteral(", ")).toStdString();

        const QString range = dir.filePath(QStringLiteral("%1-range.pdf").arg(setup.orientation));
        ASSERT_TRUE(print(range, 2, 3));
        const QList<QList<int>> pages = LineNumbersByPage(ReadBackPdf(range));
        ASSERT_EQ(pages.size(), 2);
        EXPECT_EQ(pages[0], LineNumbersByPage(whole)[1]);
        EXPECT_EQ(pages[1], LineNumbersByPage(whole)[2]);
    }
    dazaRorirUtil::Pref().mPageSetting.clear();
}

// A print range past the last page printed one blank page without a word.
TEST_F(CodeWindowMenus, APrintRangePastTheLastPagePrintsNothingAndSaysSo) {
    w->SetEditorText(QStringLiteral("MOVE G6A,100\rWAIT\rEND"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("past.pdf"));
    ASSERT_TRUE(PrintToPdf(*this, pdf, 3, 4));
    ASSERT_TRUE(QTest::qWaitFor([] { return !platform::recordingUiSink().messages.isEmpty(); }, 20000));
    const platform::MessageRequest box = platform::recordingUiSink().messages.last();
    EXPECT_EQ(box.message, QStringLiteral("Nothing was printed."));
    EXPECT_EQ(box.explanation, QStringLiteral("The pages asked for start at page 3, but the source fills one page."));
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "no page, blank or not";

    // A range that only runs past the end prints the pages that exist.
    platform::recordingUiSink().reset();
    const QString some = dir.filePath(QStringLiteral("some.pdf"));
    ASSERT_TRUE(PrintToPdf(*this, some, 1, 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(some).size() > 0; }, 20000));
    EXPECT_EQ(ReadBackPdf(some).pages.size(), 1);
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
}

namespace {
// The music editor over the code window that was activated last.
class MusicApply : public CodeWindowMenus {
protected:
    void SetUp() override {
        CodeWindowMenus::SetUp();
        music = new MusicWindow(&sound);
        music->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(music));
        music->EditField2->setPlainText(QStringLiteral("O4CDE"));
        music->TempoEF->setText(QStringLiteral("130"));
    }
    void TearDown() override {
        delete music;
        CodeWindowMenus::TearDown();
    }
    music::RecordingNotePlayer sound;
    MusicWindow* music = nullptr;
};
}  // namespace

// Apply wrote "TEMPO 130" into the caret's line ("WAITTEMPO 130").
TEST_F(MusicApply, CaretInsideALineGetsTheStatementsOnLinesOfTheirOwn) {
    w->SetEditorText("MOVE G6A,100\rWAIT 10\rEND");
    w->DataEF->setSelection(17, 0);  // after "WAIT"
    QTest::mouseClick(music->ApplyPB, Qt::LeftButton);
    EXPECT_EQ(w->EditorText(), "MOVE G6A,100\rWAIT 10\rTEMPO 130\rMUSIC \"O4CDE\"\rEND");
    EXPECT_EQ(w->DataEF->selStart(), 44);  // right after the MUSIC line
    EXPECT_EQ(music->LenBB[10]->text(), "Rest") << "the rest button in English";
}

// Apply split the caret's statement: "GOSUB" / TEMPO / MUSIC / " WALK1",
// which no longer compiled.
TEST_F(MusicApply, CaretMidStatementKeepsTheStatementWholeAndTheSourceCompiles) {
    w->SetEditorText("MAIN:\rGOSUB WALK1\rEND\rWALK1:\rRETURN");
    w->DataEF->setSelection(11, 0);  // after "GOSUB"
    QTest::mouseClick(music->ApplyPB, Qt::LeftButton);
    EXPECT_EQ(w->EditorText(), "MAIN:\rGOSUB WALK1\rTEMPO 130\rMUSIC \"O4CDE\"\rEND\rWALK1:\rRETURN");
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(w->MenuBar1->choose(QStringLiteral("CompileSourceCheck")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->IsBuilding(); }, 20000));
    QStringList listed;
    for (int i = 0; i < w->InfoLB->count(); ++i) listed << w->InfoLB->item(i)->text();
    EXPECT_TRUE(listed.isEmpty()) << listed.join(QLatin1Char('\n')).toStdString();
}

// Apply over a selection inserted at the selection's end.
TEST_F(MusicApply, SelectionGetsTheStatementsAtItsStartAndKeepsItsText) {
    w->SetEditorText("MOVE G6A,100\rWAIT\rEND");
    w->DataEF->setSelection(13, 8);  // "WAIT" and "END" with the line end between
    QTest::mouseClick(music->ApplyPB, Qt::LeftButton);
    EXPECT_EQ(w->EditorText(), "MOVE G6A,100\rTEMPO 130\rMUSIC \"O4CDE\"\rWAIT\rEND");
    EXPECT_EQ(w->DataEF->selStart(), 36);
    EXPECT_EQ(w->DataEF->selLength(), 0);
}
