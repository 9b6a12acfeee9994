// The settings files a user's home holds when the program starts, as the
// user meets them: a damaged file told in the Log window and kept on disk,
// Preferences > OK then saving sound values with the damaged file beside
// them; a home that cannot be written told once, and the command reference
// opening read-only on the installed database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/core/ControllerPalette.h"
#include "app/core/PreferClass.h"
#include "app/core/SettingsFile.h"
#include "app/program/StartedProgram.h"
#include "app/widgets/LogWindow.h"
#include "app/widgets/MenuBar.h"
#include "cmdref/gui/RbCmdRfcWin.h"
#include "model3d/Robo3DPrefer.h"
#include "model3d/robo3D.h"
#include "platform/Log.h"
#include "platform/TextEncoding.h"
#include "prefswindow/gui/PreferencesWindow.h"
#include "servosetup/KV7ZeroPreferClass.h"
#include "support/FileBytes.h"

namespace {

QByteArray readAll(const QString& path) { return testsupport::FileBytes(path); }
void writeAll(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(testsupport::PutFile(path, bytes)) << path.toStdString(); }


class SettingsAtStart : public StartedProgram {
protected:
    void SetUp() override {
        UseHome(mHome.path());
        robo3D::ForgetModel3DPreferSession();
        LogWindow::install();
        platform::Log::clear();
    }
    void TearDown() override {
        StartedProgram::TearDown();
        platform::Log::setSink(nullptr);
        robo3D::ForgetModel3DPreferSession();
        dazaRorirUtil::ForgetSettingsHome();
    }
    QString settings(const QString& file) const { return mHome.filePath("Tavisk Utilities/" + file); }
    QString logText() const { return LogWindow::instance() ? LogWindow::instance()->logText() : QString(); }

    static QWidget* palette() { return dynamic_cast<QWidget*>(dazaRorirUtil::gTw); }
    // A menu item of the palette's own menu bar, chosen as a user chooses it.
    static void choose(const QString& item) {
        auto* bar = palette()->findChild<KV7MenuBar*>();
        ASSERT_NE(bar, nullptr);
        bar->refresh();
        QAction* a = bar->item(item);
        ASSERT_NE(a, nullptr) << item.toStdString();
        ASSERT_TRUE(a->isEnabled()) << item.toStdString();
        a->trigger();
    }
    // File > Preferences, then OK once the window has set itself up.
    static void preferencesOk(const std::function<void(prefswindow::PreferencesWindow&)>& look = {}) {
        bool pressed = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            prefswindow::PreferencesWindow* w = prefswindow::PreferencesWindow::Current();
            if (!w || !w->isVisible() || !w->InitialSettingFinished() || pressed) return;
            pressed = true;
            if (look) look(*w);
            QTest::mouseClick(w->OkPB, Qt::LeftButton);
        });
        poll.start();
        choose(QStringLiteral("FilePreferences"));
        EXPECT_TRUE(pressed);
        EXPECT_EQ(prefswindow::PreferencesWindow::Current(), nullptr);
    }
};

// Cut in the middle of the zero pose 93 of channel 3: the 9 is no zero
// point. The defaults stand for what the file lost, and OK saves them, not 9.
TEST_F(SettingsAtStart, AZeroPointFileCutInANumberIsToldAndOkSavesNoCutValue) {
    const QString path = settings("KV7Zero/KV7Zero.Pref");
    QByteArray defaults;
    {
        servosetup::KV7ZeroPreferClass firstStart;  // writes the defaults
        defaults = readAll(path);
    }
    const qsizetype pose = servosetup::KV7ZeroPreferClass::PlaceLine(0, 3, 2);
    QStringList lines = QString::fromUtf8(defaults).split('\n').mid(0, pose + 1);
    ASSERT_EQ(lines.last(), "93");
    lines.last() = "9";
    const QByteArray cut = lines.join('\n').toUtf8();
    writeAll(path, cut);

    Start();
    EXPECT_TRUE(logText().contains("The settings file " + path + " is damaged: it ends in the middle of line " +
                                   QString::number(pose + 1) + ", which is not used; the setting \"ZeroPoseX\" lacks"))
        << logText().toStdString();
    EXPECT_EQ(readAll(path), cut) << "the file stays as it is until the settings are saved";

    preferencesOk();
    EXPECT_EQ(readAll(path + ".damaged"), cut);
    EXPECT_EQ(readAll(path), defaults) << "93 and the values after it, as the zero-point window sends them";
    EXPECT_TRUE(logText().contains("the damaged one is kept as " + path + ".damaged"));
}

// Names an earlier release wrote in Shift-JIS read as the names they are,
// and OK writes them back in UTF-8, never as replacement characters.
TEST_F(SettingsAtStart, ShiftJisNamesOfTheRobotFileAreReadAndSavedAsTheNames) {
    const QString path = settings("KV7Robo3D/KV7Robo3D.prf");
    const QString robot = QStringLiteral("標準型"), servo = QStringLiteral("右肩ピッチ");
    robo3D::Init();
    QStringList lines = robo3D::Model3DPreferLines();
    const qsizetype name = lines.indexOf("RoboNnameX") + 1, servoName = lines.indexOf("HasDefaultStandardDataX") + 6;
    QList<QByteArray> bytes;
    for (const QString& l : lines) bytes << l.toUtf8();
    bytes[name] = platform::TextEncoding::toShiftJis(robot).bytes;
    bytes[servoName] = platform::TextEncoding::toShiftJis(servo).bytes;
    const QByteArray old = bytes.join('\n') + '\n';
    writeAll(path, old);

    Start();
    EXPECT_TRUE(logText().contains("The settings file " + path + " is damaged: lines " + QString::number(name + 1) +
                                   " and " + QString::number(servoName + 1) + " not in UTF-8 and read as Shift-JIS"))
        << logText().toStdString();
    EXPECT_EQ(readAll(path), old);

    preferencesOk([&](prefswindow::PreferencesWindow& w) {
        QStringList shown;
        for (int i = 0; i < w.RoboPM->count(); ++i) shown << w.RoboPM->itemText(i);
        EXPECT_TRUE(shown.contains(robot)) << shown.join('|').toStdString();
    });
    EXPECT_EQ(readAll(path + ".damaged"), old);
    const QByteArray saved = readAll(path);
    EXPECT_TRUE(saved.contains("RoboNnameX\n" + robot.toUtf8() + "\n")) << saved.left(400).toStdString();
    EXPECT_TRUE(saved.contains("\n" + servo.toUtf8() + "\n"));
    EXPECT_FALSE(saved.contains("\xEF\xBF\xBD"));
}

// Too large to be a settings file: told, the defaults used, and OK does not
// put the defaults in its place without a trace.
TEST_F(SettingsAtStart, AnOversizedSettingsFileIsToldAndKeptWhenOkSavesTheDefaults) {
    const QString path = settings("KV7Basic/KV7Basic.Pref");
    writeAll(path, "TextKeywords\n1\n2\n3\n");
    constexpr qint64 size = 17 * 1024 * 1024;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(size));
    }
    Start();
    EXPECT_TRUE(logText().contains("The file \"" + path +
                                   "\" could not be read: at 17 MB it is larger than the largest settings file (16 "
                                   "MB). The default settings are used; the file is kept."))
        << logText().toStdString();
    EXPECT_EQ(QFileInfo(path).size(), size);
    EXPECT_EQ(dazaRorirUtil::Pref().mTextKeywords, dazaRorirUtil::MakeColor(0, 0, 255));

    preferencesOk();
    EXPECT_EQ(QFileInfo(path + ".damaged").size(), size);
    EXPECT_TRUE(readAll(path + ".damaged").startsWith("TextKeywords\n1\n2\n3\n"));
    EXPECT_TRUE(readAll(path).startsWith("TextBlack\n0\n0\n0\nTextComments\n128\n"));
    EXPECT_TRUE(logText().contains("the damaged one is kept as " + path + ".damaged"));
}

// A home the user may not write (here: under a regular file, which holds for
// root too): one line says so at start-up, and Help > Show Command List
// opens the reference on the installed database, read-only.
TEST_F(SettingsAtStart, WithoutAWritableHomeTheCommandListOpensReadOnly) {
    writeAll(mHome.filePath("file"), "x");
    const QString home = mHome.filePath("file/home");
    UseHome(home);
    Start();
    const QStringList told = logText().split('\r', Qt::SkipEmptyParts);
    ASSERT_EQ(told.size(), 1) << logText().toStdString();
    EXPECT_TRUE(told[0].startsWith("No setting can be kept: the settings folder " + home +
                                   "/Tavisk Utilities cannot be written"))
        << told[0].toStdString();

    choose(QStringLiteral("HelpShowCommandList"));
    ASSERT_TRUE(RbCmdRfcWin::isOpen());
    RbCmdRfcWin* w = RbCmdRfcWin::instance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty())
        << platform::recordingUiSink().messages.value(0).message.toStdString();
    ASSERT_GT(w->CommandLB->topLevelItemCount(), 0) << "the installed commands";
    const QRect row = w->CommandLB->visualItemRect(w->CommandLB->topLevelItem(1));
    QTest::mouseClick(w->CommandLB->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(w->CmdEF->toPlainText().size() > 0);
    for (QPushButton* b : {w->NewCmd, w->EditCmd, w->DeleteCmd, w->SaveCmd}) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(w->ReadOnlyST->isVisible());
    EXPECT_EQ(w->ReadOnlyST->text(), "Read only: the installed command database is shown; it cannot be copied to " +
                                         home + "/Tavisk Utilities/KV7/Explanations (the folder cannot be made).")
        << w->ReadOnlyST->text().toStdString();
    EXPECT_GE(w->ReadOnlyST->height(), w->ReadOnlyST->heightForWidth(w->ReadOnlyST->width())) << "read whole";
    EXPECT_EQ(logText().split('\r', Qt::SkipEmptyParts).size(), 1) << "said once";
    w->close();
}

}  // namespace
