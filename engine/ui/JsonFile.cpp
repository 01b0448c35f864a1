#include "engine/ui/JsonFile.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace engine {

namespace {

// "FILE:LINE: REASON", or "FILE: REASON" without a line; appended piece by piece, which GCC 12's
// overlap check (-Wrestrict) does not misread as it does ":" + a temporary string.
std::string Located(const std::string& file, int line, const std::string& reason) {
    std::string out = file;
    if (line > 0) {
        out += ':';
        out += std::to_string(line);
    }
    out += ": ";
    out += reason;
    return out;
}

}  // namespace

DataFileError::DataFileError(const std::string& file, int line, const std::string& reason)
    : std::runtime_error(Located(file, line, reason)),
      m_file(file),
      m_line(line) {}

int LineOfByte(const std::string& text, std::size_t byte) {
    const std::size_t end = std::min(byte, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

nlohmann::json ParseJsonText(const std::string& text, const std::string& fileName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's byte is 1-based and points at the offending character.
        const std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        std::string reason = e.what();
        if (auto p = reason.find("] "); reason.rfind("[json.exception", 0) == 0 && p != std::string::npos)
            reason = reason.substr(p + 2);
        throw DataFileError(fileName, LineOfByte(text, byte), reason);
    }
}

nlohmann::json LoadJsonResource(const std::string& resourcePath) {
    const auto text = Engine::Current().resources().LoadText(resourcePath);
    if (!text) throw DataFileError(resourcePath, 0, "no such resource");
    return ParseJsonText(*text, resourcePath);
}

} // namespace engine
