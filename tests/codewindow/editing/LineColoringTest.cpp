/*
 * Checks how program lines are cut into tokens and coloured. ClassifyLine and TokenizeLine are
 * compared over random lines with a plain reference written here, and a table pins chosen lines to
 * fixed runs. The reference cuts the line into tokens, gives each character a colour key and joins
 * equal neighbours into runs. It takes its word lists and delimiters from TextUtilModule and calls
 * LeadingTabCount, IsNumericToken and CodeDeclaresLabel, so a change in those changes the expected
 * result too; the tables and the number test hold fixed answers.
 */
#include "codewindow/editing/LineColoring.h"
#include "codewindow/editing/Labels.h"

#include "app/core/TextUtilModule.h"

#include <gtest/gtest.h>

#include <QSet>
#include <random>

using namespace editing;

namespace {

// Runs written as "start:length:Key" separated by blanks.
QString show(const QList<ColorRun>& runs) {
    // An empty list gives an empty string, which is what the rows for an empty line and for a line
    // of tabs expect.
    QStringList parts;
    for (const ColorRun& r : runs) parts << QStringLiteral("%1:%2:%3").arg(r.start).arg(r.length).arg(ColorKeyName(r.key));
    return parts.join(u' ');
}

// The colouring as defined, token by token on strings: every token copied,
// case folded and looked up. The editor's allocation-free reading must give
// the same runs for any line.
QStringList referenceTokens(QStringView whole) {
    // Leading tabs belong to no token, so offsets built from the tokens count from the first
    // character after them.
    const QStringView line = whole.mid(LeadingTabCount(whole));
    QStringList tokens;
    QString b;
    const int len = int(line.size());
    for (int i = 0; i < len; ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            // The word collected so far ends at the quote. This branch is tried before the REMARK
            // test, so REMARK"a" gives a word and a string, not a comment.
            if (!b.isEmpty()) tokens.append(b);
            b = c;
            // Takes everything up to and including the closing quote, or to the end of the line if
            // there is none. i stays on the last character taken, and the ++i of the outer loop
            // moves past it.
            while (i + 1 < len) {
                ++i;
                b += line[i];
                if (line[i] == u'"') break;
            }
            tokens.append(b);
            b.clear();
        } else if (c == u'\'' || (b.size() == 6 && b.left(6).compare(u"REMARK", Qt::CaseInsensitive) == 0)) {
            // An apostrophe cuts off the word before it, but REMARK stays in b to form one token
            // with the rest of the line: "REMARK move 1" is a single token of 13 characters. Any
            // following character other than a quote or an apostrophe does this, so "REMARKS: X"
            // is one token as well.
            if (c == u'\'' && !b.isEmpty()) {
                tokens.append(b);
                b.clear();
            }
            b += line.mid(i);
            tokens.append(b);
            b.clear();
            // The token already holds the rest of the line; going on would read those characters a
            // second time.
            break;
        } else if (TextUtilModule::gDIV.contains(c)) {
            if (!b.isEmpty()) tokens.append(b);
            // Delimiters are kept as tokens of one character, blanks included, so the joined
            // tokens give back the line without its leading tabs.
            tokens.append(QString(c));
            b.clear();
        } else {
            b += c;
        }
    }
    if (!b.isEmpty()) tokens.append(b);
    return tokens;
}

QList<ColorRun> referenceRuns(QStringView line) {
    // List words are folded here and tokens at the lookup, which makes the comparison ignore case.
    auto folded = [](const QString& list) {
        QSet<QString> set;
        for (const QString& w : TextUtilModule::WordsOf(list)) set.insert(w.toCaseFolded());
        return set;
    };
    // Built at the first call and kept for the later ones, so the word lists have to be filled
    // before that call.
    static const QSet<QString> cmd = folded(TextUtilModule::gColorCmd), ifFor = folded(TextUtilModule::gColorIFFOR),
                               notice = folded(TextUtilModule::gColor2000);
    QList<ColorRun> runs;
    const int sp = LeadingTabCount(line);
    const int L = int(line.size()) - sp;
    if (L <= 0) return runs;
    // One key for each character after the leading tabs; what no rule paints stays Plain.
    std::vector<ColorKey> key(size_t(L), ColorKey::Plain);
    // from counts from the first character after the tabs, and the range is clipped to the line.
    auto paint = [&](int from, int n, ColorKey k) {
        for (int i = std::max(0, from); i < std::min(L, from + n); ++i) key[size_t(i)] = k;
    };
    int p = 0;
    int firstColon = -1;
    QString code;  // the line before its comment
    for (const QString& t : referenceTokens(line)) {
        const int n = int(t.size());
        // REMARK needs a blank behind it to be a comment: with a tab behind it the token runs to
        // the end of the line but stays Plain. The break comes before code += t, so the text of a
        // comment has no say in whether the line declares a label.
        if (t.startsWith(u'\'') || t.startsWith(QLatin1String("REMARK "), Qt::CaseInsensitive)) {
            paint(p, L - p, ColorKey::Comment);
            break;
        }
        code += t;
        // A colon stays Plain, and the first one marks where a label would end.
        if (t == QLatin1String(":")) {
            if (firstColon < 0) firstColon = p;
        } else if (t.front() == u'"' && t.back() == u'"') paint(p, n, ColorKey::String);
        else if (n == 1 && TextUtilModule::gDIVN.contains(t[0])) {
        } else if (n == 1 && TextUtilModule::gDIVC.contains(t[0])) paint(p, n, ColorKey::Operator);
        else if (cmd.contains(t.toCaseFolded())) paint(p, n, ColorKey::Keyword);
        else if (ifFor.contains(t.toCaseFolded())) paint(p, n, ColorKey::Conditional);
        else if (notice.contains(t.toCaseFolded())) paint(p, n, ColorKey::Notice);
        else if (IsNumericToken(t)) paint(p, n, ColorKey::Number);
        // Needed for Plain tokens and colons too, since p must stay the offset of the next token.
        p += n;
    }
    // Runs after the token colours because it paints over them. The colon itself is left out but a
    // blank before it is not: "MAIN :" has its colon at 5 and gives 0:5:Marker 5:1:Plain.
    if (firstColon >= 0 && CodeDeclaresLabel(code)) paint(0, firstColon, ColorKey::Marker);
    for (int i = 0; i < L;) {
        int j = i + 1;
        while (j < L && key[size_t(j)] == key[size_t(i)]) ++j;
        // Adding sp turns the offset back into one of the whole line. In "\t\tLOOP1: 'x" the label
        // covers 0 to 4 after the tabs, so its run is 2:5:Marker.
        runs.append({sp + i, j - i, key[size_t(i)]});
        i = j;
    }
    return runs;
}

TEST(Colouring, AnyLineColoursAsTokenByTokenOnStrings) {
    // Pieces that meet every rule: words of each list in any case, REMARK
    // and near misses, quotes, apostrophes, every delimiter, numbers, TABs,
    // Japanese text and characters that fold outside ASCII (KELVIN SIGN).
    const QStringList pieces = {
        "MOVE", "move", "G6A", "IF", "then", "For", "NEXT", "remark", "REMARK", "REMARKS", "REMAR", "\"", "'",
        " ", "(", ")", ",", ":", "+", "-", "*", "/", "=", "<", ">", "%", "\t", "12", "3.5", ".", "..", "A",
        "x1", QString::fromUtf8("\xe3\x81\x82"), QString::fromUtf8("REMAR\xe2\x84\xaa"), QString::fromUtf8("mov\xc3\xa9"),
        "SERVO", "GOTO", "ptp", "AIMOTOR", "MUSIC", "ERX", "DIM", "AS", "BYTE", "&H1F"};
    // The fixed seed makes a failing line come back on the next run.
    std::mt19937 gen(11);
    // A count of 0 is allowed, so empty lines take part.
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1), count(0, 14);
    for (int round = 0; round < 20000; ++round) {
        QString line;
        for (int k = count(gen); k > 0; --k) line += pieces[pick(gen)];
        ASSERT_EQ(show(ClassifyLine(line)), show(referenceRuns(line))) << line.toStdString();
        ASSERT_EQ(TokenizeLine(line), referenceTokens(line)) << line.toStdString();
    }
}

struct ClassifyCase {
    const char* name;
    const char* line;
    const char* runs;
};

// Neighbouring tokens with the same key share a run: in "A = A + 1:" the blank, the A and the
// blank at 3 to 5 are 3:3:Plain. Leading tabs get no run, so the first one starts behind them,
// while leading blanks do get one.
const ClassifyCase kCases[] = {
    {"keywords_numbers_commas", "MOVE G6A,100,76", "0:4:Keyword 4:1:Plain 5:3:Keyword 8:1:Plain 9:3:Number 12:1:Plain 13:2:Number"},
    {"keywords_lower_case", "move g6a", "0:4:Keyword 4:1:Plain 5:3:Keyword"},
    {"label_colon_plain", "MAIN:", "0:4:Marker 4:1:Plain"},
    {"label_before_colon_repainted", "MAIN :", "0:5:Marker 5:1:Plain"},
    {"label_of_words", "MY LABEL: 'x", "0:8:Marker 8:2:Plain 10:2:Comment"},
    {"statement_word_alone_is_a_label", "ENDIF:", "0:5:Marker 5:1:Plain"},
    {"only_the_label_before_the_first_colon", "L1: A = 1:", "0:2:Marker 2:4:Plain 6:1:Operator 7:1:Plain 8:1:Number 9:1:Plain"},
    // Statements with a colon behind them, which the compiler, the player and
    // the label list read as statements, were painted whole as labels.
    {"statement_with_trailing_colon_is_no_label", "A = A + 1:", "0:2:Plain 2:1:Operator 3:3:Plain 6:1:Operator 7:1:Plain 8:1:Number 9:1:Plain"},
    {"for_with_trailing_colon_is_no_label", "FOR I = 1 TO C:", "0:3:Conditional 3:3:Plain 6:1:Operator 7:1:Plain 8:1:Number 9:1:Plain 10:2:Conditional 12:3:Plain"},
    {"next_with_trailing_colon_is_no_label", "NEXT I:", "0:4:Conditional 4:3:Plain"},
    {"print_with_trailing_colon_is_no_label", "PRINT \"X\":", "0:5:Keyword 5:1:Plain 6:3:String 9:1:Plain"},
    {"statement_colon_comment_is_no_label", "A = A + 1 : 'c", "0:2:Plain 2:1:Operator 3:3:Plain 6:1:Operator 7:1:Plain 8:1:Number 9:3:Plain 12:2:Comment"},
    {"statement_before_second_statement_is_no_label", "A = 1 : B", "0:2:Plain 2:1:Operator 3:1:Plain 4:1:Number 5:4:Plain"},
    {"tabs_keep_base_style", "\t\tLOOP1: 'x", "2:5:Marker 7:2:Plain 9:2:Comment"},
    {"string_with_apostrophe_then_comment", "PRINT \"it's\" 'c", "0:5:Keyword 5:1:Plain 6:6:String 12:1:Plain 13:2:Comment"},
    {"apostrophe_comment_whole_line", "'MOVE G6A", "0:9:Comment"},
    {"remark_blank_is_comment", "REMARK move 1", "0:13:Comment"},
    {"remark_tab_stays_plain", "REMARK\tmove", "0:11:Plain"},
    {"remarks_word_stays_plain", "REMARKS: X", "0:10:Plain"},
    {"conditional_and_operator", "IF A > 1 THEN", "0:2:Conditional 2:3:Plain 5:1:Operator 6:1:Plain 7:1:Number 8:1:Plain 9:4:Conditional"},
    {"notice_word", "BEEP", "0:4:Notice"},
    {"unclosed_string_plain", "PRINT \"abc", "0:5:Keyword 5:5:Plain"},
    {"fraction_is_one_number", "12.5", "0:4:Number"},
    // Numbers in another base are numbers to the compiler; they were plain.
    {"hexadecimal_binary_octal_are_numbers", "A = &H41 + &b101 * &O17",
     "0:2:Plain 2:1:Operator 3:1:Plain 4:4:Number 8:1:Plain 9:1:Operator 10:1:Plain 11:5:Number 16:1:Plain "
     "17:1:Operator 18:1:Plain 19:4:Number"},
    {"print_of_a_hexadecimal_number", "PRINT &HFF", "0:5:Keyword 5:1:Plain 6:4:Number"},
    {"digits_outside_the_base_are_no_number", "A = &B102 + &HG", "0:2:Plain 2:1:Operator 3:7:Plain 10:1:Operator 11:4:Plain"},
    {"minus_is_operator", "-5", "0:1:Operator 1:1:Number"},
    {"blank_indent_restyled", "  GOTO X", "0:2:Plain 2:4:Keyword 6:2:Plain"},
    {"operators_all", "A=B+C*D", "0:1:Plain 1:1:Operator 2:1:Plain 3:1:Operator 4:1:Plain 5:1:Operator 6:1:Plain"},
    {"lone_quote_at_end", "A \"", "0:2:Plain 2:1:String"},
    {"empty_line", "", ""},
    {"tabs_only", "\t\t", ""},
};

class ClassifyTable : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTable, RunsOfLine) {
    const ClassifyCase& c = GetParam();
    EXPECT_EQ(show(ClassifyLine(QString::fromUtf8(c.line))), QString::fromUtf8(c.runs)) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Lines, ClassifyTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tokenizer, TokensJoinToTheLineWithoutLeadingTabs) {
    // One line for several rules: the leading tab is dropped, the apostrophe inside the string
    // starts no comment, and the comma inside the comment does not split it.
    const QString line = QStringLiteral("\tIF A<>\"x'y\" THEN GOTO L1 'done, ok");
    const QStringList tokens = TokenizeLine(line);
    EXPECT_EQ(tokens.join(QString()), line.mid(1));
    EXPECT_EQ(tokens.back(), QStringLiteral("'done, ok"));
    EXPECT_TRUE(tokens.contains(QStringLiteral("\"x'y\"")));
}

TEST(Tokenizer, RemarkBeforeQuoteStartsAString) {
    const QStringList tokens = TokenizeLine(u"REMARK\"a\"");
    EXPECT_EQ(tokens, (QStringList{QStringLiteral("REMARK"), QStringLiteral("\"a\"")}));
}

TEST(Numeric, Forms) {
    EXPECT_TRUE(IsNumericToken(u"0"));
    EXPECT_TRUE(IsNumericToken(u".5"));
    EXPECT_FALSE(IsNumericToken(u"."));
    EXPECT_FALSE(IsNumericToken(u"1.2.3"));
    EXPECT_FALSE(IsNumericToken(u"G6A"));
    // The letter of the base may be in either case, but the digits must exist and fit the base, so
    // &H and &B2 are refused. An exponent needs digits on both sides of the E.
    for (const char16_t* number : {u"&H41", u"&hff", u"&B101", u"&O17", u"1E3", u"3."}) EXPECT_TRUE(IsNumericToken(number));
    for (const char16_t* word : {u"&H", u"&B2", u"&X1", u"E3", u"1E"}) EXPECT_FALSE(IsNumericToken(word));
}

}  // namespace
