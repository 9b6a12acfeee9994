// The Edit menu over the text fields of the tool windows: with a part of a
// field's text selected, Copy and Select All on the window's own menu bar
// are enabled and act on that field, as the user chooses them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "app/windows/ProgramWindows.h"
#include "bodysettings/gui/PositionWindow.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "link/gui/TransmitWindow.h"
#include "support/EditMenuCheck.h"
#include "terminal/gui/TerminalWindow.h"

using namespace programwindows;
using editmenucheck::EditMenuFaults;

namespace {

class EditMenuTest : public ProgramWindowsTest {
protected:
    static QStringList NoLook(QWidget*, const QString&) { return {}; }
};

TEST_F(EditMenuTest, CopyAndSelectAllActOnTheFocusedFieldOfEveryToolWindow) {
    QWidget* p = palette();
    ASSERT_NE(p, nullptr);
    QStringList faults = Open(QStringLiteral("Command reference"), Menu(p, QStringLiteral("HelpShowCommandList")), EditMenuFaults);

    faults += Open(QStringLiteral("Music editor"), Menu(p, QStringLiteral("EditMusic")), EditMenuFaults);
    faults += Open(QStringLiteral("Command test"), Menu(p, QStringLiteral("ControllerTest")), EditMenuFaults);
    faults += Open(QStringLiteral("Terminal"), Menu(p, QStringLiteral("ControllerTerminal")), EditMenuFaults, true);
    terminal::TerminalWindow* term = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<terminal::TerminalWindow*>(w); t && t->isVisible()) term = t;
    ASSERT_NE(term, nullptr);
    faults += Open(QStringLiteral("Number converter"), Click(term->CalcUtilBB), EditMenuFaults);
    faults += Open(QStringLiteral("BlueSMiRF panel"), Click(term->SMiRfUtilBB), EditMenuFaults);
    faults += Open(QStringLiteral("RBT-001 terminal"), Click(term->RbtUtilBB), EditMenuFaults);
    term->close();

    faults += Open(QStringLiteral("Code window"), Menu(p, QStringLiteral("FileNew")), NoLook, true);
    auto* code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    ASSERT_NE(code, nullptr);
    faults += Open(QStringLiteral("Find"), Click(code->FindCnv), EditMenuFaults);
    ASSERT_NE(code->RobotPane, nullptr);
    faults += Open(QStringLiteral("Body settings"), Click(code->RobotPane->BodyPosBtn), [](QWidget* w, const QString& name) {
        // The fields hold the model's pose once the window's first reading has
        // come, 100 ms after it is shown; a user selects text after that.
        if (auto* pw = qobject_cast<bodysettings::PositionWindow*>(w); pw && pw->RoboCheckTimer.isActive()) {
            QSignalSpy read(&pw->RoboCheckTimer, &QTimer::timeout);
            EXPECT_TRUE(read.wait(20000));
        }
        return EditMenuFaults(w, name);
    });
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

}  // namespace
