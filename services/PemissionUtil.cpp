/*
 * Answers the camera permission question from one static flag, directly or through a coroutine's
 * callback.
 */
#include "services/PemissionUtil.h"

bool PemissionUtil::HasAndroidCameraPermission() { return !s_refuse; }

engine::Routine PemissionUtil::CheckCameraPermission(std::function<void(bool)> cb) {
    const bool granted = HasAndroidCameraPermission();
    if (cb) cb(granted);
    co_await engine::NextFrame{};
}
