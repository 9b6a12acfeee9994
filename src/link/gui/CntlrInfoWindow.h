#pragma once
// The controller information dialog: what the information exchange read
// from the controller, in ten read-only fields under "Controller" and
// "Program". It exists at most once; it is empty until filled.
#include <QByteArray>
#include <QDialog>

class QLineEdit;
class QPushButton;

class CntlrInfoWindow : public QDialog {
    Q_OBJECT
public:
    // Fills the one dialog (made when there is none) and shows it; returns at once.
    static void OpenWithData(const QByteArray& ctrlrInfo, const QByteArray& checksum, const QByteArray& progInfo);
    // The open dialog, or nullptr.
    static CntlrInfoWindow* current();

    QLineEdit* CtrlrEF[10] = {};
    QPushButton* PushButton1 = nullptr;

private:
    explicit CntlrInfoWindow(QWidget* parent);
};
