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

namespace {

// The library's message without its "[json.exception.<kind>.<id>] " prefix.
std::string ReasonOf(const nlohmann::json::exception& e) {
    std::string reason = e.what();
    if (auto p = reason.find("] "); reason.rfind("[json.exception", 0) == 0 && p != std::string::npos)
        reason = reason.substr(p + 2);
    return reason;
}

// A reading pass that only notes where the parser reports its failure: the library throws some
// failures (a number beyond double) without the position it hands to a SAX reader.
class FailurePosition : public nlohmann::json_sax<nlohmann::json> {
public:
    std::size_t byte = 0;  // 1-based, as the library counts; 0 while none was reported

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) override {
        byte = position;
        return false;
    }
};

// The line of the library's 1-based byte, which points at the offending character.
int LineOfFailure(const std::string& text, std::size_t byte) { return LineOfByte(text, byte > 0 ? byte - 1 : 0); }

} // namespace

nlohmann::json ParseJsonText(const std::string& text, const std::string& fileName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataFileError(fileName, LineOfFailure(text, e.byte), ReasonOf(e));
    } catch (const nlohmann::json::exception& e) {
        FailurePosition where;
        nlohmann::json::sax_parse(text, &where);
        throw DataFileError(fileName, where.byte > 0 ? LineOfFailure(text, where.byte) : 0, ReasonOf(e));
    }
}

nlohmann::json LoadJsonResource(const std::string& resourcePath) {
    const auto text = Engine::Current().resources().LoadText(resourcePath);
    if (!text) throw DataFileError(resourcePath, 0, "no such resource");
    return ParseJsonText(*text, resourcePath);
}

} // namespace engine
