/*
 * Holds the searches, cyclic steps and general text dump that need no template. A cyclic step
 * first rejects an absent array, then searches for a position, moves one on with wrap-around and
 * reads through the bounds check in At. A search reports "nothing found" as -1, which the steps
 * turn into position 0.
 */
#include "util/ArrayUtil.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

int ArrayUtil::FindNearindex(float value, const std::vector<float>* array) {
    const std::vector<float>& a = Present(array, "FindNearindex");
    float best = std::numeric_limits<float>::max();
    int index = -1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const float d = std::fabs(value - a[i]);
        // Strictly smaller: the first of equally near elements wins, and NaN never does.
        if (d < best) {
            best = d;
            index = static_cast<int>(i);
        }
    }
    return index;
}

int ArrayUtil::FindNearindex(int value, const std::vector<int>* array) {
    const std::vector<int>& a = Present(array, "FindNearindex");
    // The distance is taken in 64 bits: in 32 bits it overflows for far-apart values, and such
    // a distance is never below the starting bound anyway.
    int64_t best = INT_MAX;
    int index = -1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int64_t d = std::llabs(static_cast<int64_t>(value) - a[i]);
        if (d < best) {
            best = d;
            index = static_cast<int>(i);
        }
    }
    return index;
}

float ArrayUtil::GetNextCyclic(const std::vector<float>* array, float value) {
    const std::vector<float>& a = Present(array, "GetNextCyclic");
    const int i = FindNearindex(value, &a);
    // For {10, 20, 30} the value 14 is nearest to position 0 and gives 20, while 27 is nearest to
    // position 2 and wraps to 10. An empty array gives -1, which skips Next and its modulo by zero
    // and lets At throw.
    return At(a, i < 0 ? 0 : Next(i, a.size()));
}

int ArrayUtil::NextCyclic(int value, const std::vector<int>* array) {
    const std::vector<int>& a = Present(array, "NextCyclic");
    const int i = FindNearindex(value, &a);
    return At(a, i < 0 ? 0 : Next(i, a.size()));
}

std::string ArrayUtil::NextCyclic(const std::string& value, const std::vector<std::string>* array) {
    const std::vector<std::string>& a = Present(array, "NextCyclic");
    const int i = IndexOf(a, value);
    return At(a, i < 0 ? 0 : Next(i, a.size()));
}

int ArrayUtil::GetMinIndex(const std::vector<float>* array) {
    if (!array || array->empty()) return -1;
    // Answered without a comparison, so a lone NaN or infinity gives 0, whereas two NaNs fall
    // through the loop and give -1.
    if (array->size() == 1) return 0;
    float best = std::numeric_limits<float>::max();
    int index = -1;
    for (std::size_t i = 0; i < array->size(); ++i) {
        if ((*array)[i] < best) {
            best = (*array)[i];
            index = static_cast<int>(i);
        }
    }
    return index;
}

// A std::vector passed directly picks the template overloads, which throw on a null element; this
// one serves other values and marks the null in the text.
std::string ArrayUtil::ToString(const AnyValue& value) {
    if (value.kind() == AnyValue::Kind::Absent) return "(null)";
    if (value.kind() != AnyValue::Kind::Array) return "- unknown -";
    std::string out;
    int k = 0;
    bool failed = false;
    value.Walk([&](const std::optional<std::string>& text) {
        // The comma goes in before the null test, so "a" followed by a null element gives "a,-
        // unknown -".
        if (k > 0) out += ',';
        if (!text) {
            failed = true;
            return false;
        }
        if (text->find('\n') != std::string::npos) out += "\n\n[" + std::to_string(k) + "]\n";
        out += *text;
        ++k;
        return true;
    });
    if (failed) out += "- unknown -";
    return out;
}
