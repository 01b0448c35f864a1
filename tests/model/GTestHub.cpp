// The hub's scrambled log line, its message-line forwards, the scene-object accessors over the
// hamster models and the cage, the cached lookups and the debug queries.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/SettingIni.h"
#include "debug/DebugParameter.h"
#include "debug/GuiSkin.h"
#include "debug/LogGUI.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "framework/MainEventMachine.h"
#include "framework/ScreenDef.h"
#include "framework/UIMain.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "services/AdMobControl.h"
#include "services/AdMobInitializer.h"
#include "session/MessageControl.h"
#include "session/UIMainControl.h"
#include "stage/AnimalUnit.h"
#include "tests/support/TestWorld.h"
#include "util/EncriptSimpleUtil.h"

// Fixture for hub calls that reach into the scene: it installs its own record as the current one
// and collects every log message in m_lines, so a test can compare the exact lines written.
class GHubTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PP::current = &m_pp;
        // Subscribed last, after the base set-up and the table reset, so messages from those steps
        // do not count among the lines a test expects.
        engine().log().Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType) { m_lines.push_back(m); });
    }
    void TearDown() override {
        // Cleared before the members go, since PP::current points at m_pp inside this fixture.
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }

    // A model: a unit node with a body and two parts, each with a renderer.
    engine::Node* MakeModel(const std::string& name) {
        // The root carries the unit but no renderer; the three renderers sit one level down, so a
        // lookup on the root alone finds none of them.
        engine::Node* root = engine::Node::Create(name);
        root->AddComponent<AnimalUnit>();
        for (const char* part : {"body", "head", "tail"})
            engine::Node::Create(part, root)->AddComponent<engine::MeshRenderer>();
        return root;
    }

    PP m_pp;
    std::vector<std::string> m_lines;
};

// ---- scrambled log line ----

TEST_F(GHubTest, LogEncWritesTheScrambledTextBetweenMarkers) {
    // The password is read from the same settings entry the hub's line is checked against, so
    // changing the entry does not break the comparison below, as long as it keeps four characters.
    const auto pwd = SettingIni::get(G::kDebugIni, "log_scramble_password");
    ASSERT_TRUE(pwd.has_value());
    EXPECT_EQ(pwd->size(), 4u);
    const std::string text = "coin=1000 ハム";
    G::LogEnc(text);
    ASSERT_EQ(m_lines.size(), 1u);
    const std::string& line = m_lines[0];
    // Two markers of four characters need at least 8. On a shorter line the unsigned size() - 8
    // would wrap round to a huge length.
    ASSERT_GE(line.size(), 8u);
    EXPECT_EQ(line.substr(0, 4), "vvv=");
    EXPECT_EQ(line.substr(line.size() - 4), "=vvv");
    const std::string scrambled = line.substr(4, line.size() - 8);
    // Checked in both directions: the text scrambles to exactly this piece, and the piece turns
    // back into the text, multi-byte characters included.
    EXPECT_EQ(scrambled, EncriptSimpleUtil::Encript(text, *pwd));
    EXPECT_EQ(EncriptSimpleUtil::Decript(scrambled, *pwd), text);
    // The marked line is a piece the log reader can join again.
    EXPECT_EQ(EncriptSimpleUtil::collect_split_string("0:" + line), scrambled);
}

TEST_F(GHubTest, LogEncOfTheEmptyText) {
    G::LogEnc("");
    // An empty text scrambles to nothing, so the two markers meet and both equals signs stay.
    EXPECT_EQ(m_lines, std::vector<std::string>{"vvv==vvv"});
}

TEST_F(GHubTest, LogEncWritesQuestionMarksWhenScramblingFails) {
    // Without the settings file the password cannot be read.
    const std::string root = TempDir("res");
    engine().resources().SetRoot(root);
    G::LogEnc("text");
    EXPECT_EQ(m_lines, std::vector<std::string>{"vvv=?\?=vvv"});
}

TEST_F(GHubTest, LogEncSwallowsAFailureWhileLogging) {
    // This second subscriber throws in the middle of the log call; the exception must end inside
    // LogEnc and not reach its caller.
    engine().log().Subscribe(
        [](const std::string&, const std::string&, engine::LogType) { throw std::runtime_error("subscriber failed"); });
    EXPECT_NO_THROW(G::LogEnc("text"));
}

// ---- message-line forwards ----

TEST_F(GHubTest, MessageForwardsDoNothingWithoutTheLine) {
    // Precondition for the calls below. The request to switch on is not kept for a later line
    // either: msg_onoff still answers false.
    ASSERT_EQ(MessageControl::V, nullptr);
    G::set_msg_onoff(true);
    G::msg_reset();
    G::msg_set(MsgCheckTiming::give_food);
    G::msg_gamestart();
    EXPECT_FALSE(G::msg_onoff());
}

TEST_F(GHubTest, MessageForwardsReachTheLine) {
    engine::Node* n = engine::Node::Create("MessageControl");
    auto* line = n->AddComponent<MessageControl>();
    EXPECT_EQ(MessageControl::V, nullptr);  // the line takes the hub's calls once it has initialised
    Step(4);                                // up to its check machine over the packaged conditions
    ASSERT_EQ(MessageControl::V, line);
    ASSERT_TRUE(line->m_mcc);
    EXPECT_FALSE(G::msg_onoff());

    G::set_msg_onoff(true);
    EXPECT_TRUE(line->m_bEnable);
    EXPECT_TRUE(G::msg_onoff());

    // Searches the work data anew on each call, so no pointer into the vector is held across the
    // hub calls that change it. Null means the timing has no entry.
    const auto purchased = [&]() -> const MessageCheckControl::WorkData* {
        for (const auto& wk : line->m_mcc->m_workdata)
            if (wk.timing == MsgCheckTiming::purchased) return &wk;
        return nullptr;
    };
    ASSERT_NE(purchased(), nullptr);
    // Setting a timing prepares its text and marks the entry with bOnce; the text stays until the
    // game start below empties it.
    G::msg_set(MsgCheckTiming::purchased);
    EXPECT_FALSE(purchased()->m_msg.empty());
    EXPECT_TRUE(purchased()->bOnce);

    line->m_cur = 5;
    G::msg_reset();
    EXPECT_EQ(line->m_cur, 0);

    // A game start clears every prepared message and takes the baseline.
    G::msg_gamestart();
    EXPECT_TRUE(purchased()->m_msg.empty());
    EXPECT_TRUE(line->m_mcc->m_save_pp.has_value());

    // Gone with its node: the forwards fall silent again.
    engine::Node::DestroyImmediate(n);
    EXPECT_EQ(MessageControl::V, nullptr);
    EXPECT_FALSE(G::msg_onoff());
    G::msg_set(MsgCheckTiming::give_food);
}

TEST_F(GHubTest, PendingDestroySignalKeepsTheLineOff) {
    auto* line = engine::Node::Create("MessageControl")->AddComponent<MessageControl>();
    // Two steps are enough for the line to register itself as V; this test does not need the check
    // machine, which the test above waits four steps for.
    Step(2);
    ASSERT_EQ(MessageControl::V, line);
    // With a destroy signal pending, the request to switch on is dropped, not postponed: after the
    // signal goes back to none the line is on only because it is asked again.
    G::sig_destroy = DestroyMode::destroy_hamobj;
    G::set_msg_onoff(true);
    EXPECT_FALSE(line->m_bEnable);
    G::sig_destroy = DestroyMode::none;
    G::set_msg_onoff(true);
    EXPECT_TRUE(line->m_bEnable);
    G::sig_destroy = DestroyMode::destroy_cage;
    G::set_msg_onoff(false);  // switching off always works
    EXPECT_FALSE(line->m_bEnable);
}

// ---- initial values ----

TEST_F(GHubTest, InitialModesAndScreenScale) {
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    EXPECT_EQ(G::play_ui_mode, PlayUIMode::none);
    EXPECT_EQ(G::tutoadv_mode, TutoAdvMode::none);
    EXPECT_EQ(G::stage_type, StageType::MODEL_DEBUG);
    EXPECT_TRUE(G::material_texs.empty());
    EXPECT_FALSE(G::m_exttexpath_dic.has_value());
    EXPECT_FALSE(G::force_specailskin_at_kohamevent());
}

TEST_F(GHubTest, WidthRevIsTakenOnceFromTheScreen) {
    engine::Screen::SetSize(1125, 2436);
    // 1125 / 750 = 1.5. The second size, 750 wide, would give 1.0 if the screen were read again,
    // so an unchanged 1.5 proves the value is cached.
    EXPECT_FLOAT_EQ(G::WidthRev(), 1.5f);
    engine::Screen::SetSize(750, 1334);
    EXPECT_FLOAT_EQ(G::WidthRev(), 1.5f);
    engine::Screen::Reset();
}

TEST_F(GHubTest, GuiSkinEnlargesFontsAndScrollbars) {
    const GuiSkin& skin = G::gui_skin();
    // The scaled size is cut to a whole number, as the style's font size is an integer; the
    // expectation must truncate in the same way and not round.
    const int font = static_cast<int>(ScreenDef::GetRealSize(32.0f));
    for (const GuiStyle* s : {&skin.label, &skin.button, &skin.box, &skin.textField}) EXPECT_EQ(s->fontSize, font);
    EXPECT_EQ(skin.box.normalTextColor, engine::Vec4(1.0f));
    EXPECT_FLOAT_EQ(skin.verticalScrollbar.fixedWidth, G::WidthRev() * 50.0f);
    EXPECT_FLOAT_EQ(skin.verticalScrollbarThumb.fixedWidth, G::WidthRev() * 50.0f);
    // A second call returns the same object, so callers may keep the reference.
    EXPECT_EQ(&G::gui_skin(), &skin);
}

TEST_F(GHubTest, TermsNeedConfirmUntilTheAcceptedDateMatches) {
    const auto packaged = SettingIni::eula_tos_date_get();
    ASSERT_TRUE(packaged.has_value());
    EXPECT_TRUE(G::EULA_TOS_NEED_CONFIRM());
    SettingsSaves::set_EULA_TOS_DATE(*packaged);
    EXPECT_FALSE(G::EULA_TOS_NEED_CONFIRM());
    // A date that differs from the packaged one asks again, even though the right one had been
    // accepted before.
    SettingsSaves::set_EULA_TOS_DATE(std::string("2000/01/01"));
    EXPECT_TRUE(G::EULA_TOS_NEED_CONFIRM());
}

// ---- model accessors ----

TEST_F(GHubTest, ModelAccessorsWithoutModels) {
    // With no model set, pointer getters give null, positions the zero vector, the heading 0 and
    // the renderer state false; setters and hooks must simply return.
    EXPECT_EQ(G::main_animal_unit(), nullptr);
    EXPECT_EQ(G::child_animal_unit(), nullptr);
    EXPECT_EQ(G::event_animal_unit(), nullptr);
    EXPECT_EQ(G::main_animal_allctr_pos(), engine::Vec3(0.0f));
    EXPECT_EQ(G::target_animal_allctr_pos(), engine::Vec3(0.0f));
    EXPECT_EQ(G::main_animal_objctr(), nullptr);
    EXPECT_EQ(G::main_animal_col_head1(), nullptr);
    EXPECT_EQ(G::main_animal_renderer(), nullptr);
    EXPECT_EQ(G::moveCmdTarget_animal(), nullptr);
    EXPECT_FLOAT_EQ(G::main_animal_y(), 0.0f);
    G::set_main_animal_y(90.0f);
    G::main_lateupdate_act([] {});
    EXPECT_FALSE(G::main_animal_renders_onoff());
    G::set_main_animal_renders_onoff(false);
    EXPECT_EQ(G::cage_wheel_axis_obj(), nullptr);
}

TEST_F(GHubTest, UnitsControlPointsAndTheDrivenHamster) {
    engine::Node* adult = MakeModel("adult");
    engine::Node* child = MakeModel("child");
    G::main_animal = adult;
    G::child_animal = child;
    // The two positions differ in x and z, so the table can tell which unit an answer came from.
    adult->GetComponent<AnimalUnit>()->m_allctr_pos = {1.0f, 1.0f, 2.0f};
    child->GetComponent<AnimalUnit>()->m_allctr_pos = {3.0f, 1.0f, 4.0f};
    EXPECT_EQ(G::main_animal_unit(), adult->GetComponent<AnimalUnit>());
    EXPECT_EQ(G::child_animal_allctr_pos(), engine::Vec3(3.0f, 1.0f, 4.0f));

    // The flag alone picks the driven node, while the position also looks at the record's form. In
    // the last row the child is driven, yet the position is the adult's {1, 1, 2}.
    struct Case {
        bool targetChild;
        KohamForm form;
        engine::Node* driven;
        engine::Vec3 pos;
    } const cases[] = {
        {false, KohamForm::child, adult, {1.0f, 1.0f, 2.0f}},
        {true, KohamForm::child, child, {3.0f, 1.0f, 4.0f}},
        {true, KohamForm::baby, child, {1.0f, 1.0f, 2.0f}},  // driven, but only a child form counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetChild);
        G::bMoveCmdTargetChild = c.targetChild;
        m_pp.set_cur_koham_form(c.form);
        EXPECT_EQ(G::moveCmdTarget_animal(), c.driven);
        EXPECT_EQ(G::target_animal_allctr_pos(), c.pos);
    }
}

TEST_F(GHubTest, AnchorsHeadMarkersAndBodyRenderer) {
    engine::Node* adult = MakeModel("adult");
    // The anchor and the marker hang below body and head, not directly below the root, so the
    // lookups must search the whole tree.
    engine::Node* ctrl = engine::Node::Create("object_Ctrl", adult->Find("body"));
    engine::Node* head2 = engine::Node::Create("col_head2", adult->Find("head"));
    // The body now has two renderers, the plain one from MakeModel and this one. The accessor must
    // return the one the unit names in m_body_render, not the first it meets.
    auto* body = adult->Find("body")->AddComponent<engine::SkinnedMeshRenderer>();
    adult->GetComponent<AnimalUnit>()->m_body_render = body;
    G::main_animal = adult;
    EXPECT_EQ(G::main_animal_objctr(), ctrl);
    EXPECT_EQ(G::event_animal_objctr(), nullptr);
    EXPECT_EQ(G::main_animal_col_head2(), head2);
    EXPECT_EQ(G::main_animal_col_head1(), nullptr);
    // Numbers 0 and 4 have no marker and give null instead of failing.
    EXPECT_EQ(G::main_animal_col_head(0), nullptr);
    EXPECT_EQ(G::main_animal_col_head(4), nullptr);
    EXPECT_EQ(G::main_animal_renderer(), body);

    // A rebuilt model: the cached marker is gone and found again on the new one.
    engine::Node::DestroyImmediate(adult);
    // The marker was cached by the call above and died with the model, so the cache must notice
    // this and not return a dangling pointer.
    EXPECT_EQ(G::main_animal_col_head2(), nullptr);
    engine::Node* rebuilt = MakeModel("adult");
    // Placed directly under the root this time: the marker is found by its name, whatever its
    // depth.
    engine::Node* head2b = engine::Node::Create("col_head2", rebuilt);
    G::main_animal = rebuilt;
    EXPECT_EQ(G::main_animal_col_head2(), head2b);
}

TEST_F(GHubTest, HeadingAndLateUpdateHook) {
    engine::Node* adult = MakeModel("adult");
    engine::Node* copy = MakeModel("event");
    G::main_animal = adult;
    G::event_animal = copy;
    // The pitch of 10 is there to be kept: turning the heading from 20 to 135 must leave the x
    // angle alone.
    adult->SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
    G::set_main_animal_y(135.0f);
    EXPECT_NEAR(G::main_animal_y(), 135.0f, 1e-3);
    EXPECT_NEAR(adult->eulerAngles().x, 10.0f, 1e-3);

    int calls = 0;
    // The hook lands on the event model's unit only; the adult's stays empty, as checked further
    // down.
    G::event_lateupdate_act([&] { ++calls; });
    ASSERT_TRUE(copy->GetComponent<AnimalUnit>()->m_lateUpdate);
    copy->GetComponent<AnimalUnit>()->m_lateUpdate();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(adult->GetComponent<AnimalUnit>()->m_lateUpdate);
    // Passing null removes the hook. This matters because the lambda refers to the local calls,
    // which is gone when the test ends.
    G::event_lateupdate_act(nullptr);
    EXPECT_FALSE(copy->GetComponent<AnimalUnit>()->m_lateUpdate);
}

TEST_F(GHubTest, RendererSwitchHidesAndShowsTheWholeModel) {
    engine::Node* adult = MakeModel("adult");
    G::main_animal = adult;
    EXPECT_TRUE(G::main_animal_renders_onoff());
    G::set_main_animal_renders_onoff(false);
    EXPECT_FALSE(G::main_animal_renders_onoff());
    for (auto* r : adult->GetComponentsInChildren<engine::Renderer>(true)) EXPECT_FALSE(r->enabled());
    // Hiding works on the renderers and leaves the node active, so the model is still there while
    // it cannot be seen.
    EXPECT_TRUE(adult->activeSelf());
    G::set_main_animal_renders_onoff(true);
    for (auto* r : adult->GetComponentsInChildren<engine::Renderer>(true)) EXPECT_TRUE(r->enabled());
}

TEST_F(GHubTest, RendererSwitchCollectsARebuiltModel) {
    G::child_animal = MakeModel("child");
    G::set_child_animal_renders_onoff(false);
    engine::Node::DestroyImmediate(G::child_animal.get());
    engine::Node* rebuilt = MakeModel("child");
    G::child_animal = rebuilt;
    // The new model's renderers start enabled. The hidden state of the destroyed one must not be
    // carried over, nor its renderers be used.
    EXPECT_TRUE(G::child_animal_renders_onoff());
    G::set_child_animal_renders_onoff(false);
    for (auto* r : rebuilt->GetComponentsInChildren<engine::Renderer>(true)) EXPECT_FALSE(r->enabled());

    // Another living model put in its place is switched, not the old one.
    engine::Node* other = MakeModel("baby");
    // The slot now holds the model hidden just above, so its renderers read as off and are the
    // ones collected for this slot.
    G::baby_animal = rebuilt;
    EXPECT_FALSE(G::baby_animal_renders_onoff());
    // The earlier model is still alive here, so checking for dead renderers is not enough to spot
    // the change; the collected set must be tied to the model it came from.
    G::baby_animal = other;
    G::set_baby_animal_renders_onoff(false);
    EXPECT_FALSE(G::baby_animal_renders_onoff());
    for (auto* r : other->GetComponentsInChildren<engine::Renderer>(true)) EXPECT_FALSE(r->enabled());
}

TEST_F(GHubTest, RendererSwitchOfAModelWithoutRenderers) {
    G::main_animal = engine::Node::Create("bare");
    EXPECT_FALSE(G::main_animal_renders_onoff());
    // With no renderer to switch on, the state stays false even after asking for true.
    G::set_main_animal_renders_onoff(true);
    EXPECT_FALSE(G::main_animal_renders_onoff());
}

TEST_F(GHubTest, CageWheelAxleByCageName) {
    engine::Node* cage = engine::Node::Create("cage");
    engine::Node* wheel = engine::Node::Create("obj_wheel", engine::Node::Create("parts", cage));
    engine::Node* axleA = engine::Node::Create("wheel_a1", wheel);
    engine::Node* axleB = engine::Node::Create("wheel_b1", wheel);
    G::cage_obj = cage;
    // No cage has been stored, so the id is the default a and the axle is wheel_a1; with b it
    // becomes wheel_b1. This wheel has no axle for c, which gives null.
    EXPECT_EQ(G::cage_wheel_axis_obj(), axleA);
    G::set_cage_id(CageID::b);
    EXPECT_EQ(G::cage_wheel_axis_obj(), axleB);
    G::set_cage_id(CageID::c);
    EXPECT_EQ(G::cage_wheel_axis_obj(), nullptr);
    G::cage_obj = engine::Node::Create("cage without wheel");
    EXPECT_EQ(G::cage_wheel_axis_obj(), nullptr);
}

// ---- cached lookups and debug queries ----

TEST_F(GHubTest, AdvertisementComponentsAreFoundAgainAfterTheyAreGone) {
    // These first misses must not be remembered: the same calls have to find the nodes once they
    // exist.
    EXPECT_EQ(G::admobc(), nullptr);
    EXPECT_EQ(G::Versioninfo(), nullptr);
    engine::Node* n = engine::Node::Create("AdMobInitializer");
    auto* c = n->AddComponent<AdMobControl>();
    auto* i = n->AddComponent<AdMobInitializer>();
    EXPECT_EQ(G::admobc(), c);
    EXPECT_EQ(G::admobi(), i);
    engine::Node::DestroyImmediate(n);
    EXPECT_EQ(G::admobc(), nullptr);
    engine::Node* again = engine::Node::Create("AdMobInitializer");
    auto* c2 = again->AddComponent<AdMobControl>();
    EXPECT_EQ(G::admobc(), c2);
    // The new node has no initializer, so the answer is null and not the component that was
    // destroyed with the first node.
    EXPECT_EQ(G::admobi(), nullptr);

    engine::Node* label = engine::Node::Create("VersionInfo");
    EXPECT_EQ(G::Versioninfo(), label);
}

TEST_F(GHubTest, DebugQueries) {
    EXPECT_FALSE(G::DBG_isMenu());
    EXPECT_FALSE(G::DBG_isButtonEnabled());
    EXPECT_FALSE(G::DBG_isDisplayParamMenu());

    auto* panel = engine::Node::Create("DebugParameter")->AddComponent<DebugParameter>();
    // The panel's presence is not enough; it must also be displaying.
    EXPECT_FALSE(G::DBG_isDisplayParamMenu());
    panel->m_displaying = true;
    EXPECT_TRUE(G::DBG_isDisplayParamMenu());

    auto* overlay = engine::Node::Create("LogGUI")->AddComponent<LogGUI>();
    EXPECT_FALSE(G::DBG_isButtonEnabled());
    overlay->m_show = true;
    EXPECT_TRUE(G::DBG_isButtonEnabled());
    // Each cause is tried alone: the overlay shown, then its low buttons, then the debug menu
    // scene. The flags go back to false in between, so that one cannot hide a failure of the next.
    overlay->m_show = false;
    overlay->m_bEnabledLowButtons = true;
    EXPECT_TRUE(G::DBG_isButtonEnabled());
    overlay->m_bEnabledLowButtons = false;

    engine().scenes().Register("Ham/Scenes/900_debug/DbgMenu", [](engine::Engine&) {});
    ASSERT_TRUE(engine().scenes().LoadScene("Ham/Scenes/900_debug/DbgMenu"));
    // One step is run after the load before the hub is asked about the active scene.
    Step();
    EXPECT_TRUE(G::DBG_isMenu());
    EXPECT_TRUE(G::DBG_isButtonEnabled());
}

TEST_F(GHubTest, UpdateNoticeIsDueOncePerRelease) {
    EXPECT_FALSE(G::need_updateshow());  // no main flow registered
    engine::Node::Create("Main")->AddComponent<UIMain>();
    auto* flow = dynamic_cast<UIMainControl*>(MainEventMachine::GetStateManager("UIMainControl"));
    ASSERT_NE(flow, nullptr);
    G::releaseVersion = "1.2.0";
    EXPECT_TRUE(G::need_updateshow());
    EXPECT_TRUE(G::need_updateshow());  // asking records nothing
    // Unlike the hub's query, this call records the running version when it answers true, so both
    // answer false afterwards.
    EXPECT_TRUE(flow->updateshow_need());
    EXPECT_FALSE(G::need_updateshow());
    EXPECT_FALSE(flow->updateshow_need());
    G::releaseVersion = "1.3.0";
    EXPECT_TRUE(G::need_updateshow());
    // Only the query ran for 1.3.0, so the stored version is still the one recorded by the flow,
    // 1.2.0.
    EXPECT_EQ(engine().prefs().GetString("updateshow_version_key", ""), "1.2.0");
}

TEST_F(GHubTest, AnimationPlayersAreFoundInTheModels) {
    EXPECT_EQ(G::main_sa(), nullptr);
    EXPECT_EQ(G::child_sa(), nullptr);
    engine::Node* hamster = MakeModel("hamster");
    engine::Node* child = MakeModel("child");
    G::main_animal = engine::Ref<engine::Node>(hamster);
    G::child_animal = engine::Ref<engine::Node>(child);
    EXPECT_EQ(G::main_sa(), nullptr);  // a model without a player
    // The player is added to a child node after a lookup has already come back empty, so the
    // search must go below the root and must not hold on to the earlier null.
    auto* player = hamster->Find("body")->AddComponent<engine::Animation>();
    EXPECT_EQ(G::main_sa(), player);
    EXPECT_EQ(G::child_sa(), nullptr);
    engine::Node::DestroyImmediate(hamster);
    // Destroying the model takes the player with it, and the accessor must answer null and not the
    // pointer it returned before.
    EXPECT_EQ(G::main_sa(), nullptr);
}
