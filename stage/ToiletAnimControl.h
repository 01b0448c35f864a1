#pragma once
// The removal animation of one droppings mark: storing m_reqcb starts it; the mark swells, its
// effect stops, it squashes, stretches, jumps up and fades, then m_reqcb is called and cleared.
// Each step takes effect in the frame after the previous one ended.
//
//   anim->m_reqcb = [this] { m_gone = true; };
#include <functional>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "framework/StateStepper.h"

class ToiletAnimControl : public engine::Component, public StateStepper<ToiletAnimControl> {
public:
    using StateOwner = ToiletAnimControl;

    // The pause between the swell and the squash.
    static constexpr double kWaitSeconds = 0.4;
    static constexpr float kJumpHeight = 2.0f;
    static constexpr float kTopHeight = 2.5f;

    // The node that is scaled and lifted, and the two nodes whose "_Color" alpha fades.
    engine::Ref<engine::Node> m_sr;
    engine::Ref<engine::Node> m_obj1;
    engine::Ref<engine::Node> m_obj2;
    // The effect instance under the mark; hidden when the animation starts.
    engine::Ref<engine::Node> m_effect;
    std::function<void()> m_reqcb;
    // The x scale of m_sr when the mark started.
    float m_os = 1.0f;

    void Awake() override { m_nextfunc = ST(S_START); }
    void Update() override { Step(); }

private:
    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_BIGGER(bool bFirst);
    void S_STOP_EFFECT(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_SMALLER(bool bFirst);
    void S_SHURINK(bool bFirst);
    void S_LARGER(bool bFirst);
    void S_JUMP(bool bFirst);
    void S_UP_FADE(bool bFirst);
    void S_REQCB(bool bFirst);

    void SetYScale(float y);
    float Alpha();
    void FadeBy(float step);
    // The renderers of m_obj1 and m_obj2, looked up at first use and kept.
    void FindRenderers();

    float m_target_y = 0.0f;
    float m_step = 0.0f;
    float m_stepa = 0.0f;
    double m_limit = 0.0;
    bool m_rendersFound = false;
    engine::Ref<engine::Renderer> m_r1;
    engine::Ref<engine::Renderer> m_r2;
};
