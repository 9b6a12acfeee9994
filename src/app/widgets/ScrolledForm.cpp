#include "app/widgets/ScrolledForm.h"

#include "app/widgets/OnScreen.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// What stands above the form in `window`: its menu bar, or none.
QWidget* Above(QWidget* window) {
    if (auto* main = qobject_cast<QMainWindow*>(window)) return main->menuWidget();
    return window->layout() ? window->layout()->menuBar() : nullptr;
}

// The window's size for a form of `s` below what stands above it. The window
// is never narrower than its menu bar needs to show every menu (a
// translation's titles are longer), even where the form scrolls.
QSize WithBar(QWidget* window, const QSize& s) {
    const QWidget* above = Above(window);
    const int barWidth = above ? above->sizeHint().width() : 0;
    const int barHeight = above ? above->sizeHint().height() : 0;
    return {qMax(s.width(), barWidth), qMin(s.height(), QWIDGETSIZE_MAX - barHeight) + barHeight};
}

int BarExtent(const QWidget* form) {
    const QWidget* scroll = form->parentWidget() ? form->parentWidget()->parentWidget() : nullptr;
    return form->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
}

// Which ways the form scrolls in its window as large as it is.
struct Scrolls {
    bool down = false, across = false;
};
Scrolls ScrollsIn(QWidget* window, const QWidget* form) {
    const QSize all = WithBar(window, form->minimumSize());
    return {window->height() < all.height(), window->width() < form->minimumWidth()};
}

// A window lower than its form may be as much wider as the scroll bar beside
// the form takes, and one narrower as much higher, so that the form scrolls
// one way only and shows whole the other way; at the form's size it is never
// larger than the form.
void RoomForOneBar(QWidget* window, const QWidget* form) {
    const QSize most = form->maximumSize();
    if (most.width() >= QWIDGETSIZE_MAX) return;  // a form that grows with the window
    const Scrolls s = ScrollsIn(window, form);
    const int extent = BarExtent(form);
    const QSize room = WithBar(window, most) + QSize(s.down ? extent : 0, s.across ? extent : 0);
    if (window->maximumSize() != room) window->setMaximumSize(room);
}

// A window the placement made lower (or narrower) than its form is widened
// (or heightened) by the scroll bar, kept on the screen.
void WidenForOneBar(QWidget* window, const QWidget* form) {
    const Scrolls s = ScrollsIn(window, form);
    if (s.down == s.across) return;
    RoomForOneBar(window, form);
    const int extent = BarExtent(form);
    const QSize all = WithBar(window, form->minimumSize());
    QSize wanted = window->size();
    if (s.down) wanted.setWidth(qMax(wanted.width(), form->minimumWidth() + extent));
    if (s.across) wanted.setHeight(qMax(wanted.height(), all.height() + extent));
    wanted = wanted.boundedTo(window->maximumSize());
    if (wanted == window->size()) return;
    window->resize(wanted);
    onscreen::KeepOnScreen(window);
}

// Watches the window the form is in: shown (after the placement rule), it
// makes room for one scroll bar; resized, it keeps that room or gives it up.
class BarRoom : public QObject {
public:
    BarRoom(QWidget* window, QWidget* form) : QObject(window), mWindow(window), mForm(form) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == mWindow) {
            if (event->type() == QEvent::Show && !event->spontaneous()) WidenForOneBar(mWindow, mForm);
            if (event->type() == QEvent::Resize) RoomForOneBar(mWindow, mForm);
        }
        return false;
    }

private:
    QWidget* mWindow;
    QWidget* mForm;
};

// `form` of `size`, at least `least` and at most `most`, in `window`.
void Fit(QWidget* window, QWidget* form, const QSize& size, const QSize& least, const QSize& most) {
    form->setMinimumSize(least);
    form->setMaximumSize(most);
    window->setMaximumSize(WithBar(window, most));
    window->setMinimumSize(WithBar(window, least / 2));
    window->resize(WithBar(window, size));
}

QWidget* Scrolled(QWidget* window, const QSize& size, const QSize& least, const QSize& most, QWidget* above) {
    auto* scroll = new QScrollArea(window);
    scroll->setFrameShape(QFrame::NoFrame);
    // The form follows the scroll area's size within its least and most; a
    // window wider than the form (for its menu bar) has it in the middle.
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* form = new QWidget;
    scroll->setWidget(form);
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        if (above && main->menuWidget() != above) main->setMenuWidget(above);
        main->setCentralWidget(scroll);
    } else {
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        if (above) layout->setMenuBar(above);
        layout->addWidget(scroll);
    }
    Fit(window, form, size, least, most);
    new BarRoom(window, form);
    return form;
}

}  // namespace

QWidget* ScrolledForm(QWidget* window, const QSize& size, QWidget* above) {
    return Scrolled(window, size, size, size, above);
}

QWidget* ScrolledForm(QWidget* window, const QSize& size, const QSize& least, QWidget* above) {
    return Scrolled(window, size, least, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), above);
}

void ResizeForm(QWidget* form, const QSize& size) {
    QWidget* window = form->window();
    Fit(window, form, size, size, size);
    if (!window->isVisible()) return;
    onscreen::KeepOnScreen(window);
    WidenForOneBar(window, form);
}
