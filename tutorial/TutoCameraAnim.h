#pragma once
// The first home visit's sweep of the main camera about the cage: a resumable routine that its
// owner steps once per frame (the engine does not run it). Each step turns the camera by
// STEP_DEGREES about the vertical world axis through PIVOT, keeps its pitch and roll, never
// turns it below a yaw of END_YAW nor above its start yaw, and never moves it left of x 0 nor
// right of its start x. It ends at the first step that finds the yaw at END_YAW or less.
//
//   TutoCameraAnim anim(G::main_cam->node());
//   isanimend = !anim.MoveNext();            // once a frame until it answers false
#include "engine/Math.h"
#include "engine/Node.h"

class TutoCameraAnim {
public:
    static constexpr float STEP_DEGREES = -1.3f;
    static constexpr float END_YAW = 180.0f;
    static inline const engine::Vec3 PIVOT = engine::Vec3(0.0f, 0.0f, -0.7f);
    static inline const engine::Vec3 UP = engine::Vec3(0.0f, 1.0f, 0.0f);

    TutoCameraAnim() = default;
    explicit TutoCameraAnim(engine::Node* camera) : m_cam(camera) {}

    // One step; false once the sweep has ended (and at every later call). A camera that is gone
    // ends it.
    bool MoveNext();
    int steps() const { return m_steps; }

private:
    engine::Ref<engine::Node> m_cam;
    bool m_started = false;
    bool m_ended = false;
    int m_steps = 0;
    engine::Vec3 m_startAngles{};
    engine::Vec3 m_startPos{};
};
