// The robot frame of a real code window under a display: the model drawn
// in the view with the button row, drawing only on change, the pose menu,
// the floor hidden, the snapshot picture, the robot-type menu and the hooks
// of other tools' windows.
#include "model3d/model/ModelTestSupport.h"

#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/StatusLine.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/robotview/gui/RobotViewHooks.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "platform/Log.h"
#include "player/gui/LCDWindow.h"
#include "platform/UiSink.h"
#include "scene/Picking.h"
#include "scene/gl/SceneView.h"
#include "ViewPointer.h"

#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using robotview::RobotViewHooks;
using robotview::RobotViewPane;
using viewpointer::Hover;
using viewpointer::PixelOfJoint;

namespace {

// The pictures are for looking at by eye. The result of saving is not checked, so an unwritable
// folder doesn't fail a test.
void Save(const QImage& img, const QString& name) {
    QDir().mkpath(KV7_TEST_OUTPUT);
    img.save(QStringLiteral(KV7_TEST_OUTPUT "/") + name);
}

// Pixels of the picture that are neither the sky colour nor near white.
int ModelPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Adds up how far the three channels lie from C8C8FF. A pixel D8C8FF is 16 away and
            // counts as sky; a mid grey 808080 is 72 + 72 + 127 = 271 away and counts as model.
            if (qAbs(qRed(p) - 0xC8) + qAbs(qGreen(p) - 0xC8) + qAbs(qBlue(p) - 0xFF) > 40) ++n;
        }
    return n;
}

// Each test gets a real window that has already drawn its model once. The tests move the caret,
// press buttons or send events, let the event loop run, and then compare joints, widgets and the
// number of frames drawn.
class RobotPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        modeltest::ResetConfiguration();
        robo3D::gDefaultRoboType = 0;
        platform::recordingUiSink().reset();
        // Hooks and services are single objects shared by the process. Fresh ones keep callbacks
        // set by one test out of the next.
        RobotViewHooks::instance() = RobotViewHooks{};
        CodeWindowServices::instance() = CodeWindowServices{};
        window = new CodeWindow;
        ASSERT_TRUE(window->OpenRoboDoc());
        pane = window->RobotPane;
        ASSERT_NE(pane, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Waiting for the first frame lets tests that count frames begin with a view that has been
        // drawn.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Frames() > 0; }, 20000)) << "the view draws the model";
    }
    void TearDown() override {
        // Several tests edit the text, so the question about saving must be answered before the
        // window closes.
        platform::recordingUiSink().answers = {2};  // Don't Save
        window->close();
        QApplication::processEvents();
        // The callbacks set by tests refer to their local variables, which are gone once the test
        // has ended.
        RobotViewHooks::instance() = RobotViewHooks{};
    }
    // Lines and columns count from zero.
    void Caret(int line, int column = 0) {
        window->DataEF->setSelection(window->DataEF->lineStart(line) + column, 0);
        // The caret starts the pose timer; the model is posed when it fires.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->PoseTimer.isActive(); }, 20000));
    }
    // A top-level resize reaches the window through the display server.
    void Resize(const QSize& size) {
        window->resize(size);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }, 20000)) << size.width() << "x" << size.height();
    }
    int Frames() const { return pane->RoboSpace()->framesDrawn(); }
    double Joint(int c) const { return pane->logic().mRobo->mMotor[size_t(c)]->GetAngle(); }

    CodeWindow* window = nullptr;
    RobotViewPane* pane = nullptr;
};

TEST_F(RobotPaneTest, ModelAndButtonsInTheRobotFrame) {
    EXPECT_EQ(window->centralWidget()->size(), QSize(780, 640));
    EXPECT_EQ(pane->parentWidget(), window->SpaceFrame);
    EXPECT_EQ(pane->FootGroundingBB->text(), "R");
    EXPECT_EQ(pane->FootGroundingBB->toolTip(), "Right foot grounding...");
    for (QWidget* w : std::initializer_list<QWidget*>{pane->FootGroundingBB, pane->GndCnv, pane->ViewSettingBB,
                                                      pane->PoseBB, pane->GndCnv1, pane->SavePoseCB, pane->BodyPosBtn,
                                                      pane->ZeroSelBB})
        EXPECT_TRUE(w->isVisible()) << w->toolTip().toStdString();
    // Beside the zero-point button, also after the window grew.
    Resize({900, 700});
    EXPECT_EQ(pane->ZeroSelBB->pos(), window->ZeroBtn->pos() + QPoint(33, 20));
    // The window's height includes the menu bar, so its height is added to keep the area below it
    // at 640.
    Resize({780, 640 + window->menuBar()->height()});
    const QImage shot = window->grab().toImage();
    Save(shot, "robotview-codewindow-780x640.png");
    // Takes the frame alone, so that the pixels of the editor and other panels don't count as the
    // robot.
    const QImage frame = window->SpaceFrame->grab().toImage();
    EXPECT_GT(ModelPixels(frame), 2000) << "the robot is drawn in the view";
}

// Every button of the row under the view shows whole inside the robot frame
// at the window's default size.
TEST_F(RobotPaneTest, TheBodySettingsButtonIsNotClippedByTheRobotFrame) {
    QFrame* frame = window->SpaceFrame;
    const auto expectRowInside = [&](const char* when) {
        for (QWidget* w : std::initializer_list<QWidget*>{pane->FootGroundingBB, pane->GndCnv, pane->ViewSettingBB,
                                                          pane->PoseBB, pane->GndCnv1, pane->SavePoseCB,
                                                          pane->BodyPosBtn}) {
            // The button's position is mapped into the frame's coordinates before comparing, and
            // contentsRect leaves out the frame's border, so a button lying under the border
            // counts as clipped.
            const QRect at(w->mapTo(frame, QPoint(0, 0)), w->size());
            EXPECT_TRUE(frame->contentsRect().contains(at))
                << when << ": " << w->toolTip().toStdString() << " at " << at.x() << "," << at.width()
                << " in a frame " << frame->contentsRect().width() << " wide";
        }
    };
    expectRowInside("default size");
    Save(frame->grab().toImage(), "robotview-row-default.png");
    // Grown with the window, the frame keeps its width and so its row.
    Resize({1000, 800});
    expectRowInside("a larger window");
}

TEST_F(RobotPaneTest, ThePlaySettingsButtonsHelpTagIsTheSimulationPanelsTitle) {
    EXPECT_EQ(window->PlaySetCV->toolTip(), "Simulation Default Value");
}

TEST_F(RobotPaneTest, DrawsOnlyOnChange) {
    QStringList lines;
    for (int i = 0; i < 20; ++i) lines << QStringLiteral("DELAY %1").arg(i);
    lines << QStringLiteral("MOVE G6A,100,76,145,93,100,100");
    window->SetEditorText(lines.join(QLatin1Char('\r')));
    // Drawing caused by setting the text has to be over before the starting count is read.
    QTest::qWait(100);
    int before = Frames();
    QTest::qWait(1000);
    EXPECT_EQ(Frames(), before) << "an idle second draws nothing";
    for (int line = 0; line < 20; ++line) Caret(line);
    QTest::qWait(50);
    EXPECT_EQ(Frames(), before) << "lines without MOVE or directive draw nothing";
    Caret(20);
    for (int column = 1; column < 20; ++column) Caret(20, column);
    QTest::qWait(50);
    // Twenty caret positions on the same line describe one pose, so they may cost one frame at
    // most. The joint check after it shows that the pose did arrive.
    EXPECT_LE(Frames(), before + 1);
    EXPECT_DOUBLE_EQ(Joint(1), 76);
}

TEST_F(RobotPaneTest, PoseMenuOpenAndFloorHidden) {
    QImage menuShot;
    QStringList items;
    // showMenu doesn't return until the menu is closed, so the look at its entries, the screenshot
    // and the closing must be scheduled before it is called.
    QTimer::singleShot(300, [&] {
        auto* menu = pane->PoseBB->menu();
        for (QAction* a : menu->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        menuShot = window->screen()->grabWindow(0).toImage();
        menu->close();
    });
    pane->PoseBB->showMenu();
    Save(menuShot, "robotview-pose-menu.png");
    EXPECT_EQ(items, QStringList({"Standard Pose", "Base Position", "-", "Left > Right", "G6A > G6D", "G6B > G6C",
                                  "Right > Left", "G6D > G6A", "G6C > G6B"}));

    // This count is the baseline. The picture taken after hiding the floor must have fewer model
    // pixels but still more than 500, so a blank picture can't pass.
    const int withFloor = ModelPixels(pane->DoGetPicture(200, 200));
    pane->logic().ViewSettingBB_Action(robotview::RobotView::kHideFloor);
    QTest::qWait(50);
    Save(window->SpaceFrame->grab().toImage(), "robotview-floor-hidden.png");
    const QImage picture = pane->DoGetPicture(200, 200);
    EXPECT_EQ(picture.size(), QSize(200, 200));
    EXPECT_EQ(picture.format(), QImage::Format_RGB888);
    EXPECT_GT(ModelPixels(picture), 500) << "the model is still drawn";
    EXPECT_LT(ModelPixels(picture), withFloor) << "the floor is gone";
}

// Choosing the third entry must reach four places: the default for new windows, this window, its
// editor and the joints of its model, which take the default pose of type 2.
TEST_F(RobotPaneTest, RobotTypeMenuChoosesTheTypeOfThisWindowAndNewOnes) {
    // The menu blocks while it is open, so the choice is queued first and made from inside the
    // menu's own event loop.
    QTimer::singleShot(200, [&] {
        QMenu* m = pane->ZeroSelBB->menu();
        ASSERT_EQ(m->actions().size(), 4);
        m->actions()[2]->trigger();
        m->close();
    });
    pane->ZeroSelBB->showMenu();
    EXPECT_EQ(robo3D::gDefaultRoboType, 2);
    EXPECT_EQ(window->mRoboType, 2);
    EXPECT_EQ(window->DataEF->roboType(), 2);
    EXPECT_EQ(pane->FootGroundingBB->text(), "R");
    for (int c = 0; c < 24; ++c) EXPECT_DOUBLE_EQ(Joint(c), robo3D::gDefaultPose[2][size_t(c)]) << c;
}

// The first half presses three controls with no hooks set and counts one beep for each. The second
// half sets the hooks, uses the same controls and expects the count to stay at 3.
TEST_F(RobotPaneTest, ToolWindowsThroughHooksAndABeepWithout) {
    auto& beeps = platform::recordingUiSink().beeps;
    for (MyPicBtnClass* b : {pane->BodyPosBtn, pane->SavePoseCB}) emit b->Action();
    // Emitted by hand, as opening the menu would do, before the first entry is looked up.
    pane->ViewSettingBB->menu()->aboutToShow();
    pane->ViewSettingBB->menu()->actions()[0]->trigger();
    EXPECT_EQ(beeps, 3);

    auto& hooks = RobotViewHooks::instance();
    QList<bool> places;
    bool open = false;
    // The pane asks whether the position window exists and passes the answer on as the place
    // argument: true on the first press, when it still has to be placed, and false on the second.
    hooks.positionWindowExists = [&] { return open; };
    hooks.positionWindowDoShow = [&](RobotViewPane& p, bool place) {
        EXPECT_EQ(&p, pane);
        places << place;
        open = true;
    };
    QImage shot;
    QString shotText;
    hooks.exportJPEGImage = [&](const QImage& picture, const QString& text) {
        shot = picture;
        shotText = text;
    };
    // A value other than the usual one shows that the pane's own scale reaches the hook.
    pane->mBckPicScale = 2;
    double bckScale = 0;
    hooks.showBckWin = [&](RobotViewPane&, const QImage&, double scale, double, double) { bckScale = scale; };
    emit pane->BodyPosBtn->Action();
    emit pane->BodyPosBtn->Action();
    EXPECT_EQ(places, QList<bool>({true, false}));
    emit pane->SavePoseCB->Action();
    EXPECT_EQ(shot.size(), QSize(200, 200));
    // The text exported with the picture is the MOVE line of the current pose.
    EXPECT_EQ(shotText, pane->logic().mRobo->GetMOVE(0));
    pane->ViewSettingBB->menu()->actions()[0]->trigger();
    EXPECT_EQ(bckScale, 2);
    EXPECT_EQ(beeps, 3);
}

TEST_F(RobotPaneTest, ButtonsWriteTheMoveLineAndTheDirectiveIntoTheEditor) {
    window->SetEditorText(QStringLiteral("MAIN:"));
    // Offset 5 is the end of "MAIN:". Each button starts a new line after the caret's line, and
    // the directive landing below the MOVE shows that the caret follows the inserted text.
    window->DataEF->setSelection(5, 0);
    emit pane->GndCnv1->Action();
    emit pane->GndCnv->Action();
    EXPECT_EQ(window->EditorText(), "MAIN:\r" + pane->logic().MoveLine() + "\r'<--FOOTGROUNDING RIGHT-->");
}

// A JPEG whose COM segment holds the text, or none when the text is empty.
QByteArray JpegWithComment(const QByteArray& comment) {
    // Any small picture will do, since the comment is what the drop reads.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::gray);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG");
    if (comment.isEmpty()) return jpeg;
    QByteArray com("\xFF\xFE", 2);
    // The segment length counts its own two bytes and is stored high byte first. A comment of 19
    // characters gives 21, written as 00 15.
    const quint16 length = quint16(comment.size() + 2);
    com.append(char(length >> 8)).append(char(length & 0xFF)).append(comment);
    // The segment goes directly behind the two bytes of the start marker, ahead of all other
    // segments.
    return jpeg.left(2) + com + jpeg.mid(2);
}

// A little-endian TIFF of one grey pixel whose PageName tag holds the text.
QByteArray TiffWithPageName(const QByteArray& pageName) {
    // The explicit length 4 keeps the zero byte, which a plain string literal would lose. "II"
    // declares that numbers are stored low byte first, and the star with the zero is the number
    // 42.
    QByteArray t("II*\0", 4);
    auto u16 = [&](quint16 v) { t.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) t.append(char((v >> (8 * i)) & 0xFF)); };
    // The closing zero belongs to the text and is included in its count.
    const QByteArray text = pageName + '\0';
    const quint16 entries = 8;
    // The directory starts at 8 and takes 2 bytes for the count, 12 for each of 8 entries and 4
    // for the next offset, so the text begins at 110. With 19 characters and the zero the pixel
    // lies at 130. A change in the number of entries must be made in entries too, or these offsets
    // point to the wrong bytes.
    const quint32 ifd = 8, after = ifd + 2 + entries * 12 + 4, pixel = after + quint32(text.size());
    u32(ifd);
    u16(entries);
    // Type 2 is text, 3 a 16-bit and 4 a 32-bit number. Writing a 16-bit value as 32 bits works
    // because the low byte comes first. Entries must stay in ascending order of tag.
    auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) { u16(tag); u16(type); u32(count); u32(value); };
    entry(256, 3, 1, 1);                    // width
    entry(257, 3, 1, 1);                    // height
    entry(258, 3, 1, 8);                    // bits per sample
    entry(259, 3, 1, 1);                    // no compression
    entry(262, 3, 1, 1);                    // black is zero
    entry(273, 4, 1, pixel);                // strip offset
    entry(279, 4, 1, 1);                    // strip byte count
    // Holds an offset, not the text itself, which is right just for texts longer than four bytes.
    entry(285, 2, quint32(text.size()), after);  // PageName
    // Zero ends the chain of directories. The text and then the pixel must follow in this order,
    // as the offsets above assume.
    u32(0);
    t.append(text);
    t.append(char(0x80));
    return t;
}

// Sends the enter event ahead of the drop, as a real drag would. sendEvent returns after the event
// is handled, so the caller still owns the data and may delete it afterwards.
void Drop(QWidget* target, QMimeData* mime) {
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

TEST_F(RobotPaneTest, HoverPressAndWheelInTheView) {
    auto* view = pane->RoboSpace();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(pane->mouse().mDownN, -1);
    // A new window's first wheel turn moves the camera.
    const double tilt = pane->logic().mRobo->mCameraTilt;
    const int unturned = Frames();
    // An angle delta of 120 is one notch of an ordinary wheel, which tilts the camera by 1.
    QWheelEvent wheel(QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_DOUBLE_EQ(pane->logic().mRobo->mCameraTilt, tilt + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Frames() > unturned; }, 20000)) << "the turned camera is drawn";

    // The position is looked up after the turned camera was drawn, because the turn shifts the
    // joints on screen. A negative x means that the joint is not in view.
    const QPoint joint12 = PixelOfJoint(pane, 12);
    ASSERT_GE(joint12.x(), 0) << "joint 12 is in view";
    // Counted after the camera's frame, so that the comparison below sees only what hovering does.
    const int frames = Frames();
    Hover(view, joint12);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->toolTip() == "#12"; }, 20000));
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    const QPoint body = PixelOfJoint(pane, 24);
    ASSERT_GE(body.x(), 0);
    Hover(view, body);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->toolTip() == "Body"; }, 20000));
    EXPECT_EQ(Frames(), frames) << "hovering draws nothing";

    window->MsgST->setText(QStringLiteral("before"));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(2, 2));  // the sky
    EXPECT_EQ(window->MsgST->text(), "before");
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(2, 2));
    Hover(view, body + QPoint(1, 0));
    // The press acts on the joint found by hovering, so the hover has to arrive first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->mouse().mDownN == 24; }, 20000));
    QTest::mousePress(view, Qt::LeftButton, {}, body);
    EXPECT_TRUE(window->MsgST->text().startsWith("X=")) << window->MsgST->text().toStdString();
    EXPECT_EQ(view->cursor().shape(), Qt::ClosedHandCursor);
    const double x = pane->logic().mRobo->mBodyPos.X;
    // Ten pixels to the left at 0.1 per pixel give the 1.0 expected below.
    viewpointer::DragTo(view, body - QPoint(10, 0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, body - QPoint(10, 0));
    EXPECT_NEAR(pane->logic().mRobo->mBodyPos.X, x + 1.0, 1e-9);
}

// Sends the same kind of MOVE line by plain text, by JPEG comment and by TIFF page name. Each row
// that poses has its own value, 71 to 73, so it can't pass on the pose left by the row before.
// Values left empty after the commas are accepted.
TEST_F(RobotPaneTest, DroppedTextsAndPicturesPoseTheModel) {
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return QUrl::fromLocalFile(f.fileName());
    };
    struct Row {
        const char* what;
        QUrl file;
        QString text;
        int joint;
        double value;  // -1: nothing changes
    } rows[] = {
        {"text", {}, QStringLiteral("MOVE G6A,100,71,,,,"), 1, 71},
        {"jpeg comment", write("pose.jpg", JpegWithComment("MOVE G6A,100,72,,,,")), {}, 1, 72},
        {"tiff page name", write("pose.tif", TiffWithPageName("MOVE G6A,100,73,,,,")), {}, 1, 73},
        {"jpeg without comment", write("plain.jpg", JpegWithComment({})), {}, 1, -1},
        {"truncated tiff", write("cut.tif", TiffWithPageName("MOVE G6A,100,74,,,,").left(30)), {}, 1, -1},
        {"text without MOVE", {}, QStringLiteral("DELAY 10"), 1, -1},
    };
    platform::Log::clear();
    for (const Row& r : rows) {
        const double before = Joint(r.joint);
        auto* mime = new QMimeData;
        // A row without a file has an empty and so invalid URL, and its text is dropped instead.
        if (r.file.isValid()) mime->setUrls({r.file});
        else mime->setText(r.text);
        Drop(pane->RoboSpace(), mime);
        delete mime;
        EXPECT_DOUBLE_EQ(Joint(r.joint), r.value < 0 ? before : r.value) << r.what;
    }
    EXPECT_TRUE(platform::Log::lines().isEmpty()) << platform::Log::lines().join('\n').toStdString();
}

TEST_F(RobotPaneTest, RunPausedAtLineTwelveWithItsVariablesAndTheLcd) {
    QStringList lines{"DIM COUNT AS BYTE", "DIM B AS INTEGER", "COUNT = 12", "B = -3", "LCDINIT", "LOCATE 3,1",
                      "PRINT \"AB\""};
    while (lines.size() < 11) lines << QStringLiteral("DELAY 1");
    lines << QStringLiteral("STOP") << QStringLiteral("END");
    window->SetEditorText(lines.join(QLatin1Char('\r')));
    // These two callbacks connect the pane's results to the window's list, which is read further
    // down.
    pane->clearResults = [this] { window->InfoLBClear(); };
    pane->showResultRows = [this](const QStringList& rows) { window->InfoLB->addItems(rows); };
    EXPECT_TRUE(pane->SrcPlayCV->isVisible());
    EXPECT_FALSE(pane->SrcStepCV->isVisible());

    pane->Play(true);  // the check failed: nothing changes
    EXPECT_TRUE(pane->SrcPlayCV->isVisible());
    EXPECT_EQ(pane->simulation().player().mStatus, 0);

    pane->Play(false);
    EXPECT_FALSE(pane->SrcPlayCV->isVisible());
    EXPECT_TRUE(pane->SrcPauseCV->isVisible());
    EXPECT_TRUE(pane->SrcStepCV->isVisible());
    EXPECT_EQ(pane->SrcPauseCV->toolTip(), "Pause (F5)");
    // STOP pauses the run by itself, which shows as the Unpause button. The program needs its own
    // time to get there, so the test waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->SrcUnpauseCV->isVisible(); }, 60000));
    EXPECT_EQ(pane->SrcUnpauseCV->toolTip(), "Unpause... (F5)");
    EXPECT_EQ(window->DataEF->selectedText(), "STOP");
    EXPECT_EQ(window->DataEF->lineAt(window->DataEF->selStart()), 11) << "source line 12";
    QStringList rows;
    for (int i = 0; i < window->InfoLB->count(); ++i) rows << window->InfoLB->item(i)->text();
    // An INTEGER holds 16 bits, as on the robot: -3 is 65533.
    EXPECT_EQ(rows, QStringList({"COUNT=12", "B=65533"}));
    const QStringList lcd = LCDWindow::Shared()->Buffer().Rows();
    // LOCATE counts from zero with the column first: 3,1 puts the text after three blanks on the
    // second row.
    EXPECT_EQ(lcd, QStringList({"", "   AB"}));
    QTest::qWait(100);
    Save(window->grab().toImage(), "robotview-paused.png");
    Save(LCDWindow::Shared()->grab().toImage(), "robotview-lcd.png");

    // Describes the player's state for the failure message below, where a run that never ends
    // would otherwise say nothing about where it hung.
    const auto where = [&] {
        const auto& player = pane->simulation().player();
        return QStringLiteral("status %1, timer %2 (%3), line %4, delay %5, moving %6")
            .arg(player.mStatus)
            .arg(int(player.Mode))
            .arg(pane->SrcPlyTimer.isActive() ? "on" : "off")
            .arg(player.mPlayPos)
            .arg(player.mDelay)
            .arg(player.IsMoving())
            .toStdString();
    };
    QTest::mouseClick(pane->SrcUnpauseCV, Qt::LeftButton, {}, pane->SrcUnpauseCV->rect().center());
    EXPECT_TRUE(pane->SrcPauseCV->isVisible());
    // Going on clears the variables listed at the pause.
    EXPECT_EQ(window->InfoLB->count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->SrcPlayCV->isVisible(); }, 60000)) << "END stops the run; " << where();
    EXPECT_FALSE(pane->SrcStopCV->isEnabled());
    EXPECT_FALSE(pane->SrcStepCV->isVisible());
    // The LCD window is shared by the process and doesn't close with the code window.
    LCDWindow::Shared()->close();
}

// Play, Pause, Step and Stop took no focus and had no key or menu item: a
// keyboard user could not run the model.
TEST_F(RobotPaneTest, TheKeysOfTheHelpTagsRunPauseStepAndStopTheSimulation) {
    auto& tools = CodeWindowServices::instance().tools;
    // Starts the player directly, as if the source check had passed.
    tools.playSource = [](CodeWindow& w) { w.RobotPane->Play(false); };
    tools.stopSource = [](CodeWindow& w) { w.RobotPane->SrcPlyStop(); };
    // The loop has no end, so the run stops or pauses only because of the keys pressed here.
    window->SetEditorText("MAIN:\rDELAY 10\rGOTO MAIN");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->DataEF->setFocus();
    const auto status = [&] { return pane->simulation().player().mStatus; };
    const auto press = [&](const QKeySequence& key) {
        // The key goes to whichever widget has the focus at that moment, looked up again for each
        // press, since a user would press it while typing in the editor.
        QTest::keySequence(QApplication::focusWidget(), key);
    };
    EXPECT_EQ(pane->SrcPlayCV->toolTip(), "Start simulation... (F5)");
    EXPECT_EQ(pane->SrcStopCV->toolTip(), "Stop... (Shift+F5)");
    EXPECT_EQ(pane->SrcStepCV->toolTip(), "Step (F11)");
    press(QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(pane->SrcPauseCV->isVisible()) << "running";
    EXPECT_EQ(status(), 2);
    press(QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(pane->SrcUnpauseCV->isVisible()) << "paused";
    // F11 from the paused state runs one step, and the wait ends once Unpause shows.
    press(QKeySequence(Qt::Key_F11));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->SrcUnpauseCV->isVisible(); }, 20000)) << "one step, paused again";
    press(QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(pane->SrcPauseCV->isVisible()) << "running again";
    press(QKeySequence(Qt::SHIFT | Qt::Key_F5));
    EXPECT_TRUE(pane->SrcPlayCV->isVisible()) << "stopped";
    EXPECT_FALSE(pane->SrcStopCV->isEnabled());
    EXPECT_EQ(window->EditorText(), "MAIN:\rDELAY 10\rGOTO MAIN") << "the keys type nothing";
    // With nothing running, both keys must leave the buttons as they are.
    press(QKeySequence(Qt::SHIFT | Qt::Key_F5));
    press(QKeySequence(Qt::Key_F11));
    EXPECT_TRUE(pane->SrcPlayCV->isVisible()) << "Stop and Step do nothing while stopped";
}

TEST_F(RobotPaneTest, LoadVoiceDataListsTheVoicesAndEndsWithVoiceOne) {
    auto& hooks = RobotViewHooks::instance();
    bool made = false;
    QList<int> voices;
    // Reports speech as missing until voiceNames has been asked, so the list begins with its
    // single loading entry.
    hooks.speechExists = [&] { return made; };
    hooks.voiceNames = [&] {
        made = true;
        return QStringList{"Alice", "Bob"};
    };
    hooks.setVoice = [&](int v) { voices << v; };
    QComboBox* pb = pane->SpeechLabelPB;
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(pb->count(), 1);
    EXPECT_EQ(pb->itemText(0), "Load Voice data");
    // Emitting activated stands for the user picking the entry. The list then holds OFF and the
    // two names, three in all, and the voice number is the index, with 0 for none.
    emit pb->activated(0);
    EXPECT_EQ(pb->count(), 3);
    EXPECT_EQ(pb->itemText(0), "OFF");
    EXPECT_EQ(pb->currentIndex(), 1);
    EXPECT_EQ(voices.last(), 1);
    // setCurrentIndex alone doesn't emit activated, so the signal is sent separately.
    pb->setCurrentIndex(0);
    emit pb->activated(0);
    EXPECT_EQ(voices.last(), 0) << "OFF: no voice";
    EXPECT_EQ(pb->count(), 3) << "the list is not made again";
}

}  // namespace
