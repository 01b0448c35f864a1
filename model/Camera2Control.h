#pragma once
// The in-game camera: its modes, as the key store keeps the last one, and the camera component
// that the screens drive. Least form: the live instance, its mode and the zoom requests it was
// given (1 in, 2 out, 0 and 3 no change); moving the camera belongs to the stage.
#include <vector>

#include "engine/Component.h"
#include "util/EnumInfo.h"

#define CAMERA2CONTROL_MODE_VALUES(X) X(FREECAM, 0) X(NESTCAM, 1) X(HAMCAM, 2) X(NONE, 3)

class Camera2Control : public engine::Component {
public:
    ENUM_CLASS(MODE, CAMERA2CONTROL_MODE_VALUES);

    static inline Camera2Control* V = nullptr;

    MODE m_mode = MODE::FREECAM;
    // The zoom values given, in order (the latest kKeptZooms at most).
    std::vector<int> m_zooms;

    void Awake() override { V = this; }
    ~Camera2Control() override {
        if (V == this) V = nullptr;
    }
    // The home screen gives a value every frame: only the latest ones are kept.
    static constexpr size_t kKeptZooms = 4096;
    void Zoom(int zm) {
        if (m_zooms.size() >= kKeptZooms) m_zooms.erase(m_zooms.begin(), m_zooms.begin() + kKeptZooms / 2);
        m_zooms.push_back(zm);
    }
    // The next view in turn: free, nest, hamster, free again (NONE is never chosen).
    void NextMode() {
        m_mode = m_mode == MODE::FREECAM ? MODE::NESTCAM : m_mode == MODE::NESTCAM ? MODE::HAMCAM : MODE::FREECAM;
    }
    // Switches to the hamster camera.
    void SetHamCam() { m_mode = MODE::HAMCAM; }
    // Takes the saved mode (and, with the stage, the play position); the calls are counted.
    void init_cam() { ++m_init_count; }
    int m_init_count = 0;
};

ENUM_INFO(Camera2Control::MODE, CAMERA2CONTROL_MODE_VALUES)
