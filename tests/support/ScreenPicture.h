#pragma once
// Pictures in tests: a file read back, the last frame drawn in the test's own process saved and
// read back, and a count of the pixels near a colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "engine/render/ScreenRenderer.h"

// A picture file read back; null when it is missing or does not decode.
inline std::shared_ptr<engine::Texture> ReadPicture(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::Texture::FromImageBytes(bytes);
}

// Saves the last frame as pictures/<name>.png below the working folder and reads it back.
inline std::shared_ptr<engine::Texture> SavedScreen(const std::string& name) {
    std::filesystem::create_directories("pictures");
    const std::string path = "pictures/" + name + ".png";
    std::string error;
    EXPECT_TRUE(engine::ScreenRenderer::Get().SaveScreenshot(path, error)) << error;
    return ReadPicture(path);
}

// Pixels of the area (bottom-left origin) within `tolerance` of the colour on every channel.
inline int CountNear(const engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color32 c, int tolerance) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Color32 p = t.GetPixel32(x, y);
            if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance) ++n;
        }
    return n;
}
