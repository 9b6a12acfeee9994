#include "app/widgets/QtUiSink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <memory>

#include "app/widgets/OnScreen.h"
#include "app/widgets/TitleBar.h"

namespace {
// Escape and closing the window choose no button: the answer is 0 also for
// a dialog whose only button Qt would otherwise press on Escape.
class AnswerBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool dismissed = false;

protected:
    // The box sizes itself as it shows; only then can it be centred over
    // the window that asked.
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        onscreen::PlaceOver(this, parentWidget());
    }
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

// A dialog that has just closed stays the active window until the window
// system has activated the window under it: a box asked right after it (the
// print dialog's OK, then "Nothing was printed.") belongs to the window that
// opened the dialog, not to the screen's centre. A pop-up (a list of
// completions, a menu) is never the window the user works in.
bool WorksIn(const QWidget* w) { return w && w->windowType() != Qt::Popup; }
QWidget* ShownWindowOf(QWidget* w) {
    while (w && !w->isVisible()) w = w->parentWidget();
    return w ? w->window() : nullptr;
}
}  // namespace

// The window the user works in: the dialog in front, else the active window,
// else the window that was active last, while the program was in the back.
QWidget* QtUiSink::asker() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow(); WorksIn(active))
        if (QWidget* shown = ShownWindowOf(active)) return shown;
    if (QWidget* shown = ShownWindowOf(mLastActive.data())) return shown;
    // The window active last was a question of a dialog, gone with it (the
    // print dialog's "already exists. Do you want to overwrite it?").
    return ShownWindowOf(mLastOwner.data());
}

QtUiSink::QtUiSink() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        mWatch = QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [this] {
            QWidget* active = QApplication::activeWindow();
            if (!WorksIn(active)) return;
            mLastActive = active;
            while (active->parentWidget()) active = active->parentWidget()->window();
            mLastOwner = active;
        });
}

QtUiSink::~QtUiSink() { QObject::disconnect(mWatch); }

void QtUiSink::beep() { QApplication::beep(); }

int QtUiSink::message(const platform::MessageRequest& r) {
    // Over the window that asked, as its own box; a box whose window closes
    // while it is open goes with it, and counts as dismissed.
    QPointer<AnswerBox> guard = new AnswerBox(asker());
    AnswerBox& box = *guard;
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
        const int needed = TitleBarWidth(title, box.font());
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
    if (!guard) return 0;
    const std::unique_ptr<AnswerBox> owned(guard.data());
    if (box.dismissed) return 0;
    QAbstractButton* pressed = box.clickedButton();
    if (pressed == action) return 1;
    if (alternate && pressed == alternate) return 2;
    return 0;
}
