/*
 * Tests the droppings on the cage floor: where they may lie, how they are added, saved and shown,
 * and how a tap cleans one away. Requests go through m_mode and m_reqcb of ToiletControl, written
 * together and then stepped until the callback fires. Toilets runs the controller without a stage
 * and looks mainly at the saved list; ToiletMarks adds a stage and a camera, so that mark nodes
 * appear and can be tapped. Saved places are indices into m_poslist, and the same index names the
 * mark, SB_2 for place 2. A separate test times the blinking of ToiletOnOff.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/GAD.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "framework/SoundManager.h"
#include "model/G.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "stage/ToiletAnimControl.h"
#include "stage/ToiletControl.h"
#include "stage/ToiletOnOff.h"
#include "tests/stage/StageWorld.h"
#include "tests/support/TestWorld.h"
#include "util/DateTime.h"
#include "util/HierarchyUtility.h"

namespace {

using Mode = ToiletControl::Mode;

// The controller without a stage: the request protocol and the saved places.
class Toilets : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The saved places live in the prefs table, so it is reset before and after each test;
        // otherwise one test's list would occupy places in the next.
        PlayerPrefsUtil::ResetTable();
        toilet = engine::Node::Create("Toilets")->AddComponent<ToiletControl>();
        m_sub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Warning) warnings.push_back(m);
        });
        Step(2);  // S_START, then S_INIT
    }
    void TearDown() override {
        engine().log().Unsubscribe(m_sub);
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    // Asks and counts the frames until the answer (0: none within twenty).
    int Ask(Mode m) {
        bool done = false;
        toilet->m_mode = m;
        toilet->m_reqcb = [&done] { done = true; };
        for (int i = 1; i <= 20; ++i) {
            Step();
            if (done) return i;
        }
        return 0;
    }

    ToiletControl* toilet = nullptr;
    std::vector<std::string> warnings;
    int m_sub = 0;
};

// Drops order and duplicates, and gives an empty set when nothing is saved; tests that care about
// the order of occupation read TOILETSINPOS directly.
std::set<int> Saved() {
    const auto saved = SettingsSaves::TOILETSINPOS();
    return saved ? std::set<int>(saved->begin(), saved->end()) : std::set<int>{};
}

}  // namespace

TEST_F(Toilets, ThePackagedTableHoldsAPlaceForEveryDropping) {
    EXPECT_EQ(ToiletControl::V, toilet);
    EXPECT_GE(toilet->m_poslist.size(), 10u);
    EXPECT_EQ(toilet->m_poslist[0], engine::Vec3(-1.3f, 1.02f, 2.5f));
    EXPECT_EQ(ToiletControl::GetSaveNum(), 0);
    engine::Component::Destroy(toilet);
    Step();
    EXPECT_EQ(ToiletControl::V, nullptr);
}

TEST_F(Toilets, PlacesAreReadFromTheSettingsText) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<engine::Vec3> places;
    };
    // size decides how many places come out, and the keys a0, a1 and so on fill them. With size=2
    // and just a1=4,5,6 the result is the origin followed by (4, 5, 6); without a usable size it
    // is empty.
    const std::vector<Case> cases = {
        {"two places", "[inf]\nsize=2\n[pos]\na0=1,2,3\na1=-1,0.5,2\n", {{1, 2, 3}, {-1, 0.5f, 2}}},
        {"a missing key is the origin", "[inf]\nsize=2\n[pos]\na1=4,5,6\n", {{0, 0, 0}, {4, 5, 6}}},
        {"a short value is the origin", "[inf]\nsize=1\n[pos]\na0=4,5\n", {{0, 0, 0}}},
        {"no size", "[pos]\na0=1,2,3\n", {}},
        {"a negative size", "[inf]\nsize=-3\n", {}},
        {"not a settings text", "[inf\nsize=\x01", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToiletControl::ReadPositions(c.text), c.places);
    }
    // A count past any cage is cut, not allocated.
    EXPECT_EQ(ToiletControl::ReadPositions("[inf]\nsize=2147483647\n").size(), 1000u);
}

TEST_F(Toilets, AMarkNameCarriesItsIndex) {
    EXPECT_EQ(ToiletControl::IndexOfName("SB_7"), 7);
    EXPECT_EQ(ToiletControl::IndexOfName("SB_12"), 12);
    // INT_MIN marks a name without a valid number. The digits must run to the end, so SB_3a is
    // refused, not read as 3.
    EXPECT_EQ(ToiletControl::IndexOfName("SB_"), INT_MIN);
    EXPECT_EQ(ToiletControl::IndexOfName("SB_x"), INT_MIN);
    EXPECT_EQ(ToiletControl::IndexOfName("SB_3a"), INT_MIN);
}

TEST_F(Toilets, AnAddTakesAFreePlaceOfTheResumedList) {
    // Three places, all at the origin since the text gives no coordinates: only their number
    // matters here. With 1 saved, two adds must fill 0 and 2 in either order, and the third add
    // finds nothing free.
    toilet->m_poslist = ToiletControl::ReadPositions("[inf]\nsize=3\n");
    SettingsSaves::set_TOILETSINPOS(std::vector<int>{1});
    G::pp()->set_toiletnum(5);
    EXPECT_GT(Ask(Mode::resume), 0);
    EXPECT_GT(Ask(Mode::add), 0);
    EXPECT_EQ(toilet->m_mode, Mode::none);
    EXPECT_FALSE(toilet->m_reqcb);
    EXPECT_GT(Ask(Mode::add), 0);
    EXPECT_EQ(Saved(), (std::set<int>{0, 1, 2}));
    EXPECT_EQ((*SettingsSaves::TOILETSINPOS())[0], 1);  // the order of occupation
    EXPECT_EQ(toilet->m_uselist, *SettingsSaves::TOILETSINPOS());
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(G::pp()->toiletnum(), 5);  // the away-time calculation sets the count, not the add

    // Every place taken: the warning, nothing added, and still an answer.
    EXPECT_GT(Ask(Mode::add), 0);
    EXPECT_EQ(ToiletControl::GetSaveNum(), 3);
    EXPECT_EQ(warnings, std::vector<std::string>{ToiletControl::kNoMorePosition});
}

TEST_F(Toilets, AnAddWithoutTheMarksShownKeepsTheSavedPlaces) {
    toilet->m_poslist = ToiletControl::ReadPositions("[inf]\nsize=4\n");
    // Of four places 2 and 0 are taken, so the add may pick 1 or 3 and must append it behind them.
    // The taken places have to come from the saved list, as no resume has filled m_uselist.
    SettingsSaves::set_TOILETSINPOS(std::vector<int>{2, 0});
    EXPECT_GT(Ask(Mode::add), 0);  // no resume before it
    const auto saved = SettingsSaves::TOILETSINPOS();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 3u);
    EXPECT_EQ((*saved)[0], 2);
    EXPECT_EQ((*saved)[1], 0);
    EXPECT_TRUE((*saved)[2] == 1 || (*saved)[2] == 3);
    // After a destroy too: the saved places stay taken.
    EXPECT_GT(Ask(Mode::destroy), 0);
    EXPECT_GT(Ask(Mode::add), 0);
    EXPECT_EQ(Saved(), (std::set<int>{0, 1, 2, 3}));
}

TEST_F(Toilets, ResumeAndDestroyKeepTheSavedPlaces) {
    SettingsSaves::set_TOILETSINPOS(std::vector<int>{4, 2});
    for (Mode m : {Mode::resume, Mode::destroy}) {
        SCOPED_TRACE(static_cast<int>(m));
        EXPECT_GT(Ask(m), 0);
        EXPECT_EQ(SettingsSaves::TOILETSINPOS(), (std::optional<std::vector<int>>(std::vector<int>{4, 2})));
    }
    // m_uselist follows the marks shown and is emptied by destroy, while the saved list stays as
    // it was.
    EXPECT_TRUE(toilet->m_uselist.empty());
}

TEST_F(Toilets, ARequestWrittenInTheCallbackIsServed) {
    toilet->m_poslist = ToiletControl::ReadPositions("[inf]\nsize=4\n");
    bool second = false;
    toilet->m_mode = Mode::add;
    // The callback writes into the same two fields it was called from. The controller must clear
    // them before the call; clearing afterwards would wipe out the second add, and GetSaveNum
    // would give 1, not 2.
    toilet->m_reqcb = [this, &second] {
        toilet->m_mode = Mode::add;
        toilet->m_reqcb = [&second] { second = true; };
    };
    for (int i = 0; i < 30 && !second; ++i) Step();
    EXPECT_TRUE(second);
    EXPECT_EQ(ToiletControl::GetSaveNum(), 2);
}

TEST(ToiletBlink, FlipsInTheFirstFrameThenEveryHalfSecond) {
    // A plain TEST has no fixture, so the world is made by hand: TestBody is overridden because a
    // test class needs one, and the using lines open the protected members. SetUp and TearDown
    // must then be called explicitly.
    struct World : TestWorld {
        void TestBody() override {}
        using TestWorld::SetUp;
        using TestWorld::Step;
        using TestWorld::TearDown;
    } w;
    w.SetUp();
    engine::Node* a = engine::Node::Create("a");
    engine::Node* b = engine::Node::Create("b");
    b->SetActive(false);
    auto* blink = engine::Node::Create("blink")->AddComponent<ToiletOnOff>();
    blink->m_obj1 = a;
    blink->m_obj2 = b;
    std::vector<bool> states;
    // 32 frames take in the flips near frame 15 and frame 30 but end before one near 45. The flip
    // in frame 0 is not counted, as the search below starts at 1.
    for (int i = 0; i < 32; ++i) {
        w.Step();
        states.push_back(a->activeSelf());
        EXPECT_NE(a->activeSelf(), b->activeSelf()) << i;
    }
    EXPECT_FALSE(states[0]);  // flipped in the first frame
    std::vector<size_t> flips;
    for (size_t i = 1; i < states.size(); ++i)
        if (states[i] != states[i - 1]) flips.push_back(i);
    // Then every 0.5 s: 15 frames at 30 a second, one more where the sum of frame times rounds below.
    ASSERT_EQ(flips.size(), 2u);
    EXPECT_GE(flips[0], 15u);
    EXPECT_LE(flips[0], 16u);
    EXPECT_GE(flips[1] - flips[0], 15u);
    EXPECT_LE(flips[1] - flips[0], 16u);
    w.TearDown();
}

namespace {

// The marks on the stage: the packaged mark, a main camera looking down at the cage floor and
// the stage touch on.
class ToiletMarks : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        sound = engine::Node::Create("SoundManager")->AddComponent<SoundManager>();
        engine::Node* camNode = engine::Node::Create("Main Camera");
        camNode->SetPosition(engine::Vec3(0.0f, 6.0f, 9.0f));
        // From height 6 at z = 9, pitched down 30 degrees and turned towards -z, the view centre
        // meets the floor near z = 0.4 (4.98 / tan 30 is about 8.6), so the places at z = 1 lie
        // close to it.
        camNode->SetRotation(engine::EulerToQuat(engine::Vec3(30.0f, 180.0f, 0.0f)));
        cam = camNode->AddComponent<engine::Camera>();
        G::main_cam = cam;
        G::touch_control_onoff = true;
        toilet = engine::Node::Create("Toilets")->AddComponent<ToiletControl>();
        Step(3);
        // Replaces the packaged table once the start-up frames have run. Neighbours are 1.5 apart
        // in x, which keeps a tap on one place clear of the next.
        toilet->m_poslist = {{-1.5f, 1.02f, 1.0f}, {0.0f, 1.02f, 1.0f}, {1.5f, 1.02f, 1.0f}};
    }
    void TearDown() override {
        engine::Input::Get().EndTouch(0);
        StageWorld::TearDown();
    }
    int Ask(Mode m) {
        bool done = false;
        toilet->m_mode = m;
        toilet->m_reqcb = [&done] { done = true; };
        return FramesUntil(done, 120);
    }
    // The list is saved first, since resume makes the marks from it. The ASSERT leaves just this
    // helper, not the test that calls it.
    void Resume(const std::vector<int>& places) {
        SettingsSaves::set_TOILETSINPOS(places);
        ASSERT_GT(Ask(Mode::resume), 0);
    }
    engine::Node* Mark(int index) const {
        return HierarchyUtility::FindGameObject(toilet->m_root.get(), "SB_" + std::to_string(index));
    }
    // A destroyed child can still be listed under its parent until it is really removed, so those
    // with pendingDestroy set are skipped.
    std::set<std::string> MarkNames() const {
        std::set<std::string> names;
        engine::Node* root = toilet->m_root.get();
        for (int i = 0; i < root->childCount(); ++i)
            if (!root->GetChild(i)->pendingDestroy()) names.insert(root->GetChild(i)->name());
        return names;
    }
    // The screen point of a place, a little above the floor where the mark's collider sits.
    engine::Vec2 ScreenOf(const engine::Vec3& world) const {
        const engine::Vec3 s = cam->WorldToScreenPoint(world + engine::Vec3(0.0f, 0.08f, 0.0f));
        EXPECT_GT(s.z, 0.0f);
        return engine::Vec2(s.x, s.y);
    }
    // A finger goes down on the point for one frame and is lifted.
    void Tap(const engine::Vec2& p) {
        engine::Input::Get().BeginTouch(0, p);
        Step();
        engine::Input::Get().EndTouch(0);
        Step();
    }
    int Cleanings() const {
        int n = 0;
        for (const auto& item : G::mission().m_itemlist) n += item.mission_item == GAD::ITID::item_mission_clean;
        return n;
    }

    ToiletControl* toilet = nullptr;
    SoundManager* sound = nullptr;
    engine::Camera* cam = nullptr;
};

}  // namespace

TEST_F(ToiletMarks, AnAddMakesANamedMarkWithItsEffectOnTheToiletLayer) {
    Resume({});
    ASSERT_GT(Ask(Mode::add), 0);
    ASSERT_EQ(toilet->m_uselist.size(), 1u);
    const int index = toilet->m_uselist[0];
    EXPECT_EQ(Saved(), std::set<int>{index});
    engine::Node* mark = Mark(index);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->position(), toilet->m_poslist[static_cast<size_t>(index)]);
    auto* anim = mark->GetComponent<ToiletAnimControl>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->m_effect);
    EXPECT_EQ(anim->m_effect->parent(), mark);
    EXPECT_EQ(anim->m_effect->localPosition(), engine::Vec3(0.0f));
    ASSERT_TRUE(anim->m_sr && anim->m_obj1 && anim->m_obj2);
    const int layer = engine::Layers::NameToLayer("Toilet");
    // The list grows while it is walked, which visits the mark and the nodes below it, level by
    // level. Indexing is needed because push_back may move the storage and would invalidate
    // iterators.
    std::vector<engine::Node*> all{mark};
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->layer(), layer) << all[i]->name();
        for (int k = 0; k < all[i]->childCount(); ++k) all.push_back(all[i]->GetChild(k));
    }
    EXPECT_GT(all.size(), 4u);
}

TEST_F(ToiletMarks, DestroyRemovesTheMarksAndResumeMakesExactlyTheSavedOnes) {
    Resume({2, 0});
    EXPECT_EQ(MarkNames(), (std::set<std::string>{"SB_0", "SB_2"}));
    ASSERT_GT(Ask(Mode::destroy), 0);
    EXPECT_TRUE(MarkNames().empty());
    EXPECT_EQ(SettingsSaves::TOILETSINPOS(), (std::optional<std::vector<int>>(std::vector<int>{2, 0})));
    ASSERT_GT(Ask(Mode::resume), 0);
    EXPECT_EQ(MarkNames(), (std::set<std::string>{"SB_0", "SB_2"}));
    EXPECT_EQ(toilet->m_uselist, (std::vector<int>{2, 0}));
}

TEST_F(ToiletMarks, ASavedIndexWithoutAPlaceIsReportedAndLiesOutOfSight) {
    // The table has places 0 to 2. Index 7 still gets a mark that can be found by name, but far
    // below the floor, and the valid index beside it is not affected.
    Resume({1, 7});
    EXPECT_TRUE(Logged(ToiletControl::kSavedIndexOutside));
    ASSERT_NE(Mark(7), nullptr);
    EXPECT_LT(Mark(7)->position().y, -100.0f);
    EXPECT_EQ(Mark(1)->position(), toilet->m_poslist[1]);
}

TEST_F(ToiletMarks, ATapCreditsTheCleaningAtOnceAndTheMarkJumpsFadesAndGoes) {
    Resume({0, 1});
    G::pp()->set_toiletnum(2);
    // 40 is a value to recognise: it must stay while a dropping is left and change to kFreshStress
    // when the last one is cleaned.
    G::pp()->set_dirty_stress_index(40);
    SoundManager::SetSEVolume(0.5f);
    const int saves = PlayerPrefsUtil::saveCount();
    engine::Node* mark = Mark(0);
    // A reference turns empty when its node goes, so the loop below can tell; r1 is a raw pointer
    // and is read there only while the mark stands.
    engine::Ref<engine::Node> sr(mark->GetComponent<ToiletAnimControl>()->m_sr);
    auto* r1 = mark->GetComponent<ToiletAnimControl>()->m_obj1->GetComponent<engine::Renderer>();
    const float alpha0 = r1->sharedMaterial()->GetColor(engine::Material::kColor).w;

    // Wait for the frame that takes the tap, whichever of the two idle frames it begins in.
    engine::Input::Get().BeginTouch(0, ScreenOf(toilet->m_poslist[0]));
    Step();
    engine::Input::Get().EndTouch(0);
    int taken = 0;
    // The mission entry appears in the frame that takes the tap. The checks that follow run before
    // the animation has ended, which shows that the reward, the save and the count do not wait for
    // it.
    for (; taken < 3 && Cleanings() == 0; ++taken) Step();
    ASSERT_EQ(Cleanings(), 1);
    const auto& entry = G::mission().m_itemlist.back();
    EXPECT_GT(entry.coin + entry.closeness, 0);  // the reward is kept for the missions window
    EXPECT_EQ(entry.received.Ticks(), DateTime().Ticks());  // not yet handed out
    EXPECT_GT(PlayerPrefsUtil::saveCount(), saves);
    EXPECT_EQ(toilet->m_uselist, std::vector<int>{1});
    EXPECT_EQ(SettingsSaves::TOILETSINPOS(), (std::optional<std::vector<int>>(std::vector<int>{1})));
    EXPECT_EQ(G::pp()->toiletnum(), 1);
    EXPECT_TRUE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::ENTER_L));
    EXPECT_EQ(engine::Audio::Get().recording()->events().back().volume, 0.5f);  // played at volume 1

    float top = 0.0f;
    float alphaMin = alpha0;
    int frames = 0;
    engine::Ref<engine::Node> gone(mark);
    // Follows the mark until it is destroyed, keeping the greatest height and the lowest alpha.
    // The 56 frames expected may be 4 fewer or 6 more, so 52 to 62 pass.
    for (; frames < 200 && gone && !gone->pendingDestroy(); ++frames) {
        Step();
        if (sr) top = std::max(top, sr->position().y);
        if (gone && !gone->pendingDestroy())
            alphaMin = std::min(alphaMin, r1->material()->GetColor(engine::Material::kColor).w);
    }
    // About 44 frames of steps plus the 0.4 s pause (12 frames).
    EXPECT_GE(frames, 44 + 12 - 4);
    EXPECT_LE(frames, 44 + 12 + 6);
    EXPECT_GE(top, ToiletAnimControl::kTopHeight - 0.01f);
    EXPECT_LT(alphaMin, alpha0 * 0.2f);
    EXPECT_EQ(Mark(0), nullptr);
    EXPECT_NE(Mark(1), nullptr);
    EXPECT_EQ(G::pp()->dirty_stress_index(), 40);

    Tap(ScreenOf(toilet->m_poslist[1]));
    Step(2);
    EXPECT_EQ(Cleanings(), 2);
    EXPECT_EQ(G::pp()->toiletnum(), 0);
    EXPECT_EQ(G::pp()->dirty_stress_index(), PP::kFreshStress);
}

TEST_F(ToiletMarks, TapsThatRemoveNothing) {
    Resume({1});
    const engine::Vec2 onMark = ScreenOf(toilet->m_poslist[1]);
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"beside the colliders", [&] { Tap(ScreenOf(toilet->m_poslist[1] + engine::Vec3(0.9f, 0.0f, 0.0f))); }},
        {"with stage touch off",
         [&] {
             G::touch_control_onoff = false;
             Tap(onMark);
             Step(2);
             G::touch_control_onoff = true;
         }},
        {"held from an earlier frame",
         [&] {
             // The finger goes down away from the mark and is then moved onto it. What counts is
             // where a touch begins, so sliding onto a mark does not clean it.
             engine::Input::Get().BeginTouch(0, engine::Vec2(5.0f, 5.0f));
             Step(3);
             engine::Input::Get().MoveTouch(0, onMark);
             Step(3);
             engine::Input::Get().EndTouch(0);
             Step();
         }},
    };
    // The cases share one scene, so each has to lift its finger and restore the touch switch for
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        Step(2);
        EXPECT_EQ(Cleanings(), 0);
        EXPECT_EQ(toilet->m_uselist, std::vector<int>{1});
        EXPECT_NE(Mark(1), nullptr);
    }
}

TEST_F(ToiletMarks, TapsBeginningInEitherIdleFrameCountAndAGoingMarkCountsOnce) {
    Resume({0, 1, 2});
    // The idle machine tests for taps in every second frame; a touch may begin in either.
    const char* frames[] = {"S_WAITREQ", "S_WAITTOUCH"};
    for (int place = 0; place < 2; ++place) {
        SCOPED_TRACE(frames[place]);
        // Steps until the named state is the next to run, so that the touch begins exactly in that
        // frame. Four steps are enough for a machine that alternates between two states.
        for (int i = 0; i < 4 && std::string(toilet->m_nextfunc.name) != frames[place]; ++i) Step();
        ASSERT_EQ(std::string(toilet->m_nextfunc.name), frames[place]);
        engine::Input::Get().BeginTouch(0, ScreenOf(toilet->m_poslist[static_cast<size_t>(place)]));
        Step();
        engine::Input::Get().EndTouch(0);
        Step(3);
        EXPECT_EQ(Cleanings(), place + 1);
    }
    EXPECT_EQ(toilet->m_uselist, std::vector<int>{2});
    // A second tap on a mark already going is no tap.
    Tap(ScreenOf(toilet->m_poslist[0]));
    // Mark 0 still exists here, as its going takes about 56 frames and far fewer have passed; the
    // count has to stay at 2.
    Step(2);
    EXPECT_EQ(Cleanings(), 2);
}

TEST_F(ToiletMarks, HiddenMarksDoNotAnimate) {
    Resume({1});
    Tap(ScreenOf(toilet->m_poslist[1]));
    Step();
    ASSERT_EQ(Cleanings(), 1);
    toilet->Show(false);
    // 120 frames are about twice what a shown mark needs to go, so its survival shows that the
    // animation stood still while hidden. After Show(true) 70 frames are enough to finish it.
    Step(120);
    ASSERT_NE(Mark(1), nullptr);  // the removal waits for the mark
    toilet->Show(true);
    Step(70);
    EXPECT_EQ(Mark(1), nullptr);
}
