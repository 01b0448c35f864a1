#pragma once
// Integer helpers.
#include <climits>

class IntUtil {
public:
    // a + b held to INT_MIN..INT_MAX: wallet, closeness and reward values are added from saved
    // data, and 2147483647 is a value the game uses on purpose ("never").
    static constexpr int AddSaturated(int a, int b) { return Saturate(static_cast<long long>(a) + b); }
    // v held to INT_MIN..INT_MAX.
    static constexpr int Saturate(long long v) {
        if (v > INT_MAX) return INT_MAX;
        if (v < INT_MIN) return INT_MIN;
        return static_cast<int>(v);
    }

    // The number of characters of the decimal text of num, a minus sign included.
    static int Digit(int num);
};
