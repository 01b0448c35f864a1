#pragma once
// The system's logging facade: ordinary and warning lines go nowhere; error lines open a box in
// the on-screen error dialog (through G::Error) and are echoed to standard error.
#include <exception>
#include <string>
#include <type_traits>

#include "engine/Object.h"
#include "model/G.h"

namespace DebugText {
inline std::string Of(const std::string& s) { return s; }
inline std::string Of(const char* s) { return s ? s : ""; }
inline std::string Of(const engine::Object& o) { return o.ToString(); }
inline std::string Of(const std::exception& e) { return e.what(); }
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
std::string Of(T v) {
    if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
    else return std::to_string(v);
}
} // namespace DebugText

class Debug {
public:
    template <class T> static void Log(const T&) {}
    template <class T> static void LogWarning(const T&) {}
    template <class T> static void LogErrorFormat(const T&) {}
    template <class T> static void Assert(const T&) {}
    template <class T> static void DrawRay(const T&) {}
    template <class T> static void DrawLine(const T&) {}
    template <class T> static void LogException(const T&) {}
    template <class T> static void LogError(const T& s) { ShowError(DebugText::Of(s)); }

    // The line in the error dialog; the engine's echo repeats it on standard error, so a run
    // that nobody watches still tells why it failed.
    static void ShowError(const std::string& s);
};
