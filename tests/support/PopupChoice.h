#pragma once
// A pop-up menu answered as a user answers it, by keys: the next menu that
// pops up gets the entry with `entry` as its text made current and Return
// pressed (an empty text: Escape). Arm it, then do what opens the menu.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QString>
#include <QTest>
#include <QTimer>

namespace kv7test {

// `*chosen`, when given, says whether a menu came and held the entry.
inline void ChooseInNextPopup(const QString& entry, bool* chosen = nullptr) {
    if (chosen) *chosen = false;
    QTimer::singleShot(50, [entry, chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (!entry.isEmpty() && a->text() == entry) menu->setActiveAction(a);
        if (chosen) *chosen = entry.isEmpty() || menu->activeAction() != nullptr;
        QTest::keyClick(menu, entry.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
    });
}

}  // namespace kv7test
