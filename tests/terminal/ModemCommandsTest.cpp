// The modem command set: the line of every button of a fresh panel, lines
// after changes, the key rule, and the panel's hold on its terminal (sends
// through the terminal on the passive emulator, echo only after a send).
#include "terminal/ModemCommands.h"
#include "terminal/ModemLink.h"

#include "platform/UiSink.h"
#include "support/controller/LinkTestUtil.h"
#include "terminal/TerminalTestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kv7test;
using namespace terminal;

namespace {

platform::RecordingUiSink& sink() { return platform::recordingUiSink(); }

// What the parameter controls show before anything is changed.
QStringList freshValues(const ModemCommand& c) {
    // A field starts with its default text, a menu with its initial row. value() gives an empty
    // string for a row number outside the list instead of asserting.
    QStringList v;
    for (const ModemParam& p : c.params) v << (p.isField() ? p.defaultText : p.rows.value(p.initialRow));
    return v;
}

// Both failures come back as readable text, so a failed comparison tells a missing command from
// one that refused to compose.
QByteArray freshLine(ModemGroup g, int index) {
    const ModemCommand* c = FindModemCommand(g, index);
    if (!c) return "no such command";
    const auto line = ComposeModemLine(*c, freshValues(*c));
    return line ? line->bytes : QByteArray("refused");
}

// Each list is in index order, so an entry's position is the index looked up. The empty entry,
// index 13 of the Set group, is the PIN command, which has no default and must refuse.
TEST(ModemCommands, EveryButtonOfAFreshPanelSendsItsLine) {
    struct Group { ModemGroup group; QList<QByteArray> lines; };
    const QList<Group> groups = {
        {ModemGroup::Action,
         {"$$$", "---", "K", "Q", "&", "Z", "F,1", "R,1", "H", "P,CRLF", "T,1", "I", "IN", "IR", "IS", "C,", "CT"}},
        {ModemGroup::Set,
         {"S7,1", "SA,1", "SB,2", "SC,0002", "SD,8040", "SE,1", "SF,1", "SI,0200", "SJ,0200", "SL,N", "SM,0",
          "SN,ABCDE", "SO,ESC%", "", "SR,112233445566", "SS,Name", "ST,255", "SU,1200", "SW,0005", "SX,1",
          "SZ,39.3216", "S~,1", "S$,$$$"}},
        {ModemGroup::Get, {"D", "E", "M", "O", "GA", "GB", "GK", "G&", "V"}},
        {ModemGroup::Change, {"U,1200,N"}},
    };
    int count = 0;
    for (const Group& g : groups) {
        for (int i = 0; i < g.lines.size(); ++i) {
            ++count;
            QByteArray expected = g.lines[i].isEmpty() ? QByteArray("refused") : g.lines[i];
            // Line ends are added here to keep the lists short. "$$$" alone goes out without one;
            // "S$,$$$" is a different text and still gets it.
            if (expected != "$$$" && expected != "refused") expected += "\r\n";
            EXPECT_EQ(freshLine(g.group, i), expected) << ModemGroupHeading(g.group).toStdString() << " " << i;
        }
        // One past the list must find nothing. Together with the total below, this proves that the
        // lists cover the whole table.
        EXPECT_EQ(FindModemCommand(g.group, static_cast<int>(g.lines.size())), nullptr);
    }
    EXPECT_EQ(count, ModemCommands().size());
}

TEST(ModemCommands, EverySetRowHasOneParameterOfItsOwnIndex) {
    for (const ModemCommand& c : ModemCommands()) {
        if (c.group != ModemGroup::Set) continue;
        ASSERT_EQ(c.params.size(), 1) << c.caption.toStdString();
        const ModemParam& p = c.params[0];
        // A field shares its command's index. Menus are numbered on their own: in the panel, Set
        // command 17 reads menu 8.
        if (p.isField()) EXPECT_EQ(p.controlIndex, c.index) << c.caption.toStdString();
        else EXPECT_EQ(p.control, "PopupMenu");
    }
    // A picker writes its key into the field beside it, so the Set command it names must take a
    // field and not a menu.
    for (const ModemPicker& picker : ModemPickers()) {
        const ModemCommand* owner = FindModemCommand(ModemGroup::Set, picker.besideField);
        ASSERT_TRUE(owner && owner->params[0].isField()) << "a picker stands beside a field";
    }
}

// Without a colon the whole row is the key, and a colon in first place gives an empty key. Later
// colons do not matter.
TEST(ModemCommands, TheKeyIsTheTextBeforeTheFirstColon) {
    const QList<QPair<QString, QString>> rows = {
        {"2: 18.5ms", "2"}, {"$: Configuration detect.", "$"}, {"~: Profile to use.", "~"},
        {"115K", "115K"},   {"60: default", "60"},            {"a:b:c", "a"},
        {":x", ""},
    };
    for (const auto& [row, key] : rows) EXPECT_EQ(ModemKey(row), key) << row.toStdString();
}

// Menu rows are cut to their key ("E: Even" sends E), but field text goes out untouched, leading
// space included. Bytes and echo differ for the PIN, where four and eight digits both echo as four
// stars. The last row checks that text beyond ASCII is sent as UTF-8.
TEST(ModemCommands, LinesAfterChanges) {
    struct Row { ModemGroup group; int index; QStringList values; QByteArray bytes; QString echo; };
    const QList<Row> rows = {
        {ModemGroup::Set, 17, {"115K"}, "SU,115K\r\n", "SU,115K\r\n"},
        {ModemGroup::Change, 0, {"9600", "E: Even"}, "U,9600,E\r\n", "U,9600,E\r\n"},
        {ModemGroup::Get, 4, {"$: Configuration detect."}, "G$\r\n", "G$\r\n"},
        {ModemGroup::Action, 9, {"LF"}, "P,LF\r\n", "P,LF\r\n"},
        {ModemGroup::Set, 7, {" 0200"}, "SI, 0200\r\n", "SI, 0200\r\n"},
        {ModemGroup::Set, 11, {""}, "SN,\r\n", "SN,\r\n"},
        {ModemGroup::Set, 13, {"1234"}, "SP,1234\r\n", "SP,****\r\n"},
        {ModemGroup::Set, 13, {"12345678"}, "SP,12345678\r\n", "SP,****\r\n"},
        {ModemGroup::Action, 11, {QString::fromUtf8("Gerät")}, "IGer\xC3\xA4t\r\n", QString::fromUtf8("IGerät\r\n")},
    };
    for (const Row& r : rows) {
        // The lookup is dereferenced unchecked, so each row above must name an existing command.
        const auto line = ComposeModemLine(*FindModemCommand(r.group, r.index), r.values);
        ASSERT_TRUE(line) << r.bytes.toStdString();
        EXPECT_EQ(line->bytes, r.bytes);
        EXPECT_EQ(line->echo, r.echo);
    }
    EXPECT_FALSE(ComposeModemLine(*FindModemCommand(ModemGroup::Set, 13), {""})) << "no empty PIN goes out";
    // A free line gets no line end, whereas the "---" button adds one.
    EXPECT_EQ(FreeModemLine("---").bytes, "---");
}

// --- the panel's hold on its terminal ------------------------------------

class ModemLinkTest : public TwoPassiveLines {
protected:
    // The port menu is built from the one listed port before connecting. With connect false the
    // core stays closed, for tests of a refused send.
    static std::unique_ptr<TerminalCore> terminalOn(const ControllerEmulator& emu, bool connect = true) {
        auto t = std::make_unique<TerminalCore>(nullptr, portsOf(emu));
        t->MakeSerialPortPopupMenu();
        if (connect) t->DoConnect();
        return t;
    }
};

// The same line is sent twice, first without a connection and then with one, so the single beep
// and the single echo can each be assigned to one attempt.
TEST_F(ModemLinkTest, ALineGoesOutFirstAndIsEchoedOnlyWhenItWent) {
    auto t = terminalOn(emuA, false);
    QSignalSpy echoes(t.get(), &TerminalCore::echoed);
    ModemLink link;
    link.Link(*t);
    EXPECT_EQ(t->mBSmw, &link);
    const ModemLine line{"K\r\n", "K\r\n"};
    EXPECT_FALSE(link.Send(line)) << "not connected";
    EXPECT_EQ(sink().beeps, 1) << "one beep, from the send";
    EXPECT_EQ(echoes.count(), 0);

    t->DoConnect();
    ASSERT_TRUE(t->mConnected);
    EXPECT_TRUE(link.Send(line));
    // The bytes cross the pseudo-terminal while the event loop runs, so they must be waited for.
    ASSERT_TRUE(WaitFor([&] { return emuA.hostBytes() == "K\r\n"; }));
    ASSERT_EQ(echoes.count(), 1);
    EXPECT_EQ(echoes[0][0].toString(), "K\r\n");
    EXPECT_TRUE(t->mData.isEmpty()) << "the echo stays out of the buffer";
    EXPECT_EQ(sink().beeps, 1);
}

// Terminal and panel point at each other, so every change of partner has to update both sides. The
// panel must end up with no terminal once its partner closes.
TEST_F(ModemLinkTest, RelinkingMovesThePanelAndAClosedTerminalBeeps) {
    auto first = terminalOn(emuA);
    auto second = terminalOn(emuB);
    ModemLink link;
    link.Link(*first);
    link.Link(*second);
    EXPECT_EQ(first->mBSmw, nullptr) << "re-linking clears the old terminal's field";
    EXPECT_EQ(second->mBSmw, &link);
    EXPECT_TRUE(link.Send({"V\r\n", "V\r\n"}));
    ASSERT_TRUE(WaitFor([&] { return emuB.hostBytes() == "V\r\n"; }));
    EXPECT_TRUE(emuA.hostBytes().isEmpty());

    // Close() alone has to release the panel, while the core object still exists.
    second->Close();  // the window closes; the core may live on a moment
    EXPECT_EQ(link.terminal(), nullptr);
    EXPECT_FALSE(link.Send({"V\r\n", "V\r\n"}));
    EXPECT_EQ(sink().beeps, 1);
    // With the core destroyed, a send must still beep and return false without touching the old
    // object.
    second.reset();
    EXPECT_FALSE(link.Send({"V\r\n", "V\r\n"}));
    EXPECT_EQ(sink().beeps, 2);
    EXPECT_EQ(emuB.hostBytes(), "V\r\n");
}

// Here the panel dies first. The inner scope ends its life while the terminal lives on, and the
// terminal must not keep a pointer to it.
TEST_F(ModemLinkTest, APanelThatClosesLeavesItsTerminalClear) {
    auto t = terminalOn(emuA);
    {
        ModemLink link;
        link.Link(*t);
        ASSERT_EQ(t->mBSmw, &link);
    }
    EXPECT_EQ(t->mBSmw, nullptr);
}

}  // namespace
