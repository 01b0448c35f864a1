/*
 * Translates between layer names and numbers through one fixed table, and builds bit masks from
 * names.
 */
#include "engine/Layers.h"

#include <array>

namespace engine {
namespace {

// The position in the table is the layer number, so moving an entry renumbers it.
constexpr std::array<const char*, Layers::Count> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "QR", "Effect", "Toilet", "Ham", "BGWebCam", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};

} // namespace

int Layers::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (name == kNames[static_cast<size_t>(i)]) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return "";
    return kNames[static_cast<size_t>(layer)];
}

int Layers::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* n : names) {
        const int l = NameToLayer(n);
        // Unknown names give -1, which is no valid shift. "Water" (4) and "UI" (5) give 16 | 32 =
        // 48.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

} // namespace engine
