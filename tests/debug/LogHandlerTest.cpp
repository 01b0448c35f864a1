/*
 * Checks the in-memory log: lines come from the engine's log or from LogHandler::Log, go into an
 * ordinary or a high-priority list with the newest first, and are joined into one text by
 * GetBuffer. Nothing is filed until Create has run, so the tests that need lines call it first,
 * LogCapture doing so in its set-up. The time in front of each line follows the fake clock, which
 * moves a thirtieth of a second per step.
 */
#include <algorithm>
#include <string>

#include "debug/LogHandler.h"
#include "engine/Engine.h"
#include "tests/support/TestWorld.h"
#include "tests/support/Numbered.h"

using InMemoryLog = TestWorld;

TEST_F(InMemoryLog, NothingIsFiledBeforeCreate) {
    engine().log().Info("early");
    LogHandler::Log("early too", false);
    EXPECT_TRUE(LogHandler::list().empty());
}

TEST_F(InMemoryLog, FilesEngineLinesNewestFirstWithTheTimeAndCutLengths) {
    LogHandler::Create();
    LogHandler::Create();  // later calls do nothing: one subscription only
    Step(375);             // 12.5 s of real time
    engine().log().Info("ordinary");
    engine().log().Warning(std::string(150, 'w'));
    engine().log().Error(std::string(1200, 'e'));
    // One line each for the info and the warning; a second subscription would have filed each of
    // them twice.
    ASSERT_EQ(LogHandler::list().size(), 2u);
    EXPECT_EQ(LogHandler::list()[1], "12.50:ordinary");
    // The limit of 100 characters applies to the text alone, and the time is put in front
    // afterwards.
    EXPECT_EQ(LogHandler::list()[0], "12.50:" + std::string(100, 'w'));
    ASSERT_EQ(LogHandler::list_hi().size(), 2u);
    // An error gives two high-priority lines, the condition first and the stack trace after it, so
    // the trace is the newer one at index 0. The prefix is joined on before the cut at 1000.
    EXPECT_EQ(LogHandler::list_hi()[1], "12.50:" + ("[!!]condition:" + std::string(1200, 'e')).substr(0, 1000));
    EXPECT_EQ(LogHandler::list_hi()[0], "12.50:[!!]stacktrace:");
}

TEST_F(InMemoryLog, KeepsAtMost1024LinesAndRendersHighPriorityFirst) {
    LogHandler::Create();
    for (int i = 0; i < 1030; ++i) LogHandler::Log(Numbered("n", i), false);
    LogHandler::Log("hi", true);
    ASSERT_EQ(LogHandler::list().size(), 1024u);
    EXPECT_EQ(LogHandler::list().front(), "0.00:n1029");
    // Of n0 to n1029, the 1024 newest stay, which makes n6 the oldest. The "hi" line goes to the
    // other list and pushes nothing out.
    EXPECT_EQ(LogHandler::list().back(), "0.00:n6");
    const auto text = LogHandler::GetBuffer(false);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("\n0.00:hi\n0.00:n1029\n", 0), 0u);
    EXPECT_EQ(LogHandler::GetBuffer(true), text);  // unchanged since: the last rendering
}

namespace {

// The capture on the log of a test's engine, started at once.
class LogCapture : public InMemoryLog {
protected:
    void SetUp() override {
        // The base set-up has to come first, since Create attaches to the log of the engine it
        // provides.
        InMemoryLog::SetUp();
        LogHandler::Create();
    }
    // Steps the fake clock to `seconds` of real time since start-up.
    void At(double seconds) { Step(static_cast<int>(seconds * 30.0 + 0.5) - static_cast<int>(engine().frameCount())); }
};

TEST_F(LogCapture, AWarningBecomesAnOrdinaryLineOfTimeColonAndText) {
    At(2.5);
    engine().log().Warning("abc");
    ASSERT_EQ(LogHandler::list().size(), 1u);
    EXPECT_EQ(LogHandler::list()[0], "2.50:abc");
    EXPECT_EQ(LogHandler::list()[0].size(), 8u);
    EXPECT_TRUE(LogHandler::list_hi().empty());
}

TEST_F(LogCapture, ALongErrorIsCutWithItsPrefixCountedIn) {
    const std::string message(2000, 'e');
    engine().log().Error(message);
    ASSERT_EQ(LogHandler::list_hi().size(), 2u);
    // The prefix "[!!]condition:" takes 14 of the 1000 characters, which leaves 986 for the
    // message.
    EXPECT_EQ(LogHandler::list_hi()[1], "0.00:[!!]condition:" + message.substr(0, 986));
    // Only the start is compared, so the test does not depend on what the stack trace holds.
    EXPECT_EQ(LogHandler::list_hi()[0].rfind("0.00:[!!]stacktrace:", 0), 0u);
    EXPECT_TRUE(LogHandler::list().empty());
}

TEST_F(LogCapture, The1025thLinePushesOutTheFirst) {
    for (int i = 0; i < 1025; ++i) LogHandler::Log(Numbered("n", i), false);
    ASSERT_EQ(LogHandler::list().size(), 1024u);
    EXPECT_EQ(LogHandler::list().front(), "0.00:n1024");
    EXPECT_EQ(LogHandler::list().back(), "0.00:n1");
}

TEST_F(LogCapture, ARenderingChangesOnlyAfterANewLine) {
    EXPECT_EQ(LogHandler::GetBuffer(false), std::nullopt);  // nothing filed, nothing rendered yet
    LogHandler::Log("first", false);
    const auto one = LogHandler::GetBuffer(false);
    EXPECT_EQ(one, std::optional<std::string>("\n0.00:first"));
    // With no line filed in between, the other argument still returns the same text.
    EXPECT_EQ(LogHandler::GetBuffer(true), one);
    LogHandler::Log("second", false);
    EXPECT_EQ(LogHandler::GetBuffer(false), std::optional<std::string>("\n0.00:second\n0.00:first"));
    LogHandler::Log("high", true);
    const auto three = LogHandler::GetBuffer(false);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->rfind("\n0.00:high\n", 0), 0u);
}

TEST_F(LogCapture, SuppressedRenderingStopsAtFiveAndTenThousandCharacters) {
    At(12.5);  // a six-character time: lines of 1,006 and 106 characters
    for (int i = 0; i < 200; ++i) LogHandler::Log(std::string(1200, 'h'), true);
    for (int i = 0; i < 200; ++i) LogHandler::Log(std::string(150, 'o'), false);
    ASSERT_EQ(LogHandler::list_hi().front().size(), 1006u);
    ASSERT_EQ(LogHandler::list().front().size(), 106u);

    const std::string suppressed = *LogHandler::GetBuffer(true);
    // A line is added while the total is below the limit, so the last one may overshoot. Each high
    // line takes 1007 characters with its newline: four make 4028, the fifth 5035. Ordinary lines
    // take 107: after 46 the total is 9957, and the 47th brings it to 10064.
    EXPECT_EQ(suppressed.size(), 10064u);
    const std::string hiPart = suppressed.substr(0, 5035);
    EXPECT_EQ(std::count(hiPart.begin(), hiPart.end(), 'h'), 5 * 1000);
    EXPECT_EQ(std::count(suppressed.begin(), suppressed.end(), '\n'), 5 + 47);
    EXPECT_EQ(suppressed.find('o'), 5035u + 7u);  // "\n12.50:" then the first ordinary text

    LogHandler::Log("x", false);  // a new line makes the next rendering fresh
    const std::string whole = *LogHandler::GetBuffer(false);
    // Without suppression nothing is left out: 200 high lines, 200 ordinary ones and the new "x",
    // each with a newline in front.
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 401);
}

}  // namespace
