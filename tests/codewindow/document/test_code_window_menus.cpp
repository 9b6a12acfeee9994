// The code window's Edit menu, its comment caption and the music editor's
// Apply, used through the menu bar, the mouse and the buttons as a user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/widgets/MenuBar.h"
#include "app/widgets/MyPicBtnClass.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/document/gui/CodeWindowServices.h"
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
        const QString text = edit ? w->MenuBar1->item("EditComment")->text() : QString();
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
        texts << a->text();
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
