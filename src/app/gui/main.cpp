/*
 * Shows a 300 by 100 placeholder label; the sink lives on main's stack, so it outlasts the event
 * loop.
 */
#include <QApplication>
#include <QLabel>

#include "app/gui/QtUiSink.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KV7Basic"));
    QtUiSink sink;
    platform::UiSink::install(&sink);
    QLabel placeholder(QStringLiteral("KV7Basic"));
    placeholder.resize(300, 100);
    placeholder.show();
    return app.exec();
}
