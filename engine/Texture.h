#pragma once
// A 2D picture of RGBA pixels, 8 bits per channel. Row 0 is the bottom row (texture coordinate
// v = 0), so a picture read from a file is stored bottom row first. `version` grows with every
// Apply so a renderer knows when to upload the pixels again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp, Mirror };

class Texture : public Object {
public:
    // A width x height picture, every pixel the colour; sizes below 1 become 1.
    Texture(int width, int height, Color32 fill = Color32{255, 255, 255, 255});

    // A picture from RGBA bytes, bottom row first; none when the byte count does not fit.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const std::vector<std::uint8_t>& rgba);
    // A picture that takes over the pixels (bottom row first) without copying them: a read-back
    // frame is millions of them. None when the count is not width x height.
    static std::shared_ptr<Texture> FromPixels32(int width, int height, std::vector<Color32> pixels);
    // The largest picture a file may hold: a header claiming more is refused before any pixel
    // memory is taken (a device picture or a photograph is far smaller).
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 8192LL * 8192LL;

    // A picture from the bytes of a PNG or TGA file (the formats of the content); none for any
    // other format, for bytes too few for the picture their header claims, when they do not
    // decode, or when the picture is larger than the limits above.
    static std::shared_ptr<Texture> FromImageBytes(const std::vector<unsigned char>& bytes);
    // A packaged picture by resource path ("FadeM/masks/all"); none when missing or undecodable.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // A 1 x 1 picture of a colour; a stand-in for absent textures.
    static std::shared_ptr<Texture> Solid(Color32 c);

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

    int width() const { return m_width; }
    int height() const { return m_height; }
    unsigned version() const { return m_version; }

    // Pixels outside the picture read as the nearest edge pixel and are not written.
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    // Colours as 0..1 floats.
    Vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Vec4& c);
    // The colour of the nearest pixel at texture coordinates (u, v), with the wrap mode.
    Vec4 Sample(float u, float v) const;

    const std::vector<Color32>& pixels() const { return m_pixels; }
    // False (and nothing changes) when the count is not width x height.
    bool SetPixels32(const std::vector<Color32>& p);
    bool SetPixels32(std::vector<Color32>&& p);
    // Replaces the picture with a decoded file; false (and nothing changes) when it does not decode.
    bool LoadImage(const std::vector<unsigned char>& bytes);
    // Marks the pixels changed.
    void Apply() { ++m_version; }
    // The picture as PNG file bytes (top row first, as files keep it).
    std::vector<unsigned char> EncodeToPNG() const;

private:
    Texture(int width, int height, std::vector<Color32>&& pixels);
    int Index(int x, int y) const;
    int m_width = 1;
    int m_height = 1;
    unsigned m_version = 0;
    std::vector<Color32> m_pixels;
};

}  // namespace engine
