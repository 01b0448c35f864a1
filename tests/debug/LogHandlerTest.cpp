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
    ASSERT_EQ(LogHandler::list().size(), 2u);
    EXPECT_EQ(LogHandler::list()[1], "12.50:ordinary");
    EXPECT_EQ(LogHandler::list()[0], "12.50:" + std::string(100, 'w'));
    ASSERT_EQ(LogHandler::list_hi().size(), 2u);
    EXPECT_EQ(LogHandler::list_hi()[1], "12.50:" + ("[!!]condition:" + std::string(1200, 'e')).substr(0, 1000));
    EXPECT_EQ(LogHandler::list_hi()[0], "12.50:[!!]stacktrace:");
}

TEST_F(InMemoryLog, KeepsAtMost1024LinesAndRendersHighPriorityFirst) {
    LogHandler::Create();
    for (int i = 0; i < 1030; ++i) LogHandler::Log(Numbered("n", i), false);
    LogHandler::Log("hi", true);
    ASSERT_EQ(LogHandler::list().size(), 1024u);
    EXPECT_EQ(LogHandler::list().front(), "0.00:n1029");
    EXPECT_EQ(LogHandler::list().back(), "0.00:n6");
    const auto text = LogHandler::GetBuffer(false);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("\n0.00:hi\n0.00:n1029\n", 0), 0u);
    EXPECT_EQ(LogHandler::GetBuffer(true), text);  // unchanged since: the last rendering
}
