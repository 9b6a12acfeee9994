#pragma once
// The whole program started in a scratch home for the tests of how its parts
// are joined: the disclaimer confirmed, new documents through File > New,
// and every window deleted afterwards without a save question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/core/WindowRegistry.h"
#include "app/program/App.h"
#include "app/program/DiplomaticWindow.h"
#include "app/program/ProgramParts.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

class StartedProgram : public ::testing::Test {
protected:
    void SetUp() override {
        UseHome(mHome.path());
        Start();
    }
    // Every folder of the user's in `home`.
    static void UseHome(const QString& home) {
        using platform::SpecialFolders;
        for (auto kind : {SpecialFolders::Preferences, SpecialFolders::Documents, SpecialFolders::Pictures})
            SpecialFolders::setOverride(kind, home);
        platform::recordingUiSink().reset();
    }
    // The program's start-up, the disclaimer agreed to.
    void Start() {
        InstallProgramParts(mApp);
        mApp.mBeforeDisclaimer = [](DiplomaticWindow& d) {
            QTimer::singleShot(0, &d, [&d] { d.PushButton1->click(); });
        };
        ASSERT_EQ(mApp.Event_Open(), -1);
    }
    void TearDown() override {
        platform::recordingUiSink().answers = QList<int>(8, 2);  // Don't Save
        // The code windows first: their documents hold the build's progress
        // windows and let them go only when they themselves go.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<CodeWindow*>(w)) windows << w;
        for (const auto& w : windows) delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows.clear();
        for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
        for (const auto& w : windows)
            if (w && !w->parentWidget()) delete w.data();
        platform::SpecialFolders::clearOverrides();
    }
    CodeWindow* NewWindow() {
        EXPECT_TRUE(mApp.menuAction(QStringLiteral("FileNew"), -1));
        auto* w = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
        EXPECT_NE(w, nullptr);
        return w;
    }

    QTemporaryDir mHome;
    App mApp;
};
