// The name entry's least form answers for the child while its growth step is due (the growth
// status holds false), and for the current hamster otherwise: the parent keeps its own. The sex
// choice's same table is played through the real flow in TutoFlow_Gender_ControlTest.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/G.h"
#include "model/PP.h"
#include "tests/support/TestWorld.h"
#include "tutorial/TutoFlow_Naming_Control.h"

namespace {

class ChildAnswers : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Node* n = engine::Node::Create("Tutorial");
        naming = n->AddComponent<TutoFlow_Naming_Control>();
        Step();
    }
    void TearDown() override {
        G::set_kohamu_event_status(std::nullopt);
        TestWorld::TearDown();
    }
    TutoFlow_Naming_Control* naming = nullptr;
};

}  // namespace

TEST_F(ChildAnswers, TheGrowthStatusChoosesWhoseNameIsWritten) {
    struct Case {
        const char* name;
        std::optional<bool> status;
        bool child;
    };
    for (const Case& c :
         {Case{"step due", false, true}, Case{"step recorded", true, false}, Case{"no status", std::nullopt, false}}) {
        SCOPED_TRACE(c.name);
        PP& pp = *G::pp();
        pp.set_name("Parent");
        pp.set_cur_koham_name("");
        G::set_kohamu_event_status(c.status);
        int answers = 0;
        naming->m_reqcb = [&answers] { ++answers; };
        Step(2);
        ASSERT_EQ(answers, 1);
        const std::string standInName = TutoFlow_Naming_Control::StandInName();
        EXPECT_EQ(pp.cur_koham_name(), c.child ? standInName : "");
        EXPECT_EQ(pp.name(), c.child ? "Parent" : standInName);
    }
}
