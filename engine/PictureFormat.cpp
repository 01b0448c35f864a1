#include "engine/PictureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, the header chunk (length, type, 13 bytes, check sum), and one data chunk's frame.
constexpr double kPngFrameBytes = 8 + 25 + 12;
// Deflate packs at most 1032 bytes into one: the pixel data can be no shorter than this share.
constexpr double kDeflateRatio = 1032.0;
constexpr std::size_t kTgaHeaderBytes = 18;
// A run-length packet: one count byte and one pixel for at most 128 pixels.
constexpr double kTgaRunPixels = 128.0;

std::uint32_t BigEndian32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

unsigned LittleEndian16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<unsigned>(b[at]) | static_cast<unsigned>(b[at + 1]) << 8;
}

// The PNG colour types: their channels and whether they allow the narrow depths (1, 2, 4, 8) or
// the wide ones (8, 16).
struct PngColour {
    int type;
    int channels;
    bool narrow;
    bool wide;
};
constexpr PngColour kPngColours[] = {
    {0, 1, true, true},   // grey
    {2, 3, false, true},  // RGB
    {3, 1, true, false},  // palette
    {4, 2, false, true},  // grey and alpha
    {6, 4, false, true},  // RGBA
};

// The channels of a colour type at a bit depth it allows; 0 for a combination PNG forbids.
int PngChannels(int colourType, int depth) {
    const bool wide = depth == 8 || depth == 16;
    const bool narrow = depth == 1 || depth == 2 || depth == 4 || depth == 8;
    for (const PngColour& c : kPngColours)
        if (c.type == colourType) return (c.narrow && narrow) || (c.wide && wide) ? c.channels : 0;
    return 0;
}

// Whether every chunk from the signature to the end chunk lies wholly inside the bytes. The decoder
// grows its data buffer to a chunk's claimed length before it reads the chunk, so a broken length a
// few bytes in would have it ask for gigabytes on a file of a hundred bytes. A file cut before its
// end chunk would not decode anyway.
bool PngChunksFit(const std::vector<unsigned char>& bytes) {
    constexpr std::size_t kChunkFrame = 12;  // length, type, check sum
    std::size_t at = sizeof kPngSignature;
    while (bytes.size() - at >= kChunkFrame) {
        const std::size_t length = BigEndian32(bytes, at);
        if (length > bytes.size() - at - kChunkFrame) return false;
        const bool end = bytes[at + 4] == 'I' && bytes[at + 5] == 'E' && bytes[at + 6] == 'N' && bytes[at + 7] == 'D';
        if (end) return true;
        at += kChunkFrame + length;
    }
    return false;
}

}  // namespace

std::optional<PictureFormat::Header> PictureFormat::Read(const std::vector<unsigned char>& bytes) {
    if (bytes.size() >= sizeof kPngSignature &&
        std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
        return ReadPng(bytes);
    return ReadTga(bytes);
}

std::optional<PictureFormat::Header> PictureFormat::ReadPng(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < kPngFrameBytes - 12) return std::nullopt;
    const bool headerChunk =
        BigEndian32(bytes, 8) == 13 && bytes[12] == 'I' && bytes[13] == 'H' && bytes[14] == 'D' && bytes[15] == 'R';
    if (!headerChunk || !PngChunksFit(bytes)) return std::nullopt;
    const long long width = BigEndian32(bytes, 16), height = BigEndian32(bytes, 20);
    const int depth = bytes[24];
    const int channels = PngChannels(bytes[25], depth);
    if (width < 1 || height < 1 || channels == 0) return std::nullopt;
    // Each row is a filter byte and its packed samples; in double, since a header may claim 2^31 on a side.
    const double rowBytes = 1.0 + std::ceil(static_cast<double>(width) * channels * depth / 8.0);
    const double rawBytes = rowBytes * static_cast<double>(height);
    return Header{Kind::Png, width, height, kPngFrameBytes + std::floor(rawBytes / kDeflateRatio)};
}

std::optional<PictureFormat::Header> PictureFormat::ReadTga(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < kTgaHeaderBytes) return std::nullopt;
    const int idBytes = bytes[0], mapType = bytes[1], imageType = bytes[2];
    const unsigned mapEntries = LittleEndian16(bytes, 5);
    const int mapBits = bytes[7];
    const long long width = LittleEndian16(bytes, 12), height = LittleEndian16(bytes, 14);
    const int bits = bytes[16];
    const bool mapped = imageType == 1 || imageType == 9;
    const bool grey = imageType == 3 || imageType == 11;
    const bool colour = imageType == 2 || imageType == 10;
    bool usable = false;
    if (mapType == 1)
        usable = mapped && mapEntries > 0 && (mapBits == 15 || mapBits == 16 || mapBits == 24 || mapBits == 32) &&
                 (bits == 8 || bits == 16);
    else if (mapType == 0)
        usable =
            (grey && (bits == 8 || bits == 16)) || (colour && (bits == 15 || bits == 16 || bits == 24 || bits == 32));
    if (!usable || width < 1 || height < 1) return std::nullopt;
    const double pixelBytes = std::ceil(bits / 8.0);
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    const bool runLength = imageType >= 9;
    const double pixelData = runLength ? std::ceil(pixels / kTgaRunPixels) * (1.0 + pixelBytes) : pixels * pixelBytes;
    const double mapData = mapType == 1 ? mapEntries * std::ceil(mapBits / 8.0) : 0.0;
    return Header{Kind::Tga, width, height, kTgaHeaderBytes + idBytes + mapData + pixelData};
}

}  // namespace engine
