#include "app/windows/WindowRules.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

#include "app/core/MenuMnemonics.h"

namespace windowrules {
namespace {

QString describe(const QWidget* w) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) name += QLatin1Char(' ') + w->objectName();
    return name;
}

// A language entry of the Help menu names its language in itself.
bool namesALanguage(const QString& text) {
    static const QSet<QString> languages = {
        QStringLiteral("日本語"),    QStringLiteral("这边中文版"), QStringLiteral("한국어"),
        QStringLiteral("English"),  QStringLiteral("Deutsche"),  QStringLiteral("Italiana"),
        QStringLiteral("Française"), QStringLiteral("Española"), QStringLiteral("Portuguesa")};
    return languages.contains(text);
}

// The help tag Qt makes of an item's text when none is given: its
// marks and ellipsis dropped.
QString derivedToolTip(QString text) {
    text.remove(QStringLiteral("..."));
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// Every item text and help tag of a menu and its submenus that `keep` takes.
void menuTexts(QMenu* menu, const QString& where, const std::function<bool(const QString&)>& keep, QStringList& found) {
    for (QAction* a : menu->actions()) {
        if (!namesALanguage(dazaRorirUtil::WithoutMnemonic(a->text())) && keep(a->text()))
            found << where + QStringLiteral(" menu item \"") + a->text() + QLatin1Char('"');
        if (keep(a->toolTip()) && a->toolTip() != a->text() && a->toolTip() != derivedToolTip(a->text()))
            found << where + QStringLiteral(" menu help tag \"") + a->toolTip() + QLatin1Char('"');
        if (a->menu()) menuTexts(a->menu(), where, keep, found);
    }
}

// The texts one widget shows, each with what it is.
QList<QPair<QString, QString>> shownTexts(QWidget* w) {
    QList<QPair<QString, QString>> t;
    t << qMakePair(QStringLiteral("help tag"), w->toolTip()) << qMakePair(QStringLiteral("status tip"), w->statusTip());
    if (w->isWindow()) t << qMakePair(QStringLiteral("title"), w->windowTitle());
    if (auto* l = qobject_cast<QLabel*>(w)) t << qMakePair(QStringLiteral("caption"), l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) t << qMakePair(QStringLiteral("caption"), b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) t << qMakePair(QStringLiteral("title"), g->title());
    if (auto* e = qobject_cast<QLineEdit*>(w))
        t << qMakePair(QStringLiteral("field"), e->text()) << qMakePair(QStringLiteral("placeholder"), e->placeholderText());
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) t << qMakePair(QStringLiteral("text"), e->toPlainText());
    if (auto* e = qobject_cast<QTextEdit*>(w)) t << qMakePair(QStringLiteral("text"), e->toPlainText());
    if (auto* c = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i) t << qMakePair(QStringLiteral("pop-up entry"), c->itemText(i));
    if (auto* tabs = qobject_cast<QTabBar*>(w))
        for (int i = 0; i < tabs->count(); ++i) t << qMakePair(QStringLiteral("tab"), tabs->tabText(i));
    if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model() && !qobject_cast<QComboBox*>(w->parentWidget())) {
        const QAbstractItemModel* m = v->model();
        for (int r = 0; r < m->rowCount(v->rootIndex()); ++r)
            for (int c = 0; c < m->columnCount(v->rootIndex()); ++c) {
                const QModelIndex i = m->index(r, c, v->rootIndex());
                t << qMakePair(QStringLiteral("row"), i.data(Qt::DisplayRole).toString())
                  << qMakePair(QStringLiteral("row help tag"), i.data(Qt::ToolTipRole).toString());
            }
    }
    if (auto* h = qobject_cast<QHeaderView*>(w); h && h->model())
        for (int s = 0; s < h->count(); ++s)
            t << qMakePair(QStringLiteral("heading"), h->model()->headerData(s, h->orientation()).toString());
    for (QAction* a : w->actions()) t << qMakePair(QStringLiteral("action"), a->text());
    return t;
}

bool takesText(QWidget* w) {
    if (!(w->focusPolicy() & Qt::TabFocus)) return false;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w)) return !e->isReadOnly();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return !s->isReadOnly();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->isEditable();
    return false;
}

// A control the form keeps outside the window: the user never sees it.
bool parked(QWidget* w) {
    // In a form that scrolls, a control out of sight is scrolled into view as
    // it is reached: parked only outside the form.
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w)) {
            const QWidget* form = area->widget();
            return !QRect(QPoint(0, 0), form->size()).intersects(QRect(w->mapTo(form, QPoint(0, 0)), w->size()));
        }
    QWidget* window = w->window();
    return !QRect(QPoint(0, 0), window->size()).intersects(QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
}

}  // namespace

bool HasJapanese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF) || (u >= 0x3400 && u <= 0x4DBF) ||
            (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

namespace {
// The texts of `window` that `keep` takes, one line each; without
// `content`, the text a field holds (typed, loaded or shown as data) is left out.
QStringList textsOf(QWidget* window, const std::function<bool(const QString&)>& keep, bool content = true) {
    QStringList found;
    QList<QWidget*> widgets{window};
    widgets += window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            menuTexts(menu, describe(w), keep, found);
            continue;
        }
        // A word the robot is to hear, shown as it is spoken, tells its
        // meaning in an English help tag.
        auto* b = qobject_cast<QAbstractButton*>(w);
        const bool spokenWord = b && !b->toolTip().trimmed().isEmpty() && !HasJapanese(b->toolTip());
        for (const auto& [what, text] : shownTexts(w))
            if (keep(text) && !(spokenWord && b && text == b->text()) &&
                (content || (what != QLatin1String("field") && what != QLatin1String("text"))))
                found << QStringLiteral("%1 / %2 %3 \"%4\"").arg(window->windowTitle(), describe(w), what, text.left(80));
    }
    found.removeDuplicates();
    return found;
}
}  // namespace

QStringList JapaneseTexts(QWidget* window) { return textsOf(window, HasJapanese); }

bool HoldsEnglishWords(const QString& text, const QSet<QString>& alsoNames) {
    QString t = text;
    t.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
    // Addresses are written as they are in every language.
    t.remove(QRegularExpression(QStringLiteral("\\S+@\\S+|https?://\\S+")));
    // Names the program and the robot world carry in every language, and
    // units as they are written.
    static const QSet<QString> names = {
        QStringLiteral("KV7Basic"), QStringLiteral("dazaRORIR"), QStringLiteral("BlueSMiRF"), QStringLiteral("Tavisk"),
        QStringLiteral("KV7Snap"), QStringLiteral("ms"), QStringLiteral("bps"),
        QStringLiteral("px"), QStringLiteral("Hz"), QStringLiteral("kHz"), QStringLiteral("Copyright"),
        // Written so in Japanese too: key names, brands, loanwords in Latin letters.
        QStringLiteral("Shift"), QStringLiteral("Bluetooth"), QStringLiteral("Web"), QStringLiteral("Linux"),
    };
    static const QRegularExpression word(QStringLiteral("(?<![.\\w/-])[A-Za-z][A-Za-z']*[A-Za-z](?![\\w/.])"));
    for (auto m = word.globalMatch(t); m.hasNext();) {
        const QString w = m.next().captured();
        if (w == w.toUpper() || names.contains(w) || alsoNames.contains(w)) continue;  // a command, a register, a name
        return true;
    }
    return false;
}

QStringList EnglishTexts(QWidget* window, const QSet<QString>& names) {
    return textsOf(
        window, [&names](const QString& text) { return !names.contains(text) && HoldsEnglishWords(text, names); },
        false);
}

QWidget* FirstInputField(QWidget* window) {
    QList<QWidget*> fields;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled() || !takesText(w)) continue;
        // The line of an editable pop-up menu stands for it.
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) continue;
        if (parked(w)) continue;
        fields << w;
    }
    auto at = [window](QWidget* w) { return w->mapTo(window, QPoint(0, 0)); };
    std::stable_sort(fields.begin(), fields.end(), [&](QWidget* a, QWidget* b) {
        const QPoint pa = at(a), pb = at(b);
        // Fields side by side in one row are read from the left.
        if (qAbs(pa.y() - pb.y()) * 2 < qMin(a->height(), b->height())) return pa.x() < pb.x();
        return pa.y() < pb.y();
    });
    return fields.isEmpty() ? nullptr : fields.first();
}

QStringList FocusFaults(QWidget* window, QWidget* expected) {
    QWidget* first = expected ? expected : FirstInputField(window);
    if (!first) return {};
    QWidget* focus = QApplication::focusWidget();
    // A window may keep the focus in a field parked out of sight on purpose,
    // to take the keys itself (the body settings' motor keys).
    if (focus && focus->window() == window && parked(focus)) return {};
    // The focus may rest on a part of the field (an editable pop-up's line).
    for (QWidget* f = focus; f; f = f->parentWidget())
        if (f == first) return {};
    return {QStringLiteral("%1: the focus is on %2, not on the first input field %3")
                .arg(window->windowTitle(), focus ? describe(focus) : QStringLiteral("nothing"), describe(first))};
}

namespace {

// A control the user reaches by Tab: Qt's focus chain passes one that shows,
// is enabled, takes Tab and lends its focus to no other widget.
bool tabStop(QWidget* w, QWidget* window) {
    return w->window() == window && w->isVisible() && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && !parked(w);
}

// A control as the user finds it: its kind, name or caption, and place.
QString where(QWidget* w) {
    QString name = describe(w);
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) name += QStringLiteral(" \"") + b->text() + u'"';
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    return name + QStringLiteral(" at %1,%2").arg(at.x()).arg(at.y());
}

// A text area whose Tab types a tab: Ctrl+Tab leads on from it.
bool keepsTab(QWidget* w) {
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return !e->tabChangesFocus() && !e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w)) return !e->tabChangesFocus() && !e->isReadOnly();
    return false;
}

QList<QWidget*> tabStops(QWidget* window) {
    QList<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (tabStop(w, window)) stops << w;
    return stops;
}

}  // namespace

qsizetype TabStopCount(QWidget* window) { return tabStops(window).size(); }

QStringList TabFaults(QWidget* window) {
    QCoreApplication::sendPostedEvents();
    const qsizetype count = tabStops(window).size();
    if (count < 2) return {};
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window) tabStops(window).first()->setFocus(Qt::TabFocusReason);
    QSet<QWidget*> reached;
    QWidget* const modal = QApplication::activeModalWidget();
    // Round the chain twice over: a control that holds Tab shows by what
    // stays unreached.
    for (qsizetype press = 0; press <= 2 * count + 2; ++press) {
        focus = QApplication::focusWidget();
        if (!focus || focus->window() != window)
            return {QStringLiteral("%1: Tab left the window").arg(window->windowTitle())};
        if (QApplication::activeModalWidget() != modal)
            return {QStringLiteral("%1: Tab on %2 opened a window").arg(window->windowTitle(), where(focus))};
        reached.insert(focus);
        QTest::keyClick(focus, Qt::Key_Tab, keepsTab(focus) ? Qt::ControlModifier : Qt::NoModifier);
    }
    QStringList faults;
    // A scroll area holding a form of controls is a stop that shows no focus.
    const QList<QWidget*> stops = tabStops(window);
    for (QWidget* w : reached)
        if (auto* area = qobject_cast<QScrollArea*>(w);
            area && area->widget() &&
            std::any_of(stops.cbegin(), stops.cend(), [area](QWidget* c) { return area->widget()->isAncestorOf(c); }))
            faults << QStringLiteral("%1: Tab stops on %2, which shows no focus, besides its controls").arg(window->windowTitle(), where(w));
    for (QWidget* w : stops)
        if (!reached.contains(w))
            faults << QStringLiteral("%1: Tab never reaches %2 (it stays among %3 controls, last on %4)")
                          .arg(window->windowTitle(), where(w))
                          .arg(reached.size())
                          .arg(where(focus));
    return faults;
}

}  // namespace windowrules
