// The port rules: entry numbers, the port map, byte bits and transmit pages.
#include <gtest/gtest.h>

#include "simpanels/PortMap.h"

using namespace simpanels;

TEST(PortMapTest, EntryNumbers) {
    struct Row { const char* text; std::optional<double> n; };
    // The whole text must be a number: spaces around it are accepted, but a trailing letter or an
    // inner space gives no value, not a partial one.
    const Row rows[] = {{"52", 52}, {" 52 ", 52}, {"52.0", 52}, {"52.5", 52.5}, {"+45", 45},
                        {"52x", std::nullopt}, {"", std::nullopt}, {"x52", std::nullopt}, {"5 2", std::nullopt},
                        {"&H34", std::nullopt}};
    for (const Row& r : rows) EXPECT_EQ(EntryNumber(QString::fromLatin1(r.text)), r.n) << r.text;
}

TEST(PortMapTest, PortsToBoxes) {
    // Entry "7" can never win, because port 7 is already a digital box. "52.5" matches neither 52
    // nor 53, as entries are not rounded, while "60.0" does match port 60.
    const std::array<QString, 6> entries{"52", "45", "7", "45", "52.5", "60.0"};
    struct Row { int port; PortRef ref; };
    const Row rows[] = {
        {-1, {}}, {-5, {}},
        {0, {PortRef::Digital, 0}}, {7, {PortRef::Digital, 7}}, {39, {PortRef::Digital, 39}},
        {52, {PortRef::Selectable, 0}},
        {45, {PortRef::Selectable, 1}},  // the lowest entry wins
        {60, {PortRef::Selectable, 5}},
        {40, {}}, {53, {}},
    };
    for (const Row& r : rows) EXPECT_EQ(MapPort(r.port, entries), r.ref) << r.port;
}

TEST(PortMapTest, ByteBitsAndPages) {
    EXPECT_TRUE(ByteInRange(0));
    EXPECT_TRUE(ByteInRange(3));
    EXPECT_FALSE(ByteInRange(4));
    EXPECT_FALSE(ByteInRange(-1));
    QString bits;
    // 421 is 256 + 165, and 165 = 128 + 32 + 4 + 1 sets bits 0, 2, 5 and 7.
    for (int i = 0; i < 8; ++i) bits += ByteBit(421, i) ? '1' : '0';
    EXPECT_EQ(bits, "10100101");  // 0x1A5, bit 0 first; bit 8 ignored
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(ByteBit(-1, i));
    // The caption names the range after the given page, so the last page, 224, shows the first
    // range.
    EXPECT_EQ(NumBBCaption(0), "32-63");
    EXPECT_EQ(NumBBCaption(224), "0-31");
    // Pages advance by 32, so eight steps come back to 0.
    int page = 0;
    for (int i = 0; i < 8; ++i) page = NextTxPage(page);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(NextTxPage(224), 0);
}
