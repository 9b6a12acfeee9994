#include "app/widgets/QtUiSink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {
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
    box.setWindowTitle(r.title);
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
    box.exec();
    if (box.dismissed) return 0;
    QAbstractButton* pressed = box.clickedButton();
    if (pressed == action) return 1;
    if (alternate && pressed == alternate) return 2;
    return 0;
}
