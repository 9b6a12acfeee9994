/*
 * Turns a given widget into a fixed-purpose tool window, builds its menu bar, and returns the
 * scrolled form's widget; the bar is handed back only when asked for.
 */
#include "terminal/gui/ToolWindowParts.h"

#include "app/widgets/MenuBar.h"
#include "app/widgets/ScrolledForm.h"

namespace terminal {

QWidget* ToolWindowForm(QWidget* window, MenuTarget* target, const QString& title, QSize content,
                        KV7MenuBar** bar) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* menus = new KV7MenuBar(target, window);
    if (bar) *bar = menus;
    return ScrolledForm(window, content, menus);
}

}  // namespace terminal
