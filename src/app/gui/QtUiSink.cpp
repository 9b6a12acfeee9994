/*
 * Shows message requests as application-modal Qt message boxes and turns the pressed button into a
 * number: 1 action, 2 alternate, 0 otherwise.
 */
#include "app/gui/QtUiSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void QtUiSink::beep() { QApplication::beep(); }

int QtUiSink::message(const platform::MessageRequest& r) {
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(r.title);
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Question};
    // The icon number is clamped to the table, so 7 gives the question icon and -1 the information
    // icon.
    box.setIcon(icons[qBound(0, r.icon, 3)]);
    QPushButton* action = box.addButton(r.actionCaption.isEmpty() ? QStringLiteral("OK") : r.actionCaption,
                                        QMessageBox::AcceptRole);
    // An empty caption means no button, and the pointer stays null for the tests below.
    QPushButton* cancel = r.cancelCaption.isEmpty() ? nullptr : box.addButton(r.cancelCaption, QMessageBox::RejectRole);
    QPushButton* alternate =
        r.alternateCaption.isEmpty() ? nullptr : box.addButton(r.alternateCaption, QMessageBox::DestructiveRole);
    box.setDefaultButton(action);
    if (cancel) box.setEscapeButton(cancel);
    if (!r.message.isEmpty()) box.setText(r.message);
    if (!r.explanation.isEmpty()) box.setInformativeText(r.explanation);
    box.exec();
    QAbstractButton* pressed = box.clickedButton();
    if (pressed == action) return 1;
    // Without the null test, a null clickedButton would equal a missing alternate button and be
    // reported as 2.
    if (alternate && pressed == alternate) return 2;
    return 0;
}
