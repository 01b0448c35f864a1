#pragma once
// The native local-push plug-in. This machine has no notification service: the plug-in keeps
// the scheduled notices in memory, so callers and tests can see what would be shown.
#include <map>
#include <string>

namespace engine {

class LocalPushPlugin {
public:
    struct Notice {
        std::string message;
        std::string title;
        int afterSeconds = 0;
    };

    static LocalPushPlugin& Instance();
    void Initialize() { m_initialized = true; }
    bool initialized() const { return m_initialized; }
    void Schedule(const std::string& message, const std::string& title, int afterSeconds, int requestCode) {
        m_scheduled[requestCode] = {message, title, afterSeconds};
    }
    std::string Cancel(int requestCode) {
        m_scheduled.erase(requestCode);
        return "";
    }
    const std::map<int, Notice>& scheduled() const { return m_scheduled; }

private:
    bool m_initialized = false;
    std::map<int, Notice> m_scheduled;
};

} // namespace engine
