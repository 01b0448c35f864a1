// Fuzzes the asset-package reader: any bytes either open as a package or are refused with an
// error line; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    std::string error;
    auto p = engine::AssetPackage::OpenBytes(bytes, "fuzz", &error);
    if (p) {
        // An opened package hands out its assets; its templates stay data until instantiated.
        for (const auto& a : p->LoadAllAssets()) (void)a->ToString();
        p->Unload(false);
    }
    return 0;
}
