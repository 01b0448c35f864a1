#pragma once
// A held value that returns to its reset value once it has been read.
#include <utility>

template <class T>
class ReadOnceValue {
public:
    ReadOnceValue() = default;
    explicit ReadOnceValue(T resetVal) : m_resetVal(std::move(resetVal)) {}

    void Set(T val) { m_val = std::move(val); }
    // The held value; the reset value is held afterwards.
    T Get() {
        T v = std::move(m_val);
        m_val = m_resetVal;
        return v;
    }
    // The held value, unchanged.
    const T& Peek() const { return m_val; }

    T m_resetVal{};
    T m_val{};
};
