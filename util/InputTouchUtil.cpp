/*
 * Stateless readings of engine::Input, taken afresh on each call. The single-touch queries give
 * nothing as soon as a second finger is down, while ExGetTouchPos still reports the first two.
 */
#include "util/InputTouchUtil.h"

std::optional<engine::Vec3> InputTouchUtil::GetTouchPosition() {
    const engine::Input& in = engine::Input::Get();
    if (in.touchCount() != 1) return std::nullopt;
    return engine::Vec3(in.GetTouch(0).position, 0.0f);
}

std::optional<engine::Vec3> InputTouchUtil::GetTouchPosition(engine::TouchPhase phase) {
    const engine::Input& in = engine::Input::Get();
    // The count is tested first, so touch 0 is read only when it exists.
    if (in.touchCount() != 1 || in.GetTouch(0).phase != phase) return std::nullopt;
    return engine::Vec3(in.GetTouch(0).position, 0.0f);
}

std::optional<engine::Vec3> InputTouchUtil::GetDeltaPosition() {
    const engine::Input& in = engine::Input::Get();
    if (in.touchCount() != 1) return std::nullopt;
    return engine::Vec3(in.GetTouch(0).deltaPosition, 0.0f);
}

int InputTouchUtil::ExGetTouchPos(std::optional<engine::Vec3>& first, std::optional<engine::Vec3>& second) {
    first.reset();
    second.reset();
    const engine::Input& in = engine::Input::Get();
    const int n = in.touchCount();
    if (n >= 1) first = engine::Vec3(in.GetTouch(0).position, 0.0f);
    if (n >= 2) second = engine::Vec3(in.GetTouch(1).position, 0.0f);
    // The count is not capped: three touches return 3 with two positions filled.
    return n;
}
