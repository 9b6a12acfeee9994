#include "terminal/gui/ToolWindowParts.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "app/widgets/MenuBar.h"

namespace terminal {

QWidget* ToolWindowForm(QWidget* window, MenuTarget* target, const QString& title, QSize content,
                        KV7MenuBar** bar) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* menus = new KV7MenuBar(target, window);
    const int barHeight = menus->sizeHint().height();
    auto* scroll = new QScrollArea(window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(false);
    // A window wider than the form (for its menu bar) has the form in the middle.
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* form = new QWidget;
    form->setFixedSize(content);
    scroll->setWidget(form);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    layout->addWidget(scroll);
    // Never narrower than the bar needs to show every menu (a translation's
    // titles are longer), even where the form scrolls.
    const int barWidth = menus->wholeWidth();
    window->setMaximumSize(qMax(content.width(), barWidth), content.height() + barHeight);
    window->setMinimumSize(qMax(content.width() / 2, barWidth), content.height() / 2 + barHeight);
    window->resize(window->maximumSize());
    if (bar) *bar = menus;
    return form;
}

}  // namespace terminal
