#pragma once
// A debug number of hours that reads as its value clamped to 0..10000 and keeps the clamped
// value, so a panel's stray entry never reaches the time-away logic out of range. Assigning
// stores the value as given.
#include <algorithm>

class ClampedHours {
public:
    static constexpr float kMax = 10000.0f;

    ClampedHours& operator=(float v) {
        m_value = v;
        return *this;
    }
    operator float() const {
        // A NaN compares false both ways: it reads (and stays) as 0.
        if (!(m_value >= 0.0f)) m_value = 0.0f;
        m_value = std::min(m_value, kMax);
        return m_value;
    }
    // The stored value, unclamped.
    float stored() const { return m_value; }

private:
    mutable float m_value = 0.0f;
};
