// The skin list reader and its exact-name look-up; it never fails. No entry keeps a CR or an LF,
// the entries joined with LF give the text back with every CR made an LF, and every non-empty
// entry's skin name finds a line of that very name.
#include <string>

#include "stage/RemoteSkin.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    const auto lines = RemoteSkin::SplitLines(text);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find_first_of("\r\n") != std::string::npos) fuzz::Finding("an entry keeps a line end");
        joined += (i ? "\n" : "") + lines[i];
    }
    std::string expected = text;
    for (char& c : expected)
        if (c == '\r') c = '\n';
    if (joined != expected) fuzz::Finding("the entries do not give the text back");
    RemoteSkin::m_lines = lines;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        const std::string name = RemoteSkin::NameOf(line);
        const auto found = RemoteSkin::GetSkinPath(name);
        if (name.empty()) {
            if (found) fuzz::Finding("an empty name found a line");
        } else if (!found || RemoteSkin::NameOf(*found) != name) {
            fuzz::Finding("a listed name does not find its own line");
        }
    }
    RemoteSkin::m_lines.reset();
    return 0;
}
