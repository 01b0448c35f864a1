#pragma once
// The photograph service of the stage, least form: one request at a time, answered at the next
// update with the callback (no shutter, no image, no sharing yet). A request while one is pending
// is refused with an error line and never called back.
#include <functional>

#include "engine/Component.h"

class SSControl : public engine::Component {
public:
    static constexpr const char* ERR_BUSY = "{33566CC4-E816-4C9D-A3EE-C368DB46992A}";
    static constexpr const char* ERR_BUSY_WGUI = "{03997070-E647-4F5D-8F3C-A64ED519C213}";

    static inline SSControl* V = nullptr;

    std::function<void()> m_reqcb;
    // The interface stays on the picture.
    bool m_wGui = false;
    // Photographs taken so far.
    int m_shot_count = 0;

    void Awake() override { V = this; }
    ~SSControl() override {
        if (V == this) V = nullptr;
    }
    void Update() override;

    // A photograph with the interface hidden.
    void Shot(std::function<void()> cb);
    // A photograph with the interface on it.
    void Shot_wgui(std::function<void()> cb);

private:
    void Request(std::function<void()> cb, bool wGui, const char* busyError);
};
