#pragma once
// The log viewer's component. The view itself is not drawn in this system; what stays live is
// the two flags the hub reads (G::DBG_isButtonEnabled: nothing sets them), a frame-rate
// measurement over the last 30 frames and the watermark flag that follows the accelerometer.
#include <array>
#include <optional>

#include "debug/GuiSkin.h"
#include "engine/Component.h"

class LogGUI : public engine::Component {
public:
    static inline LogGUI* V = nullptr;
    static constexpr int m_framecount = 30;

    // Set at creation already, so the hub's query never misses a viewer that exists.
    void Awake() override { V = this; }
    void Start() override;
    void Update() override;
    ~LogGUI() override {
        if (V == this) V = nullptr;
    }

    // The overlay shows its row of low buttons.
    bool m_bEnabledLowButtons = false;
    // The overlay is open.
    bool m_show = false;
    // Recomputed every frame; nothing reads it.
    bool m_watermarkOn = false;
    // The durations of the last 30 frames, by frame number modulo 30.
    std::array<float, m_framecount> m_frametimes{};
    // Whole part of 1 / the average of the slots; nothing reads it.
    int m_frame_per_sec = 0;

    // The state of a view this system does not draw.
    std::optional<GuiSkin> m_skin;
    bool m_fix = false;
    bool m_bGuiInitDone = false;

    // The build switch USE_WATERMARK180.
    static bool m_watermark180();

private:
    void MeasureFrame();
    void UpdateWatermark();
};
