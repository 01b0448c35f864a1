/*
 * Answers a request for a tip by walking from the asking screen's first state to one family of
 * texts. S_WAITREQ sees m_reqcb and picks that state from m_mode; the deciding states look at the
 * game's data and go on to a family state, whose Choose puts a random text in m_msg or leaves it
 * empty. S_CHECK_NOTNULL then opens the message window or skips it, and S_REQCB resets the request
 * and calls back, whether or not a tip was shown.
 */
#include "session/TipsControl.h"

#include <array>
#include <utility>

#include "data/TP.h"
#include "framework/FlagRaiser.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "util/EnumUtil.h"
#include "util/RandomUtil.h"

namespace {

constexpr const char* kOtherAnimal = "t_otheranimal";
constexpr const char* kOtherName = "__P1__";

// Families with a limit other than the usual five.
struct FamilyLimit {
    const char* family;
    int limit;
};
constexpr std::array<FamilyLimit, 2> kLimits = {{{"f_friend_sc", 3}, {"c_hint", 1}}};
constexpr int kUsualLimit = 5;

// The family's text for one identifier; the other hamster's mark is kept for the caller.
std::string TextOf(TID id, bool keepOtherName) {
    // The marks fill with themselves, so the name goes in afterwards as plain text.
    return keepOtherName ? TP::Get(id, {"__P0__", kOtherName}) : TP::Get(id);
}

// The search goes on behind the inserted text, so a name that holds the mark itself is not
// replaced again. The text searched for must not be empty, or the loop would not end.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

}  // namespace

int TipsControl::Limit(const std::string& family) {
    for (const FamilyLimit& l : kLimits)
        if (family == l.family) return l.limit;
    return kUsualLimit;
}

std::vector<std::string> TipsControl::Texts(const std::string& family) {
    std::vector<std::string> texts;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        // The family t_nofood gives tips_t_nofood_a, tips_t_nofood_b and so on. A letter without
        // an identifier is passed over, so a gap does not end the list.
        const std::string name = "tips_" + family + "_" + letter;
        const auto id = EnumUtil::TryParse(EnumType::Of<TID>(), name);
        if (id) texts.push_back(TextOf(static_cast<TID>(*id), family == kOtherAnimal));
    }
    return texts;
}

TipsControl::~TipsControl() {
    // A later instance may have put itself in V; that entry must stay.
    if (V == this) V = nullptr;
}

void TipsControl::Start() { m_nextfunc = ST(S_START); }

void TipsControl::Update() { Step(); }

bool TipsControl::NoTipNow() {
    if (!SettingsSaves::TIPS_ENABLE()) return true;
    // An unknown state does not hold tips back; a known false does.
    const std::optional<bool> touchDone = G::fureai_tuto_done();
    if (touchDone.has_value() && !*touchDone) return true;
    return G::tutoadv_mode != TutoAdvMode::none;
}

TipsControl::State TipsControl::FirstStateOf(MODE mode) {
    switch (mode) {
        case MODE::starting: return ST(S_CHOSE20);
        case MODE::friend_: return ST(S_CHOSE13);
        case MODE::friend_showcode: return ST(S_CHOSE29);
        case MODE::cafe: return ST(S_CHOSE15);
        case MODE::option: return ST(S_CHOSE7);
        case MODE::capture: return ST(S_CHOSE16);
        case MODE::food: return ST(S_FOOD_SEL);
        case MODE::touch: return ST(S_CHOSE23);
        case MODE::shop: return ST(S_CHOSE24);
        case MODE::album: return ST(S_CHOSE28);
        case MODE::subcage: return ST(S_SUBCAGE);
        // An empty state counts as false, which makes S_WAITREQ go to S_PASS.
        default: return {};
    }
}

int TipsControl::FriendCount() { return G::friend_list ? static_cast<int>(G::friend_list->size()) : 0; }

AnimalType TipsControl::OtherType() {
    const PP* pp = G::pp();
    // A null G::pp() gives HAMSTER, as does any live type but HAMSTER.
    return pp && pp->animal_type() == AnimalType::HAMSTER ? AnimalType::JUNGARIAN : AnimalType::HAMSTER;
}

bool TipsControl::OtherAwayLong() {
    const AnimalType other = OtherType();
    const auto item = PPList::GetItem(other);
    if (!item || item->playMode != PlayMode::PLAY) return false;
    // Strictly more: 24.0 hours is not yet long, 24.5 is.
    return PPList::GetLeaveSpan(other).TotalHours() > kOtherAwayHours;
}

// The count goes up even when the family has no texts. With the usual limit of 5 the sixth choice
// makes 6 > 5 and drops the text just picked; c_hint is dropped from its second choice on.
// t_otheranimal takes the other branch and is not counted.
void TipsControl::Choose(const std::string& family) {
    const std::vector<std::string> texts = Texts(family);
    if (!texts.empty()) m_msg = RandomUtil::Get(texts);
    if (family == kOtherAnimal) {
        const auto item = PPList::GetItem(OtherType());
        if (m_msg) ReplaceAll(*m_msg, kOtherName, item ? item->name : std::string());
    } else if (++m_suptbl[family] > Limit(family)) {
        m_msg.reset();
    }
    GoNextFrame(ST(S_CHECK_NOTNULL));
}

// ---- The request.

void TipsControl::S_START(bool) { GoNow(ST(S_0003)); }

void TipsControl::S_0003(bool) {
    V = this;
    GoNextFrame(ST(S_WAITREQ));
}

void TipsControl::S_WAITREQ(bool) {
    if (!m_reqcb) return;  // nothing asked yet
    // Some paths reach S_CHECK_NOTNULL without choosing a text, so the last tip must be gone
    // before they start.
    m_msg.reset();
    // A request is answered even when no tip may come: it passes through S_PASS to the callback.
    const State first = NoTipNow() ? State{} : FirstStateOf(m_mode);
    GoNextFrame(first ? first : ST(S_PASS));
}

void TipsControl::S_CHECK_NOTNULL(bool) { GoNextFrame(m_msg ? ST(S_SHOWMSG) : ST(S_REQCB)); }

void TipsControl::S_SHOWMSG(bool bFirst) {
    if (bFirst) {
        // Lowered before the window opens, or the close of the last tip would count for this one.
        // m_msg holds a text here because S_CHECK_NOTNULL tested it.
        m_msgdone = false;
        UIUtil::ShowMsgwin(*m_msg, RaiseFlag(this, &TipsControl::m_msgdone));
    }
    if (!m_msgdone) return;  // the window is open
    GoNextFrame(ST(S_REQCB));
}

void TipsControl::S_PASS(bool) { GoNextFrame(ST(S_REQCB)); }

void TipsControl::S_REQCB(bool) {
    // Cleared before the call, so a caller may reserve and ask again from inside its callback.
    auto cb = std::exchange(m_reqcb, nullptr);
    m_mode = MODE::none;
    if (cb) cb();
    GoNextFrame(ST(S_WAITREQ));
}

void TipsControl::S_END(bool) {}

// ---- Start of play: the state tree.

void TipsControl::S_CHOSE20(bool) {
    // Reached by a starting request that NoTipNow lets through; when tips are held back the old
    // counts stay.
    m_suptbl.clear();
    GoNextFrame(ST(S_CHOSE6));
}

// The first need that fits wins: hunger at 0 together with a toiletnum of 2 gives t_nofood. Hunger
// and thirst count at exactly 0, so 0.1 is passed over.
void TipsControl::S_CHOSE6(bool) {
    const PP* pp = G::pp();
    if (pp && pp->hunger() == 0.0f) return GoNextFrame(ST(S_CHOSE10));
    if (pp && pp->thirsty() == 0.0f) return GoNextFrame(ST(S_CHOSE11));
    if (pp && pp->toiletnum() >= 1) return GoNextFrame(ST(S_CHOSE19));
    if (OtherAwayLong()) return GoNextFrame(ST(S_CHOSE30));
    if (G::gp().hicon() != GAD::HIcon::good) return GoNextFrame(ST(S_CHOSE9));
    GoNextFrame(ST(S_CHECK_CAFETUTODONE));
}

// No value leads to t_lvlup11, false to t_advtuto, and true goes on to the friend and child tips.
void TipsControl::S_CHECK_CAFETUTODONE(bool) {
    const std::optional<bool> cafe = G::tutoadv_cafe_status();
    if (!cafe.has_value()) return GoNextFrame(ST(S_CHOSE2));
    if (!*cafe) return GoNextFrame(ST(S_CHOSE18));
    GoNextFrame(ST(S_CHOSE1));
}

void TipsControl::S_CHOSE1(bool) { GoNextFrame(FriendCount() == 0 ? ST(S_SELMSG) : ST(S_CHECK_KODOMO)); }

void TipsControl::S_CHECK_KODOMO(bool) {
    const PP* pp = G::pp();
    // Tested before the form, so from 4 ceremonies on t_child4 comes whatever the form is.
    if (pp && pp->num_of_adult_ceremony() >= kManyCeremonies) return GoNextFrame(ST(S_CHOSE8));
    switch (pp ? pp->cur_koham_form() : KohamForm::none) {
        case KohamForm::none: return GoNextFrame(ST(S_CHOSE3));
        case KohamForm::baby: return GoNextFrame(ST(S_CHOSE5));
        case KohamForm::child: return GoNextFrame(ST(S_CHOSE4));
        default: return GoNextFrame(ST(S_CHOSE21));
    }
}

// ---- The screens' decisions.

void TipsControl::S_CHOSE13(bool) { GoNextFrame(FriendCount() < kFewFriends ? ST(S_CHOSE12) : ST(S_CHECK_NOTNULL)); }

// Unless the cafe status is true and there are fewer than 4 friends, m_msg is still empty at
// S_CHECK_NOTNULL and the request ends without a window.
void TipsControl::S_CHOSE15(bool) {
    const std::optional<bool> cafe = G::tutoadv_cafe_status();
    const bool cafeDone = cafe.has_value() && *cafe;
    GoNextFrame(cafeDone && FriendCount() < kFewFriends ? ST(S_CHOSE14) : ST(S_CHECK_NOTNULL));
}

void TipsControl::S_FOOD_SEL(bool) {
    const PP* pp = G::pp();
    // Health comes before hunger and thirst here, the other way round from S_CHOSE6.
    if (G::gp().hicon() != GAD::HIcon::good) return GoNextFrame(ST(S_CHOSE25));
    if (pp && pp->hunger() == 0.0f) return GoNextFrame(ST(S_CHOSE26));
    if (pp && pp->thirsty() == 0.0f) return GoNextFrame(ST(S_CHOSE27));
    GoNextFrame(ST(S_CHOSE22));
}

void TipsControl::S_SUBCAGE(bool) {
    const SP& sp = G::sp();
    // One entry with none in use gives sc_vacancy; two entries with none in use give sc_hint.
    GoNextFrame(sp.Size() == 1 && sp.usingSize() == 0 ? ST(S_CHOSE31) : ST(S_CHOSE32));
}

// ---- The families.

void TipsControl::S_CHOSE10(bool) { Choose("t_nofood"); }
void TipsControl::S_CHOSE11(bool) { Choose("t_nowater"); }
void TipsControl::S_CHOSE19(bool) { Choose("t_cleantoilet"); }
void TipsControl::S_CHOSE30(bool) { Choose(kOtherAnimal); }
void TipsControl::S_CHOSE9(bool) { Choose("t_shick"); }
void TipsControl::S_CHOSE2(bool) { Choose("t_lvlup11"); }
void TipsControl::S_CHOSE18(bool) { Choose("t_advtuto"); }
void TipsControl::S_SELMSG(bool) { Choose("t_nofriend"); }
void TipsControl::S_CHOSE8(bool) { Choose("t_child4"); }
void TipsControl::S_CHOSE3(bool) { Choose("t_child0"); }
void TipsControl::S_CHOSE5(bool) { Choose("t_childbaby"); }
void TipsControl::S_CHOSE4(bool) { Choose("t_childtime"); }
void TipsControl::S_CHOSE21(bool) { Choose("t_etc"); }
void TipsControl::S_CHOSE12(bool) { Choose("f_friend3"); }
void TipsControl::S_CHOSE29(bool) { Choose("f_friend_sc"); }
void TipsControl::S_CHOSE14(bool) { Choose("c_friend3"); }
void TipsControl::S_CHOSE7(bool) { Choose("o_msg"); }
// With its limit of 1 this family is shown once per period of play.
void TipsControl::S_CHOSE16(bool) { Choose("c_hint"); }
void TipsControl::S_CHOSE25(bool) { Choose("fd_medicine"); }
void TipsControl::S_CHOSE26(bool) { Choose("fd_food"); }
void TipsControl::S_CHOSE27(bool) { Choose("fd_water"); }
void TipsControl::S_CHOSE22(bool) { Choose("fd_hint"); }
void TipsControl::S_CHOSE23(bool) { Choose("tc_hint"); }
void TipsControl::S_CHOSE24(bool) { Choose("sp_hint"); }
void TipsControl::S_CHOSE28(bool) { Choose("a_hint"); }
void TipsControl::S_CHOSE31(bool) { Choose("sc_vacancy"); }
void TipsControl::S_CHOSE32(bool) { Choose("sc_hint"); }
