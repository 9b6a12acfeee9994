// The palette's traffic log lines and the close guard's decision.
#include "link/tools/PaletteLog.h"

#include <stdexcept>
#include <gtest/gtest.h>

using namespace linktools;

namespace {

// Each call appends to one growing text, so the lines stand in call order, each ended by a
// carriage return. The bytes read come first as R, the bytes written second as W, in upper-case
// hex; an empty argument adds no line.
TEST(TrafficLog, ReadLineBeforeWrittenLineAndNothingForEmptyTexts) {
    TrafficLog log;
    log.SetLog(QByteArray(), QByteArray());
    log.SetLog(QString());
    EXPECT_EQ(log.text(), "");
    log.SetLog(QByteArray::fromHex("0a ff"), QByteArray::fromHex("f0"));
    log.SetLog(QByteArray(), QByteArray::fromHex("00"));
    log.SetLog(QString("Connect OK"));
    EXPECT_EQ(log.text(), "R: 0AFF\rW: F0\rW: 00\rConnect OK\r");
    log.clear();
    EXPECT_EQ(log.text(), "");
}

// The first argument says that the program is quitting; the result is then false even if the check
// returns true or throws. Otherwise the check's own answer is the result.
TEST(CloseGuard, RefusesWhileUnsavedAndWhenTheCheckFails) {
    EXPECT_TRUE(RefusePaletteClose(false, [] { return true; }));
    EXPECT_FALSE(RefusePaletteClose(false, [] { return false; }));
    EXPECT_FALSE(RefusePaletteClose(true, [] { return true; })) << "quitting: each window asks for itself";
    EXPECT_TRUE(RefusePaletteClose(false, []() -> bool { throw std::runtime_error("window list"); }))
        << "a failed check keeps the program open";
    EXPECT_FALSE(RefusePaletteClose(true, []() -> bool { throw std::runtime_error("window list"); }));
}

}  // namespace
