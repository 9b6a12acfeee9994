// The LCD window: its layout, one shared window, rows as the buffer has them,
// and a screenshot of a display in use.
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "player/gui/LCDWindow.h"

namespace {

QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows.append(list->item(i)->text());
    return rows;
}

TEST(LcdWindow, LayoutRowsAndOneSharedWindow) {
    LCDWindow* w = LCDWindow::Shared();
    ASSERT_TRUE(w);
    EXPECT_EQ(LCDWindow::Shared(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "LCD");
    EXPECT_EQ(w->size(), QSize(210, 83));  // the list's inside holds two whole rows
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0, 100, 50));
    EXPECT_EQ(w->LcdLB->geometry(), QRect(5, 5, 200, 58));
    EXPECT_EQ(w->LcdLB->font().pixelSize(), 18);
    EXPECT_TRUE(QFontInfo(w->LcdLB->font()).fixedPitch());
    EXPECT_EQ(w->LcdLB->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    w->SetLocation(3, 1);
    w->PrintData("AB");
    EXPECT_EQ(Rows(w->LcdLB), (QStringList{"", "   AB"}));
    // A computed place beyond what a constant can name makes no rows (it
    // made a million for LOCATE 0, 1000000).
    w->SetLocation(0, 1000000);
    w->PrintData("NO");
    EXPECT_EQ(Rows(w->LcdLB), (QStringList{"", "   AB"}));
    w->SetLocation(0, 0);
    w->PrintData("HELLO ROBOT");
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    w->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/lcd_window.png"));

    w->resize(300, 120);
    EXPECT_EQ(w->LcdLB->geometry(), QRect(5, 5, 290, 95));
    w->SetLocation(2, 1);
    w->DeleteAllRows();
    w->ResetCursor();
    EXPECT_EQ(w->LcdLB->count(), 0);
    w->PrintData("Z");
    EXPECT_EQ(Rows(w->LcdLB), (QStringList{"Z"}));

    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LCDWindow* fresh = LCDWindow::Shared();
    EXPECT_EQ(fresh->LcdLB->count(), 0);
    EXPECT_TRUE(fresh->Buffer().Rows().isEmpty());
    delete fresh;
}

// The first row was drawn as a selected list row (light blue) once the
// window had the focus; a display shows its text and nothing chosen.
TEST(LcdWindow, NoRowIsShownSelected) {
    LCDWindow* w = LCDWindow::Shared();
    w->PrintData("HELLO");
    w->SetLocation(0, 1);
    w->PrintData("ROBOT");
    const auto noRowShownSelected = [&](const char* when) {
        EXPECT_TRUE(w->LcdLB->selectedItems().isEmpty()) << when;
        const QImage shot = w->LcdLB->viewport()->grab().toImage();
        const QColor base = w->LcdLB->viewport()->palette().color(QPalette::Base);
        for (int row = 0; row < 2; ++row) {
            const QRect r = w->LcdLB->visualItemRect(w->LcdLB->item(row));
            // Beyond the text, where a selected or current row shows its highlight.
            const QPoint beyond(r.right() - 6, r.center().y());
            EXPECT_EQ(QColor(shot.pixel(beyond * shot.devicePixelRatio())), base) << when << ", row " << row;
        }
    };
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    noRowShownSelected("the window active");
    QTest::mouseClick(w->LcdLB->viewport(), Qt::LeftButton, {}, w->LcdLB->visualItemRect(w->LcdLB->item(1)).center());
    noRowShownSelected("a row clicked");
    delete w;
}

}  // namespace
