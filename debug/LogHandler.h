#pragma once
// The in-memory log: the engine's log lines in two lists (ordinary and high priority), newest
// first, each line prefixed with the seconds since start-up to two decimals.
#include <deque>
#include <optional>
#include <string>

#include "engine/Log.h"

class LogHandler {
public:
    static constexpr int m_maxLen = 100;
    static constexpr int m_maxLenHi = 1000;
    static constexpr int m_maxLogSize = 1024;

    // Subscribes to the engine's log once; later calls do nothing.
    static void Create();
    static void HandlerLog(const std::string& condition, const std::string& stackTrace, engine::LogType type);
    static void Log(const std::string& text, bool bHi);
    static std::optional<std::string> GetBuffer(bool bSuppress);

    static const std::deque<std::string>& list() { return m_list; }
    static const std::deque<std::string>& list_hi() { return m_list_hi; }
    static bool done() { return m_bDone; }

    // Empties both lists and forgets the subscription's flag (the engine that had it is gone).
    static void Reset();

private:
    static void _log(const std::string& text, int maxLen, bool bHi);

    static inline bool m_bDone = false;
    static inline std::deque<std::string> m_list;
    static inline std::deque<std::string> m_list_hi;
    static inline bool m_bDirty = false;
    static inline std::optional<std::string> m_buffer;
};
