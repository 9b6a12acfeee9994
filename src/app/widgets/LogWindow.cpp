/*
 * Shows logged lines in a single window made on demand. The sink that install() registers passes
 * each line to SetLog, which creates the window when none is open and then appends. The text area
 * holds newlines while callers see gEOM as the line end, so logText and append convert between the
 * two.
 */
#include "app/widgets/LogWindow.h"
#include "platform/Localization.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include "app/core/dazaRorirUtil.h"
#include "platform/Log.h"

QPointer<LogWindow> LogWindow::sWindow;

LogWindow::LogWindow() : QWidget(nullptr, Qt::Window) {
    // Closing deletes the window, which sets the QPointer sWindow to null; SetLog relies on that
    // to make a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(KV7_TEXT("LogWindow.kTitle", "Log"));
    setMinimumSize(64, 64);
    resize(300, 300);
    mLogEF = new QPlainTextEdit(this);
    mLogEF->setObjectName(QStringLiteral("LogEF"));
    mLogEF->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mLogEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f = mLogEF->font();
    f.setPointSize(12);
    mLogEF->setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 15);
    layout->addWidget(mLogEF);
}

LogWindow* LogWindow::instance() { return sWindow.data(); }

void LogWindow::SetLog(const QString& line) {
    if (!sWindow) {
        sWindow = new LogWindow();
        sWindow->show();
    }
    sWindow->append(line);
}

void LogWindow::install() { platform::Log::setSink([](const QString& line) { SetLog(line); }); }

QString LogWindow::logText() const {
    QString text = mLogEF->toPlainText();
    text.replace(QLatin1Char('\n'), dazaRorirUtil::gEOM);
    return text;
}

void LogWindow::append(const QString& line) {
    // The whole text is replaced, so the user's own typing stays in front.
    const QString text = logText() + line + dazaRorirUtil::gEOM;
    // With a logged before and b arriving, text is a, gEOM, b, gEOM; each gEOM is shown as a
    // newline.
    QString shown = text;
    shown.replace(dazaRorirUtil::gEOM, QStringLiteral("\n"));
    mLogEF->setPlainText(shown);
    mLogEF->verticalScrollBar()->setValue(mLogEF->verticalScrollBar()->maximum());
}
