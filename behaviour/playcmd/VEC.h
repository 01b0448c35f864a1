#pragma once
// A vector variable of a motion script: three 32-bit integers (thousandths of a world unit, or
// whole degrees).
#include <cstdint>

namespace playcmd {

struct VEC {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    bool operator==(const VEC&) const = default;
};

}  // namespace playcmd
