#pragma once
// The program's real message boxes answered as a user answers them, by keys:
// Tab until the button with the caption has the focus, then Space.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace kv7test {

// Runs `action`; each message box shown meanwhile gets the next caption of
// `captions` pressed (an empty caption, a caption the box lacks or a box
// past the list: Escape). Gives the texts of the boxes, in order.
inline QStringList AnswerBoxesByKeys(const std::function<void()>& action, const QStringList& captions) {
    QStringList asked;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || QApplication::activeWindow() != box || !box->windowHandle() ||
            !box->windowHandle()->isExposed())
            return;
        const QString caption = captions.value(asked.size());
        asked << box->text();
        auto focused = [box, &caption] {
            auto* b = qobject_cast<QPushButton*>(box->focusWidget());
            return b && b->text() == caption ? b : nullptr;
        };
        for (int i = 0; !caption.isEmpty() && !focused() && i < 8; ++i)
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Tab);
        if (QPushButton* b = focused()) QTest::keyClick(b, Qt::Key_Space);
        else QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start();
    action();
    poll.stop();
    return asked;
}

}  // namespace kv7test
