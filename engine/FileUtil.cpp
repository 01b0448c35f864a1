/*
 * Reads a regular file in one piece through one template, so the text and byte forms share their
 * checks and binary mode.
 */
#include "engine/FileUtil.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

template <class Bytes>
std::optional<Bytes> ReadAll(const std::filesystem::path& file) {
    // Taking the error code makes a path that cannot be queried count as no regular file instead
    // of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) { return ReadAll<std::string>(file); }

std::optional<std::vector<unsigned char>> ReadWholeFileBytes(const std::filesystem::path& file) {
    return ReadAll<std::vector<unsigned char>>(file);
}

}  // namespace engine
