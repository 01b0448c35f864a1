#pragma once
// The player of script motion events, in its least form: it keeps the request protocol whole
// (the interpreter's event commands write m_reqmo, m_reqtyp and then m_reqcb) and answers each
// request in the frame after it was written, showing nothing and changing nothing. The staged
// events with their cameras, fades and props replace this form in place.
#include <functional>
#include <string>

#include "behaviour/MoveCmdEventType.h"
#include "engine/Component.h"

class MoveCmdEventControl : public engine::Component {
public:
    static inline MoveCmdEventControl* V = nullptr;

    // Request: the event name as the script wrote it, who plays, then the completion callback.
    std::string m_reqmo;
    MoveCmdEventType m_reqtyp = MoveCmdEventType::none;
    std::function<void()> m_reqcb;

    // A request is pending or playing.
    bool HasRequest() const { return static_cast<bool>(m_reqcb); }

    ~MoveCmdEventControl() override;
    void Start() override;
    void Update() override;
};
