// Captions that fit: every window and dialog of the program, opened as a user
// opens it (its menu item, its button), at its own size and with the
// program's fonts, shows each of its texts whole and uncovered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/windows/CaptionCheck.h"
#include "app/windows/ProgramWindows.h"
#include "prefswindow/gui/PreferencesWindow.h"

using captions::CaptionFaults;
using namespace programwindows;

namespace {

// The check itself: a caption that just fits passes, the same caption one
// character longer is found, for each kind of caption it reads.
TEST(CaptionCheck, ACaptionOneCharacterWiderThanItsRoomIsFound) {
    const struct {
        const char* kind;
        std::function<QWidget*(QWidget*, const QString&)> make;
    } kinds[] = {
        {"label", [](QWidget* p, const QString& t) { return new QLabel(t, p); }},
        {"push button", [](QWidget* p, const QString& t) { return new QPushButton(t, p); }},
        {"check box", [](QWidget* p, const QString& t) { return new QCheckBox(t, p); }},
        {"radio button", [](QWidget* p, const QString& t) { return new QRadioButton(t, p); }},
        {"pop-up menu", [](QWidget* p, const QString& t) {
             auto* c = new QComboBox(p);
             c->addItems({QStringLiteral("A"), t});
             c->setCurrentIndex(1);
             return c;
         }},
        {"list row", [](QWidget* p, const QString& t) {
             auto* l = new QListWidget(p);
             l->addItem(t);
             l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             l->setFrameShape(QFrame::NoFrame);
             return l;
         }},
        {"menu title", [](QWidget* p, const QString& t) {
             auto* m = new QMenuBar(p);
             m->addMenu(QStringLiteral("A"));
             m->addMenu(t);
             return m;
         }},
    };
    const QString text = QStringLiteral("Ticks per quarter");
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        QWidget window;
        window.resize(600, 100);
        QWidget* w = k.make(&window, text);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The narrowest room in which the caption reads whole.
        int width = 60;  // wider than a pop-up menu that is only its arrow
        for (; width < 500; ++width) {
            w->setGeometry(10, 10, width, 30);
            QApplication::processEvents();  // the list lays its rows out
            if (CaptionFaults(&window).isEmpty()) break;
        }
        ASSERT_LT(width, 500);
        ASSERT_GT(width, 60);
        // Whole at this width; one more character does not fit.
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text + QLatin1Char('e'));
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text + QLatin1Char('e'));
        else if (auto* c = qobject_cast<QComboBox*>(w)) c->setItemText(1, text + QLatin1Char('e'));
        else if (auto* l = qobject_cast<QListWidget*>(w)) l->item(0)->setText(text + QLatin1Char('e'));
        else if (auto* m = qobject_cast<QMenuBar*>(w)) m->actions().last()->setText(text + QLatin1Char('e'));
        QApplication::processEvents();
        EXPECT_EQ(CaptionFaults(&window).size(), 1) << Lines(CaptionFaults(&window));
    }
}

TEST(CaptionCheck, AControlOverAWordIsFoundOneInABlankIsNot) {
    QWidget window;
    window.resize(300, 60);
    auto* heading = new QLabel(QStringLiteral("Position     / Angle"), &window);
    heading->setGeometry(8, 8, 250, 20);
    auto* dot = new QPushButton(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QFontMetrics fm(heading->font());
    const int blank = 8 + fm.horizontalAdvance(QStringLiteral("Position "));
    dot->setGeometry(blank, 10, 8, 8);
    EXPECT_TRUE(CaptionFaults(&window).isEmpty()) << Lines(CaptionFaults(&window));
    dot->setGeometry(blank - 6, 10, 8, 8);
    EXPECT_EQ(CaptionFaults(&window).size(), 1) << Lines(CaptionFaults(&window));
    // A child of the label covers it as well.
    dot->setParent(heading);
    dot->setGeometry(fm.horizontalAdvance(QStringLiteral("Posi")), 2, 8, 8);
    dot->show();
    EXPECT_EQ(CaptionFaults(&window).size(), 1) << Lines(CaptionFaults(&window));
}

class CaptionTest : public ProgramWindowsTest {
public:
    static QStringList Faults(QWidget* w, const QString& name) {
        QStringList faults;
        for (const QString& f : CaptionFaults(w)) faults << name + QStringLiteral(": ") + f;
        return faults;
    }

protected:
    // A window of pages chosen from lists: each page is shown by a click on
    // its row, as the user shows it, and looked at.
    static QStringList PageFaults(QWidget* w, const QString& name) {
        if (auto* prefs = qobject_cast<prefswindow::PreferencesWindow*>(w))
            EXPECT_TRUE(QTest::qWaitFor([prefs] { return prefs->InitialSettingFinished(); }, 20000));
        QStringList faults = Faults(w, name);
        for (QListWidget* list : w->findChildren<QListWidget*>()) {
            if (!list->isVisible()) continue;
            for (int row = 0; row < list->count(); ++row) {
                const QRect r = list->visualItemRect(list->item(row));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
                QCoreApplication::sendPostedEvents();
                const QString page = name + QStringLiteral(" (") + list->item(row)->text() + QLatin1Char(')');
                Shot(w, page);
                for (const QString& f : Faults(w, page))
                    if (!faults.contains(f)) faults << f;
            }
        }
        return faults;
    }
};

// Every window and dialog of the program, opened as the user opens it; the
// preferences page by page.
TEST_F(CaptionTest, EveryWindowShowsItsCaptionsWhole) {
    const QStringList faults = OpenEveryWindow([](QWidget* w, const QString& name) {
        return qobject_cast<prefswindow::PreferencesWindow*>(w) ? PageFaults(w, name) : Faults(w, name);
    });
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

// The start-up windows, looked at while the program starts.
TEST(StartUpCaptions, TheSplashAndTheDisclaimerShowTheirCaptionsWhole) {
    QStringList faults;
    const StartUpSeen seen =
        LookAtStartUpWindows([&](QWidget* w, const QString& name) { faults += CaptionTest::Faults(w, name); });
    EXPECT_TRUE(seen.splash);
    EXPECT_TRUE(seen.disclaimer);
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

}  // namespace
