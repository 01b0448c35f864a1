#pragma once
// The layer name table: a node carries a layer number, cameras and ray casts select by mask.
#include <string>

namespace engine {

struct Layers {
    static constexpr int Default = 0;
    static constexpr int Count = 32;
    // The layer number of a name, or -1 when the table has no such layer.
    static int NameToLayer(const std::string& name);
    // The name of a layer number, or "" when unnamed.
    static std::string LayerToName(int layer);
    // A mask with the bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<const char*> names);
};

} // namespace engine
