#pragma once
// The motion-script runner, least form: it records what the flow asks of it; the everyday script
// counts as running from RunNormal until destroyCmd.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

class Move_CMD : public engine::Component {
public:
    static inline Move_CMD* V = nullptr;

    // Every call, by name, in order.
    std::vector<std::string> m_calls;

    void Awake() override { V = this; }
    ~Move_CMD() override;

    void RunNormal();
    // Stops the running script and calls cb at once.
    void destroyCmd(std::function<void()> cb);
    void ClearRunExec();
    bool hasRequest() const { return false; }
    bool IsRunning() const { return m_running; }

private:
    bool m_running = false;
};
