#pragma once
// Shows the home screen's update button on request for 60 seconds, but only while the game start
// offers update notices (G::updateshow_btn_on, taken when shown). Only the button's image and
// button parts are switched, so the layout stays. One state per frame.
//
//   UIHomeUpdateControl::V->m_reqmode = UIHomeUpdateControl::mode::Show;
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/StateStepper.h"
#include "util/EnumInfo.h"

#define UIHOMEUPDATECONTROL_MODE_VALUES(X) X(none, 0) X(Show, 1)

class UIHomeUpdateControl : public engine::Component, public StateStepper<UIHomeUpdateControl> {
public:
    using StateOwner = UIHomeUpdateControl;
    using State = StateStepper<UIHomeUpdateControl>::State;
    ENUM_CLASS(mode, UIHOMEUPDATECONTROL_MODE_VALUES);

    static constexpr double kShowSeconds = 60.0;
    // The component of the home screen's update button, while it lives.
    static inline UIHomeUpdateControl* V = nullptr;

    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::Button> m_btn;
    mode m_reqmode = mode::none;
    // Engine time at which the shown button hides itself; -1 or 0 while no limit runs.
    double m_limit = -1.0;

    void Awake() override { V = this; }
    void Start() override;
    void Update() override { Step(); }
    ~UIHomeUpdateControl() override;

    // Whether the button shows (its image and button enabled).
    bool IsShown() const;

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_MODE(bool bFirst);
    void S_SHOW_W_TIMER(bool bFirst);
    void S_MODE_CLR(bool bFirst);

private:
    void Enable(bool on);
};

ENUM_INFO(UIHomeUpdateControl::mode, UIHOMEUPDATECONTROL_MODE_VALUES)
