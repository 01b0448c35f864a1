// The album event player: choosing and placing the event, its timing and motions, the camera
// screen's keys (leave, capture, background switch), the zoom limits and the wheel hook.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "behaviour/AnimalEventControl.h"
#include "data/TP.h"
#include "engine/Animation.h"
#include "engine/Material.h"
#include "engine/Primitives.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/ui/Button.h"
#include "engine/device/DeviceCamera.h"
#include "family/UICafeControl.h"
#include "data/StoreUrl.h"
#include "model/GameTime.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "screens/UIAlbumControl.h"
#include "screens/UICameraControl.h"
#include "stage/ARCameraControl.h"
#include "stage/AnimalUnit.h"
#include "stage/BGWebCam.h"
#include "stage/BGWebCamControl.h"
#include "tests/stage/PhotoWorld.h"
#include "util/DateTimeUtil.h"

namespace {

// The items share one place, one turn and one camera, so a test can work out what it expects from
// these numbers. Items that need another place have their pos changed afterwards.
PItem Item(const std::string& name, const std::string& first, const std::string& next, float playtime) {
    PItem p;
    p.name = name;
    p.firstmotion = first;
    p.nextmotion = next;
    p.playtime = playtime;
    p.pos = {1.0f, 0.0f, 2.0f};
    p.rot = {0.0f, 30.0f, 0.0f};
    p.cpos = {6.67f, 7.04f, 5.35f};
    p.crot = {20.0f, 180.0f, 0.0f};
    p.cfov = 40.0f;
    return p;
}

EventGetTimiingItem ListRow(const std::string& motion, bool si) {
    EventGetTimiingItem it;
    it.motion = motion;
    it.si = si;
    return it;
}

}  // namespace

// The fixture builds the stage by hand: camera screen, event player, device picture, two hamsters,
// cage and wheel. A test usually calls Request, waits with UntilPlaying, presses keys on the
// camera screen and ends with UntilCalledBack, which waits for the player to answer the request.
class AnimalEventControlTest : public PhotoWorld {
protected:
    void SetUp() override {
        PhotoWorld::SetUp();
        TP::CreateList();
        TP::Lang(Lang::ENG);
        // Noon, so the days kept do not depend on the hour the test runs.
        DateTime::SetNowOverride(DateTime(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc));
        // The zone has to be set before the hamster's date below, which is worked out from
        // GameTime::now().
        GameTime::set_timezone(TimeSpan::FromHours(0));
        PP::current = &pp;
        pp.set_name("Mochi");
        pp.set_sex(Sex::MALE);
        // Two days back is 8 March. The shared text counts both ends, the 8th, 9th and 10th, and
        // so says 3 days.
        pp.set_date(GameTime::now().AddDays(-2));
        // The capture test compares the whole mission list, so nothing may be left in it from
        // before.
        G::mission().Clear();
        AddTemplate("cameraUI");
        camera = Create<UICameraControl>("UICameraControl");

        engine::Node* stage = engine::Node::Create("stage");
        player = stage->AddComponent<AnimalEventControl>();
        ar = stage->AddComponent<ARCameraControl>();
        bg = BGWebCam::CreateSceneData(engine::Node::Create("BGWebCam", stage));

        parent = MakeHamster("event_animal");
        child = MakeHamster("child_event_animal");
        parent->AddComponent<AnimalUnit>();
        // In spin events the wheel's axle follows the turn of this node.
        objctr = engine::Node::Create("object_Ctrl", parent);
        G::event_animal = engine::Ref<engine::Node>(parent);
        G::child_event_animal = engine::Ref<engine::Node>(child);
        eventCam = engine::Node::Create("EventCamera")->AddComponent<engine::Camera>();
        // The event camera starts switched off, as the hamsters do, so finding it on later is the
        // player's doing.
        eventCam->node()->SetActive(false);
        G::event_cam = engine::Ref<engine::Camera>(eventCam);
        mainRig = engine::Node::Create("MainCamRoot");
        G::main_cam_root = engine::Ref<engine::Node>(mainRig);
        cage = engine::Node::Create("cage");
        axle = engine::Node::Create("wheel_a1", engine::Node::Create("obj_wheel", cage));
        G::cage_obj = engine::Ref<engine::Node>(cage);
        // These steps bring the player to S_WAIT_REQ, which is asserted at the end. The lists are
        // put in afterwards, so they replace any that the player filled while starting.
        Step(6);

        // Some tests reach items by index: 2 is the event placed out of reach and 5 is e_si_01.
        // Add new items at the end.
        player->m_pitems = {Item("e_wash_01", "e_wash_01", "e_wash_02", 0.0f), Item("e_sleep_01", "e_sleep_01", "#", 2.0f),
                            Item("e_far_01", "e_far_01", "", 2.0f), Item("e_spin_01", "e_spin_01", "#", 1.0f),
                            Item("f_play_01", "f_play_01", "#", 1.0f), Item("e_si_01", "e_si_01", "#", 2.0f)};
        // An x of -1001 marks the item as one that cannot be played; a request for it is answered
        // like one for an unknown name.
        player->m_pitems[2].pos.x = -1001.0f;
        PItem childItem = Item("e_run_01-c", "e_run_01-c", "#", 1.0f);
        childItem.pos = {3.87f, 1.0f, -2.35f};
        player->m_pitems_child = {childItem, Item("e_run_02-c", "e_run_02-c", "#", 1.0f)};
        player->m_pitems_child[1].pos = {3.87f, 1.0f, -2.35f};
        // The flag is what stretches an event to 300 seconds, whatever play time its item gives.
        // Tests that press several keys ask for such an event so that it does not run out under
        // them.
        player->m_gtitems = std::vector<EventGetTimiingItem>{ListRow("e_si_01", true), ListRow("e_run_02-c", true),
                                                             ListRow("f_play_01", false), ListRow("e_sleep_01", false)};
        ASSERT_EQ(AnimalEventControl::V, player);
        ASSERT_EQ(std::string(player->StateName()), "S_WAIT_REQ");
    }

    void TearDown() override {
        // The global points at a member of this fixture and would dangle once the fixture is gone.
        PP::current = nullptr;
        PhotoWorld::TearDown();
    }

    engine::Node* MakeHamster(const std::string& name) {
        engine::Node* n = engine::Node::Create(name);
        n->SetActive(false);
        auto* a = n->AddComponent<engine::Animation>();
        // Both hamsters get the same clips, so a test can tell who plays from the clip that runs
        // and not from the clips they own.
        for (const char* clip : {"e_wash_01", "e_wash_02", "e_sleep_01", "e_far_01", "e_spin_01", "f_play_01",
                                 "f_play_01-c", "e_si_01", "e_run_01-c", "e_run_02-c", "n_idle_01"})
            a->AddClip(clip, 1.0);
        // Ten seconds is longer than the five that the wash event plays, so its first motion is
        // still running when the event is left or ends.
        a->AddClip("e_wash_01", 10.0);
        return n;
    }
    static engine::Animation* Anim(engine::Node* n) { return n->GetComponent<engine::Animation>(); }

    // Asks for the event as the album does.
    void Request(const std::string& event, const std::string& title = "Face Wash") {
        // The name and title are written before the callback, so the player finds them complete
        // when it sees the request. Resetting called keeps the answer to an earlier event from
        // counting for this one.
        G::album_request_event = event;
        G::album_request_event_localizedtext = title;
        called = false;
        camera->Show(true);
        player->m_reqcb = [this] { called = true; };
    }
    // Steps until the camera screen has taken the kick (the event plays); false after the limit.
    bool UntilPlaying(int limit = 60) {
        // The state is looked at before each step, so the function returns on the very step at
        // which the event begins. The play time test starts its clock there.
        for (int i = 0; i < limit; ++i) {
            const std::string state = camera->GetStateName();
            if (state == "S_0001" || state == "S_WAIT_EVENT") return true;
            Step();
        }
        return false;
    }
    // The two steps give the press time to pass from the camera screen to the player.
    void PressKey(const std::string& button) {
        Press(camera->m_panel.get(), button);
        Step(2);
    }
    void UntilCalledBack(int limit) { StepUntil(called, limit); }
    bool PictureShown() const { return bg->m_camtexobj->activeSelf(); }
    // A green picture; 160 x 90 has the screen's shape turned a quarter, so it fills the screen.
    std::string Pattern(int w = 64, int h = 32) {
        const std::string path = TempDir("cam") + "/pattern.png";
        // The green is chosen to stand apart from the orange hamster: the picture test looks for
        // much green and little red beside it.
        const auto bytes = engine::Texture(w, h, {20, 200, 40, 255}).EncodeToPNG();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    PP pp;
    UICameraControl* camera = nullptr;
    AnimalEventControl* player = nullptr;
    ARCameraControl* ar = nullptr;
    BGWebCam* bg = nullptr;
    engine::Node* parent = nullptr;
    engine::Node* child = nullptr;
    engine::Node* objctr = nullptr;
    engine::Camera* eventCam = nullptr;
    engine::Node* mainRig = nullptr;
    engine::Node* cage = nullptr;
    engine::Node* axle = nullptr;
    bool called = false;
};

TEST_F(AnimalEventControlTest, AnEventWithoutAPlayItemIsAnsweredAtOnceAndTouchesNothing) {
    // One name is in no list; the other has an item, but at the place that rules it out. Both must
    // end the same way, or the album would wait for an event that does not come.
    for (const char* name : {"e_unknown", "e_far_01"}) {
        SCOPED_TRACE(name);
        Request(name);
        Step(2);
        EXPECT_TRUE(called);
        EXPECT_FALSE(parent->activeSelf());
        EXPECT_FALSE(child->activeSelf());
        EXPECT_FALSE(eventCam->node()->activeSelf());
        EXPECT_TRUE(mainRig->activeSelf());
        // The callback is emptied with the answer, so the same request is not served twice.
        EXPECT_FALSE(player->m_reqcb);
    }
}

TEST_F(AnimalEventControlTest, ARequestWrittenBeforeTheFirstWaitIsServed) {
    engine::Node* stage = engine::Node::Create("stage2");
    // With the fixture's own player switched off, the answer can come from the new one alone.
    player->node()->SetActive(false);
    auto* early = stage->AddComponent<AnimalEventControl>();
    // No step has run since the component was added, so the request is there before the player's
    // first state. A player that cleared its callback on starting to wait would lose it.
    G::album_request_event = "e_unknown";
    bool answered = false;
    early->m_reqcb = [&] { answered = true; };
    Step(8);
    EXPECT_TRUE(answered);
}

TEST_F(AnimalEventControlTest, WhoPlaysFollowsTheName) {
    // An empty clip name means that this hamster is not checked for a motion. The family event is
    // asked for by the parent's name, and the child plays the same name with "-c".
    const struct {
        const char* name;
        AnimalEventControl::PlayAnimalMode mode;
        bool parentShown, childShown;
        const char* parentClip;
        const char* childClip;
    } cases[] = {
        {"e_sleep_01", AnimalEventControl::PlayAnimalMode::Parent, true, false, "e_sleep_01", ""},
        {"e_run_01-c", AnimalEventControl::PlayAnimalMode::Child, false, true, "", "e_run_01-c"},
        {"f_play_01", AnimalEventControl::PlayAnimalMode::Family, true, true, "f_play_01", "f_play_01-c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Request(c.name);
        ASSERT_TRUE(UntilPlaying());
        Step();
        EXPECT_EQ(player->playAnimalMode, c.mode);
        EXPECT_EQ(parent->activeSelf(), c.parentShown);
        EXPECT_EQ(child->activeSelf(), c.childShown);
        // For the family event the child is the one measured, against the parent item's place,
        // because the requested name has no "-c". The check further down then shows that both
        // stand on the same spot.
        const engine::Vec3 at = c.childShown ? child->position() : parent->position();
        const engine::Vec3 want = std::string(c.name).find("-c") != std::string::npos ? engine::Vec3{3.87f, 1.0f, -2.35f}
                                                                                      : engine::Vec3{1.0f, 0.0f, 2.0f};
        EXPECT_NEAR(glm::length(at - want), 0.0f, 1e-4f);
        if (c.parentShown && c.childShown) { EXPECT_NEAR(glm::length(parent->position() - child->position()), 0.0f, 1e-5f); }
        if (*c.parentClip) { EXPECT_TRUE(Anim(parent)->IsPlaying(c.parentClip)); }
        if (*c.childClip) { EXPECT_TRUE(Anim(child)->IsPlaying(c.childClip)); }
        EXPECT_FALSE(mainRig->activeSelf());
        EXPECT_TRUE(eventCam->node()->activeSelf());
        EXPECT_NEAR(eventCam->fieldOfView, 40.0f, 1e-4f);
        // Touch control is off while the event plays and has to be back once the callback has
        // come, or the stage would stay deaf to touches.
        EXPECT_FALSE(G::touch_control_onoff);
        UntilCalledBack(400);
        ASSERT_TRUE(called);
        EXPECT_FALSE(parent->activeSelf());
        EXPECT_FALSE(child->activeSelf());
        EXPECT_TRUE(mainRig->activeSelf());
        EXPECT_FALSE(eventCam->node()->activeSelf());
        EXPECT_TRUE(G::touch_control_onoff);
        // Failed expectations do not stop the loop, so both hamsters are hidden by hand to give
        // the next case the same start.
        parent->SetActive(false);
        child->SetActive(false);
    }
}

TEST_F(AnimalEventControlTest, ThePlayTimeIsFiveSecondsForZeroAndThreeHundredForSi) {
    // e_sleep_01 keeps the 2 seconds of its item. e_wash_01 has a play time of 0, which becomes 5.
    // The item of e_si_01 also says 2, but its list row has si set, which wins and gives 300.
    const struct {
        const char* name;
        double seconds;
    } cases[] = {{"e_sleep_01", 2.0}, {"e_wash_01", 5.0}, {"e_si_01", 300.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Request(c.name);
        ASSERT_TRUE(UntilPlaying());
        // The time is the engine's, not the wall clock's, and runs until the player hands the
        // camera screen its end callback. The loop gives up ten seconds after the expected end,
        // and the tolerance of 0.1 allows for the length of the steps.
        const double start = engine().time();
        while (!camera->m_endcb && engine().time() - start < c.seconds + 10.0) Step();
        ASSERT_TRUE(camera->m_endcb);
        EXPECT_NEAR(engine().time() - start, c.seconds, 0.1);
        UntilCalledBack(100);
        EXPECT_TRUE(called);
    }
}

TEST_F(AnimalEventControlTest, AHashAsSecondMotionPlaysTheFirstToTheEnd) {
    Request("e_sleep_01");
    ASSERT_TRUE(UntilPlaying());
    // Twenty steps still fall within the one-second clip.
    Step(20);
    EXPECT_TRUE(Anim(parent)->IsPlaying("e_sleep_01"));
    // The one-second clip has ended; the event goes on to its two seconds without a switch.
    Step(30);
    EXPECT_FALSE(Anim(parent)->isPlaying());
    EXPECT_FALSE(camera->m_endcb);
    // The share button replaces the capture button once the first motion is over, even though no
    // second motion follows it.
    EXPECT_TRUE(camera->IsShown("Button_Social"));
    EXPECT_FALSE(camera->IsShown("Button_Camera"));
    UntilCalledBack(100);
    EXPECT_TRUE(called);
}

TEST_F(AnimalEventControlTest, LeavingDuringTheFirstMotionStartsTheSecondAndEndsAtOnce) {
    Request("e_wash_01");
    ASSERT_TRUE(UntilPlaying());
    // Five steps are a small part of the ten-second clip, so the motion checked after the key
    // press cannot have started by itself.
    Step(5);
    ASSERT_TRUE(Anim(parent)->IsPlaying("e_wash_01"));
    EXPECT_TRUE(camera->IsShown("Button_Camera")) << "the share button only after the first motion";
    PressKey("Button_Exit");
    EXPECT_TRUE(Anim(parent)->IsPlaying("e_wash_02"));
    // The event ends at once: the camera screen takes the end callback within two more steps.
    for (int i = 0; i < 2 && camera->GetStateName() != "S_WAIT_KICK"; ++i) Step();
    EXPECT_EQ(std::string(camera->GetStateName()), "S_WAIT_KICK") << "the end callback was taken";
    UntilCalledBack(60);
    EXPECT_TRUE(called);
}

TEST_F(AnimalEventControlTest, TheZoomLimitsFollowTheCameraDistance) {
    Request("e_run_02-c");
    ASSERT_TRUE(UntilPlaying());
    // The child stands at z -2.35 and the event camera at 5.35, which is 7.7 apart. The lower
    // limit is nine times that, 69.3, and the upper one thirty times, 231. Changing the place or
    // the camera in Item changes both numbers.
    EXPECT_NEAR(player->eventcam_limitmin, 69.3f, 1e-3f);
    EXPECT_NEAR(player->eventcam_limitmax, 231.0f, 1e-3f);
    PressKey("Button_Exit");
    UntilCalledBack(60);
}

TEST_F(AnimalEventControlTest, TheBackgroundSwitchCyclesThroughTheCamerasAndTheCage) {
    // The event starts in the cage. With one camera the presses give camera, cage, camera; with
    // two they pass through both cameras before the cage returns. The last press in each row shows
    // that the cycle closes.
    const struct {
        int devices;
        std::vector<int> cycle;  // the device shown after each press; -1 for the cage
    } cases[] = {{1, {0, -1, 0}}, {2, {0, 1, -1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devices);
        // The cameras of the previous case would otherwise add to the count of this one.
        engine::DeviceCameras::ClearStandIns();
        for (int i = 0; i < c.devices; ++i) engine::DeviceCameras::AddStandIn(Pattern());
        Request("e_si_01");
        ASSERT_TRUE(UntilPlaying());
        for (int dev : c.cycle) {
            SCOPED_TRACE(dev);
            PressKey("Button_BGChange");
            // These steps let the switch and its fade finish; the check of Fade::Alpha() at the
            // end of the loop relies on that.
            Step(6);
            const bool onCamera = dev >= 0;
            EXPECT_EQ(PictureShown(), onCamera);
            EXPECT_EQ(cage->activeSelf(), !onCamera);
            EXPECT_EQ(ar->camera_done, onCamera);
            EXPECT_EQ(player->arwork.bArScene, onCamera);
            EXPECT_EQ(camera->IsShown("Image_CameraTop"), !onCamera);
            EXPECT_EQ(camera->IsShown("Image_ZoomIcon"), onCamera);
            EXPECT_EQ(camera->IsShown("Image_TurnIcon"), onCamera) << "ALL outside family events";
            // Over the device picture the event camera may clear depth alone. A skybox would be
            // painted over the picture and leave the hamster in front of a sky.
            EXPECT_EQ(eventCam->clearFlags, onCamera ? engine::CameraClearFlags::Depth : engine::CameraClearFlags::Skybox);
            if (onCamera) { EXPECT_EQ(bg->control()->m_tex->deviceIndex(), dev); }
            EXPECT_EQ(Fade::Alpha(), 0.0f);
        }
        PressKey("Button_Exit");
        UntilCalledBack(60);
        EXPECT_TRUE(called);
    }
}

TEST_F(AnimalEventControlTest, LeavingOnTheCameraRestoresTheStageBeforeTheFadeOut) {
    engine::DeviceCameras::AddStandIn(Pattern());
    Request("e_si_01");
    ASSERT_TRUE(UntilPlaying());
    PressKey("Button_BGChange");
    Step(6);
    ASSERT_TRUE(PictureShown());
    // The hamster is turned and the view narrowed as a user's gestures would do. Leaving has to
    // bring back the 30 degrees and the field of view of 40 from the item.
    parent->SetRotation(engine::EulerToQuat({10.0f, 200.0f, 0.0f}));
    eventCam->fieldOfView = 12.0f;
    PressKey("Button_Exit");
    // The loop stops at the state in which the stage is to be whole again. Waiting for the
    // callback would not tell whether the cage came back before the fade or after it.
    for (int i = 0; i < 30 && std::string(player->StateName()) != "S_FADEOUT2"; ++i) Step();
    ASSERT_EQ(std::string(player->StateName()), "S_FADEOUT2");
    EXPECT_TRUE(cage->activeSelf());
    EXPECT_FALSE(PictureShown());
    EXPECT_FALSE(ar->camera_done);
    EXPECT_EQ(eventCam->clearFlags, engine::CameraClearFlags::Skybox);
    EXPECT_NEAR(eventCam->fieldOfView, 40.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the dot product's absolute value is
    // compared with 1.
    const float dot = std::fabs(glm::dot(parent->rotation(), engine::EulerToQuat({0.0f, 30.0f, 0.0f})));
    EXPECT_NEAR(dot, 1.0f, 1e-5f);
    UntilCalledBack(60);
    EXPECT_TRUE(called);
}

TEST_F(AnimalEventControlTest, FamilyEventsHintZoomOnly) {
    engine::DeviceCameras::AddStandIn(Pattern());
    // The event needs the si flag to last beyond its one second. The new row goes to the end, then
    // the old one at index 2 is erased; the iterator is taken after push_back, which may have
    // moved the elements.
    player->m_gtitems->push_back(ListRow("f_play_01", true));
    player->m_gtitems->erase(player->m_gtitems->begin() + 2);
    Request("f_play_01");
    ASSERT_TRUE(UntilPlaying());
    PressKey("Button_BGChange");
    // Turning is left out for family events, so the zoom icon appears without the turn icon that
    // other events show beside it.
    EXPECT_EQ(player->actiontype, UICameraControl::ActionType::ZOOM);
    EXPECT_TRUE(camera->IsShown("Image_ZoomIcon"));
    EXPECT_FALSE(camera->IsShown("Image_TurnIcon"));
    PressKey("Button_Exit");
    UntilCalledBack(60);
}

TEST_F(AnimalEventControlTest, WithoutADeviceCameraTheSwitchSaysSoAndKeepsTheCage) {
    Request("e_si_01");
    ASSERT_TRUE(UntilPlaying());
    PressKey("Button_BGChange");
    Step(3);
    EXPECT_TRUE(MsgShown());
    EXPECT_EQ(MsgText(), TP::Get(TID::album_camera_no_permission));
    EXPECT_TRUE(cage->activeSelf());
    EXPECT_FALSE(PictureShown());
    EXPECT_FALSE(player->arwork.bArScene);
    CloseMsg();
    PressKey("Button_Exit");
    UntilCalledBack(60);
    EXPECT_TRUE(called);
}

TEST_F(AnimalEventControlTest, ACaptureSharesTheTextInOrderAndRecordsTheMissions) {
    // The screen capture is replaced by a tiny valid PNG, so the test covers what is shared and
    // recorded and not the drawing.
    SocialConnectUtil::m_capture = [](const std::string& path) {
        const auto bytes = engine::Texture(4, 4).EncodeToPNG();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    };
    // The code comes from the cafe screen's writer, which keeps the expiry the text shows.
    AddTemplate("matchingUI");
    UICafeControl* cafe = Create<UICafeControl>("UICafeControl");
    Request("e_sleep_01", "Face Wash");
    ASSERT_TRUE(UntilPlaying());
    PressKey("Button_Camera");
    // The entry appears some steps after the press, and the wait ends with the first one.
    for (int i = 0; i < 60 && OutboxEntries().empty(); ++i) Step();
    const auto entries = OutboxEntries();
    ASSERT_EQ(entries.size(), 1u);
    const std::string text = ReadText(entries[0] / "text.txt");
    // The decoder gets the whole message, as if a user had pasted all of it, and has to find the
    // code in it. Encoding the result again gives the form the message shows, which the comparison
    // below uses. That proves the code's form and place; its content is proved by reading it back.
    const std::optional<std::string> shared = UICafeControl::decode_qrtext_for_inputfield(text);
    ASSERT_TRUE(shared) << text;
    const std::string code = UICafeControl::encode_qrtext_for_display_work(*shared);
    const std::string expiry = DateTimeUtil::ToLocalShortString(cafe->m_qrcode_limit);
    // Exact equality is possible because the clock is overridden.
    EXPECT_EQ(cafe->m_qrcode_limit, GameTime::now().AddHours(G::QRScanLimitSpan));
    EXPECT_EQ(text, "Mochi ♂ 3 days @ Face Wash\n\n" + TP::Get(TID::share_mycode) + " " +
                        TP::Get(TID::qr_expired, {expiry}) + "\n" + code + "\n\n" + TP::Get(TID::share_dlmsg) + "\n" +
                        StoreUrl::url() + "\n\n" + TP::Get(TID::share_tag));
    // The shared code is the hamster's own: it reads back as Mochi.
    cafe->m_qrtext = shared;
    EXPECT_TRUE(cafe->check_qrcode()) << cafe->m_spouse_err.value_or("");
    EXPECT_EQ(G::spouse_name, std::optional<std::string>("Mochi"));
    EXPECT_NE(TP::Get(TID::qr_expired, {expiry}).find(expiry), std::string::npos);
    // The store's address is part of the text, so the separate link stays empty.
    EXPECT_EQ(ReadText(entries[0] / "link.txt"), "");
    EXPECT_TRUE(UIAlbumControl::m_need_ad);
    // The missions come in over later steps, so the test waits until three are there.
    for (int i = 0; i < 60 && G::mission().m_itemlist.size() < 3; ++i) Step();
    std::vector<GAD::ITID> got;
    for (const Mission::Item& item : G::mission().m_itemlist) got.push_back(item.mission_item);
    const std::vector<GAD::ITID> want = {GAD::ITID::item_mission_capture_ar_d, GAD::ITID::item_mission_ar,
                                         GAD::ITID::item_mission_syashin};
    // The vectors are compared whole, so a mission that is missing, added or out of order fails
    // here.
    EXPECT_EQ(got, want);
    UntilCalledBack(200);
    EXPECT_TRUE(called);
}

TEST_F(AnimalEventControlTest, ASpinEventTurnsTheWheelWithTheHamsterUntilItEnds) {
    Request("e_spin_01");
    ASSERT_TRUE(UntilPlaying());
    objctr->SetLocalEulerAngles({0.0f, 0.0f, 75.0f});
    Step();
    // An absolute dot product of 1 means that the axle has exactly the turn of object_Ctrl.
    EXPECT_NEAR(std::fabs(glm::dot(axle->localRotation(), objctr->localRotation())), 1.0f, 1e-6f);
    UntilCalledBack(200);
    ASSERT_TRUE(called);
    // The event's end hid the hamster. It is shown again so that a wheel standing still means the
    // hook is gone and not merely that its hamster is inactive. The axle keeps its last 75 degrees
    // and ignores the new 10.
    parent->SetActive(true);
    objctr->SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
    Step();
    EXPECT_NEAR(axle->localEulerAngles().z, 75.0f, 1e-3f) << "the hook is gone";
}

TEST_F(AnimalEventControlTest, OtherEventsLeaveTheWheelAlone) {
    Request("e_sleep_01");
    ASSERT_TRUE(UntilPlaying());
    // The same turn that moves the axle in a spin event must leave it at 0 here.
    objctr->SetLocalEulerAngles({0.0f, 0.0f, 75.0f});
    Step();
    EXPECT_NEAR(axle->localEulerAngles().z, 0.0f, 1e-3f);
    UntilCalledBack(200);
}

TEST_F(AnimalEventControlTest, PictureOfTheHamsterOverTheDeviceCamera) {
    // A stand-in hamster: an orange sphere with a darker head, in the event camera's view.
    auto body = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
    body->SetColor("_Color", {0.95f, 0.6f, 0.25f, 1.0f});
    auto* r = parent->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Primitives::Sphere(0.5f, 24, 16);
    r->SetSharedMaterial(body);
    // Item 5 is e_si_01. The hamster stands at the origin and the camera four units in front of
    // it, 0.3 higher and looking straight ahead. Its centre line passes 0.3 above the sphere's
    // centre, inside the radius of 0.5, so the middle of the screen shows the hamster.
    player->m_pitems[5].pos = {0.0f, 0.0f, 0.0f};
    player->m_pitems[5].cpos = {0.0f, 0.3f, -4.0f};
    player->m_pitems[5].crot = {0.0f, 0.0f, 0.0f};
    engine::DeviceCameras::AddStandIn(Pattern(160, 90));
    Request("e_si_01", "Face Wash");
    ASSERT_TRUE(UntilPlaying());
    PressKey("Button_BGChange");
    Step(8);
    ASSERT_TRUE(PictureShown());
    auto& renderer = engine::ScreenRenderer::Get();
    const auto screen = renderer.ReadScreen();
    ASSERT_TRUE(screen);
    const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/pictures/photos";
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(renderer.SaveScreenshot(dir + "/album_camera.png", error)) << error;
    // The body's red of 0.95 is about 242 of 255, well over 200, while the camera's green picture
    // has a red of 20. The pixel near the edge is checked the other way round, with green over 150
    // and red under 80.
    const engine::Color32 centre = screen->GetPixel32(screen->width() / 2, screen->height() / 2);
    EXPECT_GT(centre.r, 200) << "the hamster in the middle";
    const engine::Color32 side = screen->GetPixel32(20, screen->height() / 2);
    EXPECT_GT(side.g, 150) << "the camera's picture around it";
    EXPECT_LT(side.r, 80);
    PressKey("Button_Exit");
    UntilCalledBack(60);
}
