#pragma once
// The how-to-play menu: ten topics on the tutorial screen over the home screen, each a chain of
// staff lines the player walks forward and back, and the menu again after each. The caller
// covers the screen first and writes m_reqcb while the machine waits in S_WAITREQ1; the machine
// calls it once after "Button_ButtonTutorialEnd", with the screen covered and the tutorial
// screen hidden, and the caller uncovers it. A second write during a request replaces the
// callback. The menu saves nothing, plays no music and moves no camera.
//
//   TutoFlow_HowToPlay_Control::V->m_reqcb = RaiseFlag(this, &UIOptionControl::m_bPlayDone);
//
// States (one per frame; a state writes m_nextfunc only while it is empty):
//   request: S_START → S_INIT → S_WAITREQ1 → S_SET_TUTORIAL_DATA → S_LOCALIZE
//   menu:    S_0061 → S_0066 → S_0067 → S_0076 → S_0063 → S_BRANCH → a topic's entry | S_REQCB1
//            → S_WAITREQ1 (a name outside the menu's buttons: S_0061 again)
//   topic:   entry → preset → fade in → its lines ⇄ → fade out → closing → S_CLEAR_GUIDE → S_BACK
//            → S_0061; the ten topics' states are the rows of HOWTOPLAY_TOPICS and HOWTOPLAY_LINES.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "framework/StateStepper.h"
#include "tutorial/TutoFlowSteps.h"
#include "tutorial/TutorialItem.h"

// clang-format off
// The topics: menu button, entry, preset with its line, fade in, first line, fade out, closing,
// and whether the whole home screen shows (else only its bottom bar).
#define HOWTOPLAY_TOPICS(X)                                                                            \
    X("Button_ViewTutorial", S_0090, S_0122, 19, S_0089, S_SAY46, S_0088, S_0057, true)                \
    X("Button_TrainingTutorial", S_0092, S_0123, 40, S_0087, S_SAY23, S_0086, S_0058, false)           \
    X("Button_CameraTutorial", S_0056, S_0124, 51, S_0074, S_SAY20, S_0083, S_0054, false)             \
    X("Button_ShopTutorial", S_0053, S_0128, 55, S_0073, S_SAY18, S_0082, S_0051, false)               \
    X("Button_FocusTutorial", S_0050, S_0125, 65, S_0072, S_SAY16, S_0081, S_0048, false)              \
    X("Button_FriendshipTutorial", S_0047, S_0127, 77, S_0071, S_SAY14, S_0080, S_0045, false)         \
    X("Button_EatTutorial", S_0044, S_0126, 84, S_0070, S_SAY12, S_0079, S_0042, false)                \
    X("Button_ARTutorial", S_0041, S_0129, 98, S_0069, S_SAY10, S_0078, S_0039, false)                 \
    X("Button_AlbumTutorial", S_0038, S_0130, 102, S_0068, S_SAY8, S_0077, S_0036, false)              \
    X("Button_OptionTutorial", S_0035, S_0131, 108, S_0065, S_SAY5, S_0075, S_0033, false)

// The line states: state, list index, back, forward. A topic's first line goes back to itself,
// its last goes forward to the topic's fade out.
#define HOWTOPLAY_LINES(L)                                                                             \
    /* view */                                                                                         \
    L(S_SAY46, 19, S_SAY46, S_SAY45) L(S_SAY45, 20, S_SAY46, S_SAY43) L(S_SAY43, 21, S_SAY45, S_SAY44) \
    L(S_SAY44, 22, S_SAY43, S_SAY25) L(S_SAY25, 23, S_SAY44, S_SAY26) L(S_SAY26, 24, S_SAY25, S_SAY27) \
    L(S_SAY27, 25, S_SAY26, S_SAY28) L(S_SAY28, 26, S_SAY27, S_SAY29) L(S_SAY29, 27, S_SAY28, S_SAY30) \
    L(S_SAY30, 28, S_SAY29, S_SAY31) L(S_SAY31, 29, S_SAY30, S_SAY32) L(S_SAY32, 30, S_SAY31, S_SAY33) \
    L(S_SAY33, 31, S_SAY32, S_SAY34) L(S_SAY34, 32, S_SAY33, S_SAY35) L(S_SAY35, 33, S_SAY34, S_SAY36) \
    L(S_SAY36, 34, S_SAY35, S_SAY37) L(S_SAY37, 35, S_SAY36, S_SAY38) L(S_SAY38, 36, S_SAY37, S_SAY39) \
    L(S_SAY39, 37, S_SAY38, S_0088)                                                                    \
    /* training */                                                                                     \
    L(S_SAY23, 40, S_SAY23, S_SAY24) L(S_SAY24, 41, S_SAY23, S_SAY51) L(S_SAY51, 42, S_SAY24, S_SAY56) \
    L(S_SAY56, 43, S_SAY51, S_SAY52) L(S_SAY52, 44, S_SAY56, S_SAY55) L(S_SAY55, 45, S_SAY52, S_SAY53) \
    L(S_SAY53, 46, S_SAY55, S_SAY54) L(S_SAY54, 47, S_SAY53, S_SAY48) L(S_SAY48, 48, S_SAY54, S_SAY49) \
    L(S_SAY49, 49, S_SAY48, S_SAY50) L(S_SAY50, 50, S_SAY49, S_0086)                                   \
    /* camera */                                                                                       \
    L(S_SAY20, 51, S_SAY20, S_SAY19) L(S_SAY19, 52, S_SAY20, S_SAY40) L(S_SAY40, 53, S_SAY19, S_SAY41) \
    L(S_SAY41, 54, S_SAY40, S_0083)                                                                    \
    /* shop */                                                                                         \
    L(S_SAY18, 55, S_SAY18, S_SAY17) L(S_SAY17, 56, S_SAY18, S_SAY21) L(S_SAY21, 57, S_SAY17, S_SAY74) \
    L(S_SAY74, 58, S_SAY21, S_SAY75) L(S_SAY75, 59, S_SAY74, S_0082)                                   \
    /* focus */                                                                                        \
    L(S_SAY16, 65, S_SAY16, S_SAY15) L(S_SAY15, 66, S_SAY16, S_SAY22) L(S_SAY22, 67, S_SAY15, S_SAY42) \
    L(S_SAY42, 68, S_SAY22, S_SAY47) L(S_SAY47, 69, S_SAY42, S_SAY57) L(S_SAY57, 70, S_SAY47, S_SAY58) \
    L(S_SAY58, 71, S_SAY57, S_SAY59) L(S_SAY59, 72, S_SAY58, S_SAY60) L(S_SAY60, 73, S_SAY59, S_SAY61) \
    L(S_SAY61, 74, S_SAY60, S_SAY81) L(S_SAY81, 75, S_SAY61, S_SAY82) L(S_SAY82, 76, S_SAY81, S_0081)  \
    /* friendship */                                                                                   \
    L(S_SAY14, 77, S_SAY14, S_SAY13) L(S_SAY13, 78, S_SAY14, S_SAY62) L(S_SAY62, 79, S_SAY13, S_SAY63) \
    L(S_SAY63, 80, S_SAY62, S_SAY83) L(S_SAY83, 81, S_SAY63, S_SAY84) L(S_SAY84, 82, S_SAY83, S_SAY85) \
    L(S_SAY85, 83, S_SAY84, S_0080)                                                                    \
    /* eat */                                                                                          \
    L(S_SAY12, 84, S_SAY12, S_SAY11) L(S_SAY11, 85, S_SAY12, S_SAY64) L(S_SAY64, 86, S_SAY11, S_SAY65) \
    L(S_SAY65, 87, S_SAY64, S_SAY66) L(S_SAY66, 88, S_SAY65, S_SAY67) L(S_SAY67, 89, S_SAY66, S_SAY68) \
    L(S_SAY68, 90, S_SAY67, S_SAY69) L(S_SAY69, 91, S_SAY68, S_SAY88) L(S_SAY88, 92, S_SAY69, S_SAY89) \
    L(S_SAY89, 93, S_SAY88, S_SAY90) L(S_SAY90, 94, S_SAY89, S_SAY91) L(S_SAY91, 95, S_SAY90, S_SAY92) \
    L(S_SAY92, 96, S_SAY91, S_SAY93) L(S_SAY93, 97, S_SAY92, S_0079)                                   \
    /* AR */                                                                                           \
    L(S_SAY10, 98, S_SAY10, S_SAY9) L(S_SAY9, 99, S_SAY10, S_SAY70) L(S_SAY70, 100, S_SAY9, S_SAY71)   \
    L(S_SAY71, 101, S_SAY70, S_0078)                                                                   \
    /* album */                                                                                        \
    L(S_SAY8, 102, S_SAY8, S_SAY7) L(S_SAY7, 103, S_SAY8, S_SAY72) L(S_SAY72, 104, S_SAY7, S_SAY73)    \
    L(S_SAY73, 105, S_SAY72, S_SAY86) L(S_SAY86, 106, S_SAY73, S_SAY87) L(S_SAY87, 107, S_SAY86, S_0077) \
    /* option */                                                                                       \
    L(S_SAY5, 108, S_SAY5, S_SAY6) L(S_SAY6, 109, S_SAY5, S_SAY95) L(S_SAY95, 110, S_SAY6, S_SAY96)    \
    L(S_SAY96, 111, S_SAY95, S_SAY97) L(S_SAY97, 112, S_SAY96, S_SAY98) L(S_SAY98, 113, S_SAY97, S_SAY99) \
    L(S_SAY99, 114, S_SAY98, S_SAY100) L(S_SAY100, 115, S_SAY99, S_SAY101)                             \
    L(S_SAY101, 116, S_SAY100, S_SAY102) L(S_SAY102, 117, S_SAY101, S_SAY103)                          \
    L(S_SAY103, 118, S_SAY102, S_SAY104) L(S_SAY104, 119, S_SAY103, S_SAY105)                          \
    L(S_SAY105, 120, S_SAY104, S_SAY106) L(S_SAY106, 121, S_SAY105, S_0075)
// clang-format on

class TutoFlow_HowToPlay_Control : public engine::Component, public StateStepper<TutoFlow_HowToPlay_Control> {
public:
    using StateOwner = TutoFlow_HowToPlay_Control;

    static constexpr const char* kEndButton = "Button_ButtonTutorialEnd";

    // The live machine, set in S_INIT and cleared when it is destroyed.
    static inline TutoFlow_HowToPlay_Control* V = nullptr;

    // The request; called once at the hand-back, then cleared.
    std::function<void()> m_reqcb;
    // Length of every fade of the menu, in seconds.
    const float fadetime = 1.0f;

    std::string StateName() const { return m_curfunc.name; }
    // The menu's buttons that open a topic, in menu order.
    static std::vector<std::string> TopicButtons();

    ~TutoFlow_HowToPlay_Control() override;
    void Awake() override;
    void Update() override;

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAITREQ1(bool bFirst);
    void S_SET_TUTORIAL_DATA(bool bFirst);
    void S_LOCALIZE(bool bFirst);
    void S_0061(bool bFirst);
    void S_0066(bool bFirst);
    void S_0067(bool bFirst);
    void S_0076(bool bFirst);
    void S_0063(bool bFirst);
    void S_BRANCH(bool bFirst);
    void S_REQCB1(bool bFirst);
    void S_CLEAR_GUIDE(bool bFirst);
    void S_BACK(bool bFirst);
    void S_END(bool bFirst);

#define HOWTOPLAY_DECLARE_TOPIC(button, entry, preset, index, fadein, first, fadeout, closing, whole) \
    void entry(bool bFirst);                                                                          \
    void preset(bool bFirst);                                                                         \
    void fadein(bool bFirst);                                                                         \
    void fadeout(bool bFirst);                                                                        \
    void closing(bool bFirst);
    HOWTOPLAY_TOPICS(HOWTOPLAY_DECLARE_TOPIC)
#undef HOWTOPLAY_DECLARE_TOPIC
#define HOWTOPLAY_DECLARE_LINE(state, index, back, forward) void state(bool bFirst);
    HOWTOPLAY_LINES(HOWTOPLAY_DECLARE_LINE)
#undef HOWTOPLAY_DECLARE_LINE

private:
    // The blocks the topics' states are made of.
    void EnterTopic(bool wholeHome, const State& next);
    void PresetThen(int index, const State& next);
    void FadeInThen(bool bFirst, const State& next);
    void FadeOutThen(bool bFirst, const State& next);
    void CloseTopic(const State& next);
    // A forward/back staff line: forward or back by the player's answer once it came.
    void SayLine(bool bFirst, int index, const State& back, const State& forward);
    const TutorialItem& Line(int index) const;

    std::vector<TutorialItem> tutorialList;
    TutoFlowSteps m_steps;
    std::string m_btn;
};
