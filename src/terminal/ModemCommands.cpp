/*
 * Holds the table of modem commands behind a form and turns a chosen command with its current
 * values into the bytes to send and the text to show. The table is built once from one list for
 * each group; each entry names its controls, their starting content and how a value is taken from
 * them. A caller gets an entry from ModemCommands or FindModemCommand, collects the values in the
 * order of its params and passes both to ComposeModemLine. Text typed freely goes through
 * FreeModemLine instead and uses no entry.
 */
#include "terminal/ModemCommands.h"

#include "app/core/dazaRorirUtil.h"
#include "platform/Localization.h"

namespace terminal {

namespace {

// These rows are used with ModemValue::Key, so the part before the colon is what reaches the
// modem. A translation may change the words behind the colon but must keep 0 and 1 in front of it.
// The texts are fetched once, at the first call, and kept from then on.
const QStringList& offOn() {
    static const QStringList rows = {KV7_TEXT("BlueSMiRFWindow.kOff", "0: disable"),
                                     KV7_TEXT("BlueSMiRFWindow.kOn", "1: enable")};
    return rows;
}

// Rows without a colon: ModemKey returns them whole, so the same list serves "SU,", which asks for
// the key, and "U,", which asks for the row text. Both would send 9600 for the fourth row.
const QStringList& baudRows() {
    static const QStringList rows = {"1200", "2400", "4800", "9600", "19.2", "38.4",
                                     "57.6", "115K", "230K", "460K", "921K"};
    return rows;
}

// N, E and O are the keys that are sent, so they have to stay in front of the colon in every
// translation.
const QStringList& parityRows() {
    static const QStringList rows = {KV7_TEXT("BlueSMiRFWindow.kParityNone", "N: None"),
                                     KV7_TEXT("BlueSMiRFWindow.kParityEven", "E: Even"),
                                     KV7_TEXT("BlueSMiRFWindow.kParityOdd", "O: Odd")};
    return rows;
}

// A text field has no rows, so that list stays empty and the last number is 0. In the tables below
// a field's index equals the index of its command, as with SetEF 11 for "SN,". Control name and
// starting text are read as Latin-1.
ModemParam field(const char* control, int index, const char* text) {
    return {QString::fromLatin1(control), index, ModemValue::FieldText, QString::fromLatin1(text), {}, 0};
}

// initial counts rows from 0 and is not the key: 1 in the list for "SB," means the row "2:
// 18.5ms".
ModemParam popup(const char* control, int index, ModemValue value, const QStringList& rows, int initial) {
    return {QString::fromLatin1(control), index, value, {}, rows, initial};
}

// Covers the menus that share the control name PopupMenu and differ only by number. The numbers 1
// to 13 are each used once, with 10 and 11 taken by ModemPickers, so a further menu needs a new
// one.
ModemParam keyPopup(int menu, const QStringList& rows, int initial) {
    return popup("PopupMenu", menu, ModemValue::Key, rows, initial);
}

// The caption is stored twice, as the label and as the text that is sent, so it must be exactly
// what the modem expects. A caption ending in a comma expects its value right behind it. An entry
// starts with no note, with a line end and not secret; the list builders change these afterwards
// where a command differs.
ModemCommand command(ModemGroup group, int index, const QString& caption, const QString& help,
                     QList<ModemParam> params = {}) {
    return {group, index, caption, caption, help, std::move(params), {}, true, false};
}

// The index of each entry equals its position in this list, and the line below the list relies on
// the position. The commands I, IN, IR, IS and CT have no comma, so the text of their field
// follows the letters directly.
QList<ModemCommand> actionCommands() {
    const auto a = ModemGroup::Action;
    const QString inquiry = KV7_TEXT("BlueSMiRFWindow.kHelpInquiry", "Performs an inquiry scan");
    QList<ModemCommand> t = {
        command(a, 0, "$$$", KV7_TEXT("BlueSMiRFWindow.kHelpEnter", "Enter Command mode")),
        command(a, 1, "---", KV7_TEXT("BlueSMiRFWindow.kHelpExit", "Exit Command mode")),
        command(a, 2, "K", KV7_TEXT("BlueSMiRFWindow.kHelpKill", "Kill (disconnect)")),
        command(a, 3, "Q",
                KV7_TEXT("BlueSMiRFWindow.kHelpQuiet",
                         "Causes device to be non-discoverable and non-connectable (temporarily)")),
        command(a, 4, QStringLiteral("&"), QString()),
        command(a, 5, "Z", QString()),
        command(a, 6, "F,1",
                KV7_TEXT("BlueSMiRFWindow.kHelpFast", "Go to FAST data mode, ends configuration immediately")),
        command(a, 7, "R,1",
                KV7_TEXT("BlueSMiRFWindow.kHelpReboot",
                         "Forces a complete reboot of the device (similar to a power cycle) \r")),
        command(a, 8, "H", KV7_TEXT("BlueSMiRFWindow.kHelpHelp", "Help")),
        command(a, 9, "P,", KV7_TEXT("BlueSMiRFWindow.kHelpP", "Sends P, and the line end chosen beside it"),
                {popup("AcPPM", -1, ModemValue::RowText, {"CRLF", "CR", "LF"}, 0)}),
        command(a, 10, "T,", KV7_TEXT("BlueSMiRFWindow.kHelpT", "Sends T, and 0 or 1"),
                {popup("AcTPM", -1, ModemValue::Key, offOn(), 1)}),
        command(a, 11, "I", inquiry, {field("ActEF", 11, "")}),
        command(a, 12, "IN", inquiry, {field("ActEF", 12, "")}),
        command(a, 13, "IR", inquiry, {field("ActEF", 13, "")}),
        command(a, 14, "IS", inquiry, {field("ActEF", 14, "")}),
        command(a, 15, "C,", KV7_TEXT("BlueSMiRFWindow.kHelpConnect", "Connect"), {field("ActEF", 15, "")}),
        command(a, 16, "CT", KV7_TEXT("BlueSMiRFWindow.kHelpConnectTimer", "Connect with TIMER"),
                {field("ActEF", 16, "")}),
    };
    t[0].lineEnd = false;  // the modem takes "$$$" only as a burst of its own
    return t;
}

// Every entry here takes exactly one value, from a popup or from a text field. The starting texts
// are only what the field shows first; ComposeModemLine uses the values it is given and never
// falls back to them.
QList<ModemCommand> setCommands() {
    const auto s = ModemGroup::Set;
    QList<ModemCommand> t = {
        command(s, 0, "S7,", KV7_TEXT("BlueSMiRFWindow.kHelp7Bit", "7 bit data mode"), {keyPopup(1, offOn(), 1)}),
        command(s, 1, "SA,", KV7_TEXT("BlueSMiRFWindow.kHelpAuthentication", "Authentication"),
                {keyPopup(2, offOn(), 1)}),
        command(s, 2, "SB,", KV7_TEXT("BlueSMiRFWindow.kHelpBreak", "Send BREAK"),
                {keyPopup(3, {"1: 37ms", "2: 18.5ms", "3: 12ms", "4: 9ms", "5: 7ms", "6: 6ms"}, 1)}),
        command(s, 3, "SC,", KV7_TEXT("BlueSMiRFWindow.kHelpServiceClass", "Service Class (hex word)"),
                {field("SetEF", 3, "0002")}),
        command(s, 4, "SD,", KV7_TEXT("BlueSMiRFWindow.kHelpDeviceClass", "Device Class (hex word)"),
                {field("SetEF", 4, "8040")}),
        command(s, 5, "SE,", KV7_TEXT("BlueSMiRFWindow.kHelpEncryption", "Encryption"), {keyPopup(4, offOn(), 1)}),
        command(s, 6, "SF,", KV7_TEXT("BlueSMiRFWindow.kHelpFactory", "Set Factory Defaults"),
                {keyPopup(5, offOn(), 1)}),
        command(s, 7, "SI,",
                KV7_TEXT("BlueSMiRFWindow.kHelpInquiryWindow",
                         "Inquiry Scan Window. (hex word, min=0012, max=1000, default=0200)"),
                {field("SetEF", 7, "0200")}),
        command(s, 8, "SJ,",
                KV7_TEXT("BlueSMiRFWindow.kHelpPageWindow",
                         "Page Scan Window. (hex word, min=0012, max=1000, default=0200)"),
                {field("SetEF", 8, "0200")}),
        command(s, 9, "SL,", KV7_TEXT("BlueSMiRFWindow.kHelpParity", "Parity"), {keyPopup(6, parityRows(), 0)}),
        command(s, 10, "SM,", KV7_TEXT("BlueSMiRFWindow.kHelpMode", "Mode"),
                {keyPopup(
                    7,
                    {KV7_TEXT("BlueSMiRFWindow.kSlave", "0: slave"), KV7_TEXT("BlueSMiRFWindow.kMaster", "1: master"),
                     KV7_TEXT("BlueSMiRFWindow.kTrigger", "2: trigger"), KV7_TEXT("BlueSMiRFWindow.kAuto", "3: auto")},
                    0)}),
        command(s, 11, "SN,", KV7_TEXT("BlueSMiRFWindow.kHelpName", "Friendly Name of the device. (max=16 characters)"),
                {field("SetEF", 11, "ABCDE")}),
        command(s, 12, "SO,",
                KV7_TEXT("BlueSMiRFWindow.kHelpStatusString", "Extended Status String (max=8 characters)"),
                {field("SetEF", 12, "ESC%")}),
        // No PIN ships with the program: the user types the modem's own.
        command(s, 13, "SP,", KV7_TEXT("BlueSMiRFWindow.kHelpPin", "Security Pin code. (max=16 characters)"),
                {field("SetEF", 13, "")}),
        command(s, 14, "SR,", KV7_TEXT("BlueSMiRFWindow.kHelpRemote", "Remote Address. (6bytes)"),
                {field("SetEF", 14, "112233445566")}),
        command(s, 15, "SS,", KV7_TEXT("BlueSMiRFWindow.kHelpServiceName", "Service Name (1 to 16 characters)"),
                {field("SetEF", 15, "Name")}),
        command(s, 16, "ST,",
                KV7_TEXT("BlueSMiRFWindow.kHelpConfigTimer",
                         "Config Timer (0=no remote config, 1-252=Seconds, 253=Local only, 254=REMOTE only, "
                         "255=Local/Remote , default=60)"),
                {field("SetEF", 16, "255")}),
        command(s, 17, "SU,", KV7_TEXT("BlueSMiRFWindow.kHelpBaud", "Baudrate"), {keyPopup(8, baudRows(), 0)}),
        command(s, 18, "SW,",
                KV7_TEXT("BlueSMiRFWindow.kHelpSniff",
                         "Enable low power SNIFF mode. (default=0 :disabled, 0050 * 0.625 = 50 millisec)"),
                {field("SetEF", 18, "0005")}),
        command(s, 19, "SX,", KV7_TEXT("BlueSMiRFWindow.kHelpBonding", "Bonding enabled"), {keyPopup(9, offOn(), 1)}),
        command(s, 20, "SZ,", KV7_TEXT("BlueSMiRFWindow.kHelpRawBaud", "Raw Baudrate (decimal, Baudrate * 0.004096)"),
                {field("SetEF", 20, "39.3216")}),
        command(s, 21, "S~,", KV7_TEXT("BlueSMiRFWindow.kHelpProfile", "Profile to use"),
                {keyPopup(12, {"0: SPP", "1: DUNDCE", "2: DUN DTE", "3: MDM"}, 1)}),
        command(s, 22, "S$,", KV7_TEXT("BlueSMiRFWindow.kHelpConfigDetect", "Configuration detect"),
                {field("SetEF", 22, "$$$")}),
    };
    // Marks "SP,", so that its value is masked in the echo and an empty one is refused. The entry
    // is picked by position: a row added in front of it would put the mark on another command and
    // leave the PIN readable.
    t[13].secret = true;
    return t;
}

QList<ModemCommand> getCommands() {
    const auto g = ModemGroup::Get;
    // The key in front of the colon is appended to "G" without a separator: the starting row 1,
    // "A: Authentication.", sends GA, and the last row sends G$. The keys must therefore survive
    // translation unchanged.
    const QStringList settings = {KV7_TEXT("BlueSMiRFWindow.kGet7", "7: 7 bit data mode."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetA", "A: Authentication."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetB", "B: Send BREAK.."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetC", "C: Service Class."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetD", "D: Device Class."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetE", "E: Encryption."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetF", "F: Set Factory Defaults."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetI", "I: Inquiry Scan Window."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetJ", "J: Page Scan Window."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetL", "L: Parity."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetM", "M: Mode."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetN", "N: Friendly Name of the device."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetO", "O: Extended Status String."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetP", "P: Security Pin code."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetR", "R: Remote Address."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetS", "S: Service Name."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetT", "T: Config Timer."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetU", "U: Baudrate."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetW", "W: Enable low power SNIFF mode."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetX", "X: Bonding enabled."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetZ", "Z: Raw Baudrate."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetProfile", "~: Profile to use."),
                                  KV7_TEXT("BlueSMiRFWindow.kGetDetect", "$: Configuration detect.")};
    QList<ModemCommand> t = {
        command(g, 0, "D", KV7_TEXT("BlueSMiRFWindow.kHelpBasic", "Display basic settings")),
        command(g, 1, "E", KV7_TEXT("BlueSMiRFWindow.kHelpExtended", "Display extended settings")),
        command(g, 2, "M", QString()),
        command(g, 3, "O", QString()),
        command(g, 4, "G", KV7_TEXT("BlueSMiRFWindow.kHelpChosen", "Display the setting chosen beside it"),
                {keyPopup(13, settings, 1)}),
        command(g, 5, "GB", KV7_TEXT("BlueSMiRFWindow.kHelpAddress", "Bluetooth address")),
        command(g, 6, "GK", KV7_TEXT("BlueSMiRFWindow.kHelpStatus", "Current connection status. (1=connected or 0)")),
        command(g, 7, QStringLiteral("G&"), KV7_TEXT("BlueSMiRFWindow.kHelpPio", "PIO Pins")),
        command(g, 8, "V", KV7_TEXT("BlueSMiRFWindow.kHelpVersion", "Software release version")),
    };
    // Shared by the entries E and O. Notes are not read when a line is composed, so they never
    // reach the modem.
    const QString extended =
        KV7_TEXT("BlueSMiRFWindow.kNoteExtended", "(Service Name, Service Class, Device Class, Config Timer)");
    t[0].note = KV7_TEXT("BlueSMiRFWindow.kNoteBasic",
                         "(Address, Name, Uart Settings, Security, Pin code, Bonding, Remote Address)");
    t[1].note = extended;
    t[2].note = KV7_TEXT("BlueSMiRFWindow.kNoteModem", "Display remote side modem signal status.");
    t[3].note = extended;
    return t;
}

}  // namespace

// The table is built at the first call and never changes afterwards, so references and pointers
// into it stay valid for the rest of the run. Its texts keep the language of that first call.
const QList<ModemCommand>& ModemCommands() {
    static const QList<ModemCommand> table = [] {
        QList<ModemCommand> t = actionCommands() + setCommands() + getCommands();
        // The only command with two values. The baud rate is taken as the whole row and the parity
        // as its key, so 9600 with "E: Even" gives "U,9600,E".
        t << command(ModemGroup::Change, 0, "U,", KV7_TEXT("BlueSMiRFWindow.kHelpUart", "Temporary Uart Change"),
                     {popup("ChgPM", 0, ModemValue::RowText, baudRows(), 0),
                      popup("ChgPM", 1, ModemValue::Key, parityRows(), 0)});
        return t;
    }();
    return table;
}

// Menus that belong to no command's params, so ComposeModemLine takes nothing from them. Their
// second numbers, 14 and 16, are the indexes of "SR," and "ST," in the Set group and of the SetEF
// fields that supply those commands' values.
const QList<ModemPicker>& ModemPickers() {
    static const QList<ModemPicker> pickers = {
        {"PopupMenu",
         10,
         14,
         {KV7_TEXT("BlueSMiRFWindow.kEraseAddress", "Z: Erase any stored address"),
          KV7_TEXT("BlueSMiRFWindow.kWriteAddress", "I: Write the last address")}},
        {"PopupMenu",
         11,
         16,
         {KV7_TEXT("BlueSMiRFWindow.kTimerDefault", "60: default"),
          KV7_TEXT("BlueSMiRFWindow.kTimerLocal", "253: Local only"),
          KV7_TEXT("BlueSMiRFWindow.kTimerRemote", "254: REMOTE only"),
          KV7_TEXT("BlueSMiRFWindow.kTimerBoth", "255: Local/Remote")}},
    };
    return pickers;
}

// Indexes start again at 0 in each group, so both parts are needed to identify an entry. The
// pointer leads into the static table and is not the caller's to delete; a pair without an entry
// gives nullptr.
const ModemCommand* FindModemCommand(ModemGroup group, int index) {
    for (const ModemCommand& c : ModemCommands())
        if (c.group == group && c.index == index) return &c;
    return nullptr;
}

QString ModemGroupHeading(ModemGroup group) {
    switch (group) {
    case ModemGroup::Action: return KV7_TEXT("BlueSMiRFWindow.kActionCommand", "Action Command");
    case ModemGroup::Set: return KV7_TEXT("BlueSMiRFWindow.kSetCommand", "Set Command");
    case ModemGroup::Get: return KV7_TEXT("BlueSMiRFWindow.kGetCommand", "Get Command");
    case ModemGroup::Change: return KV7_TEXT("BlueSMiRFWindow.kChangeCommand", "Change Command");
    }
    // Reached only by a value outside the four groups, which gets an empty heading.
    return {};
}

// Cuts at the first colon, so "253: Local only" becomes 253 and later colons do not matter. A row
// that begins with a colon gives an empty key.
QString ModemKey(const QString& row) {
    const qsizetype colon = row.indexOf(QLatin1Char(':'));
    return colon < 0 ? row : row.left(colon);
}

// current holds one text for each entry of command.params, in the same order. The line is the
// command text, the values joined by commas and the line end if the command has one; nothing is
// returned only for a secret command without a value.
std::optional<ModemLine> ComposeModemLine(const ModemCommand& command, const QStringList& current) {
    QStringList values;
    for (int i = 0; i < command.params.size(); ++i) {
        // value(i) gives an empty string when current is too short, and surplus texts are ignored.
        // A missing value still keeps its comma: "U," without any values becomes "U,,".
        const QString text = current.value(i);
        values << (command.params[i].value == ModemValue::Key ? ModemKey(text) : text);
    }
    const QString value = values.join(QLatin1Char(','));
    // Only secret commands are held back. Another command with an empty field is still composed,
    // so "SN," can go out with nothing behind the comma. The test is for an empty text, so blanks
    // count as a value.
    if (command.secret && value.isEmpty()) return std::nullopt;
    const QString end = command.lineEnd ? dazaRorirUtil::gEOW : QString();
    ModemLine line;
    // Bytes and echo are built from the same parts and differ only in the masked value, so a
    // change to the layout of one belongs in the other as well.
    line.bytes = (command.sent + value + end).toUtf8();
    // The PIN stays off the screen; its length too.
    line.echo = command.sent + (command.secret ? QStringLiteral("****") : value) + end;
    return line;
}

// The text goes out as typed: no line end is added and nothing is masked, so the echo shows all of
// it.
ModemLine FreeModemLine(const QString& text) { return {text.toUtf8(), text}; }

}  // namespace terminal
