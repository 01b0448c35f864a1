#include "engine/ui/JsonFile.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace engine {

DataFileError::DataFileError(const std::string& file, int line, const std::string& reason)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + reason),
      m_file(file),
      m_line(line) {}

int LineOfByte(const std::string& text, std::size_t byte) {
    const std::size_t end = std::min(byte, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

namespace {

// The library's message without its "[json.exception.<kind>.<id>] " prefix.
std::string ReasonOf(const nlohmann::json::exception& e) {
    std::string reason = e.what();
    if (auto p = reason.find("] "); reason.rfind("[json.exception", 0) == 0 && p != std::string::npos)
        reason = reason.substr(p + 2);
    return reason;
}

} // namespace

nlohmann::json ParseJsonText(const std::string& text, const std::string& fileName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's byte is 1-based and points at the offending character.
        const std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        throw DataFileError(fileName, LineOfByte(text, byte), ReasonOf(e));
    } catch (const nlohmann::json::exception& e) {
        // Other failures (a number beyond double, for one) come without a position.
        throw DataFileError(fileName, 0, ReasonOf(e));
    }
}

nlohmann::json LoadJsonResource(const std::string& resourcePath) {
    const auto text = Engine::Current().resources().LoadText(resourcePath);
    if (!text) throw DataFileError(resourcePath, 0, "no such resource");
    return ParseJsonText(*text, resourcePath);
}

} // namespace engine
