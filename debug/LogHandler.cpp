/*
 * Collects log lines in two bounded lists and joins them into one text on request. Create
 * subscribes HandlerLog to the engine's log; lines that come before it or after Reset are dropped.
 * Each stored line sets a dirty flag, so GetBuffer rebuilds the text only after a change and
 * otherwise returns the cached one.
 */
#include "debug/LogHandler.h"

#include <charconv>

#include "engine/Engine.h"
#include "util/Utf16.h"

void LogHandler::Create() {
    if (m_bDone) return;
    // Set before subscribing, so a second call cannot subscribe again and store every line twice.
    m_bDone = true;
    m_list.clear();
    m_list_hi.clear();
    engine::Engine::Current().log().Subscribe(&LogHandler::HandlerLog);
}

void LogHandler::HandlerLog(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    if (type == engine::LogType::Log || type == engine::LogType::Warning) {
        _log(condition, m_maxLen, false);
        return;
    }
    _log("[!!]condition:" + condition, m_maxLenHi, true);
    _log("[!!]stacktrace:" + stackTrace, m_maxLenHi, true);
}

void LogHandler::Log(const std::string& text, bool bHi) { _log(text, bHi ? m_maxLenHi : m_maxLen, bHi); }

void LogHandler::_log(const std::string& text, int maxLen, bool bHi) {
    if (!m_bDone) return;
    char stamp[48];
    const double t = engine::Engine::HasCurrent() ? engine::Engine::Current().realtimeSinceStartup() : 0.0;
    // Invariant digits: a device locale with a decimal comma must not change the lines.
    const auto [end, ec] = std::to_chars(stamp, stamp + sizeof stamp - 1, t, std::chars_format::fixed, 2);
    *(ec == std::errc() ? end : stamp) = '\0';
    std::u16string u = Utf16::FromUtf8(text);
    // The limit counts 16-bit units and leaves out the time stamp: an ordinary message of 250
    // units keeps its first 100.
    if (u.size() > static_cast<size_t>(maxLen)) u.resize(static_cast<size_t>(maxLen));
    auto& list = bHi ? m_list_hi : m_list;
    list.push_front(std::string(stamp) + ":" + Utf16::ToUtf8(u));
    while (list.size() > static_cast<size_t>(m_maxLogSize)) list.pop_back();
    m_bDirty = true;
}

std::optional<std::string> LogHandler::GetBuffer(bool bSuppress) {
    if (!m_bDirty) return m_buffer;
    m_bDirty = false;
    std::string out;
    size_t chars = 0;  // 16-bit characters of `out`
    for (const auto& line : m_list_hi) {
        out += "\n" + line;
        chars += 1 + Utf16::Length(line);
        // Tested after appending, so the line that crosses the limit stays whole and the older
        // ones are left out.
        if (bSuppress && chars >= 5000) break;
    }
    for (const auto& line : m_list) {
        out += "\n" + line;
        chars += 1 + Utf16::Length(line);
        // The count runs on from the first list: after 4000 high-priority characters, about 6000
        // remain here.
        if (bSuppress && chars >= 10000) break;
    }
    m_buffer = out;
    return m_buffer;
}

void LogHandler::Reset() {
    m_bDone = false;
    m_list.clear();
    m_list_hi.clear();
    m_bDirty = false;
    m_buffer.reset();
}
