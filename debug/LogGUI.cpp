/*
 * Once per update, measures the frame rate over a ring of recent frame times and derives the
 * watermark flag from the accelerometer.
 */
#include "debug/LogGUI.h"

#include <cmath>
#include <string>

#include "debug/DebugPrimary.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/PlatformName.h"
#include "framework/Debug.h"

bool LogGUI::m_watermark180() { return DebugPrimary::USE_WATERMARK180().m_use(); }

void LogGUI::Start() {
    V = this;
    m_frametimes.fill(0.0f);
    Debug::Log(std::string("Platform = ") + engine::PlatformName());
}

void LogGUI::Update() {
    MeasureFrame();
    UpdateWatermark();
}

void LogGUI::MeasureFrame() {
    engine::Engine& e = engine::Engine::Current();
    // Frame 31 overwrites slot 1, so the oldest time drops out.
    m_frametimes[static_cast<size_t>(e.frameCount() % m_framecount)] = static_cast<float>(e.deltaTime());
    float sum = 0.0f;
    for (float t : m_frametimes) sum += t;
    const float average = sum / m_framecount;
    // An average of 0 keeps the previous rate and avoids a division by zero; 0.03 s gives 33.
    if (average > 0.0f) m_frame_per_sec = static_cast<int>(1.0f / average);
}

void LogGUI::UpdateWatermark() {
    const float z = engine::Input::Get().acceleration().z;
    m_watermarkOn = m_watermark180() ? z > 0.8f : std::fabs(z) < 0.3f;
}
