/*
 * Builds and fills the one controller information dialog. OpenWithData() creates the dialog if
 * none is open, has the three raw replies formatted into text fields, writes those into the line
 * edits by index and brings the dialog to the front. The constructor only lays out empty fields,
 * so the index order of labels, positions and formatted fields has to agree. Closing deletes the
 * dialog, and the guarded pointer then falls back to null, so the next call builds a fresh one.
 */
#include "link/gui/CntlrInfoWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include "link/ControllerInfoFormat.h"
#include "link/gui/FormLayout.h"
#include "platform/Localization.h"
#include "app/widgets/WindowFront.h"

namespace {
// A QPointer becomes null by itself when the dialog is destroyed on closing, so nothing has to
// reset it.
QPointer<CntlrInfoWindow> gInfo;

// Padding and other control bytes of the stored name are drawn as dots.
QString shown(const QString& text) {
    // Works on a copy and swaps characters one for one, so the length is kept: "AB" followed by
    // two zero bytes shows as "AB··".
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QChar(0x00B7);
    }
    return out;
}
}  // namespace

CntlrInfoWindow* CntlrInfoWindow::current() { return gInfo; }

CntlrInfoWindow::CntlrInfoWindow(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(KV7_TEXT("CntlrInfoWindow.kコントローラーの情報", "Controller Information"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(270, 455);
    linkgui::paintFormGrey(this);

    QFont groupFont = font();
    groupFont.setPixelSize(12);
    auto* box1 = new QGroupBox(KV7_TEXT("CntlrInfoWindow.kコントローラー", "Controller"), this);
    box1->setGeometry(10, 10, 250, 230);
    box1->setFont(groupFont);
    auto* box2 = new QGroupBox(KV7_TEXT("CntlrInfoWindow.kプログラム", "Program"), this);
    box2->setGeometry(10, 250, 250, 160);
    box2->setFont(groupFont);

    // The position in this list is the field's index everywhere: 0 to 5 belong to the controller
    // box, 6 to 9 to the program box.
    const QString labels[10] = {
        KV7_TEXT("CntlrInfoWindow.kコントローラーID", "Controller ID:"),
        KV7_TEXT("CntlrInfoWindow.kファームウェア", "Firmware ver:"),
        KV7_TEXT("CntlrInfoWindow.kメモリ容量", "Memory Size:"),
        KV7_TEXT("CntlrInfoWindow.kバリアブル", "Variable:"),
        KV7_TEXT("CntlrInfoWindow.kスタック", "Stack:"),
        KV7_TEXT("CntlrInfoWindow.kチェックサム", "Checksum:"),
        KV7_TEXT("CntlrInfoWindow.kファイル", "File:"),
        KV7_TEXT("CntlrInfoWindow.k日付", "Date:"),
        KV7_TEXT("CntlrInfoWindow.k時刻", "Time:"),
        KV7_TEXT("CntlrInfoWindow.kサイズ", "Size:"),
    };
    // These are heights within the dialog, not within the group boxes; the loop subtracts the
    // box's corner. Field 6 at 280 lies in the box starting at 250, so it is placed at 30 inside
    // it.
    const int tops[10] = {40, 72, 106, 140, 174, 204, 280, 312, 346, 380};
    QFont fieldFont = font();
    fieldFont.setPixelSize(12);
    fieldFont.setBold(true);
    for (int i = 0; i < 10; ++i) {
        QGroupBox* box = i < 6 ? box1 : box2;
        const QPoint origin = box->geometry().topLeft();
        linkgui::label(box, labels[i], 20 - origin.x(), tops[i] - origin.y(), 100, 20, Qt::AlignRight, 10);
        auto* f = new QLineEdit(box);
        f->setGeometry(126 - origin.x(), tops[i] - origin.y(), 120, 18);
        f->setFont(fieldFont);
        f->setReadOnly(true);
        f->setFrame(false);
        // Background and text colour are set together; with only one of them fixed, a dark system
        // palette could make the text unreadable.
        QPalette fp = f->palette();
        fp.setColor(QPalette::Base, Qt::white);
        fp.setColor(QPalette::Text, Qt::black);
        f->setPalette(fp);
        f->setAttribute(Qt::WA_MacShowFocusRect, false);
        CtrlrEF[i] = f;
    }
    PushButton1 = new QPushButton(KV7_TEXT("CntlrInfoWindow.k閉じる", "Close"), this);
    PushButton1->setGeometry(101, 422, 69, 20);
    PushButton1->setFont(groupFont);
    // Buttons in a QDialog are auto-default otherwise, and Return in a field would then close the
    // dialog.
    PushButton1->setAutoDefault(false);
    connect(PushButton1, &QPushButton::clicked, this, &QWidget::close);
    // File > Close of the menu bar: the same shortcut closes the dialog.
    auto* fileClose = new QShortcut(QKeySequence::Close, this);
    connect(fileClose, &QShortcut::activated, this, &QWidget::close);

    // Keyboard order: the controller fields, the button, the program fields.
    for (int i = 0; i < 5; ++i) setTabOrder(CtrlrEF[i], CtrlrEF[i + 1]);
    // Each call links one pair, so the chain runs 5, button, 6 and the calls must follow that
    // order.
    setTabOrder(CtrlrEF[5], PushButton1);
    setTabOrder(PushButton1, CtrlrEF[6]);
    for (int i = 6; i < 9; ++i) setTabOrder(CtrlrEF[i], CtrlrEF[i + 1]);
}

void CntlrInfoWindow::OpenWithData(const QByteArray& ctrlrInfo, const QByteArray& checksum,
                                   const QByteArray& progInfo) {
    // An open dialog is refilled in place. With no active window the parent is null and the dialog
    // stands on its own.
    if (!gInfo) gInfo = new CntlrInfoWindow(QApplication::activeWindow());
    const ControllerInfoFields fields = FormatControllerInformation(ctrlrInfo, checksum, progInfo);
    // CtrlrEF has ten entries, so kCount must not grow beyond that without enlarging it and the
    // lists in the constructor.
    for (int i = 0; i < ControllerInfoFields::kCount; ++i) {
        gInfo->CtrlrEF[i]->setText(i == ControllerInfoFields::kFile ? shown(fields[i]) : fields[i]);
        // setText() leaves the cursor at the end, which would show the tail of a text too long for
        // the field.
        gInfo->CtrlrEF[i]->setCursorPosition(0);
        // The tip is set on every fill, also to empty, so a reused dialog keeps no tip from an
        // earlier reading.
        const QString& read = fields.asRead[static_cast<size_t>(i)];
        gInfo->CtrlrEF[i]->setToolTip(
            read.isEmpty() ? QString() : KV7_TEXT("CntlrInfoWindow.kAsRead", "As read: %1").arg(read));
    }
    ShowInFront(gInfo);
}
