#include "player/gui/LCDWindow.h"

#include <QFont>
#include <QListWidget>
#include <QPalette>

namespace {
constexpr int kRowHeight = 28;
constexpr int kMargin = 5;
constexpr int kBottomMargin = 20;  // 82 high, the list 57 high from 5
const QColor kBackground(0, 100, 50);
}  // namespace

LCDWindow* LCDWindow::Shared() {
    static QPointer<LCDWindow> window;
    if (!window) {
        window = new LCDWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }
    // A run writing to a minimised LCD brings it back, without taking the
    // keyboard from the window the user types in.
    if (window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
    }
    return window;
}

LCDWindow::LCDWindow(QWidget* parent)
    // Floating: the LCD stays in sight above the code window while the model is clicked.
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setWindowTitle(QStringLiteral("LCD"));
    resize(210, 82);
    setMinimumSize(64, 64);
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
    QFont font(QStringLiteral("Courier"), 18);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    LcdLB->setFont(font);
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
