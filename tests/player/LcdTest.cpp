// The LCD text: rows made as far as the cursor goes, text written over in place.
#include <gtest/gtest.h>

#include "player/LcdBuffer.h"

namespace {

// The cursor stays where SetLocation put it: printing does not move it, so the next print starts
// at the same column.
TEST(PlayerLcd, LocateMakesThePlaceAndPrintWritesOverIt) {
    LcdBuffer lcd;
    EXPECT_TRUE(lcd.Rows().isEmpty());
    lcd.SetLocation(3, 1);
    // Rows are only padded as far as needed: row 1 gets three blanks, so that x = 3 is the next
    // place to write, and row 0 stays empty.
    EXPECT_EQ(lcd.Rows(), (QStringList{"", "   "}));
    lcd.PrintData("AB");
    EXPECT_EQ(lcd.Rows(), (QStringList{"", "   AB"}));
    EXPECT_EQ(lcd.mX, 3);
    EXPECT_EQ(lcd.mY, 1);

    LcdBuffer over;
    over.PrintData("ABCDEF");
    over.SetLocation(2, 0);
    over.PrintData("X");
    EXPECT_EQ(over.Rows().at(0), "ABXDEF");
    over.PrintData("YZ");
    EXPECT_EQ(over.Rows().at(0), "ABYZEF");
    // Six characters from column 2 pass the old end at 6, so the row grows to 8.
    over.PrintData("LONGER");
    EXPECT_EQ(over.Rows().at(0), "ABLONGER");
}

TEST(PlayerLcd, ClearKeepsTheCursorAndNegativePlacesChangeNothing) {
    LcdBuffer lcd;
    lcd.SetLocation(5, 1);
    lcd.PrintData("Q");
    lcd.Clear();
    EXPECT_TRUE(lcd.Rows().isEmpty());
    lcd.PrintData("HI");
    EXPECT_EQ(lcd.Rows(), (QStringList{"", "     HI"}));
    // Had the cursor merely stayed at 5, 1, "NO" would replace "HI"; a negative place must also
    // keep the following print from writing.
    lcd.SetLocation(-1, 0);
    lcd.PrintData("NO");
    lcd.SetLocation(0, -3);
    lcd.PrintData("NO");
    EXPECT_EQ(lcd.Rows(), (QStringList{"", "     HI"}));
}

// A computed LOCATE far down grew the list by one row per place (a million
// rows for LOCATE 0, 1000000).
TEST(PlayerLcd, LocateBeyondTheConstantPlacesLeavesTheRowsAsTheyWere) {
    LcdBuffer lcd;
    lcd.SetLocation(1, 1);
    lcd.PrintData("AB");
    const QStringList before = lcd.Rows();
    // 256 is the first value refused on either axis.
    for (const auto& [x, y] : {std::pair{0, 1000000}, {1000000, 0}, {0, 256}, {256, 0}}) {
        lcd.SetLocation(x, y);
        lcd.PrintData("NO");
        EXPECT_EQ(lcd.Rows(), before) << x << "," << y;
    }
    lcd.SetLocation(255, 255);
    // Row 0 counts too, so y = 255 gives 256 rows, while x = 255 needs only 255 blanks before it.
    EXPECT_EQ(lcd.Rows().size(), 256) << "the last place a constant names still exists";
    EXPECT_EQ(lcd.Rows().at(255).size(), 255);
}

TEST(PlayerLcd, ResetCursorWritesAtTheFirstPlaceAgain) {
    LcdBuffer lcd;
    lcd.SetLocation(4, 1);
    lcd.PrintData("AB");
    lcd.ResetCursor();
    EXPECT_EQ(lcd.mX, 0);
    EXPECT_EQ(lcd.mY, 0);
    EXPECT_EQ(lcd.Rows(), (QStringList{"", "    AB"})) << "the rows stay";
    lcd.PrintData("X");
    EXPECT_EQ(lcd.Rows(), (QStringList{"X", "    AB"}));
}

}  // namespace
