/*
 * Drives the list of 128 instruments through row changes and checks that the signal carries the
 * row plus one, or 0 once the selection is cleared, then checks some names and saves a picture.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

#include "music/gui/InstrumentList.h"

TEST(InstrumentList, ReportsTheProgramOfEveryChange) {
    InstrumentList list;
    list.resize(220, 300);
    ASSERT_EQ(list.count(), 128);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    QSignalSpy changed(&list, &InstrumentList::InstrumentChanged);
    list.setCurrentRow(0);
    list.setCurrentRow(127);
    list.setCurrentRow(116);
    EXPECT_EQ(list.item(116)->text(), QStringLiteral("Taiko Drum"));
    list.setCurrentRow(6);
    list.clearSelection();
    QList<int> values;
    for (const auto& args : changed) values << args.at(0).toInt();
    EXPECT_EQ(values, (QList<int>{1, 128, 117, 7, 0}));
    EXPECT_EQ(list.item(4)->text(), QStringLiteral("Electric Piano 1"));
    EXPECT_EQ(list.item(7)->text(), QStringLiteral("Clavi"));
    EXPECT_EQ(list.item(16)->text(), QStringLiteral("Drawbar Organ"));
    list.setCurrentRow(116);
    // save() does not create missing folders, so the path is made first.
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    list.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/instrument_list.png"));
}
