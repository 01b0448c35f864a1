// The droppings' place table from outside text: any text gives at most 1000 places, each one
// read or the origin; nothing fails.
#include <cstdlib>

#include "stage/ToiletControl.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    const auto places = ToiletControl::ReadPositions(fuzz::Text(data, size));
    if (places.size() > 1000) std::abort();
    return 0;
}
