#pragma once
// Asks the platform for the camera permission at start-up when it is not granted, without
// waiting for the answer. The camera views check it again before opening the camera.
#include "engine/Component.h"

class PermissionBootstrap : public engine::Component {
public:
    static constexpr const char* CAMERA = "android.permission.CAMERA";

    void Start() override;
    // How many times it asked (none here: the permission is always granted).
    int requests() const { return m_requests; }

private:
    int m_requests = 0;
};
