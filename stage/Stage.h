#pragma once
// The holder of the stage root: the only writer of G::stage_root, under which every model and
// cage piece is placed. Its live instance also hosts the routines of the screens that outlive a
// single screen step (the home screen's camera caption).
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Node.h"

class Stage : public engine::Component {
public:
    static constexpr const char* kNoRoot = "Unexpected! {BD1F6C29-3403-4387-8032-7890D3BF38B0}";

    static inline Stage* V = nullptr;

    void Start() override;
    ~Stage() override;

    // Shows or hides the holder's own camera and makes it the main camera (legacy debug stage).
    void SetCamera(bool b);
    // Enables the debug animation viewer.
    void DbgAnim(bool b);

    engine::Ref<engine::Node> m_root;
    engine::Ref<engine::Camera> m_cam;
    engine::Ref<engine::Component> m_smem;
    engine::Ref<engine::Component> m_dbg_anim;
};
