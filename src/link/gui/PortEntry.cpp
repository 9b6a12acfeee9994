/*
 * Turns an editable combo box into a port chooser and translates between its text and a port
 * record. MakePortEntry() prepares the box once, FillPortEntry() lists the ports and shows the
 * remembered one, and PortOfEntry() reads the choice back. The same port list must be given to
 * filling and reading, because a row number is used directly as an index into it.
 */
#include "link/gui/PortEntry.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/core/dazaRorirUtil.h"
#include "link/SerialLink.h"
#include "link/tools/PortChoice.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

namespace linkgui {

namespace {
QString kChoosePort() {
    return KV7_TEXT("PortSettingWindow.kTypePath", "Choose a listed port, or type the device path of the port (/dev/...).");
}
}  // namespace

void MakePortEntry(QComboBox* popup) {
    popup->setEditable(true);
    // Without this, Return would add the typed path as a new row, and rows would no longer match
    // the port list.
    popup->setInsertPolicy(QComboBox::NoInsert);
    popup->lineEdit()->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    popup->setToolTip(kChoosePort());
}

void FillPortEntry(QComboBox* popup, const QList<SerialPortInfo>& ports,
                   const std::optional<SerialPortInfo>& remembered) {
    popup->clear();
    for (const SerialPortInfo& p : ports) popup->addItem(p.mName);
    const int row = linktools::InitialPortRow(ports, remembered);
    // A remembered typed path wins over whatever row was proposed. If "/dev/pts/5" is remembered
    // and row 0 is "/dev/ttyUSB0", the typed path is shown.
    const bool typedElsewhere = remembered && IsTypedDevicePath(remembered->mName) &&
                                (row < 0 || ports[row].mName != remembered->mName);
    if (typedElsewhere) {
        // The row is cleared first, since changing the index rewrites the edit text.
        popup->setCurrentIndex(-1);
        popup->setEditText(remembered->mName);
    } else {
        popup->setCurrentIndex(row);
        if (row < 0) popup->setEditText(QString());
    }
}

std::optional<SerialPortInfo> PortOfEntry(const QComboBox* popup, const QList<SerialPortInfo>& ports,
                                          const QString& title, bool* refused, bool emptyRefused) {
    if (refused) *refused = false;
    const QString entry = popup->currentText().trimmed();
    const int row = popup->currentIndex();
    // Typing over a chosen row can leave currentIndex() on that row, so the row counts only while
    // its text still equals the entry. Otherwise the text is resolved by itself.
    if (row >= 0 && row < ports.size() && popup->itemText(row) == entry) return ports[row];
    std::optional<SerialPortInfo> port = linktools::ResolvePortEntry(ports, entry);
    // An empty entry is passed back as no port without complaint unless the caller asked for it to
    // be refused.
    if (!port && (emptyRefused || !entry.isEmpty())) {
        if (refused) *refused = true;
        RefusePortEntry(entry, title);
    }
    return port;
}

void RefusePortEntry(const QString& entry, const QString& title) {
    platform::Beep();
    dazaRorirUtil::MsgDlg(1, QStringLiteral("OK"), QString(), QString(),
                          entry.isEmpty() ? KV7_TEXT("PortSettingWindow.kNoPortChosen", "No serial port is chosen.")
                                          : KV7_TEXT("PortSettingWindow.kNoSuchPort",
                                                     "There is no serial port named \"%1\".")
                                                .arg(entry),
                          KV7_TEXT("PortSettingWindow.kChoosePort",
                                   "Choose a listed port, or type the device path of the port (/dev/...)."),
                          title);
}

}  // namespace linkgui
