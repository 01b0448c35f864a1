#pragma once
// Packaged JSON data files (UI templates, sprite sheets): reading them with errors that name the
// file and, for text that does not parse, the line.
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

namespace engine {

// A data file that is missing or malformed; what() is "<file>:<line>: <reason>", or
// "<file>: <reason>" when no line applies.
class DataFileError : public std::runtime_error {
public:
    DataFileError(const std::string& file, int line, const std::string& reason);
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }  // 0 when no line applies

private:
    std::string m_file;
    int m_line;
};

// The 1-based line of a byte offset of the text (offsets past the end count to the last line).
int LineOfByte(const std::string& text, std::size_t byte);

// Parses the text of the named file; every failure (a syntax error, a number beyond double)
// throws DataFileError, with the line wherever the parser gives a position.
nlohmann::json ParseJsonText(const std::string& text, const std::string& fileName);
// Loads and parses a packaged resource; throws DataFileError when missing or malformed.
nlohmann::json LoadJsonResource(const std::string& resourcePath);

} // namespace engine
