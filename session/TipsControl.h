#pragma once
// The tips: when play starts or a screen asks, a short hint may be shown in the message window.
// The hint's family comes from the hamster's state and from the screen that asks; one text of
// the family is picked at random, and each family is shown at most a few times per period of
// play (the counts start again at every start of play and are never stored).
//
// A scene component on the persistent root with its own copy of the state pattern of
// StateManager (StagedStateStepper); every state but S_START takes one frame. A caller reserves
// the family group, then writes the request; the callback comes once, with the reservation
// reset to none:
//
//   TipsControl::V->m_mode = TipsControl::MODE::food;   // may be reserved well before
//   TipsControl::V->m_reqcb = [this] { m_tipsDone = true; };
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/AnimalType.h"
#include "engine/Component.h"
#include "model/StagedStateStepper.h"
#include "util/EnumInfo.h"

class TipsControl : public engine::Component, public StagedStateStepper<TipsControl> {
public:
    using StateOwner = TipsControl;
    using State = StagedStateStepper<TipsControl>::State;

#define TIPSCONTROL_MODE_VALUES(X)                                                                            \
    X(none, 0) X(starting, 1) X(friend_, 2) X(friend_showcode, 3) X(cafe, 4) X(option, 5) X(capture, 6) \
        X(food, 7) X(touch, 8) X(shop, 9) X(album, 10) X(subcage, 11)
    // The family group a caller reserves before its request ("friend_": "friend" is a keyword).
    ENUM_CLASS(MODE, TIPSCONTROL_MODE_VALUES);

    // How often a family may be chosen per period of play; t_otheranimal has no limit.
    static int Limit(const std::string& family);
    // The texts of a family: "tips_" + family + "_" + a to z, each letter whose name is a text
    // identifier, in letter order.
    static std::vector<std::string> Texts(const std::string& family);

    // The live instance, set when the machine starts and cleared when it is destroyed.
    static inline TipsControl* V = nullptr;

    // The family group of the coming request; none again after every request.
    MODE m_mode = MODE::none;
    // The request: writing it asks for a tip; called once and cleared when it is answered.
    std::function<void()> m_reqcb;
    // The chosen text; none when no tip is shown.
    std::optional<std::string> m_msg;
    // How often each family was chosen since the last start of play.
    std::map<std::string, int> m_suptbl;
    // The message window was closed.
    bool m_msgdone = false;

    ~TipsControl() override;
    void Start() override;
    void Update() override;

    void S_START(bool bFirst);
    void S_0003(bool bFirst);
    void S_WAITREQ(bool bFirst);
    void S_CHOSE20(bool bFirst);
    void S_CHOSE6(bool bFirst);
    void S_CHECK_CAFETUTODONE(bool bFirst);
    void S_CHOSE1(bool bFirst);
    void S_CHECK_KODOMO(bool bFirst);
    void S_CHOSE13(bool bFirst);
    void S_CHOSE15(bool bFirst);
    void S_FOOD_SEL(bool bFirst);
    void S_SUBCAGE(bool bFirst);
    void S_CHECK_NOTNULL(bool bFirst);
    void S_SHOWMSG(bool bFirst);
    void S_PASS(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_END(bool bFirst);

    // One state per family: it chooses the family's text.
    void S_CHOSE10(bool bFirst);  // t_nofood
    void S_CHOSE11(bool bFirst);  // t_nowater
    void S_CHOSE19(bool bFirst);  // t_cleantoilet
    void S_CHOSE30(bool bFirst);  // t_otheranimal
    void S_CHOSE9(bool bFirst);   // t_shick
    void S_CHOSE2(bool bFirst);   // t_lvlup11
    void S_CHOSE18(bool bFirst);  // t_advtuto
    void S_SELMSG(bool bFirst);   // t_nofriend
    void S_CHOSE8(bool bFirst);   // t_child4
    void S_CHOSE3(bool bFirst);   // t_child0
    void S_CHOSE5(bool bFirst);   // t_childbaby
    void S_CHOSE4(bool bFirst);   // t_childtime
    void S_CHOSE21(bool bFirst);  // t_etc
    void S_CHOSE12(bool bFirst);  // f_friend3
    void S_CHOSE29(bool bFirst);  // f_friend_sc
    void S_CHOSE14(bool bFirst);  // c_friend3
    void S_CHOSE7(bool bFirst);   // o_msg
    void S_CHOSE16(bool bFirst);  // c_hint
    void S_CHOSE25(bool bFirst);  // fd_medicine
    void S_CHOSE26(bool bFirst);  // fd_food
    void S_CHOSE27(bool bFirst);  // fd_water
    void S_CHOSE22(bool bFirst);  // fd_hint
    void S_CHOSE23(bool bFirst);  // tc_hint
    void S_CHOSE24(bool bFirst);  // sp_hint
    void S_CHOSE28(bool bFirst);  // a_hint
    void S_CHOSE31(bool bFirst);  // sc_vacancy
    void S_CHOSE32(bool bFirst);  // sc_hint

private:
    // Fewer friends than this count as few for the friend and cafe tips.
    static constexpr int kFewFriends = 4;
    // Adult ceremonies from which the ceremony tip is chosen.
    static constexpr int kManyCeremonies = 4;
    // Hours away after which the other animal type's hamster is missed.
    static constexpr double kOtherAwayHours = 24.0;

    // Tips are off, the touch tutorial is known not to be done, or a cafe-tutorial step waits.
    static bool NoTipNow();
    // The first state of the reserved group; none for none and any value outside the list.
    State FirstStateOf(MODE mode);
    // Picks and counts a text of the family, then goes on to S_CHECK_NOTNULL.
    void Choose(const std::string& family);
    static int FriendCount();
    // The animal type that is not live.
    static AnimalType OtherType();
    static bool OtherAwayLong();
};
