#include "terminal/gui/ToolWindowParts.h"

#include "app/widgets/MenuBar.h"

namespace terminal {

QWidget* FixedToolWindow(QWidget* window, MenuTarget* target, const QString& title, QSize content,
                         KV7MenuBar** bar) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* menus = new KV7MenuBar(target, window);
    const int barHeight = menus->sizeHint().height();
    window->setFixedSize(content.width(), content.height() + barHeight);
    menus->setGeometry(0, 0, content.width(), barHeight);
    auto* form = new QWidget(window);
    form->setGeometry(0, barHeight, content.width(), content.height());
    if (bar) *bar = menus;
    return form;
}

}  // namespace terminal
