/*
 * Puts a notice and a check box in a fixed-size modal dialog and turns the user's answer into the
 * dialog's result code. The two buttons are the only ways out: each ends in done(), while reject()
 * is overridden to do nothing, so neither Escape nor a close request gets past the question. The
 * check box acts twice, first by locking the refusing button while it is ticked, then as the value
 * PushButton1_Action compares with the stored preference. Refusing leaves that preference alone.
 */
#include "app/program/DiplomaticWindow.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "app/core/PreferClass.h"
#include "app/widgets/DialogKeys.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

QString DiplomaticWindow::k注意() { return KV7_TEXT("DiplomaticWindow.k注意", "Notice"); }
QString DiplomaticWindow::k同意する() { return KV7_TEXT("DiplomaticWindow.k同意する", "Agree"); }
QString DiplomaticWindow::k同意しない() { return KV7_TEXT("DiplomaticWindow.k同意しない", "Not Agree"); }
QString DiplomaticWindow::k同意書() {
    return KV7_TEXT("DiplomaticWindow.k同意書",
                    "KV7Basic is still being developed. Its authors accept no responsibility for any damage or "
                    "loss that using it may cause. Please click \"Agree\" only if you accept to use it at your "
                    "own risk.\r\r"
                    "The program may not work with your robot at all: connecting to the controller board and "
                    "sending programs to it have not been fully tried yet. In its present state it mainly serves "
                    "to collect experience for its further development.\r\r"
                    "Contact: kv7basic@example.org\r"
                    "Copyright (C) 2026 the KV7Basic authors.\r"
                    "All rights reserved.");
}
QString DiplomaticWindow::kNotShowDiplomric() {
    return KV7_TEXT("DiplomaticWindow.kNotShowDiplomric", "This dialog will not be displayed from now on.");
}

DiplomaticWindow::DiplomaticWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(k注意());
    setFixedSize(460, 307);
    setModal(true);
    auto* canvas1 = new QLabel(this);
    canvas1->setGeometry(20, 14, 48, 48);
    canvas1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    auto font = [](int points) {
        QFont f;
        // The layout is in points of a 72-dpi screen: one point per pixel.
        f.setPixelSize(points);
        return f;
    };
    PushButton1 = new QPushButton(k同意する(), this);
    PushButton1->setGeometry(360, 267, 80, 20);
    PushButton1->setFont(font(12));
    PushButton2 = new QPushButton(k同意しない(), this);
    PushButton2->setGeometry(249, 267, 90, 20);
    PushButton2->setFont(font(12));
    // Return presses "Agree", or the button the keyboard is on: a user who
    // reads the notice can go on by keyboard alone. Escape chooses neither.
    dialogkeys::ReturnPresses(PushButton1);
    auto* staticText1 = new QLabel(this);
    staticText1->setGeometry(80, 14, 365, 191);
    staticText1->setFont(font(11));
    staticText1->setWordWrap(true);
    staticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QString text = k同意書();
    // The notice marks its line ends with carriage returns, and the label breaks lines at line
    // feeds. A doubled "\r\r" so becomes one blank line between paragraphs.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    staticText1->setText(text);
    CheckBox1 = new QCheckBox(kNotShowDiplomric(), this);
    CheckBox1->setGeometry(153, 235, 292, 20);
    CheckBox1->setFont(font(11));
    // Never showing the notice again goes only with agreeing, so a tick greys out "Not Agree" and
    // clearing it brings the button back.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { PushButton2->setEnabled(!on); });
    connect(PushButton1, &QPushButton::clicked, this, &DiplomaticWindow::PushButton1_Action);
    // Calls done() directly, since reject() is empty here and would leave the dialog open.
    connect(PushButton2, &QPushButton::clicked, this, [this] { done(NotAgreed); });
}

void DiplomaticWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    platform::Beep();
}

void DiplomaticWindow::keyPressEvent(QKeyEvent* e) {
    // Stops Escape before QDialog turns it into reject(); other keys, Return among them, still
    // reach the base class.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

void DiplomaticWindow::PushButton1_Action() {
    dazaRorirUtil::PreferClass& pref = dazaRorirUtil::Pref();
    // Writes only on a change. The box starts clear, so with false stored, a plain Agree writes
    // nothing and a ticked one stores true; with true stored, a plain Agree puts it back to false.
    if (pref.mNotShowDiplomatic != CheckBox1->isChecked()) {
        pref.mNotShowDiplomatic = CheckBox1->isChecked();
        pref.WriteData();
    }
    done(Agreed);
}
