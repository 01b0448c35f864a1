#pragma once
// The camera permission checks. This platform has no runtime permission: the camera may always
// be used, unless a test makes the check refuse (SetRefuseForTest).
#include <functional>

#include "engine/Routine.h"

class PemissionUtil {
public:
    static bool HasAndroidCameraPermission();
    // First step: hands the answer to cb; then waits one frame and ends. Start it on a host.
    static engine::Routine CheckCameraPermission(std::function<void(bool)> cb);

    // Makes the checks answer false (true again with false).
    static void SetRefuseForTest(bool refuse) { s_refuse = refuse; }

private:
    static inline bool s_refuse = false;
};
