#include "app/widgets/ScrolledForm.h"

#include "app/widgets/OnScreen.h"

#include <QLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// What stands above the form in `window`: its menu bar, or none.
QWidget* Above(QWidget* window) {
    if (auto* main = qobject_cast<QMainWindow*>(window)) return main->menuWidget();
    return window->layout() ? window->layout()->menuBar() : nullptr;
}

// `form` of `size`, at least `least` and at most `most`, in `window`. The
// window is never narrower than its menu bar needs to show every menu (a
// translation's titles are longer), even where the form scrolls.
void Fit(QWidget* window, QWidget* form, const QSize& size, const QSize& least, const QSize& most) {
    form->setMinimumSize(least);
    form->setMaximumSize(most);
    const QWidget* above = Above(window);
    const int barWidth = above ? above->sizeHint().width() : 0;
    const int barHeight = above ? above->sizeHint().height() : 0;
    const auto withBar = [&](const QSize& s) {
        return QSize(qMax(s.width(), barWidth), qMin(s.height(), QWIDGETSIZE_MAX - barHeight) + barHeight);
    };
    window->setMaximumSize(withBar(most));
    window->setMinimumSize(withBar(least / 2));
    window->resize(withBar(size));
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
    if (window->isVisible()) onscreen::KeepOnScreen(window);
}
