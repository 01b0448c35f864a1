/*
 * Runs the registered scene chain for twenty seconds and checks that the movement layer comes up
 * in the app scene, loads its maps and then rests. No request is made, so the AI has to end in
 * S_WAIT without having been active, and no motion flow may exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/MoveAI2_Control.h"
#include "behaviour/MoveAI2_MFControl.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "session/AppScenenManager.h"
#include "session/SceneChain.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

namespace {

class DormantLayer : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The preferences table is reset before and after the test, so stored values don't carry
        // over between tests.
        PlayerPrefsUtil::ResetTable();
        m_logToken = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error || t == engine::LogType::Exception) errors.push_back(m);
        });
    }
    void TearDown() override {
        engine().log().Unsubscribe(m_logToken);
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    std::vector<std::string> errors;

private:
    int m_logToken = 0;
};

}  // namespace

TEST_F(DormantLayer, TheAppSceneCarriesTheLayerWhichReadsItsMapAndWaitsWithoutRequests) {
    SceneChain::RegisterScenes(engine());
    SceneChain::Begin(engine());
    bool everActive = false;
    for (int i = 0; i < 30 * 20; ++i) {
        Step();
        // V is tested first because the layer doesn't exist until its scene has been built;
        // m_active is sampled after each step to catch even a brief activity.
        if (MoveAI2_Control::V && MoveAI2_Control::V->m_active) everActive = true;
    }
    ASSERT_EQ(engine().scenes().activeScene(), AppScenenManager::APP);
    MoveAI2_Control* ai = MoveAI2_Control::V;
    ASSERT_TRUE(ai);
    // The layer sits under the stage root, with the hamster it moves.
    ASSERT_TRUE(ai->node()->parent());
    EXPECT_EQ(ai->node()->parent(), G::stage_root.get());
    EXPECT_EQ(ai->node()->name(), MoveAI2_Control::OBJECT_NAME);
    EXPECT_FALSE(everActive);
    EXPECT_STREQ(ai->m_curfunc.name, "S_WAIT");
    EXPECT_FALSE(ai->m_maps.empty());
    ASSERT_TRUE(MoveAI2_MFControl::V);
    EXPECT_FALSE(MoveAI2_MFControl::V->m_mfc);  // no motion flow was ever started
    // Other parts of the app may log errors here; only lines that mention the map's folder fail
    // the test.
    for (const std::string& e : errors) EXPECT_EQ(e.find("AI_Move"), std::string::npos) << e;
}
