/*
 * Exercises the editable request list with its selection and stored form, the filter for typed
 * packet text, and the table model that shows packets. The list tests drive one object through a
 * chain of calls, so later expectations depend on the moves and removals before them. The model
 * takes a row's label and colour from the packet text itself.
 */
#include <gtest/gtest.h>

#include "btmodule/RbtPacket.h"
#include "btmodule/RbtPacketListModel.h"
#include "btmodule/RbtRequestList.h"

using namespace btmodule;

namespace {

// The texts are complete frames: 02, type, opcode, two length bytes with the low one first, header
// sum, data, 03. In the first, 52 + 00 + 03 + 00 makes the sum 55 in hex.
RbtRequestList threeRows() {
    RbtRequestList list;
    list.add({"GAP_INQUIRY", "02 52 00 0300 55 300501 03"});
    list.add({"GAP_READ_LOCAL_NAME", "02 52 03 0000 55 03"});
    list.add({"GAP_READ_LOCAL_BDA", "02 52 05 0000 57 03"});
    return list;
}

QStringList names(const RbtRequestList& list) {
    QStringList out;
    for (const auto& r : list.rows()) out << r.name;
    return out;
}

}  // namespace

TEST(RbtRequestList, ButtonsFollowTheSelection) {
    RbtRequestList list = threeRows();
    // Rows -1 and 3 lie outside the list and turn all four buttons off. The top row cannot go up
    // and the bottom row cannot go down.
    const struct {
        int row;
        bool remove, send, up, down;
    } rows[] = {{-1, false, false, false, false}, {0, true, true, false, true},
                {1, true, true, true, true},      {2, true, true, true, false},
                {3, false, false, false, false}};
    for (const auto& r : rows) {
        list.select(r.row);
        const RbtRequestButtons b = list.buttons();
        EXPECT_EQ(b.remove, r.remove) << r.row;
        EXPECT_EQ(b.send, r.send) << r.row;
        EXPECT_EQ(b.up, r.up) << r.row;
        EXPECT_EQ(b.down, r.down) << r.row;
    }
}

TEST(RbtRequestList, MoveAndRemoveKeepASensibleSelection) {
    RbtRequestList list = threeRows();
    list.select(0);
    list.moveUp();  // already at the top
    // The selection travels with the moved row, so GAP_INQUIRY is now at 1 and still selected.
    list.moveDown();
    EXPECT_EQ(list.selected(), 1);
    EXPECT_EQ(names(list), (QStringList{"GAP_READ_LOCAL_NAME", "GAP_INQUIRY", "GAP_READ_LOCAL_BDA"}));
    list.select(2);
    list.moveDown();  // already at the bottom
    EXPECT_EQ(list.selected(), 2);
    list.removeSelected();  // the bottom row: the new bottom is selected
    EXPECT_EQ(list.selected(), 1);
    EXPECT_EQ(names(list), (QStringList{"GAP_READ_LOCAL_NAME", "GAP_INQUIRY"}));
    list.select(0);
    list.removeSelected();  // the row now at the same place
    EXPECT_EQ(list.selected(), 0);
    EXPECT_EQ(names(list), QStringList{"GAP_INQUIRY"});
    // Removing the only row left leaves nothing to select, so the selection becomes -1 and the
    // buttons go off.
    list.removeSelected();
    EXPECT_EQ(list.selected(), -1);
    EXPECT_TRUE(list.rows().empty());
    const RbtRequestButtons b = list.buttons();
    EXPECT_FALSE(b.remove || b.send || b.up || b.down);
}

TEST(RbtRequestList, StoredWithoutFixedPinRequests) {
    RbtRequestList list;
    list.add({"GAP_READ_LOCAL_NAME", "02 52 03 0000 55 03"});
    list.add({"GAP_SET_FIXED_PIN", "02 52 17 0500 6E 0431323334 03"});
    list.add({"HAND_TYPED", "0x02 0x52 0x17 0500 6E 0439393939 03"});  // the PIN command under another name
    list.add({"GAP_SET_SCANMODE", "02 52 06 0200 5A 0103 03"});
    // Filled beforehand to show that store replaces the contents of both lists instead of
    // appending.
    QStringList n{"old"}, t{"old"};
    list.store(&n, &t);
    // The hand-typed row is gone too, so the name alone does not decide: its bytes carry opcode 17
    // once the 0x prefixes are read. Name and text are dropped together, which keeps the indexes
    // of both lists matched.
    EXPECT_EQ(n, (QStringList{"GAP_READ_LOCAL_NAME", "GAP_SET_SCANMODE"}));
    EXPECT_EQ(t, (QStringList{"02 52 03 0000 55 03", "02 52 06 0200 5A 0103 03"}));
    EXPECT_EQ(list.rows().size(), 4u);  // the list itself keeps them

    RbtRequestList again;
    again.select(0);
    again.load(n, t);
    EXPECT_EQ(again.selected(), -1);
    EXPECT_EQ(names(again), n);
    EXPECT_EQ(again.rows()[1].text, t[1]);
}

TEST(RbtPacketData, StrayCharactersRemovedCaretKept) {
    // The caret moves back by the number of characters removed before it: in 1g2 with the caret at
    // 2, the g goes and the caret becomes 1. The last literal is split because the hex escape
    // would otherwise swallow the 2; its two UTF-8 bytes are one character, so the caret moves by
    // one.
    const struct {
        const char* typed;
        int caret;
        const char* kept;
        int keptCaret;
        bool corrected;
    } rows[] = {
        {"0x1g", 4, "0x1", 3, true},
        {"ab", 2, "ab", 2, false},
        {"0x1 &hFF 0XaB", 13, "0x1 &hFF 0XaB", 13, false},
        {"12\n34", 3, "1234", 2, true},  // a line break is no separator
        {"1g2", 2, "12", 1, true},       // typed in the middle: the caret stays before the 2
        {"0x1x", 4, "0x1", 3, true},     // a stray x goes, the prefix stays
        {"&h1Z&", 5, "&h1", 3, true},
        {"1\xc3\xa9" "2", 2, "12", 1, true},
    };
    for (const auto& r : rows) {
        const RbtCleanedPacketData c = RbtFilterPacketData(QString::fromUtf8(r.typed), r.caret);
        EXPECT_EQ(c.text.toStdString(), r.kept) << r.typed;
        EXPECT_EQ(c.caret, r.keptCaret) << r.typed;
        EXPECT_EQ(c.corrected, r.corrected) << r.typed;
    }
}

TEST(RbtPacketListModel, RowsNumberedColouredAndMarked) {
    RbtPacketListModel m;
    // The second byte gives the type: 52, 43, 69 and 72 have a label and a colour, while 41 and
    // the one-byte text have no label and stay white. A mark passed as second argument changes the
    // number cell and its tooltip, not the colour.
    m.append("025203000055" "03");
    m.append("02430306004C00044142434403");
    m.append("02690100006A03", RbtPacketListModel::kDamaged());
    m.append("0272000000720" "3");
    m.append("0241000000" "4103");
    m.append("02", RbtPacketListModel::kNotSent());
    ASSERT_EQ(m.rowCount(), 6);
    ASSERT_EQ(m.columnCount(), 3);
    const auto cell = [&](int row, int column, int role = Qt::DisplayRole) { return m.data(m.index(row, column), role); };
    const char* labels[] = {"REQ", "CFM", "IND", "RES", "", ""};
    const QColor colours[] = {QColor(0xF8, 0xFF, 0xC9), QColor(0xDD, 0xFF, 0xF6), QColor(0xD3, 0xFF, 0xD8),
                              QColor(0xFF, 0xE5, 0xF0), QColor(Qt::white),        QColor(Qt::white)};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(cell(r, 1).toString().toStdString(), labels[r]);
        EXPECT_EQ(cell(r, 1, Qt::UserRole).toString().toStdString(), labels[r]);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(cell(r, c, Qt::BackgroundRole).value<QColor>(), colours[r]) << r;
    }
    EXPECT_EQ(cell(0, 0).toString(), "1");
    EXPECT_FALSE(cell(0, 0, Qt::ToolTipRole).isValid());
    EXPECT_EQ(cell(2, 0).toString(), "3!");
    EXPECT_EQ(cell(2, 0, Qt::ToolTipRole).toString(), RbtPacketListModel::kDamaged());
    EXPECT_EQ(cell(5, 0, Qt::ToolTipRole).toString(), "not sent");
    EXPECT_EQ(cell(1, 2).toString(), "02430306004C00044142434403");
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "#");
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), "Data");

    m.clear();
    EXPECT_EQ(m.rowCount(), 0);
    // Numbers follow the row position, so they start at 1 again after a clear.
    m.append("02430306004C00044142434403");
    EXPECT_EQ(cell(0, 0).toString(), "1");
}
