#include "player/gui/LCDWindow.h"

#include "app/widgets/OnScreen.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QListWidget>
#include <QPalette>
#include <QStyle>

namespace {
constexpr int kRowHeight = 28;
constexpr int kColumns = 16;  // the controller's display
constexpr int kRows = 2;
constexpr int kMargin = 5;
constexpr int kBottomMargin = 20;
const QColor kBackground(0, 100, 50);
}  // namespace

namespace {
QPointer<LCDWindow> gLcd;
// The window whose run writes to the LCD.
QPointer<QWidget> gRunner;
}  // namespace

LCDWindow* LCDWindow::Shared() {
    if (!gLcd) {
        gLcd = new LCDWindow;
        gLcd->setAttribute(Qt::WA_DeleteOnClose);
        // Beside the code window of the run, where it covers neither that
        // window's menus and text nor the palette.
        onscreen::PlaceBeside(gLcd, gRunner);
    }
    // A run writing to the LCD shows it when it is not on the screen; a
    // minimise by the user holds for the rest of the run, and the next run
    // shows it again. It does not take the focus from the code window.
    if (!gLcd->isVisible() || gLcd->mShowAtNextUse) {
        gLcd->mShowAtNextUse = false;
        QPointer<QWidget> active = QApplication::activeWindow();
        gLcd->setWindowState(gLcd->windowState() & ~Qt::WindowMinimized);
        gLcd->show();
        gLcd->raise();
        // A window manager gives the focus to a window brought back from
        // its icon: the keys stay with the window that had them.
        if (active && active != gLcd) active->activateWindow();
    }
    return gLcd;
}

void LCDWindow::NewRun(QWidget* runner) {
    gRunner = runner;
    if (gLcd) gLcd->mShowAtNextUse = true;
}

LCDWindow::LCDWindow(QWidget* parent)
    // Floating: the LCD stays in sight above the code window while the model is clicked.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setWindowTitle(QStringLiteral("LCD"));
    // A run shows it beside the code window, which keeps the keys.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMaximumSize(32000, 32000);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);

    LcdLB = new QListWidget(this);
    LcdLB->setObjectName(QStringLiteral("LcdLB"));
    LcdLB->setGeometry(kMargin, kMargin, 200, 57);
    // A display: nothing in it is chosen. A list that takes the focus marks
    // its current row, and that drew the first line as a selected row.
    LcdLB->setSelectionMode(QAbstractItemView::NoSelection);
    LcdLB->setFocusPolicy(Qt::NoFocus);
    LcdLB->setDragEnabled(false);
    LcdLB->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LcdLB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // "Courier" as the display's face; where the machine has none by that
    // name, the nearest fixed-pitch font.
    // Size 18 in pixels, as the display's face was drawn: in points it grew
    // by a third on a 96-dpi screen and the 16 columns no longer fitted.
    QFont font(QStringLiteral("Courier"));
    font.setPixelSize(18);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    LcdLB->setFont(font);

    // Made no smaller than the controller's display: two rows of 16
    // characters, each row whole inside the list's border.
    const int frame = 2 * LcdLB->frameWidth();
    const int textMargin = 2 * (LcdLB->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, LcdLB) + 1);
    const QSize display(QFontMetrics(font).horizontalAdvance(QString(kColumns, QLatin1Char('0'))) + textMargin,
                        kRows * kRowHeight);
    const QSize smallest = display + QSize(frame + 2 * kMargin, frame + kMargin + kBottomMargin);
    setMinimumSize(smallest);
    resize(QSize(210, 82).expandedTo(smallest));
}

void LCDWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The list box keeps its distance to all four sides.
    LcdLB->setGeometry(kMargin, kMargin, width() - 2 * kMargin, height() - kMargin - kBottomMargin);
}

void LCDWindow::SetLocation(int x, int y) {
    mBuffer.SetLocation(x, y);
    ShowRows();
}

void LCDWindow::PrintData(const QString& text) {
    mBuffer.PrintData(text);
    ShowRows();
}

void LCDWindow::DeleteAllRows() {
    mBuffer.Clear();
    ShowRows();
}

void LCDWindow::ShowRows() {
    const QStringList& rows = mBuffer.Rows();
    while (LcdLB->count() > rows.size()) delete LcdLB->takeItem(LcdLB->count() - 1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i >= LcdLB->count()) {
            auto* item = new QListWidgetItem(LcdLB);
            item->setSizeHint(QSize(0, kRowHeight));
        }
        if (LcdLB->item(int(i))->text() != rows.at(i)) LcdLB->item(int(i))->setText(rows.at(i));
    }
}
