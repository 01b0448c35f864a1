#pragma once
// Integer helpers.
#include <climits>

class IntUtil {
public:
    // a + b held to INT_MIN..INT_MAX: wallet, closeness and reward values are added from saved
    // data, and 2147483647 is a value the game uses on purpose ("never").
    static constexpr int AddSaturated(int a, int b) {
        const long long sum = static_cast<long long>(a) + b;
        if (sum > INT_MAX) return INT_MAX;
        if (sum < INT_MIN) return INT_MIN;
        return static_cast<int>(sum);
    }

    // The number of characters of the decimal text of num, a minus sign included.
    static int Digit(int num);
};
