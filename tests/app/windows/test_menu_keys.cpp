// Every command within keyboard reach: each menu title and item of every
// window carries a key of its own within its menu, and every command is
// reached by those keys; F10 opens the bar, Alt with a key never types, and
// Tab shows where the keyboard is on the palette's buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QLineEdit>
#include <QToolButton>

#include "app/core/MenuMnemonics.h"
#include "app/windows/ProgramWindows.h"
#include "codewindow/editing/gui/SearchBox.h"
#include "codewindow/editing/gui/SourceEditor.h"

using namespace programwindows;

namespace {

// The titles of a bar, or the items of a menu, that have no key or share
// theirs; the submenus are looked at in turn.
void KeyFaults(QWidget* menu, const QString& where, QStringList& faults) {
    QHash<QChar, QString> owner;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QString text = a->text();
        const QChar key = dazaRorirUtil::MnemonicOf(text);
        if (key.isNull()) faults << where + QStringLiteral(": \"") + text + QStringLiteral("\" has no key");
        else if (owner.contains(key))
            faults << where + QStringLiteral(": \"") + text + QStringLiteral("\" shares its key with \"") + owner.value(key) +
                          QLatin1Char('"');
        else owner.insert(key, text);
        if (a->menu()) KeyFaults(a->menu(), where + QStringLiteral(" > ") + dazaRorirUtil::WithoutMnemonic(text), faults);
    }
}

QStringList MenuKeyFaults(QWidget* w, const QString& name) {
    QStringList faults;
    for (QMenuBar* bar : w->findChildren<QMenuBar*>()) KeyFaults(bar, name, faults);
    return faults;
}

// The window system activates a window it shows; the wait is for the
// application's own active window.
bool Activate(QWidget* w) {
    const auto active = [w] { return QApplication::activeWindow() == w; };
    if (QTest::qWaitFor(active, 500)) return true;
    w->activateWindow();
    return QTest::qWaitFor(active, 20000);
}

Qt::Key KeyOf(QChar c) {
    c = c.toUpper();
    if (c.isDigit()) return Qt::Key(Qt::Key_0 + c.digitValue());
    return Qt::Key(Qt::Key_A + (c.unicode() - u'A'));
}

QMenu* OpenPopup() {
    QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 5000);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Escape until no menu is open and the bar has let the keyboard go.
void CloseMenus() {
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget())) QTest::keyClick(bar, Qt::Key_Escape);
}

QAction* ItemOfKey(QMenu* menu, QChar key) {
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible() && dazaRorirUtil::MnemonicOf(a->text()) == key) return a;
    return nullptr;
}

// Every command of a bar as the keys that reach it: Alt with its menu's
// key, then the key of each submenu and of the item.
struct KeyedCommand {
    QString keys;
    QString label;
};
void CollectCommands(QWidget* menu, const QString& keys, const QString& label, QList<KeyedCommand>& out) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QString k = keys + dazaRorirUtil::MnemonicOf(a->text());
        const QString l = label + (label.isEmpty() ? QString() : QStringLiteral(" > ")) + dazaRorirUtil::WithoutMnemonic(a->text());
        if (a->menu()) CollectCommands(a->menu(), k, l, out);
        else out << KeyedCommand{k, l};
    }
}

class MenuKeysTest : public ProgramWindowsTest {
protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        // Pages and folders open in the test, not in a browser.
        mApp.mOpenUrl = [this](const QUrl& url) {
            mOpened << url;
            return true;
        };
        // Every question of a command is cancelled: nothing is deleted,
        // saved or quit.
        platform::recordingUiSink().answerer = [](const platform::MessageRequest&) { return 0; };
    }
    void TearDown() override {
        platform::recordingUiSink().answerer = nullptr;
        ProgramWindowsTest::TearDown();
    }
    CodeWindow* ChangedCodeWindow() {
        Menu(palette(), QStringLiteral("FileNew"))();
        auto* code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
        EXPECT_TRUE(code && QTest::qWaitForWindowExposed(code) && Activate(code));
        if (!code) return nullptr;
        code->DataEF->setFocus();
        QTest::keyClicks(code->DataEF, QStringLiteral("OUT 1,0"));
        EXPECT_TRUE(QTest::qWaitFor([code] { return code->isWindowModified(); }, 20000));
        return code;
    }

    // Reaches every enabled command of `window`'s bar by its keys alone and
    // runs it (the windows and dialogs it opens are closed again); gives the
    // names of the items run, and a fault for each that the keys missed.
    QStringList RunEveryCommandByKeys(QWidget* window, QStringList& ran) {
        QStringList faults;
        KV7MenuBar* b = bar(window);
        if (!b) return {QStringLiteral("no menu bar")};
        QList<KeyedCommand> commands;
        CollectCommands(b, QString(), QString(), commands);
        for (const KeyedCommand& c : commands) {
            if (c.keys.contains(QChar())) {
                faults << c.label + QStringLiteral(": no key");
                continue;
            }
            Open(c.label, [&] {
                if (!Activate(window)) return void(faults << c.label + QStringLiteral(": the window is not active"));
                QWidget* target = QApplication::focusWidget();
                if (!target || target->window() != window) target = window;
                QTest::keyClick(target, KeyOf(c.keys.at(0)), Qt::AltModifier);
                QMenu* menu = OpenPopup();
                for (qsizetype i = 1; i < c.keys.size() && menu; ++i) {
                    QAction* item = ItemOfKey(menu, c.keys.at(i));
                    if (!item) break;
                    if (!item->isEnabled()) {  // not a command now
                        CloseMenus();
                        return;
                    }
                    if (item->menu()) {
                        QTest::keyClick(menu, KeyOf(c.keys.at(i)));
                        menu = QTest::qWaitFor([item] { return QApplication::activePopupWidget() == item->menu(); }, 5000)
                                   ? item->menu()
                                   : nullptr;
                        continue;
                    }
                    const QString name = item->property("kv7Entry").toBool() ? QStringLiteral("(entry)") : item->objectName();
                    QSignalSpy chosen(item, &QAction::triggered);
                    QTest::keyClick(menu, KeyOf(c.keys.at(i)));
                    if (chosen.count() == 1) ran << name;
                    else faults << c.label + QStringLiteral(": its key ran it %1 times").arg(chosen.count());
                    return;
                }
                faults << c.label + QStringLiteral(": its keys did not lead to it");
                CloseMenus();
            }, [](QWidget*, const QString&) { return QStringList(); });
            CloseMenus();
        }
        return faults;
    }

    QList<QUrl> mOpened;
};

// The check itself: an item without a key and two items sharing one are found.
TEST(MenuKeyCheck, AnItemWithoutAKeyAndTwoSharingOneAreFound) {
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"));
    file->addAction(QStringLiteral("&Next"));
    file->addSeparator();
    file->addAction(QStringLiteral("Quit"));
    bar.addMenu(QStringLiteral("&Find"));
    QStringList faults;
    KeyFaults(&bar, QStringLiteral("bar"), faults);
    EXPECT_EQ(faults.size(), 3) << Lines(faults);
}

TEST_F(MenuKeysTest, EveryTitleAndItemOfEveryWindowsMenusHasAKeyOfItsOwn) {
    const QStringList faults = OpenEveryWindow(MenuKeyFaults);
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

// Get Controller Value, Terminal, Game Pad, IR Remocon, Command Test, Run,
// Stop, Reset, Delete Program and the Window menu could be reached with the
// mouse only.
TEST_F(MenuKeysTest, EveryCommandOfThePaletteIsReachedThroughItsMenuByItsKeys) {
    QPointer<CodeWindow> changed = ChangedCodeWindow();  // Quit asks about it, and is cancelled
    ASSERT_TRUE(changed);
    QStringList ran;
    const QStringList faults = RunEveryCommandByKeys(palette(), ran);
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
    for (const char* item : {"ControllerMenuADIN", "ControllerTerminal", "ControllerMenuGamePad", "ControllerMenuIRRemocon",
                             "ControllerTest", "ControllerRunProgram", "ControllerStopProgram", "ControllerResetProgram",
                             "ControllerDeleteProgram", "ControllerControllerInfo", "ControllerZeroPointSetting",
                             "WindowShowControllerWindow", "WindowShowSnaplist", "(entry)", "FileNew", "FileOpen",
                             "FilePreferences", "FileQuit", "EditMusic", "CompileGetProgram", "HelpShowCommandList",
                             "KV7BasicManualEnglish", "AboutApplication"})
        EXPECT_TRUE(ran.contains(QString::fromLatin1(item))) << item << " was not run: " << Lines(ran);
    EXPECT_FALSE(mOpened.isEmpty()) << "the help pages opened";
    ASSERT_TRUE(changed && changed->isVisible() && palette()->isVisible()) << "Quit was cancelled at its question";
}

TEST_F(MenuKeysTest, EveryCommandOfACodeWindowIsReachedThroughItsMenuByItsKeys) {
    QPointer<CodeWindow> code = ChangedCodeWindow();
    ASSERT_TRUE(code);
    QStringList ran;
    const QStringList faults = RunEveryCommandByKeys(code, ran);
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
    for (const char* item : {"FileSave", "FileClose", "FilePrint", "EditSelectAll", "EditComment", "EditFind",
                             "EditMenuGotoLine", "TextSizeMenu", "CompileSourceCheck", "CompileMakeObject",
                             "CompileSendObject", "ControllerZeroPointSetting", "ControllerTerminal", "(entry)"})
        EXPECT_TRUE(ran.contains(QString::fromLatin1(item))) << item << " was not run: " << Lines(ran);
    ASSERT_TRUE(code && code->isVisible()) << "Close and Quit were cancelled at their question";
}

// Alt+F, Alt+E and Alt+C typed f, e and c into the program and marked it
// changed: with a key a menu opens, and with any other key nothing is typed,
// in the editor as in a one-line field. F10 opens the bar.
TEST_F(MenuKeysTest, AltWithALetterOpensItsMenuOrNothingAndNeverTypesIntoTheEditor) {
    Menu(palette(), QStringLiteral("FileNew"))();
    auto* code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    ASSERT_TRUE(code && QTest::qWaitForWindowExposed(code) && Activate(code));
    code->DataEF->setFocus();
    KV7MenuBar* b = bar(code);
    const struct {
        char key;
        const char* menu;
    } menus[] = {{'f', "FileMenu"}, {'e', "EditMenu"}, {'c', "CompileMenu"}, {'o', "ControllerMenu"},
                 {'w', "WindowMenu"}, {'h', "HelpMenu"}};
    for (const auto& m : menus) {
        QTest::keyClick(code->DataEF, KeyOf(QLatin1Char(m.key)), Qt::AltModifier);
        EXPECT_EQ(OpenPopup(), b->menuNamed(QString::fromLatin1(m.menu))) << "Alt+" << m.key;
        CloseMenus();
    }
    for (QWidget* field : {static_cast<QWidget*>(code->DataEF), static_cast<QWidget*>(code->SearchBox->lineEdit())}) {
        field->setFocus();
        for (char c = 'a'; c <= 'z'; ++c) {
            if (QByteArray("fecowh").contains(c)) continue;
            QTest::keyClick(field, KeyOf(QLatin1Char(c)), Qt::AltModifier);
            CloseMenus();
        }
        for (char c = '0'; c <= '9'; ++c) QTest::keyClick(field, KeyOf(QLatin1Char(c)), Qt::AltModifier);
    }
    EXPECT_EQ(code->DataEF->toPlainText().toStdString(), "");
    EXPECT_EQ(code->SearchBox->lineEdit()->text().toStdString(), "");
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(code->isWindowModified());

    for (QWidget* w : {static_cast<QWidget*>(code), palette()}) {
        ASSERT_TRUE(Activate(w));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(target, Qt::Key_F10);
        EXPECT_EQ(OpenPopup(), bar(w)->menuNamed(QStringLiteral("FileMenu"))) << w->windowTitle().toStdString();
        CloseMenus();
    }
}

// The palette's buttons took no focus: Tab reaches every one of them, left
// to right, and the one it reaches shows a frame; Space presses it.
TEST_F(MenuKeysTest, TabShowsTheFocusOnThePalettesButtonsAndSpacePressesThem) {
    auto* tw = static_cast<TransmitWindow*>(dazaRorirUtil::gTw);
    QWidget* p = palette();
    ASSERT_TRUE(Activate(p));
    const QList<QWidget*> expected = {tw->NewBtn,     tw->OpenBtn,    tw->ZeroSelBB,  tw->AccPort[0], tw->AccPort[1],
                                      tw->AccPort[2], tw->AccPort[3], tw->AccPort[6], tw->RSCtrBtn,   tw->RemWin,
                                      tw->RCBtn,      tw->AccPort[8], tw->AccPort[7], tw->AccPort[4], tw->AccPort[5]};
    QList<QWidget*> chain;
    QWidget* start = QApplication::focusWidget();
    for (int i = 0; i < 40; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (f && chain.contains(f)) break;
        if (f) chain << f;
        QTest::keyClick(f ? f : p, Qt::Key_Tab);
    }
    ASSERT_EQ(start, tw->NewBtn) << "the palette opens with the keyboard at its first button";
    const qsizetype first = chain.indexOf(tw->NewBtn);
    ASSERT_GE(first, 0);
    const QList<QWidget*> fromNew = chain.mid(first) + chain.mid(0, first);
    EXPECT_EQ(fromNew, expected);
    for (QWidget* button : expected) {
        button->setFocus(Qt::TabFocusReason);
        const QImage focused = button->grab().toImage();
        tw->NewBtn == button ? tw->OpenBtn->setFocus(Qt::TabFocusReason) : tw->NewBtn->setFocus(Qt::TabFocusReason);
        EXPECT_NE(button->grab().toImage(), focused) << button->toolTip().toStdString() << ": no frame where the focus is";
    }
    tw->NewBtn->setFocus(Qt::TabFocusReason);
    QObject* before = dazaRorirUtil::gCodeWinRef.front();
    QTest::keyClick(tw->NewBtn, Qt::Key_Space);
    EXPECT_NE(dazaRorirUtil::gCodeWinRef.front(), before) << "Space on New opened a document";
}

}  // namespace
