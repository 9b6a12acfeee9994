/*
 * Holds the building blocks the per-type pages use for their controls and messages. The widget
 * helpers give each new control a parent, which then owns it, and a fixed position, so no layout
 * is involved. The message functions all go through the current platform::UiSink and differ in
 * icon, captions and whether the answer matters.
 */
#include "prefswindow/gui/PageParts.h"

#include <QPixmap>
#include <QSignalBlocker>

#include "platform/Localization.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

namespace prefswindow {

QString kInitBtn() { return KV7_TEXT("PreferencesWindow.kInitBtn", "Initialize"); }

// The order is a contract: the window uses a list row as the index of its page, and pages pick
// their own caption by position, such as [0] for Motor Information.
QStringList IndividualPageCaptions() {
    return {KV7_TEXT("PreferencesWindow.kMotorInformation", "Motor Information"),
            KV7_TEXT("PreferencesWindow.kDefaultDirection", "Default Direction"),
            KV7_TEXT("PreferencesWindow.kLimitAngle", "Limit Angle"),
            KV7_TEXT("PreferencesWindow.kZeroPointSetting", "Zero point"),
            KV7_TEXT("PreferencesWindow.kSimulationTag", "Simulation")};
}

// Returns the same box for chaining. The font also passes down to child widgets that set none of
// their own.
QGroupBox* makeCaptioned(QGroupBox* box, const QString& caption) {
    box->setTitle(caption);
    QFont f = box->font();
    f.setPixelSize(12);
    box->setFont(f);
    return box;
}

QLabel* pageLabel(QWidget* parent, const QString& text, const QRect& r) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

QPushButton* pageButton(QWidget* parent, const QString& text, const QRect& r) {
    auto* b = new QPushButton(text, parent);
    b->setGeometry(r);
    // In a dialog, push buttons are auto-default, so a focused one would take the Return key meant
    // for OK.
    b->setAutoDefault(false);
    return b;
}

QLabel* pagePicture(QWidget* parent, const QString& file, const QPoint& at) {
    auto* l = new QLabel(parent);
    const QPixmap pix(platform::SpecialFolders::resource(file));
    l->setPixmap(pix);
    // A picture that fails to load leaves a 1 by 1 label instead of an empty geometry.
    l->setGeometry(QRect(at, pix.isNull() ? QSize(1, 1) : pix.size()));
    return l;
}

// The bound is checked after the extra row is added. With three rows and an extra, row 3 selects
// the extra, while row 4 gives -1, no selection.
void fillPopup(QComboBox* popup, const QStringList& rows, const std::optional<int>& extra, int row) {
    // Clearing and refilling change the current index several times; listeners hear none of it.
    QSignalBlocker block(popup);
    popup->clear();
    popup->addItems(rows);
    if (extra) popup->addItem(QString::number(*extra));
    popup->setCurrentIndex(row < popup->count() ? row : -1);
}

namespace {
void showBox(int icon, const QString& message) {
    platform::MessageRequest m;
    m.icon = icon;
    m.message = message;
    m.actionCaption = QStringLiteral("OK");
    platform::UiSink::current().message(m);
}
}  // namespace

void showCaution(const QString& message) { showBox(1, message); }

void showNote(const QString& message) { showBox(0, message); }

bool askQuestion(const QString& message, const QString& action, const QString& explanation) {
    platform::MessageRequest m;
    m.icon = 3;
    m.message = message;
    m.explanation = explanation;
    m.actionCaption = action;
    m.cancelCaption = KV7_TEXT("PreferencesWindow.kキャンセル", "Cancel");
    // Only the action button answers 1; any other result counts as no.
    return platform::UiSink::current().message(m) == 1;
}

}  // namespace prefswindow
