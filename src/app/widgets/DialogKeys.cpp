#include "app/widgets/DialogKeys.h"

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace dialogkeys {

namespace {
// An editable pop-up takes Return for its inline completion while part of its
// text is selected, as it is once Tab has moved into it: the key never
// reached the dialog, and OK wanted a second Return. The text shown is the
// entry either way, so Return goes on to the dialog at once.
class ReturnToDialog : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* popup = qobject_cast<QComboBox*>(o);
        const auto* key = static_cast<QKeyEvent*>(e);
        if (!popup || !popup->isEditable() || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)) return false;
        e->ignore();  // handed to the parents, up to the dialog
        return true;
    }
};

// A window that is no QDialog has no default button of its own: Return that
// the controls pass on up to the window presses the accepting button there.
class ReturnAccepts : public QObject {
public:
    ReturnAccepts(QWidget* window, QPushButton* accepting) : QObject(window), mWindow(window), mAccepting(accepting) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != mWindow || e->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        const bool plain = key->modifiers() == Qt::NoModifier ||
                           (key->key() == Qt::Key_Enter && key->modifiers() == Qt::KeypadModifier);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || !plain) return false;
        if (mAccepting && mAccepting->isVisible() && mAccepting->isEnabled()) mAccepting->click();
        return true;
    }

private:
    QWidget* mWindow;
    QPointer<QPushButton> mAccepting;
};
}  // namespace

void ReturnPresses(QPushButton* accepting) {
    QWidget* dialog = accepting->window();
    // A push button that Return passes by while it has the focus would hand
    // the key to the default button: Return on Cancel would accept.
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        b->setDefault(false);
        b->setAutoDefault(true);
    }
    accepting->setDefault(true);
    if (!qobject_cast<QDialog*>(dialog)) dialog->installEventFilter(new ReturnAccepts(dialog, accepting));
    auto* toDialog = new ReturnToDialog(dialog);
    for (QComboBox* popup : dialog->findChildren<QComboBox*>()) popup->installEventFilter(toDialog);
}

}  // namespace dialogkeys
