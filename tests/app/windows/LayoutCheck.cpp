#include "app/windows/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QSlider>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <vector>

#include "app/windows/CaptionCheck.h"

namespace layoutcheck {
namespace {

constexpr int kLeastSliderLength = 40;

QString describe(const QWidget* w) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) name += QLatin1Char(' ') + w->objectName();
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty()) name += QStringLiteral(" \"%1\"").arg(b->text());
    else if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty()) name += QStringLiteral(" \"%1\"").arg(l->text().left(30));
    else if (!w->toolTip().isEmpty()) name += QStringLiteral(" (%1)").arg(w->toolTip().left(30));
    return name;
}

QString rectText(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// A widget a user sees and uses as one thing: its inner parts are its own.
bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QTabBar*>(w) ||
           w->inherits("QVideoWidget") || w->inherits("scene::SceneView");
}

// Parts of the toolkit's own frames that are no controls of the form.
bool isFramePart(const QWidget* w) {
    return w->inherits("QSplitterHandle") || w->inherits("QSizeGrip") || w->inherits("QFocusFrame") ||
           w->inherits("QRubberBand") || w->inherits("QStatusBar");
}

bool isContainer(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    if (m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject) return true;
    if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QSplitter*>(w) ||
        qobject_cast<const QTabWidget*>(w) || qobject_cast<const QMainWindow*>(w) ||
        qobject_cast<const QDialogButtonBox*>(w) || qobject_cast<const QToolBar*>(w))
        return true;
    // A widget of the program's own that holds controls is their frame.
    for (QObject* o : w->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow() && c->isVisible()) return true;
    return false;
}

// The part of a control that shows: a label's text or picture, a check
// box's mark and caption; the whole box of any other control. Empty for a
// label that shows nothing.
QRect shownPart(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->autoFillBackground() || l->frameShape() != QFrame::NoFrame) return l->rect();
        if (l->text().isEmpty() && l->pixmap().isNull()) return {};
        if (l->wordWrap()) return l->contentsRect();
        // The size hint holds the label's margins around its text.
        const QMargins around = l->contentsMargins();
        QSize shown = l->sizeHint() - QSize(2 * l->margin() + around.left() + around.right(),
                                            2 * l->margin() + around.top() + around.bottom());
        // One line shows its ink: the font's leading and unused descent may
        // stick out unseen, as the caption check counts them.
        const QString text = l->text();
        if (l->pixmap().isNull() && !text.contains(QLatin1Char('\n')) && !Qt::mightBeRichText(text))
            shown.setHeight(qMin(shown.height(), QFontMetrics(l->font()).tightBoundingRect(text).height()));
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        return QStyle::alignedRect(l->layoutDirection(), l->alignment(), shown, room) & l->rect();
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        const QSize shown = w->sizeHint().boundedTo(w->size());
        return QStyle::alignedRect(w->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, shown, w->rect());
    }
    return w->rect();
}

// A shape drawn on the form (a band, a dot) or a picture under the
// controls: what lies on it is meant to.
bool isBackdrop(const QWidget* w) {
    if (w->inherits("ShapeControl")) return true;
    auto* l = qobject_cast<const QLabel*>(w);
    return l && l->text().isEmpty() && !l->pixmap().isNull();
}

class Walker {
public:
    explicit Walker(QWidget* window) : mWindow(window) {}

    QStringList run() {
        visit(mWindow, QRect(QPoint(0, 0), mWindow->size()));
        for (size_t i = 0; i < mControls.size(); ++i) {
            for (size_t j = i + 1; j < mControls.size(); ++j) {
                const Control& below = mControls[i];  // visited first, drawn first
                const Control& above = mControls[j];
                const QRect over = below.seen & above.seen;
                // A control placed wholly on a picture or pad drawn beneath
                // it (a value on the robot's outline) is meant to lie there.
                if (below.seen.contains(above.seen) && (!isControl(below.widget) || isBackdrop(below.widget))) continue;
                if (isBackdrop(below.widget) && isBackdrop(above.widget)) continue;
                if (over.width() >= 2 && over.height() >= 2)
                    mFaults << QStringLiteral("%1 and %2 lie over each other (%3)")
                                   .arg(describe(below.widget), describe(above.widget), rectText(over));
            }
        }
        return mFaults;
    }

private:
    struct Control {
        QWidget* widget;
        QRect seen;
        int order;  // drawn after the controls of lower order
    };

    // `clip`: what the widgets around leave visible of `w`'s parent, in
    // window coordinates.
    void visit(QWidget* w, const QRect& clip) {
        for (QObject* o : w->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (!child || child->isWindow() || !child->isVisible() || isFramePart(child)) continue;
            QRect r(child->mapTo(mWindow, QPoint(0, 0)), child->size());
            // A scrolled form counts whole, as the user scrolls it: looked at
            // on its own, the area itself one control of the window.
            if (auto* area = qobject_cast<QScrollArea*>(child); area && area->widget())
                mFaults += Walker(area->widget()).run();
            if (!isControl(child) && isContainer(child)) {
                visit(child, clip & r);
                continue;
            }
            // A control of the toolkit's, or one the program draws itself (a
            // picture button, a pad, a 3D view).
            if (child->width() <= 0 || child->height() <= 0) {
                mFaults << QStringLiteral("%1 has no room (%2)").arg(describe(child), rectText(r));
                continue;
            }
            // A slider squeezed to a stub has no travel left to drag along.
            if (auto* s = qobject_cast<QSlider*>(child);
                s && (s->orientation() == Qt::Horizontal ? s->width() : s->height()) < kLeastSliderLength) {
                mFaults << QStringLiteral("%1 is too short to use (%2)").arg(describe(child), rectText(r));
                continue;
            }
            const QRect part = shownPart(child);
            if (part.isEmpty()) continue;
            r = part.translated(r.topLeft());
            // Wholly left of or above its room, no size of the window shows
            // it: parked there on purpose (a field that holds the focus).
            if (r.right() < clip.left() || r.bottom() < clip.top()) continue;
            const QRect seen = r & clip;
            // A control's outermost pixel under its frame's edge (a picture
            // view's scroll bars) loses nothing a user reads or clicks.
            if (!clip.adjusted(-1, -1, 1, 1).contains(r))
                mFaults << QStringLiteral("%1 at %2 is %3 (the room there is %4)")
                               .arg(describe(child), rectText(r),
                                    seen.isEmpty() ? QStringLiteral("outside the window") : QStringLiteral("cut off"),
                                    rectText(clip));
            if (!seen.isEmpty()) mControls.push_back({child, seen, mOrder++});
        }
    }

    QWidget* mWindow;
    QStringList mFaults;
    std::vector<Control> mControls;
    int mOrder = 0;
};

bool resizeTo(QWidget* window, const QSize& size) {
    window->resize(size);
    const bool done = QTest::qWaitFor([&] { return window->size() == size; }, 20000);
    // The layouts place their widgets on the posted layout request.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return done;
}

}  // namespace

QStringList FormFaults(QWidget* window) {
    QStringList faults = Walker(window).run();
    faults += captions::CaptionFaults(window);
    return faults;
}

QStringList FaultsAtItsSizes(QWidget* window, const QString& name) {
    QStringList faults;
    auto look = [&](const QString& at) {
        for (const QString& f : FormFaults(window)) faults << QStringLiteral("%1 (%2): %3").arg(name, at, f);
    };
    const QSize opened = window->size();
    look(QStringLiteral("%1x%2 as opened").arg(opened.width()).arg(opened.height()));
    // A window that cannot be resized has its one size.
    if (window->minimumSize() == window->maximumSize()) return faults;
    // A window that sets no minimum can be made as small as the system allows.
    const QSize minimum = window->minimumSize().expandedTo(QSize(1, 1));
    if (minimum != opened) {
        if (!resizeTo(window, minimum))
            faults << QStringLiteral("%1: does not take its minimum size %2x%3").arg(name).arg(minimum.width()).arg(minimum.height());
        else
            look(QStringLiteral("%1x%2, its minimum").arg(minimum.width()).arg(minimum.height()));
        resizeTo(window, opened);
    }
    return faults;
}

QStringList PlacementFaults(QWidget* window, const QRect& available, const QString& name) {
    const QRect frame = window->frameGeometry();
    if (available.contains(frame)) return {};
    return {QStringLiteral("%1: opens at %2, outside the screen's free area %3").arg(name, rectText(frame), rectText(available))};
}

}  // namespace layoutcheck
