// Servo limits: per-motor limits from the robot type and '$LIMIT, the hard
// range every servo has, and how violations reach the error list.
#include <gtest/gtest.h>

#include <array>

#include "compiler/codegen/CodegenTestSupport.h"

using codegen_test::Entries;

namespace {
// The quotes belong to the text: a message reads Motor#2" limit angle error...", and (Caution) is
// appended only when a configured limit, not the hard range, is broken.
const QString kAngleError = QStringLiteral("\" limit angle error...\"");
}

// One limits object serves all rows. Motors 2 and 7 get a tightened bound; the rest keep the
// default 10 to 190, both ends allowed. A group name sets the first motor: G6B starts at 6, so its
// third value 5 belongs to motor 8 and breaks the hard range, while 160 for motor 2 passes 190 but
// not the configured 150.
TEST(ServoLimits, FirstViolationOfAStatementIsReported) {
    rbMotorLimitClass limits;
    limits.mMax[2] = 150;
    limits.mMin[7] = 50;
    const struct {
        const char* text;
        rbMotorLimitClass::Verdict verdict;
        const char* message;
    } cases[] = {
        {"G6B, 100, 100, 5, 100, 100, 100", rbMotorLimitClass::Verdict::HardRange, "Motor#8"},
        {"G6A, 100, 100, 160", rbMotorLimitClass::Verdict::Caution, "Motor#2"},
        {"G6A, 100, 100, 150", rbMotorLimitClass::Verdict::Ok, ""},
        {"G6A, 100, X, 0, , 190, 10", rbMotorLimitClass::Verdict::Ok, ""},  // names and 0 are skipped
        {"G6B, 100, 40", rbMotorLimitClass::Verdict::Caution, "Motor#7"},
        {"G8D, 0, 0, 120", rbMotorLimitClass::Verdict::Ok, ""},             // motor 26: hard range only
        {"G8D, 0, 0, 200", rbMotorLimitClass::Verdict::HardRange, "Motor#26"},
        {"g6a, 100, 200, 5", rbMotorLimitClass::Verdict::HardRange, "Motor#1"},  // the lower motor wins
        {"100, 195", rbMotorLimitClass::Verdict::HardRange, "Motor#1"},       // no group: motors 0, 1, ...
        {"G24, 0, 0, 155", rbMotorLimitClass::Verdict::Caution, "Motor#2"},
        {"G7A, 5", rbMotorLimitClass::Verdict::Ok, ""},                        // the encoder reports the group
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString message;
        EXPECT_EQ(limits.Check(QString::fromLatin1(c.text), message), c.verdict);
        if (c.verdict == rbMotorLimitClass::Verdict::Ok) {
            // The message is fresh for each row, so this shows that an Ok verdict writes no text.
            EXPECT_TRUE(message.isEmpty());
        } else {
            const QString expected = QString::fromLatin1(c.message) + kAngleError +
                                     (c.verdict == rbMotorLimitClass::Verdict::Caution ? QStringLiteral("(Caution)")
                                                                                      : QString());
            EXPECT_EQ(message.toStdString(), expected.toStdString());
        }
    }
}

TEST(ServoLimits, LimitDirectivesAreClampedOrIgnored) {
    rbMotorLimitClass limits;
    // Blanks around the fields are accepted, and each bound is pulled into the hard range: 5
    // becomes 10 and 250 becomes 190.
    limits.SetLimitData(QStringLiteral(" 3, 5, 250 "));
    EXPECT_EQ(limits.mMin[3], 10);
    EXPECT_EQ(limits.mMax[3], 190);
    limits.SetLimitData(QStringLiteral("4, 40, 120"));
    EXPECT_EQ(limits.mMin[4], 40);
    EXPECT_EQ(limits.mMax[4], 120);
    // A minimum above the maximum, a motor outside 0 to 23 or a wrong number of fields must leave
    // motor 4 at the 40 to 120 set above.
    for (const char* ignored : {"4, 120, 100", "24, 20, 30", "-1, 20, 30", "4, 20", "4, 20, 30, 40", "4, 50, 0"}) {
        SCOPED_TRACE(ignored);
        limits.SetLimitData(QString::fromLatin1(ignored));
        EXPECT_EQ(limits.mMin[4], 40);
        EXPECT_EQ(limits.mMax[4], 120);
    }
    limits.SetLimitData(QStringLiteral("4, 60, 100"));  // a later directive replaces an earlier one
    EXPECT_EQ(limits.mMin[4], 60);
    EXPECT_EQ(limits.mMax[4], 100);
}

TEST(ServoLimits, RobotTypeLimitsAreCopied) {
    std::array<int, 24> lo{};
    std::array<int, 24> hi{};
    lo.fill(20);
    hi.fill(170);
    rbMotorLimitClass limits;
    limits.SetLimit(lo, hi);
    QString message;
    // The zeros are skipped although they lie below the minimum of 20, so only motor 23 is judged.
    // Its 175 exceeds 170 but not 190, which also proves that the last array element arrived.
    EXPECT_EQ(limits.Check(QStringLiteral("G24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 175"),
                           message),
              rbMotorLimitClass::Verdict::Caution);
    EXPECT_EQ(message.toStdString(), ("Motor#23" + kAngleError + "(Caution)").toStdString());
}

// A configured limit only warns; an angle no servo can reach stops the build.
TEST(ServoLimits, AngleOutsideHardRangeIsAnErrorNotACaution) {
    rbDataClass doc;
    doc.mMotorLimit = std::make_shared<rbMotorLimitClass>();
    doc.mMotorLimit->mMax[2] = 150;
    // The last argument is the source line that prefixes the entry. The flags are checked between
    // the two calls because the second one sets the error flag.
    CheckMotorData(doc, QStringLiteral("G6A, 100, 100, 160"), 3);
    EXPECT_TRUE(doc.mErrCaution);
    EXPECT_FALSE(doc.mErrBoo);
    CheckMotorData(doc, QStringLiteral("G6A, 5"), 4);
    EXPECT_TRUE(doc.mErrBoo);
    EXPECT_EQ(Entries(doc).toStdString(),
              ("3:Motor#2" + kAngleError + "(Caution) | 4:Motor#0" + kAngleError).toStdString());
}

TEST(ServoLimits, DocumentWithoutLimitsGetsTheDefaults) {
    rbDataClass doc;
    SetLimitData(doc, QStringLiteral("1, 50, 60"));
    // SetLimitData creates the missing limits object before applying the directive, so motor 0
    // shows the defaults. The assertion stops the test before a null pointer is dereferenced.
    ASSERT_TRUE(doc.mMotorLimit);
    EXPECT_EQ(doc.mMotorLimit->mMin[0], 10);
    EXPECT_EQ(doc.mMotorLimit->mMax[0], 190);
    EXPECT_EQ(doc.mMotorLimit->mMin[1], 50);
}
