// The editor's rule logic, its save state, the simulator feed's tick, the
// control window's preselection and the mapping as the palette's relay sees it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "gamepad/PadEditorState.h"
#include "gamepad/PadFeed.h"
#include "gamepad/PadRelaySetting.h"
#include "gamepad/PadRuleList.h"
#include "gamepad/rbPadMgrClass.h"

using namespace gamepad;

namespace {

// The strings are passed in the row's member order: element, value, variable, mask, number. A
// swapped pair would still compile, since all five have the same type.
PadRuleRow rule(const char* element, const char* value, const char* variable, const char* mask, const char* number) {
    return {QString::fromUtf8(element), QString::fromUtf8(value), QString::fromUtf8(variable), QString::fromUtf8(mask),
            QString::fromUtf8(number)};
}

TEST(RuleFields, SelectingARuleFillsTheFields) {
    struct Case {
        const char* what;
        PadRuleRow row;
        RuleFields before;
        RuleFields after;
    };
    RuleFields start;
    // The range end and the mode are marks. A case whose row does not set them must give them
    // back, so "kept" and kDirectly show which fields were left alone.
    start.rangeEnd = QStringLiteral("kept");
    start.mode = kDirectly;
    // The element splits at its first ": ", so "3: Stick: left" gives number 3 and the name
    // "Stick: left". A value with " - " turns the range on and its two ends stay in written order,
    // so "10 - 3" gives 10 and 3. A mask that is empty or not a number becomes "0".
    const Case cases[] = {
        {"D8: Directly (8bit)", rule("2: Axis 1", "1", "RCIN(1)", "0", "D8"), start,
         {"2", "Axis 1", "1", false, "kept", "RCIN(1)", "0", "D8", kDirectly8}},
        {"12: Fixed", rule("2: Axis 1", "1", "1", "255", "12"), start,
         {"2", "Axis 1", "1", false, "kept", "1", "255", "12", kFixed}},
        {"other text keeps the mode", rule("0: A", "1", "1", "", "abc"), start,
         {"0", "A", "1", false, "kept", "1", "0", "abc", kDirectly}},
        {"high end first", rule("0: A", "10 - 3", "1", "x", "1"), start,
         {"0", "A", "10", true, "3", "1", "0", "1", kFixed}},
        {"a name holding \": \" is kept whole", rule("3: Stick: left", "1", "1", "0", "1"), start,
         {"3", "Stick: left", "1", false, "kept", "1", "0", "1", kFixed}},
        {"no separator", rule("7", "1", "1", "0", "D"), start, {"7", "", "1", false, "kept", "1", "0", "D", kDirectly}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // FieldsFromRule changes the fields in place, so each case works on its own copy.
        RuleFields f = c.before;
        FieldsFromRule(c.row, &f);
        EXPECT_EQ(f, c.after);
    }
}

// A number that already suits the mode is kept, as 42 is for a fixed value. The "D" of the direct
// mode is no fixed number, so it falls back to 1.
TEST(RuleFields, NumberModesAndTheInvert) {
    EXPECT_EQ(NumberForMode(kFixed, QStringLiteral("D")), "1");
    EXPECT_EQ(NumberForMode(kFixed, QStringLiteral("42")), "42");
    EXPECT_EQ(NumberForMode(kDirectly, QStringLiteral("42")), "D");
    EXPECT_EQ(NumberForMode(kDirectly8, QStringLiteral("42")), "D8");
    // The invert works on the low byte: 300 is 44 in its low byte and 255 - 44 is 211, while -1
    // has the low byte 255 and gives 0. Text that is no number counts as 0 and so gives 255.
    const std::pair<const char*, const char*> inverts[] = {
        {"3", "252"}, {"255", "0"}, {"300", "211"}, {"D", "255"}, {"-1", "0"}, {"", "255"}, {"0", "255"}};
    for (const auto& [in, out] : inverts) EXPECT_EQ(InvertedNumber(QString::fromUtf8(in)), out) << in;
}

TEST(RuleList, SetWritesTheFieldsAndTheMaskOfTheVariable) {
    PadRuleList list;
    list.rows = {rule("0: A", "1", "RCIN(2)", "0", "1"), rule("1: B", "1", "RCIN(1)", "7", "2"),
                 rule("2: C", "1", "RCIN(2)", "", "4")};
    list.selected = 0;
    RuleFields f;
    // Starting from the row's own fields keeps the variable and number as they were. Only the
    // fields set below may differ after Set.
    FieldsFromRule(list.rows[0], &f);
    f.range = true;
    f.value = QStringLiteral("10");
    f.rangeEnd = QStringLiteral("3");
    f.mask = QStringLiteral("255");
    f.name = QStringLiteral("Stick: left");
    // Set rewrites the selected row, then carries its mask to the other rows of the same variable.
    // Row 2 shares RCIN(2) and goes from an empty mask to 255; row 1 belongs to RCIN(1) and is
    // left alone.
    list.Set(f);
    EXPECT_EQ(list.rows[0], rule("0: Stick: left", "10 - 3", "RCIN(2)", "255", "1"));
    EXPECT_EQ(list.rows[1].mask, "7") << "another variable keeps its mask";
    EXPECT_EQ(list.rows[2].mask, "255");
    EXPECT_EQ(list.selected, 0);
    // The range reads back as it was written.
    RuleFields again;
    FieldsFromRule(list.rows[0], &again);
    EXPECT_TRUE(again.range);
    EXPECT_EQ(again.value, "10");
    EXPECT_EQ(again.rangeEnd, "3");
}

TEST(RuleList, AddAppendsAndDelSelectsTheNeighbour) {
    PadRuleList list;
    list.Add(QStringLiteral("3"), QStringLiteral("Button 1"), QStringLiteral("1"));
    // Add joins number and name with ": " and fills in the rest of the row itself: variable 1, an
    // empty mask and number 1.
    EXPECT_EQ(list.rows.last(), rule("3: Button 1", "1", "1", "", "1"));
    list.Add(QStringLiteral("0"), QStringLiteral("Axis 0"), QStringLiteral("32768"));
    list.Add(QStringLiteral("4"), QStringLiteral("Button 2"), QStringLiteral("0"));
    // Row 1 is a middle row, so an Add that inserted after the selection would select row 2
    // instead of 3.
    list.selected = 1;
    list.Add(QStringLiteral("6"), QStringLiteral("Hat 0"), QStringLiteral("2"));
    EXPECT_EQ(list.selected, 3) << "appended at the end whatever was selected";

    struct Case {
        const char* what;
        int rows, selected, after;
    };
    // After a delete the index stays, now on the row that moved up, unless the last row went; then
    // it steps back by one. Deleting the only row therefore ends at -1, which means no selection.
    const Case cases[] = {{"the last of three", 3, 2, 1}, {"the first of three", 3, 0, 0}, {"the only one", 1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PadRuleList l;
        for (int i = 0; i < c.rows; ++i) l.Add(QString::number(i), QStringLiteral("E"), QStringLiteral("0"));
        l.selected = c.selected;
        // The following row is copied before Del, because its index changes with the delete. When
        // the last row is selected there is none, and the empty row only fills the place.
        const PadRuleRow next = c.selected + 1 < c.rows ? l.rows[c.selected + 1] : PadRuleRow();
        l.Del();
        EXPECT_EQ(l.rows.size(), c.rows - 1);
        EXPECT_EQ(l.selected, c.after);
        if (c.after == c.selected) EXPECT_EQ(l.rows[c.after], next) << "the row that moved up";
    }
}

// Saving needs three things at once: a change, at least one rule and a name that is not empty.
// mDirty follows any change, while mModified also needs a bound file.
TEST(EditorState, NameFieldChangesSaveStateAndTheMark) {
    PadEditorState s;
    EXPECT_FALSE(s.SaveEnable(1, QStringLiteral("0001"))) << "a new window is clean";
    s.FileTextChanged(QStringLiteral("0002"));
    EXPECT_TRUE(s.mDirty);
    EXPECT_FALSE(s.mModified) << "without a file the mark stays off";
    EXPECT_TRUE(s.SaveEnable(1, QStringLiteral("0002")));
    EXPECT_FALSE(s.SaveEnable(0, QStringLiteral("0002"))) << "no rules";
    EXPECT_FALSE(s.SaveEnable(1, QString())) << "no name";

    // Clean binds the file and clears the dirty state. The name field is then compared with the
    // file name without folder and extension, here "drive".
    s.Clean(QStringLiteral("/x/drive.txt"));
    s.FileTextChanged(QStringLiteral("drive"));
    EXPECT_FALSE(s.mDirty) << "the bound file's own name";
    s.FileTextChanged(QStringLiteral("driv"));
    EXPECT_TRUE(s.mDirty);
    EXPECT_TRUE(s.mModified);
    s.FileTextChanged(QStringLiteral("drive"));
    EXPECT_TRUE(s.mDirty) << "typing the name back does not make it clean";
    // This clears the dirty state left by the typing, so the mDirty checked below has to come from
    // Changed.
    s.Clean(QStringLiteral("/x/drive.txt"));
    s.Changed();
    EXPECT_TRUE(s.mDirty && s.mModified);
}

TEST(ControlChoice, PreselectionOfTheThreeLists) {
    const QStringList devices{"Pad A", "KV7 Test Pad", "KV7 Test Pad"};
    // Two pads share this name and the first one wins. An unknown name falls back to row 0, and
    // only an empty list gives -1.
    EXPECT_EQ(DeviceRowFor(devices, QStringLiteral("KV7 Test Pad")), 1);
    EXPECT_EQ(DeviceRowFor(devices, QStringLiteral("gone")), 0);
    EXPECT_EQ(DeviceRowFor({}, QStringLiteral("gone")), -1);
    EXPECT_EQ(FileRowFor({"a.txt", "drive.txt"}, QStringLiteral("drive.txt")), 1);
    // File names match whole, extension included, and a missing one selects nothing instead of
    // falling back to the first row as devices do.
    EXPECT_EQ(FileRowFor({"a.txt"}, QStringLiteral("drive")), -1);
    for (int t : {0, 1, 2}) EXPECT_EQ(TargetRowFor(t), t);
    // A target outside 0 to 2 goes to row 0, not to the nearest end: 99 gives 0, not 2.
    for (int t : {-1, 3, 99}) EXPECT_EQ(TargetRowFor(t), 0) << t;
    EXPECT_EQ(PortLabelText(QString()), "Not Selected");
    EXPECT_EQ(PortLabelText(QStringLiteral("/dev/ttyUSB1/19200bps")), "/dev/ttyUSB1/19200bps");
}

TEST(ControlChoice, TheFolderListsVisibleItemsOfEveryKind) {
    QTemporaryDir dir;
    for (const char* name : {"drive.txt", "notes", ".hidden.txt"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QStringList items = SettingFolderItems(dir.path());
    // Sorting takes the order of the listing out of the check.
    items.sort();
    EXPECT_EQ(items, (QStringList{"drive.txt", "notes", "sub"}));
    // QDir takes an empty path as the current directory, so without its own check this call would
    // list whatever folder the test runs in.
    EXPECT_TRUE(SettingFolderItems(QString()).isEmpty());
}

// A mapping on a fake device: Fire gives 5 to "1", Hat gives 7 to "2" and
// 9 to "RCIN(1)".
class MappingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rbPadModule::ResetForTests();
        auto manager = std::make_shared<FakeManager>();
        auto pad = std::make_shared<FakeDevice>(QStringLiteral("Pad"));
        mFire = pad->add(QStringLiteral("Fire"), 0);
        mHat = pad->add(QStringLiteral("Hat"), 0);
        manager->devices.append(pad);
        // The factory has to be in place before the mapping is built below, since the mapping
        // looks up its device by name on construction. The lambda holds a share of the manager and
        // keeps it alive until TearDown clears the factory.
        GameInputManager::SetFactory([manager] { return manager; });
        PadSettingModel m;
        m.deviceName = QStringLiteral("Pad");
        m.elementLabels = {QStringLiteral("Fire"), QStringLiteral("Hat")};
        // The number before the colon is the element's position on the device, in the order of the
        // add calls above.
        m.rules = {rule("0: Fire", "1", "1", "0", "5"), rule("1: Hat", "1", "2", "0", "7"),
                   rule("1: Hat", "1", "RCIN(1)", "0", "9")};
        mFile = mDir.filePath(QStringLiteral("m.txt"));
        QString error;
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on a null
        // mMapping.
        ASSERT_TRUE(SavePadSetting(mFile, m, &error));
        mMapping = std::make_shared<rbPadMgrClass>(mFile, QStringLiteral("Pad"), true);
    }
    void TearDown() override {
        GameInputManager::SetFactory(nullptr);
        rbPadModule::ResetForTests();
    }
    QTemporaryDir mDir;
    QString mFile;
    std::shared_ptr<FakeElement> mFire, mHat;
    std::shared_ptr<rbPadMgrClass> mMapping;
};

TEST_F(MappingFixture, FeedPassesTheFirstVariableExceptTheIgnoredValue) {
    PadFeed feed;
    mFire->value = 1;
    EXPECT_EQ(feed.Tick(mMapping.get(), true), 5);
    EXPECT_EQ(feed.Tick(mMapping.get(), false), std::nullopt) << "no code window";
    mFire->value = 0;
    // With Fire at 0 no rule matches and the variable is 0, which is also the ignored value a new
    // feed starts with.
    EXPECT_EQ(feed.Tick(mMapping.get(), true), std::nullopt) << "0 is held back";
    feed.mIgnore = false;
    EXPECT_EQ(feed.Tick(mMapping.get(), true), 0);
    feed.mIgnore = true;
    // The leading digits count and the rest is dropped, so "12abc" gives 12; empty text gives 0.
    feed.SetIgnoreText(QStringLiteral("12abc"));
    EXPECT_EQ(feed.mIgnoreVal, 12);
    feed.SetIgnoreText(QString());
    EXPECT_EQ(feed.mIgnoreVal, 0);
    EXPECT_EQ(feed.Tick(nullptr, true), std::nullopt);
    rbPadMgrClass unbound(mFile, QStringLiteral("Missing"), true);
    EXPECT_EQ(feed.Tick(&unbound, true), std::nullopt) << "no device, no variables";
}

TEST_F(MappingFixture, TheRelaySeesEveryVariableWithItsKindAndTheTestLineShowsThem) {
    mMapping->mControl = 2;
    PadRelaySetting setting(mMapping);
    EXPECT_EQ(setting.control(), 2);
    mFire->value = 1;
    mHat->value = 1;
    // The values are fetched after the elements have changed and before variables() is read.
    setting.GetNumber();
    const QList<linktools::PadVariable> vars = setting.variables();
    ASSERT_EQ(vars.size(), 3);
    EXPECT_EQ(vars[0].name, "1");
    EXPECT_EQ(vars[0].number, 5);
    EXPECT_EQ(vars[0].requestType, 0);
    EXPECT_EQ(vars[2].name, "RCIN(1)");
    EXPECT_EQ(vars[2].requestType, 2);
    EXPECT_EQ(linktools::BuildPadFrame(vars).toHex(), "ff05f8410107");
    // Each entry is followed by two spaces, the last one too.
    EXPECT_EQ(TestCaption(*mMapping), "1=5  2=7  RCIN(1)=9  ");
}

}  // namespace
