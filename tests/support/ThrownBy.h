#pragma once
// The message of the std::runtime_error that f throws, so a test can compare the exact text;
// "(nothing thrown)" when it returns normally.
#include <functional>
#include <stdexcept>
#include <string>

inline std::string ThrownBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(nothing thrown)";
}
