// The pet hotel: the keep and return roads, the leave-time rule and the input dialog's forms.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "debug/DebugSave.h"
#include "engine/Clipboard.h"
#include "engine/Screen.h"
#include "family/DebugPetHotel.h"
#include "family/DebugPetHotel2Control.h"
#include "family/PetHotel2Control.h"
#include "family/PetHotelUtil.h"
#include "model/GameTime.h"
#include "model/LogicManpukuParamControl.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/shop/ShopWorld.h"
#include "util/PasswordVerifier.h"

namespace {

using MODE = DebugPetHotel2Control::MODE;
using STATUS = PetHotel2Control::STATUS;

// Every stay in these tests is written as an offset from this moment, so the charges do not depend
// on when the tests run.
const DateTime kNow(2026, 6, 10, 12, 0, 0, DateTimeKind::Utc);

// The satiety clock that records the requests it gets instead of serving them, so a test sees
// that the new-hamster set-up was asked for and the record stays as the hotel left it.
class RecordingLogic : public LogicManpukuParamControl {
public:
    // A waiting callback marks a request. Its mode is noted and the callback dropped without being
    // called, so the same request is not noted again on the next frame. Frames without a request
    // go to the real clock.
    void Update() override {
        if (m_reqcb) {
            requests.push_back(m_req);
            m_reqcb = nullptr;
            return;
        }
        LogicManpukuParamControl::Update();
    }
    std::vector<Mode> requests;
};

// The hotel on the app scene with the shop open behind it, the server's hotel value on and a
// fixed clock.
class PetHotel : public ShopWorld {
protected:
    // The statics are set for each test because some tests change them: the iteration count, the
    // drawing switch and the server value. The fixed clock is in place before the components are
    // made.
    void SetUp() override {
        ShopWorld::SetUp();
        // Ten iterations keep each verifier cheap to make. The test at the shipped cost raises the
        // count itself.
        PasswordVerifier::s_iterations = 10;
        DebugPetHotel2Control::s_show = true;
        G::pethotel_enabled = true;
        G::set_play_mode(PlayMode::PLAY);
        DateTime::SetNowOverride(kNow);
        engine::Node* n = engine::Node::Create("PetHotel", root);
        hotel = n->AddComponent<PetHotel2Control>();
        dlg = n->AddComponent<DebugPetHotel2Control>();
        logic = n->AddComponent<RecordingLogic>();
        Step(2);
        // The static V of each class must point to the component made here.
        ASSERT_EQ(PetHotel2Control::V, hotel);
        ASSERT_EQ(DebugPetHotel2Control::V, dlg);
        Open();
    }
    void TearDown() override {
        // The override is process-wide, so it is lifted here and does not reach the tests of other
        // fixtures.
        DateTime::SetNowOverride(std::nullopt);
        ShopWorld::TearDown();
    }

    // KeepPet takes no callback, so it is set on the hotel after the call, while ReturnPet takes
    // it as an argument. Both clear done first, or WaitDone would pass on the end of an earlier
    // run.
    void Keep() {
        done = false;
        hotel->KeepPet();
        hotel->m_reqcb = [this] { done = true; };
    }
    void Return() {
        done = false;
        hotel->ReturnPet([this] { done = true; });
    }
    // Steps until the dialog shows the form, at most 600 frames, and returns whether it does, so a
    // stuck run fails the caller's assertion instead of hanging.
    bool WaitForm(MODE form) {
        for (int i = 0; i < 600 && dlg->m_guiact != form; ++i) Step();
        return dlg->m_guiact == form;
    }
    bool WaitDone() {
        for (int i = 0; i < 600 && !done; ++i) Step();
        return done;
    }
    // Answers the open message window with the text expected, then lets the run end.
    void CloseExpected(TID text) {
        // A failed ASSERT leaves only this helper; the calling test goes on to its next check.
        ASSERT_EQ(WaitMessage(), TP::Get(text));
        CloseMessage();
    }
    // The pages with YES, up to the check-in form.
    void PagesYes(int pages) {
        // The text keys count from 1: three pages ask ph_ci_exp1, ph_ci_exp2 and ph_ci_exp3, in
        // that order.
        for (int p = 1; p <= pages; ++p) {
            ASSERT_EQ(WaitQuestion(), TP::Get("ph_ci_exp" + std::to_string(p))) << p;
            Answer("Button_YES");
            // The answered question stays open for some frames. Without this wait the next round
            // could read the old page again.
            for (int i = 0; i < 20 && OpenQuestion(); ++i) Step();
        }
        ASSERT_TRUE(WaitForm(MODE::checkin));
    }
    // The keep road up to the final warning, with this login.
    void CheckIn(const std::string& id, const std::string& pwd) {
        // One page keeps the road short. The helper ends with the final warning still open, and
        // the test gives the answer.
        SetText(TID::ph_ci_exp_num, "1");
        Keep();
        PagesYes(1);
        dlg->m_pethotel_id = id;
        dlg->m_pethotel_pwd = pwd;
        dlg->m_pethotel_pwd_confirm = pwd;
        ASSERT_TRUE(dlg->Press("\nOK\n"));
        ASSERT_EQ(WaitQuestion(), TP::Get(TID::ph_ci_final));
    }
    // The return road with what the player types and pastes.
    void CheckOut(const std::string& id, const std::string& pwd, const std::string& pasted) {
        // Ends right after OK, so the result message is still to come and the test closes it with
        // CloseExpected.
        Return();
        ASSERT_TRUE(WaitForm(MODE::checkout));
        dlg->m_pethotel_id = id;
        dlg->m_pethotel_pwd = pwd;
        dlg->m_copy_text = pasted;
        ASSERT_TRUE(dlg->Press("\nOK\n"));
    }
    // Whether the satiety clock was asked to set up a new hamster.
    bool NewHamsterRequested() const {
        // The whole list is compared: exactly one init request counts, and a second request of
        // whatever mode makes this false.
        return logic->requests == std::vector<LogicManpukuParamControl::Mode>{LogicManpukuParamControl::Mode::init};
    }
    // Hands the main queue's events to their owners, as the root machine does.
    void RouteMainQueue() {
        // Update brings the next event into CUR. Events of another type, or whose control is no
        // StateManager, are dropped. A missing queue ends the loop at once.
        EventManager* q = mem->m_evmanager();
        while (q && q->existEvent()) {
            q->Update();
            auto ev = std::dynamic_pointer_cast<MainStateEvent>(q->CUR);
            if (auto* owner = ev ? dynamic_cast<StateManager*>(ev->control.get()) : nullptr)
                owner->GetEventManager()->Push(ev);
        }
    }

    PetHotel2Control* hotel = nullptr;
    DebugPetHotel2Control* dlg = nullptr;
    RecordingLogic* logic = nullptr;
    bool done = false;
};

// ---- The leave-time rule.

TEST_F(PetHotel, TheStayIsChargedByWholeDaysUpToAWeek) {
    struct Row {
        const char* stay;
        TimeSpan length;
        bool accepted;
        int charge;
    };
    // Whole days cost 500 each, but exactly 24 h is still free: 24 h 1 min is one day, 500, and 48
    // h is two, 1000. The full week costs 3000 like six days, not 3500. One minute more is refused
    // and charges nothing, and a negative stay is accepted free.
    const Row rows[] = {
        {"24 h", TimeSpan::FromHours(24), true, 0},
        {"24 h 1 min", TimeSpan::FromMinutes(24 * 60 + 1), true, 500},
        {"48 h", TimeSpan::FromHours(48), true, 1000},
        {"6 days", TimeSpan::FromDays(6), true, 3000},
        {"168 h", TimeSpan::FromHours(168), true, 3000},
        {"168 h 1 min", TimeSpan::FromMinutes(168 * 60 + 1), false, 0},
        {"check-in later than now", TimeSpan::FromHours(-30), true, 0},
    };
    for (const Row& r : rows) {
        // A negative length puts the check-in after now: -30 h gives a date 30 hours ahead.
        SettingsSaves::set_PETHOTEL_DATE(kNow - r.length);
        // 5000 covers the highest charge, 3000, so the floors play no part in these rows.
        G::pp()->set_coin(5000);
        G::pp()->set_closeness(5000);
        // These start values differ from the ones expected below, so a reset that is left out
        // shows up.
        G::pp()->set_hunger(0.5f);
        G::pp()->set_toiletnum(4);
        G::pp()->set_enddays(3);
        G::pp()->set_endts(kNow);
        SettingsSaves::set_TOILETSINPOS(std::vector<int>{1, 2});
        SettingsSaves::set_REWARDADTS(kNow);
        // Counted after the set-up, so only a save made by calc_ai itself would change it.
        const int saves = PlayerPrefsUtil::saveCount();
        // The result only tells whether the stay is accepted. The care values below are reset for
        // the refused row too.
        EXPECT_EQ(PetHotel2Control::calc_ai(), r.accepted) << r.stay;
        EXPECT_EQ(G::pp()->coin(), 5000 - r.charge) << r.stay;
        // Closeness falls by the same amount as the coins.
        EXPECT_EQ(G::pp()->closeness(), 5000 - r.charge) << r.stay;
        // The care values of a hamster back from the hotel, in every row.
        EXPECT_EQ(G::pp()->hunger(), 5.0f) << r.stay;
        EXPECT_EQ(G::pp()->thirsty(), 5.0f) << r.stay;
        EXPECT_EQ(G::pp()->food(), GAD::ITID::item_pellet);
        // The food is dated three hours back and the water six, both counted from the fixed now.
        EXPECT_EQ(G::pp()->foodts(), kNow - TimeSpan::FromHours(3));
        EXPECT_EQ(G::pp()->water(), GAD::ITID::item_normal_water);
        EXPECT_EQ(G::pp()->waterts(), kNow - TimeSpan::FromHours(6));
        EXPECT_EQ(SettingsSaves::CALCMANPUKUTS(), kNow);
        EXPECT_EQ(G::pp()->latest_stamp(), kNow);
        EXPECT_EQ(G::pp()->toiletnum(), 0);
        EXPECT_EQ(G::pp()->endts(), DateTime::MinValue());
        EXPECT_EQ(G::pp()->enddays(), -1);
        EXPECT_FALSE(SettingsSaves::TOILETSINPOS().has_value());
        EXPECT_EQ(SettingsSaves::REWARDADTS(), DateTime::MinValue());
        EXPECT_EQ(SettingsSaves::LATESTTIMESTAMP(), kNow);
        EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves) << "the rule saves nothing";
    }
}

TEST_F(PetHotel, TheChargeStopsAtTheFloors) {
    // 30 hours hold one whole day, so 500 is due. 300 coins would end at -200 and stop at 0;
    // closeness -5800 would end at -6300 and stop at -5999.
    SettingsSaves::set_PETHOTEL_DATE(kNow - TimeSpan::FromHours(30));
    G::pp()->set_coin(300);
    G::pp()->set_closeness(-5800);
    EXPECT_TRUE(PetHotel2Control::calc_ai());
    EXPECT_EQ(G::pp()->coin(), 0);
    EXPECT_EQ(G::pp()->closeness(), -5999);
}

// ---- The keep road.

TEST_F(PetHotel, WithTheServerValueOffTheHotelSaysSoAndEnds) {
    // Both roads check the server value first and give the same message. The status stays none, so
    // the caller cannot tell this end from a No to a page.
    G::pethotel_enabled = false;
    Keep();
    CloseExpected(TID::ph_notaccess);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(hotel->m_status, STATUS::none);
    Return();
    CloseExpected(TID::ph_notaccess);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(hotel->m_status, STATUS::none);
}

TEST_F(PetHotel, ThePageCountTextSetsThePages) {
    struct Case {
        const char* count;
        int pages;
    };
    // A count of 0 still shows one page, so the player meets at least one question before the
    // form.
    for (const Case c : {Case{"0", 1}, Case{"1", 1}, Case{"3", 3}}) {
        SetText(TID::ph_ci_exp_num, c.count);
        Keep();
        PagesYes(c.pages);
        // Cancel ends the run, so the same hotel can take the next case.
        dlg->Press("\nCancel\n");
        ASSERT_TRUE(WaitDone()) << c.count;
        EXPECT_EQ(hotel->m_status, STATUS::keep_cancel) << c.count;
    }
}

TEST_F(PetHotel, APageCountThatIsNoWholeNumberRaisesItsCode) {
    std::vector<std::string> errors;
    const int sub = engine().log().Subscribe([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Exception) errors.push_back(m);
    });
    // The count must be plain digits that fit an int: a sign, a decimal point, a letter or a
    // leading space is refused, and 99999999999 is beyond the 32-bit range.
    for (const char* count : {"-1", "2.5", "x", "", " 3", "+2", "99999999999"}) {
        errors.clear();
        SetText(TID::ph_ci_exp_num, count);
        // Each count gets its own hotel, so nothing of a failed run carries over into the next
        // one.
        PetHotel2Control* fresh = engine::Node::Create("Hotel2", root)->AddComponent<PetHotel2Control>();
        Step(2);
        fresh->KeepPet();
        Step(3);
        // Exactly one exception over the three frames: the code is raised once and not again on
        // each frame.
        EXPECT_EQ(errors, std::vector<std::string>{PetHotel2Control::ERR_EXP_NUM}) << "'" << count << "'";
        EXPECT_FALSE(OpenQuestion()) << count;
        // The node goes at once, before the next round makes another hotel.
        engine::Node::DestroyImmediate(fresh->node());
    }
    // The handler holds a reference to the local errors list, so it must be gone before the test
    // returns.
    engine().log().Unsubscribe(sub);
}

TEST_F(PetHotel, AnyAnswerButYesToAPageEndsWithNothing) {
    // Two pages are set, so a No to the first also shows that the second is not asked.
    SetText(TID::ph_ci_exp_num, "2");
    Keep();
    ASSERT_TRUE(WaitQuestion());
    Answer("Button_NO");
    ASSERT_TRUE(WaitDone());
    // A No to a page leaves none, while Cancel in the form gives keep_cancel.
    EXPECT_EQ(hotel->m_status, STATUS::none);
    // MinValue stands for no stay recorded.
    EXPECT_EQ(SettingsSaves::PETHOTEL_DATE(), DateTime::MinValue());
}

TEST_F(PetHotel, CancelInTheCheckInFormRecordsNothing) {
    SetText(TID::ph_ci_exp_num, "1");
    Keep();
    PagesYes(1);
    dlg->m_pethotel_id = "HAMCANCEL";
    dlg->m_pethotel_pwd = "abc";
    ASSERT_TRUE(dlg->Press("\nCancel\n"));
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(hotel->m_status, STATUS::keep_cancel);
    // The record is written only after OK, so neither date, id nor verifier exists here.
    EXPECT_EQ(SettingsSaves::PETHOTEL_DATE(), DateTime::MinValue());
    EXPECT_FALSE(SettingsSaves::PETHOTEL_ID().has_value());
    EXPECT_FALSE(SettingsSaves::PETHOTEL_PWD().has_value());
    // The typed password is wiped from both the hotel and the dialog, even on Cancel.
    EXPECT_TRUE(hotel->m_login_pwd.empty());
    EXPECT_TRUE(dlg->m_pethotel_pwd.empty());
    EXPECT_EQ(hotel->m_login_id, "HAMCANCEL") << "the id prefills the next form";
}

TEST_F(PetHotel, NoToTheFinalWarningLeavesTheStayRecordedAndSaved) {
    // The stay is written before the final warning opens, so the answer No comes too late to undo
    // it.
    CheckIn("HAMKEEP1", "pw12");
    EXPECT_EQ(SettingsSaves::PETHOTEL_DATE(), kNow);
    EXPECT_EQ(SettingsSaves::PETHOTEL_ID(), "HAMKEEP1");
    const std::string verifier = SettingsSaves::PETHOTEL_PWD().value_or("");
    EXPECT_TRUE(PasswordVerifier::Check("pw12", verifier)) << verifier;
    // The stored verifier must not contain the password in clear.
    EXPECT_EQ(verifier.find("pw12"), std::string::npos);
    // The dialog text is made (which saves) before the warning.
    EXPECT_EQ(dlg->m_copy_text.rfind("変更しないでください。\nDATA=@@@\n", 0), 0u);
    const auto saved = PlayerPrefsUtil::LoadPersistent();
    ASSERT_TRUE(saved.has_value());
    Answer("Button_NO");
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(hotel->m_status, STATUS::none);
    EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
    // No teardown is signalled: the stage plays on after No.
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    // The saved table holds the stay.
    PlayerPrefsUtil::ResetTable();
    // The reset emptied the table in memory, so the values checked next can only come from the
    // save.
    PlayerPrefsUtil::Load();
    EXPECT_EQ(SettingsSaves::PETHOTEL_ID(), "HAMKEEP1");
    EXPECT_EQ(SettingsSaves::PETHOTEL_PWD(), verifier);
}

TEST_F(PetHotel, YesCopiesTheTextClosesTheShopAndTearsTheStageDown) {
    // Emptied first, so the text found later was put there by the OK press.
    engine::Clipboard::Clear();
    CheckIn("HAMKEEP2", "pw34");
    // Text and verifier are noted before the answer, to show that Yes makes neither of them anew.
    const std::string text = dlg->m_copy_text;
    const std::string verifier = SettingsSaves::PETHOTEL_PWD().value_or("");
    Answer("Button_YES");
    ASSERT_TRUE(WaitForm(MODE::checkin2));
    // After Yes the play mode has already left PLAY while the copy form is open.
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
    // Element 0 is the label and element 1 the text area. The addresses are compared: the area
    // works on the dialog's own string, not on a copy.
    EXPECT_EQ(dlg->Elements()[1].field, &dlg->m_copy_text);
    ASSERT_TRUE(dlg->Press("\nOK\n"));
    EXPECT_EQ(engine::Clipboard::GetText(), text);
    EXPECT_FALSE(dlg->Press("\nOK\n")) << "presses after the answer are ignored";
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(hotel->m_status, STATUS::ok);
    EXPECT_EQ(G::sig_destroy, DestroyMode::destroy_allobjs);
    EXPECT_EQ(SettingsSaves::PETHOTEL_PWD(), verifier) << "made once per check-in";
    // The exit button reached the shop: it fades out, hides and calls the flow back.
    RouteMainQueue();
    // The shop moves on only once its event is handed over, since no root machine runs in this
    // test.
    StepUntil("S_WAIT_KICK");
    EXPECT_EQ(reports, 1);
}

TEST_F(PetHotel, AtTheShippedCostTheVerifierIsMadeWhileTheFramesGoOn) {
    // At this cost the derivation goes to a worker thread, which the next line makes sure of. With
    // the fixture's 10 iterations the waiting state would hardly be seen.
    PasswordVerifier::s_iterations = 200000;
    ASSERT_TRUE(PasswordVerifier::OnWorker(*PasswordVerifier::s_iterations));
    SetText(TID::ph_ci_exp_num, "1");
    Keep();
    PagesYes(1);
    dlg->m_pethotel_pwd = "slow1";
    ASSERT_TRUE(dlg->Press("\nOK\n"));
    Step(3);
    // After three frames the hotel is still in its recording state, waiting for the worker.
    EXPECT_STREQ(hotel->m_curfunc.name, "S_RECORD") << "the frames went on while it was derived";
    // Bounded by the clock of the machine, not asserted on: the worker's end is waited for.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!OpenQuestion() && std::chrono::steady_clock::now() < until) {
        Step();
        // Gives the worker a chance to run between frames.
        std::this_thread::yield();
    }
    // The warning opens only when the verifier is ready, so it can be checked right after.
    ASSERT_EQ(OpenQuestion(), TP::Get(TID::ph_ci_final));
    EXPECT_TRUE(PasswordVerifier::Check("slow1", SettingsSaves::PETHOTEL_PWD().value_or("")));
    Answer("Button_NO");
    ASSERT_TRUE(WaitDone());
}

// ---- The return road.

TEST_F(PetHotel, CancelInTheCheckOutFormEndsTheReturn) {
    // No stay is recorded here: the check-out form opens all the same.
    Return();
    ASSERT_TRUE(WaitForm(MODE::checkout));
    ASSERT_TRUE(dlg->Press("\nCancel\n"));
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(hotel->m_status, STATUS::return_cancel);
}

TEST_F(PetHotel, TextsThatDoNotReadOrNotThisLoginAreDataErrors) {
    // 4321 goes into the text and the live record is then set to 77. A text applied by mistake
    // would show as 4321, since a stay of two hours costs nothing.
    G::pp()->set_coin(4321);
    SettingsSaves::set_PETHOTEL_ID("HAMGOOD");
    SettingsSaves::set_PETHOTEL_PWD(PasswordVerifier::Make("right1"));
    SettingsSaves::set_PETHOTEL_DATE(kNow - TimeSpan::FromHours(2));
    // The text is made from the record as it stands now, with the login and date set above, so
    // later changes to the coins do not reach it.
    const std::string text = PetHotel2Control::_get_cripttext();
    G::pp()->set_coin(77);
    struct Case {
        const char* what;
        std::string id, pwd, pasted;
    };
    // The first two pastes cannot be read. The last two use a good text and differ only in the
    // login, and all four must end alike.
    const Case cases[] = {
        {"empty paste", "HAMGOOD", "right1", ""},
        {"not a text", "HAMGOOD", "right1", "hello"},
        {"another id", "HAMBAD", "right1", text},
        {"another password", "HAMGOOD", "wrong1", text},
    };
    for (const Case& c : cases) {
        CheckOut(c.id, c.pwd, c.pasted);
        CloseExpected(TID::ph_data_error);
        ASSERT_TRUE(WaitDone()) << c.what;
        EXPECT_EQ(hotel->m_status, STATUS::return_error) << c.what;
        EXPECT_EQ(G::pp()->coin(), 77) << c.what << ": nothing applied";
        // A failed return leaves the player without a hamster to bring back, so a new one is asked
        // for.
        EXPECT_TRUE(NewHamsterRequested()) << c.what;
        EXPECT_EQ(G::sig_destroy, DestroyMode::none) << c.what;
        EXPECT_TRUE(hotel->m_login_pwd.empty()) << c.what;
        // NewHamsterRequested compares the whole list, so a request left from the last case would
        // make the next one fail.
        logic->requests.clear();
        Step(5);
    }
}

TEST_F(PetHotel, AGoodTextBringsTheHamsterBackCharged) {
    G::pp()->set_coin(2000);
    G::pp()->set_closeness(100);
    SettingsSaves::set_PETHOTEL_ID("HAMBACK");
    SettingsSaves::set_PETHOTEL_PWD(PasswordVerifier::Make("back42"));
    // 50 hours hold two whole days, a charge of 1000: coins go from 2000 to 1000 and closeness
    // from 100 to -900.
    SettingsSaves::set_PETHOTEL_DATE(kNow - TimeSpan::FromHours(50));
    const std::string text = PetHotel2Control::_get_cripttext();
    // The live record now has 5 coins. The 1000 expected below shows that the text's 2000 replaced
    // them before the charge.
    G::pp()->set_coin(5);
    CheckOut("HAMBACK", "back42", text);
    CloseExpected(TID::ph_co_returned);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(hotel->m_status, STATUS::ok);
    EXPECT_EQ(G::pp()->coin(), 1000);
    EXPECT_EQ(G::pp()->closeness(), -900);
    // A good return tears the stage down as a finished check-in does.
    EXPECT_EQ(G::sig_destroy, DestroyMode::destroy_allobjs);
    EXPECT_FALSE(NewHamsterRequested());
}

TEST_F(PetHotel, AnExpiredStayIsRefusedAndNothingCharged) {
    G::pp()->set_coin(2000);
    SettingsSaves::set_PETHOTEL_ID("HAMOLD");
    SettingsSaves::set_PETHOTEL_PWD(PasswordVerifier::Make("old1"));
    // One minute over the week, the shortest stay in whole minutes that calc_ai refuses.
    SettingsSaves::set_PETHOTEL_DATE(kNow - TimeSpan::FromMinutes(168 * 60 + 1));
    const std::string text = PetHotel2Control::_get_cripttext();
    CheckOut("HAMOLD", "old1", text);
    CloseExpected(TID::ph_co_expired);
    ASSERT_TRUE(WaitDone());
    // The status is the same as for a data error; only the message tells the player that the stay
    // ran out.
    EXPECT_EQ(hotel->m_status, STATUS::return_error);
    // The text and the live record both hold 2000, so this shows that nothing was charged, not
    // whether the text was applied.
    EXPECT_EQ(G::pp()->coin(), 2000);
    EXPECT_TRUE(NewHamsterRequested());
}

TEST_F(PetHotel, AnotherRequestModeIsAnError) {
    done = false;
    // The mode is set by hand in place of KeepPet or ReturnPet. An unknown mode must still call
    // back, or the caller would wait for good.
    hotel->m_mode = static_cast<PetHotel2Control::ReqMode>(7);
    hotel->m_reqcb = [this] { done = true; };
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(hotel->m_status, STATUS::reqmode_error);
}

TEST_F(PetHotel, ACheckInOnOneWorldIsCheckedOutOnAFreshOne) {
    // World A: golden Mochi with 700 coins, checked in two days ago.
    DateTime::SetNowOverride(kNow - TimeSpan::FromDays(2));
    G::set_hamster_type(HAMSTERTYPE::GOLDEN);
    G::pp()->set_name("Mochi");
    G::pp()->set_coin(700);
    // The clock stands two days back, so this check-in date is the one the charge is counted from
    // later.
    CheckIn("HAMWORLDA", "mochi7");
    const std::string text = dlg->m_copy_text;
    // The text already exists at the final warning. No leaves the stage standing, so the same test
    // can go on as world B.
    Answer("Button_NO");
    ASSERT_TRUE(WaitDone());

    // World B: nothing of world A is left, neither table nor save.
    DateTime::SetNowOverride(kNow);
    // The table, the save file and the prefs all go before Load, or it could bring world A back.
    PlayerPrefsUtil::ResetTable();
    std::filesystem::remove(PlayerPrefsUtil::PERSISTENT_FILE());
    engine().prefs().DeleteAll();
    PlayerPrefsUtil::Load();
    // Values unlike those of world A, so each one expected below has to come from the text.
    G::pp()->set_name("Other");
    G::pp()->set_coin(50);
    // Guards the test itself: with the id left over, the check at the end would prove nothing.
    ASSERT_NE(SettingsSaves::PETHOTEL_ID(), "HAMWORLDA");
    std::vector<std::string> errors;
    const int sub = engine().log().Subscribe([&](const std::string& m, const std::string&, engine::LogType t) {
        // Only Error entries count. They are reported as failures before the message is looked at,
        // so a failed return shows its cause.
        if (t == engine::LogType::Error) errors.push_back(m);
    });
    CheckOut("HAMWORLDA", "mochi7", text);
    for (int i = 0; i < 5; ++i) Step();
    for (auto& e : errors) ADD_FAILURE() << e;
    engine().log().Unsubscribe(sub);
    CloseExpected(TID::ph_co_returned);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(hotel->m_status, STATUS::ok);
    EXPECT_EQ(G::pp()->name(), "Mochi");
    EXPECT_EQ(G::pp()->ham_type(), HAMSTERTYPE::GOLDEN);
    EXPECT_EQ(G::pp()->coin(), 0) << "700 less 1,000";
    // The login and the check-in date travel inside the text as well, and world B takes them over.
    EXPECT_EQ(SettingsSaves::PETHOTEL_ID(), "HAMWORLDA");
    EXPECT_EQ(SettingsSaves::PETHOTEL_DATE(), kNow - TimeSpan::FromDays(2));
}

// ---- The forms.

TEST_F(PetHotel, TheFormsShowTheirLabelsAndGapsInOrder) {
    using K = DebugPetHotel2Control::Kind;
    // Writes each element as a letter and its text: G20 is a gap of 20, A an editable area, R one
    // that is read-only. One comparison then covers kind, text and order.
    auto labels = [&] {
        std::vector<std::string> out;
        for (const auto& e : dlg->Elements()) {
            switch (e.kind) {
                case K::Label: out.push_back("L" + e.text); break;
                case K::Button: out.push_back("B" + e.text); break;
                case K::TextField: out.push_back("T"); break;
                case K::PasswordField: out.push_back("P"); break;
                case K::TextArea: out.push_back(e.editable ? "A" : "R"); break;
                case K::Gap: out.push_back("G" + std::to_string(static_cast<int>(e.gap))); break;
            }
        }
        return out;
    };
    SetText(TID::ph_ci_exp_num, "1");
    Keep();
    PagesYes(1);
    EXPECT_EQ(labels(), (std::vector<std::string>{"L\nPET HOTEL ID", "T", "L\nPET HOTE PWD", "P",
                                                   "L\nPET HOTE PWD/ CONFIRM", "P", "G20", "B\nOK\n",
                                                   "B\nCancel\n"}));
    // Ends the keep run, so the return road can start on the same hotel.
    dlg->Press("\nCancel\n");
    ASSERT_TRUE(WaitDone());

    Return();
    ASSERT_TRUE(WaitForm(MODE::checkout));
    // The leading day button shows the current count, 0 in a fresh dialog.
    EXPECT_EQ(labels(), (std::vector<std::string>{"LADD DAYS", "B\n0\n", "L\nPET HOTEL ID", "T", "L\nPET HOTE PWD",
                                                   "P", "G20", "B\nPASTE\n", "B\nOK\n", "B\nCancel\n", "G20",
                                                   "L\nPASTE DATA\n", "A"}));
    // The scroll view takes the full width and leaves 50 of the height free.
    EXPECT_EQ(DebugPetHotel2Control::ScrollViewSize(),
              engine::Vec2(engine::Screen::width(), engine::Screen::height() - 50.0f));
    dlg->Press("\nCancel\n");
    ASSERT_TRUE(WaitDone());
}

TEST_F(PetHotel, TheDayButtonStepsThroughTenDaysAndSetsTheDebugSpan) {
    Return();
    ASSERT_TRUE(WaitForm(MODE::checkout));
    std::vector<int> seen;
    // Eleven presses pass the wrap: the ninth gives 9, the tenth goes back to 0 and the last gives
    // 1. The label is the current count, so it is built anew for each press.
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(dlg->Press("\n" + std::to_string(dlg->m_days) + "\n"));
        seen.push_back(dlg->m_days);
        // The span follows each press at once, without a frame between, and falls back to zero
        // days at the wrap.
        EXPECT_EQ(GameTime::debugspan(), TimeSpan::FromDays(dlg->m_days));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    // The count is 1 here, so no button carries the label 5.
    EXPECT_FALSE(dlg->Press("\n5\n")) << "only the day button's own label";
    dlg->Press("\nCancel\n");
    ASSERT_TRUE(WaitDone());
}

TEST_F(PetHotel, PasteTakesTheClipboardAndTheAreaStartsWithThisRunsCheckIn) {
    CheckIn("HAMPASTE", "pw56");
    const std::string text = dlg->m_copy_text;
    Answer("Button_NO");
    ASSERT_TRUE(WaitDone());
    Return();
    ASSERT_TRUE(WaitForm(MODE::checkout));
    // The text made at check-in is still in the dialog and fills the area before anything is
    // pasted.
    EXPECT_EQ(dlg->m_copy_text, text);
    EXPECT_EQ(dlg->m_pethotel_id, "HAMPASTE") << "the id prefills";
    // Only the id is kept; the password has to be typed again.
    EXPECT_TRUE(dlg->m_pethotel_pwd.empty());
    engine::Clipboard::SetText("pasted text");
    ASSERT_TRUE(dlg->Press("\nPASTE\n"));
    // The paste replaces the whole text and is not added to it.
    EXPECT_EQ(dlg->m_copy_text, "pasted text");
    dlg->Press("\nCancel\n");
    // No frame runs between the two presses, so the first answer alone must block the second.
    EXPECT_FALSE(dlg->Press("\nOK\n"));
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(hotel->m_status, STATUS::return_cancel) << "the press after the answer did not count";
}

TEST_F(PetHotel, NothingIsDrawnWithTheSwitchOffOrInTheDebugMenu) {
    Return();
    ASSERT_TRUE(WaitForm(MODE::checkout));
    EXPECT_TRUE(dlg->Drawn());
    // The form stays open, so only the switch can change the result here.
    DebugPetHotel2Control::s_show = false;
    EXPECT_FALSE(dlg->Drawn());
    DebugPetHotel2Control::s_show = true;
    dlg->Press("\nCancel\n");
    ASSERT_TRUE(WaitDone());
    // The switch is on again, so this false comes from the closed form alone.
    EXPECT_FALSE(dlg->Drawn()) << "no form open";
}

}  // namespace
