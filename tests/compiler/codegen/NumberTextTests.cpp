/*
 * Checks that codegen::ReadIntegerText turns decimal, &H, &O and &B texts into a qint64 and
 * reports through its result whether the text was accepted.
 */
#include <gtest/gtest.h>

#include "compiler/codegen/NumberText.h"

namespace {

TEST(NumberText, IntegerTextsReadInEveryBaseAndRefuseEverythingElse) {
    const std::pair<const char*, qint64> good[] = {
        {"31", 31},    {" -5 ", -5},   {"+7", 7},      {"&H1F", 31},   {"&h1f", 31},
        {"&HFF", 255}, {"&O17", 15},   {"&o17", 15},   {"&B101", 5},   {"&b101", 5},
        {"-&H10", -16}, {"0", 0},      {"9223372036854775807", 9223372036854775807LL},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
    };
    for (const auto& [text, expected] : good) {
        // -99 is no expected value here, so a success that leaves v unwritten is caught.
        qint64 v = -99;
        EXPECT_TRUE(codegen::ReadIntegerText(QString::fromLatin1(text), &v)) << text;
        EXPECT_EQ(v, expected) << text;
    }
    const char* bad[] = {"", " ", "&H", "&HG", "&B102", "&O8", "12abc", "1.5", "&X1", "- 5",
                         "9223372036854775808", "A"};
    for (const char* text : bad) {
        qint64 v = -99;
        EXPECT_FALSE(codegen::ReadIntegerText(QString::fromLatin1(text), &v)) << text;
        // A refused text must leave the caller's value untouched, not zeroed or half read.
        EXPECT_EQ(v, -99) << text;
    }
}

}  // namespace
