#pragma once
// The frame-rate box's fields; it has no behaviour besides making its text style.
#include "engine/Geometry.h"
#include "engine/gui/ImmediateStyle.h"
#include "engine/Component.h"

class UniFPSCounter : public engine::Component {
public:
    engine::Rect m_box{0.0f, 0.0f, 200.0f, 50.0f};
    engine::ImmediateElementStyle m_style;
    int m_frames = 0;
    float m_elapsed = 0.0f;
    float m_fps = 0.0f;
    int m_screenWidth = 0;
    int m_screenHeight = 0;

    void Start() override {
        m_style.fontSize = 24.0f;
        m_style.hasTextColor = true;
        m_style.textColor = engine::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    }
};
