#pragma once
// The background camera whose clear colour the logo screen sets.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"

class BG : public engine::Cloneable<BG> {
public:
    static inline BG* V = nullptr;
    // The first camera on the node or below it (active nodes only), taken at start.
    engine::Ref<engine::Camera> m_cam;

    ~BG() override;
    void Start() override;

    // Turns the camera on with that clear colour.
    static void SetColor(const engine::Vec4& col);
    static void Show();
    static void Hide();
};
