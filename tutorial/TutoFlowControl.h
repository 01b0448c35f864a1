#pragma once
// The first-run tutorial's machine. A request (m_reqcb) while it waits in S_WAITREQ runs part
// one: the title, the staff's opening lines, the terms of use, the cloud restore offer and the
// adoption of the first hamster by kind, sex and name; the callback comes once at its end, with
// the play mode PLAY (the session flow saves). A request while it waits in S_WAITREQ1 (left there
// by the skip switch) runs part two, the guided first home visit: the opening motion, a camera
// sweep about the cage, three blocks of lines about the home screen, the how-to-play menu and
// the closing lines, ending with the play camera and the play mode PLAY.
// Writing m_reqcb again during a part replaces the callback the part ends with.
//
//   TutoFlowControl::V->m_reqcb = RaiseFlag(this, &UIMainControl::m_done_S_TUTO_FLOW);
//
// Sources: TutoFlowControl.cpp (the machine, endings and the switch roads),
// TutoFlowControlOpening.cpp (title, opening lines, terms, restore offer),
// TutoFlowControlAdoption.cpp (kind, sex, name, closing lines), TutoFlowControlHomeVisit.cpp
// (part two and the camera preset). Chains of states:
//   request:  S_START → S_INIT → S_WAITREQ → S_0002 → S_SETBGM → S_SET_TUTORIAL_DATA1 → S_LOCALIZE1
//   title:    S_TITLE3 → S_0013 → S_0015 → S_0017 → S_0018 → S_0019 → S_0011 → S_DEBUG01
//             (skip switch, progress FIRST: S_REQCB1 → S_WAITREQ1) → S_0003 → S_0020 → S_0004
//   opening:  S_0028 → S_CHECK_PETHOTEL (hotel switch: S_ASK_GOTOPETHOTEL) → S_0115 → S_0029
//             → S_SAY1 → S_SAY2 → S_SAY13 → S_SAY14 → S_IS_UPDATE_TOS → (S_SAY15) → S_0153
//             → S_0031 → S_0033 → S_0027 → S_0005 → S_IS_UPDATE_TOS1 → S_0035 | S_0034
//   terms:    S_0035 → S_0036 → S_0037 → S_KICKUI1 → S_CONFIRMED → S_0039 → S_0041 → S_0034;
//             no: S_0066 → S_0067 → S_0035; show: S_0123 → S_SHOWTXT → S_0124 → S_0125 → S_0126
//             → S_OPTIONHIDE → S_0035
//   restore:  S_0034 → S_0135 → S_0154 → (S_UIFADEIN → S_TRY_RESTORE → S_SHORTCUT | S_0150)
//             → S_0136 → S_0142 → S_0042 → S_0043
//   adoption: S_0043 → S_0116 → S_0044 → S_SAY3 → S_SAY4 → S_SAY16 → S_SAY17 → S_SAY18 → S_0045
//             → S_0049 → S_0046 → S_0008 → S_0082 → S_0083 → S_0084 → S_KICKUI3 → S_SETTYPE
//             → (S_CHANGE_ANIMALTYPE → S_KICKUI3) | S_0085 → S_KICKUI4 → (S_0086 → S_KICKUI3)
//             | S_DECIDETYPE → S_0087 → S_0089 → S_WAITGENDER → S_0057 → S_0058 → S_0117 → S_0070
//             → S_SAY5 → S_0073 → S_0081 → S_0074 → S_0007 → S_0051 → S_0151 → S_0052 → S_0053
//             → S_INPUTNAME ⇄ S_KICKUI2 → S_SETNAME → S_0055 → S_0054 → S_0050 → S_0092 → S_0093
//             → S_0118 → S_0094 → S_SAY11 → S_SAY63 → S_SAY62 → S_SAY61 → S_SHORTCUT
//   ending:   S_SHORTCUT → S_SETBGM1 → S_IS_DBG_NOTPLAY → (S_TUTORIAL_END2) → S_CB
//             → S_TUTORIAL_END1 → S_WAITREQ
//   hotel:    S_ASK_GOTOPETHOTEL → S_PETHOTEL → (S_CHECK_PETHOTEL) | S_EULA → S_TUTORIAL_END3
//             → S_0134 → S_END2 → S_WAITREQ
//   part two: S_WAITREQ1 → S_0061 → S_0038 → S_0110 → S_0108 → S_0107 → S_WAITPLAY1 → S_0060
//             → S_0109 → S_0065 → S_0114 → S_0112 → S_0113 → S_0078 → S_0079
//             (skip switch two: S_CAMERASET → S_UISET → S_0122 → S_WAITPLAY)
//             → S_0090 → S_0119 → S_0068 → chain A (S_SAY7 … S_SAY39, lines 17-37) → S_0075
//             → S_0091 → S_0120 → S_0069 → chain B (S_SAY9 … S_SAY50, lines 40-50)
//             → S_SET_TUTORIAL_PROGRESS2 → S_0076 → S_0062 → S_0131 → S_0128 → S_0132
//             → chain C (S_SAY40 … S_SAY80, lines 55-64) → S_0133 → S_0129 → S_WAITPLAY → S_0100
//             → S_0101 → S_0121 → S_0102 → chain D (S_SAY52 … S_SAY59, lines 122-130, forward
//             only) → S_0103 → S_0106 → S_0111 → S_SETBGM1 → … → S_CB → S_TUTORIAL_END1 → S_WAITREQ
#include <functional>
#include <string>
#include <vector>

#include "data/HAMSTERTYPE.h"
#include "debug/DebugPrimary.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "model/StagedStateStepper.h"
#include "model/TutorialProgress.h"
#include "tutorial/TutoCameraAnim.h"
#include "tutorial/TutoFlowSteps.h"
#include "tutorial/TutorialItem.h"

class TutoFlowControl : public engine::Component, public StagedStateStepper<TutoFlowControl> {
public:
    using StateOwner = TutoFlowControl;
    using State = StagedStateStepper<TutoFlowControl>::State;

    // The pet-hotel question, the same text in every language.
    static constexpr const char* kAskPetHotel = "ペットホテルへ受け取りに行きますか？";
    static constexpr const char* kTermsDocument = "TermsOfService";
    static constexpr const char* kNameField = "InputField_Naming";

    // The build switches the script reads, copied once so that tests can set them.
    static inline bool s_skip_op1 = DebugPrimary::USE_TUTODBG_SKIP_OP1().m_use();
    static inline bool s_skip_op2 = DebugPrimary::USE_TUTODBG_SKIP_OP2().m_use();
    static inline bool s_noplay = DebugPrimary::USE_TUTODBG_NOPLAY().m_use();
    static inline bool s_pethotel = DebugPrimary::USE_PETHOTELSHOW().m_use();
    static void ResetStatics();

    // The live machine, set in S_INIT and cleared when the component is destroyed.
    static inline TutoFlowControl* V = nullptr;

    // The request; invoked once at the end of the part and cleared.
    std::function<void()> m_reqcb;
    // Part one ended by taking a hamster back from the pet hotel.
    bool m_pet_backed = false;
    // Length of the script's fades, in seconds.
    const float fadetime = 1.0f;

    // The stored tutorial progress; writing does not save.
    TutorialProgress tuto_prgs() const;
    void set_tuto_prgs(TutorialProgress p);

    std::string StateName() const { return m_curfunc.name; }

    // The main camera's preset from camera.ini: the tutorial's (true) or the play camera's; a
    // zero focal length or a zero position leaves the camera as it is.
    static void set_tutocam(bool istuto);
    // Where the staff window of the closing lines stands.
    static inline const engine::Vec3 kClosingWindowPos = engine::Vec3(0.0f, -180.0f, 0.0f);
    // The turn of the second skip switch's road, at once.
    static constexpr float kSkipTurnDegrees = -40.0f;

    ~TutoFlowControl() override;
    void Awake() override;
    void Update() override;

    // Machine and endings (TutoFlowControl.cpp).
    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAITREQ(bool bFirst);
    void S_WAITREQ1(bool bFirst);
    void S_END(bool bFirst);
    void S_REQCB1(bool bFirst);
    void S_SHORTCUT(bool bFirst);
    void S_SETBGM1(bool bFirst);
    void S_IS_DBG_NOTPLAY(bool bFirst);
    void S_TUTORIAL_END2(bool bFirst);
    void S_CB(bool bFirst);
    void S_TUTORIAL_END1(bool bFirst);
    void S_ASK_GOTOPETHOTEL(bool bFirst);
    void S_PETHOTEL(bool bFirst);
    void S_EULA(bool bFirst);
    void S_TUTORIAL_END3(bool bFirst);
    void S_0134(bool bFirst);
    void S_END2(bool bFirst);

    // Title, opening, terms and restore (TutoFlowControlOpening.cpp).
    void S_0002(bool bFirst);
    void S_SETBGM(bool bFirst);
    void S_SET_TUTORIAL_DATA1(bool bFirst);
    void S_LOCALIZE1(bool bFirst);
    void S_TITLE3(bool bFirst);
    void S_0013(bool bFirst);
    void S_0015(bool bFirst);
    void S_0017(bool bFirst);
    void S_0018(bool bFirst);
    void S_0019(bool bFirst);
    void S_0011(bool bFirst);
    void S_DEBUG01(bool bFirst);
    void S_0003(bool bFirst);
    void S_0020(bool bFirst);
    void S_0004(bool bFirst);
    void S_0028(bool bFirst);
    void S_CHECK_PETHOTEL(bool bFirst);
    void S_0115(bool bFirst);
    void S_0029(bool bFirst);
    void S_SAY1(bool bFirst);
    void S_SAY2(bool bFirst);
    void S_SAY13(bool bFirst);
    void S_SAY14(bool bFirst);
    void S_IS_UPDATE_TOS(bool bFirst);
    void S_SAY15(bool bFirst);
    void S_0153(bool bFirst);
    void S_0031(bool bFirst);
    void S_0033(bool bFirst);
    void S_0027(bool bFirst);
    void S_0005(bool bFirst);
    void S_IS_UPDATE_TOS1(bool bFirst);
    void S_0035(bool bFirst);
    void S_0036(bool bFirst);
    void S_0037(bool bFirst);
    void S_KICKUI1(bool bFirst);
    void S_CONFIRMED(bool bFirst);
    void S_0039(bool bFirst);
    void S_0041(bool bFirst);
    void S_0066(bool bFirst);
    void S_0067(bool bFirst);
    void S_0123(bool bFirst);
    void S_SHOWTXT(bool bFirst);
    void S_0124(bool bFirst);
    void S_0125(bool bFirst);
    void S_0126(bool bFirst);
    void S_OPTIONHIDE(bool bFirst);
    void S_0034(bool bFirst);
    void S_0135(bool bFirst);
    void S_0154(bool bFirst);
    void S_UIFADEIN(bool bFirst);
    void S_TRY_RESTORE(bool bFirst);
    void S_0150(bool bFirst);
    void S_0136(bool bFirst);
    void S_0142(bool bFirst);
    void S_0042(bool bFirst);

    // Kind, sex, name and closing lines (TutoFlowControlAdoption.cpp).
    void S_0043(bool bFirst);
    void S_0116(bool bFirst);
    void S_0044(bool bFirst);
    void S_SAY3(bool bFirst);
    void S_SAY4(bool bFirst);
    void S_SAY16(bool bFirst);
    void S_SAY17(bool bFirst);
    void S_SAY18(bool bFirst);
    void S_0045(bool bFirst);
    void S_0049(bool bFirst);
    void S_0046(bool bFirst);
    void S_0008(bool bFirst);
    void S_0082(bool bFirst);
    void S_0083(bool bFirst);
    void S_0084(bool bFirst);
    void S_KICKUI3(bool bFirst);
    void S_SETTYPE(bool bFirst);
    void S_CHANGE_ANIMALTYPE(bool bFirst);
    void S_0085(bool bFirst);
    void S_KICKUI4(bool bFirst);
    void S_0086(bool bFirst);
    void S_DECIDETYPE(bool bFirst);
    void S_0087(bool bFirst);
    void S_0089(bool bFirst);
    void S_WAITGENDER(bool bFirst);
    void S_0057(bool bFirst);
    void S_0058(bool bFirst);
    void S_0117(bool bFirst);
    void S_0070(bool bFirst);
    void S_SAY5(bool bFirst);
    void S_0073(bool bFirst);
    void S_0081(bool bFirst);
    void S_0074(bool bFirst);
    void S_0007(bool bFirst);
    void S_0051(bool bFirst);
    void S_0151(bool bFirst);
    void S_0052(bool bFirst);
    void S_0053(bool bFirst);
    void S_INPUTNAME(bool bFirst);
    void S_KICKUI2(bool bFirst);
    void S_SETNAME(bool bFirst);
    void S_0055(bool bFirst);
    void S_0054(bool bFirst);
    void S_0050(bool bFirst);
    void S_0092(bool bFirst);
    void S_0093(bool bFirst);
    void S_0118(bool bFirst);
    void S_0094(bool bFirst);
    void S_SAY11(bool bFirst);
    void S_SAY63(bool bFirst);
    void S_SAY62(bool bFirst);
    void S_SAY61(bool bFirst);

    // Part two, the guided first home visit (TutoFlowControlHomeVisit.cpp).
    void S_0061(bool bFirst);
    void S_0038(bool bFirst);
    void S_0110(bool bFirst);
    void S_0108(bool bFirst);
    void S_0107(bool bFirst);
    void S_WAITPLAY1(bool bFirst);
    void S_0060(bool bFirst);
    void S_0109(bool bFirst);
    void S_0065(bool bFirst);
    void S_0114(bool bFirst);
    void S_0112(bool bFirst);
    void S_0113(bool bFirst);
    void S_0078(bool bFirst);
    void S_0079(bool bFirst);
    void S_CAMERASET(bool bFirst);
    void S_UISET(bool bFirst);
    void S_0122(bool bFirst);
    void S_0090(bool bFirst);
    void S_0119(bool bFirst);
    void S_0068(bool bFirst);
    void S_0075(bool bFirst);
    void S_0091(bool bFirst);
    void S_0120(bool bFirst);
    void S_0069(bool bFirst);
    void S_SET_TUTORIAL_PROGRESS2(bool bFirst);
    void S_0076(bool bFirst);
    void S_0062(bool bFirst);
    void S_0131(bool bFirst);
    void S_0128(bool bFirst);
    void S_0132(bool bFirst);
    void S_0133(bool bFirst);
    void S_0129(bool bFirst);
    void S_WAITPLAY(bool bFirst);
    void S_0100(bool bFirst);
    void S_0101(bool bFirst);
    void S_0121(bool bFirst);
    void S_0102(bool bFirst);
    void S_0103(bool bFirst);
    void S_0106(bool bFirst);
    void S_0111(bool bFirst);
    // Chain A, lines 17 to 37.
    void S_SAY7(bool bFirst);
    void S_SAY8(bool bFirst);
    void S_SAY21(bool bFirst);
    void S_SAY22(bool bFirst);
    void S_SAY23(bool bFirst);
    void S_SAY24(bool bFirst);
    void S_SAY25(bool bFirst);
    void S_SAY26(bool bFirst);
    void S_SAY27(bool bFirst);
    void S_SAY28(bool bFirst);
    void S_SAY29(bool bFirst);
    void S_SAY30(bool bFirst);
    void S_SAY31(bool bFirst);
    void S_SAY32(bool bFirst);
    void S_SAY33(bool bFirst);
    void S_SAY34(bool bFirst);
    void S_SAY35(bool bFirst);
    void S_SAY36(bool bFirst);
    void S_SAY37(bool bFirst);
    void S_SAY38(bool bFirst);
    void S_SAY39(bool bFirst);
    // Chain B, lines 40 to 50.
    void S_SAY9(bool bFirst);
    void S_SAY10(bool bFirst);
    void S_SAY42(bool bFirst);
    void S_SAY43(bool bFirst);
    void S_SAY44(bool bFirst);
    void S_SAY45(bool bFirst);
    void S_SAY46(bool bFirst);
    void S_SAY47(bool bFirst);
    void S_SAY48(bool bFirst);
    void S_SAY49(bool bFirst);
    void S_SAY50(bool bFirst);
    // Chain C, lines 55 to 64.
    void S_SAY40(bool bFirst);
    void S_SAY60(bool bFirst);
    void S_SAY41(bool bFirst);
    void S_SAY74(bool bFirst);
    void S_SAY75(bool bFirst);
    void S_SAY76(bool bFirst);
    void S_SAY77(bool bFirst);
    void S_SAY78(bool bFirst);
    void S_SAY79(bool bFirst);
    void S_SAY80(bool bFirst);
    // Chain D, lines 122 to 130, forward only.
    void S_SAY52(bool bFirst);
    void S_SAY53(bool bFirst);
    void S_SAY51(bool bFirst);
    void S_SAY54(bool bFirst);
    void S_SAY55(bool bFirst);
    void S_SAY56(bool bFirst);
    void S_SAY57(bool bFirst);
    void S_SAY58(bool bFirst);
    void S_SAY59(bool bFirst);

    // The camera sweep has ended.
    bool isanimend = false;

    // The breed a kind-panel button selects for the animal type; NONE for the switch button.
    static HAMSTERTYPE BreedOf(const std::string& button, bool golden);
    // The icon pictures of the kind panel for the animal type, in icon order.
    static const std::vector<std::string>& IconSprites(bool golden);

private:
    const TutorialItem& Line(int index) const;
    // A forward-only staff line: on to next once acknowledged.
    void SayThen(bool bFirst, int index, const State& next);
    // Goes on to next once the fade is done.
    void FadeInThen(bool bFirst, const State& next);
    void FadeOutThen(bool bFirst, const State& next);
    void WaitThen(bool bFirst, double seconds, const State& next);
    void PresetThen(int index, const State& next);
    // A forward/back staff line: forward or back by the player's answer once it came.
    void SayBackForth(bool bFirst, int index, const State& back, const State& forward);
    // The kind panel's icons and breed names for the current animal type.
    void ShowKindPanel();

    std::vector<TutorialItem> tutorialList;
    TutoFlowSteps m_steps;
    std::string m_S_ASK_GOTOPETHOTEL;
    engine::Ref<engine::Node> m_inname;
    TutoCameraAnim anim;
    HAMSTERTYPE m_type = HAMSTERTYPE::NONE;
    bool m_chgAt = false;
};
