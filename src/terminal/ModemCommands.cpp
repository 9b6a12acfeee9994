#include "terminal/ModemCommands.h"

#include "app/core/dazaRorirUtil.h"

namespace terminal {

namespace {

const QStringList& offOn() {
    static const QStringList rows = {QStringLiteral("0: disable"), QStringLiteral("1: enable")};
    return rows;
}

const QStringList& baudRows() {
    static const QStringList rows = {"1200", "2400", "4800", "9600", "19.2", "38.4",
                                     "57.6", "115K", "230K", "460K", "921K"};
    return rows;
}

const QStringList& parityRows() {
    static const QStringList rows = {"N: None", "E: Even", "O: Odd"};
    return rows;
}

ModemParam field(const char* control, int index, const char* text) {
    return {QString::fromLatin1(control), index, ModemValue::FieldText, QString::fromLatin1(text), {}, 0};
}

ModemParam popup(const char* control, int index, ModemValue value, const QStringList& rows, int initial) {
    return {QString::fromLatin1(control), index, value, {}, rows, initial};
}

ModemParam keyPopup(int menu, const QStringList& rows, int initial) {
    return popup("PopupMenu", menu, ModemValue::Key, rows, initial);
}

ModemCommand command(ModemGroup group, int index, const QString& caption, const char* help,
                     QList<ModemParam> params = {}) {
    return {group, index, caption, caption, QString::fromLatin1(help), std::move(params), {}, true, false};
}

QList<ModemCommand> actionCommands() {
    const auto a = ModemGroup::Action;
    const char* inquiry = "Performs an inquiry scan";
    QList<ModemCommand> t = {
        command(a, 0, "$$$", "Enter Command mode"),
        command(a, 1, "---", "Exit Command mode"),
        command(a, 2, "K", "Kill (disconnect)"),
        command(a, 3, "Q", "Causes device to be non-discoverable and non-connectable (temporarily)"),
        command(a, 4, QStringLiteral("&"), ""),
        command(a, 5, "Z", ""),
        command(a, 6, "F,1", "Go to FAST data mode, ends configuration immediately"),
        command(a, 7, "R,1", "Forces a complete reboot of the device (similar to a power cycle) \r"),
        command(a, 8, "H", "Help"),
        command(a, 9, "P,", "Sends P, and the line end chosen beside it",
                {popup("AcPPM", -1, ModemValue::RowText, {"CRLF", "CR", "LF"}, 0)}),
        command(a, 10, "T,", "Sends T, and 0 or 1", {popup("AcTPM", -1, ModemValue::Key, offOn(), 1)}),
        command(a, 11, "I", inquiry, {field("ActEF", 11, "")}),
        command(a, 12, "IN", inquiry, {field("ActEF", 12, "")}),
        command(a, 13, "IR", inquiry, {field("ActEF", 13, "")}),
        command(a, 14, "IS", inquiry, {field("ActEF", 14, "")}),
        command(a, 15, "C,", "Connect", {field("ActEF", 15, "")}),
        command(a, 16, "CT", "Connect with TIMER", {field("ActEF", 16, "")}),
    };
    t[0].lineEnd = false;  // the modem takes "$$$" only as a burst of its own
    return t;
}

QList<ModemCommand> setCommands() {
    const auto s = ModemGroup::Set;
    QList<ModemCommand> t = {
        command(s, 0, "S7,", "7 bit data mode", {keyPopup(1, offOn(), 1)}),
        command(s, 1, "SA,", "Authentication", {keyPopup(2, offOn(), 1)}),
        command(s, 2, "SB,", "Send BREAK",
                {keyPopup(3, {"1: 37ms", "2: 18.5ms", "3: 12ms", "4: 9ms", "5: 7ms", "6: 6ms"}, 1)}),
        command(s, 3, "SC,", "Service Class (hex word)", {field("SetEF", 3, "0002")}),
        command(s, 4, "SD,", "Device Class (hex word)", {field("SetEF", 4, "8040")}),
        command(s, 5, "SE,", "Encryption", {keyPopup(4, offOn(), 1)}),
        command(s, 6, "SF,", "Set Factory Defaults", {keyPopup(5, offOn(), 1)}),
        command(s, 7, "SI,", "Inquiry Scan Window. (hex word, min=0012, max=1000, default=0200)",
                {field("SetEF", 7, "0200")}),
        command(s, 8, "SJ,", "Page Scan Window. (hex word, min=0012, max=1000, default=0200)",
                {field("SetEF", 8, "0200")}),
        command(s, 9, "SL,", "Parity", {keyPopup(6, parityRows(), 0)}),
        command(s, 10, "SM,", "Mode", {keyPopup(7, {"0: slave", "1: master", "2: trigger", "3: auto"}, 0)}),
        command(s, 11, "SN,", "Friendly Name of the device. (max=16 characters)", {field("SetEF", 11, "ABCDE")}),
        command(s, 12, "SO,", "Extended Status String (max=8 characters)", {field("SetEF", 12, "ESC%")}),
        // No PIN ships with the program: the user types the modem's own.
        command(s, 13, "SP,", "Security Pin code. (max=16 characters)", {field("SetEF", 13, "")}),
        command(s, 14, "SR,", "Remote Address. (6bytes)", {field("SetEF", 14, "112233445566")}),
        command(s, 15, "SS,", "Service Name (1 to 16 characters)", {field("SetEF", 15, "Name")}),
        command(s, 16, "ST,",
                "Config Timer (0=no remote config, 1-252=Seconds, 253=Local only, 254=REMOTE only, "
                "255=Local/Remote , default=60)",
                {field("SetEF", 16, "255")}),
        command(s, 17, "SU,", "Baudrate", {keyPopup(8, baudRows(), 0)}),
        command(s, 18, "SW,", "Enable low power SNIFF mode. (default=0 :disabled, 0050 * 0.625 = 50 millisec)",
                {field("SetEF", 18, "0005")}),
        command(s, 19, "SX,", "Bonding enabled", {keyPopup(9, offOn(), 1)}),
        command(s, 20, "SZ,", "Raw Baudrate (decimal, Baudrate * 0.004096)", {field("SetEF", 20, "39.3216")}),
        command(s, 21, "S~,", "Profile to use", {keyPopup(12, {"0: SPP", "1: DUNDCE", "2: DUN DTE", "3: MDM"}, 1)}),
        command(s, 22, "S$,", "Configuration detect", {field("SetEF", 22, "$$$")}),
    };
    t[13].secret = true;
    return t;
}

QList<ModemCommand> getCommands() {
    const auto g = ModemGroup::Get;
    const QStringList settings = {"7: 7 bit data mode.",
                                  "A: Authentication.",
                                  "B: Send BREAK..",
                                  "C: Service Class.",
                                  "D: Device Class.",
                                  "E: Encryption.",
                                  "F: Set Factory Defaults.",
                                  "I: Inquiry Scan Window.",
                                  "J: Page Scan Window.",
                                  "L: Parity.",
                                  "M: Mode.",
                                  "N: Friendly Name of the device.",
                                  "O: Extended Status String.",
                                  "P: Security Pin code.",
                                  "R: Remote Address.",
                                  "S: Service Name.",
                                  "T: Config Timer.",
                                  "U: Baudrate.",
                                  "W: Enable low power SNIFF mode.",
                                  "X: Bonding enabled.",
                                  "Z: Raw Baudrate.",
                                  "~: Profile to use.",
                                  "$: Configuration detect."};
    QList<ModemCommand> t = {
        command(g, 0, "D", "Display basic settings"),
        command(g, 1, "E", "Display extended settings"),
        command(g, 2, "M", ""),
        command(g, 3, "O", ""),
        command(g, 4, "G", "Display the setting chosen beside it", {keyPopup(13, settings, 1)}),
        command(g, 5, "GB", "Bluetooth address"),
        command(g, 6, "GK", "Current connection status. (1=connected or 0)"),
        command(g, 7, QStringLiteral("G&"), "PIO Pins"),
        command(g, 8, "V", "Software release version"),
    };
    const QString extended = QStringLiteral("(Service Name, Service Class, Device Class, Config Timer)");
    t[0].note = QStringLiteral("(Address, Name, Uart Settings, Security, Pin code, Bonding, Remote Address)");
    t[1].note = extended;
    t[2].note = QStringLiteral("Display remote side modem signal status.");
    t[3].note = extended;
    return t;
}

}  // namespace

const QList<ModemCommand>& ModemCommands() {
    static const QList<ModemCommand> table = [] {
        QList<ModemCommand> t = actionCommands() + setCommands() + getCommands();
        t << command(ModemGroup::Change, 0, "U,", "Temporary Uart Change",
                     {popup("ChgPM", 0, ModemValue::RowText, baudRows(), 0),
                      popup("ChgPM", 1, ModemValue::Key, parityRows(), 0)});
        return t;
    }();
    return table;
}

const QList<ModemPicker>& ModemPickers() {
    static const QList<ModemPicker> pickers = {
        {"PopupMenu", 10, 14, {"Z: Erase any stored address", "I: Write the last address"}},
        {"PopupMenu", 11, 16, {"60: default", "253: Local only", "254: REMOTE only", "255: Local/Remote"}},
    };
    return pickers;
}

const ModemCommand* FindModemCommand(ModemGroup group, int index) {
    for (const ModemCommand& c : ModemCommands())
        if (c.group == group && c.index == index) return &c;
    return nullptr;
}

QString ModemGroupHeading(ModemGroup group) {
    switch (group) {
    case ModemGroup::Action: return QStringLiteral("Action Command");
    case ModemGroup::Set: return QStringLiteral("Set Command");
    case ModemGroup::Get: return QStringLiteral("Get Command");
    case ModemGroup::Change: return QStringLiteral("Change Command");
    }
    return {};
}

QString ModemKey(const QString& row) {
    const qsizetype colon = row.indexOf(QLatin1Char(':'));
    return colon < 0 ? row : row.left(colon);
}

std::optional<ModemLine> ComposeModemLine(const ModemCommand& command, const QStringList& current) {
    QStringList values;
    for (int i = 0; i < command.params.size(); ++i) {
        const QString text = current.value(i);
        values << (command.params[i].value == ModemValue::Key ? ModemKey(text) : text);
    }
    const QString value = values.join(QLatin1Char(','));
    if (command.secret && value.isEmpty()) return std::nullopt;
    const QString end = command.lineEnd ? dazaRorirUtil::gEOW : QString();
    ModemLine line;
    line.bytes = (command.sent + value + end).toUtf8();
    // The PIN stays off the screen; its length too.
    line.echo = command.sent + (command.secret ? QStringLiteral("****") : value) + end;
    return line;
}

ModemLine FreeModemLine(const QString& text) { return {text.toUtf8(), text}; }

}  // namespace terminal
