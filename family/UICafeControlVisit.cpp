// The cafe visit (CAFE_MODE): the guided entry, the checks, the fee, the partner, the meeting
// with its draws, the birth record, the advertisements of each meeting's end and the way home.
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "data/HAMSTERTYPE_DATA.h"
#include "data/SettingIni.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "family/AnimalCafeControl.h"
#include "family/UIBirthControl.h"
#include "family/UICafeControl.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "framework/MainEventMachine.h"
#include "framework/SoundManager.h"
#include "framework/UILoading.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "screens/UIFriendlistControl.h"
#include "services/AdMobInterstitialControl.h"
#include "services/FirebaseAnalytics.h"
#include "session/TipsControl.h"
#include "stage/NetAppUtil.h"
#include "stage/RemoteSkinSaveControl.h"
#include "tutorial/TutoAdvControl.h"
#include "util/HierarchyUtility.h"
#include "util/RandomUtil.h"
#include "util/UGuiUtil.h"

namespace {

// These are node names looked up at run time, so their spelling has to match the nodes exactly,
// Button_Cacdel included. kMatching is also compared with the name of the pressed button.
constexpr const char* kUseWindow = "Image_CafeUseWindow";
constexpr const char* kFrame = "Image_MatchingBG";
constexpr const char* kTop = "Image_MatchingTop";
constexpr const char* kBottom = "Image_MatchingBottom";
constexpr const char* kFriendly = "Image_NormalMatchingTextWindow";
constexpr const char* kCool = "Image_BadMatchingTextWindow";
constexpr const char* kTransBG = "Image_TransBG";
constexpr const char* kCancel = "Button_Cacdel";
constexpr const char* kMatching = "Button_Matching";
constexpr const char* kFinish = "Button_Finish";

// The warning window's line in its template's size and colour.
constexpr int kTemplateFont = 0;

double GameNow() { return engine::Engine::Current().time(); }

// Gives null when no such screen is registered or it has another type, so callers test the result.
UIFriendlistControl* FriendListScreen() {
    return dynamic_cast<UIFriendlistControl*>(MainEventMachine::GetStateManager(UIFriendlistControl::ClassName));
}

UIBirthControl* BirthScreen() {
    return dynamic_cast<UIBirthControl*>(MainEventMachine::GetStateManager(UIBirthControl::ClassName));
}

// Dereferences G::pp() directly, so a player has to exist before any state that calls this runs.
PP& Player() { return *G::pp(); }

}  // namespace

// ==== Algorithms ====

FriendList::Item UICafeControl::ChooseOfficial(const std::vector<FriendList::Item>& officials, Sex playerSex) {
    // Any sex other than FEMALE looks for a FEMALE partner.
    const Sex target = playerSex == Sex::FEMALE ? Sex::MALE : Sex::FEMALE;
    FriendList::Item chosen;
    bool found = false;
    for (const auto& o : officials)
        if (o.sex == target) {
            chosen = o;
            found = true;
            break;
        }
    // With no official of the wanted sex the result is an item marked Sex::none. An empty list
    // also ends here, so the count used for the draw and the modulo below is at least 1.
    if (!found) return FriendList::Item{.sex = Sex::none};
    const int count = static_cast<int>(officials.size());
    const int r = RandomUtil::GetInt(count);
    // Starts at a random place and walks round the list once. For the sexes M, F, M, F with F
    // wanted and r = 2, index 2 is passed over and index 3 is returned; the modulo carries the
    // walk past the end back to index 0.
    for (int i = 0; i < count; ++i) {
        const auto& o = officials[static_cast<size_t>((r + i) % count)];
        if (o.sex == target) return o;
    }
    return chosen;
}

// The limits are tested in rising order, so each band starts where the last one ended: 0 to 2 is
// VERYGOOD, 3 to 27 GOOD, 28 to 52 BAD and anything from 53 VERYBAD. Reordering the tests would
// swallow the narrower bands.
UICafeControl::COMP UICafeControl::CompOf(int r) {
    if (r < 3) return COMP::VERYGOOD;
    if (r < 28) return COMP::GOOD;
    if (r < 53) return COMP::BAD;
    return COMP::VERYBAD;
}

// A birth needs r below the limit of its match: for GOOD, 49 gives a baby and 50 does not, while
// VERYGOOD accepts every draw under 100. A value outside the four cases throws instead of counting
// as no birth.
bool UICafeControl::BornOf(COMP comp, int r) {
    switch (comp) {
        case COMP::VERYGOOD:
            return r < 100;
        case COMP::GOOD:
            return r < 50;
        case COMP::BAD:
            return r < 5;
        case COMP::VERYBAD:
            return r < 1;
        default:
            throw std::system_error(std::make_error_code(std::errc::invalid_argument), ERR_COMP);
    }
}

// Builds the coat's name from the type's table entry: an entry "abc" gives "hd_abc" for a hamster
// player and "hd_abc1_diffuse" for any other. An empty result tells LoadSkinRoutine to keep the
// name already in G::spouse_skin.
std::optional<std::string> UICafeControl::SpouseSkinName(HAMSTERTYPE type, bool hamsterPlayer) {
    if (type == HAMSTERTYPE::NONE) return std::nullopt;
    const auto i = static_cast<size_t>(type);
    // A negative type turns into a very large size_t, so this one comparison catches both ends of
    // the range.
    if (i >= HAMSTERTYPE_DATA::FILENAMES.size()) return std::nullopt;
    std::string name = "hd_" + HAMSTERTYPE_DATA::FILENAMES[i];
    if (!hamsterPlayer) name += "1_diffuse";
    return name;
}

void UICafeControl::pay_coin() {
    PP& pp = Player();
    // Coins never drop below zero: 30 coins against a reserve of 50 leave 0.
    pp.set_coin(std::max(0, pp.coin() - m_pay_reserve));
    // Clearing the reserve makes a second call take nothing, and S_SHOW_LIST reads zero as already
    // paid.
    m_pay_reserve = 0;
}

void UICafeControl::record_birth() {
    // With the status true, neither tutorial branch of S_CHECK_TUTO can be taken on later visits.
    G::set_tutoadv_cafe_status(true);
    PP& pp = Player();
    pp.set_cur_koham_date(GameTime::now());
    pp.set_cur_koham_childdate(DateTime::MinValue());
    pp.set_cur_koham_form(KohamForm::baby);
    pp.set_cur_koham_name("unknown");
    pp.set_cur_koham_adultceremony_postphone(false);
    pp.set_cur_koham_spous(G::Make_spouse_record_info());
    const std::string partner = G::spouse_name.value_or(std::string());
    // The player goes into the parent field of their own sex and the partner into the other. A
    // partner without a name is stored as an empty string.
    if (pp.sex() == Sex::MALE) {
        pp.set_cur_koham_parent_male(pp.name());
        pp.set_cur_koham_parent_female(partner);
    } else {
        pp.set_cur_koham_parent_male(partner);
        pp.set_cur_koham_parent_female(pp.name());
    }
    // Stops at INT_MAX, since adding one more would overflow a signed int.
    pp.set_num_of_birth(pp.num_of_birth() == INT_MAX ? INT_MAX : pp.num_of_birth() + 1);
    // Saved after the last field is set, so a half-written birth is not what gets stored.
    PlayerPrefsUtil::Save();
}

// ==== Parts of the visit ====

engine::Component* UICafeControl::RoutineHost() {
    // Can be null when neither host exists, so each caller tests it before starting a routine.
    return G::mono ? G::mono.get() : static_cast<engine::Component*>(m_uiCEM());
}

// Meant to be called on every frame of a state: the first call starts the fade, and each call, the
// first included, reports whether it has finished.
bool UICafeControl::FadeOutDone(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    return Fade::IsDoneFadeOut();
}

bool UICafeControl::FadeInDone(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    return Fade::IsDoneFadeIn();
}

void UICafeControl::MatchingFrame(bool on) {
    // Switching off hides only the frame node; the bars, texts and buttons keep their own settings
    // until the next switch on or message.
    if (!on) {
        Show(kFrame, false);
        return;
    }
    const char* sprite = Player().animal_type() == AnimalType::HAMSTER ? "friend_bg" : "friend_djan_bg";
    for (const char* bar : {kTop, kBottom}) {
        if (engine::Node* n = Find(bar)) {
            if (auto* image = n->GetComponent<engine::Image>()) image->sprite = UIUtil::GetSprite(sprite);
            n->SetActive(true);
        }
    }
    // Without this the message of the previous meeting could reappear with the frame.
    CloseTextWindows();
    SetTextIn(kFrame, "Text_MatchingTitle", TP::Get(TID::cf_kouryu));
    SetTextIn(kFrame, "Text_Cancel", TP::Get(TID::g_cancel));
    SetTextIn(kFrame, "Text_Matching", TP::Get(TID::cf_matching));
    SetTextIn(kFrame, "Text_Finish", TP::Get(TID::cf_finish));
    Show(kFrame, true);
}

// Shows one of the two message windows and hides the other, so they are never left on together.
void UICafeControl::TextWindow(bool friendly, const std::string& text) {
    Show(kTop, true);
    Show(kBottom, true);
    SetTextIn(friendly ? kFriendly : kCool, friendly ? "Text_NormalMatchingText" : "Text_BadMatchingText", text);
    Show(friendly ? kFriendly : kCool, true);
    Show(friendly ? kCool : kFriendly, false);
}

void UICafeControl::CloseTextWindows() {
    Show(kFriendly, false);
    Show(kCool, false);
}

void UICafeControl::MeetingButtons(bool cancel, bool matching, bool finish) {
    Show(kCancel, cancel);
    Show(kMatching, matching);
    Show(kFinish, finish);
}

void UICafeControl::KeepBelow(engine::Node* other) {
    // The visit's backing lies under the screen it opens, so that screen takes the touches.
    engine::Node* mine = m_panel.get();
    // Sibling indices can be compared only between children of the same parent.
    if (!mine || !other || mine->parent() != other->parent()) return;
    // With this panel at 5 and the other at 3, this one moves to 3; at 2 it is already below and
    // stays.
    if (mine->GetSiblingIndex() > other->GetSiblingIndex()) mine->SetSiblingIndex(other->GetSiblingIndex());
}

// Undoes what S_SHOW_ROOT3 and the loading panel changed, so both S_SHOWHOME and S_SHOWHOME1 can
// call it from any stage of the visit.
void UICafeControl::BackHome() {
    if (UILoading* l = UILoading::V) l->Show(false);
    show(false);
    Show(kTransBG, false);
    UIUtil::HomeShow(true);
}

void UICafeControl::RequestTutoDialog(TutoAdvMode mode) {
    m_cafedlg_ok = false;
    // The mode is set before the request is handed over, so the dialog finds the part it has to
    // play.
    G::tutoadv_mode = mode;
    if (TutoAdvControl* t = TutoAdvControl::V)
        t->m_reqcb = RaiseFlag(this, &UICafeControl::m_cafedlg_ok);
    else
        m_cafedlg_ok = true;  // no dialog in this program: the road goes on
}

// The caller names the flag to be raised, because the taking down of the meeting is waited for
// separately from its start. The flag is lowered before the request is made.
void UICafeControl::RequestScene(int mtype, bool UICafeControl::*flag) {
    this->*flag = false;
    AnimalCafeControl* scene = AnimalCafeControl::V;
    if (!scene) {
        this->*flag = true;  // no scene to play
        return;
    }
    scene->mtype = static_cast<AnimalCafeControl::MotionType>(mtype);
    scene->m_spouse_tex = m_spouse_tex;
    // Assigned last, after the motion and the coat it goes with.
    scene->m_reqcb = RaiseFlag(this, flag);
}

// Picks the road by the advertisement limit. The three ends of a meeting use the same helpers with
// their own states, as each goes on to a different place.
void UICafeControl::AdCheck(const State& notice, const State& skip) {
    GoNow(G::bAdvertisementLimitExpired() ? notice : skip);
}

void UICafeControl::AdNotice(bool bFirst, const State& next) {
    if (bFirst) {
        m_msgDone = true;
        // Two meetings with a notice alternate with two without: counts 0 and 1 show it, 2 and 3
        // do not, 4 and 5 do again. Interstitial uses the same test and raises the count only
        // afterwards, so notice and advertisement agree.
        if (m_inters_cnt % 4 < 2) {
            m_msgDone = false;
            UIUtil::ShowMsgwin(TP::Get(TID::cf_addnotice), RaiseFlag(this, &UICafeControl::m_msgDone));
        }
        Fade::FadeInSmooth();
    }
    // Both are waited for, whichever finishes last.
    if (!m_msgDone || !Fade::IsDoneFadeIn()) return;  // the notice or the fade is on
    GoNextFrame(next);
}

void UICafeControl::AdSkip(const State& next) {
    G::request_interstation_on_uihome = false;
    GoNextFrame(next);
}

void UICafeControl::Interstitial(bool bFirst, const State& next) {
    if (bFirst) {
        // The volume is kept in a member because the wait can last many frames, and it is restored
        // below on every road out of this state.
        m_vol = SoundManager::m_masterVolume;
        SoundManager::SetMasterVolume(0.0f);
        const int n = m_inters_cnt;
        // Counts every pass, also one without an advertisement; otherwise the count would stay at
        // 2 and none would play again during the visit. It stops at INT_MAX instead of
        // overflowing.
        m_inters_cnt = n == INT_MAX ? n : n + 1;
        // Done by default, so a pass without an advertisement goes on and gets its sound back in
        // the same call.
        m_interst_done = true;
        AdMobInterstitialControl* ad = AdMobInterstitialControl::V;
        if (n % 4 < 2 && ad) {
            m_interst_done = false;
            ad->m_req = AdMobInterstitialControl::REQ::play;
            ad->m_reqcb = RaiseFlag(this, &UICafeControl::m_interst_done);
        }
    }
    if (!m_interst_done) return;  // the advertisement plays
    SoundManager::SetMasterVolume(m_vol);
    GoNextFrame(next);
}

// ==== The resumable routines ====

engine::Routine UICafeControl::CheckComRoutine() {
    const engine::Ref<UICafeControl> self(this);
    m_b_check_server.reset();
    // Held in shared memory, so the network callback can still write its answer after the routine
    // has ended. The empty optional means no answer yet, which is different from a no.
    auto answer = std::make_shared<std::optional<bool>>();
    NetAppUtil::check_net_alive([answer](bool ok) { *answer = ok; });
    while (!*answer) co_await engine::NextFrame{};
    if (UICafeControl* c = self.get()) {
        // The message is written before the result, because S_CHECK_COM leaves as soon as the
        // result has a value.
        if (!**answer) c->m_errmsg = TP::Get(TID::cf_nohost);
        c->m_b_check_server = **answer;
    }
}

// Fetches the partner's coat and reports through m_skinload_done, with m_errmsg left empty on
// success. S_LOAD_SKIN relies on that and clears the message before it starts this.
engine::Routine UICafeControl::LoadSkinRoutine() {
    const engine::Ref<UICafeControl> self(this);
    m_skinload_done = false;
    // A type without a table entry leaves G::spouse_skin as it was, and that name is then asked
    // for.
    if (auto name = SpouseSkinName(G::spouse_type, Player().animal_type() == AnimalType::HAMSTER))
        G::spouse_skin = *name;
    struct Answer {
        bool done = false;
        std::shared_ptr<engine::Texture> tex;
        // Starts as a failure, so a missing fetcher, or one that goes away before answering, is
        // not taken for a success without a texture.
        std::string err = "no coat fetcher";
    };
    auto out = std::make_shared<Answer>();
    if (RemoteSkinSaveControl* fetch = RemoteSkinSaveControl::V) {
        fetch->m_reqmode = RemoteSkinSaveControl::REQMODE::get_once;
        fetch->m_skin = G::spouse_skin.value_or(std::string());
        // Holds only the shared answer and looks the fetcher up again, so it depends on neither
        // this object nor the earlier pointer.
        fetch->m_reqcb = [out] {
            if (RemoteSkinSaveControl* f = RemoteSkinSaveControl::V) {
                out->tex = f->m_tex;
                out->err = f->m_err;
            }
            out->done = true;
        };
        while (!out->done && RemoteSkinSaveControl::V) co_await engine::NextFrame{};
    }
    UICafeControl* c = self.get();
    if (!c) co_return;
    if (out->err.empty()) {
        c->m_spouse_tex = out->tex;
    } else {
        // The technical reason goes to the log, while the player sees a fixed text.
        Debug::Log(out->err);
        c->m_errmsg = TP::Get(TID::qr_matcherr3);
    }
    // Raised last, when the texture or the message is in place.
    c->m_skinload_done = true;
}

// Shows the partner's first reaction and waits for a button. The answer is true for a wish to
// match and false for leaving; it stays empty until then, and S_FIREST_ENCOUNT waits on that.
engine::Routine UICafeControl::FirstMessageRoutine() {
    const engine::Ref<UICafeControl> self(this);
    m_1st_announce_done.reset();
    // Two of the same sex get only the finish button, so this meeting cannot lead to a match.
    if (G::spouse_sex == Player().sex()) {
        TextWindow(false, TP::Get(TID::cf_1st_samesex));
        MeetingButtons(false, false, true);
    } else {
        switch (m_comp) {
            case COMP::VERYGOOD:
                TextWindow(true, TP::Get(TID::cf_1st_verygood));
                break;
            case COMP::GOOD:
                TextWindow(true, TP::Get(TID::cf_1st_good));
                break;
            case COMP::BAD:
                TextWindow(false, TP::Get(TID::cf_1st_bad));
                break;
            default:
                TextWindow(false, TP::Get(TID::cf_1st_verybad));
                break;
        }
        // The tutorial has no cancel button, which leaves matching as the way on.
        MeetingButtons(!m_bTuto, true, false);
    }
    m_evt.reset();
    for (;;) {
        // The object is fetched again on every frame, since it may be destroyed while the routine
        // is suspended.
        UICafeControl* c = self.get();
        if (!c) co_return;
        // A press without a name does not end the wait.
        if (c->TakeButton() && !c->EvtName().empty()) break;
        co_await engine::NextFrame{};
    }
    UICafeControl* c = self.get();
    c->CloseTextWindows();
    // Cancel and finish both count as a no.
    const bool yes = c->EvtName() == kMatching;
    if (yes) c->MeetingButtons(false, false, false);
    c->m_1st_announce_done = yes;
}

engine::Routine UICafeControl::FailMessageRoutine() {
    const engine::Ref<UICafeControl> self(this);
    m_b_2nd_announce_done = false;
    // The state road comes here only without a baby. A failure message over a recorded birth would
    // contradict it, so the routine stops before showing anything.
    if (m_born_ok) throw std::system_error(std::make_error_code(std::errc::invalid_argument), ERR_FAIL_WITH_BABY);
    MeetingButtons(false, false, true);
    TextWindow(false, TP::Get(TID::cf_2nd_faild));
    m_evt.reset();
    for (;;) {
        UICafeControl* c = self.get();
        if (!c) co_return;
        if (c->TakeButton() && !c->EvtName().empty()) break;
        co_await engine::NextFrame{};
    }
    UICafeControl* c = self.get();
    c->CloseTextWindows();
    // Set after the window is closed, as S_FAIL moves on once it sees this.
    c->m_b_2nd_announce_done = true;
}

// ==== Entry ====

void UICafeControl::S_CHECK_TUTO(bool) {
    if (m_hold) return;  // a test holds the visit at its door
    // Every visit starts as an ordinary one; S_GO_FRIEND_LIST turns it into a tutorial.
    m_bTuto = false;
    // Three answers are possible: no value means the cafe is not open yet, false that the tutorial
    // is still to be done, and true an ordinary visit. With false, the home key lock and the mode
    // decide whether the opening dialog comes first or was already passed at home.
    const std::optional<bool> status = G::tutoadv_cafe_status();
    if (!status) {
        m_errmsg = TP::Get(TID::cf_notopen);
        GoNextFrame(ST(S_ERRO_TO_FADEIN));
    } else if (!*status && !G::tutoadv_disable_home_key && G::tutoadv_mode == TutoAdvMode::none) {
        GoNextFrame(ST(S_TUTO));
    } else if (!*status && G::tutoadv_disable_home_key && G::tutoadv_mode == TutoAdvMode::GO_CAFE_FROM_HOME) {
        GoNextFrame(ST(S_GO_FRIEND_LIST));
    } else {
        GoNextFrame(ST(S_FADEOUT));
    }
}

void UICafeControl::S_TUTO(bool bFirst) {
    if (bFirst) RequestTutoDialog(TutoAdvMode::GO_FRIEND_LIST_W_1STMSG);
    if (!m_cafedlg_ok) return;  // the dialog is up
    GoNextFrame(ST(S_GO_FRIEND_LIST));
}

// Both ways into the tutorial meet here, with or without the opening dialog.
void UICafeControl::S_GO_FRIEND_LIST(bool) {
    G::tutoadv_mode = TutoAdvMode::GO_FRIEND_LIST;
    m_bTuto = true;
    GoNextFrame(ST(S_SEND_ANLEVENT));
}

void UICafeControl::S_SEND_ANLEVENT(bool) {
    FirebaseAnalytics::CustomEvent("cafetuo_enter");
    GoNextFrame(ST(S_FADEOUT));
}

void UICafeControl::S_FADEOUT(bool bFirst) {
    if (!FadeOutDone(bFirst)) return;  // still covering
    GoNextFrame(ST(S_SHOW_ROOT3));
}

// Sets the stage while the screen is covered by S_FADEOUT, so the home screen is not seen
// vanishing.
void UICafeControl::S_SHOW_ROOT3(bool) {
    show_root(true);
    Show(kUseWindow, false);
    MatchingFrame(false);
    Show(kTransBG, true);
    UIUtil::HomeShow(false);
    GoNow(ST(S_CLR_INTERS_CNT));
}

void UICafeControl::S_CLR_INTERS_CNT(bool) {
    // Reset once per visit and not per meeting, so the two-on, two-off rhythm of advertisements
    // runs across all meetings of a visit.
    m_inters_cnt = 0;
    GoNextFrame(ST(S_CHECK_HEALTH4));
}

void UICafeControl::S_CHECK_HEALTH4(bool) { GoNextFrame(check_health() ? ST(S_CHECK_COM) : ST(S_ERRO_TO_FADEIN)); }

void UICafeControl::S_CHECK_COM(bool bFirst) {
    if (bFirst) {
        // Cleared here as well as in the routine, so an answer from an earlier visit cannot pass
        // the test below.
        m_b_check_server.reset();
        if (engine::Component* host = RoutineHost())
            host->StartRoutine(CheckComRoutine());
        else
            m_b_check_server = false;
    }
    if (!m_b_check_server) return;  // the server is asked
    GoNextFrame(*m_b_check_server ? ST(S_FADEIN_ISSUE) : ST(S_ERRO_TO_FADEIN));
}

void UICafeControl::S_FADEIN_ISSUE(bool) {
    // The fade is only started and runs on during the next states. The tutorial goes straight to
    // the partner's choice, without the tip, the entry window or the fee.
    Fade::FadeIn();
    GoNextFrame(m_bTuto ? ST(S_PAY_RESERVE1) : ST(S_TIPS));
}

void UICafeControl::S_TIPS(bool bFirst) {
    if (bFirst) {
        m_tipsDone = true;
        if (TipsControl* t = TipsControl::V) {
            m_tipsDone = false;
            t->m_reqcb = RaiseFlag(this, &UICafeControl::m_tipsDone);
        }
    }
    if (!m_tipsDone) return;  // the tip is up
    GoNextFrame(ST(S_ENTER_CAFE));
}

void UICafeControl::S_ENTER_CAFE(bool bFirst) {
    if (bFirst) {
        SetTextIn(kUseWindow, "Text_CafeUseInfo", TP::Get(TID::cf_cafe_title));
        SetTextIn(kUseWindow, "Text_UsageFee", TP::Get(TID::cf_riyouryo));
        SetTextIn(kUseWindow, "Text_CafeCaution", TP::Get(TID::cf_donotrefund));
        SetTextIn(kUseWindow, "Text_YES", TP::Get(TID::g_yes));
        SetTextIn(kUseWindow, "Text_NO", TP::Get(TID::g_no));
        Show(kUseWindow, true);
        m_evt.reset();
    }
    // The texts are set once, but the button is looked for on every frame, and a press without a
    // name is ignored.
    if (!TakeButton() || EvtName().empty()) return;  // the window waits for a button
    Show(kUseWindow, false);
    // Any button other than Button_YES leaves the cafe.
    const bool yes = EvtName() == "Button_YES";
    if (!yes)
        GoNextFrame(ST(S_FADEOUT2));
    else
        GoNextFrame(Player().cur_koham_form() != KohamForm::none ? ST(S_ENTER_CAFE1) : ST(S_FADEOUT1));
}

// A player who already has a little one is asked once more before going in. The first button is
// the no here, so a true answer leads home.
void UICafeControl::S_ENTER_CAFE1(bool bFirst) {
    if (bFirst) {
        m_answerNo.reset();
        const engine::Ref<UICafeControl> self(this);
        UIUtil::Show2btnwin2(TP::Get("ev_matewarning"), TP::Get(TID::g_no), TP::Get(TID::g_yes), [self](bool no) {
            if (UICafeControl* c = self.get()) c->m_answerNo = no;
        });
    }
    if (!m_answerNo) return;  // the question is up
    GoNextFrame(*m_answerNo ? ST(S_FADEOUT2) : ST(S_FADEOUT1));
}

// The same fade as S_FADEOUT2, kept as its own state because this one goes on into the cafe and
// the other one home.
void UICafeControl::S_FADEOUT1(bool bFirst) {
    if (!FadeOutDone(bFirst)) return;  // still covering
    GoNextFrame(ST(S_CHECK_HAMCOIN));
}

void UICafeControl::S_FADEOUT2(bool bFirst) {
    if (!FadeOutDone(bFirst)) return;  // still covering
    GoNextFrame(ST(S_SHOWHOME));
}

void UICafeControl::S_CHECK_HAMCOIN(bool) {
    // The player needs more than FEE, not just FEE: with a fee of 100, 101 coins get in and 100 do
    // not.
    if (Player().coin() > FEE) {
        GoNextFrame(ST(S_PAY_RESERVE));
        return;
    }
    m_errmsg = TP::Get(TID::cf_coin_short);
    GoNextFrame(ST(S_ERRO_TO_FADEIN));
}

void UICafeControl::S_PAY_RESERVE(bool) {
    // Only set aside here. S_PAY_COIN takes it once a meeting has begun, so leaving from the list
    // costs nothing.
    m_pay_reserve = FEE;
    GoNextFrame(ST(S_CLER_DONE_LIST));
}

void UICafeControl::S_CLER_DONE_LIST(bool) {
    m_omiai_done_list.clear();
    GoNextFrame(ST(S_CHOOSE_OFFICIAL1));
}

void UICafeControl::S_PAY_RESERVE1(bool) {
    // A zero reserve makes the tutorial free, and the list is told that the fee is already paid.
    m_pay_reserve = 0;
    GoNextFrame(ST(S_CLER_DONE_LIST1));
}

void UICafeControl::S_CLER_DONE_LIST1(bool) {
    m_omiai_done_list.clear();
    // Marks every number from 1 to the limit as met; with a limit of 3 the list holds 1, 2 and 3.
    // Number 0 stays out of it.
    for (int i = 1; i <= G::friend_list_max; ++i) m_omiai_done_list.push_back(i);
    GoNextFrame(ST(S_CHOOSE_OFFICIAL1));
}

void UICafeControl::S_CHOOSE_OFFICIAL1(bool) {
    // Drawn once per visit. A refused meeting returns to S_SHOW_LIST and not here, so the same
    // official stays on offer.
    m_official_hamster = ChooseOfficial(SettingIni::cafe_get_official_hamsters(), Player().sex());
    GoNextFrame(ST(S_SHOW_LIST));
}

// Opens the list to choose a partner. It is entered again after each refused meeting, with the
// partners met so far in m_omiai_done_list.
void UICafeControl::S_SHOW_LIST(bool bFirst) {
    UIFriendlistControl* list = FriendListScreen();
    if (bFirst) {
        m_b_list_done = false;
        if (!list) {
            Debug::LogError("Unexpected! {3C1F5E7A-9B2D-4E61-8F0A-6D2C7B9E4A15} UIFriendlistControl");
            m_b_list_done = true;
        } else {
            list->m_official_hamster = m_official_hamster;
            list->m_done_list = m_omiai_done_list;
            // True after the first meeting's payment and throughout the tutorial.
            list->m_paid_coin = m_pay_reserve == 0;
            list->m_mode = UIFriendlistControl::MODE::SELECT_SPOUSE;
            // The callback is handed over after the fields the list works from.
            list->m_kickcb = RaiseFlag(this, &UICafeControl::m_b_list_done);
            KeepBelow(list->m_panel.get());
        }
    }
    if (!m_b_list_done) return;  // the list is open
    if (!list || list->m_canceled) {
        GoNextFrame(ST(S_SHOWHOME));
        return;
    }
    // Kept for S_FIREST_ENCOUNT, which adds it to the partners already met.
    m_selected_index = list->m_selected_index;
    GoNextFrame(ST(S_SHOW_FRAME));
}

// ==== Meeting ====

void UICafeControl::S_SHOW_FRAME(bool) {
    MatchingFrame(true);
    Show(kTransBG, false);
    GoNextFrame(ST(S_LOAD_SKIN));
}

void UICafeControl::S_LOAD_SKIN(bool bFirst) {
    if (bFirst) {
        // An empty message is the sign of success below, so an old one would turn a good fetch
        // into an error.
        m_errmsg.clear();
        m_skinload_done = false;
        if (engine::Component* host = RoutineHost()) host->StartRoutine(LoadSkinRoutine());
    }
    if (!m_skinload_done) return;  // the coat is fetched
    GoNextFrame(m_errmsg.empty() ? ST(S_TIMEOUT_SET) : ST(S_ERRO_TO_FADEIN));
}

void UICafeControl::S_TIMEOUT_SET(bool) {
    // The minimum starts before the fade, so fading and setting up count towards it. Were it 3
    // seconds and set at 100, the wait would end just after 103, and a slower setup would add no
    // wait of its own.
    m_to5 = GameNow() + LOADING_MIN_SECONDS;
    GoNextFrame(ST(S_FADEOUT3));
}

void UICafeControl::S_FADEOUT3(bool bFirst) {
    if (!FadeOutDone(bFirst)) return;  // still covering
    GoNextFrame(ST(S_SHOWLOADING));
}

void UICafeControl::S_SHOWLOADING(bool) {
    if (UILoading* l = UILoading::V) l->Show(true);
    GoNextFrame(ST(S_SETUP_OMIAI_START));
}

void UICafeControl::S_SETUP_OMIAI_START(bool) {
    // Asked for behind the loading panel; S_SEUP_OMIAI_END waits for the scene's answer.
    RequestScene(static_cast<int>(AnimalCafeControl::MotionType::Watch), &UICafeControl::m_watchevent_done);
    GoNextFrame(ST(S_SEUP_OMIAI_END));
}

void UICafeControl::S_SEUP_OMIAI_END(bool) {
    if (!m_watchevent_done) return;  // the meeting is set up
    GoNextFrame(ST(S_IF_REST_WAIT));
}

void UICafeControl::S_IF_REST_WAIT(bool) {
    if (GameNow() <= m_to5) return;  // the loading panel stays its minimum
    GoNextFrame(ST(S_FADEIN));
}

void UICafeControl::S_FADEIN(bool bFirst) {
    if (!FadeInDone(bFirst)) return;  // still clearing
    GoNextFrame(ST(S_HIDELOADING));
}

void UICafeControl::S_HIDELOADING(bool) {
    if (UILoading* l = UILoading::V) l->Show(false);
    GoNextFrame(ST(S_DECIDE_COMP));
}

void UICafeControl::S_DECIDE_COMP(bool) {
    const COMP drawn = CompOf(RandomUtil::GetInt(99));
    // The tutorial always gets VERYGOOD, and BornOf grants a birth for every draw under 100 with
    // it, so the guided visit ends with a baby.
    m_comp = m_bTuto ? COMP::VERYGOOD : drawn;
    GoNextFrame(ST(S_PAY_COIN));
}

void UICafeControl::S_PAY_COIN(bool) {
    // Read before pay_coin clears the reserve. Only the first meeting of a paid visit has
    // something due; later ones and the tutorial skip the save.
    const bool due = m_pay_reserve != 0;
    pay_coin();
    // Saved at once, so a program closed before the next save cannot give the fee back.
    if (due) PlayerPrefsUtil::Save();
    GoNextFrame(ST(S_Analytics));
}

void UICafeControl::S_Analytics(bool) {
    FirebaseAnalytics::MatingTry();
    GoNow(ST(S_FIREST_ENCOUNT));
}

void UICafeControl::S_FIREST_ENCOUNT(bool bFirst) {
    if (bFirst) {
        m_1st_announce_done.reset();
        if (engine::Component* host = RoutineHost()) host->StartRoutine(FirstMessageRoutine());
    }
    if (!m_1st_announce_done) return;  // the message waits for a button
    // Added before the branch, so a partner counts as met whether the player went on or refused.
    m_omiai_done_list.push_back(m_selected_index);
    GoNextFrame(*m_1st_announce_done ? ST(S_ASK_TO_TRY) : ST(S_CK_ADEXP));
}

void UICafeControl::S_ASK_TO_TRY(bool) { GoNextFrame(ST(S_CHECK_KOHAM3)); }

// A match could replace the little one the player has, so that case goes through a warning first.
void UICafeControl::S_CHECK_KOHAM3(bool) { GoNextFrame(G::gp().has_koham() ? ST(S_CHECK_KOHAM4) : ST(S_DECIDE_BORN)); }

void UICafeControl::S_CHECK_KOHAM4(bool bFirst) {
    if (bFirst) {
        b_koham_warning_done = false;
        const engine::Ref<UICafeControl> self(this);
        UIUtil::ShowWarnwin({UIUtil::TEXTDATA(TP::Get(TID::qr_kohamwarn), kTemplateFont, engine::Vec4(0.0f))},
                            [self](bool yes) {
                                if (UICafeControl* c = self.get()) {
                                    c->b_koham_warning_ret = yes;
                                    c->b_koham_warning_done = true;
                                }
                            });
    }
    if (!b_koham_warning_done) return;  // the warning is up
    // A no ends the meeting like a refusal and leads back to the list; the fee stays paid.
    GoNextFrame(b_koham_warning_ret ? ST(S_DECIDE_BORN) : ST(S_CK_ADEXP));
}

void UICafeControl::S_DECIDE_BORN(bool) {
    // BornOf can throw, and the result of an earlier meeting must not survive that.
    m_born_ok = false;
    m_born_ok = BornOf(m_comp, RandomUtil::GetInt(99));
    GoNextFrame(m_born_ok ? ST(S_BIRTH_START1) : ST(S_Bailout));
}

void UICafeControl::S_Bailout(bool) {
    // The second chance is only for a player without a little one; the others keep their failed
    // draw.
    const bool noBaby = Player().cur_koham_form() == KohamForm::none;
    // A draw from 0 to 69 turns the failure into a birth. If 0 to 99 were equally likely, a BAD
    // match would reach 5 + 95 × 0.7, or 71.5 in 100.
    m_born_ok = noBaby && RandomUtil::GetInt(99) < 70;
    // Both outcomes take the same road from here, with m_born_ok carrying the result.
    GoNextFrame(ST(S_BIRTH_START1));
}

void UICafeControl::S_BIRTH_START1(bool) { GoNextFrame(ST(S_CALL_MATCHING_EVENT1)); }

void UICafeControl::S_CALL_MATCHING_EVENT1(bool bFirst) {
    if (bFirst)
        RequestScene(static_cast<int>(AnimalCafeControl::MotionType::Matching), &UICafeControl::m_matchevent_done);
    if (!m_matchevent_done) return;  // the matching plays
    // The outcome was settled before the scene played; the scene only delays its use.
    GoNextFrame(m_born_ok ? ST(S_RECORD1) : ST(S_Analytics2));
}

// ==== End with a birth ====

void UICafeControl::S_RECORD1(bool) {
    // Recorded and saved before the birth screen opens, so closing the program during it does not
    // lose the baby.
    record_birth();
    GoNextFrame(ST(S_Analytics1));
}

void UICafeControl::S_Analytics1(bool) {
    FirebaseAnalytics::MatingResult("success");
    GoNow(ST(S_HIDE3));
}

void UICafeControl::S_HIDE3(bool) {
    // The visit's panel makes way for the birth screen; without that screen the state below passes
    // at once.
    show(false);
    GoNextFrame(ST(S_BIRTH_EVENT1));
}

void UICafeControl::S_BIRTH_EVENT1(bool bFirst) {
    if (bFirst) {
        m_birth_done = false;
        if (UIBirthControl* birth = BirthScreen())
            birth->m_kickcb = RaiseFlag(this, &UICafeControl::m_birth_done);
        else
            m_birth_done = true;
    }
    if (!m_birth_done) return;  // the birth screen is open
    GoNextFrame(ST(S_WAIT8));
}

void UICafeControl::S_WAIT8(bool bFirst) {
    // Uses the deadline of the loading panel again, whose wait is over by now.
    if (bFirst) m_to5 = GameNow() + BIRTH_PAUSE_SECONDS;
    if (GameNow() <= m_to5) return;  // a moment after the birth screen
    GoNextFrame(ST(S_CK_ADEXP1));
}

void UICafeControl::S_CK_ADEXP1(bool) { AdCheck(ST(S_APP_NOTICE1), ST(S_SKIPMSG1)); }
// The two roads cover the screen in separate states, because only this one goes through the
// advertisement. They meet again in S_0003.
void UICafeControl::S_APP_NOTICE1(bool bFirst) { AdNotice(bFirst, ST(S_FADEOUT7)); }
void UICafeControl::S_SKIPMSG1(bool) { AdSkip(ST(S_FADEOUT9)); }

void UICafeControl::S_FADEOUT7(bool bFirst) {
    if (!FadeOutDone(bFirst)) return;  // still covering
    GoNextFrame(ST(S_INTERSTATIAL2));
}

void UICafeControl::S_INTERSTATIAL2(bool bFirst) { Interstitial(bFirst, ST(S_0003)); }

void UICafeControl::S_FADEOUT9(bool bFirst) {
    if (!FadeOutDone(bFirst)) return;  // still covering
    GoNextFrame(ST(S_0003));
}

void UICafeControl::S_0003(bool) { GoNextFrame(ST(S_BACK_TO_TITLE1)); }

void UICafeControl::S_BACK_TO_TITLE1(bool) {
    // Set while the screen is still covered; S_FADEIN3 uncovers it afterwards.
    G::sig_destroy = DestroyMode::backto_game_start;
    GoNextFrame(ST(S_FADEIN3));
}

void UICafeControl::S_FADEIN3(bool bFirst) {
    if (!FadeInDone(bFirst)) return;  // still clearing
    GoNextFrame(ST(S_BIRTH_END1));
}

void UICafeControl::S_BIRTH_END1(bool) { GoNextFrame(ST(S_ANALYTICS)); }

void UICafeControl::S_ANALYTICS(bool) {
    FirebaseAnalytics::CustomEvent("cafe_birth_onechild");
    GoNextFrame(ST(S_TUTO_END));
}

// The tutorial takes a detour through its closing dialogs and joins the ordinary road again in
// S_HIDE_FRAME2.
void UICafeControl::S_TUTO_END(bool) {
    if (!m_bTuto) {
        GoNextFrame(ST(S_HIDE_FRAME2));
        return;
    }
    Fade::FadeInSmooth();
    GoNextFrame(ST(S_TUTO2));
}

void UICafeControl::S_TUTO2(bool bFirst) {
    if (bFirst) RequestTutoDialog(TutoAdvMode::CAFE_TURO_DONE);
    if (!m_cafedlg_ok) return;  // the dialogs are up
    GoNextFrame(ST(S_TUTO3));
}

void UICafeControl::S_TUTO3(bool) {
    // The lock and the mode are released only after the closing dialogs, so the home key stays
    // disabled while they are up.
    G::tutoadv_disable_home_key = false;
    G::tutoadv_mode = TutoAdvMode::none;
    GoNextFrame(ST(S_SEND_TUTOEND));
}

void UICafeControl::S_SEND_TUTOEND(bool) {
    FirebaseAnalytics::CustomEvent("cafetuo_end");
    GoNextFrame(ST(S_HIDE_FRAME2));
}

void UICafeControl::S_HIDE_FRAME2(bool) {
    MatchingFrame(false);
    GoNextFrame(ST(S_SHOWHOME1));
}

// Goes straight to hiding the root, without the fade wait of S_SHOWHOME, since S_FADEIN3 has
// already cleared the screen.
void UICafeControl::S_SHOWHOME1(bool) {
    BackHome();
    GoNextFrame(ST(S_HIDE_ROOT));
}

// ==== End of a refused meeting ====

void UICafeControl::S_CK_ADEXP(bool) { AdCheck(ST(S_APP_NOTICE), ST(S_SKIPMSG)); }
void UICafeControl::S_APP_NOTICE(bool bFirst) { AdNotice(bFirst, ST(S_FADEOUT8)); }
// Both roads share S_FADEOUT8, so the limit is asked again in S_END_ENCOUNT4 to decide on the
// advertisement.
void UICafeControl::S_SKIPMSG(bool) { AdSkip(ST(S_FADEOUT8)); }

void UICafeControl::S_FADEOUT8(bool bFirst) {
    if (!FadeOutDone(bFirst)) return;  // still covering
    GoNextFrame(ST(S_END_ENCOUNT4));
}

void UICafeControl::S_END_ENCOUNT4(bool) {
    // The scene is taken down under the cover while an advertisement may play; S_END_ENCOUNT2 then
    // waits for it if needed.
    RequestScene(static_cast<int>(AnimalCafeControl::MotionType::Fin), &UICafeControl::m_unsetup_done);
    GoNextFrame(G::bAdvertisementLimitExpired() ? ST(S_INTERSTATIAL4) : ST(S_END_ENCOUNT2));
}

void UICafeControl::S_INTERSTATIAL4(bool bFirst) { Interstitial(bFirst, ST(S_END_ENCOUNT2)); }

void UICafeControl::S_END_ENCOUNT2(bool) {
    if (!m_unsetup_done) return;  // the scene is taken down
    GoNextFrame(ST(S_HIDE_FRAME1));
}

void UICafeControl::S_HIDE_FRAME1(bool) {
    MatchingFrame(false);
    Show(kTransBG, true);
    // Back to the list within the same visit: the fee, the official and the partners already met
    // carry over.
    GoNextFrame(ST(S_SHOW_LIST));
}

// ==== End of a match without a baby ====

void UICafeControl::S_Analytics2(bool) {
    FirebaseAnalytics::MatingResult("faild");
    GoNow(ST(S_FADEIN_IFNEED2));
}

void UICafeControl::S_FADEIN_IFNEED2(bool bFirst) {
    // This message needs a visible screen, whatever cover the matching scene left behind.
    if (bFirst) Fade::FadeInSmooth();
    if (!Fade::IsDoneFadeIn()) return;  // still clearing
    GoNextFrame(ST(S_FAIL));
}

void UICafeControl::S_FAIL(bool bFirst) {
    if (bFirst) {
        // Lowered here too, so the flag of an earlier meeting cannot skip the message.
        m_b_2nd_announce_done = false;
        if (engine::Component* host = RoutineHost()) host->StartRoutine(FailMessageRoutine());
    }
    if (!m_b_2nd_announce_done) return;  // the message waits for a button
    GoNextFrame(ST(S_CK_ADEXP2));
}

void UICafeControl::S_CK_ADEXP2(bool) { AdCheck(ST(S_APP_NOTICE2), ST(S_SKIPMSG2)); }
void UICafeControl::S_APP_NOTICE2(bool bFirst) { AdNotice(bFirst, ST(S_FADEOUT5)); }
void UICafeControl::S_SKIPMSG2(bool) { AdSkip(ST(S_FADEOUT5)); }

void UICafeControl::S_FADEOUT5(bool bFirst) {
    if (!FadeOutDone(bFirst)) return;  // still covering
    GoNextFrame(ST(S_END_ENCOUNT));
}

// Built like S_END_ENCOUNT4, but this end leads home and not back to the list.
void UICafeControl::S_END_ENCOUNT(bool) {
    RequestScene(static_cast<int>(AnimalCafeControl::MotionType::Fin), &UICafeControl::m_unsetup_done);
    GoNextFrame(G::bAdvertisementLimitExpired() ? ST(S_INTERSTATIAL3) : ST(S_END_ENCOUNT3));
}

void UICafeControl::S_INTERSTATIAL3(bool bFirst) { Interstitial(bFirst, ST(S_END_ENCOUNT3)); }

void UICafeControl::S_END_ENCOUNT3(bool) {
    // The flag may already be up when an advertisement ran in between, and then this passes at
    // once.
    if (!m_unsetup_done) return;  // the scene is taken down
    GoNextFrame(ST(S_FADEIN2));
}

void UICafeControl::S_FADEIN2(bool bFirst) {
    if (!FadeInDone(bFirst)) return;  // still clearing
    GoNextFrame(ST(S_HIDE_FRAME));
}

void UICafeControl::S_HIDE_FRAME(bool) {
    MatchingFrame(false);
    // One failed match ends the visit, unlike a refused meeting.
    GoNextFrame(ST(S_SHOWHOME));
}

// ==== Leaving early and errors ====

void UICafeControl::S_ERRO_TO_FADEIN(bool) {
    // Errors can arrive with the screen covered, so it is cleared for the message. The fade is not
    // waited for.
    Fade::FadeInSmooth();
    GoNextFrame(ST(S_SHOWERROR8));
}

void UICafeControl::S_SHOWERROR8(bool bFirst) {
    if (bFirst) {
        m_msgDone = false;
        // Shows whatever the failing state left in m_errmsg, so a new road to this error has to
        // fill it first.
        UIUtil::ShowMsgwin(m_errmsg, RaiseFlag(this, &UICafeControl::m_msgDone));
    }
    if (!m_msgDone) return;  // the message is up
    // A broken-off tutorial needs its own dialog and the release of the home key before going
    // home.
    GoNextFrame(m_bTuto ? ST(S_TUTO1) : ST(S_SHOWHOME));
}

void UICafeControl::S_TUTO1(bool bFirst) {
    if (bFirst) RequestTutoDialog(TutoAdvMode::ABORT_TUTO);
    if (!m_cafedlg_ok) return;  // the dialog is up
    GoNextFrame(ST(S_TUTO_CANCEL));
}

// The status stays false, and with lock and mode released S_CHECK_TUTO starts the tutorial from
// its opening dialog next time.
void UICafeControl::S_TUTO_CANCEL(bool) {
    G::tutoadv_disable_home_key = false;
    G::tutoadv_mode = TutoAdvMode::none;
    GoNextFrame(ST(S_SHOWHOME));
}

void UICafeControl::S_SHOWHOME(bool) {
    BackHome();
    GoNextFrame(ST(S_FADEINSMOOTH));
}

void UICafeControl::S_FADEINSMOOTH(bool bFirst) {
    if (bFirst) Fade::FadeInSmooth();
    // Waits for a fully clear screen, so the root is not hidden in the middle of the fade.
    if (Fade::Alpha() != 0.0f) return;  // still clearing
    GoNextFrame(ST(S_HIDE_ROOT));
}
