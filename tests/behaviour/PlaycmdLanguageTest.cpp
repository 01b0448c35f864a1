// The motion-script reader: tokens, lines and commands.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "behaviour/playcmd/pc_analize_sentence.h"
#include "behaviour/playcmd/pc_analize_word.h"
#include "behaviour/playcmd/pc_prepare_run.h"
#include "tests/support/TestWorld.h"

using playcmd::CMDITEM;
using playcmd::WITEM;
using playcmd::WORDID;

namespace {

// Script text is cut into tokens and grouped into one command per line, without running anything.
// Read joins these two stages, and one test passes the result on to prepare for the label list.
// What the reader reports goes to the engine's log and is collected in m_lines, so a test can
// compare the tokens and the reports of the same text.
class ScriptReader : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Subscribes after the base set-up, when the engine's log is there to be used. The
        // callback holds this fixture, so it must be removed before the fixture goes.
        m_logId = engine().log().Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType) { m_lines.push_back(m); });
    }
    // Unsubscribes while the log still exists, and only then lets the base take the world down.
    void TearDown() override {
        engine().log().Unsubscribe(m_logId);
        TestWorld::TearDown();
    }
    static std::vector<CMDITEM> Read(const std::string& text) {
        return playcmd::pc_analize_sentence::Analyze(playcmd::pc_analize_word::Analyze(text));
    }
    std::vector<std::string> m_lines;
    int m_logId = 0;
};

struct TokenCase {
    std::string line;
    // All tokens of the line in order, with unreadable ones as UNKNOWN and a comment as one token.
    std::vector<WORDID> ids;
    std::vector<int> ints;  // the values of the INT tokens, in order
    // The complete log lines, so an empty list means that nothing may be reported.
    std::vector<std::string> reports;
};

}  // namespace

TEST_F(ScriptReader, CutsOneLineIntoTokens) {
    // Tokens need no blanks between them. A sign belongs to the digits directly behind it, so
    // "$a-5" ends in -5 while "- 5" gives an unknown token and 5. Numbers beyond the range of int
    // are reported and held at the nearest limit, as 99999999999 becomes INT_MAX; the smallest int
    // itself passes without a report.
    const std::vector<TokenCase> cases = {
        {"$a+=5", {WORDID::VAR, WORDID::PLUSEQ, WORDID::INT}, {5}, {}},
        {"$a-5", {WORDID::VAR, WORDID::INT}, {-5}, {}},
        {"12abc", {WORDID::INT, WORDID::WORD}, {12}, {}},
        {"+7", {WORDID::INT}, {7}, {}},
        {"PLAY-c", {WORDID::WORD}, {}, {}},
        {"wait", {WORDID::WAIT}, {}, {}},
        {"JUMP:end", {WORDID::JUMP, WORDID::LABEL}, {}, {}},
        {"@v.xz", {WORDID::VECSEL}, {}, {}},
        {"%", {WORDID::UNKNOWN}, {}, {}},
        {"@", {WORDID::UNKNOWN}, {}, {"ERROR AT 1 : @?"}},
        {"%s = abc", {WORDID::VARSTR, WORDID::EQUAL, WORDID::WORD}, {}, {}},
        {"IF $x<>3 :a :b", {WORDID::IF, WORDID::VAR, WORDID::NOTEQ, WORDID::INT, WORDID::LABEL, WORDID::LABEL}, {3}, {}},
        {"==<=>=<>", {WORDID::EQEQ, WORDID::LESEQ, WORDID::GTREQ, WORDID::NOTEQ}, {}, {}},
        {"- 5", {WORDID::UNKNOWN, WORDID::INT}, {5}, {}},
        {"PLAY c_growth_01-c 300 // end", {WORDID::PLAY, WORDID::WORD, WORDID::INT, WORDID::COMMENT}, {300}, {}},
        {"setmvt_c_ph", {WORDID::SETMVT_C_PH}, {}, {}},
        {": $ x", {WORDID::UNKNOWN, WORDID::UNKNOWN, WORDID::WORD}, {}, {}},
        {"99999999999", {WORDID::INT}, {INT_MAX}, {"ERROR AT 1 : INT OUT OF RANGE"}},
        {"-2147483648", {WORDID::INT}, {INT_MIN}, {}},
        {"-2147483649", {WORDID::INT}, {INT_MIN}, {"ERROR AT 1 : INT OUT OF RANGE"}},
    };
    for (const TokenCase& c : cases) {
        m_lines.clear();
        const auto cmds = Read(c.line);
        ASSERT_EQ(cmds.size(), 1u) << c.line;
        std::vector<WORDID> ids;
        std::vector<int> ints;
        for (const WITEM& w : cmds[0].param) {
            ids.push_back(w.id);
            // A token carries either a number or a text. The rest, unknown tokens and comments
            // included, keep their text and have 0 as number.
            if (w.id == WORDID::INT) {
                ints.push_back(w.num);
                EXPECT_FALSE(w.s) << c.line << ": an integer has no text";
            } else {
                EXPECT_TRUE(w.s) << c.line;
                EXPECT_EQ(w.num, 0) << c.line;
            }
        }
        EXPECT_EQ(ids, c.ids) << c.line;
        EXPECT_EQ(ints, c.ints) << c.line;
        EXPECT_EQ(m_lines, c.reports) << c.line;
    }
}

TEST_F(ScriptReader, TokensKeepTheirTextAndMatchKeywordsInAnyCase) {
    // Mixed case, a tab as blank and a keyword in the middle of the line are all tried at once.
    const auto cmds = Read("Play n_Idle_01\tJuMp :Loop // Back\n");
    ASSERT_EQ(cmds.size(), 1u);
    const CMDITEM& c = cmds[0];
    EXPECT_EQ(c.id0(), WORDID::PLAY);
    EXPECT_EQ(*c.s0(), "Play");
    // Small s gives the text as written and capital S the upper-case form, so clip names keep
    // their case while labels can be matched in any.
    EXPECT_EQ(*c.S0(), "PLAY");
    EXPECT_EQ(*c.s1(), "n_Idle_01");
    // Keywords are recognised at any place in the line, not just at its start.
    EXPECT_EQ(c.id2(), WORDID::JUMP);
    EXPECT_EQ(*c.S3(), ":LOOP");
    // The comment runs to the line's end, line feed included.
    EXPECT_EQ(*c.s4(), "// Back\n");
    // Past the end every accessor reads as absent.
    EXPECT_EQ(c.p5(), nullptr);
    // Five tokens fill places 0 to 4. UNKNOWN is also the id of an unreadable token, but such a
    // token has a text, so the text or the pointer tells the two apart.
    EXPECT_EQ(c.id5(), WORDID::UNKNOWN);
    EXPECT_FALSE(c.s6());
    EXPECT_EQ(c.n6(), INT_MIN);
}

TEST_F(ScriptReader, LinesCountEveryLineAndOnlyLineFeedsEndThem) {
    // No text gives no lines, while a single line feed ends one line that is empty.
    EXPECT_TRUE(Read("").empty());
    const auto one = Read("\n");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].param.empty());

    // CR LF reads as LF; a lone CR is a blank inside the line.
    const auto crlf = Read("$a = 1\r\nTICK\r\n");
    const auto lf = Read("$a = 1\nTICK\n");
    // Equal sizes show that the carriage return neither adds a line nor a token.
    ASSERT_EQ(crlf.size(), lf.size());
    for (size_t i = 0; i < lf.size(); ++i) {
        ASSERT_EQ(crlf[i].param.size(), lf[i].param.size());
        for (size_t k = 0; k < lf[i].param.size(); ++k) EXPECT_EQ(crlf[i].param[k].id, lf[i].param[k].id);
    }
    const auto cr = Read("$a = 1\rTICK");
    ASSERT_EQ(cr.size(), 1u);
    // The four tokens are $a, =, 1 and TICK, all on one line.
    EXPECT_EQ(cr[0].param.size(), 4u);

    const auto cmds = Read("// comment\n\n  \nWAIT 10\n@");
    ASSERT_EQ(cmds.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cmds[static_cast<size_t>(i)].linenum, i + 1);
    EXPECT_EQ(cmds[0].id0(), WORDID::COMMENT);
    EXPECT_TRUE(cmds[1].param.empty());
    EXPECT_EQ(cmds[3].id0(), WORDID::WAIT);
    EXPECT_EQ(m_lines, std::vector<std::string>{"ERROR AT 5 : @?"});
}

TEST_F(ScriptReader, LabelsMapToTheirFirstLine) {
    // Labels differing only in case are the same one, and the first wins: :START stays at 0
    // although it comes again at 2. The values are indices into cmds counted from 0, so :b on the
    // fourth line is 3, one less than its line number.
    const auto ws = playcmd::pc_prepare_run::prepare(Read(":Start\nTICK\n:START\n:b\n"));
    ASSERT_EQ(ws->cmds.size(), 4u);
    EXPECT_EQ(ws->label_list.size(), 2u);
    EXPECT_EQ(ws->label_list.at(":START"), 0);
    EXPECT_EQ(ws->label_list.at(":B"), 3);
}
