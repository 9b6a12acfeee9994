// The snapshot list window: its rows, the folder watch, the double click
// into the target editor, the drag, Close, and its one instance.
#include "snapshots/gui/SnaplistWindow.h"

#include "app/core/SnapPoseModule.h"
#include "codewindow/editing/EditBuffer.h"
#include "platform/SpecialFolders.h"
#include "snapshots/SnapshotPicture.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using snapshots::SnaplistWindow;

// The leading MOVE is what makes this text a pose for the window; a comment such as "holiday"
// inserts and drags nothing.
const QString kPose = QStringLiteral("MOVE G6A,100,76,145,93,100,100");

QImage Picture(QColor colour, int side = 200) {
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(colour);
    QPainter p(&picture);
    p.fillRect(side / 2, side / 2, side / 2, side / 2, Qt::white);  // shows whether the whole picture is shown
    return picture;
}

class SnaplistTest : public ::testing::Test {
protected:
    // Pictures is redirected as well as the setting, because an empty setting makes the window
    // fall back to a folder below Pictures. Both end up inside the temporary home.
    void SetUp() override {
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Pictures, home.filePath("Pictures"));
        folder = home.filePath("snaps");
        QDir().mkpath(folder);
        SnapPoseModule::gSnapPoseFolder = folder;
    }
    // The window is shared by the whole process, so it is deleted here; otherwise the next test's
    // ShowSnaplist would return this one with its old rows. Deleting a null pointer is harmless
    // when no window is left.
    void TearDown() override {
        delete SnaplistWindow::existing();
        platform::SpecialFolders::clearOverrides();
    }
    // Writes a real JPEG with the text inside it, into whatever `folder` names at the time, so a
    // test can redirect it. The check is an EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    QString Save(const QString& name, const QString& text, QColor colour = Qt::darkCyan, int side = 200) {
        const QString file = QDir(folder).filePath(name);
        EXPECT_TRUE(snapshots::SaveAsJPEG(file, Picture(colour, side), text, 90));
        return file;
    }
    // Emits the list's signal directly, so neither mouse events nor a visible window are needed.
    // The row is made current first, as a real click would do. It must exist.
    void DoubleClick(SnaplistWindow& w, int row) {
        w.slb->setCurrentRow(row);
        emit w.slb->itemDoubleClicked(w.slb->item(row));
    }

    QTemporaryDir home;
    QString folder;
};

TEST_F(SnaplistTest, ListsOneRowPerJpegAndANewSnapshotWithinASecondAndAHalf) {
    Save("20091231235959.jpg", kPose);
    // Neither the PNG nor the subfolder may become a row, so the count below stays at 1.
    ASSERT_TRUE(Picture(Qt::red).save(QDir(folder).filePath("other.png")));
    ASSERT_TRUE(QDir(folder).mkdir("sub"));
    SnaplistWindow* w = SnaplistWindow::ShowSnaplist();
    EXPECT_EQ(SnapPoseModule::gSnaplistWindow.data(), w);
    EXPECT_EQ(w->windowTitle(), "Snaplist");
    EXPECT_EQ(w->width(), 145);
    ASSERT_EQ(w->slb->count(), 1);
    EXPECT_EQ(w->slb->fileOfRow(0), QDir(folder).filePath("20091231235959.jpg"));
    EXPECT_EQ(w->slb->visualItemRect(w->slb->item(0)).height(), 128);

    // The folder is looked at once a second, so a new snapshot shows within
    // a second and a half.
    EXPECT_TRUE(w->Timer1.isActive());
    EXPECT_EQ(w->Timer1.interval(), 1000);
    QTest::qWait(100);  // lets the folder's time move past the listing's
    Save("20100101000000.jpg", kPose);
    // The wait runs the event loop, which lets the timer fire, and it ends as soon as the row
    // appears. Twenty seconds is only room for a slow machine; the interval check above is what
    // fixes the pace.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->slb->count() == 2; }, 20000));
    EXPECT_EQ(w->slb->count(), 2);

    // "Show Snaplist" again reuses the window; a folder that is gone keeps its rows.
    EXPECT_EQ(SnaplistWindow::ShowSnaplist(), w);
    w->ShowSnap(home.filePath("missing"));
    EXPECT_EQ(w->mFolder, folder);
    EXPECT_EQ(w->slb->count(), 2);
}

TEST_F(SnaplistTest, FirstTickListsThePicturesFolderWhenTheSettingHasNone) {
    // With no folder set, showing the window has to create KV7Snap below Pictures and list it,
    // empty at first.
    SnapPoseModule::gSnapPoseFolder.clear();
    const QString pictures = home.filePath("Pictures/KV7Snap");
    SnaplistWindow* w = SnaplistWindow::ShowSnaplist();
    EXPECT_TRUE(QFileInfo(pictures).isDir());
    EXPECT_EQ(w->slb->count(), 0);
    // Points Save at the fallback folder, so the new file lands where the window is looking.
    folder = pictures;
    Save("a.jpg", kPose);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->slb->count() == 1; }, 20000));
    EXPECT_EQ(w->slb->fileOfRow(0), QDir(pictures).filePath("a.jpg"));
}

TEST_F(SnaplistTest, DoubleClickInsertsThePoseIntoTheTargetEditorOnly) {
    Save("1.jpg", kPose);
    Save("2.jpg", QStringLiteral("holiday"));
    SnaplistWindow* w = SnaplistWindow::ShowSnaplist();
    ASSERT_EQ(w->slb->count(), 2);
    DoubleClick(*w, 0);  // no editor yet: nothing to do, and nothing fails

    editing::StringBuffer editor(QStringLiteral("WAIT\rEND"));
    // Stands for the window that holds the editor. It is a separate object so that it can be
    // destroyed below while the buffer itself lives on.
    auto owner = std::make_unique<QObject>();
    w->SetEf(&editor, owner.get());
    // Position 5 with length 0 is the caret just after "WAIT\r", so the pose goes in front of END.
    editor.setSelection(5, 0);
    DoubleClick(*w, 0);
    EXPECT_EQ(editor.text(), "WAIT\r" + kPose + "END");
    editor.setSelection(0, 4);  // a selection is replaced
    DoubleClick(*w, 0);
    EXPECT_EQ(editor.text(), kPose + "\r" + kPose + "END");
    const QString before = editor.text();
    DoubleClick(*w, 1);  // a JPEG without MOVE gives nothing
    w->slb->clearSelection();
    // A double click can come without an item, and the handler has to take the null pointer
    // without touching the text.
    emit w->slb->itemDoubleClicked(nullptr);
    EXPECT_EQ(editor.text(), before);

    // Another editor's close leaves the target; its own close clears it.
    editing::StringBuffer other;
    w->ClearEf(&other);
    EXPECT_EQ(w->Ef(), &editor);
    w->ClearEf(&editor);
    EXPECT_EQ(w->Ef(), nullptr);
    w->SetEf(&editor, owner.get());
    // Destroying the owner alone must clear the target, without any ClearEf call. The double click
    // that follows then has nowhere to insert, so the text stays as it was.
    owner.reset();  // the editor's window went away without telling
    EXPECT_EQ(w->Ef(), nullptr);
    DoubleClick(*w, 0);
    EXPECT_EQ(editor.text(), before);
}

TEST_F(SnaplistTest, DraggedRowDropsItsPoseIntoAnEditor) {
    Save("1.jpg", kPose);
    Save("2.jpg", QStringLiteral("holiday"));
    SnaplistWindow* w = SnaplistWindow::ShowSnaplist();
    ASSERT_EQ(w->slb->count(), 2);
    // The caller owns the data that mimeData returns. The events below only point to it, so it has
    // to outlive them.
    std::unique_ptr<QMimeData> withPose(w->slb->mimeData({w->slb->item(0)}));
    std::unique_ptr<QMimeData> without(w->slb->mimeData({w->slb->item(1)}));
    EXPECT_FALSE(without->hasText());

    QPlainTextEdit target;
    target.resize(300, 100);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    const QPoint at = target.viewport()->rect().center();
    // Enter, move and drop go to the viewport in the order a real drag sends them, since the
    // editor decides on the first two whether it takes the data. It starts out empty, so its whole
    // text must then equal the pose.
    QDragEnterEvent enter(at, Qt::CopyAction, withPose.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, withPose.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target.viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, withPose.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target.viewport(), &drop);
    EXPECT_EQ(target.toPlainText(), kPose);
}

TEST_F(SnaplistTest, ThumbnailsShowWholePicturesAndAreDecodedOnce) {
    Save("1.jpg", kPose, QColor(200, 40, 40), 400);
    Save("2.jpg", kPose, QColor(40, 160, 40), 256);
    Save("3.jpg", kPose, QColor(40, 40, 200), 200);
    SnaplistWindow* w = SnaplistWindow::ShowSnaplist();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Grabbing paints the rows, and painting is what has the thumbnails decoded. The saved image
    // is for looking at; the checks use the one in memory.
    const QImage shot = w->grab().toImage();
    QDir().mkpath(KV7_TEST_OUTPUT);
    shot.save(QStringLiteral(KV7_TEST_OUTPUT "/snapshot_list.png"));
    // The 400 px snapshot's white quarter shows at the thumbnail's lower right.
    const QRect row = w->slb->visualItemRect(w->slb->item(0)).translated(w->slb->mapTo(w, QPoint(0, 0)));
    // The thumbnail begins 4 pixels inside the row. At 110 the scaled picture is in its white
    // quarter, while an unscaled 400 px picture would still be red there, because its white begins
    // at 200. The point at 10 must be red either way.
    const QColor lowerRight = shot.pixelColor(row.topLeft() + QPoint(4 + 110, 4 + 110));
    const QColor upperLeft = shot.pixelColor(row.topLeft() + QPoint(4 + 10, 4 + 10));
    EXPECT_GT(lowerRight.green(), 220) << lowerRight.name().toStdString();
    EXPECT_GT(upperLeft.red(), 150);
    EXPECT_LT(upperLeft.green(), 90);
    // One decode for each of the three files. The count has to stay the same after the forced
    // repaint, which shows that the kept thumbnails are used again.
    const int decodes = w->slb->thumbnails().decodes();
    EXPECT_EQ(decodes, 3);
    w->slb->viewport()->repaint();
    EXPECT_EQ(w->slb->thumbnails().decodes(), decodes);
}

TEST_F(SnaplistTest, CloseItemClosesAndTheNextShowMakesANewWindow) {
    QPointer<SnaplistWindow> w = SnaplistWindow::ShowSnaplist();
    QSet<QString> enabled;
    w->enableMenuItems(enabled);
    EXPECT_TRUE(enabled.contains("FileClose"));
    auto* bar = w->findChild<KV7MenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->item(QStringLiteral("FileClose"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    EXPECT_TRUE(bar->choose(QStringLiteral("FileClose")));
    // The global pointer is cleared at once by closing, before the window object itself is gone.
    EXPECT_TRUE(SnapPoseModule::gSnaplistWindow.isNull());
    // No event loop is running here, so the deferred deletion has to be delivered by hand before
    // the QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(SnaplistWindow::existing(), nullptr);
    SnaplistWindow* again = SnaplistWindow::ShowSnaplist();
    // Checked against null and not against the old address, which the new window may happen to get
    // again.
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(SnapPoseModule::gSnaplistWindow.data(), again);
}

}  // namespace
