#include "app/widgets/QtUiSink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Room the window manager's title bar takes beside the title: its window
// menu and three buttons, at the sizes common window managers draw them.
constexpr int kTitleBarRoom = 150;

// Escape and closing the window choose no button: the answer is 0 also for
// a dialog whose only button Qt would otherwise press on Escape.
class AnswerBox : public QMessageBox {
public:
    bool dismissed = false;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            dismissed = true;
            reject();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        dismissed = true;
        QDialog::closeEvent(e);  // QMessageBox's own would press the escape button
    }
};
}  // namespace

void QtUiSink::beep() { QApplication::beep(); }

int QtUiSink::message(const platform::MessageRequest& r) {
    AnswerBox box;
    box.setWindowModality(Qt::ApplicationModal);
    // An empty title shows the program's name, which then has to fit too.
    const QString title = r.title.isEmpty() ? QGuiApplication::applicationDisplayName() : r.title;
    box.setWindowTitle(title);
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Question};
    box.setIcon(icons[qBound(0, r.icon, 3)]);
    QPushButton* action = box.addButton(r.actionCaption.isEmpty() ? QStringLiteral("OK") : r.actionCaption,
                                        QMessageBox::AcceptRole);
    QPushButton* cancel = r.cancelCaption.isEmpty() ? nullptr : box.addButton(r.cancelCaption, QMessageBox::RejectRole);
    QPushButton* alternate =
        r.alternateCaption.isEmpty() ? nullptr : box.addButton(r.alternateCaption, QMessageBox::DestructiveRole);
    box.setDefaultButton(action);
    if (cancel) box.setEscapeButton(cancel);
    if (!r.message.isEmpty()) box.setText(r.message);
    if (!r.explanation.isEmpty()) box.setInformativeText(r.explanation);
    // A short message made a box so narrow that the window manager cut its
    // title ("KV...ic"). QMessageBox fixes its own size from its layout's
    // minimum, so the title's width goes in as a spacer, after every setter
    // that rebuilds the layout.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont bold = box.font();
        bold.setBold(true);
        const int needed = QFontMetrics(bold).horizontalAdvance(title) + kTitleBarRoom;
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
    if (box.dismissed) return 0;
    QAbstractButton* pressed = box.clickedButton();
    if (pressed == action) return 1;
    if (alternate && pressed == alternate) return 2;
    return 0;
}
