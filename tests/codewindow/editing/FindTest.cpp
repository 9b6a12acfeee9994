/*
 * Exercises find, replace and the incremental search on plain text buffers, without a window. Find
 * and replace take their words from the global find state and act on a target through its
 * selection, so each test sets the words first and then starts the search. A failed search is seen
 * by a beep and by the cleared search window. The incremental search keeps its own state and can
 * stop between slices of lines, adding to the same lists of rows and tags when it goes on.
 */
#include "codewindow/editing/Find.h"

#include "platform/UiSink.h"

#include <gtest/gtest.h>

using namespace editing;

namespace {

// Hands text and selection to a StringBuffer and records the calls that a window would show: how
// often it was brought to the front and which line was scrolled to the top.
struct Target : FindTarget {
    StringBuffer b;
    int fronts = 0, firstVisible = 0;
    explicit Target(const QString& t) : b(t) {}
    QString text() const override { return b.text(); }
    int selStart() const override { return b.selStart(); }
    int selLength() const override { return b.selLength(); }
    void setSelection(int s, int l) override { b.setSelection(s, l); }
    void replaceSelection(const QString& s) override { b.replaceSelection(s); }
    void bringToFront() override { ++fronts; }
    void setFirstVisibleLine(int l) override { firstVisible = l; }
    bool editable() const override { return canEdit; }
    // Tests may clear this to get a target that can be searched but not changed.
    bool canEdit = true;
};

class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::recordingUiSink().reset();
        // The find state is global, so words, position and search window of one test would
        // otherwise leak into the next.
        gFind() = FindState{};
    }
    int beeps() const { return platform::recordingUiSink().beeps; }
};

TEST_F(FindTest, NonOverlappingHitsThenBeep) {
    Target t(QStringLiteral("AAAA"));
    gFind().gFindWord = QStringLiteral("AA");
    DoFindStart(t);
    EXPECT_EQ(t.selStart(), 0);
    // gFindPos counts from 1 while selStart counts from 0: the hit at 0 is stored as 1, the one at
    // 2 as 3.
    EXPECT_EQ(gFind().gFindPos, 1);
    DoFindFind(t);
    // The search goes on after the whole hit, not one character further, so AAAA holds two hits of
    // AA and not three.
    EXPECT_EQ(t.selStart(), 2);
    EXPECT_EQ(gFind().gFindPos, 3);
    EXPECT_EQ(beeps(), 0);
    DoFindFind(t);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(gFind().gFindWindow, nullptr);
    EXPECT_EQ(t.selStart(), 2);  // the selection does not move
}

TEST_F(FindTest, CaseIgnoredAndHitScrolledToSixthLine) {
    QStringList lines(20, QStringLiteral("x"));
    lines[12] = QStringLiteral("  MOVE G6A");
    Target t(lines.join(u'\r'));
    gFind().gFindWord = QStringLiteral("move");
    DoFindStart(t);
    EXPECT_EQ(t.b.selectedText(), QStringLiteral("MOVE"));
    // The hit is on line index 12 and five lines are kept above it: 12 - 5 = 7.
    EXPECT_EQ(t.firstVisible, 7);
    EXPECT_EQ(t.fronts, 1);
}

struct ReplaceAllCase {
    const char* name;
    const char* text;
    const char* word;
    const char* rep;
    const char* result;
    int replacements;
};

// Replaced text must not be searched again. In the first two rows the replacement contains the
// word itself, so a search that went back over it would never end.
const ReplaceAllCase kReplaceAll[] = {
    {"replacement_contains_word", "AxA", "A", "BA", "BAxBA", 2},
    {"doubling_terminates", "aba", "a", "aa", "aabaa", 2},
    {"shorter_removes_all", "ABABAB", "AB", "", "", 3},
    {"two_in_a_row_shrunk", "ABAB", "AB", "C", "CC", 2},
    {"case_ignored", "Move move", "MOVE", "WAIT", "WAIT WAIT", 2},
    {"no_hit_changes_nothing", "xyz", "A", "B", "xyz", 0},
};

// Deriving from FindTest gives each table row its own reset of sink and find state.
class ReplaceAllTable : public FindTest, public ::testing::WithParamInterface<ReplaceAllCase> {};

TEST_P(ReplaceAllTable, EachOriginalOccurrenceOnce) {
    const ReplaceAllCase& c = GetParam();
    Target t(QString::fromUtf8(c.text));
    gFind().gFindWord = QString::fromUtf8(c.word);
    gFind().gFindRepWord = QString::fromUtf8(c.rep);
    EXPECT_EQ(DoFindReplaceAll(t), c.replacements);
    EXPECT_EQ(t.text(), QString::fromUtf8(c.result));
    // The run ends when a search fails, so there is one beep whether it replaced three hits or
    // none.
    EXPECT_EQ(beeps(), 1);  // the final failed search
    EXPECT_EQ(gFind().gFindWindow, nullptr);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, ReplaceAllTable, ::testing::ValuesIn(kReplaceAll),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindTest, ReplaceNextSkipsAnEditedHit) {
    Target t(QStringLiteral("AB AB AB"));
    gFind().gFindWord = QStringLiteral("AB");
    gFind().gFindRepWord = QStringLiteral("X");
    DoFindStart(t);
    t.b.setSelection(0, 2);
    t.b.replaceSelection(QStringLiteral("ZZ"));  // the hit is gone
    // The selection no longer holds the word, so this call replaces nothing and only moves to the
    // hit at 3. The next call replaces that one and selects the last AB, now at 5 because X is one
    // character shorter.
    DoFindReplaceFindNext(t);
    EXPECT_EQ(t.text(), QStringLiteral("ZZ AB AB"));
    EXPECT_EQ(t.selStart(), 3);
    DoFindReplaceFindNext(t);
    EXPECT_EQ(t.text(), QStringLiteral("ZZ X AB"));
    EXPECT_EQ(t.selStart(), 5);
}

TEST_F(FindTest, ReplaceAllCanBeCancelledBetweenSteps) {
    Target t(QStringLiteral("a a a a"));
    gFind().gFindWord = QStringLiteral("a");
    gFind().gFindRepWord = QStringLiteral("b");
    ReplaceAllRun run;
    run.start(t);
    // false means there is more to do. After cancel() the next step returns true at once and
    // leaves the remaining hits alone; the two replacements already made stay.
    EXPECT_FALSE(run.step(t, 2));
    run.cancel();
    EXPECT_TRUE(run.step(t, 10));
    EXPECT_EQ(t.text(), QStringLiteral("b b a a"));
}

// The rows and tags of a whole search of `word`, in slices of at most
// `budgetNs` (0: one step); the number of steps it took.
struct Searched {
    QStringList rows, tags;
    int hits = 0, steps = 0;
};
Searched SearchAll(const EditBuffer& b, const QString& word, qint64 budgetNs = 0) {
    Searched s;
    IncrementalSearch run;
    run.start(word);
    // The step that reports the end is counted too, so a search done in one go has steps equal to
    // 1.
    do ++s.steps;
    while (!run.step(b, s.rows, s.tags, budgetNs));
    s.hits = run.hits();
    return s;
}

TEST(IncrementalSearch, TwoHitsInFourAsWithRowsAndTags) {
    const Searched s = SearchAll(StringBuffer(QStringLiteral("x\r  aaaa  \ry")), QStringLiteral("aa"));
    EXPECT_EQ(s.hits, 2);
    EXPECT_EQ(s.rows, QStringList(2, QStringLiteral("2Line: aaaa")));
    // A tag is position/length with the position counted from 1. The first a is at index 4, after
    // x, the return and two blanks, which gives 5/2, and the next hit gives 7/2. The row text is
    // trimmed, but the position is that in the untrimmed text.
    EXPECT_EQ(s.tags, (QStringList{QStringLiteral("5/2"), QStringLiteral("7/2")}));
    int p = 0, n = 0;
    EXPECT_TRUE(ParseSearchRowTag(QStringLiteral("153/4"), &p, &n));
    EXPECT_EQ(p, 153);
    EXPECT_EQ(n, 4);
    EXPECT_FALSE(ParseSearchRowTag(QStringLiteral("15"), &p, &n));
}

// Words shorter than two characters give no hits, although the text is full of them.
TEST(IncrementalSearch, OneCharacterListsNothing) {
    const StringBuffer aaaa(QStringLiteral("aaaa"));
    EXPECT_EQ(SearchAll(aaaa, QStringLiteral("a")).hits, 0);
    EXPECT_EQ(SearchAll(aaaa, QString()).hits, 0);
    EXPECT_EQ(SearchAll(StringBuffer(QStringLiteral("Mo MO mo")), QStringLiteral("mo")).hits, 3);
}

// A search in slices lists what one pass lists, line numbers and
// positions of every line after the first slice included.
TEST(IncrementalSearch, SlicesListWhatOnePassLists) {
    QStringList lines;
    for (int i = 0; i < 300; ++i) lines << (i % 7 == 0 ? QStringLiteral("\tGOSUB Walk 'walk") : QStringLiteral("WAIT"));
    const StringBuffer b(lines.join(u'\r'));
    const Searched whole = SearchAll(b, QStringLiteral("WALK"));
    // A budget of 1 ns is used up by the first time check, so every slice ends after
    // kLinesPerCheck lines.
    const Searched sliced = SearchAll(b, QStringLiteral("WALK"), 1);
    EXPECT_EQ(whole.steps, 1);
    // Rounded up, since a last slice with fewer lines still takes a step.
    EXPECT_EQ(sliced.steps, (300 + IncrementalSearch::kLinesPerCheck - 1) / IncrementalSearch::kLinesPerCheck);
    EXPECT_EQ(sliced.hits, 2 * 43);
    EXPECT_EQ(sliced.rows, whole.rows);
    EXPECT_EQ(sliced.tags, whole.tags);
    EXPECT_EQ(sliced.rows.last(), QStringLiteral("295Line: GOSUB Walk 'walk"));
    const int lastLine = b.lineStart(294);
    // Counted from 1 after a tab, "GOSUB" and a blank, Walk starts at 8; the remark's walk starts
    // at 14, after its quote mark.
    EXPECT_EQ(sliced.tags.mid(sliced.tags.size() - 2),
              (QStringList{QStringLiteral("%1/4").arg(lastLine + 8), QStringLiteral("%1/4").arg(lastLine + 14)}));
}

TEST(IncrementalSearch, WordsRememberedOnceIgnoringCase) {
    SearchWordMemory m;
    EXPECT_TRUE(m.remember(QStringLiteral("Move")));
    EXPECT_FALSE(m.remember(QStringLiteral("MOVE")));
    // An empty word is refused even though it is not in the list.
    EXPECT_FALSE(m.remember(QString()));
    EXPECT_EQ(m.words(), QStringList{QStringLiteral("Move")});
}

}  // namespace

TEST_F(FindTest, ReplaceOnATargetThatMayNotBeEditedChangesNothing) {
    Target t(QStringLiteral("MOVE A\rMOVE B"));
    t.canEdit = false;
    gFind().gFindWord = QStringLiteral("MOVE");
    gFind().gFindRepWord = QStringLiteral("X");
    // Finding still works on such a target; only the replacement is refused, with a beep.
    DoFindStart(t);
    DoFindReplaceFindNext(t);
    EXPECT_EQ(t.text(), QStringLiteral("MOVE A\rMOVE B"));
    EXPECT_EQ(beeps(), 1);
    // Clears the beep of the single replacement so that the one from Replace All is counted alone.
    platform::recordingUiSink().reset();
    EXPECT_EQ(DoFindReplaceAll(t), 0);
    EXPECT_EQ(t.text(), QStringLiteral("MOVE A\rMOVE B"));
    EXPECT_EQ(beeps(), 1) << "one refusal ends the run";
}
