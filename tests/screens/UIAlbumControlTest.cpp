/*
 * Drives the album window step by step while the test itself plays the event player, the tip
 * service and the interstitial, whose components exist but are disabled. SetUp builds the save
 * data, hamster nodes, sprites and windows; the tests then go through Open, Play and Exit and
 * compare the panel, the list of open UI names and the stored flags. A service is answered by
 * taking its pending callback and calling it, which lets the album move on. Waits are loops with a
 * step limit, so a stuck window ends in a failed check and not a hang. A second small fixture
 * looks composed sprite names up in the atlas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/AnimalEventControl.h"
#include "behaviour/AnimalEventIniRead.h"
#include "data/TID.h"
#include "data/TP.h"
#include "engine/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ErrorDlg.h"
#include "framework/Fade.h"
#include "framework/SoundManager.h"
#include "framework/UIButtonEvent.h"
#include "framework/UIMsgwinControl.h"
#include "framework/UISpriteManager.h"
#include "framework/UIWindowMachine.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIAlbumControl.h"
#include "screens/UICameraControl.h"
#include "services/AdMobInterstitialControl.h"
#include "session/TipsControl.h"
#include "tests/framework/UIWindowTestWorld.h"
#include "tests/support/ScreenReads.h"

namespace {

using AlbumType = LogicUtil::AlbumType;

// The album with the message window, the camera overlay, the fades and the event player, tip
// and interstitial services held still, so the test answers each request itself. A golden
// hamster with e_wash_01, e_stretch_01 and e_dig_01 unlocked and e_wash_01 played.
class AlbumWorld : public UIWindowTestWorld {
protected:
    // Has no behaviour of its own: G::mono needs a component to point at, and this gives it one on
    // the Services node.
    class RoutineHost : public engine::Component {};

    // The save object, the fixed clock and the texts are in place before any window is created,
    // and the album comes last, after the services and overlays it will call on. The assert on
    // S_WAIT_KICK ends the setup early if the album never finishes building itself.
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PP::current = &pp;
        DateTime::SetNowOverride(kNow);
        TP::CreateList();
        TP::Lang(Lang::ENG);
        pp.set_name("Hamu");
        pp.set_animal_type(AnimalType::HAMSTER);
        pp.set_date(kNow.AddDays(-30));
        pp.set_closeness(100);
        // Each of the three hamsters gets a mesh renderer, because the tests tell whether the
        // album hid them by asking for the state of their renderers.
        for (engine::Ref<engine::Node>* animal : {&G::main_animal, &G::child_animal, &G::baby_animal}) {
            engine::Node* n = engine::Node::Create("stage_hamster");
            n->AddComponent<engine::MeshRenderer>();
            *animal = engine::Ref<engine::Node>(n);
        }
        MakeSprites();
        Fade::Create();
        Fade3D::Create("Fade3D", 10.0f);
        engine::Node* services = engine::Node::Create("Services");
        G::mono = engine::Ref<engine::Component>(services->AddComponent<RoutineHost>());
        // Held still (no updates): each request waits for the test's answer.
        player = services->AddComponent<AnimalEventControl>();
        player->SetEnabled(false);
        tips = services->AddComponent<TipsControl>();
        tips->SetEnabled(false);
        TipsControl::V = tips;
        ads = services->AddComponent<AdMobInterstitialControl>();
        ads->SetEnabled(false);
        AdMobInterstitialControl::V = ads;
        AddTemplate("MessageWindow");
        msgwin = Create<UIMsgwinControl>("UIMsgwinControl");
        AddTemplate(UICameraControl::TEMPLATE_NAME);
        cam = Create<UICameraControl>(UICameraControl::ClassName);
        album = CreateWindow<UIAlbumControl>();
        for (int i = 0; i < 10 && album->GetStateName() != "S_WAIT_KICK"; ++i) Step();
        ASSERT_EQ(album->GetStateName(), "S_WAIT_KICK");
        // The flags are stored while the album is still closed. These three unlocked events are
        // the 3 in the "3/9" that later tests expect on the parent tab.
        Unlock(AlbumType::Parent, {"e_wash_01", "e_stretch_01", "e_dig_01"}, {"e_wash_01"});
    }
    // The globals point at nodes and components of this world and at the fixture's own pp member,
    // so they are emptied before the base class tears the world down. The clock override goes too,
    // or the next test would still run at kNow.
    void TearDown() override {
        G::main_animal = {};
        G::child_animal = {};
        G::baby_animal = {};
        TipsControl::V = nullptr;
        AdMobInterstitialControl::V = nullptr;
        G::mono = {};
        while (G::current_ui()) G::current_ui_pop();
        DateTime::SetNowOverride(std::nullopt);
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        UIWindowTestWorld::TearDown();
    }

    // There is a djan_ picture for e_wash_01 and e_stretch_01 but none for e_dig_01, so that the
    // djungarian test meets both an event with its own picture and one that has to fall back.
    static void MakeSprites() {
        std::vector<std::string> names;
        for (const char* e : {"e_wash_01", "e_stretch_01", "e_dig_01", "djan_e_wash_01", "djan_e_stretch_01", ""})
            names.push_back(std::string("event_") + e);
        ScreenReads::MakeSpriteSet(names);
    }
    // Stores the album flags of the type: the named events unlocked, some of them played.
    void Unlock(AlbumType type, const std::vector<std::string>& unlocked, const std::vector<std::string>& played) {
        // The three lists are read together, but just the one of the given type becomes the timing
        // list. Flags are set to true on top of what is stored and none is cleared, so a second
        // Unlock adds to the one made in SetUp.
        std::vector<EventGetTimiingItem> p, c, f;
        AnimalEventIniRead::ReadListInfoAll(p, c, f);
        LogicUtil::set_event_get_timing_list(type == AlbumType::Parent ? p : type == AlbumType::Child ? c : f);
        LogicUtil::EventPlayedDic dic = LogicUtil::Get_event_played_dic(type);
        for (const std::string& e : unlocked) dic[e].v = true;
        for (const std::string& e : played) dic[e].p = true;
        LogicUtil::Save_event_played_dic(dic, type, false);
    }

    engine::Node* Panel() const { return album->m_panel.get(); }
    // With no starting node the search covers the whole panel. The same happens when the caller
    // passes the result of a lookup that found nothing, so check a tile first where that matters.
    engine::Node* Find(const std::string& name, engine::Node* under = nullptr) const {
        return HierarchyUtility::FindGameObject(under ? under : Panel(), name);
    }
    // Goes by the whole chain of parents: a node under a hidden parent counts as not shown, and so
    // does a node that does not exist.
    bool Shown(const std::string& name, engine::Node* under = nullptr) const {
        engine::Node* n = Find(name, under);
        return n && n->activeInHierarchy();
    }
    engine::Node* Tile(const std::string& e) const { return Find(UIAlbumControl::COPY_HEADER + e); }
    // Keeps the order of the album's own list and skips references that are empty, so it gives no
    // names once the tiles are destroyed.
    std::vector<std::string> TileNames() const {
        std::vector<std::string> out;
        for (const auto& t : album->m_copy_buttons)
            if (t) out.push_back(t->name());
        return out;
    }
    // An empty string means that no message is up; the loops in Play and Exit rely on this to
    // decide whether there is something to close.
    std::string MessageShown() const {
        engine::Node* p = msgwin->m_panel.get();
        return p && p->activeInHierarchy() ? TextOf(p, "Text_MessageWindow") : "";
    }
    // MessageShown looks at the panel and not at the window's state, so the text may be seen
    // before presses are taken. Hence the wait for S_WAIT_EVENT first, and two steps afterwards
    // for the press to work through.
    void CloseMessage() {
        for (int i = 0; i < 10 && msgwin->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
        Press(msgwin->m_panel.get(), "Button_WindowClose");
        Step(2);
    }
    // Steps until the album is in the state (false after the limit); answers a tip request.
    bool Until(const std::string& state, int limit = 120) {
        // The state is checked before stepping, so a wait for the current state returns at once
        // without a step. With a limit of 5 the state is looked at after 0 to 4 steps in the loop
        // and once more after the fifth.
        for (int i = 0; i < limit; ++i) {
            if (album->GetStateName() == state) return true;
            // The callback is taken out before it is called, so a new request made from inside it
            // is kept and not wiped.
            if (tips->m_reqcb) std::exchange(tips->m_reqcb, nullptr)();
            Step();
        }
        return album->GetStateName() == state;
    }
    // Opens the album as the main flow does and steps until it takes presses.
    bool Open() {
        // The name is pushed before the kick. Setting m_kickcb is the kick itself, and the album
        // calls it back on closing, so closed goes from 0 to 1 over one visit.
        G::current_ui_push(UIAlbumControl::ClassName);
        closed = 0;
        album->m_kickcb = [this](const std::string&) { ++closed; };
        return Until("S_WAIT_EVENT");
    }
    // Presses the tile of the event and plays it to its end (closing the warning when it comes).
    void Play(const std::string& e, const std::function<void()>& whilePlaying = {}) {
        // The loop ends when the event player holds a request. The whilePlaying hook then runs
        // with that request still open, which lets a test change the scene in the middle of a
        // play.
        Press(Panel(), UIAlbumControl::COPY_HEADER + e);
        for (int i = 0; i < 120 && !player->m_reqcb; ++i) {
            Step();
            if (!MessageShown().empty()) CloseMessage();
        }
        // A failed assert leaves this helper but not the test that called it.
        ASSERT_TRUE(player->m_reqcb) << album->GetStateName();
        if (whilePlaying) whilePlaying();
        std::exchange(player->m_reqcb, nullptr)();
        ASSERT_TRUE(Until("S_WAIT_EVENT"));
    }
    // Relies on Open having set closed to 0, for otherwise the loop would not run at all. It gives
    // up after 200 steps without failing, so callers check closed themselves.
    void Exit() {
        Press(Panel(), UIAlbumControl::BUTTON_EXIT);
        for (int i = 0; i < 200 && closed == 0; ++i) {
            Step();
            if (!MessageShown().empty()) {
                notices.push_back(MessageShown());
                CloseMessage();
            }
            if (ads->m_reqcb) {
                // Volume and request are read while the ad is still pending; once the callback has
                // run, the album is free to put the volume back.
                volumeDuringAd = SoundManager::m_masterVolume;
                adReq = ads->m_req;
                std::exchange(ads->m_reqcb, nullptr)();
            }
        }
    }

    // A fixed time, so that dates such as the ad limit one day before or after it do not depend on
    // the day the tests run.
    static inline const DateTime kNow = DateTime(2026, 3, 20, 3, 0, 0, DateTimeKind::Utc);
    PP pp;
    AnimalEventControl* player = nullptr;
    TipsControl* tips = nullptr;
    AdMobInterstitialControl* ads = nullptr;
    UIMsgwinControl* msgwin = nullptr;
    UICameraControl* cam = nullptr;
    UIAlbumControl* album = nullptr;
    int closed = 0;
    std::vector<std::string> notices;
    // No real volume is negative, so -1 stays behind as the sign that no ad was asked for.
    float volumeDuringAd = -1.0f;
    AdMobInterstitialControl::REQ adReq = AdMobInterstitialControl::REQ::none;
};

}  // namespace

// Does by hand what Open does, because Open would answer the tip and run past the states in
// between that are checked here.
TEST_F(AlbumWorld, OpeningCoversCountsHidesTheHamstersShowsThePanelAndAsksForATip) {
    // Both flags start as true, so that finding them false shows that opening has reset them.
    UIAlbumControl::m_need_ad = true;
    album->m_arwarn = true;
    G::current_ui_push(UIAlbumControl::ClassName);
    album->m_kickcb = [this](const std::string&) { ++closed; };
    ASSERT_TRUE(Until("S_FADE3D", 5));
    Step();
    EXPECT_FALSE(UIAlbumControl::m_need_ad);
    EXPECT_FALSE(album->m_arwarn);
    EXPECT_GT(Fade::Alpha(), 0.0f) << "the fade covers first";
    EXPECT_FALSE(Panel()->activeSelf());
    // Until returns on reaching the state, before it would answer a tip. The request is therefore
    // still open after the next Step, and the album has to stay where it is.
    ASSERT_TRUE(Until("S_SHOWTIPS", 60));
    Step();
    EXPECT_TRUE(tips->m_reqcb) << "a tip is asked for";
    EXPECT_EQ(album->GetStateName(), "S_SHOWTIPS") << "and waited for";
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_EQ(G::current_ui_list().back(), UIAlbumControl::ClassName);
    EXPECT_EQ(G::current_ui_list().size(), 2u);
    EXPECT_FALSE(G::main_animal_renders_onoff());
    EXPECT_FALSE(G::child_animal_renders_onoff());
    EXPECT_FALSE(G::baby_animal_renders_onoff());
    EXPECT_EQ(TextOf(Panel(), "Text_AlbumTitle"), TP::Get(TID::album_title));
    EXPECT_EQ(TextOf(Panel(), "Text_ParentMovie"), "3/9");
    EXPECT_EQ(TextOf(Panel(), "Text_ChildMovie"), "0/4");
    EXPECT_EQ(TextOf(Panel(), "Text_FamilyMovie"), "0/3");
    ASSERT_TRUE(Until("S_WAIT_EVENT"));
    // Presses are taken before the fade is fully gone, so the clearing gets up to 30 more steps of
    // its own.
    for (int i = 0; i < 30 && Fade::Alpha() > 0.0f; ++i) Step();
    EXPECT_EQ(Fade::Alpha(), 0.0f) << "and clears again";
}

TEST_F(AlbumWorld, TilesListTheValidEventsInOrderWithTheirMarks) {
    ASSERT_TRUE(Open());
    // The order is part of the check, since the names are compared as a whole list. Nine events
    // belong to a golden hamster, which is also the total in "3/9".
    const std::vector<std::string> motions = {"e_wash_01", "e_stretch_01",   "e_dig_01",
                                              "e_spin_01", "e_sunflower_01", "e_golden_01",
                                              "e_hat_01",  "e_sleep_01",     "e_dance_01"};
    std::vector<std::string> names;
    for (const std::string& m : motions) names.push_back(UIAlbumControl::COPY_HEADER + m);
    EXPECT_EQ(TileNames(), names) << "e_jungarian_01 is no golden hamster's event";
    EXPECT_EQ(TextOf(Tile("e_wash_01"), "Text_MovieTitle"), "Face Wash");
    EXPECT_EQ(TextOf(Tile("e_dance_01"), "Text_MovieTitle"), "Dance");
    // Locked: no marks.
    EXPECT_FALSE(Shown("Image_NewIcon", Tile("e_dance_01")));
    EXPECT_FALSE(Shown("Image_SIIcon", Tile("e_dance_01"))) << "a locked interactive event shows no mark";
    EXPECT_TRUE(Shown("Image_Lock", Tile("e_dance_01")));
    // Unlocked, new.
    EXPECT_TRUE(Shown("Image_NewIcon", Tile("e_stretch_01")));
    EXPECT_FALSE(Shown("Image_Lock", Tile("e_stretch_01")));
    EXPECT_TRUE(Shown("Image_ThumbnailNew", Tile("e_stretch_01")));
    // Played: the completed thumbnail under the event's own name.
    EXPECT_FALSE(Shown("Image_NewIcon", Tile("e_wash_01")));
    EXPECT_FALSE(Shown("Image_ThumbnailNew", Tile("e_wash_01")));
    // The completed thumbnail carries the event's name after the "@", so a press on it names the
    // event just as a press on the tile does.
    engine::Node* comp = Find("Image_ThumbnailComp@e_wash_01", Tile("e_wash_01"));
    ASSERT_NE(comp, nullptr);
    EXPECT_TRUE(comp->activeSelf());
    EXPECT_EQ(comp->GetComponent<engine::Image>()->spriteName(), "event_e_wash_01");
    EXPECT_FALSE(Find(UIAlbumControl::BUTTONITEMHEADERR)->activeSelf()) << "the template stays hidden";
}

TEST_F(AlbumWorld, TheInteractiveMarkFollowsTheEvent) {
    // e_sleep_01 has to be unlocked here, because a locked interactive event shows no mark and the
    // test would see nothing.
    Unlock(AlbumType::Parent, {"e_wash_01", "e_stretch_01", "e_dig_01", "e_sleep_01"}, {"e_wash_01"});
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Shown("Image_SIIcon", Tile("e_sleep_01")));
    EXPECT_FALSE(Shown("Image_SIIcon", Tile("e_stretch_01")));
}

TEST_F(AlbumWorld, ALockedTileDoesNothingWhenPressed) {
    ASSERT_TRUE(Open());
    engine::Node* locked = Tile("e_dance_01");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->GetComponent<UIButtonEvent>(), nullptr) << "not wired";
    EXPECT_NE(Tile("e_stretch_01")->GetComponent<UIButtonEvent>(), nullptr);
    // Even a press event of that name is no play, and neither is a name without "@".
    Send(album, "Button_Other");
    // Gives the album time to act on the event, so that the checks below do not pass merely
    // because nothing has been handled yet.
    Step(3);
    EXPECT_EQ(album->GetStateName(), "S_WAIT_EVENT");
    EXPECT_FALSE(player->m_reqcb);
    EXPECT_TRUE(MessageShown().empty());
}

TEST_F(AlbumWorld, ADjungariansThumbnailsAreItsOwnOrTheFallback) {
    // Set before Open, because the tiles and the total are built from the animal's type while the
    // album opens.
    pp.set_animal_type(AnimalType::JUNGARIAN);
    Unlock(AlbumType::Parent, {"e_wash_01", "e_dig_01", "e_jungarian_01"}, {"e_wash_01", "e_dig_01"});
    ASSERT_TRUE(Open());
    EXPECT_NE(Tile("e_jungarian_01"), nullptr);
    EXPECT_EQ(Tile("e_golden_01"), nullptr);
    // wash, stretch, dig and the djungarian's own greeting of nine.
    EXPECT_EQ(TextOf(Panel(), "Text_ParentMovie"), "4/9") << "the total is the djungarian's list";
    // Gives "(none)" when the thumbnail is missing, so the comparison fails with a readable value
    // and no null node is used.
    auto sprite = [this](const std::string& e) {
        engine::Node* comp = Find("Image_ThumbnailComp@" + e, Tile(e));
        return comp ? comp->GetComponent<engine::Image>()->spriteName() : std::string("(none)");
    };
    EXPECT_EQ(sprite("e_wash_01"), "event_djan_e_wash_01");
    // The set does hold the golden hamster's event_e_dig_01, but a djungarian gets the neutral
    // fallback and not the other animal's picture.
    EXPECT_EQ(sprite("e_dig_01"), "event_");
}

TEST_F(AlbumWorld, TabsMoveTheCursorScrollToTheTopRebuildAndAreKeptForTheNextVisit) {
    Unlock(AlbumType::Child, {"c_walk_01-c"}, {});
    ASSERT_TRUE(Open());
    // The current tab again rebuilds it at the top of the list.
    // A short list view, so the nine tiles reach past it.
    engine::RectOf(Find("ScrollView_MovieList"))->sizeDelta.y -= 600.0f;
    // The layout needs a step to take in the smaller view before the scroll position means
    // anything.
    Step();
    auto* scroll = Find("ScrollView_MovieList")->GetComponent<engine::ScrollRect>();
    scroll->SetVerticalNormalizedPosition(0.0f);
    Step();
    ASSERT_LT(scroll->verticalNormalizedPosition(), 0.5f) << "the nine tiles reach past the view";
    // A tile is destroyed on purpose: finding it again later proves that pressing the current tab
    // really rebuilt the list.
    engine::Node::DestroyImmediate(Tile("e_dig_01"));
    Press(Panel(), "Button_ParentMovie");
    // The state in between is awaited first. The album is still in S_WAIT_EVENT when the button is
    // pressed, so waiting for that alone would succeed before the press was handled.
    ASSERT_TRUE(Until("S_SET_BUTTONS1", 10));
    ASSERT_TRUE(Until("S_WAIT_EVENT", 10));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    EXPECT_NE(Tile("e_dig_01"), nullptr);
    EXPECT_EQ(UIAlbumControl::m_type, AlbumType::Parent);
    Press(Panel(), "Button_ChildMovie");
    ASSERT_TRUE(Until("S_SET_BUTTONS1", 10));
    ASSERT_TRUE(Until("S_WAIT_EVENT", 10));
    EXPECT_EQ(UIAlbumControl::m_type, AlbumType::Child);
    EXPECT_TRUE(Shown("Image_SelectCursor", Find("Button_ChildMovie")));
    EXPECT_FALSE(Shown("Image_SelectCursor", Find("Button_ParentMovie")));
    EXPECT_EQ(TileNames(),
              (std::vector<std::string>{"Button_MovieItem_copy @c_walk_01-c", "Button_MovieItem_copy @c_sleep_01-c",
                                        "Button_MovieItem_copy @c_ball_01-c", "Button_MovieItem_copy @c_spin_01-c"}));
    EXPECT_EQ(TextOf(Tile("c_walk_01-c"), "Text_MovieTitle"), "Little Walk");
    EXPECT_TRUE(Shown("Image_NewIcon", Tile("c_walk_01-c")));
    Exit();
    ASSERT_EQ(closed, 1);
    EXPECT_TRUE(TileNames().empty()) << "leaving destroys the tiles";
    ASSERT_TRUE(Open());
    // The type is a static member, so it outlives the visit and Open does not set it back.
    EXPECT_EQ(UIAlbumControl::m_type, AlbumType::Child) << "the next visit opens on the last tab";
    EXPECT_NE(Tile("c_walk_01-c"), nullptr);
    EXPECT_TRUE(Shown("Image_SelectCursor", Find("Button_ChildMovie")));
}

TEST_F(AlbumWorld, PlayingWarnsOnceAHandsTheEventToThePlayerAndStampsItPlayedOnce) {
    ASSERT_TRUE(Open());
    const int closeness0 = pp.closeness();
    const int bonus = LogicUtil::GetClosenessByAct(GAD::EAct::album);
    // With a bonus of zero the closeness checks below would hold even if nothing were ever
    // credited.
    ASSERT_GT(bonus, 0);
    Press(Panel(), "Button_MovieItem_copy @e_stretch_01");
    ASSERT_TRUE(Until("S_WARMING", 5));
    for (int i = 0; i < 10 && MessageShown().empty(); ++i) Step();
    EXPECT_EQ(MessageShown(), TP::Get(TID::ar_warning_1));
    EXPECT_EQ(G::album_request_event_localizedtext, std::optional<std::string>("Big Stretch"));
    CloseMessage();
    ASSERT_TRUE(Until("S_0002", 60)) << album->GetStateName() << " " << MessageShown();
    Step();
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(G::current_ui_list().size(), 1u) << "the album's entry is popped while the event plays";
    EXPECT_EQ(G::album_request_event, std::optional<std::string>("e_stretch_01"));
    EXPECT_TRUE(cam->m_panel->activeSelf());
    // The expected value is asked of G::IsSI_event and not written as a fixed true or false, so
    // the check follows the event's own kind.
    EXPECT_TRUE(Shown("Button_Exit", cam->m_panel.get()) == G::IsSI_event("e_stretch_01"));
    ASSERT_TRUE(player->m_reqcb);
    // Calling the callback stands for the player reporting the end. The album then brings its
    // panel and its list entry back, credits the closeness and marks the event as played.
    std::exchange(player->m_reqcb, nullptr)();
    ASSERT_TRUE(Until("S_WAIT_EVENT"));
    EXPECT_FALSE(cam->m_panel->activeSelf());
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_EQ(G::current_ui_list().back(), UIAlbumControl::ClassName);
    EXPECT_EQ(pp.closeness(), closeness0 + bonus);
    EXPECT_TRUE(LogicUtil::Get_event_played_dic(AlbumType::Parent)["e_stretch_01"].p);
    EXPECT_TRUE(Shown("Image_ThumbnailComp@e_stretch_01", Tile("e_stretch_01")));
    EXPECT_FALSE(Shown("Image_NewIcon", Tile("e_stretch_01")));
    EXPECT_EQ(TextOf(Panel(), "Text_ParentMovie"), "3/9") << "playing unlocks nothing";
    // The second play: no warning, no more closeness; its completed thumbnail plays it too.
    Press(Panel(), "Image_ThumbnailComp@e_stretch_01");
    // Play is not used here because it would quietly close a warning; this loop fails on one.
    for (int i = 0; i < 60 && !player->m_reqcb; ++i) {
        Step();
        EXPECT_TRUE(MessageShown().empty());
    }
    ASSERT_TRUE(player->m_reqcb);
    EXPECT_EQ(G::album_request_event, std::optional<std::string>("e_stretch_01"));
    std::exchange(player->m_reqcb, nullptr)();
    ASSERT_TRUE(Until("S_WAIT_EVENT"));
    EXPECT_EQ(pp.closeness(), closeness0 + bonus);
    Step(3);
    EXPECT_FALSE(player->m_reqcb) << "one press, one play";
}

TEST_F(AlbumWorld, APlayedTileRemovedDuringThePlayIsReportedAndTheAlbumGoesOn) {
    ASSERT_TRUE(Open());
    // The tile goes while the request is open, so the album finds it missing when the play ends.
    // Play still waits for S_WAIT_EVENT, which shows that the error does not stop the album.
    Play("e_stretch_01", [this] { engine::Node::DestroyImmediate(Tile("e_stretch_01")); });
    EXPECT_TRUE(ScreenReads::ErrorShown(UIAlbumControl::ERR_NO_TILE));
    EXPECT_TRUE(Panel()->activeSelf());
    Exit();
    EXPECT_EQ(closed, 1);
}

TEST_F(AlbumWorld, LeavingShowsTheHamstersAndOnlyAfterASharedPictureAndTheAdFreeDateTheMutedInterstitial) {
    struct Case {
        bool shared, due;
        bool ad;
    };
    const Case cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        // Tells the cases apart in a failure message: they print as 1, 10 and 11, the tens for
        // shared and the units for due.
        SCOPED_TRACE(c.shared * 10 + c.due);
        SettingsSaves::set_ADVERTIZEMENTLIMIT(c.due ? kNow.AddDays(-1) : kNow.AddDays(1));
        SoundManager::SetMasterVolume(0.7f);
        notices.clear();
        volumeDuringAd = -1.0f;
        ASSERT_TRUE(Open());
        // Measured with the album open, so its own entry is counted and leaving must end at one
        // less.
        const size_t depth = G::current_ui_list().size();
        // Has to come after Open, since opening sets the flag back to false.
        if (c.shared) UIAlbumControl::m_need_ad = true;
        Exit();
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(G::main_animal_renders_onoff());
        EXPECT_TRUE(G::child_animal_renders_onoff());
        EXPECT_FALSE(Panel()->activeSelf());
        EXPECT_EQ(G::current_ui_list().size(), depth - 1);
        EXPECT_EQ(notices, c.ad ? std::vector<std::string>{TP::Get(TID::album_add_msg)} : std::vector<std::string>{});
        EXPECT_EQ(volumeDuringAd, c.ad ? 0.0f : -1.0f);
        if (c.ad) EXPECT_EQ(adReq, AdMobInterstitialControl::REQ::play);
        Step(3);
        EXPECT_FLOAT_EQ(SoundManager::m_masterVolume, 0.7f);
        for (int i = 0; i < 30 && Fade::Alpha() > 0.0f; ++i) Step();
        EXPECT_EQ(Fade::Alpha(), 0.0f);
        EXPECT_EQ(album->GetStateName(), "S_WAIT_KICK");
        // Leaving took one entry off the list; this takes off another, so that entries do not pile
        // up from case to case.
        G::current_ui_pop();
    }
}

// Every sprite name the album and the report compose is in the atlas: a thumbnail for each event
// of the three lists, the fallback, the djungarian's own versions and the unknown health icon.
class AlbumSprites : public TestWorld {};

TEST_F(AlbumSprites, EveryComposedNameIsInTheAtlas) {
    std::vector<EventGetTimiingItem> p, c, f;
    AnimalEventIniRead::ReadListInfoAll(p, c, f);
    std::vector<std::string> names = {"event_", "event_djan_e_wash_01", "event_djan_e_stretch_01", "home_healthicon_none"};
    for (const auto* list : {&p, &c, &f})
        for (const EventGetTimiingItem& e : *list) names.push_back("event_" + e.motion);
    // Guards against lists that were read empty, which would let the loop below pass with nothing
    // checked. The 17 are ten parent events, counting both the golden hamster's and the
    // djungarian's own, four child events and three family events.
    EXPECT_EQ(names.size(), 4u + 17u);
    for (const std::string& n : names) EXPECT_NE(engine::SpriteRegistry::Get().Find(n), nullptr) << n;
}
