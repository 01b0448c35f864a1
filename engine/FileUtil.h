#pragma once
// Whole-file reads for the loaders that take a file in one piece (packages, pictures, lists).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The file's bytes as they are (NUL bytes included); none when the path is no regular file (a
// folder, nothing there) or cannot be opened. An empty file gives an empty text.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);
std::optional<std::vector<unsigned char>> ReadWholeFileBytes(const std::filesystem::path& file);

}  // namespace engine
