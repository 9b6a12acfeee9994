#include <QApplication>
#include <QDir>

#include "app/core/InstanceChannel.h"
#include "app/program/App.h"
#include "app/widgets/LogWindow.h"
#include "app/widgets/QtChoosers.h"
#include "app/widgets/QtUiSink.h"
#include "app/program/ProgramParts.h"
#include "platform/Localization.h"

int main(int argc, char** argv) {
    // Movies play through FFmpeg unless the user chose a backend: Debian's
    // Qt 6.4 GStreamer backend corrupts the heap once a movie plays beside
    // the OpenGL views.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KV7Basic"));
    QApplication::setApplicationVersion(QStringLiteral(KV7_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::Localization::installToolkitTranslation();

    QtUiSink sink;
    platform::UiSink::install(&sink);
    QtChoosers choosers;
    platform::Choosers::install(&choosers);
    LogWindow::install();

    const QStringList files = dazaRorirUtil::AbsolutePaths(QApplication::arguments().mid(1), QDir::currentPath());
    // A program already runs: it opens the files, and this launch ends.
    // Otherwise this one listens before it builds its windows, so a launch
    // at the same instant hands its files here; they open once the event
    // loop runs.
    dazaRorirUtil::InstanceChannel channel;
    if (channel.handOverOrListen(files) == dazaRorirUtil::InstanceChannel::Launch::HandedOver) {
        platform::Choosers::install(nullptr);
        platform::UiSink::install(nullptr);
        return 0;
    }

    App kv7;
    InstallProgramParts(kv7);
    QObject::connect(&channel, &dazaRorirUtil::InstanceChannel::filesReceived, &kv7, &App::openHandedOver);
    for (const QString& f : files) kv7.opener().Event_OpenDocument(f);

    int early = -1;
    QMetaObject::invokeMethod(&kv7, [&] {
        early = kv7.Event_Open();
        if (early >= 0) QApplication::exit(early);
    }, Qt::QueuedConnection);
    const int code = QApplication::exec();
    platform::Choosers::install(nullptr);
    platform::UiSink::install(nullptr);
    return early >= 0 ? early : code;
}
