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
    auto* form = new QWidget;
    form->setFixedSize(content);
    scroll->setWidget(form);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    layout->addWidget(scroll);
    window->setMaximumSize(content.width(), content.height() + barHeight);
    window->setMinimumSize(content.width() / 2, content.height() / 2 + barHeight);
    window->resize(window->maximumSize());
    if (bar) *bar = menus;
    return form;
}

}  // namespace terminal
