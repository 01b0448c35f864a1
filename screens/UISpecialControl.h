#pragma once
// The special menu bar: the second row of feature buttons of the home screen. Opened by a kick,
// it slides up from the bottom edge, waits for one press and calls back with the pressed button's
// name. Only "Button_Exit" slides the bar out again; any other button hides it at once. While the
// guided cafe tutorial holds the home keys, the bar counts G::tutoadv_counter down one a frame,
// ignoring the player, and presses "Button_Matching" itself when it runs out.
//
// A window of the shared chain (UIWindowMachine), created once at start-up with the template
// "specialUI_ver6" (or the ready-made "Panel_specialUI_ver6" under the persistent root):
//
//   bar->m_kickcb = [this](const std::string& pressed) { m_special_input = pressed; };
#include <string>

#include "engine/Node.h"
#include "framework/UIWindowMachine.h"

class UISpecialControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UISpecialControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;

    static constexpr const char* TEMPLATE_NAME = "specialUI_ver6";
    static constexpr const char* BAR = "Image_ButtonArea";
    static constexpr const char* BAR_MASK = "Image_BarMask";
    static constexpr const char* BUTTON_EXIT = "Button_Exit";
    static constexpr const char* BUTTON_MATCHING = "Button_Matching";
    // The slide: distance in the bar parent's units, the first step, and how much shorter each
    // later step is.
    static constexpr float MOVEDISTANCE = 620.0f;
    static constexpr float TIMEDISTANCE = 80.0f;
    static constexpr float TIMEREVISION = 5.0f;

    // Whether the bar makes room for a banner at the bottom; the build switch by default.
    static bool s_banner_space;
    static void ResetStatics();

    // One slide of the bar, stepped once a frame by the state that made it.
    class Slide {
    public:
        Slide() = default;
        Slide(UISpecialControl& owner, bool open) : m_owner(&owner), m_open(open) {}
        // One frame of the slide: the first call starts it; ends it (isanimend) once the bar has
        // moved the whole distance.
        void Step();
        bool active() const { return m_owner != nullptr; }

    private:
        UISpecialControl* m_owner = nullptr;
        bool m_open = true;
        bool m_started = false;
        float m_dir = 1.0f;
        float m_start = 0.0f;
        float m_target = 0.0f;
        float m_step = TIMEDISTANCE;
    };

    // The sliding node "Image_ButtonArea" of the panel.
    engine::Ref<engine::Node> bar;
    // The slide ended.
    bool isanimend = false;
    // The running slide.
    Slide anim;
    // The button the guided tutorial pressed; wins over m_evt.
    std::string m_tmp_btn;

    // The bar's vertical place in its parent (its pivot, in the parent's rectangle space).
    float BarY() const;

    void S_CHECK_EXIST(bool bFirst) override;
    void S_COPY(bool bFirst) override;
    void S_COPY1(bool bFirst);
    void S_SETEVENT(bool bFirst) override;
    void S_0001(bool bFirst);
    void S_0002(bool bFirst);
    void S_SHOW(bool bFirst) override;
    void S_WAIT_EVENT(bool bFirst) override;
    void S_HIDE_CB(bool bFirst) override;
    void S_HIDE_CB1(bool bFirst);

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }

private:
    // The guided cafe tutorial holds the home keys and waits for the bar to choose the cafe.
    static bool TutorialHoldsTheKeys();
    void SetBarPlace(float x, float y);
    // Steps the slide; true once it has ended.
    bool StepSlide();
};
