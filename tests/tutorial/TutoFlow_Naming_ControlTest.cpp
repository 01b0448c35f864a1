// The name entry in its least form: a request stores the packaged stand-in name and is answered
// at the next update, once; the setting's name is trimmed and capped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Resources.h"
#include "model/G.h"
#include "model/PP.h"
#include "tests/support/TestWorld.h"
#include "tutorial/TutoFlow_Naming_Control.h"

namespace {

class NameEntry : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        naming = engine::Node::Create("Naming")->AddComponent<TutoFlow_Naming_Control>();
        Step();
    }
    void TearDown() override {
        G::set_kohamu_event_status(std::nullopt);
        TestWorld::TearDown();
    }
    // Resources whose setting holds the line given (none: no setting file).
    void Setting(const char* line) {
        const std::string root = TempDir("res");
        std::filesystem::create_directories(root + "/SettingIni");
        if (line) std::ofstream(root + "/SettingIni/tutonaming.ini") << line << "\n";
        engine().resources().SetRoot(root);
    }
    TutoFlow_Naming_Control* naming = nullptr;
};

}  // namespace

TEST_F(NameEntry, ARequestStoresTheStandInNameAndIsAnsweredAtTheNextUpdate) {
    EXPECT_EQ(TutoFlow_Naming_Control::V, naming);
    G::pp()->set_name("Old");
    int calls = 0;
    naming->m_reqcb = [&calls] { ++calls; };
    Step();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(G::pp()->name(), "Old");
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(naming->m_reqcb);
    EXPECT_EQ(G::pp()->name(), "Daifuku");  // the packaged setting
    Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(NameEntry, TheSettingGivesATrimmedNameWithinTheCap) {
    struct Case {
        const char* line;
        std::string name;
    };
    for (const Case& c :
         {Case{"standin_name=Kuri", "Kuri"}, Case{"standin_name=  Kuri  ", "Kuri"},
          Case{"standin_name=", TutoFlow_Naming_Control::DEFAULT_NAME},
          Case{"other=Kuri", TutoFlow_Naming_Control::DEFAULT_NAME},
          Case{nullptr, TutoFlow_Naming_Control::DEFAULT_NAME}, Case{"standin_name=ABCDEFGHIJKLMN", "ABCDEFGHIJ"},
          Case{"standin_name=きなこもちきなこもちきなこ", "きなこもちきなこもち"},
          // A character of two units at the cut is left out whole.
          Case{"standin_name=ABCDEFGHI\xF0\x9F\x90\xB9", "ABCDEFGHI"}}) {
        SCOPED_TRACE(c.line ? c.line : "(no file)");
        Setting(c.line);
        EXPECT_EQ(TutoFlow_Naming_Control::StandInName(), c.name);
    }
}
