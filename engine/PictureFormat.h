#pragma once
// The picture files the game reads (PNG everywhere, TGA in asset packages), told apart by their
// headers before the image library sees the bytes: the library would decode any format it knows,
// and not every one of its decoders keeps inside the buffer it is given.
#include <optional>
#include <vector>

namespace engine {

class PictureFormat {
public:
    enum class Kind { Png, Tga };

    struct Header {
        Kind kind;
        long long width;
        long long height;
        // The fewest bytes a file with this header can hold its pixels in.
        double minimumBytes;
    };

    // The header of a PNG or TGA file that the decoder can read; none for any other bytes.
    static std::optional<Header> Read(const std::vector<unsigned char>& bytes);
    // Whether the bytes are a PNG or TGA file long enough for the picture its header claims.
    static bool HoldsPicture(const Header& header, const std::vector<unsigned char>& bytes) {
        return static_cast<double>(bytes.size()) >= header.minimumBytes;
    }

private:
    static std::optional<Header> ReadPng(const std::vector<unsigned char>& bytes);
    static std::optional<Header> ReadTga(const std::vector<unsigned char>& bytes);
};

}  // namespace engine
