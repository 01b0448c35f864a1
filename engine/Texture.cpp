/*
 * Holds pictures in memory, decodes them from image files and encodes them to PNG. File bytes pass
 * through Decode, which checks the header before the image library sees them and returns rows
 * bottom first; Load, FromImageBytes and LoadImage all rely on it. Pixel access goes by row and
 * column into one flat array whose length must stay width times height, so the functions that take
 * pixels check the count first. Writing pixels does not raise the version: apart from LoadImage,
 * which calls Apply itself, the caller has to call Apply afterwards.
 */
#include "engine/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/PictureFormat.h"
#include "engine/Resources.h"

namespace engine {
namespace {

// Rounds to the nearest step after clamping: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
std::uint8_t ToByte(float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // bottom row first
};

std::optional<Decoded> Decode(const std::vector<unsigned char>& bytes) {
    // The library takes the length as an int, so a larger buffer could not be passed without
    // cutting its size.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    // Only the formats of the content reach the library, and only with the bytes their header needs.
    const auto header = PictureFormat::Read(bytes);
    if (!header || !PictureFormat::HoldsPicture(*header, bytes)) return std::nullopt;
    // A header may claim any size: the pixels are only allocated for a picture within the limit.
    if (header->width > Texture::kMaxSide || header->height > Texture::kMaxSide ||
        header->width * header->height > Texture::kMaxPixels)
        return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // Files start at the top row and textures at the bottom one, so the library flips the rows.
    // The setting is per thread and is made before each load.
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 asks for RGBA whatever the file holds; channels only receives the file's own
    // count and is not used.
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    // The pixels copied below are the header's count: a decoder answering another size is refused.
    if (w != header->width || h != header->height) {
        stbi_image_free(data);
        return std::nullopt;
    }
    Decoded out;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // A plain byte copy works because Color32 is exactly four bytes, which the static_assert below
    // guarantees.
    std::memcpy(out.pixels.data(), data, out.pixels.size() * 4);
    stbi_image_free(data);
    return out;
}

// Callback for the PNG writer; context is the vector that EncodeToPNG passes in, and the bytes are
// added at its end.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

static_assert(sizeof(Color32) == 4, "pixels are packed RGBA bytes");

// The pixel count uses the members, already raised to at least 1, so m_width and m_height must
// stay declared before m_pixels.
Texture::Texture(int width, int height, Color32 fill)
    : m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), fill) {}

// Checks nothing: FromPixels32 makes sure that the sizes and the count agree before calling it.
Texture::Texture(int width, int height, std::vector<Color32>&& pixels)
    : m_width(width), m_height(height), m_pixels(std::move(pixels)) {}

std::shared_ptr<Texture> Texture::FromPixels32(int width, int height, std::vector<Color32> pixels) {
    if (width < 1 || height < 1) return nullptr;
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return nullptr;
    // make_shared cannot reach the private constructor, hence the direct new.
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(pixels)));
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width < 1 || height < 1) return nullptr;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (rgba.size() != count * 4) return nullptr;
    auto t = std::make_shared<Texture>(width, height);
    std::memcpy(t->m_pixels.data(), rgba.data(), rgba.size());
    return t;
}

std::shared_ptr<Texture> Texture::FromImageBytes(const std::vector<unsigned char>& bytes) {
    auto d = Decode(bytes);
    if (!d) return nullptr;
    auto t = std::make_shared<Texture>(d->width, d->height);
    t->m_pixels = std::move(d->pixels);
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    auto bytes = Engine::Current().resources().LoadBytes(path);
    if (!bytes) return nullptr;
    auto t = FromImageBytes(*bytes);
    // The name is the part after the last slash, so "a/b/mask" becomes "mask".
    if (t) {
        const size_t slash = path.find_last_of('/');
        t->name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    return t;
}

std::shared_ptr<Texture> Texture::Solid(Color32 c) { return std::make_shared<Texture>(1, 1, c); }

// Clamps each coordinate by itself, then counts row by row. In a 4 x 3 picture (1, 2) is 2 * 4 + 1
// = 9, and (5, -1) becomes (3, 0), index 3.
int Texture::Index(int x, int y) const {
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    return y * m_width + x;
}

Color32 Texture::GetPixel32(int x, int y) const { return m_pixels[static_cast<size_t>(Index(x, y))]; }

void Texture::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<size_t>(y * m_width + x)] = c;
}

Vec4 Texture::GetPixel(int x, int y) const {
    const Color32 c = GetPixel32(x, y);
    return Vec4(c.r, c.g, c.b, c.a) / 255.0f;
}

void Texture::SetPixel(int x, int y, const Vec4& c) {
    SetPixel32(x, y, Color32{ToByte(c.x), ToByte(c.y), ToByte(c.z), ToByte(c.w)});
}

// Wraps each coordinate into 0..1, scales it by the size and rounds down; filterMode has no part
// in it. A wrapped value of exactly 1 gives the width or height itself, which the clamping in
// Index brings back to the last pixel.
Vec4 Texture::Sample(float u, float v) const {
    auto wrap = [this](float t) {
        if (!std::isfinite(t)) return 0.0f;
        switch (wrapMode) {
            case WrapMode::Clamp:
                return std::clamp(t, 0.0f, 1.0f);
            case WrapMode::Mirror: {
                // The pattern repeats every 2 units: 1.25 reads at 0.75, and -0.25 reads at 0.25.
                const float m = std::fmod(std::fabs(t), 2.0f);
                return m > 1.0f ? 2.0f - m : m;
            }
            case WrapMode::Repeat:
                break;
        }
        // Taking away the floor also works below zero: -0.25 gives 0.75, which is column 3 of 4.
        return t - std::floor(t);
    };
    const int x = static_cast<int>(std::floor(wrap(u) * static_cast<float>(m_width)));
    const int y = static_cast<int>(std::floor(wrap(v) * static_cast<float>(m_height)));
    return GetPixel(x, y);
}

bool Texture::SetPixels32(const std::vector<Color32>& p) {
    if (p.size() != m_pixels.size()) return false;
    m_pixels = p;
    return true;
}

bool Texture::SetPixels32(std::vector<Color32>&& p) {
    if (p.size() != m_pixels.size()) return false;
    m_pixels = std::move(p);
    return true;
}

bool Texture::LoadImage(const std::vector<unsigned char>& bytes) {
    // Decoding into a separate object first keeps the old picture whole when the bytes are
    // refused.
    auto d = Decode(bytes);
    if (!d) return false;
    m_width = d->width;
    m_height = d->height;
    m_pixels = std::move(d->pixels);
    Apply();
    return true;
}

std::vector<unsigned char> Texture::EncodeToPNG() const {
    // Files keep the top row first.
    const size_t rowBytes = static_cast<size_t>(m_width) * 4;
    std::vector<unsigned char> topFirst(rowBytes * static_cast<size_t>(m_height));
    const auto* src = reinterpret_cast<const unsigned char*>(m_pixels.data());
    // Row y goes to height - 1 - y, so with three rows the bottom row 0 lands in the last place,
    // 2.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(topFirst.data() + rowBytes * static_cast<size_t>(m_height - 1 - y),
                    src + rowBytes * static_cast<size_t>(y), rowBytes);
    std::vector<unsigned char> out;
    // If the writer fails it does not call back, and the result is an empty vector.
    stbi_write_png_to_func(AppendBytes, &out, m_width, m_height, 4, topFirst.data(), static_cast<int>(rowBytes));
    return out;
}

}  // namespace engine
