#pragma once
// A preferences window over fresh settings, with the program's parts wired
// as at start-up (the palette's and code windows' refreshes, the EEPROM link).
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

#include "app/program/App.h"
#include "app/program/ProgramParts.h"
#include "prefswindow/PrefsTestHome.h"
#include "prefswindow/gui/PreferencesWindow.h"

namespace prefstest {

class PrefsWindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        app = new App;
        InstallProgramParts(*app);
    }
    void SetUp() override { home.SetUp(); }
    void TearDown() override {
        win.reset();
        home.TearDown();
    }
    // A fresh window shown (not modal); with `ready` past its set-up tick.
    prefswindow::PreferencesWindow& open(bool ready = false) {
        win = std::make_unique<prefswindow::PreferencesWindow>();
        win->Prepare();
        win->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(win.get()));
        if (ready) {
            EXPECT_TRUE(this->ready());
        }
        return *win;
    }
    bool ready() {
        return QTest::qWaitFor([&] { return win->InitialSettingFinished(); }, 20000);
    }

    static inline App* app = nullptr;
    PrefsTestHome home;
    std::unique_ptr<prefswindow::PreferencesWindow> win;
};

}  // namespace prefstest
