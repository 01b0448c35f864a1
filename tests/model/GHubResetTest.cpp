// ResetHub puts every hub value back to its default, including the handles and records that are
// reset beside the value struct; the hub's names are the struct's fields, not copies of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Node.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "tests/support/TestWorld.h"

namespace {

// Puts a spread of non-defaults into the hub through G's own names: every kind of field (enums,
// flags, counters, optionals, texts, floating values, the date, vectors, containers).
void DirtyTheHubValues() {
    G::sig_destroy = DestroyMode::destroy_allobjs;
    G::play_ui_mode = PlayUIMode::Shop;
    G::tutoadv_mode = TutoAdvMode::GO_CAFE_FROM_HOME;
    G::touch_control_onoff = true;
    G::bMoveCmdTargetChild = true;
    G::count_tasks_for_ints = 7;
    G::tutoadv_counter = 3;
    G::title_result = "done";
    G::fureai_begin = true;
    G::QRScan_done = false;
    G::spouse_type = HAMSTERTYPE::PANDA;
    G::spouse_sex = Sex::FEMALE;
    G::spouse_date = DateTime(2021, 5, 6);
    G::spouse_name = "Momo";
    G::food_limit_hours = 12.5;
    G::water_limit_minutes = 30.0;
    G::skip_title_time = 0.5f;
    G::main_animal_playing = "walk";
    G::debug_camera_mode = "FIX";
    G::animal_count = 2;
    G::bDbg = true;
    G::reward_valid_time = 5.0f;
    G::releaseVersion = "9.9";
    G::ad_banner_height = 100.0f;
    G::friend_list.reset();
    G::friend_list_max = 3;
    G::pplist = std::vector<std::shared_ptr<PPList::Item>>{nullptr, nullptr};
    G::error_hamtype_skin1 = true;
    G::isSafeArea = true;
    G::safeAreaPos = engine::Vec2{4.0f, 5.0f};
    G::safeAreaScale = engine::Vec2{6.0f};
    G::stage_type = StageType::GAME_STAGE_REV1;
}

}  // namespace

class GHubResetTest : public TestWorld {};

TEST_F(GHubResetTest, EveryValueReturnsToTheDefaultOfAFreshHub) {
    const GHub fresh;
    DirtyTheHubValues();
    // The names write the hub itself: a name that were a copy would leave the struct unchanged.
    ASSERT_NE(G::hub, fresh);
    EXPECT_EQ(&G::bDbg, &G::hub.bDbg);
    EXPECT_EQ(G::hub.spouse_name, "Momo");

    G::ResetHub();

    // The whole struct is compared, so a field added later is covered without touching this test.
    EXPECT_EQ(G::hub, fresh);
    // A few defaults spelled out, so that a wrong default in the struct itself shows too.
    EXPECT_EQ(G::skip_title_time, 4.0f);
    EXPECT_EQ(G::reward_valid_time, 30.0f);
    EXPECT_EQ(G::debug_camera_mode, "ROTATE");
    EXPECT_EQ(G::friend_list_max, 10);
    ASSERT_TRUE(G::friend_list.has_value());
    EXPECT_TRUE(G::friend_list->empty());
    EXPECT_FALSE(G::pplist.has_value());
    EXPECT_EQ(G::stage_type, StageType::MODEL_DEBUG);
    EXPECT_EQ(G::spouse_type, HAMSTERTYPE::GOLDEN);
}

TEST_F(GHubResetTest, HandlesContainersAndTheUiStackAreClearedBesideTheValues) {
    engine::Node* model = engine::Node::Create("hamster");
    engine::Node* camNode = engine::Node::Create("cam");
    auto* cam = camNode->AddComponent<engine::Camera>();
    G::static_obj = model;
    G::main_animal = model;
    G::guest_animal = model;
    G::cage_obj = model;
    G::main_cam = cam;
    G::birthevent_cam = cam;
    G::material_texs["body"] = "_b";
    G::m_exttexpath_dic = Dictionary<std::string, std::string>{};
    (*G::m_exttexpath_dic)["tex"] = "ext/tex.png";
    G::current_ui_push("UIHome");
    PP own;
    PP::current = &own;

    G::ResetHub();

    EXPECT_EQ(G::static_obj.get(), nullptr);
    EXPECT_EQ(G::main_animal.get(), nullptr);
    EXPECT_EQ(G::guest_animal.get(), nullptr);
    EXPECT_EQ(G::cage_obj.get(), nullptr);
    EXPECT_EQ(G::main_cam.get(), nullptr);
    EXPECT_EQ(G::birthevent_cam.get(), nullptr);
    EXPECT_FALSE(G::material_texs.contains("body"));
    EXPECT_FALSE(G::m_exttexpath_dic.has_value());
    EXPECT_FALSE(G::current_ui().has_value());
    EXPECT_EQ(PP::current, nullptr);
    EXPECT_NE(G::pp(), &own);
}
