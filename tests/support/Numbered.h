#pragma once
// Names numbered in a loop ("k" and 3 give "k3"), made by appending: GCC 12 misreads the literal +
// temporary form ("k" + std::to_string(i)) as an overlapping copy (-Wrestrict) once inlined.
#include <string>

inline std::string Numbered(std::string prefix, long long n) {
    prefix += std::to_string(n);
    return prefix;
}
