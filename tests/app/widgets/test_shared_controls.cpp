// The controls and choosers that every tool window shares.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "app/widgets/QtChoosers.h"
#include "platform/SpecialFolders.h"
#include "app/widgets/ShapeControl.h"
#include "app/widgets/UpDownArrows.h"

namespace {

TEST(UpDownArrows, ClicksSignalWithoutTakingTheFieldsFocus) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* arrows = new UpDownArrows(&window);
    arrows->move(120, 0);
    window.show();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy up(arrows, &UpDownArrows::Up);
    QSignalSpy down(arrows, &UpDownArrows::Down);
    QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
    QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
    QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(down.count(), 2);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(arrows->upButton()->focusPolicy(), Qt::NoFocus);
    arrows->setEnabled(false);
    QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
    EXPECT_EQ(up.count(), 1) << "a disabled control sends nothing";
}

TEST(ShapeControl, DrawsFillAndBothBorderHalvesAndReportsThePointer) {
    ShapeControl shape(ShapeControl::Rectangle);
    shape.resize(40, 20);
    shape.setFillColor(QColor(0x1E, 0x4B, 0xBE));
    shape.setBorderWidth(3);
    shape.setTopLeftBorderColor(QColor(0x4C, 0x4C, 0x4C));
    shape.setBottomRightBorderColor(QColor(0xB3, 0xB3, 0xB3));
    const QImage image = shape.grab().toImage();
    EXPECT_EQ(image.pixelColor(20, 10), QColor(0x1E, 0x4B, 0xBE));
    EXPECT_EQ(image.pixelColor(1, 10), QColor(0x4C, 0x4C, 0x4C)) << "left edge";
    EXPECT_EQ(image.pixelColor(20, 1), QColor(0x4C, 0x4C, 0x4C)) << "top edge";
    EXPECT_EQ(image.pixelColor(38, 10), QColor(0xB3, 0xB3, 0xB3)) << "right edge";
    EXPECT_EQ(image.pixelColor(20, 18), QColor(0xB3, 0xB3, 0xB3)) << "bottom edge";

    ShapeControl oval(ShapeControl::Oval);
    oval.resize(30, 30);
    oval.setFillColor(Qt::red);
    const QImage ovalImage = oval.grab().toImage();
    EXPECT_EQ(ovalImage.pixelColor(15, 15), QColor(Qt::red));
    EXPECT_NE(ovalImage.pixelColor(0, 0), QColor(Qt::red)) << "the corner lies outside the oval";

    QSignalSpy pressed(&shape, &ShapeControl::MouseDown);
    QTest::mouseClick(&shape, Qt::LeftButton, Qt::AltModifier, QPoint(5, 6));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toPoint(), QPoint(5, 6));
    EXPECT_EQ(pressed.at(0).at(2).value<Qt::KeyboardModifiers>(), Qt::AltModifier);
}

TEST(Choosers, FilterTextListsEachKindWithItsPatterns) {
    EXPECT_EQ(QtChoosers::filterText({{QStringLiteral("Pictures"), {QStringLiteral("*.png"), QStringLiteral("*.jpg")}},
                                      {QStringLiteral("Any"), {QStringLiteral("*")}}}),
              QStringLiteral("Pictures (*.png *.jpg);;Any (*)"));
}

// The open and save dialogs started in the process's working directory,
// wherever the user had chosen a file before.
TEST(Choosers, TheDialogsStartInTheSourcesFolderThenWhereTheUserChoseLast) {
    using platform::SpecialFolders;
    QTemporaryDir docs, elsewhere, work;
    SpecialFolders::setOverride(SpecialFolders::Documents, docs.path());
    platform::ForgetChosenFolder();
    const QString sources = QDir(docs.path()).filePath(QStringLiteral("Robocode"));
    ASSERT_TRUE(QDir().mkpath(sources));
    const QString walk = QDir(elsewhere.path()).filePath(QStringLiteral("walk.bas"));
    {
        QFile f(walk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    // Each dialog, as it shows: the folder it starts in; then the file the
    // user picks in it, or Cancel.
    QStringList starts;
    QString pick;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        starts << d->directory().absolutePath();
        if (pick.isEmpty()) {
            d->reject();
            return;
        }
        // Typed into the name field: selectFile() leaves a field that has the
        // focus as it is, and the dialog takes the focus only some time
        // after it shows, so an accept that came after it found the field
        // empty, took the folder for the choice and stayed open.
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(pick);
        static_cast<QDialog*>(d)->accept();  // the dialog's own check of the file
    });
    look.start();
    QtChoosers choosers;
    const QList<platform::FileFilter> bas{{QStringLiteral("dazarorir"), {QStringLiteral("*.bas")}}};
    EXPECT_EQ(choosers.saveFile(QStringLiteral("Save"), QStringLiteral("Untitled01.bas"), bas), QString());
    pick = walk;
    EXPECT_EQ(choosers.openFile(QStringLiteral("Open"), QString(), bas), walk);
    pick.clear();
    EXPECT_EQ(choosers.openFile(QStringLiteral("Open"), QString(), bas), QString());
    EXPECT_EQ(choosers.saveFile(QStringLiteral("Save"), QStringLiteral("Untitled02.bas"), bas), QString());
    EXPECT_EQ(starts, (QStringList{sources, sources, elsewhere.path(), elsewhere.path()}));
    QDir::setCurrent(cwd);
    platform::ForgetChosenFolder();
    SpecialFolders::clearOverrides();
}

}  // namespace
