#include "stage/SSControl.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"

void SSControl::Shot(std::function<void()> cb) { Request(std::move(cb), false, ERR_BUSY); }

void SSControl::Shot_wgui(std::function<void()> cb) { Request(std::move(cb), true, ERR_BUSY_WGUI); }

void SSControl::Request(std::function<void()> cb, bool wGui, const char* busyError) {
    if (m_reqcb) {
        if (engine::Engine::HasCurrent()) engine::Engine::Current().log().Error(busyError);
        return;
    }
    m_wGui = wGui;
    m_reqcb = std::move(cb);
}

void SSControl::Update() {
    if (!m_reqcb) return;
    ++m_shot_count;
    auto cb = std::exchange(m_reqcb, nullptr);
    cb();
}
