// Game-pad setting files, mappings and the device folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>


#include "gamepad/PadSettingFile.h"
#include "gamepad/rbPadMgrClass.h"
#include "platform/SpecialFolders.h"

using namespace gamepad;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so a caller that needs real contents has to
    // check for that.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // ASSERT_TRUE only leaves this helper, not the test that called it; the test is marked as
    // failed but runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

PadSettingModel exampleModel() {
    PadSettingModel m;
    m.deviceName = QStringLiteral("Pad");
    m.elementLabels = {QStringLiteral("X"), QStringLiteral("Fire")};
    // The rule finds its element by the leading number. The fake device calls its second element
    // "Button 0", not "Fire", and the rule still works on it.
    m.rules = {{QStringLiteral("1: Fire"), QStringLiteral("1"), QStringLiteral("RCIN(1)"), QStringLiteral("0"),
                QStringLiteral("10")}};
    return m;
}

// Each test gets its own Documents folder and a fake game-input service with
// one device "Pad" (X, Fire).
class PadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        // Folders made under Documents land in the temporary directory and vanish with it.
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Documents, mHome.path());
        rbPadModule::ResetForTests();
        mManager = std::make_shared<FakeManager>();
        auto pad = std::make_shared<FakeDevice>(QStringLiteral("Pad"));
        mX = pad->add(QStringLiteral("Axis 0"), 32768);
        mFire = pad->add(QStringLiteral("Button 0"), 0);
        mManager->devices.append(pad);
        // The lambda captures the fixture itself, so TearDown must clear the factory before the
        // fixture is destroyed.
        GameInputManager::SetFactory([this] { return mManager; });
    }
    void TearDown() override {
        GameInputManager::SetFactory(nullptr);
        rbPadModule::ResetForTests();
        platform::SpecialFolders::clearOverrides();
    }
    // A mapping of the given rule texts on device "Pad".
    std::shared_ptr<rbPadMgrClass> mappingOf(const QList<PadRuleRow>& rules) {
        PadSettingModel m = exampleModel();
        m.rules = rules;
        const QString file = mHome.filePath(QStringLiteral("rules.txt"));
        // The rules go through the file writer and the mapping's own reader, so these tests cover
        // both. Every call overwrites the same rules.txt.
        writeFile(file, WritePadSetting(m));
        return std::make_shared<rbPadMgrClass>(file, QStringLiteral("Pad"), true);
    }
    QTemporaryDir mHome;
    std::shared_ptr<FakeManager> mManager;
    std::shared_ptr<FakeElement> mX, mFire;
};

TEST_F(PadFixture, TheExampleSettingIsWrittenByteForByteAndReadBackByBothReaders) {
    const QByteArray golden = readFile(QStringLiteral(KV7_TEST_DATA "/gamepad/example.txt"));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(WritePadSetting(exampleModel()), golden);
    EXPECT_EQ(golden.count('\n'), 18);

    // The second argument is the number of elements the device has; labels beyond it are not
    // returned.
    const PadEditorRead editor = ReadPadSettingForEditor(golden, 2);
    EXPECT_EQ(editor.labels, exampleModel().elementLabels);
    EXPECT_EQ(editor.rules, exampleModel().rules);
    EXPECT_TRUE(editor.problem.isEmpty());
    // The second reader serves the mapping. It keeps the rule as text except for the mask, which
    // it turns into a number.
    const QList<PadRuleText> rules = ReadPadSettingRules(golden);
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules[0].element, QStringLiteral("1: Fire"));
    EXPECT_EQ(rules[0].variable, QStringLiteral("RCIN(1)"));
    EXPECT_EQ(rules[0].result, QStringLiteral("10"));
    EXPECT_EQ(rules[0].mask, 0);
}

TEST_F(PadFixture, DamagedFilesReadLenientlyByPosition) {
    struct Case {
        const char* name;
        QByteArray data;
        int elementRows;
        QStringList labels;
        QList<PadRuleRow> rules;
        bool problem;
        int line = 10;  // the damaged line the note names
        const char* quoted = nullptr;  // the count as written, in the note
    };
    const QByteArray example = WritePadSetting(exampleModel());
    QByteArray misspelt = example;
    // QByteArray::replace changes every occurrence, so both ElementName keys are misspelt. The
    // file still reads in full because the keys are skipped by position and not compared.
    misspelt.replace("PadVariable", "PadVarable").replace("ElementName", "ElemName");
    QByteArray crlf = example;
    crlf.replace("\n", "\r\n");
    QByteArray cr = example;
    // A lone carriage return ends a line just as a line feed or the pair of both does.
    cr.replace("\n", "\r");
    const PadRuleRow fire = exampleModel().rules.first();
    // A count that is too high, even one past 32 bits, yields the rules that are there plus a
    // note; a negative or unreadable count yields none. A missing mask reads as 0 without a note,
    // but "x" as a mask gives 0 and a note. An empty file is no problem at all.
    const Case cases[] = {
        {"misspelt keys", misspelt, 2, {"X", "Fire"}, {fire}, false},
        {"CR LF", crlf, 2, {"X", "Fire"}, {fire}, false},
        {"CR", cr, 2, {"X", "Fire"}, {fire}, false},
        {"short file", example.left(example.indexOf("PadVariable")), 2, {"X", "Fire"},
         {{"1: Fire", "1", "", "0", ""}}, true},
        {"empty mask", QByteArray(example).replace("10/0", "D/"), 2, {"X", "Fire"}, {{"1: Fire", "1", "RCIN(1)", "0", "D"}}, false},
        {"no slash", QByteArray(example).replace("10/0", "10"), 2, {"X", "Fire"}, {{"1: Fire", "1", "RCIN(1)", "0", "10"}}, false},
        {"text for a count", QByteArray(example).replace("PadCount\n1\n", "PadCount\none\n"), 2, {"X", "Fire"}, {}, true},
        {"more labels than elements", example, 1, {"X"}, {fire}, false},
        {"count past the end", QByteArray(example).replace("PadCount\n1\n", "PadCount\n1000000000\n"), 2,
         {"X", "Fire"}, {fire}, true},
        {"negative count", QByteArray(example).replace("PadCount\n1\n", "PadCount\n-5\n"), 2, {"X", "Fire"}, {},
         true, 10, "\"-5\""},
        {"negative element count", QByteArray(example).replace("ElementCount\n2\n", "ElementCount\n-1\n"), 2, {},
         {}, true, 4, "\"-1\""},
        {"count past 32 bits", QByteArray(example).replace("PadCount\n1\n", "PadCount\n99999999999999999999\n"), 2,
         {"X", "Fire"}, {fire}, true, 10, "99999999999999999999"},
        {"empty", QByteArray(), 2, {}, {}, false},
        {"text for a mask", QByteArray(example).replace("10/0", "10/x"), 2, {"X", "Fire"},
         {{"1: Fire", "1", "RCIN(1)", "0", "10"}}, true, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PadEditorRead r = ReadPadSettingForEditor(c.data, c.elementRows);
        EXPECT_EQ(r.labels, c.labels) << c.name;
        EXPECT_EQ(r.rules, c.rules) << c.name;
        EXPECT_EQ(!r.problem.isEmpty(), c.problem) << c.name << ": " << r.problem.toStdString();
        if (c.problem) {
            EXPECT_TRUE(r.problem.startsWith(QStringLiteral("line %1:").arg(c.line))) << r.problem.toStdString();
            if (c.quoted) {
                EXPECT_TRUE(r.problem.contains(QLatin1String(c.quoted))) << r.problem.toStdString();
            }
        }
        // Both readers must find the same number of rules in a damaged file, or the editor would
        // show other rules than the mapping runs.
        EXPECT_EQ(ReadPadSettingRules(c.data).size(), c.rules.size()) << c.name;
    }
}

TEST_F(PadFixture, MappingEvaluatesRulesOnTheLiveElements) {
    auto mapping = mappingOf(exampleModel().rules);
    ASSERT_TRUE(mapping->mDevice);
    rbPadModule::gRPM = mapping;
    mFire->value = 1;
    rbPadModule::RequestValue(QStringLiteral("RCIN(1)"));
    EXPECT_EQ(rbPadModule::GetResultValue(), 10);
    mFire->value = 0;
    rbPadModule::RequestValue(QStringLiteral("RCIN(1)"));
    // A known variable with no matching rule gives 0; -1 is kept for a name the mapping does not
    // have.
    EXPECT_EQ(rbPadModule::GetResultValue(), 0);
    rbPadModule::RequestValue(QStringLiteral("RCIN(9)"));
    EXPECT_EQ(rbPadModule::GetResultValue(), -1);
    rbPadModule::RequestValue(QString());
    EXPECT_EQ(rbPadModule::GetResultValue(), -1);
    rbPadModule::RequestValue(QStringLiteral("RCIN(1)"));
    rbPadModule::SetResult(7);
    EXPECT_EQ(rbPadModule::GetResultValue(), 7);
    rbPadModule::gRPM.reset();
    rbPadModule::RequestValue(QStringLiteral("RCIN(1)"));
    EXPECT_EQ(rbPadModule::GetResultValue(), -1);
}

TEST_F(PadFixture, RulesCombineByOrThenTheFirstMask) {
    // Two rules on one variable: masks 255 and 0.
    auto mapping = mappingOf({{"0: X", "1", "V", "255", "3"}, {"1: Fire", "1", "V", "0", "4"}});
    mX->value = 0;
    mFire->value = 0;
    // No rule matches, so the combined value is 0, and mask 255 turns it into 255. The second
    // rule's mask of 0 has no say.
    EXPECT_EQ(mapping->GetNumber(QStringLiteral("V")), 255);
    mX->value = 1;
    mFire->value = 1;
    // Both rules match: 3 | 4 is 7, and 7 with its eight low bits flipped is 248.
    EXPECT_EQ(mapping->GetNumber(QStringLiteral("V")), 248);

    auto d8 = mappingOf({{"0: X", "-1000 - 2000", "V", "0", "D8"}});
    mX->value = 1023;
    // D8 passes the value in whole steps of 256 and drops the rest, so 1023 gives 3. The sign is
    // kept, as -256 gives -1 below. The range splits at " - " with its spaces, which leaves the
    // minus of -1000 in place.
    EXPECT_EQ(d8->GetNumber(QStringLiteral("V")), 3);
    mX->value = -256;
    EXPECT_EQ(d8->GetNumber(QStringLiteral("V")), -1);

    // The ends may stand in either order and both belong to the range: 100 and 200 match, 99 and
    // 201 do not. With "D" a match passes the element's value itself.
    for (const char* test : {"200 - 100", "100 - 200"}) {
        auto range = mappingOf({{"0: X", test, "V", "0", "D"}});
        for (int v : {100, 150, 200}) {
            mX->value = v;
            EXPECT_EQ(range->GetNumber(QStringLiteral("V")), v) << test << " " << v;
        }
        for (int v : {99, 201}) {
            mX->value = v;
            EXPECT_EQ(range->GetNumber(QStringLiteral("V")), 0) << test << " " << v;
        }
    }
    // An element the device does not have contributes nothing.
    auto missing = mappingOf({{"7: Nothing", "0", "V", "0", "5"}});
    // The rule tests for 0, so an absent element that was read as 0 would match and give 5.
    EXPECT_EQ(missing->GetNumber(QStringLiteral("V")), 0);
    // Two empty names are two variables, neither reachable by name.
    auto unnamed = mappingOf({{"0: X", "1", "", "0", "1"}, {"0: X", "1", "", "0", "2"}});
    EXPECT_EQ(unnamed->mVariable.size(), 3);
    EXPECT_EQ(unnamed->GetNumber(QString()), -1);
}

TEST_F(PadFixture, NameKindsAndDeviceBinding) {
    const std::pair<const char*, int> kinds[] = {{"3", 0}, {"ETX 1", 1}, {"RCIN(2)", 2}, {"LOAD", 3}, {"X", -1}};
    // The form of the name alone sets the kind; a name that fits none of the forms gets -1.
    for (const auto& [name, kind] : kinds) EXPECT_EQ(rbPadVarClass(QString::fromLatin1(name)).mRequestType, kind) << name;
    // Letter case counts: ETX "a" and ETX "A" are different bytes.
    auto mapping = mappingOf({{"1: Fire", "0", "ETX \"A\"", "0", "9"}});
    EXPECT_EQ(mapping->GetNumber(QStringLiteral("ETX \"A\"")), 9);
    EXPECT_EQ(mapping->GetNumber(QStringLiteral("ETX \"a\"")), -1);

    auto twin = std::make_shared<FakeDevice>(QStringLiteral("Pad"));
    mManager->devices.append(twin);
    rbPadMgrClass bound(QString(), QStringLiteral("Pad"), false);
    // Comparing the pointers tells the two pads apart, which their equal names cannot.
    EXPECT_EQ(bound.mDevice, mManager->devices.first()) << "the first device of that name binds";
    rbPadMgrClass none(QStringLiteral("x.txt"), QStringLiteral("Other Pad"), true);
    EXPECT_FALSE(none.mDevice);
    // Without a device the mapping does not keep the file name either, although one was passed in.
    EXPECT_TRUE(none.mFile.isEmpty());
    EXPECT_EQ(none.GetNumber(QStringLiteral("RCIN(1)")), -1);
}

TEST_F(PadFixture, DeviceFoldersAreMadeFromPlainNames) {
    const QString pad = rbPadModule::GetSaveFolderForGamePad(QStringLiteral("KV7"), QStringLiteral("Pad A"));
    EXPECT_EQ(pad, mHome.filePath(QStringLiteral("Tavisk Utilities/KV7/GamePad/Pad A")));
    EXPECT_TRUE(QDir(pad).exists());
    // Asking again for a folder that already exists gives the same path, not an error or a second
    // folder.
    EXPECT_EQ(rbPadModule::GetSaveFolderForGamePad(QStringLiteral("KV7"), QStringLiteral("Pad A")), pad);
    const QString drive = rbPadModule::GetSaveFileForGamePad(QStringLiteral("KV7"), QStringLiteral("Pad A"),
                                                             QStringLiteral("drive"));
    EXPECT_EQ(drive, pad + QStringLiteral("/drive.txt"));
    // The file function only works out the path; the file appears with the first save.
    EXPECT_FALSE(QFile::exists(drive));
    // The leading dot and each slash become "_", one character for one, so "../../evil" turns into
    // the single folder name "_._.._evil" and cannot climb out of GamePad.
    EXPECT_EQ(rbPadModule::GetSaveFolderForGamePad(QStringLiteral("KV7"), QStringLiteral("../../evil")),
              mHome.filePath(QStringLiteral("Tavisk Utilities/KV7/GamePad/_._.._evil")));
    EXPECT_EQ(rbPadModule::DeviceFolderName(QString()), QStringLiteral("_"));
    // The character takes 3 bytes in UTF-8, so 300 of them are 900 bytes. The cut to 198 bytes
    // leaves 66 whole characters and splits none.
    EXPECT_EQ(rbPadModule::DeviceFolderName(QString(300, QChar(0x3042))).toUtf8().size(), 198);
    // Unlike device names, setting names are not repaired: an empty one, one with a leading dot or
    // one with a slash gives an empty path.
    for (const char* bad : {"", ".x", "a/b"})
        EXPECT_TRUE(rbPadModule::GetSaveFileForGamePad(QStringLiteral("KV7"), QStringLiteral("Pad A"),
                                                       QString::fromLatin1(bad))
                        .isEmpty())
            << bad;
}

TEST_F(PadFixture, AFailedSaveSaysSoAndChangesNothing) {
    // Root may write into any folder, so the failures are made by the path:
    // a folder in place of the file, and a path through a file.
    const QString old = mHome.filePath(QStringLiteral("old.txt"));
    writeFile(old, "old contents\n");
    ASSERT_TRUE(QDir(mHome.path()).mkdir(QStringLiteral("drive.txt")));
    for (const QString& target : {mHome.filePath(QStringLiteral("drive.txt")), old + QStringLiteral("/drive.txt")}) {
        QString error;
        EXPECT_FALSE(SavePadSetting(target, exampleModel(), &error)) << target.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // This file was the false folder in the second target, so its bytes show that the failed save
    // did not touch it.
    EXPECT_EQ(readFile(old), QByteArray("old contents\n"));
    EXPECT_TRUE(QFileInfo(mHome.filePath(QStringLiteral("drive.txt"))).isDir());
    QString error;
    // The same call succeeds on a plain path and replaces the old contents completely.
    EXPECT_TRUE(SavePadSetting(old, exampleModel(), &error)) << error.toStdString();
    EXPECT_EQ(readFile(old), WritePadSetting(exampleModel()));
}

}  // namespace
