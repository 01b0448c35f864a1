#include <gtest/gtest.h>

#include "engine/Node.h"
#include "model/G.h"
#include "tests/support/TestWorld.h"
#include "tutorial/TutoAdvControl.h"

namespace {

class TutoAdv : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        tuto = engine::Node::Create("Tuto")->AddComponent<TutoAdvControl>();
        Step();
    }
    void TearDown() override {
        G::tutoadv_mode = TutoAdvMode::none;
        TestWorld::TearDown();
    }
    TutoAdvControl* tuto = nullptr;
};

}  // namespace

TEST_F(TutoAdv, ARequestIsAnsweredOnceAtTheNextUpdateWithTheModeShown) {
    EXPECT_EQ(TutoAdvControl::V, tuto);
    G::tutoadv_mode = TutoAdvMode::GO_CAFE_FROM_HOME;
    int calls = 0;
    tuto->m_reqcb = [&] { ++calls; };
    Step();
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tuto->m_reqcb);
    EXPECT_EQ(tuto->m_shown_mode, TutoAdvMode::GO_CAFE_FROM_HOME);
    Step(3);
    EXPECT_EQ(calls, 1);
    engine::Component::Destroy(tuto);
    Step();
    EXPECT_EQ(TutoAdvControl::V, nullptr);
}
