#pragma once
// The engine's log hub: ordinary, warning and error lines delivered to subscribers.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Assert, Exception };

class Log {
public:
    using Subscriber = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    void Write(LogType type, const std::string& message);
    void Info(const std::string& m) { Write(LogType::Log, m); }
    void Warning(const std::string& m) { Write(LogType::Warning, m); }
    void Error(const std::string& m) { Write(LogType::Error, m); }

    // Returns an id for Unsubscribe.
    int Subscribe(Subscriber s);
    void Unsubscribe(int id);

    // The on/off switch: while off, no line reaches the subscribers. Error lines are echoed all
    // the same, so whoever reads standard error still learns why something failed.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    // Echo error lines to standard error (the program turns this on).
    void SetEchoErrors(bool on) { m_echoErrors = on; }
    // The echo alone, for an error line shown elsewhere (the error dialog) that is no log line.
    void EchoError(const std::string& message) const;

private:
    struct Entry { int id; Subscriber fn; };
    std::vector<Entry> m_subscribers;
    int m_nextId = 1;
    bool m_enabled = true;
    bool m_echoErrors = false;
};

} // namespace engine
